// The consistency check: the recount of Update Database run against a sink, compared with the
// counters the records hold, and a look for scratch sets that a command forgot to delete.
#include "editing/update/update_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "editing/update/update_internal.h"
#include "core/msg/message_output.h"
#include "entities/entity_hooks.h"

namespace {

constexpr int32_t MAX_COUNTERS = 7;
// A record that reads as zeros but for at most this many last bytes (a node's layer and colour)
// was zeroed in a run of the file: its short counts are said to come from that.
constexpr int32_t ZEROED_TAIL_BYTES = 16;
constexpr int32_t FIRST_SCRATCH_SET = 99999994;
constexpr int32_t LAST_SCRATCH_SET = 99999999;

using Counters = std::array<int64_t, MAX_COUNTERS>;

// The recounted values of one counted type held by ID from its lowest to its highest (a model's IDs
// mostly run without gaps): no search per reference, which keeps the check of a big model cheap
// enough for every open. An ID outside that range goes to the map.
struct DenseCounts {
    int32_t type = -1, first = 0, count = 0, stride = 0;
    std::vector<int32_t> values;  // count x stride (the type's counters)
};

struct UpdateCheckState {
    std::map<std::pair<int32_t, int32_t>, Counters> expected;  // (type, ID) -> recounted values
    std::vector<DenseCounts> dense;
    std::vector<std::string>* problems = nullptr;
    int32_t found = 0;
};
UpdateCheckState g_check;

// At most this many IDs a counted type is held densely (the rest, if any, by the map).
constexpr int64_t DENSE_MAX_IDS = 8 * 1024 * 1024;

void PrepareDense()
{
    const ModelHeader* h = Db_Header();
    for (const UpdateCounted& kind : UPDATE_COUNTED) {
        if (kind.type < 0 || kind.type >= MODEL_HEADER_TYPES || h->recordCount[kind.type] <= 0) continue;
        int32_t stride = 0;
        bool seen = false;
        for (const DenseCounts& d : g_check.dense) seen = seen || d.type == kind.type;
        if (seen) continue;
        for (const UpdateCounted& other : UPDATE_COUNTED)
            if (other.type == kind.type && other.counters > stride) stride = other.counters;
        if (stride <= 0 || stride > MAX_COUNTERS) continue;
        const int64_t lo = h->lowestId[kind.type], hi = h->highestId[kind.type];
        if (lo > hi || hi - lo + 1 > DENSE_MAX_IDS) continue;
        DenseCounts d;
        d.type = kind.type;
        d.first = static_cast<int32_t>(lo);
        d.count = static_cast<int32_t>(hi - lo + 1);
        d.stride = stride;
        d.values.assign(static_cast<size_t>(d.count) * static_cast<size_t>(stride), 0);
        g_check.dense.push_back(std::move(d));
    }
}

// The type's dense counters of id, with how many there are, or null when it is not held so.
int32_t* DenseSlot(int32_t type, int32_t id, int32_t* stride)
{
    for (DenseCounts& d : g_check.dense)
        if (d.type == type) {
            if (id < d.first || id - static_cast<int64_t>(d.first) >= d.count) return nullptr;
            *stride = d.stride;
            return d.values.data() + static_cast<size_t>(id - d.first) * static_cast<size_t>(d.stride);
        }
    return nullptr;
}

void Report(const std::string& line)
{
    ++g_check.found;
    if (g_check.problems) g_check.problems->push_back(line);
}

std::string CheckedTypeName(int32_t type)
{
    char name[21];
    Entities_TypeName(type, name);
    std::string text = name;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "type " + std::to_string(type) : text;
}

void CountInto(int32_t type, int32_t set, int32_t id, int32_t counter, int32_t delta)
{
    if (set != SET_MAIN || counter < 0 || counter >= MAX_COUNTERS) return;
    int32_t stride = 0;
    if (int32_t* slot = DenseSlot(type, id, &stride); slot && counter < stride) {
        slot[counter] += delta;
        return;
    }
    Counters& c = g_check.expected.try_emplace({type, id}, Counters{}).first->second;
    c[static_cast<size_t>(counter)] += delta;
}

void NoteMissing(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId)
{
    std::string line = "missing " + CheckedTypeName(missingType) + " " + std::to_string(missingId) + " named by " +
                       CheckedTypeName(ownerType) + " " + std::to_string(ownerId);
    if (set != 0) line += " of set " + std::to_string(set);
    Report(line);
}

// The stored counters of one record (its bytes, size of them) against the recount: every counter
// that differs is reported. The program's writers and the loads of a model keep every counter
// exact, so a counter above its references (references lost, as records zeroed or overwritten lose
// them), below them (a record whose bytes were changed: a node slot gained, a counter zeroed) or
// below 0 is damage of the file. A record that reads as zeros from its start is said to.
void CompareRecord(const UpdateCounted& kind, int32_t id, const uint8_t* record, int32_t size)
{
    int32_t stored[MAX_COUNTERS] = {};
    std::memcpy(stored, record, static_cast<size_t>(kind.counters) * 4);
    int32_t zeroRun = 0;  // bytes that read as zeros from the record's start
    while (zeroRun < size && record[zeroRun] == 0) ++zeroRun;
    const bool zeroed = zeroRun == size || zeroRun >= std::max(kind.counters * 4 + 8, size - ZEROED_TAIL_BYTES);
    int32_t stride = 0;
    const int32_t* slot = DenseSlot(kind.type, id, &stride);
    const auto found = slot ? g_check.expected.end() : g_check.expected.find({kind.type, id});
    for (int32_t c = 0; c < kind.counters; ++c) {
        int64_t want = found == g_check.expected.end() ? 0 : found->second[static_cast<size_t>(c)];
        if (slot && c < stride) want += slot[c];
        if (stored[c] == want) continue;
        const bool zeros = zeroed && stored[c] >= 0 && stored[c] < want;
        Report(CheckedTypeName(kind.type) + " " + std::to_string(id) + " counter " + std::to_string(c) + " is " +
               std::to_string(stored[c]) + ", references " + std::to_string(want) +
               (zeros ? (zeroRun == size ? " (the record reads as zeros)"
                                         : " (the record reads as zeros for its first " + std::to_string(zeroRun) +
                                               " of " + std::to_string(size) + " bytes)")
                      : ""));
    }
}

// Every counted record's stored counters against the recount, read a batch at a time (one page
// lookup a batch): the nodes and elements are most of a model, and every open runs this.
void CompareCounters()
{
    constexpr int32_t BATCH = 512;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> ids(BATCH);
    for (const UpdateCounted& kind : UPDATE_COUNTED) {
        const int32_t size = Db_RecordSize(kind.type);
        if (size < kind.counters * 4) continue;
        bytes.resize(static_cast<size_t>(size) * BATCH);
        DbBatchCursor cursor;
        Db_StartBatch(&cursor, kind.type, SET_MAIN, kind.firstId);
        int32_t from = kind.firstId;
        for (;;) {
            const int32_t n = Db_ReadBatch(&cursor, ids.data(), bytes.data(), BATCH);
            for (int32_t i = 0; i < n; ++i)
                CompareRecord(kind, ids[static_cast<size_t>(i)],
                              bytes.data() + static_cast<size_t>(i) * static_cast<size_t>(size), size);
            if (n == 0) break;
            if (n < 0) {
                // A page that cannot be read: the rest record by record, as far as they read.
                from = cursor.nextId;
                for (int32_t id = Update_First(kind.type, SET_MAIN, from); !Id_IsNone(id);
                     id = Update_Next(kind.type, SET_MAIN, id)) {
                    if (Db_ReadBytes(kind.type, id, bytes.data(), 0)) CompareRecord(kind, id, bytes.data(), size);
                }
                break;
            }
        }
    }
}

void FindScratch()
{
    for (int32_t type = 0; type <= DBT_LAST_REGISTERED; ++type) {
        if (type == DBT_CHANGE_LOG || Db_RecordSize(type) <= 0) continue;
        for (int32_t set = FIRST_SCRATCH_SET; set <= LAST_SCRATCH_SET; ++set)
            if (!Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1)))
                Report("scratch set " + std::to_string(set) + " of type " + std::to_string(type) + " left behind");
    }
    for (int32_t set = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 0); set >= 0 && set <= ID_MAX;
         set = Db_NextSet(0, DBT_ID_BITS, DB_SEEK_NEXT, set)) {
        if (set >= FIRST_SCRATCH_SET) break;  // reported above
        Report("scratch list " + std::to_string(set) + " of type " + std::to_string(DBT_ID_BITS) + " left behind");
    }
}

}  // namespace

namespace {
std::map<int32_t, int32_t>* g_missingProperties = nullptr;
std::map<int32_t, int32_t>* g_missingMaterials = nullptr;  // properties naming a missing material, by material
void NoteMissingRecord(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId);
std::string FirstThree(const std::vector<std::string>& problems);
}  // namespace

bool Model_CheckConsistency(std::vector<std::string>* problems, std::vector<std::string>* notes)
{
    g_check = UpdateCheckState{};
    g_check.problems = problems;
    std::map<int32_t, int32_t> missingProperties, missingMaterials;
    if (notes) {
        g_missingProperties = &missingProperties;
        g_missingMaterials = &missingMaterials;
    }
    const ModelHeader header = *Db_Header();
    PrepareDense();

    Db_SetRefCountSink(CountInto);
    Update_SetDanglingSink(notes ? NoteMissingRecord : NoteMissing);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    *Db_Header() = header;
    g_missingProperties = nullptr;
    g_missingMaterials = nullptr;

    CompareCounters();
    FindScratch();
    const bool clean = g_check.found == 0;
    g_check = UpdateCheckState{};
    if (notes)
        for (const auto& [property, count] : missingProperties)
            notes->push_back(std::to_string(count) + " Element(s) name Property " + std::to_string(property) +
                             ", which the model does not hold");
    if (notes)
        for (const auto& [material, count] : missingMaterials)
            notes->push_back(std::to_string(count) + " Propert(ies) name Material " + std::to_string(material) +
                             ", which the model does not hold");
    return clean;
}

namespace {

void IgnoreCount(int32_t, int32_t, int32_t, int32_t, int32_t) {}

// Elements naming a property the model does not hold, by property: (property, elements).

// An element without a property (ID 0) is one the model has not given one yet, and one naming a
// property the model does not hold is one read from a deck that never gave it (the model keeps
// the number the deck gave): matters for Update Database, not damage of the file (they are
// counted and named once a property). Every other missing record, ID 0 included (an element
// whose node slot a damaged page zeroed), is damage.
void NoteMissingRecord(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId)
{
    if (missingType == DBT_PROPERTY && ownerType == DBT_ELEMENT) {
        if (missingId != 0 && g_missingProperties) ++(*g_missingProperties)[missingId];
        return;
    }
    // A property naming a material the deck it was read from never gave is the same: noted.
    if (missingType == DBT_MATERIAL && ownerType == DBT_PROPERTY && missingId != 0) {
        if (g_missingMaterials) ++(*g_missingMaterials)[missingId];
        return;
    }
    NoteMissing(missingType, missingId, ownerType, set, ownerId);
}

std::vector<int32_t>* g_withoutProperty = nullptr;

void NoteWithoutProperty(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t, int32_t ownerId)
{
    if (missingId == 0 && missingType == DBT_PROPERTY && ownerType == DBT_ELEMENT && g_withoutProperty)
        g_withoutProperty->push_back(ownerId);
}

}  // namespace

int32_t Model_FindElementsWithoutProperty(std::vector<int32_t>* ids)
{
    std::vector<int32_t> found;
    g_withoutProperty = &found;
    const ModelHeader header = *Db_Header();
    Db_SetRefCountSink(IgnoreCount);
    Update_SetCountsDropped(true);
    Update_SetDanglingSink(NoteWithoutProperty);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    Update_SetCountsDropped(false);
    *Db_Header() = header;
    g_withoutProperty = nullptr;
    if (ids) *ids = found;
    return static_cast<int32_t>(found.size());
}

namespace {
std::vector<ModelMissingReference>* g_missingList = nullptr;

void ListMissing(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId)
{
    if (missingType == DBT_PROPERTY && ownerType == DBT_ELEMENT) return;  // no damage (NoteMissingRecord)
    if (missingType == DBT_MATERIAL && ownerType == DBT_PROPERTY && missingId != 0) return;
    g_missingList->push_back({missingType, missingId, ownerType, set, ownerId});
}
}  // namespace

int32_t Model_ListMissingReferences(std::vector<ModelMissingReference>* refs)
{
    refs->clear();
    g_missingList = refs;
    const ModelHeader header = *Db_Header();
    Db_SetRefCountSink(IgnoreCount);
    Update_SetCountsDropped(true);
    Update_SetDanglingSink(ListMissing);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    Update_SetCountsDropped(false);
    *Db_Header() = header;
    g_missingList = nullptr;
    return static_cast<int32_t>(refs->size());
}

std::string Model_MissingReferenceText(const ModelMissingReference& r)
{
    std::string line = "missing " + CheckedTypeName(r.missingType) + " " + std::to_string(r.missingId) + " named by " +
                       CheckedTypeName(r.ownerType) + " " + std::to_string(r.ownerId);
    if (r.set != 0) line += " of set " + std::to_string(r.set);
    return line;
}

int32_t Model_FindMissingReferences(std::vector<std::string>* problems)
{
    g_check = UpdateCheckState{};
    g_check.problems = problems;
    const ModelHeader header = *Db_Header();
    Db_SetRefCountSink(IgnoreCount);
    Update_SetCountsDropped(true);
    Update_SetDanglingSink(NoteMissingRecord);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    Update_SetCountsDropped(false);
    *Db_Header() = header;
    const int32_t found = g_check.found;
    g_check = UpdateCheckState{};
    return found;
}

namespace {

// One pass of the counting walks with nothing written: the references to missing records appended
// to missing (an element's property 0 passed over), and, when none is missing, the counters that
// disagree with the references appended to wrong. The model and its header are left as they were.
void FindDamage(std::vector<std::string>* missing, int32_t* missingCount, std::vector<std::string>* wrong,
                int32_t* wrongCount, std::map<int32_t, int32_t>* missingProperties = nullptr,
                std::map<int32_t, int32_t>* missingMaterials = nullptr)
{
    g_check = UpdateCheckState{};
    g_missingProperties = missingProperties;
    g_missingMaterials = missingMaterials;
    g_check.problems = missing;
    const ModelHeader header = *Db_Header();
    PrepareDense();
    Db_SetRefCountSink(CountInto);
    Update_SetDanglingSink(NoteMissingRecord);
    Update_CountReferences();
    Update_SetDanglingSink(nullptr);
    Db_SetRefCountSink(nullptr);
    *Db_Header() = header;
    *missingCount = g_check.found;
    *wrongCount = 0;
    if (*missingCount == 0) {
        // Counts recounted against references to missing records mean little: only a model whose
        // references are whole has its counters compared.
        g_check.found = 0;
        g_check.problems = wrong;
        CompareCounters();
        *wrongCount = g_check.found;
    }
    g_check = UpdateCheckState{};
    g_missingProperties = nullptr;
    g_missingMaterials = nullptr;
}

std::string FirstThree(const std::vector<std::string>& problems)
{
    std::string named;
    for (size_t i = 0; i < problems.size() && i < 3; ++i) named += (i ? ", " : "") + problems[i];
    if (problems.size() > 3) named += ", ...";
    return named;
}

}  // namespace

int32_t Model_FindWrongCounters(std::vector<std::string>* problems)
{
    int32_t missing = 0, wrong = 0;
    FindDamage(nullptr, &missing, problems, &wrong);
    return wrong;
}

bool Model_NameMissingReferences(const char* fileName)
{
    std::vector<std::string> missing, wrong;
    std::map<int32_t, int32_t> missingProperties, missingMaterials;
    int32_t missingCount = 0, wrongCount = 0;
    FindDamage(&missing, &missingCount, &wrong, &wrongCount, &missingProperties, &missingMaterials);
    if (!missingMaterials.empty()) {
        std::vector<std::string> named;
        int32_t properties = 0;
        for (const auto& [material, count] : missingMaterials) {
            named.push_back("Material " + std::to_string(material) + " by " + std::to_string(count));
            properties += count;
        }
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "The model file %s holds %d Propert(ies) naming %d Material(s) it does not hold (%s).", fileName,
                      static_cast<int>(properties), static_cast<int>(missingMaterials.size()),
                      FirstThree(named).c_str());
    }
    if (!missingProperties.empty()) {
        std::vector<std::string> named;
        int32_t elements = 0;
        for (const auto& [property, count] : missingProperties) {
            named.push_back("Property " + std::to_string(property) + " by " + std::to_string(count));
            elements += count;
        }
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "The model file %s holds %d Element(s) naming %d Propert(ies) it does not hold (%s).", fileName,
                      static_cast<int>(elements), static_cast<int>(missingProperties.size()),
                      FirstThree(named).c_str());
    }
    if (missingCount > 0) {
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "The model file %s is damaged: %d reference(s) to records it does not hold (%s).", fileName,
                      static_cast<int>(missingCount), FirstThree(missing).c_str());
        return false;
    }
    if (wrongCount == 0) return true;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                  "The model file %s is damaged: %d reference count(s) disagree with the references it holds (%s).",
                  fileName,
                  static_cast<int>(wrongCount), FirstThree(wrong).c_str());
    return false;
}

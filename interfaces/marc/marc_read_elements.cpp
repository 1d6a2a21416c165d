// The element results of a MARC post file: the element groups and classes, the code tables of the
// element variables, the integration points that map to corners, the centroid averages, the ply
// counts of laminated shells, and the IDs and titles of the elemental vectors.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "interfaces/iface_word_columns.h"
#include "interfaces/marc/marc_read_internal.h"
#include "results/output_bulk.h"
#include "results/output_store.h"
#include "results/output_workers.h"

namespace {

enum MarcTable : uint8_t { MARC_TAB_AX, MARC_TAB_PA, MARC_TAB_PB, MARC_TAB_SO, MARC_TAB_SH, MARC_TAB_SP, TAB_COUNT };
enum MarcEntryRule : uint8_t { MARC_RULE_PLANE, MARC_RULE_SOLID, MARC_RULE_SHELL };

struct MarcGroupRow {
    int32_t types[5];  // -1 fills
    int32_t elementClass;
    MarcTable table;
};
constexpr MarcGroupRow kMarcGroups[] = {
    {{10, 55, 59, -1, -1}, 0, MARC_TAB_AX},   {{28, 33, -1, -1, -1}, 1, MARC_TAB_AX},
    {{126, 129, -1, -1, -1}, 2, MARC_TAB_AX}, {{2, 116, -1, -1, -1}, 3, MARC_TAB_AX},
    {{3, 18, 53, -1, -1}, 0, MARC_TAB_PA},    {{26, 30, -1, -1, -1}, 1, MARC_TAB_PA},
    {{124, -1, -1, -1, -1}, 2, MARC_TAB_PA},  {{114, -1, -1, -1, -1}, 3, MARC_TAB_PA},
    {{11, 54, 58, -1, -1}, 0, MARC_TAB_PB},   {{27, 32, -1, -1, -1}, 1, MARC_TAB_PB},
    {{125, 128, -1, -1, -1}, 2, MARC_TAB_PB}, {{6, 115, -1, -1, -1}, 3, MARC_TAB_PB},
    {{7, 57, 61, -1, -1}, 0, MARC_TAB_SO},    {{21, 35, -1, -1, -1}, 1, MARC_TAB_SO},
    {{127, 130, -1, -1, -1}, 2, MARC_TAB_SO}, {{117, 134, -1, -1, -1}, 3, MARC_TAB_SO},
    {{20, 73, 95, -1, -1}, 0, MARC_TAB_SO},   {{62, 63, 66, 67, 96}, 1, MARC_TAB_SO},
    {{138, -1, -1, -1, -1}, 0, MARC_TAB_SH},  {{22, 75, 139, -1, -1}, 1, MARC_TAB_SH},
    {{140, -1, -1, -1, -1}, 3, MARC_TAB_SH},  {{68, -1, -1, -1, -1}, 0, MARC_TAB_SP},
};

// Base IDs by quantity (7, 301-306, 311-316) and table; 0 none. Rows: 7, 301 .. 306, 311 .. 316.
constexpr int32_t kMarcCodes[13][TAB_COUNT] = {
    {7088, 7088, 7088, 60072, 7088, 7088},
    {7065, 7065, 7065, 60050, 7065, 0},
    {7066, 7066, 7066, 60051, 7066, 0},
    {7067, 0, 7067, 60052, 7067, 0},
    {7068, 7068, 7068, 60053, 7068, 0},
    {0, 0, 0, 60054, 7069, 0},
    {0, 0, 0, 60055, 7070, 0},
    {6030, 7020, 7020, 60010, 7020, 0},
    {6028, 7021, 7021, 60011, 7021, 0},
    {6029, 0, 7022, 60012, 7022, 0},
    {6031, 7023, 7023, 60013, 7023, 0},
    {0, 0, 0, 60014, 7024, 0},
    {0, 0, 0, 60015, 7025, 0},
};

int32_t Marc_BaseId(int32_t quantity, MarcTable table, int32_t elementClass)
{
    int32_t row = -1;
    if (quantity == 7) row = 0;
    if (quantity >= 301 && quantity <= 306) row = 1 + quantity - 301;
    if (quantity >= 311 && quantity <= 316) row = 7 + quantity - 311;
    if (row < 0) return 0;
    if (table == MARC_TAB_SH && (quantity == 315 || quantity == 316) && elementClass == 0) return 0;
    return kMarcCodes[row][table];
}

MarcEntryRule Marc_RuleOf(MarcTable t)
{
    return t == MARC_TAB_SO ? MARC_RULE_SOLID : t == MARC_TAB_SH ? MARC_RULE_SHELL : MARC_RULE_PLANE;
}

// The corner of integration point k by rule and class: -1 none, MARC_NONE the centroid.
int32_t Marc_CornerOf(MarcEntryRule rule, int32_t elementClass, int32_t k)
{
    if (elementClass == 3) return MARC_NONE;
    if (rule == MARC_RULE_PLANE) {
        if (elementClass == 0) {
            static constexpr int32_t c[4] = {0, 1, 3, 2};
            return k < 4 ? c[k] : -1;
        }
        if (elementClass == 1) {
            static constexpr int32_t p[5] = {0, 2, 4, 6, 8}, c[5] = {0, 1, MARC_NONE, 3, 2};
            for (int32_t i = 0; i < 5; i++)
                if (p[i] == k) return c[i];
            return -1;
        }
        return k;  // class 2: corner = k
    }
    if (rule == MARC_RULE_SOLID) {
        if (elementClass == 0) {
            static constexpr int32_t c[8] = {0, 1, 3, 2, 4, 5, 7, 6};
            return k < 8 ? c[k] : -1;
        }
        if (elementClass == 1) {
            static constexpr int32_t p[9] = {0, 2, 6, 8, 13, 18, 20, 24, 26};
            static constexpr int32_t c[9] = {0, 1, 3, 2, MARC_NONE, 4, 5, 7, 6};
            for (int32_t i = 0; i < 9; i++)
                if (p[i] == k) return c[i];
            return -1;
        }
        static constexpr int32_t c[4] = {0, 1, 2, 4};
        return k < 4 ? c[k] : -1;
    }
    if (elementClass == 0) return k < 3 ? k : -1;
    if (elementClass == 1) {
        static constexpr int32_t c[4] = {0, 1, 3, 2};
        return k < 4 ? c[k] : -1;
    }
    return -1;
}

struct MarcPositions {
    std::vector<int32_t> ids, corners, layers;
};

// The position lists of a MARC element type; false for a type without a group.
bool Marc_ElementVectorIds(int32_t marcType, MarcPositions* pos, int32_t plies)
{
    const MarcPostReader* s = g_MarcRead;
    const int32_t vars = Marc_ElemVarCount();
    const size_t count = (size_t)Marc_IntPointCount() * vars;
    pos->ids.assign(count, 0);
    pos->corners.assign(count, MARC_NONE);
    pos->layers.assign(count, MARC_NONE);
    const MarcGroupRow* group = nullptr;
    for (const MarcGroupRow& g : kMarcGroups)
        for (int32_t t : g.types)
            if (t == marcType) group = &g;
    if (group == nullptr) return false;
    const MarcEntryRule rule = Marc_RuleOf(group->table);
    size_t at = 0;
    for (int32_t k = 0; k < Marc_IntPointCount(); k++)
        for (int32_t i = 0; i < vars; i++, at++) {
            const int32_t code = s->elemVars[(size_t)i * 25];
            const int32_t quantity = code % 1000, layer = code / 1000;
            const int32_t base = Marc_BaseId(quantity, group->table, group->elementClass);
            if (base == 0) continue;
            const int32_t corner = Marc_CornerOf(rule, group->elementClass, k);
            if (corner == -1) continue;
            int32_t layerCode = MARC_NONE;
            if (rule != MARC_RULE_SHELL) {
                if (layer != 0) continue;
            } else {
                const bool takes =
                    plies > 0 ? (layer == 0 || layer <= plies) : (layer == 0 || layer == 1 || layer == s->maxLayer);
                if (!takes) continue;
                if (plies > 0 && layer > 0) layerCode = plies - layer + 1;
                else layerCode = layer == 0 ? -1 : layer == 1 ? -2 : 0;
            }
            pos->ids[at] = base;
            pos->corners[at] = corner;
            pos->layers[at] = layerCode;
        }
    return true;
}

// Ply counts of the elements of laminate properties (element ID -> plies).
void Marc_CountPlies(std::unordered_map<int32_t, int32_t>* plies)
{
    std::unordered_map<int32_t, int32_t> byProperty;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (!Db_Read(id, &p) || (p.propType != 21 && p.propType != 22)) continue;
        int32_t n = 0;
        for (int32_t m : p.materialSlot) n += m != 0 ? 1 : 0;
        if (n > 0) byProperty[id] = n;
    }
    if (byProperty.empty()) return;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        const auto it = byProperty.find(e.property);
        if (it != byProperty.end()) (*plies)[id] = it->second;
    }
}

// The mean of each (ID, layer) that has no centroid entry of its own, into its centroid vector.
void Marc_AverageCentroids(const MarcPositions& pos, int32_t per, int32_t elements, const int32_t* elementIds,
                           const float* block, int32_t plies)
{
    std::vector<int32_t> copy = pos.ids;
    const size_t n = copy.size();
    std::vector<float> mean;  // made for the first average (most groups have centroid entries)
    for (size_t p = 0; p < n; p++) {
        if (copy[p] == 0) continue;
        const int32_t id = copy[p], layer = pos.layers[p];
        bool hasCentroid = pos.corners[p] == MARC_NONE;
        for (size_t q = p + 1; q < n && !hasCentroid; q++)
            if (copy[q] == id && pos.layers[q] == layer && pos.corners[q] == MARC_NONE) hasCentroid = true;
        std::vector<size_t> members;
        for (size_t q = p; q < n; q++)
            if (copy[q] == id && pos.layers[q] == layer) {
                members.push_back(q);
                copy[q] = 0;
            }
        if (hasCentroid) continue;
        const int32_t dataSet = Marc_VectorFor(id, layer, MARC_NONE, plies);
        if (dataSet == 0) continue;
        mean.resize((size_t)elements);
        for (int32_t e = 0; e < elements; e++) {
            float sum = 0;
            for (size_t q : members) sum += block[(size_t)e * per + q];
            mean[(size_t)e] = sum / (float)members.size();
        }
        Out_PutIdValuePairs(elements, dataSet, elementIds, mean.data());
    }
}

}  // namespace

// The ID, title and output type of an elemental vector; false for a base without a title.
bool Marc_ElementVector(int32_t b, int32_t layer, int32_t corner, int32_t plies, int32_t* id, char* title,
                        int32_t* type)
{
    static const char* const kAxi[4] = {"Radial Stress", "Hoop Stress", "Axial Stress", "Shear Stress"};
    static const char* const kStress[6] = {"X Normal Stress", "Y Normal Stress", "Z Normal Stress",
                                           "XY Shear Stress", "YZ Shear Stress", "ZX Shear Stress"};
    static const char* const kStrain[7] = {"X Normal Strain", "Y Normal Strain", "Z Normal Strain", "XY Shear Strain",
                                           "YZ Shear Strain", "ZX Shear Strain", "Plastic Strain"};
    static const char* const kPlateStress[6] = {"X Normal Stress", "Y Normal Stress", "Z Normal Stress",
                                                "XY Shear Stress", "YZ Shear Stress", "XZ Shear Stress"};
    static const char* const kPlateStrain[7] = {"X Normal Strain", "Y Normal Strain", "Z Normal Strain",
                                                "XY Shear Strain", "YZ Shear Strain", "XZ Shear Strain",
                                                "Plastic Strain"};
    const bool centroid = corner == MARC_NONE;
    if (b >= 6028 && b <= 6031) {
        // 6028 radial, 6029 hoop, 6030 axial, 6031 shear; corner IDs 100010 to 100013.
        const int32_t k = b - 6028;
        *type = 4;
        if (centroid) {
            *id = b;
            std::snprintf(title, 64, "%s %s", "Axisym", kAxi[k]);
        } else {
            *id = 100010 + k + corner * 50000;
            std::snprintf(title, 64, "%s%i %s", "Axi C", (int)(corner + 1), kAxi[k]);
        }
        return true;
    }
    const char* name = nullptr;
    bool solid = false;
    if (b >= 60010 && b <= 60015) name = kStress[b - 60010], solid = true, *type = 4;
    if (b >= 60050 && b <= 60055) name = kStrain[b - 60050], solid = true, *type = 5;
    if (b == 60072) name = kStrain[6], solid = true, *type = 5;
    if (b >= 7020 && b <= 7025) name = kPlateStress[b - 7020], *type = 4;
    if (b >= 7065 && b <= 7070) name = kPlateStrain[b - 7065], *type = 5;
    if (b == 7088) name = kPlateStrain[6], *type = 5;
    if (name == nullptr) return false;
    if (solid) {
        if (centroid) {
            *id = b;
            std::snprintf(title, 64, "Solid %s", name);
        } else {
            *id = b + corner * 200 + 10000;
            std::snprintf(title, 64, "SolidC%i %s", (int)(corner + 1), name);
        }
        return true;
    }
    if (layer == MARC_NONE || layer == -1) {
        if (centroid) {
            *id = b + 200;
            std::snprintf(title, 64, "%s %s", "Plate Mid", name);
        } else {
            *id = b + corner * 50000 + 93400;
            std::snprintf(title, 64, "%s%i %s %s", "PltC", (int)(corner + 1), "Mid", name);
        }
        return true;
    }
    if (plies == 0 || layer <= 0) {
        const char* face = layer == -2 ? "Top" : "Bot";
        if (centroid) {
            *id = b + (layer + 2) * 200;
            std::snprintf(title, 64, "%s %s %s", "Plate", face, name);
        } else {
            *id = b + corner * 50000 + layer * 200 + 93600;
            std::snprintf(title, 64, "%s%i %s %s", "PltC", (int)(corner + 1), face, name);
        }
        return true;
    }
    if (centroid) {
        *id = b + layer * 200 + 400;
        std::snprintf(title, 64, "Lam Ply %ld %s", (long)layer, name);
    } else {
        *id = b + corner * 50000 + layer * 200 + 93600;
        std::snprintf(title, 64, "Lam%ld C%ld %s", (long)layer, (long)(corner + 1), name);
    }
    return true;
}

namespace {

// Values of a chunk of the element results block read at a time.
constexpr int64_t MARC_CHUNK_VALUES = (int64_t)1 << 18;

// Elements of one type and ply count that follow one another in a chunk, with the positions their
// type stores and those positions' values taken out column by column.
struct MarcGroup {
    int64_t start, end;  // rows of the chunk
    int32_t plies;
    bool has;  // the type has a group of element results
    MarcPositions pos;
    std::vector<int32_t> taken;  // positions with a vector ID, in order
    size_t columnsAt;            // where their columns start in the chunk's columns
    size_t ownedAt;              // the chunk's buffer of the first of them (see MarcChunk)
    bool rising;                 // the elements' IDs rise: the extremes below are the store's
    std::vector<OutValueRange> ranges;
};

// A chunk of the block: read and taken apart on a worker while the store takes the one before.
// With a second worker, each column of rising IDs is taken out of the rows straight into a buffer
// of its own, of exactly its values (owned, when the chunk is ownedReady), on the output store's
// workers: the store may keep that buffer as its held copy for the clean-up (leaving it empty)
// instead of copying the values itself, so that taking the columns apart and the first touch of
// that memory fall on the workers, not on the thread that reads or the one that stores. Those
// columns are then not put in columns[].
struct MarcChunk {
    int64_t first, count, per;
    const std::unordered_map<int32_t, int32_t>* plies;
    bool laminated;
    bool ok;
    bool ownedReady;
    std::vector<float> rows, columns;
    std::vector<std::vector<float>> owned;
    std::vector<MarcGroup> groups;
};

// The columns of a group that has them, with their extremes when the IDs rise, into columns[].
void Marc_GroupColumns(MarcChunk* c, MarcGroup& g)
{
    const int64_t n = g.end - g.start;
    const int32_t* ids = &g_MarcRead->elemIds[(size_t)(c->first + g.start)];
    WordColumns job;
    WordColumns_Init(&job, c->rows.data() + (size_t)(g.start * c->per), (int32_t)c->per, n, g.taken.data(),
                     (int32_t)g.taken.size(), g.rising ? ids : nullptr, c->columns.data() + g.columnsAt);
    WordColumns_RunHere(&job);
    g.ranges.clear();
    if (g.rising)
        for (int32_t k = 0; k < (int32_t)g.taken.size(); k++) g.ranges.push_back(WordColumns_Range(&job, k));
}

// Reads the chunk's rows and finds its groups; the columns of rising IDs are left to the owned
// buffers when defer is true, every other column is taken out here.
void Marc_DecodeChunk(MarcChunk* c, bool defer)
{
    const MarcPostReader* s = g_MarcRead;
    const int64_t per = c->per;
    if ((int64_t)c->rows.size() < c->count * per) c->rows.resize((size_t)(c->count * per));
    c->ok = Marc_ReadBytes(c->count * per * 4, c->rows.data());
    c->groups.clear();
    c->ownedReady = false;
    if (!c->ok) return;
    // Runs of one type (and ply count) in a row: the types compared in a loop of their own.
    const int32_t* types = s->elemTypes.data() + c->first;
    const int32_t* elemIds = s->elemIds.data() + c->first;
    const int64_t count = c->count;
    auto pliesOf = [c, elemIds](int64_t i) {
        const auto it = c->plies->find(elemIds[i]);
        return it != c->plies->end() ? it->second : 0;
    };
    for (int64_t i = 0; i < count;) {
        const int32_t type = types[i];
        const int32_t p = c->laminated ? pliesOf(i) : 0;
        int64_t j = i + 1;
        if (!c->laminated)
            while (j < count && types[j] == type) j++;
        else
            while (j < count && types[j] == type && pliesOf(j) == p) j++;
        c->groups.emplace_back();
        MarcGroup& g = c->groups.back();
        g.start = i;
        g.end = j;
        g.plies = p;
        g.has = Marc_ElementVectorIds(type, &g.pos, p);
        i = j;
    }
    size_t at = 0, owned = 0;
    for (MarcGroup& g : c->groups) {
        g.columnsAt = at;
        g.ownedAt = owned;
        if (!g.has) continue;
        for (int32_t q = 0; q < (int32_t)g.pos.ids.size(); q++)
            if (g.pos.ids[(size_t)q] != 0) g.taken.push_back(q);
        at += g.taken.size() * (size_t)(g.end - g.start);
        owned += g.taken.size();
    }
    if (c->columns.size() < at) c->columns.resize(at);
    for (MarcGroup& g : c->groups) {
        if (!g.has || g.taken.empty()) continue;
        const int64_t n = g.end - g.start;
        const int32_t* ids = elemIds + g.start;
        g.rising = true;
        for (int64_t i = 1; i < n && g.rising; i++) g.rising = ids[i] > ids[i - 1];
        if (!(g.rising && defer)) Marc_GroupColumns(c, g);
    }
}

// Word w of each of n rows of per words from rows, as an iterator: a buffer assigned from it is
// written once, without being cleared first.
struct MarcWordIterator {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = float;
    using difference_type = std::ptrdiff_t;
    using pointer = const float*;
    using reference = const float&;
    const float* at;
    int64_t per;
    reference operator*() const { return *at; }
    MarcWordIterator& operator++()
    {
        at += per;
        return *this;
    }
    MarcWordIterator operator++(int)
    {
        MarcWordIterator was = *this;
        at += per;
        return was;
    }
    MarcWordIterator& operator--()
    {
        at -= per;
        return *this;
    }
    MarcWordIterator& operator+=(difference_type d)
    {
        at += d * per;
        return *this;
    }
    MarcWordIterator operator+(difference_type d) const { return MarcWordIterator{at + d * per, per}; }
    reference operator[](difference_type d) const { return at[d * per]; }
    difference_type operator-(const MarcWordIterator& o) const { return (at - o.at) / per; }
    bool operator<(const MarcWordIterator& o) const { return at < o.at; }
    bool operator==(const MarcWordIterator& o) const { return at == o.at; }
    bool operator!=(const MarcWordIterator& o) const { return at != o.at; }
};

// The columns of rising IDs of a chunk decoded for it (Marc_DecodeChunk's defer), each taken out
// of the rows into its buffer of its own with its extremes, on the output store's workers: first
// touching fresh memory costs more than taking the words apart, and the columns go in parallel. A
// buffer the store left is used again when it is of the column's size, else made anew.
void Marc_CopyOwnedColumns(MarcChunk* c)
{
    struct ColumnCopy {
        const float* from;  // the column's first word in the rows
        int64_t per;
        size_t n;
        const int32_t* ids;
        std::vector<float>* to;
        OutValueRange* range;
    };
    size_t buffers = 0;
    for (const MarcGroup& g : c->groups) buffers = std::max(buffers, g.ownedAt + g.taken.size());
    if (c->owned.size() < buffers) c->owned.resize(buffers);
    std::vector<ColumnCopy> copies;
    for (MarcGroup& g : c->groups) {
        if (!g.has || !g.rising || g.taken.empty()) continue;
        const size_t n = (size_t)(g.end - g.start);
        g.ranges.assign(g.taken.size(), OutValueRange{false, 0, 0, 0, 0});
        for (size_t k = 0; k < g.taken.size(); k++) {
            std::vector<float>& column = c->owned[g.ownedAt + k];
            if (column.capacity() != n) {
                std::vector<float>().swap(column);
                column.reserve(n);
            }
            const int32_t* ids = &g_MarcRead->elemIds[(size_t)(c->first + g.start)];
            copies.push_back(ColumnCopy{c->rows.data() + (size_t)(g.start * c->per) + (size_t)g.taken[k], c->per, n,
                                        ids, &column, &g.ranges[k]});
        }
    }
    auto copy = [](void* context, int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; i++) {
            const ColumnCopy& cc = (*static_cast<std::vector<ColumnCopy>*>(context))[(size_t)i];
            const MarcWordIterator from{cc.from, cc.per};
            cc.to->assign(from, MarcWordIterator{cc.from + cc.n * (size_t)cc.per, cc.per});
            *cc.range = OutFacts_RangeOf((int32_t)cc.n, cc.ids, cc.to->data());
        }
    };
    OutWorkers_Run((int64_t)copies.size(), 1, copy, &copies);
    c->ownedReady = true;
}

// The chunks of a block decoded on a thread of their own, a few ahead of the store: the thread
// decodes chunk k into slot k % MARC_AHEAD_SLOTS once the store has given that slot back, and a
// second thread, when there is one, puts its columns into buffers of their own (decoded chunks
// not yet copied are those from copied on).

struct MarcAhead {
    std::mutex lock;
    std::condition_variable changed;
    int64_t decoded = 0;  // chunks ready, in file order
    int64_t copied = 0;    // of those, the chunks whose columns are copied
    int64_t released = 0;  // chunks the store is done with
    bool stop = false;
    bool defer = false;  // a copier runs: the decoder leaves it the columns of rising IDs
    int64_t rowsPerChunk = 0, elements = 0;
    MarcChunk slots[MARC_AHEAD_SLOTS];
};

void Marc_DecodeAhead(MarcAhead* a)
{
    for (int64_t k = 0, first = 0; first < a->elements; k++, first += a->rowsPerChunk) {
        {
            std::unique_lock<std::mutex> lk(a->lock);
            a->changed.wait(lk, [&] { return a->stop || a->released > k - MARC_AHEAD_SLOTS; });
            if (a->stop) return;
        }
        MarcChunk& c = a->slots[k % MARC_AHEAD_SLOTS];
        c.first = first;
        c.count = std::min(a->rowsPerChunk, a->elements - first);
        Marc_DecodeChunk(&c, a->defer);
        {
            std::lock_guard<std::mutex> lk(a->lock);
            a->decoded = k + 1;
        }
        a->changed.notify_all();
        if (!c.ok) return;  // nothing is read past a failed chunk
    }
}

void Marc_CopyAhead(MarcAhead* a)
{
    for (int64_t k = 0, first = 0; first < a->elements; k++, first += a->rowsPerChunk) {
        {
            std::unique_lock<std::mutex> lk(a->lock);
            a->changed.wait(lk, [&] { return a->stop || a->decoded > k; });
            if (a->stop && a->decoded <= k) return;
        }
        MarcChunk& c = a->slots[k % MARC_AHEAD_SLOTS];
        if (c.ok) Marc_CopyOwnedColumns(&c);
        {
            std::lock_guard<std::mutex> lk(a->lock);
            a->copied = k + 1;
        }
        a->changed.notify_all();
        if (!c.ok) return;
    }
}

// The values of a group of a decoded chunk into their vectors, the centroid averages first.
void Marc_StoreGroup(MarcChunk& c, const MarcGroup& g)
{
    const MarcPostReader* s = g_MarcRead;
    const int32_t* ids = &s->elemIds[(size_t)(c.first + g.start)];
    const float* block = c.rows.data() + (size_t)(g.start * c.per);
    const int32_t n = (int32_t)(g.end - g.start);
    Marc_AverageCentroids(g.pos, (int32_t)c.per, n, ids, block, g.plies);
    std::vector<int32_t> sets = g.pos.ids;
    Marc_ResolveVectors((int32_t)sets.size(), sets.data(), g.pos.layers.data(), g.pos.corners.data(), g.plies);
    // The columns of the positions that have a vector, in their order, until a write fails.
    for (size_t k = 0; k < g.taken.size(); k++) {
        const int32_t dataSet = sets[(size_t)g.taken[k]];
        if (dataSet == 0) continue;
        const float* values = c.columns.data() + g.columnsAt + k * (size_t)n;
        bool ok;
        if (g.rising && c.ownedReady) {
            std::vector<float>& column = c.owned[g.ownedAt + k];
            ok = Out_PutRangedIdValueBuffer(n, dataSet, ids, &column, g.ranges[k]);
            // A buffer the store kept is replaced here, from this thread's memory: what the
            // clean-up of an earlier read gave back is used again before fresh memory is.
            if (column.capacity() == 0) column.reserve((size_t)n);
        } else if (g.rising)
            ok = Out_PutRangedIdValuePairs(n, dataSet, ids, values, g.ranges[k]);
        else
            ok = Out_PutIdValuePairs(n, dataSet, ids, values);
        if (!ok) return;
    }
}

}  // namespace

bool Marc_ReadElementResults()
{
    MarcPostReader* s = g_MarcRead;
    const int32_t vars = Marc_ElemVarCount();
    if (vars == 0 || Marc_ElemCount() == 0 || s->layout <= 100) return true;
    const int64_t per = (int64_t)Marc_IntPointCount() * vars;
    const int64_t elements = Marc_ElemCount();
    s->block = 23;
    if (per <= 0) return true;
    if (per > Marc_BytesLeft() / 4 / elements) return false;  // more than the file holds
    if (s->elemIds.size() < (size_t)elements || s->elemVars.size() < (size_t)vars * 25)
        return Marc_SkipBytes(elements * per * 4);
    std::set<int32_t> layers;
    for (int32_t i = 0; i < vars; i++)
        if (s->elemVars[(size_t)i * 25] / 1000 != 0) layers.insert(s->elemVars[(size_t)i * 25] / 1000);
    if (!layers.empty() && *layers.rbegin() > s->maxLayer) s->maxLayer = *layers.rbegin();
    const bool laminated = layers.size() >= 3 && !s->createModel;
    std::unordered_map<int32_t, int32_t> plies;
    if (laminated) {
        Marc_CountPlies(&plies);
        if (s->maxLayer % 2 == 0) s->maxLayer++;
    }
    // Each chunk is read and taken apart on a thread of its own a few chunks ahead of this one,
    // which stores them in file order: that thread touches only the file and the chunks, and a
    // bad record mark it meets is said here, after the chunks before it are stored, where a read
    // in turn would say it. A second thread (touching only the chunks and the output store's
    // workers) then takes each chunk's columns of rising IDs out of its rows into the buffers the
    // store may keep. Without those threads (or for a block of one chunk) each chunk is decoded
    // here before it is stored, and the store copies what it holds.
    MarcAhead ahead;
    ahead.rowsPerChunk = std::max<int64_t>(1, MARC_CHUNK_VALUES / per);
    ahead.elements = elements;
    for (int32_t k = 0; k < MARC_AHEAD_SLOTS; k++) {
        MarcChunk& c = ahead.slots[k];
        c.per = per;
        c.plies = &plies;
        c.laminated = laminated;
        c.rows.swap(s->chunkRows[k]);  // the buffers of the last increment's block
        c.columns.swap(s->chunkColumns[k]);
        c.owned.swap(s->chunkOwned[k]);
        c.ownedReady = false;
    }
    s->quiet = 1;
    // The copier is started first (it waits for chunks), so that the decoder knows from its first
    // chunk whether to leave it the columns; without a decoder neither runs.
    std::thread decoder, copier;
    if (elements > ahead.rowsPerChunk) {  // one chunk: here
        try {
            copier = std::thread(Marc_CopyAhead, &ahead);
        } catch (...) {
        }
        ahead.defer = copier.joinable();
        try {
            decoder = std::thread(Marc_DecodeAhead, &ahead);
        } catch (...) {
        }
    }
    auto join = [&] {
        {
            std::lock_guard<std::mutex> lk(ahead.lock);
            ahead.stop = true;
        }
        ahead.changed.notify_all();
        if (decoder.joinable()) decoder.join();
        if (copier.joinable()) copier.join();
    };
    if (!decoder.joinable()) join();  // a copier with no decoder has nothing to wait for
    const bool threaded = decoder.joinable(), copying = threaded && copier.joinable();
    bool ok = true;
    for (int64_t k = 0, first = 0; first < elements; k++, first += ahead.rowsPerChunk) {
        MarcChunk& c = ahead.slots[k % MARC_AHEAD_SLOTS];
        if (threaded) {
            std::unique_lock<std::mutex> lk(ahead.lock);
            ahead.changed.wait(lk, [&] { return copying ? ahead.copied > k : ahead.decoded > k; });
        } else {
            c.first = first;
            c.count = std::min(ahead.rowsPerChunk, elements - first);
            Marc_DecodeChunk(&c, false);
        }
        if (!c.ok) {
            ok = false;
            break;
        }
        for (const MarcGroup& g : c.groups)
            if (g.has && g.end > g.start) Marc_StoreGroup(c, g);
        if (threaded) {
            {
                std::lock_guard<std::mutex> lk(ahead.lock);
                ahead.released = k + 1;
            }
            ahead.changed.notify_all();
        }
    }
    join();
    s->quiet = 0;
    if (!ok) Marc_SayHeldMark();
    for (int32_t k = 0; k < MARC_AHEAD_SLOTS; k++) {
        s->chunkRows[k].swap(ahead.slots[k].rows);
        s->chunkColumns[k].swap(ahead.slots[k].columns);
        s->chunkOwned[k].swap(ahead.slots[k].owned);
    }
    return ok;
}

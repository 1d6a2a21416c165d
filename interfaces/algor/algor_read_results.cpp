// The ALGOR results reader's driver: the entry and its questions, the displacement file, the
// stress file's header, group headers and element matching, and the case sets. Every count and
// record length of a file header is checked against the file's size before anything is read, so
// a damaged file is refused with a message instead of being read past its end.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_result_messages.h"
#include "interfaces/algor/algor_results.h"
#include "interfaces/algor/algor_results_internal.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/iface_columns.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "platform/win/win_defs.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_read_undo.h"
#include "results/output_store.h"

namespace {

// A displacement record is 48 bytes because it holds six 8-byte doubles, three translations and
// then three rotations. A group header is 8 bytes, four 16-bit integers. These sizes drive both
// the reads and the checks against the file's size, so they have to change together with the
// offsets in the header readers.
constexpr int32_t ALGOR_RES_DO_HEADER = 48;
constexpr int32_t ALGOR_RES_DO_RECORD = 48;
constexpr int32_t ALGOR_RES_NSO_HEADER = 36;
constexpr int32_t ALGOR_RES_GROUP_HEADER = 8;
constexpr double ALGOR_RES_DEG_TO_RAD = 0.017453292519943295;
constexpr size_t ALGOR_RES_FILE_BUFFER = 1 << 20;

// What the stress file's groups are matched against: an element's ID, type and topology.
struct AlgorModelElement {
    // The low byte of elemType is what gets compared with the element type codes, so users mask it
    // with 0xFF first.
    int32_t id, elemType, topology;
};

struct AlgorResultsModule {
    AlgorReaderState state;
    std::vector<AlgorModelElement> elements;  // the model's elements in ascending ID order (stress file)
};
AlgorResultsModule g_algorResults;

// Turns a string that is not found into an empty one, so the result can go straight into a
// message's arguments.
const char* AlgorResString(int32_t id)
{
    const char* text = MsgStr_Find(id);
    return text != nullptr ? text : "";
}

// On success the file stands at its first byte and fileSize holds its length, which AlgorResFits
// needs. On failure the file pointer is left null, so callers return without calling
// AlgorResClose.
bool AlgorResOpen(const char* path)
{
    AlgorReaderState* s = &g_algorResults.state;
    char why[64];
    if (!File_CheckInput(path, why, sizeof why)) {
        // A folder, FIFO or device is refused by its kind, without a blocking open.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why);
        return false;
    }
    s->file = std::fopen(path, "rb");
    if (s->file == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, std::strerror(errno));
        return false;
    }
    // Records are read a few hundred bytes at a time: a large buffer makes few reads of the file.
    s->fileBuffer.resize(ALGOR_RES_FILE_BUFFER);
    // setvbuf has to come before any other operation on the stream. The stream goes on using this
    // memory until it is closed, so fileBuffer must not be resized or freed while the file is
    // open.
    std::setvbuf(s->file, s->fileBuffer.data(), _IOFBF, s->fileBuffer.size());
    // The -1 survives if either the seek or the tell fails, and the test below then gives the file
    // up.
    s->fileSize = -1;
    if (std::fseek(s->file, 0, SEEK_END) == 0) s->fileSize = std::ftell(s->file);
    std::fseek(s->file, 0, SEEK_SET);
    if (s->fileSize < 0) {
        std::fclose(s->file);
        s->file = nullptr;
        return false;
    }
    return true;
}

// Closes the stream before releasing its buffer, since fclose may still touch that memory. The
// swap with an empty vector gives the megabyte back, which clear() would not do. A second call is
// harmless because the pointer is nulled.
void AlgorResClose()
{
    AlgorReaderState* s = &g_algorResults.state;
    if (s->file != nullptr) std::fclose(s->file);
    s->file = nullptr;
    std::vector<char>().swap(s->fileBuffer);
}

// Refuses a file whose header asks for more bytes than it holds.
bool AlgorResFits(const char* path, double needed)
{
    const AlgorReaderState* s = &g_algorResults.state;
    if (needed <= static_cast<double>(s->fileSize)) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_TOO_SHORT, path, needed, static_cast<double>(s->fileSize));
    return false;
}

// Which of nodes 1 to last the model holds (byte j - 1 set for node j), from one walk over the node
// pages: the cases of a displacement file ask it of every record. False when a page cannot be
// read; the records then ask the database one by one.
bool AlgorResNodesPresent(int32_t last, std::vector<uint8_t>* present)
{
    present->assign(static_cast<size_t>(std::max<int32_t>(last, 0)), 0);
    // The lambda captures nothing and gets the marks through the context pointer. The ID is formed
    // in 64 bits so that firstId + slot cannot overflow near the top of the range.
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t*,
                    int32_t) -> bool {
        std::vector<uint8_t>& marks = *static_cast<std::vector<uint8_t>*>(context);
        for (int32_t slot = 0; slot < slots; ++slot) {
            const int64_t id = static_cast<int64_t>(firstId) + slot;
            if (id > static_cast<int64_t>(marks.size())) return false;  // past the file's nodes: done
            if (id >= 1 && Db_SlotInUse(useBits, slot)) marks[static_cast<size_t>(id - 1)] = 1;
        }
        return true;
    };
    return Db_VisitPages(DBT_NODE, SET_MAIN, visit, present);
}

// Keeps the reader's current set and the database's active output set in step when a case goes
// back to a set that already exists.
void AlgorResSetActive(int32_t set)
{
    AlgorReaderState* s = &g_algorResults.state;
    s->currentSet = set;
    Db_Header()->activeId[DBT_OUTPUT_SET] = set;
}

}  // namespace

AlgorReaderState* AlgorRes_State() { return &g_algorResults.state; }

// The bits are copied with memcpy instead of casting the pointer, which would break the aliasing
// rules and could read a misaligned address.
float AlgorRes_F32(const uint8_t* p)
{
    const uint32_t bits = static_cast<uint32_t>(AlgorRes_I32(p));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double AlgorRes_F64(const uint8_t* p)
{
    // The file's little-endian bytes, loaded whole on a little-endian machine.
    uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// All or nothing: a short read returns false, although the file position has already moved. A
// count of zero or less succeeds without touching the file or the buffer.
bool AlgorRes_ReadBytes(void* buffer, int64_t count)
{
    AlgorReaderState* s = &g_algorResults.state;
    if (count <= 0) return true;
    return s->file != nullptr &&
           std::fread(buffer, 1, static_cast<size_t>(count), s->file) == static_cast<size_t>(count);
}

// Unlike AlgorRes_ReadBytes, this reports how many bytes arrived, so running into the end of the
// file gives a smaller count and not a failure.
int64_t AlgorRes_ReadSome(void* buffer, int64_t count)
{
    AlgorReaderState* s = &g_algorResults.state;
    if (count <= 0 || s->file == nullptr) return 0;
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), s->file));
}

// Moves relative to the current position, so a negative count goes backwards. Seeking past the end
// is not an error in itself; the next read then comes up short.
void Algor_SkipBytes(int64_t count)
{
    AlgorReaderState* s = &g_algorResults.state;
    if (s->file != nullptr && count != 0) std::fseek(s->file, static_cast<long>(count), SEEK_CUR);
}

// Makes the set for one case and records it as current. An analysis type of 1 gives a modes set
// with the title "Algor Mode n"; other values give a static set titled "Algor Case n".
bool Algor_CreateOutputSet(int32_t caseNumber, int32_t fileAnalysisType)
{
    AlgorReaderState* s = &g_algorResults.state;
    const bool modes = fileAnalysisType == 1;
    char title[40];
    std::snprintf(title, sizeof title, modes ? "Algor Mode %ld" : "Algor Case %ld", static_cast<long>(caseNumber));
    const int32_t set = Out_CreateSet(modes ? ATYPE_MODES : ATYPE_STATIC, ALGOR_RES_SOURCE_CODE, 0.0, title);
    if (set <= 0) return false;
    s->currentSet = set;
    s->currentCase = caseNumber;
    // firstSet marks where the clean-up starts. Case 1 sets it, and so does a later case when
    // nothing has been made in this read yet.
    if (caseNumber == 1 || s->firstSet == ALGOR_RES_NO_SET) s->firstSet = set;
    // caseSets is indexed by case number minus one, so a set is appended only when its case is the
    // next in line. With two sets held, case 3 is appended but case 5 is not.
    if (caseNumber >= 1 && static_cast<size_t>(caseNumber) == s->caseSets.size() + 1) s->caseSets.push_back(set);
    Msg_Print(MSGF_WARNING, MSG_CREATING, Shell_EntityTypeName(DBT_OUTPUT_SET), static_cast<long>(set));
    return true;
}

// Lets the stress file put its results into the sets the displacement file made in the same read.
// If cases 1 to 3 became sets 11, 12 and 13, stress case 2 takes caseSets[1], set 12, while stress
// case 4 gets a new set. The analysis type matters only when a set is created.
bool Algor_SelectCaseSet(int32_t caseNumber, int32_t fileAnalysisType)
{
    AlgorReaderState* s = &g_algorResults.state;
    // The sets made for the cases of this read, by case number: one look-up a case.
    int32_t found = 0;
    if (caseNumber >= 1 && static_cast<size_t>(caseNumber) <= s->caseSets.size())
        found = s->caseSets[static_cast<size_t>(caseNumber - 1)];
    if (found == 0) return Algor_CreateOutputSet(caseNumber, fileAnalysisType);
    s->currentCase = caseNumber;
    AlgorResSetActive(found);
    Msg_Print(MSGF_WARNING, MSG_CREATING, Shell_EntityTypeName(DBT_OUTPUT_SET), static_cast<long>(found));
    return true;
}

namespace {

bool AlgorResReadDoHeader(const char* path, AlgorDoHeader* h)
{
    uint8_t b[ALGOR_RES_DO_HEADER];
    if (!AlgorRes_ReadBytes(b, sizeof b)) return AlgorResFits(path, ALGOR_RES_DO_HEADER);
    h->nodes = AlgorRes_I32(b);
    h->cases = AlgorRes_I32(b + 4);
    h->analysisType = AlgorRes_I32(b + 8);
    h->version = AlgorRes_F32(b + 44);
    // The counts are printed before they are checked, so the user sees what the header claimed
    // even when the file is refused.
    Msg_Print(MSGF_HILITE, ALGOR_RES_MSG_DO_HEADER, static_cast<long>(h->nodes), static_cast<long>(h->cases),
              static_cast<long>(h->analysisType), static_cast<double>(h->version));
    // Cases without nodes would make empty sets without end: a file with no nodes holds no cases.
    if (h->nodes < 0 || h->cases < 0 || (h->nodes == 0 && h->cases > 0)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_BAD_COUNTS, path);
        return false;
    }
    if (h->cases == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_NO_CASES, path);
        return false;
    }
    // The cast comes first so the whole product is computed in double. With 1000 nodes and 3 cases
    // the file must hold 48 + 1000 * 3 * 48 = 144048 bytes.
    return AlgorResFits(path, ALGOR_RES_DO_HEADER + static_cast<double>(h->nodes) * h->cases * ALGOR_RES_DO_RECORD);
}

}  // namespace

// Reads case after case, and within a case one record a node. The records carry no node ID: the
// position gives it, the first record being node 1. That is why records of nodes absent from the
// model still have to be read. The file must stand just behind its header.
bool Algor_ReadDisplacements(const AlgorDoHeader& h)
{
    AlgorReaderState* s = &g_algorResults.state;
    // Vector IDs in the order of the record's components, matched by index with TITLES and with
    // the offsets 8 * c below.
    static const int32_t IDS[6] = {2, 3, 4, 6, 7, 8};
    static const char* const TITLES[6] = {"X Translation", "Y Translation", "Z Translation",
                                          "X Rotation",    "Y Rotation",    "Z Rotation"};
    OutBulkScope bulk;
    // The records of a case are read a block at a time, and the values go to the store as whole
    // columns, one a component.
    constexpr int32_t RECORDS_PER_BLOCK = 4096;
    std::vector<uint8_t> block(static_cast<size_t>(RECORDS_PER_BLOCK) * ALGOR_RES_DO_RECORD);
    IfaceColumns columns;
    std::vector<uint8_t> present;
    const bool walked = AlgorResNodesPresent(h.nodes, &present);
    for (int32_t k = 1; k <= h.cases; ++k) {
        // The rows still held for the previous case are flushed before the current set changes and
        // the columns are started on other vectors.
        if (!IfaceCol_Flush(&columns) || !Algor_CreateOutputSet(k, h.analysisType)) return false;
        int32_t dataSets[6];
        for (int32_t c = 0; c < 6; ++c) {
            dataSets[c] = Out_FindOrCreateVector(s->currentSet, IDS[c], 1, TITLES[c]);
            if (dataSets[c] == 0) return false;
        }
        IfaceCol_Start(&columns, 6, dataSets);
        Msg_Print(MSGF_WARNING, MSG_READING_DISPLACEMENTS, static_cast<long>(k));
        for (int32_t j0 = 1; j0 <= h.nodes; j0 += RECORDS_PER_BLOCK) {
            // The last block is cut to what is left. For 10000 nodes the blocks start at 1, 4097
            // and 8193 and hold 4096, 4096 and 1808 records.
            const int32_t records = std::min(RECORDS_PER_BLOCK, h.nodes - j0 + 1);
            if (!AlgorRes_ReadBytes(block.data(), static_cast<int64_t>(records) * ALGOR_RES_DO_RECORD)) {
                // Rows gathered from earlier blocks are handed to the store before the read is
                // given up.
                IfaceCol_Flush(&columns);
                return false;
            }
            for (int32_t r = 0; r < records; ++r) {
                const int32_t j = j0 + r;
                const uint8_t* rec = block.data() + static_cast<size_t>(r) * ALGOR_RES_DO_RECORD;
                double v[6];
                bool zero = true;
                for (int32_t c = 0; c < 6; ++c) {
                    v[c] = AlgorRes_F64(rec + 8 * c);
                    zero = zero && v[c] == 0.0;
                }
                // The marks are indexed by node minus one. A record whose node is missing is
                // dropped; it is reported only if one of its six values is non-zero, and the read
                // carries on either way.
                if (walked ? present[static_cast<size_t>(j - 1)] != 0 : Db_RecordExists(DBT_NODE, SET_MAIN, j)) {
                    // Only components 3 to 5, the rotations, are converted: 180 becomes about
                    // 3.14159. Translations are stored as they stand in the file.
                    for (int32_t c = 3; c < 6; ++c) v[c] *= ALGOR_RES_DEG_TO_RAD;
                    s->ok = IfaceCol_AddRow(&columns, j, v) ? 1 : 0;
                    if (!s->ok) return false;
                } else if (!zero) {
                    Msg_Print(MSGF_ERROR, ALGOR_RES_MSG_NO_NODE, Shell_EntityTypeName(DBT_NODE), static_cast<long>(j));
                }
            }
        }
    }
    // The last case has no following iteration to flush it, so its rows are written here, before
    // the bulk scope is ended.
    if (!IfaceCol_Flush(&columns)) {
        s->ok = 0;
        return false;
    }
    return bulk.End();
}

// Gives a group's records their element IDs by walking the model's elements in ID order from
// *cursor. The file names no elements, so the order alone decides. For type 1 with count 2 and
// elements rod 10, unsupported 11 and rod 12, the list becomes 10, 12. The cursor is shared by the
// groups, so each search starts behind the last element taken.
bool Algor_MatchGroupElements(int32_t group, const AlgorGroupHeader& header, size_t* cursor)
{
    const std::vector<AlgorModelElement>& elements = g_algorResults.elements;
    AlgorReaderState* s = &g_algorResults.state;
    const int32_t type = header.algorType;
    // Says which model elements an ALGOR type can stand for. Several types also depend on
    // topology: a solid belongs to type 5 as a brick or wedge but to type 9 as a four-node
    // tetrahedron.
    auto accepts = [type](const AlgorModelElement& e) {
        const int32_t t = e.elemType & 0xFF;
        switch (type) {
        case 1: return t == ELEM_ROD;
        case 2: return t == ELEM_BAR || t == ELEM_BEAM;
        case 3: return t == ELEM_MEMBRANE;
        case 4: return t == ELEM_AXISYMMETRIC || t == ELEM_PLANE_STRAIN;
        case 5: return t == ELEM_SOLID && (e.topology == TOPO_BRICK8 || e.topology == TOPO_WEDGE6);
        case 6: return t == ELEM_PLATE;
        case 9:
            return (t == ELEM_SOLID && e.topology == TOPO_TETRA4) ||
                   (t == ELEM_SOLID_PARABOLIC && e.topology == TOPO_TETRA10);
        case 10: return t == ELEM_STIFFNESS_MATRIX;
        case 12: return t == ELEM_TUBE || t == ELEM_CURVED_TUBE;
        case 14: return t == ELEM_GAP;
        case 15: return t == ELEM_LAMINATE;
        default: return false;
        }
    };
    // This list repeats the case labels of the switch above, so a type added to one must be added
    // to the other. A type without a rule takes no elements and leaves the cursor where it is.
    const bool hasRule = type == 1 || type == 2 || type == 3 || type == 4 || type == 5 || type == 6 || type == 9 ||
                         type == 10 || type == 12 || type == 14 || type == 15;
    if (!hasRule) return true;
    std::vector<int32_t>& list = s->groupElements[group];
    // Entries start as ID 0 and topology -1, which remain as the mark of a record without an
    // element when the model runs out before the group's count is reached.
    list.assign(static_cast<size_t>(std::max<int32_t>(header.count, 0)), 0);
    std::vector<int32_t>& topologies = s->groupTopologies[group];
    topologies.assign(list.size(), -1);
    size_t e = *cursor;
    for (int32_t i = 1; i <= header.count; ++i) {
        bool matched = false;
        while (e < elements.size() && !matched) {
            const AlgorModelElement& rec = elements[e++];
            if (accepts(rec)) {
                list[static_cast<size_t>(i - 1)] = rec.id;
                topologies[static_cast<size_t>(i - 1)] = rec.topology;
                matched = true;
            } else if (Algor_IsElementSupported(rec.elemType & 0xFF, rec.topology)) {
                return false;
            }
        }
        if (!matched) break;
        *cursor = e;
    }
    return true;
}

namespace {

// The fields are 16-bit integers. On success the file stands at the first group header, where
// Algor_ReadStresses goes on.
bool AlgorResReadNsoHeader(const char* path, AlgorNsoHeader* h)
{
    uint8_t b[ALGOR_RES_NSO_HEADER];
    if (!AlgorRes_ReadBytes(b, sizeof b)) return AlgorResFits(path, ALGOR_RES_NSO_HEADER);
    h->headerLength = AlgorRes_I16(b);
    h->version = AlgorRes_I16(b + 2);
    h->groups = AlgorRes_I16(b + 4);
    h->cases = AlgorRes_I16(b + 6);
    h->analysisType = AlgorRes_I16(b + 8);
    h->groupHeaderLength = AlgorRes_I16(b + 12);
    Msg_Print(MSGF_HILITE, ALGOR_RES_MSG_NSO_HEADER, static_cast<int>(h->groups), static_cast<int>(h->cases),
              static_cast<int>(h->analysisType), static_cast<int>(h->version));
    // A shorter header would move the position backwards into the header itself.
    if (h->headerLength < ALGOR_RES_NSO_HEADER) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_BAD_HEADER, path, "header", static_cast<long>(h->headerLength),
                  static_cast<long>(ALGOR_RES_NSO_HEADER));
        return false;
    }
    // A group header below 8 bytes would make the skip after each one negative, and the next
    // header would be read from inside the last.
    if (h->groupHeaderLength < ALGOR_RES_GROUP_HEADER) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_BAD_HEADER, path, "group header",
                  static_cast<long>(h->groupHeaderLength), static_cast<long>(ALGOR_RES_GROUP_HEADER));
        return false;
    }
    if (h->groups < 0 || h->cases < 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_BAD_COUNTS, path);
        return false;
    }
    if (h->cases == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_NO_CASES, path);
        return false;
    }
    // Passes whatever the header holds beyond the 36 bytes read: a headerLength of 40 skips 4.
    Algor_SkipBytes(h->headerLength - ALGOR_RES_NSO_HEADER);
    // Covers the header and the group headers only. The size of the case data depends on the
    // groups' own counts and is checked once those have been read.
    return AlgorResFits(path, h->headerLength + static_cast<double>(h->groups) * h->groupHeaderLength);
}

// The model's elements in ID order with their types and topologies, from one walk over the
// element pages (the records' bytes as a read gives them). A page that cannot be read ends the
// list there.
void AlgorResListElements(std::vector<AlgorModelElement>* out)
{
    out->clear();
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                    int32_t recordSize) -> bool {
        std::vector<AlgorModelElement>& list = *static_cast<std::vector<AlgorModelElement>*>(context);
        for (int32_t slot = 0; slot < slots; ++slot) {
            if (!Db_SlotInUse(useBits, slot)) continue;
            const uint8_t* rec = records + static_cast<size_t>(slot) * recordSize;
            AlgorModelElement e{firstId + slot, 0, 0};
            // The two fields are copied out by offset, so the record's address need not be aligned
            // for an ElementRecord.
            std::memcpy(&e.elemType, rec + offsetof(ElementRecord, elemType), sizeof e.elemType);
            std::memcpy(&e.topology, rec + offsetof(ElementRecord, topology), sizeof e.topology);
            list.push_back(e);
        }
        return true;
    };
    Db_VisitPages(DBT_ELEMENT, SET_MAIN, visit, out);
}

// The types whose values are read. Types 10, 12 and 14 are missing although
// Algor_MatchGroupElements has rules for them: their elements must still be taken so the cursor
// moves past them, but their values are skipped.
bool AlgorResIsReadType(int32_t t)
{
    return t == 1 || t == 2 || t == 3 || t == 4 || t == 5 || t == 6 || t == 9 || t == 15;
}

// A group's records must fit the file and, for a type that is read, the value layout of its type.
bool AlgorResCheckGroup(int32_t g, const AlgorGroupHeader& gh)
{
    if (gh.count < 0 || gh.points < 0 || gh.pointBytes < 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_RECORD_SIZE, static_cast<long>(g), static_cast<long>(gh.points),
                  static_cast<long>(gh.pointBytes));
        return false;
    }
    const int32_t t = gh.algorType;
    // A group that is not read is skipped by its byte count, so its layout does not matter once
    // its sizes are known not to be negative.
    if (!AlgorResIsReadType(t) || gh.points == 0) return true;
    if (t == 9 && gh.points != 4 && gh.points != 10) return true;  // rejected with its own message when read
    // A laminate group is handled in records of four points, so its point count must be a multiple
    // of 4 and the size limit applies to four points. Other types have all their points in one
    // record.
    const int32_t pointsPerRecord = t == 15 ? 4 : gh.points;
    // Widened to 64 bits before multiplying. The values are 4 bytes each, so a record must be a
    // multiple of 4 bytes and no longer than ALGOR_RES_SLOTS values.
    const int64_t recordBytes = static_cast<int64_t>(pointsPerRecord) * gh.pointBytes;
    if ((t == 15 && (gh.points > ALGOR_RES_MAX_LAMINATE_P || gh.points % 4 != 0)) || recordBytes % 4 != 0 ||
        recordBytes > ALGOR_RES_SLOTS * 4) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_RECORD_SIZE, static_cast<long>(g), static_cast<long>(gh.points),
                  static_cast<long>(gh.pointBytes));
        return false;
    }
    // For example, 4 points of 24 bytes make 96 bytes, or 24 values, and that number has to equal
    // what AlgorRes_ExpectedValues gives for the type and point count.
    const int64_t values = static_cast<int64_t>(gh.points) * gh.pointBytes / 4;
    if (values != AlgorRes_ExpectedValues(t, gh.points)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_LAYOUT, static_cast<long>(g), static_cast<long>(values),
                  static_cast<long>(t));
        return false;
    }
    return true;
}

}  // namespace

// Works in a fixed order: group headers, size check, element matching, then the cases, so a file
// refused by the checks has made no output set. A true result alone does not mean that values were
// read, as some refusals print an error and return true. Callers therefore clear the error flag
// beforehand and test it afterwards.
bool Algor_ReadStresses(const char* path, const AlgorNsoHeader& h)
{
    AlgorReaderState* s = &g_algorResults.state;
    s->groups.clear();
    s->groupElements.clear();
    s->groupTopologies.clear();
    s->slotLists.clear();
    AlgorResListElements(&g_algorResults.elements);
    // The exits below go through here, so the group lists and the element list do not outlive the
    // read.
    auto done = [s](bool result) {
        s->groups.clear();
        s->groupElements.clear();
        s->groupTopologies.clear();
        s->slotLists.clear();
        g_algorResults.elements.clear();
        return result;
    };
    // One cursor for the whole file, because the groups share out a single ID-ordered list of
    // elements.
    size_t cursor = 0;
    double caseBytes = 0;
    for (int32_t g = 1; g <= h.groups; ++g) {
        uint8_t b[ALGOR_RES_GROUP_HEADER];
        if (!AlgorRes_ReadBytes(b, sizeof b)) break;
        AlgorGroupHeader gh{AlgorRes_I16(b), AlgorRes_I16(b + 2), AlgorRes_I16(b + 4), AlgorRes_I16(b + 6)};
        s->groups[g] = gh;
        Algor_SkipBytes(h.groupHeaderLength - ALGOR_RES_GROUP_HEADER);
        if (!AlgorResCheckGroup(g, gh)) return done(true);
        // Sums the bytes of one case over the groups, in double to avoid overflow. A group of 500
        // elements with 4 points of 24 bytes adds 48000.
        caseBytes += static_cast<double>(gh.count) * gh.points * gh.pointBytes;
    }
    // Cases whose records hold no byte would make empty sets, as many as the count claims: the
    // count is checked against what the file can hold before any set is made.
    if (caseBytes <= 0 && h.cases > 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_EMPTY_CASES, path, static_cast<long>(h.cases));
        return done(false);
    }
    // The case data begins behind the last group header. With a 36-byte header, two group headers
    // of 8 bytes and three cases of 48000 bytes, the file must hold 52 + 144000 = 144052 bytes.
    const double start = h.headerLength + static_cast<double>(h.groups) * h.groupHeaderLength;
    if (!AlgorResFits(path, start + caseBytes * h.cases)) return done(true);
    for (const auto& [g, gh] : s->groups)
        if (!Algor_MatchGroupElements(g, gh, &cursor)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_GROUP_MISMATCH, static_cast<long>(g));
            return done(true);
        }
    OutBulkScope bulk;
    for (int32_t k = 1; k <= h.cases; ++k) {
        if (!Algor_SelectCaseSet(k, h.analysisType)) return done(false);
        // Several groups can share a type, but its vectors are created once a case. The array
        // starts afresh for each case because the vectors belong to the current set. Types outside
        // 0 to 19 are passed over.
        bool made[20] = {};
        for (const auto& [g, gh] : s->groups) {
            const int32_t t = gh.algorType;
            if (t < 0 || t >= 20 || made[t]) continue;
            made[t] = true;
            if (!Algor_CreateElementVectors(t)) return done(false);
        }
        // Goes by group number, since the values lie in the file in that order within a case. Each
        // group must consume exactly its own bytes or the following ones are read from the wrong
        // place.
        for (int32_t g = 1; g <= h.groups; ++g) {
            const auto it = s->groups.find(g);
            if (it == s->groups.end()) continue;
            const AlgorGroupHeader& gh = it->second;
            if (AlgorResIsReadType(gh.algorType)) {
                Msg_Print(MSGF_WARNING, ALGOR_RES_MSG_READ_GROUP, static_cast<long>(g),
                          static_cast<long>(gh.algorType));
                if (!Algor_ReadGroupValues(gh.algorType, g, gh)) return done(false);
            } else {
                Msg_Print(MSGF_WARNING, ALGOR_RES_MSG_SKIP_GROUP, static_cast<long>(g),
                          static_cast<long>(gh.algorType));
                // Skips the same product that was counted into caseBytes, so the next group starts
                // where it should.
                Algor_SkipBytes(static_cast<int64_t>(gh.count) * gh.points * gh.pointBytes);
            }
        }
    }
    if (!bulk.End()) return done(false);
    return done(true);
}

namespace {

// Called before and after a read. Clearing caseSets keeps a later read from adding to the sets of
// this one, and firstSet going back to ALGOR_RES_NO_SET tells the clean-up that nothing has been
// made.
void AlgorResReset()
{
    AlgorReaderState* s = &g_algorResults.state;
    AlgorResClose();
    s->ok = 1;
    s->firstSet = ALGOR_RES_NO_SET;
    s->currentSet = 0;
    s->currentCase = 0;
    s->centroidsOnly = 0;
    s->caseSets.clear();
    s->groups.clear();
    s->groupElements.clear();
    s->groupTopologies.clear();
    s->slotLists.clear();
}

// Reads one displacement file; true when it was read to its end.
bool AlgorResDisplacementFile(const char* path, bool ask)
{
    if (!AlgorResOpen(path)) return false;
    AlgorDoHeader h{};
    bool read = false;
    if (AlgorResReadDoHeader(path, &h)) {
        // Answering no leaves read false, so a declined file counts as not read.
        if (!ask || Msg_Ask(MB_YESNO, MSG_BEGIN_READING, path) == 1) {
            Msg_Print(MSGF_WARNING, MSG_READING);
            read = Algor_ReadDisplacements(h);
        }
    }
    AlgorResClose();
    return read;
}

// The error flag is saved, cleared and put back around the read. An error from before then does
// not count against this file, and it is not lost either.
bool AlgorResStressFile(const char* path, bool ask)
{
    if (!AlgorResOpen(path)) return false;
    AlgorNsoHeader h{};
    bool read = false;
    if (AlgorResReadNsoHeader(path, &h)) {
        if (!ask || Msg_Ask(MB_YESNO, MSG_BEGIN_READING, path) == 1) {
            Msg_Print(MSGF_WARNING, MSG_READING);
            const int32_t errorsBefore = Msg_ErrorOccurred() ? 1 : 0;
            Msg_SetErrorOccurred(false);
            read = Algor_ReadStresses(path, h) && !Msg_ErrorOccurred();
            if (errorsBefore) Msg_SetErrorOccurred(true);
        }
    }
    AlgorResClose();
    return read;
}

// Runs the clean-up over the output sets from firstSet on and stops at the first failure. With no
// set made there is nothing to do, which counts as success.
bool AlgorResCleanup()
{
    const AlgorReaderState* s = &g_algorResults.state;
    if (s->firstSet == ALGOR_RES_NO_SET) return true;
    // The IDs are copied first, so the walk over the database is finished before the clean-up
    // works on the sets.
    std::vector<int32_t> sets;
    for (int32_t id : Db_Ids(DBT_OUTPUT_SET, SET_MAIN, s->firstSet)) sets.push_back(id);
    for (int32_t id : sets)
        if (!Out_RunCleanup(id, true, true, true)) return false;
    return true;
}

// Offers only files that exist. The path is emptied first, and the index and append answers the
// prompt gives back are not used.
bool AlgorResChoose(char* path, const char* pattern, int32_t filter)
{
    int32_t index = 0;
    bool append = false;
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, pattern, STR_READ_OUTPUT_FROM, ALGOR_STR_LABEL, filter,
                                  IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, &index, &append);
}

}  // namespace

// Reads either or both files without questions; a null or empty path leaves that file out.
// Displacements come first so that the stress cases find their sets. If either file or the
// clean-up fails, the results of both are undone.
bool Algor_ReadResultFiles(const char* displacementPath, const char* stressPath, bool centroidsOnly,
                           const char** refused)
{
    AlgorResReset();
    const OutReadMark mark = Out_MarkRead();
    AlgorReaderState* s = &g_algorResults.state;
    s->centroidsOnly = centroidsOnly ? 1 : 0;
    bool read = true;
    if (refused != nullptr) *refused = nullptr;
    if (displacementPath != nullptr && displacementPath[0] != '\0' && !AlgorResDisplacementFile(displacementPath, false)) {
        read = false;
        if (refused != nullptr) *refused = displacementPath;
    }
    // The stress file is tried even after the displacement file failed. *refused keeps the first
    // path that failed and points at the caller's own string, so it is valid only as long as that
    // is.
    if (stressPath != nullptr && stressPath[0] != '\0' && !AlgorResStressFile(stressPath, false)) {
        if (read && refused != nullptr) *refused = stressPath;
        read = false;
    }
    // The clean-up stands on the left of && so that it runs even when a file has failed.
    read = AlgorResCleanup() && read;
    AlgorResReset();
    // The mark is a local copy taken before the first set was made, so the reset above does not
    // affect it.
    if (!read) Out_UndoRead(mark);
    return read;
}

// The interactive entry. A non-zero *flag drops the questions about which files to read and
// whether to begin, but the file choice and the corner question remain. The flag is set to 0 on
// return.
bool Algor_ReadResults(uint8_t* flag)
{
    AlgorResReset();
    const OutReadMark mark = Out_MarkRead();
    bool read = true;  // false once a file chosen is refused or stops before its end
    AlgorReaderState* s = &g_algorResults.state;
    const bool ask = flag == nullptr || *flag == 0;
    char path[FILE_MAX_PATH];
    bool stress = true;
    int32_t answer =
        ask ? Msg_Ask(MB_YESNOCANCEL, ALGOR_RES_MSG_ASK_READ, AlgorResString(ALGOR_RES_STR_DISPLACEMENT)) : 1;
    // An answer of 1 reads displacements and 0 goes straight on to the stress question. Any other
    // answer ends the reading, stresses included.
    if (answer == 1) {
        for (;;) {
            if (!AlgorResChoose(path, "*.do", ALGOR_RES_STR_DO_FILTER)) {
                stress = false;
                break;
            }
            if (!AlgorResOpen(path)) {
                stress = false;
                break;
            }
            AlgorDoHeader h{};
            if (!AlgorResReadDoHeader(path, &h)) {
                AlgorResClose();
                read = false;
                break;
            }
            // Declining after the header has been shown closes the file and returns to the file
            // choice, so another one can be picked.
            if (ask && Msg_Ask(MB_YESNO, MSG_BEGIN_READING, path) != 1) {
                AlgorResClose();
                continue;
            }
            Msg_Print(MSGF_WARNING, MSG_READING);
            read = Algor_ReadDisplacements(h);
            AlgorResClose();
            break;
        }
    } else if (answer != 0) {
        stress = false;
    }
    if (stress &&
        (!ask || Msg_Ask(MB_YESNOCANCEL, ALGOR_RES_MSG_ASK_READ, AlgorResString(ALGOR_RES_STR_STRESS)) == 1)) {
        for (;;) {
            if (!AlgorResChoose(path, "*.nso", ALGOR_RES_STR_NSO_FILTER)) break;
            if (!AlgorResOpen(path)) break;
            AlgorNsoHeader h{};
            if (!AlgorResReadNsoHeader(path, &h)) {
                AlgorResClose();
                read = false;
                break;
            }
            if (ask && Msg_Ask(MB_YESNO, MSG_BEGIN_READING, path) != 1) {
                AlgorResClose();
                continue;
            }
            // The question is whether corner values are wanted, so yes stores 0. It must be
            // settled before Algor_ReadStresses starts, as the setting is shared through the
            // state.
            s->centroidsOnly = Msg_Ask(MB_YESNO, ALGOR_RES_MSG_ASK_CORNERS) == 1 ? 0 : 1;
            Msg_Print(MSGF_WARNING, MSG_READING);
            const bool errorsBefore = Msg_ErrorOccurred();
            Msg_SetErrorOccurred(false);
            // The earlier result is tested last, so the stresses are read whatever became of the
            // displacements, and a failure there still makes the whole read fail.
            read = Algor_ReadStresses(path, h) && !Msg_ErrorOccurred() && read;
            if (errorsBefore) Msg_SetErrorOccurred(true);
            AlgorResClose();
            break;
        }
    }
    read = AlgorResCleanup() && read;
    AlgorResReset();
    if (flag != nullptr) *flag = 0;
    if (!read) Out_UndoRead(mark);
    return read;
}

// The SAP4 results reader: header, boundary-element table, displacement sections and the stress
// and element sections of each analysis kind, read front to back through one checked layer that
// measures every count against the bytes left in the file before it is used.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_columns.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/sap4/sap_results.h"
#include "interfaces/sap4/sap_writer.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_ids.h"
#include "results/output_messages.h"
#include "results/output_store.h"

namespace {

// Upper bound for IDs, used both to reject IDs from the file and to cap the one-byte-per-ID table
// that SapRes_GatherNodes builds, which therefore stays at or below 100,000,000 bytes.
constexpr int32_t SAP_RES_MAX_ID = 99999999;
constexpr int32_t SAP_RES_MAX_SETS = 99999;  // sets of one run; more cannot be meant
// The largest layout, the variable solid with its centre and eight corners at six stresses each,
// uses 9 * 6 = 54 slots. A new group type with more vectors than 60 needs this raised first.
constexpr int32_t SAP_RES_SLOTS = 60;
constexpr size_t SAP_RES_BUFFER = 1 << 20;

// One boundary element as listed in the table near the front of the file. Its position in the list
// matters: later force records are paired with entries by running number, and the element ID is
// then compared as a check.
struct SapBoundaryEntry {
    int32_t element;
    int32_t node;
    double direction[3];
};

// The model element that one position of a file group stands for. Element 0 marks a position
// without a model element; its records are still read from the file but not stored.
struct SapMatch {
    int32_t element;
    int32_t topology;
};

// The state of one reading, passed to the functions below. It joins three things: the buffered
// file position, the sets and tables collected so far, and the caches (element cursor, output
// slots, boundary counter) that tie the next record to a model element and its output vectors.
// Since the file is read strictly forward, these depend on the sections being read in file order.
struct SapResReader {
    FILE* file = nullptr;
    const char* path = "";
    int64_t size = 0;
    int64_t pos = 0;  // bytes consumed
    std::vector<uint8_t> buffer;
    size_t bufferAt = 0, bufferEnd = 0;
    bool failed = false;  // a short or inconsistent file was reported

    SapResultsHeader header{};
    // Set when the header's group count is below -1. Groups are then matched by picking out
    // elements of their type, not by following the model's element order.
    bool byType = false;
    std::vector<int32_t>* made = nullptr;
    std::vector<int32_t> caseSets, modeSets, stepSets, responseSets;
    std::vector<double> frequencies;
    std::vector<SapBoundaryEntry> boundary;
    std::vector<std::vector<SapMatch>> match;  // per group, by position
    std::vector<uint8_t> nodeExists;           // by node ID
    // The cursor is the ID of the last model element that matching has used up; the search for the
    // next position starts after it.
    int32_t cursor = 0, lastGroupType = 0;
    // The group type and set the slots were last filled for. They are changed only after a
    // successful fill, so a failed one is not mistaken for a valid cache.
    int32_t slotType = 0, slotSet = 0;
    // Output vector IDs in the order of the values in an element record: value k of a record goes
    // to slots[k], unless the store function shifts it.
    int32_t slots[SAP_RES_SLOTS] = {};
    bool cornerNoted = false;
    // The counter is the 1-based number of the current entry in the boundary table; boundarySet is
    // the set for which the element sections last restarted it.
    int32_t boundaryCounter = 0, boundarySet = 0;
};

// ---- the checked byte layer ----

// Reports once that the file does not hold what its counts say.
bool SapRes_Short(SapResReader* r, const char* what)
{
    if (!r->failed) {
        char at[32];
        std::snprintf(at, sizeof at, "%lld", static_cast<long long>(r->pos));
        Msg_Print(MSGF_ERROR, SAP_MSG_RESULTS_SHORT, r->path, at, what);
    }
    r->failed = true;
    return false;
}

// Whether bytes more bytes are left; a negative or too large count reports the file.
bool SapRes_Fits(SapResReader* r, int64_t bytes, const char* what)
{
    // A failure is permanent: after the first report each later check returns false at once, so
    // callers can chain reads and a single fault gives a single message.
    if (r->failed) return false;
    // The comparison subtracts from the size instead of adding to the position, so a huge count
    // taken from the file cannot overflow the sum.
    if (bytes < 0 || bytes > r->size - r->pos) return SapRes_Short(r, what);
    return true;
}

// The one place where bytes are consumed. The whole request is checked against the remaining size
// before anything is copied. A null out skips the bytes while still advancing the position.
bool SapRes_Take(SapResReader* r, void* out, int64_t bytes, const char* what)
{
    if (!SapRes_Fits(r, bytes, what)) return false;
    uint8_t* dst = static_cast<uint8_t*>(out);
    while (bytes > 0) {
        if (r->bufferAt == r->bufferEnd) {
            r->bufferAt = 0;
            r->bufferEnd = std::fread(r->buffer.data(), 1, r->buffer.size(), r->file);
            if (r->bufferEnd == 0) return SapRes_Short(r, what);  // the file shrank while read
        }
        // A request may span two buffer fills: with 20 bytes left in the buffer, a 60-byte block
        // copies 20, refills, then copies the other 40.
        const size_t n = std::min(static_cast<size_t>(bytes), r->bufferEnd - r->bufferAt);
        if (dst != nullptr) {
            std::memcpy(dst, r->buffer.data() + r->bufferAt, n);
            dst += n;
        }
        r->bufferAt += n;
        r->pos += static_cast<int64_t>(n);
        bytes -= static_cast<int64_t>(n);
    }
    return true;
}

// Builds the value from bytes, lowest first, so the result does not depend on the machine's byte
// order: 2C 01 00 00 gives 44 + 256 = 300. On failure *v is left as it was.
bool SapRes_Int(SapResReader* r, int32_t* v, const char* what)
{
    uint8_t b[4];
    if (!SapRes_Take(r, b, 4, what)) return false;
    *v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

double SapRes_DoubleAt(const uint8_t* b)
{
    // The file's little-endian bytes, loaded whole on a little-endian machine.
    uint64_t u;
    // Copied rather than read through a cast pointer, because the doubles are often unaligned in
    // their records, such as those that follow the 4-byte node ID.
    std::memcpy(&u, b, sizeof u);
    if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap64(u);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// The same decoding as SapRes_Int, for a record already taken into memory; the caller must have
// four bytes at b.
int32_t SapRes_IntAt(const uint8_t* b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

bool SapRes_Double(SapResReader* r, double* v, const char* what)
{
    uint8_t b[8];
    if (!SapRes_Take(r, b, 8, what)) return false;
    *v = SapRes_DoubleAt(b);
    return true;
}

// Reads value by value, so out must have room for count doubles. Callers with a count from the
// file check the total with SapRes_Fits and size their storage beforehand. A count of zero
// succeeds without reading.
bool SapRes_Doubles(SapResReader* r, double* out, int32_t count, const char* what)
{
    uint8_t b[8];
    for (int32_t k = 0; k < count; ++k) {
        if (!SapRes_Take(r, b, 8, what)) return false;
        out[k] = SapRes_DoubleAt(b);
    }
    return true;
}

bool SapRes_IdInRange(int64_t id) { return id >= 1 && id <= SAP_RES_MAX_ID; }

// ---- output sets ----

const char* SapRes_Number(double value) { return Txt_FormatRealFirst(value, 10, 7, true); }

// A new set of the reading; its ID joins the list of the sets this reading made.
int32_t SapRes_NewSet(SapResReader* r, int32_t analysisType, double value, const char* title)
{
    const int32_t set = Out_CreateSet(analysisType, PROG_SAP4, value, title);
    // Zero stands for failure here and in the wrappers below; their callers stop reading on it.
    if (set == 0) return 0;
    Out_AppendSetNotes(set, r->path, true);
    // Recorded as soon as the set exists, so that a reading which stops later still reports this
    // set to the caller and still has it cleaned up.
    if (r->made != nullptr) r->made->push_back(set);
    Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(), static_cast<long>(set));
    return set;
}

int32_t SapRes_CaseSet(SapResReader* r, int32_t n)
{
    char title[80];
    std::snprintf(title, sizeof title, "SAP4 Case %ld", static_cast<long>(n));
    return SapRes_NewSet(r, ATYPE_STATIC, 0.0, title);
}

int32_t SapRes_ModeSet(SapResReader* r, int32_t n, double frequency)
{
    char title[80];
    std::snprintf(title, sizeof title, "Mode %ld %s Hz", static_cast<long>(n), SapRes_Number(frequency));
    return SapRes_NewSet(r, ATYPE_MODES, frequency, title);
}

int32_t SapRes_StepSet(SapResReader* r, int32_t step, double time)
{
    char title[80];
    std::snprintf(title, sizeof title, "Step %ld Time %s", static_cast<long>(step), SapRes_Number(time));
    return SapRes_NewSet(r, ATYPE_TRANSIENT, time, title);
}

// Response sets are numbered 1 to frequencyCount + 1. The first ones repeat the mode frequencies;
// the extra last one is the combined RSS set. With 5 frequencies, n = 5 uses frequencies[4] and n
// = 6 gives the RSS set.
int32_t SapRes_ResponseSet(SapResReader* r, int32_t n)
{
    if (n > r->header.frequencyCount) return SapRes_NewSet(r, ATYPE_RESPONSE_SPECTRUM, 0.0, "RSS Frequency Response");
    const double f = n - 1 < static_cast<int32_t>(r->frequencies.size()) ? r->frequencies[n - 1] : 0.0;
    char title[80];
    std::snprintf(title, sizeof title, "Resp %ld %s Hz", static_cast<long>(n), SapRes_Number(f));
    return SapRes_NewSet(r, ATYPE_RESPONSE_SPECTRUM, f, title);
}

// ---- displacements ----

const int32_t SAP_DISPLACEMENT_IDS[6] = {2, 3, 4, 6, 7, 8};
const char* const SAP_DISPLACEMENT_TITLES[6] = {"X Translation", "Y Translation", "Z Translation",
                                                "X Rotation",    "Y Rotation",    "Z Rotation"};

// Builds a lookup table with one byte per ID, so that testing a node costs no database access for
// each record. Nodes 3 and 7 give a table of 8 bytes with entries 3 and 7 set. It must run before
// the boundary and node records are used.
void SapRes_GatherNodes(SapResReader* r)
{
    r->nodeExists.clear();
    for (int32_t id : Db_Ids(DBT_NODE)) {
        if (id < 1 || id > SAP_RES_MAX_ID) continue;
        if (static_cast<size_t>(id) >= r->nodeExists.size()) r->nodeExists.resize(static_cast<size_t>(id) + 1, 0);
        r->nodeExists[static_cast<size_t>(id)] = 1;
    }
}

// Accepts any number, including negative IDs and IDs beyond the table, since it is called with IDs
// straight from the file.
bool SapRes_NodeExists(const SapResReader* r, int32_t id)
{
    return id > 0 && static_cast<size_t>(id) < r->nodeExists.size() && r->nodeExists[static_cast<size_t>(id)] != 0;
}

// A displacement section of the given sets: one value per set first (withValues), which *values
// receives, then the node records.
bool SapRes_ReadDisplacementValues(SapResReader* r, int32_t count, std::vector<double>* values)
{
    // The limit is tested before the allocation below, which happens ahead of the size check and
    // so stays under 800,000 bytes.
    if (count < 0 || count > SAP_RES_MAX_SETS) return SapRes_Short(r, "set count");
    values->assign(static_cast<size_t>(count), 0.0);
    return SapRes_Fits(r, 8LL * count, "set values") && SapRes_Doubles(r, values->data(), count, "set values");
}

// Checks the whole node block in advance: a record is a 4-byte ID plus six doubles per set. For 2
// sets and 100 nodes that is (4 + 96) * 100 = 10,000 bytes. Callers run it before creating the
// sets, so a file too short for its counts does not leave a row of empty ones.
bool SapRes_CheckNodeRecords(SapResReader* r, int32_t sets)
{
    const int64_t record = 4 + 48LL * sets;
    if (r->header.nodeCount < 0) return SapRes_Short(r, "node count");
    return SapRes_Fits(r, record * r->header.nodeCount, "node records");
}

// Reads one record per node, holding the values of the given sets one after the other. The order
// of sets must be the file's order, as columns are assigned by position alone. With no sets the
// records are just their IDs and are read past.
bool SapRes_ReadNodeRecords(SapResReader* r, const std::vector<int32_t>& sets)
{
    const int32_t m = static_cast<int32_t>(sets.size());
    std::vector<int32_t> dataSets(6 * static_cast<size_t>(m), 0);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t k = 0; k < 6; ++k) {
            // Column 6 * i + k belongs to set i and component k, which is also the order in the
            // record: the Z translation of the second set (i = 1, k = 2) is column 8, at byte 4 +
            // 8 * 8 = 68.
            dataSets[6 * static_cast<size_t>(i) + k] =
                Out_FindOrCreateVector(sets[i], SAP_DISPLACEMENT_IDS[k], 1, SAP_DISPLACEMENT_TITLES[k]);
            if (dataSets[6 * static_cast<size_t>(i) + k] == 0) return false;
        }
    const int64_t recordBytes = 4 + 48LL * m;
    std::vector<uint8_t> record(static_cast<size_t>(recordBytes));
    // The nodes' values in every set are gathered as columns, one a data set, and go to the store
    // a whole column at a time.
    std::vector<double> values(6 * static_cast<size_t>(m));
    IfaceColumns columns;
    IfaceCol_Start(&columns, 6 * m, dataSets.data());
    for (int32_t n = 0; n < r->header.nodeCount; ++n) {
        if (!SapRes_Take(r, record.data(), recordBytes, "node record")) {
            // The rows gathered before the failure are still passed to the store, so the nodes
            // read so far are kept.
            IfaceCol_Flush(&columns);
            return false;
        }
        const int32_t node = SapRes_IntAt(record.data());
        const bool exists = SapRes_NodeExists(r, node);
        for (size_t k = 0; k < values.size(); ++k) values[k] = SapRes_DoubleAt(record.data() + 4 + 8 * k);
        if (exists) {
            // Without sets there are no columns, so no row may be added.
            if (m > 0 && !IfaceCol_AddRow(&columns, node, values.data())) return false;
            continue;
        }
        // A node that is not in the model is reported but does not stop the reading. An ID out of
        // range is reported once for the record, an unknown node once for each set in which it has
        // a nonzero value, and an unknown node with zeros passes silently.
        for (int32_t i = 0; i < m; ++i) {
            bool nonZero = false;
            for (int32_t k = 0; k < 6; ++k)
                if (values[6 * static_cast<size_t>(i) + k] != 0.0) nonZero = true;
            if (!SapRes_IdInRange(node)) {
                if (i == 0)
                    Msg_Print(MSGF_ERROR, SAP_MSG_ID_RANGE, Shell_EntityTypeName(DBT_NODE), static_cast<long>(node));
            } else if (nonZero) {
                Msg_Print(MSGF_ERROR, SAP_MSG_NO_SUCH_NODE, Shell_EntityTypeName(DBT_NODE), static_cast<long>(node));
            }
        }
    }
    return IfaceCol_Flush(&columns);
}

// ---- element groups ----

// Whether a model element belongs to a file group of type t, as the deck writer grouped it.
bool SapRes_Matches(const ElementRecord& e, int32_t t)
{
    // The model side classes its solids as the variable type, so a file group of the plain solid
    // type has to be compared with that type instead of its own number.
    const int32_t g = Sap_GroupType(e.elemType, e.topology, false);
    if (g == 0) return false;
    if (t == SAP_GROUP_SOLID) return g == SAP_GROUP_VARIABLE_SOLID;
    return g == t;
}

// The group types whose records can be decoded. Others can still appear with no elements;
// SapRes_PrepareSlots refuses them as soon as they have some.
bool SapRes_KnownGroup(int32_t t) { return (t >= 1 && t <= 8) || t == SAP_GROUP_PIPE; }

// The match table of group g: the model elements its n positions stand for.
bool SapRes_MatchGroup(SapResReader* r, int32_t g, int32_t n, int32_t t)
{
    // Groups count from 1 in the file, so group g lies at index g - 1; the table grows as groups
    // are met.
    if (static_cast<int32_t>(r->match.size()) < g) r->match.resize(static_cast<size_t>(g));
    std::vector<SapMatch>& table = r->match[static_cast<size_t>(g - 1)];
    // Positions start out without an element. Those that no model element is found for stay that
    // way, and their records are later read and passed over.
    table.assign(static_cast<size_t>(n), SapMatch{0, 0});
    if (!SapRes_KnownGroup(t)) return true;
    if (r->byType) {
        // Matching by type restarts from the front of the model when the type changes, while
        // consecutive groups of one type continue where the last one ended.
        if (t != r->lastGroupType) r->cursor = 0;
        r->lastGroupType = t;
    }
    ElementRecord e;
    for (int32_t p = 0; p < n; ++p) {
        for (;;) {
            int32_t id = r->cursor;
            // When the model runs out of elements, matching by type accepts the group with its
            // remaining positions empty, as does a boundary group. In model order it means the
            // file does not fit this model.
            if (!Db_ReadNext(&id, &e)) return !r->byType || t == SAP_GROUP_BOUNDARY;
            const bool written = Sap_WritesElement(e);
            if (written && SapRes_Matches(e, t)) {
                // The cursor moves past the element, so no later position of this pass can claim
                // it again.
                r->cursor = id;
                table[static_cast<size_t>(p)] = SapMatch{id, e.topology};
                break;
            }
            if (!r->byType) {
                // A boundary group ends at the first element that is not a spring.
                if (t == SAP_GROUP_BOUNDARY) return true;
                // In model order an element that the writer would have written must be the next
                // one in the file. For a truss group of 3 where the model continues with two
                // trusses and a beam, the beam ends the match with failure; elements that are not
                // written are just passed over.
                if (written) return false;
            }
            r->cursor = id;
        }
    }
    return true;
}

// One output vector to create: its ID, its output type and its title. In the tables below the row
// order is the order of the values in the file's element record, so rows cannot be sorted or
// inserted freely.
struct SapVectorDef {
    int32_t id;
    int32_t outputType;
    const char* title;
};

const SapVectorDef SAP_TRUSS_VECTORS[] = {{3183, 4, "Truss Axial Stress"}, {3036, 3, "Truss Axial Force"}};
const SapVectorDef SAP_BEAM_VECTORS[] = {
    {3022, 3, "Beam End1 Axial Force"}, {3018, 3, "Beam End1 Shear2 Force"}, {3019, 3, "Beam End1 Shear3 Force"},
    {3024, 3, "Beam End1 Torque"},      {3014, 3, "Beam End1 Bend2 Moment"}, {3015, 3, "Beam End1 Bend3 Moment"},
    {3023, 3, "Beam End2 Axial Force"}, {3020, 3, "Beam End2 Shear2 Force"}, {3021, 3, "Beam End2 Shear3 Force"},
    {3025, 3, "Beam End2 Torque"},      {3016, 3, "Beam End2 Bend2 Moment"}, {3017, 3, "Beam End2 Bend3 Moment"}};
const SapVectorDef SAP_MEMBRANE_VECTORS[] = {{7220, 4, "Mem S11 Stress"},
                                             {7221, 4, "Mem S22 Stress"},
                                             {7222, 4, "Mem S33 Stress"},
                                             {7223, 4, "Mem S12 Shear Stress"}};
const SapVectorDef SAP_PLANE_VECTORS[] = {{7220, 4, "Elas S11 Stress"},
                                          {7221, 4, "Elas S22 Stress"},
                                          {7222, 4, "Elas S33 Stress"},
                                          {7223, 4, "Elas S12 Shear Stress"}};
const char* const SAP_SOLID_SUFFIXES[6] = {"S11 Normal Stress", "S22 Normal Stress", "S33 Normal Stress",
                                           "S12 Shear Stress",  "S23 Shear Stress",  "S31 Shear Stress"};
// The first six rows take the file's values. The last six are computed in SapRes_StoreValues as
// sum and difference of membrane and bending stress, and must stay in the same component order.
const SapVectorDef SAP_PLATE_VECTORS[] = {
    {7220, 4, "Plate S11 Memb Stress"},     {7221, 4, "Plate S22 Memb Stress"},
    {7223, 4, "Plate S12 Shear Stress"},    {7235, 4, "Plate S11 Bend Stress"},
    {7236, 4, "Plate S22 Bend Stress"},     {7237, 4, "Plate S12 Bend Stress"},
    {7020, 4, "Plate S11 Mem+Bend Stress"}, {7021, 4, "Plate S22 Mem+Bend Stress"},
    {7023, 4, "Plate S12 Shr+Bend Stress"}, {7420, 4, "Plate S11 Mem-Bend Stress"},
    {7421, 4, "Plate S22 Mem-Bend Stress"}, {7423, 4, "Plate S12 Shr-Bend Stress"}};
const SapVectorDef SAP_BOUNDARY_VECTORS[] = {{52, 3, "X Constraint Force"},  {53, 3, "Y Constraint Force"},
                                             {54, 3, "Z Constraint Force"},  {56, 3, "X Constraint Moment"},
                                             {57, 3, "Y Constraint Moment"}, {58, 3, "Z Constraint Moment"}};
const char* const SAP_PIPE_PLACES[3] = {"End1", "Center", "End2"};
const char* const SAP_PIPE_SUFFIXES[6] = {"Axial Force", "Shear2 Force", "Shear3 Force",
                                          "Torque",      "Bend2 Moment", "Bend3 Moment"};

bool SapRes_FillSlots(SapResReader* r, int32_t set, const SapVectorDef* defs, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        r->slots[k] = Out_FindOrCreateVector(set, defs[k].id, defs[k].outputType, defs[k].title);
        if (r->slots[k] == 0) return false;
    }
    return true;
}

// The data sets of group type t's vectors in set, into the slots in table order.
bool SapRes_CreateElementVectors(SapResReader* r, int32_t t, int32_t set)
{
    // Clears what a larger type left behind: after a plate group with 12 slots, a truss group
    // fills just two, and the other ten must not point to plate vectors.
    std::memset(r->slots, 0, sizeof r->slots);
    char title[64];
    switch (t) {
    case SAP_GROUP_TRUSS: return SapRes_FillSlots(r, set, SAP_TRUSS_VECTORS, 2);
    case SAP_GROUP_BEAM: return SapRes_FillSlots(r, set, SAP_BEAM_VECTORS, 12);
    case SAP_GROUP_MEMBRANE: return SapRes_FillSlots(r, set, SAP_MEMBRANE_VECTORS, 4);
    case SAP_GROUP_PLANE: return SapRes_FillSlots(r, set, SAP_PLANE_VECTORS, 4);
    case SAP_GROUP_PLATE: return SapRes_FillSlots(r, set, SAP_PLATE_VECTORS, 12);
    case SAP_GROUP_BOUNDARY: return SapRes_FillSlots(r, set, SAP_BOUNDARY_VECTORS, 6);
    case SAP_GROUP_PIPE:
        for (int32_t place = 0; place < 3; ++place)
            for (int32_t k = 0; k < 6; ++k) {
                std::snprintf(title, sizeof title, "Pipe %s %s", SAP_PIPE_PLACES[place], SAP_PIPE_SUFFIXES[k]);
                const int32_t slot = 6 * place + k;
                // IDs run on through the three places: End1 has 3235 to 3240, Center 3241 to 3246
                // and End2 3247 to 3252.
                r->slots[slot] = Out_FindOrCreateVector(set, 3235 + slot, 3, title);
                if (r->slots[slot] == 0) return false;
            }
        return true;
    case SAP_GROUP_SOLID:
    case SAP_GROUP_VARIABLE_SOLID: {
        // A plain solid gets centre stresses only, in slots 0 to 5. The variable solid adds
        // corners 1 to 8, where corner c starts at slot 6 * c, up to slot 53.
        const int32_t corners = t == SAP_GROUP_VARIABLE_SOLID ? 8 : 0;
        for (int32_t c = 0; c <= corners; ++c)
            for (int32_t k = 0; k < 6; ++k) {
                const int32_t id = c == 0 ? 60010 + k : Out_SolidCornerId(c, 60010 + k);
                if (c == 0) std::snprintf(title, sizeof title, "Solid %s", SAP_SOLID_SUFFIXES[k]);
                else std::snprintf(title, sizeof title, "SolC%i %s", static_cast<int>(c), SAP_SOLID_SUFFIXES[k]);
                r->slots[6 * c + k] = Out_FindOrCreateVector(set, id, 4, title);
                if (r->slots[6 * c + k] == 0) return false;
            }
        return true;
    }
    default: return false;
    }
}

// Boundary element output: force and moment along the entry's direction, added to its node.
bool SapRes_ReadBoundary(SapResReader* r, bool dynamicLayout, int32_t group)
{
    // In the element sections each record has its own entry, so the number advances here. In the
    // stress blocks one element has a record for each load case, and the caller advances it once
    // per element.
    if (dynamicLayout) ++r->boundaryCounter;
    uint8_t b[24];
    const int32_t entry = r->boundaryCounter;
    if (entry < 1 || entry > static_cast<int32_t>(r->boundary.size())) {
        // No entry: the record stays unread, as the file gives no length to pass over it by.
        return true;
    }
    if (!SapRes_Take(r, b, 24, "boundary element record")) return false;
    const SapBoundaryEntry& e = r->boundary[static_cast<size_t>(entry - 1)];
    const int32_t element = SapRes_IntAt(b);
    const double force = SapRes_DoubleAt(b + 8), moment = SapRes_DoubleAt(b + 16);
    // The record is already consumed, so the reading stays in step and goes on; just this value is
    // left out after the message.
    if (element != e.element) {
        Msg_Print(MSGF_ERROR, SAP_MSG_BOUNDARY_ELEMENT, static_cast<long>(element), static_cast<long>(group),
                  static_cast<long>(e.element));
        return true;
    }
    if (!SapRes_NodeExists(r, e.node)) return true;
    double values[6];
    for (int32_t k = 0; k < 6; ++k) {
        // Several boundary elements can act on one node, so the stored values are read back and
        // added to. With a force of 10 along (0, 0, 1) followed by 5 along (1, 0, 0), the node
        // ends with X = 5 and Z = 10.
        float old = 0;
        values[k] = Out_GetValue(r->slots[k], e.node, &old) ? old : 0.0;
    }
    for (int32_t k = 0; k < 3; ++k) {
        values[k] += force * e.direction[k];
        values[3 + k] += moment * e.direction[k];
    }
    return Out_PutEntityValues(6, e.node, r->slots, values);
}

// The full corner count of a solid topology's type 8 output, 0 for others.
int32_t SapRes_FullCorners(int32_t topology)
{
    switch (topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10: return 30;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return 42;
    case TOPO_BRICK8:
    case TOPO_BRICK20: return 54;
    default: return 0;
    }
}

// Stores six centre stresses, or with corners the full record of count values. Corners must be
// true only after SapRes_CheckCorners has accepted the count, since the second part writes count -
// 24 values.
bool SapRes_StoreSolid(SapResReader* r, const SapMatch& m, const double* values, int32_t count, bool corners)
{
    if (m.element == 0) return true;
    if (!corners) return Out_PutEntityValues(6, m.element, r->slots, values);
    const bool bricks = m.topology == TOPO_BRICK8 || m.topology == TOPO_BRICK20;
    if (!Out_PutEntityValues(24, m.element, r->slots, values)) return false;
    // The first 24 values are the centre and corners 1 to 3. Bricks continue with corner 4 at slot
    // 24. Tetrahedra and wedges leave corner 4 free and continue at slot 30, corner 5: a wedge's
    // 42 values put the last 18 in slots 30 to 47.
    return Out_PutEntityValues(count - 24, m.element, r->slots + (bricks ? 24 : 30), values + 24);
}

// Whether type 8 output of count values holds every corner of the element; reports it otherwise.
bool SapRes_CheckCorners(SapResReader* r, const SapMatch& m, int32_t count)
{
    // The note about the assumed corner order appears once per reading, while a skipped element is
    // reported for each of its records.
    if (!r->cornerNoted) {
        r->cornerNoted = true;
        Msg_Print(MSGF_HILITE, SAP_MSG_CORNERS_ASSUMED);
    }
    const int32_t full = SapRes_FullCorners(m.topology);
    // The count has to match exactly, as the values are assigned to corners by position: a brick
    // needs 9 * 6 = 54. A topology without a known count yields 0 and is refused even when the
    // count is 0.
    if (full != 0 && count == full) return true;
    Msg_Print(MSGF_ERROR, SAP_MSG_CORNERS_SKIPPED, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(m.element));
    return false;
}

// Puts one record's values into the slots of its element, cutting the count to what the type's
// vectors hold. An unmatched position or an empty record counts as success, because its bytes have
// already been read. SapRes_PrepareSlots must have filled the slots for this type and set.
bool SapRes_StoreValues(SapResReader* r, int32_t t, const SapMatch& m, double* v, int32_t count)
{
    if (m.element == 0 || count <= 0) return true;
    switch (t) {
    case SAP_GROUP_TRUSS: return Out_PutEntityValues(std::min(count, 2), m.element, r->slots, v);
    case SAP_GROUP_BEAM: return Out_PutEntityValues(std::min(count, 12), m.element, r->slots, v);
    case SAP_GROUP_MEMBRANE:
    case SAP_GROUP_PLANE: return Out_PutEntityValues(std::min(count, 4), m.element, r->slots, v);
    case SAP_GROUP_SOLID: return Out_PutEntityValues(std::min(count, 6), m.element, r->slots, v);
    case SAP_GROUP_PLATE: {
        // The combined stresses need all six values, so a shorter record is stored as it is.
        if (count < 6) return Out_PutEntityValues(count, m.element, r->slots, v);
        double all[12];
        for (int32_t k = 0; k < 6; ++k) all[k] = v[k];
        ElementRecord e;
        PropertyRecord p;
        // Bending values are scaled by 6 / h², with h the first property value. For h = 0.5 the
        // factor is 24, so a bending value of 2 becomes 48, and with a membrane stress of 10 the
        // combined values are 58 and -38. The threshold keeps the division away from zero; without
        // a usable property the values stay unscaled.
        if (Db_Read(m.element, &e) && e.property > 0 && Db_Read(e.property, &p) && p.value[0] > 1e-15)
            for (int32_t k = 3; k < 6; ++k) all[k] *= 6.0 / (p.value[0] * p.value[0]);
        for (int32_t k = 0; k < 3; ++k) {
            all[6 + k] = all[k] + all[3 + k];
            all[9 + k] = all[k] - all[3 + k];
        }
        return Out_PutEntityValues(12, m.element, r->slots, all);
    }
    case SAP_GROUP_PIPE:
        // A full record covers End1, Center and End2. A shorter one is taken as the two ends: the
        // first six values go to End1 and up to six more to End2, which starts at slot 12. Center
        // is then left out.
        if (count >= 18) return Out_PutEntityValues(18, m.element, r->slots, v);
        if (!Out_PutEntityValues(std::min(count, 6), m.element, r->slots, v)) return false;
        return count <= 6 || Out_PutEntityValues(std::min(count, 12) - 6, m.element, r->slots + 12, v + 6);
    default: return true;
    }
}

// A record whose own numbers differ from the expected ones means that reading is out of step with
// the file, and later bytes could not be interpreted either. Setting failed stops the whole
// reading.
bool SapRes_Mismatch(SapResReader* r, int32_t position, int32_t group)
{
    Msg_Print(MSGF_ERROR, SAP_MSG_ELEMENT_FORMAT, static_cast<long>(position), static_cast<long>(group));
    r->failed = true;
    return false;
}

// One element's record of the static stress blocks.
bool SapRes_ReadStaticValues(SapResReader* r, int32_t t, int32_t g, int32_t c, int32_t p, int32_t f, bool cornerFlag)
{
    // g, c and p are 1-based file numbers; f is the count read ahead of the element. Each case
    // below must consume exactly the bytes of its record, also when the element is unmatched, or
    // the next record starts at the wrong place.
    const SapMatch m = r->match[static_cast<size_t>(g - 1)][static_cast<size_t>(p - 1)];
    int32_t position = 0, loadCase = 0;
    std::vector<double> v;
    switch (t) {
    case SAP_GROUP_TRUSS:
    case SAP_GROUP_BEAM:
    case SAP_GROUP_PLATE:
    case SAP_GROUP_PIPE: {
        const int32_t count = t == SAP_GROUP_TRUSS ? 2 : t == SAP_GROUP_BEAM ? 12 : t == SAP_GROUP_PLATE ? 6 : f;
        if (count < 0) return SapRes_Short(r, "value count");
        if (!SapRes_Int(r, &position, "element record") || !SapRes_Int(r, &loadCase, "element record")) return false;
        if (!SapRes_Fits(r, 8LL * count, "element values")) return false;
        v.resize(static_cast<size_t>(count) + 1);
        if (!SapRes_Doubles(r, v.data(), count, "element values")) return false;
        if (position != p || loadCase != c) return SapRes_Mismatch(r, p, g);
        return SapRes_StoreValues(r, t, m, v.data(), count);
    }
    case SAP_GROUP_MEMBRANE:
    case SAP_GROUP_PLANE: {
        // With a count of 1 there is no stress record to read; the element consists of its 4-byte
        // count alone.
        if (f == 1) return true;
        // Points come four to a block, rounded up, and 0 is treated as 4: f = 0 gives 1 block and
        // f = 20 gives 5. A block is two integers and seven doubles, 64 bytes.
        const int64_t blocks = ((f == 0 ? 4 : static_cast<int64_t>(f)) + 3) / 4;
        if (f < 0 || !SapRes_Fits(r, 64 * blocks, "element blocks")) return SapRes_Short(r, "point count");
        double first[4] = {}, rest[7];
        for (int64_t k = 0; k < blocks; ++k) {
            if (!SapRes_Int(r, &position, "element block") || !SapRes_Int(r, &loadCase, "element block")) return false;
            if (!SapRes_Doubles(r, rest, 7, "element block")) return false;
            // Only the first four values of the first block are kept; the other blocks are read to
            // move past them.
            if (k == 0) std::memcpy(first, rest, sizeof first);
        }
        if (position != p || loadCase != c) return SapRes_Mismatch(r, p, g);
        return SapRes_StoreValues(r, t, m, first, 4);
    }
    case SAP_GROUP_SOLID: {
        if (f < 0) return SapRes_Short(r, "point count");
        // Six values to a block, rounded up. The record is 8 bytes of numbers and then 76 bytes
        // per block, a flag and nine doubles; with f = 0 just the 8 bytes remain.
        const int64_t blocks = (static_cast<int64_t>(f) + 5) / 6;
        if (!SapRes_Fits(r, 8 + 76 * blocks, "element blocks")) return false;
        if (!SapRes_Int(r, &position, "element record") || !SapRes_Int(r, &loadCase, "element record")) return false;
        double used[6] = {}, block[9];
        bool any = false;
        for (int64_t k = 0; k < blocks; ++k) {
            int32_t flag = 0;
            if (!SapRes_Int(r, &flag, "element block") || !SapRes_Doubles(r, block, 9, "element block")) return false;
            // Only blocks flagged 0 supply the element's stresses. If several are, the last one
            // wins; if none is, nothing is stored for this element and case.
            if (flag == 0) {
                std::memcpy(used, block, sizeof used);
                any = true;
            }
        }
        if (position != p || loadCase != c) return SapRes_Mismatch(r, p, g);
        return any ? SapRes_StoreValues(r, t, m, used, 6) : true;
    }
    case SAP_GROUP_VARIABLE_SOLID: {
        if (f < 0) return SapRes_Short(r, "point count");
        // At least one block is present even for f = 0. Each holds 12 leading bytes and six
        // doubles, 60 in all, so a full brick with f = 54 takes 9 blocks.
        const int64_t blocks = std::max<int64_t>(1, (static_cast<int64_t>(f) + 5) / 6);
        if (!SapRes_Fits(r, 60 * blocks, "element blocks")) return false;
        const bool corners = cornerFlag && m.element != 0 && SapRes_CheckCorners(r, m, f);
        double values[54] = {};
        for (int64_t k = 0; k < blocks; ++k) {
            uint8_t b[60];
            if (!SapRes_Take(r, b, 60, "element block")) return false;
            position = SapRes_IntAt(b);
            loadCase = SapRes_IntAt(b + 4);
            // The bound of 9 protects the 54-value array, as f comes from the file and may claim
            // more blocks. Without accepted corners just the centre block is kept, but the others
            // are still consumed.
            if (k < 9 && (k == 0 || corners))
                for (int32_t j = 0; j < 6; ++j) values[6 * k + j] = SapRes_DoubleAt(b + 12 + 8 * j);
        }
        // Position and load case are taken from each block in turn, so the values compared here
        // are those of the last block.
        if (position != p || loadCase != c) return SapRes_Mismatch(r, p, g);
        return SapRes_StoreSolid(r, m, values, corners ? f : 6, corners);
    }
    default: return true;
    }
}

// One element's record of an element section (time steps, spectrum).
bool SapRes_ReadDynamicValues(SapResReader* r, int32_t t, int32_t g, int32_t p)
{
    const SapMatch m = r->match[static_cast<size_t>(g - 1)][static_cast<size_t>(p - 1)];
    int32_t position = 0, count = 0;
    if (!SapRes_Int(r, &position, "element record") || !SapRes_Int(r, &count, "element record")) return false;
    if (count < 0 || !SapRes_Fits(r, 8LL * count, "element values")) return SapRes_Short(r, "value count");
    // At least 54 values, zero-filled, so that storing the six centre stresses of a variable solid
    // stays inside the array when its record holds fewer.
    std::vector<double> v(static_cast<size_t>(std::max(count, 54)), 0.0);
    if (!SapRes_Doubles(r, v.data(), count, "element values")) return false;
    if (position != p) return SapRes_Mismatch(r, p, g);
    if (t != SAP_GROUP_VARIABLE_SOLID) return SapRes_StoreValues(r, t, m, v.data(), count);
    if (m.element == 0) return true;
    const bool corners = SapRes_CheckCorners(r, m, count);
    if (!corners) return SapRes_StoreSolid(r, m, v.data(), 6, false);
    return SapRes_StoreSolid(r, m, v.data(), count, true);
}

// The vectors of the group's type in set, made when the type or the set changed.
bool SapRes_PrepareSlots(SapResReader* r, int32_t t, int32_t set)
{
    if (!SapRes_KnownGroup(t)) {
        Msg_Print(MSGF_WARNING, SAP_MSG_UNSUPPORTED_GROUP, static_cast<long>(t));
        r->failed = true;
        return false;
    }
    // Skips the lookup while type and set stay the same. In the stress blocks the load cases
    // alternate inside each element, so there the vectors are looked up again whenever the case
    // changes.
    if (t == r->slotType && set == r->slotSet) return true;
    if (!SapRes_CreateElementVectors(r, t, set)) return false;
    r->slotType = t;
    r->slotSet = set;
    return true;
}

// Matches the group with the model in the first section and reuses that table afterwards. Matching
// again would start from a cursor that is already past these elements. The count must stay the
// same, because the table is indexed by position.
bool SapRes_ReadGroupMatch(SapResReader* r, int32_t g, int32_t n, int32_t t, bool first)
{
    if (n < 0) return SapRes_Short(r, "element count");
    // Every element takes at least four bytes of the file.
    if (!SapRes_Fits(r, 4LL * n, "element count")) return false;
    if (!first) {
        if (static_cast<int32_t>(r->match.size()) >= g &&
            static_cast<int32_t>(r->match[static_cast<size_t>(g - 1)].size()) == n)
            return true;
        return SapRes_Short(r, "element count");  // another count than in the first section
    }
    if (SapRes_MatchGroup(r, g, n, t)) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_GROUP_MISMATCH, static_cast<long>(g));
    r->failed = true;
    return false;
}

// An element section of one set: per group its type, count and the elements' records.
bool SapRes_ReadElementSection(SapResReader* r, int32_t set, bool first)
{
    const int32_t groups = std::abs(r->header.groupCount);
    for (int32_t g = 1; g <= groups; ++g) {
        int32_t t = 0, n = 0;
        if (!SapRes_Int(r, &t, "group type") || !SapRes_Int(r, &n, "group count")) return false;
        if (!SapRes_ReadGroupMatch(r, g, n, t, first)) return false;
        // An empty group needs no vectors, so an unknown type without elements is passed over
        // instead of stopping the reading.
        if (n > 0 && !SapRes_PrepareSlots(r, t, set)) return false;
        // Boundary entries are numbered through all groups of a set, so the counter restarts with
        // a new set and not with a new group.
        if (set != r->boundarySet) {
            r->boundarySet = set;
            r->boundaryCounter = 0;
        }
        for (int32_t p = 1; p <= n; ++p) {
            const bool ok =
                t == SAP_GROUP_BOUNDARY ? SapRes_ReadBoundary(r, true, g) : SapRes_ReadDynamicValues(r, t, g, p);
            if (!ok) return false;
        }
    }
    return true;
}

// The stress blocks of a static run.
bool SapRes_ReadStressBlocks(SapResReader* r)
{
    int32_t blocks = 0;
    if (!SapRes_Int(r, &blocks, "stress block count")) return false;
    if (blocks < 0 || !SapRes_Fits(r, 8LL * blocks, "stress block count")) return SapRes_Short(r, "stress block count");
    const int32_t groups = std::abs(r->header.groupCount);
    for (int32_t k = 0; k < blocks; ++k) {
        int32_t a = 0, b = 0;
        if (!SapRes_Int(r, &a, "stress block") || !SapRes_Int(r, &b, "stress block")) return false;
        // The block's cases a to b are 1-based and inclusive, and index the sets made with the
        // displacements. Blocks may cover part of the cases, such as 1 to 3 and then 4 to 5.
        if (a < 1 || b < a || b > static_cast<int32_t>(r->caseSets.size()))
            return SapRes_Short(r, "load cases of a stress block");
        for (int32_t c = a; c <= b; ++c)
            Msg_Print(MSGF_WARNING, MSG_CREATING, Out_SetTypeName(),
                      static_cast<long>(r->caseSets[static_cast<size_t>(c - 1)]));
        // The boundary entries are numbered from the first in every block.
        r->boundaryCounter = 0;
        for (int32_t g = 1; g <= groups; ++g) {
            // Of the 56 control bytes, three integers are used: the type at 0, the element count
            // at 4 and the corner flag at 28.
            uint8_t control[56];
            if (!SapRes_Take(r, control, 56, "group control")) return false;
            const int32_t t = SapRes_IntAt(control), n = SapRes_IntAt(control + 4);
            const bool cornerFlag = SapRes_IntAt(control + 28) != 0;
            if (!SapRes_ReadGroupMatch(r, g, n, t, k == 0)) return false;
            // Called here only for its message and its failure; it returns before the set number 0
            // is used.
            if (n > 0 && !SapRes_KnownGroup(t)) return SapRes_PrepareSlots(r, t, 0);
            for (int32_t p = 1; p <= n; ++p) {
                int32_t f = 0;
                // For these types the file has one count ahead of the element's records, shared by
                // its load cases. The other types have fixed record sizes, and f stays 0.
                if (t == 3 || t == 4 || t == 5 || t == 8 || t == 12) {
                    if (!SapRes_Int(r, &f, "point count")) return false;
                }
                // Advanced outside the case loop, so the records of the element's load cases all
                // use the same table entry.
                if (t == SAP_GROUP_BOUNDARY) ++r->boundaryCounter;
                for (int32_t c = a; c <= b; ++c) {
                    const int32_t set = r->caseSets[static_cast<size_t>(c - 1)];
                    if (!SapRes_PrepareSlots(r, t, set)) return false;
                    const bool ok = t == SAP_GROUP_BOUNDARY ? SapRes_ReadBoundary(r, false, g)
                                                            : SapRes_ReadStaticValues(r, t, g, c, p, f, cornerFlag);
                    if (!ok) return false;
                }
            }
        }
    }
    return true;
}

// Reads chunks, each with a count and that many 32-byte entries, until a count of zero or less.
// Even a file without boundary elements needs that closing count. Each chunk is measured before
// its entries are read.
bool SapRes_ReadBoundaryTable(SapResReader* r)
{
    for (;;) {
        int32_t n = 0;
        if (!SapRes_Int(r, &n, "boundary table")) return false;
        if (n <= 0) return true;
        if (!SapRes_Fits(r, 32LL * n, "boundary table")) return false;
        for (int32_t k = 0; k < n; ++k) {
            uint8_t b[32];
            if (!SapRes_Take(r, b, 32, "boundary table")) return false;
            SapBoundaryEntry e;
            e.element = SapRes_IntAt(b);
            e.node = SapRes_IntAt(b + 4);
            for (int32_t j = 0; j < 3; ++j) e.direction[j] = SapRes_DoubleAt(b + 8 + 8 * j);
            if (!SapRes_IdInRange(e.node)) {
                Msg_Print(MSGF_ERROR, SAP_MSG_ID_RANGE, Shell_EntityTypeName(DBT_NODE), static_cast<long>(e.node));
                // The entry is kept with node 0 instead of being dropped, since later records find
                // their entry by number. Its forces are then read and, as node 0 does not exist,
                // not stored.
                e.node = 0;
            }
            r->boundary.push_back(e);
        }
    }
}

// The modes of kinds 1 to 3: values (frequencies), sets, node records.
bool SapRes_ReadModes(SapResReader* r)
{
    const int32_t f = r->header.frequencyCount;
    if (!SapRes_ReadDisplacementValues(r, f, &r->frequencies)) return false;
    if (!SapRes_CheckNodeRecords(r, f)) return false;
    for (int32_t i = 1; i <= f; ++i) {
        const int32_t set = SapRes_ModeSet(r, i, r->frequencies[static_cast<size_t>(i - 1)]);
        if (set == 0) return false;
        r->modeSets.push_back(set);
    }
    return SapRes_ReadNodeRecords(r, r->modeSets);
}

// One time step's displacement section: its time, its set, its node records.
bool SapRes_ReadStep(SapResReader* r, int32_t step)
{
    double time = 0;
    if (!SapRes_Double(r, &time, "step time")) return false;
    // Checked before the set is created, so a file cut off here does not add an empty step.
    if (!SapRes_CheckNodeRecords(r, 1)) return false;
    const int32_t set = SapRes_StepSet(r, step, time);
    if (set == 0) return false;
    r->stepSets.push_back(set);
    return SapRes_ReadNodeRecords(r, {set});
}

// Reads and limits the number of steps. Later loops run to this count and create a set for each
// step, so it is tested against both the set limit and the bytes left.
bool SapRes_ReadStepCount(SapResReader* r, int32_t* steps)
{
    if (!SapRes_Int(r, steps, "step count")) return false;
    // Every step holds at least its time.
    if (*steps < 0 || *steps > SAP_RES_MAX_SETS || !SapRes_Fits(r, 8LL * *steps, "step count"))
        return SapRes_Short(r, "step count");
    return true;
}

// Chooses the order of sections by analysis kind. Displacements come first because they create the
// sets that the stress and element sections write into. An unknown kind succeeds without reading;
// the caller then finds no sets and rejects the file.
bool SapRes_ReadBody(SapResReader* r)
{
    const SapResultsHeader& h = r->header;
    switch (h.analysisKind) {
    case 0: {
        if (h.loadCaseCount < 0 || h.loadCaseCount > SAP_RES_MAX_SETS) return SapRes_Short(r, "load case count");
        // Cases of no node hold nothing (a stress belongs to elements, which need nodes): a header
        // that claims them would only make empty sets, as many as it says.
        if (h.loadCaseCount > 0 && h.nodeCount == 0) return SapRes_Short(r, "node count");
        if (!SapRes_CheckNodeRecords(r, h.loadCaseCount)) return false;
        for (int32_t c = 1; c <= h.loadCaseCount; ++c) {
            const int32_t set = SapRes_CaseSet(r, c);
            if (set == 0) return false;
            r->caseSets.push_back(set);
        }
        return SapRes_ReadNodeRecords(r, r->caseSets) && SapRes_ReadStressBlocks(r);
    }
    case 1: return SapRes_ReadModes(r);
    case 2: {
        int32_t steps = 0;
        if (!SapRes_ReadModes(r) || !SapRes_ReadStepCount(r, &steps)) return false;
        // Kind 2 has the displacements of the whole run first and the element sections after them,
        // in the same step order, so stepSets[s - 1] links the two.
        for (int32_t s = 1; s <= steps; ++s)
            if (!SapRes_ReadStep(r, s)) return false;
        for (int32_t s = 1; s <= steps; ++s) {
            // Eight bytes stand ahead of each step's element section; they are skipped, as the set
            // already has its time from the displacement section.
            if (!SapRes_Take(r, nullptr, 8, "step section")) return false;
            if (!SapRes_ReadElementSection(r, r->stepSets[static_cast<size_t>(s - 1)], s == 1)) return false;
        }
        return true;
    }
    case 3: {
        if (!SapRes_ReadModes(r) || !SapRes_CheckNodeRecords(r, h.frequencyCount + 1)) return false;
        for (int32_t i = 1; i <= h.frequencyCount + 1; ++i) {
            const int32_t set = SapRes_ResponseSet(r, i);
            if (set == 0) return false;
            r->responseSets.push_back(set);
        }
        // The element results belong to the last response set, the combined RSS one. The sets of
        // the single frequencies receive displacements only.
        return SapRes_ReadNodeRecords(r, r->responseSets) && SapRes_ReadElementSection(r, r->responseSets.back(), true);
    }
    case 4: {
        int32_t steps = 0;
        if (!SapRes_ReadStepCount(r, &steps)) return false;
        // Kind 4 alternates: one step's displacements, then its element section, so the set just
        // made is the one to fill. The elements are matched with the model in the first step.
        for (int32_t s = 1; s <= steps; ++s)
            if (!SapRes_ReadStep(r, s) || !SapRes_ReadElementSection(r, r->stepSets.back(), s == 1)) return false;
        return true;
    }
    default: return true;
    }
}

// The header's title as a line of the messages window: its first 71 characters, control
// characters as blanks, trailing blanks dropped.
std::string SapRes_Title(const SapResultsHeader& h)
{
    std::string t;
    if (!IfaceRead_IsText(h.title, 71)) return t;  // bytes that are no text are not shown
    for (int32_t k = 0; k < 71 && h.title[k] != '\0'; ++k) {
        const unsigned char c = static_cast<unsigned char>(h.title[k]);
        t += c < 32 || c == 127 ? ' ' : static_cast<char>(c);
    }
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Takes the fixed 92 bytes: a 72-byte title and five integers. It returns true only with counts
// that later code can use without further tests for these limits; the node and case counts are
// checked where they are used.
bool SapRes_ReadHeader(SapResReader* r)
{
    uint8_t b[92];
    if (!SapRes_Take(r, b, 92, "header")) return false;
    SapResultsHeader& h = r->header;
    std::memcpy(h.title, b, 72);
    h.nodeCount = SapRes_IntAt(b + 72);
    h.groupCount = SapRes_IntAt(b + 76);
    h.loadCaseCount = SapRes_IntAt(b + 80);
    h.frequencyCount = SapRes_IntAt(b + 84);
    h.analysisKind = SapRes_IntAt(b + 88);
    // Kind 4 has no modes, so whatever the field holds is cleared before the check below could
    // refuse it.
    if (h.analysisKind == 4) h.frequencyCount = 0;
    // The frequency limit is strict because a spectrum run makes one set more than it has
    // frequencies. INT32_MIN is refused because std::abs has no valid result for it.
    if (h.frequencyCount < 0 || h.frequencyCount >= SAP_RES_MAX_SETS || h.groupCount == INT32_MIN)
        return SapRes_Short(r, "header counts");
    return true;
}

}  // namespace

// Opens and measures the file, shows its header, asks for confirmation and then reads the boundary
// table and the body. When the file cannot be opened or the user declines, it returns early and
// leaves *setsMade untouched. A stopped reading does not delete what it made: the sets so far are
// cleaned up and handed back with the status.
SapResultsStatus Sap_ReadResultsFile(const char* path, bool (*confirm)(const char* path),
                                     std::vector<int32_t>* setsMade)
{
    SapResReader reader;
    SapResReader* r = &reader;
    std::vector<int32_t> made;
    r->made = &made;
    r->path = path != nullptr ? path : "";
    r->file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (r->file == nullptr) return SAP_RESULTS_NOT_OPENED;
    // The size is fixed here, before the first read, and is the measure for each later count; the
    // second seek puts the file back to its start.
    if (std::fseek(r->file, 0, SEEK_END) != 0 || (r->size = std::ftell(r->file)) < 0 ||
        std::fseek(r->file, 0, SEEK_SET) != 0) {
        std::fclose(r->file);
        return SAP_RESULTS_NOT_OPENED;
    }
    r->buffer.resize(SAP_RES_BUFFER);
    SapResultsStatus status = SAP_RESULTS_STOPPED;
    if (SapRes_ReadHeader(r)) {
        const SapResultsHeader& h = r->header;
        Msg_PrintId(MSGF_HILITE | MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, SapRes_Title(h).c_str());
        Msg_PrintId(MSGF_NEWLINE, 0, SAP_STR_RESULTS_COUNTS, static_cast<long>(h.nodeCount),
                    static_cast<long>(h.groupCount), static_cast<long>(h.loadCaseCount),
                    static_cast<long>(h.frequencyCount), static_cast<long>(h.analysisKind));
        // Asked before any set is created, so declining leaves the output store unchanged. A null
        // confirm means reading without asking.
        if (confirm != nullptr && !confirm(r->path)) {
            std::fclose(r->file);
            return SAP_RESULTS_DECLINED;
        }
        Msg_Print(MSGF_WARNING, MSG_READING);
        r->byType = h.groupCount < -1;
        SapRes_GatherNodes(r);
        // Spans the storing of the values. It is ended explicitly below, because a failure in
        // finishing the store must turn an otherwise complete reading into a stopped one, and
        // because the cleanup should come after it.
        OutBulkScope bulk;
        if (SapRes_ReadBoundaryTable(r) && SapRes_ReadBody(r)) status = SAP_RESULTS_READ;
        if (!bulk.End()) status = SAP_RESULTS_STOPPED;
    } else {
        // Not even a header: an empty file or one of another kind.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, r->path, SAP_RESULTS_KIND);
    }
    std::fclose(r->file);
    if (status == SAP_RESULTS_READ && made.empty()) {
        // A header of zero counts and nothing after it (a zero-filled file): not one set was read.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, r->path, SAP_RESULTS_KIND);
        status = SAP_RESULTS_STOPPED;
    }
    // Runs for stopped readings too, since their sets remain; the first cleanup that returns false
    // ends the loop, but the full list is still handed back.
    for (int32_t set : made)
        if (!Out_RunCleanup(set, true, true, true)) break;
    if (setsMade != nullptr) *setsMade = made;
    return status;
}

// Dataset 2414, analysis results, into the output store: nodal temperatures, displacements,
// velocities, accelerations and reactions, and the stresses of solid elements at their corners.
// Datasets that share their case parameters fill one output set; values are stored as they stand.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/records/element_record.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/unv/unv_internal.h"
#include "results/output_ids.h"
#include "results/output_store.h"

namespace {

// In the order of the components in a node's value record: index i picks the value, the vector ID
// here and the title below, so the two tables must be reordered together.
constexpr int32_t SOLID_STRESS[6] = {60010, 60013, 60011, 60015, 60014, 60012};
const char* const SOLID_TITLES[6] = {"X Normal Stress", "XY Shear Stress", "Y Normal Stress",
                                     "ZX Shear Stress", "YZ Shear Stress", "Z Normal Stress"};
constexpr int32_t CORNERS = 8;
// Slots 0 to 5 hold the centroid and slots 6n to 6n+5 hold corner n, counted from 1. The second
// component of corner 3 is at 6 * 3 + 1 = 19.
constexpr int32_t MAX_VECTORS = 6 * (CORNERS + 1);

struct NodalRow {
    int32_t resultType;
    // Also the cap on the values stored per node. It must not exceed 6, the size of ids and of the
    // arrays in Unv_ReadResults.
    int32_t count;
    int32_t ids[6];
    const char* translation;  // "T%i ..." for the first three
    const char* rotation;     // "R%i ..." for the last three
    int32_t outputType;
};

// Types 9 and 32 name the same vector IDs, so within one case both fill the same vectors. The
// temperature title has no %i; the number passed with it is then ignored.
const NodalRow NODAL[] = {
    {5, 1, {31}, "Temperature", nullptr, 6},
    {8, 6, {2, 3, 4, 6, 7, 8}, "T%i Translation", "R%i Rotation", 1},
    {9, 6, {52, 53, 54, 56, 57, 58}, "T%i Constraint Force", "R%i Constraint Moment", 3},
    {32, 6, {52, 53, 54, 56, 57, 58}, "T%i Constraint Force", "R%i Constraint Moment", 3},
    {11, 6, {12, 13, 14, 16, 17, 18}, "T%i Velocity", "R%i Angular Velocity", 2},
    {12, 6, {22, 23, 24, 26, 27, 28}, "T%i Acceleration", "R%i Angular Acceleration", 2},
};

int32_t AnalysisTypeOf(int32_t fileType)
{
    switch (fileType) {
    case 1: return ATYPE_STATIC;
    case 2: return ATYPE_MODES;
    case 4: return ATYPE_TRANSIENT;
    case 5: return ATYPE_FREQUENCY;
    case 6: return ATYPE_BUCKLING;
    case 9: return ATYPE_NL_STATIC;
    default: return 0;
    }
}

}  // namespace

// Makes the set that the following values go into current. The ten integers and twelve reals alone
// decide a match; analysisType and lines are used when a new set has to be made.
bool Unv_FindOrCreateCase(const int32_t ints[10], const double reals[12], int32_t analysisType,
                          char lines[5][UNV_LINE_CHARS])
{
    UnvReadContext* c = Unv_Context();
    for (const auto& [set, k] : c->cases) {
        bool same = true;
        for (int32_t i = 0; i < 10 && same; ++i) same = k.ints[i] == ints[i];
        // The tolerance is absolute. Near 1.0 it lets the last few bits differ, but near 1000
        // neighbouring doubles are about 1e-13 apart, so there the values must be equal.
        for (int32_t i = 0; i < 12 && same; ++i) same = std::fabs(k.reals[i] - reals[i]) <= 1e-15;
        if (same) {
            c->currentSet = set;
            return true;
        }
    }
    char title[40];
    std::snprintf(title, sizeof title, "Orvessa Case %ld", static_cast<long>(++c->caseCounter));
    const int32_t set = Out_CreateSet(AnalysisTypeOf(analysisType), PROG_ORVESSA, 0.0, title);
    // On failure no case is recorded and currentSet keeps its earlier value, so the caller must
    // not store anything.
    if (set == 0) return false;
    Out_AppendSetNotes(set, c->path, true);
    for (int32_t i = 0; i < 5; ++i) Out_AppendSetNotes(set, lines[i], false);
    UnvCase k{};
    std::memcpy(k.ints, ints, sizeof k.ints);
    std::memcpy(k.reals, reals, sizeof k.reals);
    // Recorded under the set's ID for later datasets to match, and for the driver, which runs the
    // output cleanup on each set listed here.
    c->cases[set] = k;
    c->currentSet = set;
    return true;
}

// Reserves capacity without changing the size; a longer record still grows the buffer as it is
// read.
void Unv_EnsureValueBuffer(int32_t count)
{
    UnvReadContext* c = Unv_Context();
    if (count > static_cast<int32_t>(c->values.capacity())) c->values.reserve(static_cast<size_t>(count));
}

// False ends the caller's loop: no record, a negative label or the closing "-1". That tail line is
// then already consumed, so the caller returns without skipping the dataset. Fields from count on
// are set to 0.
bool Unv_ReadResultIdLine(int32_t count)
{
    UnvReadContext* c = Unv_Context();
    if (!Unv_ReadRecord(10)) return false;
    for (int32_t i = 0; i < 4; ++i) c->idLine[i] = i < count ? Unv_FieldInt(i, 0) : 0;
    return c->idLine[0] >= 0 && !Unv_IsTail(c->line);
}

// Reads count values, six to a line; fewer when the file ends first.
void Unv_ReadResultValues(int32_t count)
{
    UnvReadContext* c = Unv_Context();
    c->values.clear();
    for (int32_t k = 0; k < count; ++k) {
        // A new record is fetched at k = 0, 6, 12 and so on: 8 values take two records, and a
        // count of 0 takes none.
        if (k % 6 == 0 && !Unv_ReadRecord(13)) return;
        c->values.push_back(static_cast<float>(Unv_FieldReal(k % 6, 0.0)));
    }
}

// Corner -1 stands for the centroid and leaves the ID as it is. Corners count from 0 here but from
// 1 in the ID and the title: corner 0 gives "SolidC1 X Normal Stress".
void Unv_SolidVectorTitle(int32_t* vectorId, int32_t corner, const char* base, char* title, int32_t size)
{
    if (corner < 0) {
        std::snprintf(title, size, "Solid %s", base);
    } else {
        *vectorId = Out_SolidCornerId(corner + 1, *vectorId);
        std::snprintf(title, size, "SolidC%i %s", corner + 1, base);
    }
}

int32_t Unv_ResultVector(int32_t vectorId, int32_t outputType, const char* title)
{
    // An existing vector keeps its data set: the store hands it back unchanged.
    return Out_FindOrCreateVector(Unv_Context()->currentSet, vectorId, outputType, title);
}

// The six solid stress vectors of the centroid and of each corner: 54 data sets, centroid first.
bool Unv_CreateResultVectors(int32_t dataSets[MAX_VECTORS])
{
    for (int32_t corner = -1; corner < CORNERS; ++corner) {
        for (int32_t i = 0; i < 6; ++i) {
            int32_t id = SOLID_STRESS[i];
            char title[80];
            Unv_SolidVectorTitle(&id, corner, SOLID_TITLES[i], title, sizeof title);
            const int32_t d = Unv_ResultVector(id, 4, title);
            if (d == 0) return false;
            dataSets[6 * (corner + 1) + i] = d;
        }
    }
    return true;
}

// Returns the number of nodes the map covers, or 0 with *map untouched for other elements. An
// entry is the corner slot, from 1, of the node at that position; 0 marks a node that has no
// corner vector. The fourth node of a TETRA4 goes to slot 5, as slot 4 belongs to the fourth
// corner of a brick.
int32_t Unv_SolidCornerMap(int32_t elemType, int32_t topology, const int8_t** map)
{
    static const int8_t TETRA4[] = {1, 2, 3, 5}, WEDGE6[] = {1, 2, 3, 5, 6, 7}, BRICK8[] = {1, 2, 3, 4, 5, 6, 7, 8};
    static const int8_t TETRA10[] = {1, 0, 2, 0, 3, 0, 0, 0, 0, 5};
    static const int8_t WEDGE15[] = {1, 0, 2, 0, 3, 0, 0, 0, 0, 5, 0, 6, 0, 7, 0};
    static const int8_t BRICK20[] = {1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 8, 0};
    if (elemType != ELEM_SOLID && elemType != ELEM_SOLID_PARABOLIC) return 0;
    switch (topology) {
    case TOPO_TETRA4: *map = TETRA4; return 4;
    case TOPO_WEDGE6: *map = WEDGE6; return 6;
    case TOPO_BRICK8: *map = BRICK8; return 8;
    case TOPO_TETRA10: *map = TETRA10; return 10;
    case TOPO_WEDGE15: *map = WEDGE15; return 15;
    case TOPO_BRICK20: *map = BRICK20; return 20;
    default: return 0;
    }
}

// One element's stresses at its nodes into its corner vectors and their average into the centroid
// vector; components beyond the six vectors are not stored.
bool Unv_StoreSolidValues(int32_t elementId, const int32_t dataSets[MAX_VECTORS], int32_t nodes, const int8_t* map)
{
    const std::vector<float>& v = Unv_Context()->values;
    if (nodes <= 0) return true;
    // Exact, because the caller has checked that the buffer holds nodes times components. With
    // fewer than six components the remaining vectors get nothing from this element.
    const int32_t perNode = static_cast<int32_t>(v.size()) / nodes;
    for (int32_t i = 0; i < perNode && i < 6; ++i) {
        double sum = 0.0;
        int32_t written = 0;
        for (int32_t k = 0; k < nodes; ++k) {
            const int32_t corner = map[k];
            if (corner <= 0) continue;
            // Values run node by node. With 6 per node, k = 2 and i = 1 read v[13], which BRICK8
            // sends to slot 6 * 3 + 1 = 19.
            const double value = v[static_cast<size_t>(k * perNode + i)];
            if (!Out_PutEntityValues(1, elementId, &dataSets[6 * corner + i], &value)) return false;
            sum += value;
            ++written;
        }
        if (written > 0) {
            // The mean covers the mapped corners, not the nodes marked 0, and is rounded to float
            // like the values it comes from.
            const double mean = static_cast<float>(sum / written);
            if (!Out_PutEntityValues(1, elementId, &dataSets[i], &mean)) return false;
        }
    }
    return true;
}

// The header records are taken strictly by position, so each read must stay even where its fields
// are unused. The case is settled before the location is branched on, and the value loops then run
// up to the dataset's tail.
void Unv_ReadResults()
{
    UnvReadContext* c = Unv_Context();
    Unv_ReadLine();
    Unv_ReadLine();
    Unv_ReadRecord(10);
    const int32_t location = Unv_FieldInt(0, 0);
    if (location < 1 || location > 3) {
        Unv_SkipDataset();
        return;
    }
    char lines[5][UNV_LINE_CHARS];
    for (auto& line : lines) {
        Unv_ReadLine();
        std::snprintf(line, UNV_LINE_CHARS, "%s", c->line);
        Txt_Trim(line);
    }
    Unv_ReadRecord(10);
    const int32_t analysisType = Unv_FieldInt(1, 0), resultType = Unv_FieldInt(3, 0);
    const int32_t perEntity = Unv_FieldInt(5, 0);
    int32_t ints[10];
    double reals[12];
    Unv_ReadRecord(10);
    for (int32_t i = 0; i < 8; ++i) ints[i] = Unv_FieldInt(i, 0);
    Unv_ReadRecord(10);
    ints[8] = Unv_FieldInt(0, 0);
    ints[9] = Unv_FieldInt(1, 0);
    for (int32_t r = 0; r < 2; ++r) {
        Unv_ReadRecord(13);
        for (int32_t i = 0; i < 6; ++i) reals[6 * r + i] = Unv_FieldReal(i, 0.0);
    }
    // Checked before the case is looked up: in a header cut off by the file's end the missing
    // fields would pass as zeros and could make a set of their own.
    if (Txt_AtEnd() || !Unv_FindOrCreateCase(ints, reals, analysisType, lines)) {
        Unv_SkipDataset();
        return;
    }
    if (location == 1) {
        const NodalRow* row = nullptr;
        for (const NodalRow& r : NODAL)
            if (r.resultType == resultType) row = &r;
        if (row == nullptr) {
            Unv_SkipDataset();
            return;
        }
        int32_t dataSets[6] = {};
        for (int32_t i = 0; i < row->count; ++i) {
            char title[80];
            const char* format = i < 3 ? row->translation : row->rotation;
            // Both halves number their axes from 1: i = 1 gives T2 and i = 4 gives R2.
            std::snprintf(title, sizeof title, format, i % 3 + 1);
            dataSets[i] = Unv_ResultVector(row->ids[i], row->outputType, title);
        }
        const int32_t count = perEntity < 0 ? 0 : perEntity;
        // The count comes from the file, so the reservation is capped at 64 and the buffer grows
        // with what is really read.
        Unv_EnsureValueBuffer(count < 64 ? count : 64);
        while (Unv_ReadResultIdLine(1)) {
            const int32_t node = c->idLine[0];
            Unv_ReadResultValues(count);
            // Only what was read, and only into the vectors the row has.
            const int32_t n = std::min(static_cast<int32_t>(c->values.size()), row->count);
            double values[6];
            for (int32_t i = 0; i < n; ++i) values[i] = c->values[static_cast<size_t>(i)];
            if (n > 0 && node > 0) Out_PutEntityValues(n, node, dataSets, values);
        }
        return;
    }
    if (location != 3 || resultType != 2) {
        Unv_SkipDataset();
        return;
    }
    int32_t dataSets[MAX_VECTORS] = {};
    if (!Unv_CreateResultVectors(dataSets)) {
        Unv_SkipDataset();
        return;
    }
    while (Unv_ReadResultIdLine(4)) {
        const int32_t elementId = c->idLine[0], nodes = c->idLine[2], perNode = c->idLine[3];
        // Multiplied in 64 bits because two large fields would overflow 32. Up to the limit of
        // 1048576 the product fits the int32_t it is cast to below.
        const int64_t count = static_cast<int64_t>(nodes) * perNode;
        if (nodes < 0 || perNode < 0 || count > 1 << 20) {
            Unv_SkipDataset();
            return;
        }
        // Read before the element is looked up, so that passing over an unknown element leaves the
        // reader at the next ID line.
        Unv_ReadResultValues(static_cast<int32_t>(count));
        ElementRecord e;
        const int8_t* map = nullptr;
        if (elementId < 1 || !Db_Read(elementId, &e)) continue;
        const int32_t mapped = Unv_SolidCornerMap(e.elemType, e.topology, &map);
        // The file's node count must equal the map's length, or the map would be indexed past its
        // end. Elements without a map and value lists cut short by the file's end are passed over
        // too.
        if (mapped == 0 || mapped != nodes || static_cast<int64_t>(c->values.size()) != count) continue;
        Unv_StoreSolidValues(elementId, dataSets, nodes, map);
    }
}

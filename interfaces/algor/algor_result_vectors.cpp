// The element vectors of the ALGOR stress file: for each ALGOR element type with output the order
// of the values in its element record, the vectors (ID, output type, title) that receive them by
// slot, the centroid values averaged from the corners and the plate membrane-plus-bending sums.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "interfaces/algor/algor_result_messages.h"
#include "interfaces/algor/algor_results.h"
#include "interfaces/algor/algor_results_internal.h"
#include "interfaces/iface_columns.h"
#include "results/output_store.h"

namespace {

// A record larger than this is still read whole, one element at a time. With records of 288 bytes
// a block takes 65536 / 288 = 227 elements.
constexpr size_t ALGOR_RES_BLOCK_BYTES = 1 << 16;  // element records read at a time, at most

enum : int32_t { ALGOR_OUT_ANY = 0, ALGOR_OUT_FORCE = 3, ALGOR_OUT_STRESS = 4, ALGOR_OUT_STRAIN = 5 };

// One output vector to create. The slot is the position of its values within one ply's row of
// values, so it ties the vector to the order of the file.
struct AlgorVectorDef {
    int32_t slot;
    int32_t id;
    int32_t outputType;
    std::string title;
};

// The row number is the value's position within one end's ten values, so the rows must stay in
// file order. end1 and end2 are the vector IDs at the two ends.
struct AlgorBeamRow {
    int32_t end1, end2, outputType;
    const char* name;
};
constexpr AlgorBeamRow ALGOR_BEAM_ROWS[10] = {
    {3022, 3023, ALGOR_OUT_FORCE, "Axial Force"},      {3018, 3020, ALGOR_OUT_FORCE, "Shear2 Force"},
    {3019, 3021, ALGOR_OUT_FORCE, "Shear3 Force"},     {3024, 3025, ALGOR_OUT_FORCE, "Torque"},
    {3014, 3016, ALGOR_OUT_FORCE, "Bend2 Moment"},     {3015, 3017, ALGOR_OUT_FORCE, "Bend3 Moment"},
    {3143, 3155, ALGOR_OUT_STRESS, "Ax+Bend2 Stress"}, {3144, 3156, ALGOR_OUT_STRESS, "Ax-Bend2 Stress"},
    {3145, 3157, ALGOR_OUT_STRESS, "Ax+Bend3 Stress"}, {3146, 3158, ALGOR_OUT_STRESS, "Ax-Bend3 Stress"},
};

// cornerBase is the vector ID at corner 1; each further corner adds 50000.
struct AlgorPlanarRow {
    int32_t cornerBase, centroidId;  // centroid 0: none
    const char* name;
};
// The rows with a centroid vector must come first, because the centroid loop takes just the first
// four.
constexpr AlgorPlanarRow ALGOR_PLANAR_ROWS[7] = {
    {100420, 7220, "S11 Stress"},       {100421, 7221, "S22 Stress"},   {100422, 7222, "S33 Stress"},
    {100423, 7223, "S12 Shear Stress"}, {100426, 0, "Max Prin Stress"}, {100427, 0, "Min Prin Stress"},
    {100428, 0, "Int Prin Stress"},
};

constexpr const char* ALGOR_SOLID_NAMES[9] = {
    "S11 Normal Stress", "S22 Normal Stress", "S33 Normal Stress", "S12 Shear Stress", "S23 Shear Stress",
    "S31 Shear Stress",  "Max Prin Stress",   "Min Prin Stress",   "Int Prin Stress",
};

struct AlgorPlateRow {
    int32_t cornerBase, centroidId, outputType;
    const char* name;
};
// Rows 0 to 2 are the membrane values and rows 3 to 5 the bending values of the same components.
// The sums pair row k with row k + 3, so this order must hold.
constexpr AlgorPlateRow ALGOR_PLATE_ROWS[7] = {
    {100420, 7220, ALGOR_OUT_STRESS, "S11 Memb Stress"},  {100421, 7221, ALGOR_OUT_STRESS, "S22 Memb Stress"},
    {100423, 7223, ALGOR_OUT_STRESS, "S12 Shear Stress"}, {100435, 7235, ALGOR_OUT_STRESS, "S11 Bend Stress"},
    {100436, 7236, ALGOR_OUT_STRESS, "S22 Bend Stress"},  {100437, 7237, ALGOR_OUT_STRESS, "S12 Bend Stress"},
    {100009, 6045, ALGOR_OUT_ANY, "Thickness"},
};
// The first three rows take membrane plus bending and the last three membrane minus bending, in
// the order in which Algor_ReadGroupValues fills the sum slots.
constexpr AlgorPlanarRow ALGOR_PLATE_SUMS[6] = {
    {100220, 7020, "S11 Mem+Bend Stress"}, {100221, 7021, "S22 Mem+Bend Stress"}, {100223, 7023, "S12 Shr+Bend Stress"},
    {100620, 7420, "S11 Mem-Bend Stress"}, {100621, 7421, "S22 Mem-Bend Stress"}, {100623, 7423, "S12 Shr-Bend Stress"},
};

struct AlgorLaminateRow {
    int32_t cornerBase, centroidBase, outputType;
    const char* name;
};
// A corner takes 18 values in the record but only these first 14 have vectors. Row 6, the failure
// index, is the component whose centroid value is the largest corner value instead of the mean.
constexpr AlgorLaminateRow ALGOR_LAMINATE_ROWS[14] = {
    {100020, 7020, ALGOR_OUT_STRESS, "Bot S11 Stress"}, {100021, 7021, ALGOR_OUT_STRESS, "Bot S22 Stress"},
    {100023, 7023, ALGOR_OUT_STRESS, "Bot S12 Stress"}, {100050, 7050, ALGOR_OUT_STRESS, "Top S11 Stress"},
    {100051, 7051, ALGOR_OUT_STRESS, "Top S22 Stress"}, {100053, 7053, ALGOR_OUT_STRESS, "Top S12 Stress"},
    {100038, 7038, ALGOR_OUT_STRESS, "Failure Index"},  {100039, 7039, ALGOR_OUT_STRESS, "Laminate Angle"},
    {100065, 7065, ALGOR_OUT_STRAIN, "Bot S11 Strain"}, {100066, 7066, ALGOR_OUT_STRAIN, "Bot S22 Strain"},
    {100068, 7068, ALGOR_OUT_STRAIN, "Bot S12 Strain"}, {100078, 7078, ALGOR_OUT_STRAIN, "Top S11 Strain"},
    {100079, 7079, ALGOR_OUT_STRAIN, "Top S22 Strain"}, {100080, 7080, ALGOR_OUT_STRAIN, "Top S12 Strain"},
};

// A format with a single conversion leaves b unused. Text beyond 63 characters is cut off.
std::string AlgorResFormat(const char* format, int32_t a, int32_t b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The slot count of a type's list (0: the type has no output).
int32_t AlgorResSlotCount(int32_t algorType)
{
    // Each count must exceed the highest slot that AlgorResTypeVectors gives for the type, since
    // the lists are sized by it and filled without a further check. For type 6 it is 28 corner
    // values, 7 centroid values, 24 corner sums and 6 centroid sums, 65 in all.
    switch (algorType) {
    case 1: return 2;
    case 2: return 20;
    case 3:
    case 4: return 32;
    case 5: return 78;
    case 6: return 65;
    case 9: return 42;
    case 14: return 1;
    case 15: return ALGOR_RES_SLOTS;
    default: return 0;
    }
}

// Builds the list for one ply; types other than 15 ignore the ply. Corner slots come first in file
// order, and the slots computed after reading follow them. A type without output leaves the list
// empty.
void AlgorResTypeVectors(int32_t algorType, int32_t ply, std::vector<AlgorVectorDef>* out)
{
    out->clear();
    auto add = [&](int32_t slot, int32_t id, int32_t type, std::string title) {
        out->push_back({slot, id, type, std::move(title)});
    };
    switch (algorType) {
    case 1:
        add(0, 3183, ALGOR_OUT_STRESS, "Truss Axial Stress");
        add(1, 3036, ALGOR_OUT_FORCE, "Truss Axial Force");
        break;
    case 2:
        for (int32_t end = 1; end <= 2; ++end)
            for (int32_t k = 0; k < 10; ++k) {
                const AlgorBeamRow& r = ALGOR_BEAM_ROWS[k];
                // Torque at end 2 is row 3, so it gets slot 10 + 3 = 13 and vector 3025.
                add(10 * (end - 1) + k, end == 1 ? r.end1 : r.end2, r.outputType,
                    AlgorResFormat("Beam End%i ", end) + r.name);
            }
        break;
    case 3:
    case 4: {
        const char* word = algorType == 3 ? "Mem" : "Elas";
        for (int32_t j = 1; j <= 4; ++j)
            for (int32_t k = 0; k < 7; ++k) {
                char prefix[32];
                std::snprintf(prefix, sizeof prefix, "%sC%i ", word, j);
                // S22 at corner 3 gets slot 7 x 2 + 1 = 15 and vector 100000 + 100421 = 200421.
                add(7 * (j - 1) + k, 50000 * (j - 1) + ALGOR_PLANAR_ROWS[k].cornerBase, ALGOR_OUT_STRESS,
                    std::string(prefix) + ALGOR_PLANAR_ROWS[k].name);
            }
        for (int32_t k = 0; k < 4; ++k)
            add(28 + k, ALGOR_PLANAR_ROWS[k].centroidId, ALGOR_OUT_STRESS,
                std::string(word) + " " + ALGOR_PLANAR_ROWS[k].name);
        break;
    }
    case 5:
    case 9: {
        const int32_t corners = algorType == 5 ? 8 : 4;
        for (int32_t j = 1; j <= corners; ++j) {
            // The fourth corner of type 9 takes the ID block that corner 5 has in type 5: its IDs
            // start at 70010 + 800 = 70810, not at 70610. Its slots still follow those of corner
            // 3.
            const int32_t block = algorType == 9 && j == 4 ? 4 : j - 1;
            for (int32_t k = 0; k < 9; ++k)
                add(9 * (j - 1) + k, 70010 + 200 * block + k, ALGOR_OUT_STRESS,
                    AlgorResFormat("SolidC%i ", j) + ALGOR_SOLID_NAMES[k]);
        }
        // Only the six stress components get centroid vectors. The principal stresses are averaged
        // along with them, but their slots have no vector.
        for (int32_t k = 0; k < 6; ++k)
            add(9 * corners + k, 60010 + k, ALGOR_OUT_STRESS, std::string("Solid ") + ALGOR_SOLID_NAMES[k]);
        break;
    }
    case 6:
        for (int32_t j = 1; j <= 4; ++j)
            for (int32_t k = 0; k < 7; ++k) {
                const AlgorPlateRow& r = ALGOR_PLATE_ROWS[k];
                add(7 * (j - 1) + k, 50000 * (j - 1) + r.cornerBase, r.outputType,
                    AlgorResFormat("PlateC%i ", j) + r.name);
            }
        for (int32_t k = 0; k < 7; ++k) {
            const AlgorPlateRow& r = ALGOR_PLATE_ROWS[k];
            add(28 + k, r.centroidId, r.outputType, std::string("Plate ") + r.name);
        }
        // The corner sums begin at slot 35, behind 28 corner values and 7 centroid values; their
        // own centroid means begin at 35 + 24 = 59.
        for (int32_t j = 1; j <= 4; ++j)
            for (int32_t k = 0; k < 6; ++k)
                add(35 + 6 * (j - 1) + k, 50000 * (j - 1) + ALGOR_PLATE_SUMS[k].cornerBase, ALGOR_OUT_STRESS,
                    AlgorResFormat("PltC%i ", j) + ALGOR_PLATE_SUMS[k].name);
        for (int32_t k = 0; k < 6; ++k)
            add(59 + k, ALGOR_PLATE_SUMS[k].centroidId, ALGOR_OUT_STRESS,
                std::string("Plate ") + ALGOR_PLATE_SUMS[k].name);
        break;
    case 14: add(0, 3226, ALGOR_OUT_FORCE, "Gap Force"); break;
    case 15:
        for (int32_t j = 1; j <= 4; ++j)
            for (int32_t k = 0; k < 14; ++k) {
                const AlgorLaminateRow& r = ALGOR_LAMINATE_ROWS[k];
                // Plies lie 200 IDs apart. S11 at the bottom of ply 1, corner 2, gets slot 18 and
                // vector 50000 + 800 + 100020 = 150820.
                add(18 * (j - 1) + k, 50000 * (j - 1) + 200 * (ply + 3) + r.cornerBase, r.outputType,
                    AlgorResFormat("Lam%i C%i ", ply, j) + r.name);
            }
        for (int32_t k = 0; k < 14; ++k) {
            const AlgorLaminateRow& r = ALGOR_LAMINATE_ROWS[k];
            // The centroid offset uses ply + 2 where the corners use ply + 3, so ply 1 begins at
            // 7020 + 600 = 7620. Row 6 has its own title because it holds a maximum.
            add(72 + k, 200 * (ply + 2) + r.centroidBase, r.outputType,
                AlgorResFormat("Lam%i ", ply) + (k == 6 ? "Max Failure Index" : r.name));
        }
        break;
    default: break;
    }
}

}  // namespace

int32_t Algor_CountLaminatePlies()
{
    int32_t plies = 0;
    PropertyRecord p;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        if (!Db_Read(id, &p)) continue;
        // Only the low byte of propType is compared with the element types.
        const int32_t type = p.propType & 0xFF;
        if (type != ELEM_LAMINATE && type != ELEM_LAMINATE_PARABOLIC) continue;
        // The search runs down from the top slot and stops at the highest count so far, so a
        // property can only raise the result. Empty slots below a filled one count too: materials
        // in slots 1 and 4 give 4 plies.
        for (int32_t i = PROP_MATERIAL_SLOTS; i > plies; --i)
            if (p.materialSlot[i - 1] != 0) {
                plies = i;
                break;
            }
    }
    return plies;
}

// Makes the vectors of one type in the current output set and notes their data sets by slot for
// Algor_ReadGroupValues, so it must run before that type's values are read. It gives false as soon
// as a vector cannot be made; a type without output, or laminates without any ply, gives true.
bool Algor_CreateElementVectors(int32_t algorType)
{
    AlgorReaderState* s = AlgorRes_State();
    const int32_t count = AlgorResSlotCount(algorType);
    if (count == 0) return true;
    const int32_t plies = algorType == 15 ? Algor_CountLaminatePlies() : 1;
    std::vector<int32_t>& list = s->slotLists[algorType];
    // Zero marks a slot without a vector, and clearing the list also drops the data sets of an
    // earlier output set.
    list.assign(static_cast<size_t>(plies) * count, 0);
    std::vector<AlgorVectorDef> defs;
    for (int32_t ply = 1; ply <= plies; ++ply) {
        AlgorResTypeVectors(algorType, ply, &defs);
        for (const AlgorVectorDef& d : defs) {
            const int32_t dataSet = Out_FindOrCreateVector(s->currentSet, d.id, d.outputType, d.title.c_str());
            if (dataSet == 0) return false;
            list[static_cast<size_t>(ply - 1) * count + d.slot] = dataSet;
        }
    }
    return true;
}

// The sums start from what the target slots already hold, so the caller must clear them first. The
// divisor is separate from the number of points so that an unused corner, set to zero, can be
// summed but not counted: (10 + 20 + 30 + 0) / 3 = 20.
void Algor_AverageCorners(int32_t perPoint, int32_t points, int32_t divisor, int32_t firstSource, int32_t firstTarget,
                          int32_t maxComponent, double* values)
{
    for (int32_t p = 0; p < points; ++p)
        for (int32_t k = 0; k < perPoint; ++k) {
            const double v = values[firstSource + p * perPoint + k];
            double& t = values[firstTarget + k];
            if (k == maxComponent) t = std::max(t, v);
            else t += v;
        }
    // A divisor of zero leaves the plain sums.
    for (int32_t k = 0; k < perPoint; ++k)
        if (k != maxComponent && divisor != 0) values[firstTarget + k] /= divisor;
}

// Counts the four-byte values an element record holds in the file, without the centroid and sum
// slots that are computed later. A type 9 record with 10 points holds 90 values, one with 4 points
// 36; a type not listed gives 0.
int32_t AlgorRes_ExpectedValues(int32_t algorType, int32_t points)
{
    switch (algorType) {
    case 1: return 2;
    case 2: return 20;
    case 3:
    case 4:
    case 6: return 28;
    case 5: return 72;
    case 9: return points == 10 ? 90 : 36;
    case 15: return 18 * points;
    default: return 0;
    }
}

// Reads the records of one group from the current file position, completes each with its centroid
// values and sums, and stores it by element. The vectors of the type must exist already for the
// values to have a data set.
bool Algor_ReadGroupValues(int32_t algorType, int32_t group, const AlgorGroupHeader& header)
{
    AlgorReaderState* s = AlgorRes_State();
    const int32_t n = header.count, points = header.points, bytes = header.pointBytes;
    int32_t plies = 1, pointsPerPly = points;
    // A laminate record holds four corner points for each ply, one ply after the other: 12 points
    // are 3 plies.
    if (algorType == 15 && points <= ALGOR_RES_MAX_LAMINATE_P) {
        plies = points / 4;
        pointsPerPly = 4;
    }
    // The group's data is passed over before giving up, so that the file stands behind it. The
    // product is formed in 64 bits because it can exceed the 32-bit range.
    if (algorType == 9 && points != 4 && points != 10) {
        Msg_Print(MSGF_ERROR, ALGOR_RES_MSG_GROUP_MISMATCH, static_cast<long>(group));
        Algor_SkipBytes(static_cast<int64_t>(n) * points * bytes);
        return false;
    }
    if (points == 0) return true;
    const int32_t count = AlgorResSlotCount(algorType);
    const std::vector<int32_t>& list = s->slotLists[algorType];
    const size_t recordBytes = static_cast<size_t>(pointsPerPly) * bytes;
    // One ply's record must hold no more than ALGOR_RES_SLOTS values, as each goes into its own
    // slot of v.
    const int32_t m = static_cast<int32_t>(recordBytes / 4);
    // The group's values go to the store as whole columns: a batch for each ply and each of the
    // two runs of slots an element stores.
    std::vector<IfaceColumns> batches(2 * static_cast<size_t>(plies));
    // Every exit once rows may be waiting goes through here, so rows gathered before a failure are
    // still flushed. A failed flush turns success into failure, never the reverse.
    auto finish = [&batches](bool result) {
        for (IfaceColumns& b : batches)
            if (!IfaceCol_Flush(&b)) result = false;
        return result;
    };
    // The columns of a batch depend on the type, the ply and the centroid choice, not on the
    // element, so a new start is due only at its first row.
    auto put = [&](size_t batch, int32_t element, int32_t columns, const int32_t* sets, const double* values) {
        IfaceColumns& b = batches[batch];
        if (columns <= 0) return true;
        if (b.dataSets.size() != static_cast<size_t>(columns) || !std::equal(sets, sets + columns, b.dataSets.begin()))
            if (!IfaceCol_Start(&b, columns, sets)) return false;
        return IfaceCol_AddRow(&b, element, values);
    };
    // Each ply's data sets by slot; plies beyond the model's laminates (or a type without a list)
    // have no vectors.
    std::vector<int32_t> plySets(static_cast<size_t>(plies) * ALGOR_RES_SLOTS, 0);
    // Spreads the packed list, count entries a ply, into rows of ALGOR_RES_SLOTS, so that a value
    // and its data set share the same index.
    for (int32_t ply = 1; ply <= plies; ++ply) {
        const size_t base = static_cast<size_t>(ply - 1) * count;
        for (int32_t k = 0; k < count && base + k < list.size(); ++k)
            plySets[static_cast<size_t>(ply - 1) * ALGOR_RES_SLOTS + k] = list[base + k];
    }
    // The group's elements and topologies by position, found once.
    const auto elementsAt = s->groupElements.find(group);
    const auto topologiesAt = s->groupTopologies.find(group);
    const std::vector<int32_t>* ids = elementsAt == s->groupElements.end() ? nullptr : &elementsAt->second;
    const std::vector<int32_t>* topologies =
        topologiesAt == s->groupTopologies.end() ? nullptr : &topologiesAt->second;
    // The records are read many elements at a time: a file read a record would cost more than the
    // record's values.
    const size_t elementBytes = recordBytes * static_cast<size_t>(plies);
    // The inner maximum prevents a division by zero for empty records, the outer one keeps at
    // least one element in a block. Three laminate plies of 288 bytes make 864 bytes an element
    // and 75 elements a block.
    const size_t blockElements = std::max<size_t>(1, ALGOR_RES_BLOCK_BYTES / std::max<size_t>(elementBytes, 1));
    std::vector<uint8_t> block(blockElements * elementBytes);
    size_t blockHeld = 0, blockNext = 0;  // elements read into the block, and the next of them to use
    bool blockShort = false;              // the file ended within the block
    for (int32_t i = 1; i <= n; ++i) {
        const size_t at = static_cast<size_t>(i - 1);
        const int32_t element = ids != nullptr && at < ids->size() ? (*ids)[at] : 0;
        // Values are matched to elements by position alone, so a position without an element ends
        // the group.
        if (element <= 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_RES_MSG_NO_ELEMENT, static_cast<long>(group), static_cast<long>(i),
                      Shell_EntityTypeName(DBT_ELEMENT));
            return finish(false);
        }
        // An unknown topology becomes -1 and is treated as having all its corners.
        const int32_t topology = topologies != nullptr && at < topologies->size() ? (*topologies)[at] : -1;
        if (blockNext == blockHeld) {
            // The whole elements of a short block have been used by now; only then does the early
            // end of the file count as a failure.
            if (blockShort) return finish(false);
            // The last block asks only for the elements left, so the read does not run into the
            // next group.
            const size_t count = std::min(blockElements, static_cast<size_t>(n - i + 1));
            const size_t want = count * elementBytes;
            const size_t got = static_cast<size_t>(AlgorRes_ReadSome(block.data(), static_cast<int64_t>(want)));
            blockShort = got < want;
            // An element cut off by the end of the file is not counted. Empty records need no
            // bytes, so all the elements asked for count as held.
            blockHeld = elementBytes == 0 ? count : got / elementBytes;
            blockNext = 0;
            if (blockHeld == 0) return finish(false);
        }
        const uint8_t* elementRaw = block.data() + blockNext++ * elementBytes;
        for (int32_t ply = 1; ply <= plies; ++ply) {
            const int32_t* dataSets = plySets.data() + static_cast<size_t>(ply - 1) * ALGOR_RES_SLOTS;
            // Cleared anew for each ply, because the averaging adds to the target slots.
            double v[ALGOR_RES_SLOTS] = {};
            const uint8_t* raw = elementRaw + static_cast<size_t>(ply - 1) * recordBytes;
            for (int32_t k = 0; k < m; ++k) v[k] = AlgorRes_F32(raw + 4 * k);
            // The run of slots to store, as start and length. The second run is needed only for
            // plate centroids.
            int32_t first = 0, stored = m;
            int32_t first2 = 0, stored2 = 0;
            const bool centroids = s->centroidsOnly != 0;
            switch (algorType) {
            case 3:
            case 4:
            case 6: {
                int32_t cu = 4;
                // A triangle still has four corner places in its record. The fourth is cleared and
                // the divisor becomes 3, so whatever it held stays out of the mean.
                if (topology == TOPO_TRIA3) {
                    std::fill(v + 21, v + 28, 0.0);
                    cu = 3;
                }
                Algor_AverageCorners(7, 4, cu, 0, 28, -1, v);
                if (algorType != 6) {
                    first = centroids ? 28 : 0;
                    stored = centroids ? 7 : 35;
                    break;
                }
                // With membrane 10 and bending 4 the two sums are 14 and 6. This must follow the
                // clearing of a triangle's fourth corner, whose sums then are zero and fit the
                // divisor 3.
                for (int32_t j = 0; j < 4; ++j) {
                    const int32_t a = 7 * j, w = 35 + 6 * j;
                    for (int32_t k = 0; k < 3; ++k) {
                        v[w + k] = v[a + k] + v[a + 3 + k];
                        v[w + 3 + k] = v[a + k] - v[a + 3 + k];
                    }
                }
                Algor_AverageCorners(6, 4, cu, 35, 59, -1, v);
                // The centroid values lie in slots 28 to 34 and their sums in 59 to 64, with the
                // corner sums between them, so they are stored as two runs.
                if (centroids) {
                    first = 28;
                    stored = 7;
                    first2 = 59;
                    stored2 = 6;
                } else {
                    stored = 65;
                }
                break;
            }
            case 5: {
                int32_t cu = 8;
                // A wedge leaves corners 4 and 8 of the eight unused, which are slots 27 to 35 and
                // 63 to 71. The other six make the mean.
                if (topology == TOPO_WEDGE6) {
                    std::fill(v + 27, v + 36, 0.0);
                    std::fill(v + 63, v + 72, 0.0);
                    cu = 6;
                }
                Algor_AverageCorners(9, 8, cu, 0, 72, -1, v);
                first = centroids ? 72 : 0;
                stored = centroids ? 9 : 81;
                break;
            }
            case 9:
                // With 10 points the values behind the fourth corner fill the slots meant for the
                // centroid. They must be cleared before averaging or they would be added to the
                // mean.
                if (points == 10) std::fill(v + 36, v + ALGOR_RES_SLOTS, 0.0);
                Algor_AverageCorners(9, 4, 4, 0, 36, -1, v);
                first = centroids ? 36 : 0;
                stored = centroids ? 9 : 42;
                break;
            case 15: {
                int32_t cu = 4;
                if (topology == TOPO_TRIA3) {
                    std::fill(v + 54, v + 72, 0.0);
                    cu = 3;
                }
                // Component 6, the failure index, keeps the largest corner value; the other 17 are
                // averaged.
                Algor_AverageCorners(18, 4, cu, 0, 72, 6, v);
                first = centroids ? 72 : 0;
                stored = centroids ? 18 : 90;
                break;
            }
            default: break;  // trusses and beams: the values as they are
            }
            // Keeps the run within v and within the ply's row of data sets.
            stored = std::min(stored, ALGOR_RES_SLOTS - first);
            // Each ply owns two neighbouring batches, so ply 3 uses 4 and, for a second run, 5.
            const size_t batch = 2 * static_cast<size_t>(ply - 1);
            if (!put(batch, element, stored, dataSets + first, v + first)) return finish(false);
            if (stored2 > 0 && !put(batch + 1, element, stored2, dataSets + first2, v + first2)) return finish(false);
        }
    }
    return finish(true);
}

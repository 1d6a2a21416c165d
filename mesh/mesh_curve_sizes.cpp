// Curve mesh words, custom mesh intervals, default and point sizes in the model.
#include "mesh/mesh_curve_sizes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "mesh/mesh_size_word.h"

namespace {

// Byte offsets into the model header; the size and minimum functions below copy the values by
// these offsets, so they must follow its layout.
constexpr int32_t HEADER_DEFAULT_MESH_SIZE = 4576;  // double
constexpr int32_t HEADER_MIN_ELEMENTS = 4628;       // 32-bit
constexpr int32_t MSG_TABLE_FULL = 10997;
constexpr int32_t MSG_DELETE_FINAL = 10998;
constexpr int32_t MSG_TOO_MANY_EXPANDED = 10999;
constexpr double MATCH_END_GAP = 0.0005;
constexpr int32_t MSG_CUSTOM_DAMAGED = 10481;
constexpr double SAME_LOCATION = 0.00001;
// Index of the last slot, and so also the number of slots that can be moved by one when a point is
// inserted or deleted.
constexpr int32_t LAST = CURVE_MESH_SEGMENTS_MAX - 1;

void DeleteCustom(int32_t curveId)
{
    int32_t id = curveId;
    if (Db_RecordExists(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, id)) Db_Delete(DBT_CURVE_MESH_SEGMENTS, id);
}

// The single interval a curve without a custom mesh stands for.
void DefaultInterval(const CurveRecord& c, CurveMeshSegmentsRecord* rec)
{
    // One interval from 0 to 1 with the curve's own word and bias. A curve with no size counts as
    // one element, and a stored bias of 0 means 1; the custom flag belongs to the curve and is
    // taken off.
    std::memset(rec, 0, sizeof *rec);
    const int32_t word = c.meshDivisions & ~CURVE_MESH_CUSTOM;
    rec->word[0] = word != 0 ? word : 1;
    rec->bias[0] = c.meshBias == 0.0f ? 1.0f : c.meshBias;
    rec->end[0] = 1.0f;
}

// Index of the final interval (location 1.0), or -1.
int32_t FinalSlot(const CurveMeshSegmentsRecord& rec)
{
    // Intervals lie in rising order of their ends and the unused slots hold 0, so the first end at
    // 1.0 closes the mesh. On -1 the loops that run up to this slot do nothing.
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++)
        if (rec.end[s] >= 1.0f) return s;
    return -1;
}

bool SetCustomBit(int32_t curveId, CurveRecord* c)
{
    // The whole curve is written as the caller holds it, so c must be a current copy.
    c->meshDivisions |= CURVE_MESH_CUSTOM;
    return Db_Write(curveId, c);
}

}  // namespace

bool Mesh_SetCurveSize(int32_t curveId, int32_t word, double bias)
{
    CurveRecord c;
    if (!Db_Read(curveId, &c)) return false;
    c.meshDivisions = word & ~CURVE_MESH_CUSTOM;
    c.meshBias = static_cast<float>(bias);
    // The curve is written without its custom flag before the intervals are deleted. If the write
    // fails, flag and intervals still belong together.
    if (!Db_Write(curveId, &c)) return false;
    DeleteCustom(curveId);
    return true;
}

bool Mesh_ReadCustomMesh(int32_t curveId, CurveMeshSegmentsRecord* rec)
{
    int32_t id = curveId;
    if (!Db_Read(id, rec)) return false;
    // A missing record fails quietly, while one that is there but has no usable intervals is also
    // reported.
    const bool ok = Curve_CustomSegmentCount(rec) > 0;
    if (!ok) Msg_Print(MSGF_ERROR, MSG_CUSTOM_DAMAGED, static_cast<long>(curveId));
    return ok;
}

bool Mesh_AddMeshPoint(int32_t curveId, double x, int32_t count, int32_t spacing, double bias, int32_t symmetric,
                       int32_t geometric, int32_t* index)
{
    CurveRecord c;
    if (!Db_Read(curveId, &c)) return false;
    CurveMeshSegmentsRecord rec;
    // A curve with no readable custom mesh starts from its single default interval, so the first
    // point added splits the whole curve.
    if (!((c.meshDivisions & CURVE_MESH_CUSTOM) && Mesh_ReadCustomMesh(curveId, &rec))) DefaultInterval(c, &rec);
    int32_t slot = -1;
    // A location within 0.00001 of an existing end changes that interval instead of adding one
    // beside it.
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX && slot < 0; s++)
        if (rec.end[s] - x < SAME_LOCATION && x - rec.end[s] < SAME_LOCATION) slot = s;
    if (slot < 0) {
        int32_t at = 0;
        for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++)
            if (rec.end[s] > x) {
                at = s;
                break;
            }
        // The final interval already sits in the last slot, and the shift below would push it out
        // of the table.
        if (rec.end[LAST] >= 1.0f) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TABLE_FULL);
            return false;
        }
        // The later slots move up to make room. Ends 0.5 and 1 with x = 0.25 become 0.25, 0.5 and
        // 1: the new slot describes 0 to 0.25, and the old first interval keeps its word for what
        // is left of it.
        std::memmove(&rec.word[at + 1], &rec.word[at], sizeof(int32_t) * (LAST - at));
        std::memmove(&rec.bias[at + 1], &rec.bias[at], sizeof(float) * (LAST - at));
        std::memmove(&rec.end[at + 1], &rec.end[at], sizeof(float) * (LAST - at));
        slot = at;
    }
    int32_t word;
    Mesh_CombineOptionBits(count, spacing, symmetric, geometric, &word);
    rec.word[slot] = word;
    rec.end[slot] = static_cast<float>(x);
    rec.bias[slot] = static_cast<float>(bias);
    // All intervals share one spacing.
    const int32_t final = FinalSlot(rec);
    for (int32_t s = 0; s <= final; s++) rec.word[s] = (rec.word[s] & ~0x000F0000) | (spacing & CURVE_MESH_BY_LENGTH);
    // Intervals first, flag second: if the second write fails, an unflagged curve is still read by
    // its own word.
    if (!Db_Write(curveId, &rec)) return false;
    if (!SetCustomBit(curveId, &c)) return false;
    *index = slot;
    return true;
}

bool Mesh_DeleteMeshPoint(int32_t curveId, int32_t index)
{
    CurveRecord c;
    CurveMeshSegmentsRecord rec;
    if (index < 0 || index > LAST || !Db_Read(curveId, &c) || !Mesh_ReadCustomMesh(curveId, &rec)) return false;
    // Removing an inner point lets the next interval reach back over the gap. Ends 0.25, 0.5 and 1
    // without the first become 0.5 and 1, and the interval up to 0.5 keeps its own count.
    if (rec.end[index] < 1.0f) {
        std::memmove(&rec.word[index], &rec.word[index + 1], sizeof(int32_t) * (LAST - index));
        std::memmove(&rec.bias[index], &rec.bias[index + 1], sizeof(float) * (LAST - index));
        std::memmove(&rec.end[index], &rec.end[index + 1], sizeof(float) * (LAST - index));
        // The shift leaves the last slot in the table twice, so the copy at the end is emptied.
        rec.word[LAST] = 0;
        rec.bias[LAST] = 0.0f;
        rec.end[LAST] = 0.0f;
        return Db_Write(curveId, &rec);
    }
    // The end at 1.0 can go only when it is the sole interval. Then the custom mesh goes as a
    // whole and the curve is left with no size.
    if (index != 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DELETE_FINAL);
        return false;
    }
    c.meshDivisions = 0;
    if (!Db_Write(curveId, &c)) return false;
    DeleteCustom(curveId);
    return true;
}

bool Mesh_EqualCustomMesh(int32_t curveId, int32_t n)
{
    CurveRecord c;
    BsplineRecord b;
    if (n < 2 || n > CURVE_MESH_SEGMENTS_MAX || !Curve_ReadById(curveId, &c, &b)) return false;
    const BsplineRecord* bp = c.kind == CURVE_BSPLINE ? &b : nullptr;
    double params[CURVE_MESH_SEGMENTS_MAX + 1];
    for (int32_t k = 0; k <= n; k++) params[k] = static_cast<double>(k) / n;
    // Mode 1 turns fractions of length into curve parameters. For n = 4 the fractions 0, 0.25,
    // 0.5, 0.75 and 1 go in, and the same array comes back with the parameters.
    Curve_EvenParams(1, &c, bp, n + 1, params);
    CurveMeshSegmentsRecord rec;
    std::memset(&rec, 0, sizeof rec);
    for (int32_t k = 0; k < n; k++) {
        rec.word[k] = 1;
        rec.bias[k] = 1.0f;
        // The last end is set to exactly 1, because a value rounded to just below it would leave
        // the mesh without a final interval.
        rec.end[k] = k == n - 1 ? 1.0f : static_cast<float>(params[k + 1]);
    }
    if (!Db_Write(curveId, &rec)) return false;
    return SetCustomBit(curveId, &c);
}

void Mesh_GetDefaultSize(double* size, int32_t* minimum)
{
    const uint8_t* h = reinterpret_cast<const uint8_t*>(Db_Header());
    std::memcpy(size, h + HEADER_DEFAULT_MESH_SIZE, sizeof *size);
    std::memcpy(minimum, h + HEADER_MIN_ELEMENTS, sizeof *minimum);
}

void Mesh_SetDefaultSize(double size, int32_t minimum)
{
    uint8_t* h = reinterpret_cast<uint8_t*>(Db_Header());
    std::memcpy(h + HEADER_DEFAULT_MESH_SIZE, &size, sizeof size);
    std::memcpy(h + HEADER_MIN_ELEMENTS, &minimum, sizeof minimum);
}

int32_t Mesh_SetPointSizes(const int32_t* pointIds, int32_t count, double size)
{
    int32_t written = 0;
    for (int32_t k = 0; k < count; k++) {
        PointRecord p;
        int32_t id = pointIds[k];
        if (!Db_Read(id, &p)) continue;
        p.meshSize = size;
        // Set again so that the write goes to the listed point, whatever the read left in id.
        id = pointIds[k];
        if (Db_Write(id, &p)) written++;
    }
    return written;
}

// Gives the node locations along the curve, both ends included, so four elements give five values.
// A curve without divisions yields an empty list and still returns true.
bool Mesh_CurveNodeParams(int32_t curveId, std::vector<double>* params)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    const BsplineRecord* bp = c.kind == CURVE_BSPLINE ? &b : nullptr;
    int32_t n = 0, centre = 0, kind = 0;
    double bias = 1.0;
    double* array = nullptr;
    Curve_MeshDivisions(curveId, &c, bp, false, &n, &bias, &centre, &kind, &array);
    params->clear();
    if (n < 2) {
        Curve_FreeDivisions(&array);
        return true;
    }
    for (int32_t k = 0; k < n; k++)
        params->push_back(array != nullptr ? array[k] : Curve_BiasedParam(k, n, bias, centre, kind, nullptr));
    Curve_FreeDivisions(&array);
    return true;
}

bool Mesh_ExpandCustomMesh(int32_t curveId)
{
    CurveRecord c;
    if (!Db_Read(curveId, &c)) return false;
    CurveMeshSegmentsRecord rec;
    if ((c.meshDivisions & CURVE_MESH_CUSTOM) == 0 || !Mesh_ReadCustomMesh(curveId, &rec)) {
        DefaultInterval(c, &rec);
        // Stored before the nodes are asked for, because Mesh_CurveNodeParams reads the curve from
        // the model by its id and not from these local copies.
        if (!Db_Write(curveId, &rec) || !SetCustomBit(curveId, &c)) return false;
    }
    std::vector<double> nodes;
    if (!Mesh_CurveNodeParams(curveId, &nodes)) return false;
    if (nodes.size() > static_cast<size_t>(CURVE_MESH_SEGMENTS_MAX)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_MANY_EXPANDED);
        return false;
    }
    // The record is built anew with one element to an interval and no spacing flag, so the ends
    // are plain parameters. Five nodes give four intervals, and the node at 0 is not stored.
    std::memset(&rec, 0, sizeof rec);
    const int32_t elements = static_cast<int32_t>(nodes.size()) - 1;
    for (int32_t k = 0; k < elements; k++) {
        rec.word[k] = 1;
        rec.bias[k] = 1.0f;
        rec.end[k] = k == elements - 1 ? 1.0f : static_cast<float>(nodes[static_cast<size_t>(k) + 1]);
    }
    return Db_Write(curveId, &rec);
}

bool Mesh_FillCustomMesh(int32_t curveId, double h)
{
    CurveRecord c;
    BsplineRecord b;
    // Written as a negated test so that a size that is not a number is refused too.
    if (!(h > 0.0) || !Curve_ReadById(curveId, &c, &b)) return false;
    const BsplineRecord* bp = c.kind == CURVE_BSPLINE ? &b : nullptr;
    CurveMeshSegmentsRecord rec;
    if (!((c.meshDivisions & CURVE_MESH_CUSTOM) && Mesh_ReadCustomMesh(curveId, &rec))) DefaultInterval(c, &rec);
    double from = 0.0;
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++) {
        const double to = rec.end[s];
        int32_t count = 1;
        // The interval's length over h, rounded, but at least one element: 10 over 3 gives 3, and
        // 1 over 3 gives 1. The quotient is held in 64 bits until it has been clamped.
        Mesh_ClampCount(
            std::max<int64_t>(1, static_cast<int64_t>(std::llround(Curve_LengthBetween(&c, bp, from, to) / h))),
            &count);
        // Only the count is replaced; the interval's spacing flags, bias and end stay.
        rec.word[s] = (rec.word[s] & ~CURVE_MESH_COUNT_MASK) | count;
        if (rec.end[s] >= 1.0f) break;
        from = to;
    }
    if (!Db_Write(curveId, &rec)) return false;
    return SetCustomBit(curveId, &c);
}

bool Mesh_MatchCurveMesh(int32_t curveId, int32_t sourceList)
{
    CurveRecord target;
    BsplineRecord tb;
    if (!Curve_ReadById(curveId, &target, &tb)) return false;
    const BsplineRecord* tbp = target.kind == CURVE_BSPLINE ? &tb : nullptr;
    target.meshDivisions |= CURVE_MESH_CUSTOM;
    if (!Db_Write(curveId, &target)) return false;
    bool cleared = false;
    for (int32_t src = IdList_Next(DBT_ID_BITS, sourceList, -1); Id_IsValid(src);
         src = IdList_Next(DBT_ID_BITS, sourceList, src)) {
        CurveRecord sc;
        BsplineRecord sb;
        // A source with neither a count nor a custom mesh has no nodes to pass on.
        if (!Curve_ReadById(src, &sc, &sb) || (sc.meshDivisions & (CURVE_MESH_COUNT_MASK | CURVE_MESH_CUSTOM)) == 0)
            continue;
        const BsplineRecord* sbp = sc.kind == CURVE_BSPLINE ? &sb : nullptr;
        std::vector<double> nodes;
        if (!Mesh_CurveNodeParams(src, &nodes)) continue;
        for (double t : nodes) {
            double at[3];
            if (!Curve_EvalPoint(&sc, sbp, t, at)) continue;
            const double u = Curve_NearestParam(&target, tbp, at);
            // Nodes that land within 0.0005 of the target's ends are dropped, since the ends are
            // nodes already. The negated form also drops a parameter that is not a number.
            if (!(u > MATCH_END_GAP && u < 1.0 - MATCH_END_GAP)) continue;
            // The old intervals go only once there is a first node to put in their place, and only
            // once, so that the nodes of several sources add up.
            if (!cleared) {
                DeleteCustom(curveId);
                cleared = true;
            }
            int32_t index;
            if (!Mesh_AddMeshPoint(curveId, u, 1, 0, 1.0, 0, 0, &index)) break;
        }
        int32_t index;
        // Resets the last interval to one element. A target of 8 elements given a node at 0.5 has
        // 1 up to there and still 8 after it; this call turns the 8 into 1.
        if (!Mesh_AddMeshPoint(curveId, 1.0, 1, 0, 1.0, 0, 0, &index)) return false;
    }
    return true;
}

bool Mesh_ConvertCustomSpacing(int32_t curveId, int32_t byLength)
{
    CurveRecord c;
    BsplineRecord b;
    CurveMeshSegmentsRecord rec;
    if (!Curve_ReadById(curveId, &c, &b) || (c.meshDivisions & CURVE_MESH_CUSTOM) == 0 ||
        !Mesh_ReadCustomMesh(curveId, &rec))
        return false;
    const int32_t wanted = byLength & CURVE_MESH_BY_LENGTH;
    // The first interval speaks for the others, as they share one spacing. False here means that
    // there was nothing to convert.
    if ((rec.word[0] & CURVE_MESH_BY_LENGTH) == wanted) return false;
    const BsplineRecord* bp = c.kind == CURVE_BSPLINE ? &b : nullptr;
    double values[CURVE_MESH_SEGMENTS_MAX];
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++) values[s] = rec.end[s];
    // Mode 0 turns parameters into fractions of length, mode 1 the reverse. The whole table goes
    // in, and the results for unused slots are ignored below.
    Curve_EvenParams(wanted != 0 ? 0 : 1, &c, bp, CURVE_MESH_SEGMENTS_MAX, values);
    // Found before the ends are rewritten, so that the final one can be kept at exactly 1.0.
    const int32_t final = FinalSlot(rec);
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++) {
        if (rec.end[s] == 0.0f) continue;  // unused slots stay empty
        rec.end[s] = s == final ? 1.0f : static_cast<float>(values[s]);
    }
    for (int32_t s = 0; s <= final; s++) rec.word[s] = (rec.word[s] & ~CURVE_MESH_BY_LENGTH) | wanted;
    return Db_Write(curveId, &rec);
}

// The records the mesh-control commands write: sizes along curves, mapped divisions of three- and
// four-sided surfaces, mesh points on surfaces and the approach of surfaces.
#include "mesh/mesh_control_records.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_size_word.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_SKIP_MAPPED = 11055, MSG_TOO_MANY_POINTS = 11030;
// Tested before any id is copied into the record's point array.
constexpr int32_t MAX_SURFACE_POINTS = 150;

bool PointXyz(int32_t id, double xyz[3])
{
    PointRecord p;
    if (id == 0 || !MeshAttr_ReadMain(DBT_POINT, id, &p)) return false;
    xyz[0] = p.x;
    xyz[1] = p.y;
    xyz[2] = p.z;
    return true;
}

// A solid face whose parameters collapse to a pole (a cone's apex, a sphere's pole) has the given
// corner nearest that pole as its first corner: the apex of three-corner and fan meshes.
void PoleToFirstCorner(SurfaceRecord* s)
{
    // The face handle belongs to one engine, so that engine must be the current one before its
    // table is fetched. If it lacks either function, or the face has no pole, the corners stay as
    // they are.
    Kernel_Select(s->engineIndex);
    const SolidEngine* e = Kernel_Current();
    double pole = 0.0;
    uint8_t poleInU = 0;
    if (e == nullptr || e->faceHasPole == nullptr || e->uvToXYZ == nullptr ||
        !e->faceHasPole(s->faceHandle, &pole, &poleInU))
        return;
    double at[3];
    // The pole fixes one parameter only. The other can be 0, since along a collapsed side each of
    // its values gives the same point.
    if (!e->uvToXYZ(s->faceHandle, poleInU ? pole : 0.0, poleInU ? 0.0 : pole, at)) return;
    int32_t nearest = -1;
    double best = 9.99e30;
    for (int32_t i = 0; i < 4; i++) {
        double p[3];
        if (!PointXyz(s->meshCorner[i], p)) continue;
        // The squared distance is enough to find the nearest corner, and empty corner slots were
        // passed over by PointXyz.
        const double d = (p[0] - at[0]) * (p[0] - at[0]) + (p[1] - at[1]) * (p[1] - at[1]) + (p[2] - at[2]) * (p[2] - at[2]);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest > 0) std::swap(s->meshCorner[0], s->meshCorner[nearest]);
}

}  // namespace

bool MeshAttr_ReadMain(int32_t type, int32_t id, void* rec)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, rec, DB_ALL_RECORD);
}

bool MeshAttr_WriteMain(int32_t type, int32_t id, void* rec)
{
    int32_t key = id;
    return Db_WriteBytes(type, key, rec, DB_ALL_RECORD);
}

// Solid faces get their curves from the engine's loop, other surfaces from the four slots of their
// own record; boundary surfaces are refused. When the result is false the output arrays may be
// partly filled and must not be used.
bool Mesh_MappedCurves(int32_t surfaceId, int32_t curves[4], bool reversed[4], int32_t* count, bool* silent)
{
    if (silent != nullptr) *silent = false;
    SurfaceRecord s;
    if (!MeshAttr_ReadMain(DBT_SURFACE, surfaceId, &s) || s.kind == SURF_BOUNDARY) return false;
    if (s.kind == SURF_SOLID_FACE) {
        int32_t flag = 0, loops = 0, n = 0;
        int32_t* list = nullptr;
        if (!Surf_GetOrientedCurves(surfaceId, &flag, &loops, &n, &list)) {
            if (silent != nullptr) *silent = true;
            return false;
        }
        // One loop of three or four signed curves, closed by a 0 entry.
        int32_t used = 0;
        // Counting stops at 5, which is enough to tell a longer loop from one of four: six curves
        // give 5 and are refused below.
        for (int32_t k = 0; k < n && list[k] != 0 && used < 5; k++) used++;
        const bool ok = loops == 1 && (used == 3 || used == 4);
        for (int32_t k = 0; ok && k < used; k++) {
            // The sign carries the direction, so an entry of -27 is curve 27 run backwards.
            curves[k] = list[k] < 0 ? -list[k] : list[k];
            reversed[k] = list[k] < 0;
        }
        // Freed before the result is looked at, so that refusal and success both release the list.
        Surf_FreeCurves(flag, list);
        if (!ok) return false;
        *count = used;
        for (int32_t k = used; k < 4; k++) curves[k] = 0, reversed[k] = false;
        return true;
    }
    int32_t used = 0;
    // An empty slot keeps its place, so a surface with three curves may have its 0 in any of the
    // four. Callers have to walk all four slots and skip zeros instead of stopping at count.
    for (int32_t k = 0; k < 4; k++) {
        curves[k] = s.curve[k];
        reversed[k] = s.reversed[k] != 0;
        if (s.curve[k] != 0) used++;
    }
    *count = used;
    return used == 3 || used == 4;
}

bool Mesh_ApplySizeRequest(int32_t curveId, const MeshSizeRequest& r)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    int32_t count = r.count & CURVE_MESH_COUNT_MASK;
    // The element size is used only when no count was given; a count in the request wins over it.
    if (r.count == 0 && r.elementSize > 0.0) {
        const BsplineRecord* bp = c.kind == CURVE_BSPLINE ? &b : nullptr;
        double angle = 0.0;
        // Only arcs have an angle to pass on; other kinds, and an arc whose geometry cannot be
        // worked out, go in with 0.
        if (c.kind == CURVE_ARC) {
            double n[3], pc[3], s[3], e[3], radius;
            if (!Curve_ArcGeometry(&c, n, pc, s, e, &angle, &radius)) angle = 0.0;
        }
        const MeshSizeMinimums minimums{r.minLines, r.minClosed, r.minOther};
        count = Mesh_CountForElementSize(c.kind, Curve_Length(&c, bp, false), angle, r.elementSize, minimums);
    }
    int32_t word = 0;
    // With no count the word stays 0, which clears the curve's size and drops the spacing flags
    // with it.
    if (count > 0) Mesh_CombineOptionBits(count, r.spacing, r.symmetric, r.geometric, &word);
    return Mesh_SetCurveSize(curveId, word, r.bias);
}

bool Mesh_SetMappedDivisions(int32_t surfaceId, const MeshSizeRequest& r)
{
    int32_t curves[4], count = 0;
    bool reversed[4];
    SurfaceRecord s;
    if (!MeshAttr_ReadMain(DBT_SURFACE, surfaceId, &s)) return false;
    bool silent = false;
    if (!Mesh_MappedCurves(surfaceId, curves, reversed, &count, &silent)) {
        // Only boundary surfaces and solid faces are reported, and not when the face's curve list
        // was unavailable.
        if (!silent && (s.kind == SURF_BOUNDARY || s.kind == SURF_SOLID_FACE))
            Msg_Print(MSGF_ERROR, MSG_SKIP_MAPPED, Shell_EntityTypeName(DBT_SURFACE), static_cast<long>(surfaceId));
        return false;
    }
    // A bias of zero or less means none and becomes 1, which also keeps the reciprocals below from
    // dividing by zero.
    const double b1 = r.bias < 1e-15 ? 1.0 : r.bias, b2 = r.bias2 < 1e-15 ? 1.0 : r.bias2;
    const int32_t counts[4] = {r.count, r.count2, r.count, r.count2};
    // Opposite sides share a count but run opposite ways round the surface, so the second takes
    // the reciprocal. With a bias of 2, slot 0 gets 2 and slot 2 gets 0.5; if the curve in slot 2
    // is reversed, it is turned back to 2.
    const double biases[4] = {b1, b2, 1.0 / b1, 1.0 / b2};
    for (int32_t k = 0; k < 4; k++) {
        CurveRecord c;
        // The curve is read only to see that it exists; the record itself is not used.
        if (curves[k] == 0 || !MeshAttr_ReadMain(DBT_CURVE, curves[k], &c)) continue;
        int32_t word = 0;
        if (counts[k] > 0) Mesh_ClampCount(counts[k], &word);
        Mesh_SetCurveSize(curves[k], word, reversed[k] ? 1.0 / biases[k] : biases[k]);
    }
    return true;
}

bool Mesh_SetSurfaceMeshPoints(int32_t surfaceId, const int32_t* pointIds, int32_t count)
{
    if (count > MAX_SURFACE_POINTS) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_MANY_POINTS, static_cast<long>(MAX_SURFACE_POINTS));
        return false;
    }
    int32_t key = surfaceId;
    if (count <= 0) {
        if (Db_RecordExists(DBT_HARD_POINTS, SET_MAIN, surfaceId)) Db_Delete(DBT_HARD_POINTS, key);
        return true;
    }
    HardPointsRecord rec;
    // Slots beyond count must be zero, and only the filled ones are sorted, so the zeros stay
    // behind the ids.
    std::memset(&rec, 0, sizeof rec);
    std::copy(pointIds, pointIds + count, rec.point);
    std::sort(rec.point, rec.point + count);
    return Db_Write(key, &rec);
}

bool Mesh_SetApproach(int32_t surfaceId, const SurfaceRecord& edited, int32_t* skipped)
{
    SurfaceRecord s;
    if (!MeshAttr_ReadMain(DBT_SURFACE, surfaceId, &s)) return false;
    const int32_t code = edited.meshApproach;
    const bool link = code == APPROACH_LINK_TO_SURFACE;
    // For a link, the first corner slot is what the link check gets as the other surface. If the
    // check refuses, the surface's own approach block is kept.
    if (!link || Mesh_CheckSlaveLinks(surfaceId, edited.meshCorner[0], true)) {
        // The block is copied by position, 20 bytes from offset 56, and the other fields stay as
        // stored. A change in the layout of SurfaceRecord has to keep this range in step.
        std::memcpy(reinterpret_cast<uint8_t*>(&s) + 56, reinterpret_cast<const uint8_t*>(&edited) + 56, 20);
    }
    // The range test relies on the mapped approaches having consecutive codes.
    if (code >= APPROACH_MAPPED_FOUR_CORNER && code <= APPROACH_MAPPED_THREE_CORNER_FAN) {
        int32_t engineFlag = 0, count = 0;
        int32_t* points = nullptr;
        if (Surf_BoundaryPointList(surfaceId, &engineFlag, &count, &points)) {
            bool anyGiven = false;
            for (int32_t i = 0; i < 4; i++) {
                if (s.meshCorner[i] == 0) continue;
                anyGiven = true;
                double at[3] = {0.0, 0.0, 0.0};
                PointXyz(s.meshCorner[i], at);
                double best = 9.99e30;
                // The target position was taken before this loop, so overwriting the corner with a
                // nearer point does not shift what the next points are measured against.
                for (int32_t k = 0; k < count; k++) {
                    double p[3];
                    if (!PointXyz(points[k], p)) continue;
                    const double d = (p[0] - at[0]) * (p[0] - at[0]) + (p[1] - at[1]) * (p[1] - at[1]) +
                                     (p[2] - at[2]) * (p[2] - at[2]);
                    if (d < best) {
                        best = d;
                        s.meshCorner[i] = points[k];
                    }
                }
            }
            const int32_t wanted = code == APPROACH_MAPPED_FOUR_CORNER ? 4 : 3;
            bool fits = true;
            // Without given corners the boundary points serve as corners, but only if their number
            // is exact: three points suit a three-corner approach and fill the fourth slot with 0,
            // while five leave no clear choice and the surface is skipped unwritten.
            if (!anyGiven) {
                if (count == wanted) {
                    for (int32_t i = 0; i < 4; i++) s.meshCorner[i] = i < count ? points[i] : 0;
                } else {
                    fits = false;
                }
            }
            Surf_FreePoints(engineFlag, points);
            if (!fits) {
                ++*skipped;
                return false;
            }
        }
        // Done last, because it picks among the corners as they have been settled above.
        if (s.kind == SURF_SOLID_FACE) PoleToFirstCorner(&s);
    }
    return MeshAttr_WriteMain(DBT_SURFACE, surfaceId, &s);
}

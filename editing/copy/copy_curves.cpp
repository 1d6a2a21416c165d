// The curve copy worker and the points a curve carries with it.
#include "editing/copy/copy_curves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "geometry/surf_store.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "editing/copy/copy_workers.h"

namespace {

// Copies curves, surfaces and volumes, and collects the lower entities that each of them is built
// on. Collecting runs downwards from volumes to surfaces, curves and points, while copying has to
// run upwards, because each copy worker replaces references through the map written for the level
// below. Each worker can in turn write a map from source to new ID for the next level. Two further
// functions keep arcs in shape when their points are moved individually: one notes the offsets
// from the arc centres before the copy, the other applies them to the copied points.
constexpr int32_t DBT_ARC_OFFSET = 71;
constexpr int32_t MSG_RADIAL_ARCS = 10852;

// Stored under the ID of the arc point it describes. The centre's ID is kept as a double, so it
// has to be rounded back to an integer on reading.
struct ArcOffsetRecord {
    static constexpr int32_t DB_TYPE = DBT_ARC_OFFSET;
    double centre;     // 0: ID of the arc's centre point
    double offset[3];  // 8: the point's offset from the centre
    double unused[2];  // 32
};
static_assert(sizeof(ArcOffsetRecord) == 48);

bool ReadCurvePoint(int32_t id, PointRecord* p)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, p);
}

bool ReadCurveBspline(int32_t curveId, BsplineRecord* b)
{
    // Clearing first means that a curve without a spline record yields a record full of zeros and
    // not leftover memory. Copy_CopyCurves relies on this when it passes the record on for every
    // kind of curve.
    std::memset(b, 0, sizeof *b);
    int32_t key = curveId;
    return Db_Read(key, b);
}

}  // namespace

bool Copy_AddCurvePoints(int32_t curveId, int32_t pointList)
{
    CurveRecord c{};
    int32_t key = curveId;
    // A curve that cannot be read contributes no points but is no failure; false is returned only
    // when the list cannot take a point.
    if (!Db_Read(key, &c)) return true;
    for (int32_t p : c.point)
        if (p > 0 && !IdList_Add(DBT_ID_BITS, pointList, p)) return false;
    BsplineRecord b;
    if (c.kind == CURVE_BSPLINE && ReadCurveBspline(curveId, &b)) {
        // The stored count is limited to the size of the array, so a damaged record cannot lead
        // the loop past its end.
        const int32_t n = std::clamp(b.count, 0, BSPLINE_MAX_POINTS);
        for (int32_t i = 0; i < n; ++i)
            if (b.point[i] > 0 && !IdList_Add(DBT_ID_BITS, pointList, b.point[i])) return false;
    }
    return true;
}

// The points must have been copied before, with their map in pointMapSet. Curves that cannot be
// read are skipped, whereas a failed store or map entry stops the run and leaves the copies made
// so far in place.
bool Copy_CopyCurves(int32_t list, int32_t pointMapSet, bool useCurrent, int32_t curveMapSet)
{
    // A map set of 0 or less means that no map is wanted. Otherwise the old one is emptied first,
    // so that pairs of an earlier pass cannot be looked up.
    if (curveMapSet > 0) Db_DeleteSet(DBT_ID_ORDER, curveMapSet);
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        CurveRecord c{};
        int32_t key = id;
        if (!Db_Read(key, &c)) continue;
        for (int32_t& p : c.point)
            if (p != 0) p = Copy_MapLookup(pointMapSet, p);
        BsplineRecord b;
        if (ReadCurveBspline(id, &b))
            for (int32_t& p : b.point)
                if (p != 0) p = Copy_MapLookup(pointMapSet, p);
        if (useCurrent) {
            const ModelHeader* h = Db_Header();
            c.layer = h->activeId[DBT_LAYER];
            c.color = h->defaultColor[DBT_CURVE];
            // With current settings the copy also loses the mesh size of its source; without them
            // it keeps divisions, bias, layer and colour.
            c.meshDivisions = 0;
            c.meshBias = 0;
        }
        // The counts belong to the users of the source curve. Nothing refers to the copy yet, so
        // it starts from zero.
        std::memset(c.refCount, 0, sizeof c.refCount);
        const int32_t newId = Copy_NewId(DBT_CURVE);
        if (newId <= 0 || !Ent_StoreCurve(newId, &c, &b, false)) return false;
        CurveMeshSegmentsRecord segments{};
        key = id;
        // The segment record is optional: a source without one just gives a copy without one.
        if (Db_Read(key, &segments)) {
            key = newId;
            if (!Db_Write(key, &segments)) return false;
        }
        if (curveMapSet > 0 && !Copy_MapWrite(curveMapSet, id, newId)) return false;
    }
    return true;
}

// Works in two ways. When curves are copied, the offset of each arc point is recorded for
// Copy_RestoreArcOffsets. For other types nothing is recorded, and instead each arc must be
// centred on the given centre, or the command is refused.
bool Copy_RecordArcOffsets(int32_t kind, const double centre[3], int32_t curveList, int32_t arcSet)
{
    Db_DeleteSet(DBT_ARC_OFFSET, arcSet);
    for (int32_t id = IdList_Next(DBT_ID_BITS, curveList, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, curveList, id)) {
        CurveRecord c{};
        int32_t key = id;
        if (!Db_Read(key, &c)) continue;
        if (c.kind != CURVE_ARC && c.kind != CURVE_CIRCLE) continue;
        PointRecord mid{};
        if (!ReadCurvePoint(c.point[0], &mid)) continue;
        if (kind != DBT_CURVE) {
            // The tolerance absorbs rounding in the stored coordinates; an arc centre further than
            // 1e-8 from the given centre ends the check with a message.
            if (std::hypot(mid.x - centre[0], mid.y - centre[1], mid.z - centre[2]) > 1e-8) {
                Msg_Print(0x140, MSG_RADIAL_ARCS);
                return false;
            }
            continue;
        }
        // Slot 0 is the centre itself, so the offsets start at slot 1. A centre at (5, 0, 0) and a
        // point at (7, 0, 0) give the offset (2, 0, 0).
        for (int k = 1; k < CURVE_POINT_SLOTS; ++k) {
            PointRecord p{};
            if (c.point[k] == 0 || !ReadCurvePoint(c.point[k], &p)) continue;
            ArcOffsetRecord r{static_cast<double>(c.point[0]), {p.x - mid.x, p.y - mid.y, p.z - mid.z}, {0, 0}};
            int32_t rk = c.point[k];
            if (!Db_Write(rk, &r, arcSet)) return false;
        }
    }
    return true;
}

// Has to run after the points were copied and mapped, since it corrects positions that already
// exist. If the centre from the example above was copied to (15, 0, 0), the point's copy is put at
// (17, 0, 0), and the radius stays 2.
void Copy_RestoreArcOffsets(int32_t pointMapSet, int32_t arcSet)
{
    for (int32_t p : Db_Ids(DBT_ARC_OFFSET, arcSet)) {
        ArcOffsetRecord r{};
        int32_t key = p;
        if (!Db_Read(key, &r, arcSet)) continue;
        const int32_t centre = static_cast<int32_t>(std::lround(r.centre));
        const int32_t centreCopy = Copy_MapLookup(pointMapSet, centre), pointCopy = Copy_MapLookup(pointMapSet, p);
        // An ID that maps to itself has no copy of its own, and writing to it would move the
        // source point.
        if (centreCopy == centre || pointCopy == p) continue;
        PointRecord src{}, moved{}, copy{};
        if (!ReadCurvePoint(centre, &src) || !ReadCurvePoint(centreCopy, &moved) || !ReadCurvePoint(pointCopy, &copy))
            continue;
        // If the copied centre lies where the source centre does, the copied point keeps the
        // position it was given.
        if (std::hypot(moved.x - src.x, moved.y - src.y, moved.z - src.z) <= 1e-15) continue;
        copy.x = moved.x + r.offset[0], copy.y = moved.y + r.offset[1], copy.z = moved.z + r.offset[2];
        key = pointCopy;
        Db_Write(key, &copy);
    }
}

// Needs the curve map of the same pass. A boundary surface keeps its curves in a separate record,
// so that record is remapped and stored in addition; if it cannot be read, the copy fails.
bool Copy_CopySurfaces(int32_t list, int32_t curveMapSet, bool useCurrent, int32_t surfaceMapSet)
{
    if (surfaceMapSet > 0) Db_DeleteSet(DBT_ID_ORDER, surfaceMapSet);
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        SurfaceRecord s{};
        int32_t key = id;
        if (!Db_Read(key, &s)) continue;
        BoundaryRecord b{};
        const bool boundary = s.kind == SURF_BOUNDARY;
        if (boundary) {
            key = id;
            if (!Db_Read(key, &b)) return false;
            for (int32_t& c : b.curve)
                if (c != 0) c = Copy_MapLookup(curveMapSet, c);
        } else {
            for (int32_t& c : s.curve)
                if (c != 0) c = Copy_MapLookup(curveMapSet, c);
        }
        if (useCurrent) {
            s.layer = Db_Header()->activeId[DBT_LAYER];
            s.color = Db_Header()->defaultColor[DBT_SURFACE];
            if (!boundary) {
                // The header bytes are used in pairs: 0 and 2 go with curves 0 and 2 for the S
                // direction, 1 and 3 with curves 1 and 3 for T. Boundary surfaces are left out
                // because their curves are not in these slots.
                const uint8_t* h = reinterpret_cast<const uint8_t*>(Db_Header()) + SURF_HEADER_DIVISIONS;
                s.divisionsS = static_cast<uint8_t>(Surf_DisplayDivisions(s.curve[0], s.curve[2], h[0], h[2]));
                s.divisionsT = static_cast<uint8_t>(Surf_DisplayDivisions(s.curve[1], s.curve[3], h[1], h[3]));
            }
        }
        std::memset(s.refCount, 0, sizeof s.refCount);
        const int32_t newId = Copy_NewId(DBT_SURFACE);
        if (newId <= 0 || !Surf_Store(newId, &s, 0, false)) return false;
        if (boundary && !Surf_StoreBoundary(newId, &b, false)) return false;
        if (surfaceMapSet > 0 && !Copy_MapWrite(surfaceMapSet, id, newId)) return false;
    }
    return true;
}

// Needs the surface map of the same pass. Two volumes sharing a surface look up the same entry, so
// their copies share the copied surface as well.
bool Copy_CopyVolumes(int32_t list, int32_t surfaceMapSet, bool useCurrent, int32_t volumeMapSet)
{
    if (volumeMapSet > 0) Db_DeleteSet(DBT_ID_ORDER, volumeMapSet);
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        VolumeRecord v{};
        int32_t key = id;
        if (!Db_Read(key, &v)) continue;
        for (int32_t& f : v.surface)
            if (f != 0) f = Copy_MapLookup(surfaceMapSet, f);
        if (useCurrent) {
            v.layer = Db_Header()->activeId[DBT_LAYER];
            v.color = Db_Header()->defaultColor[DBT_VOLUME];
        }
        std::memset(v.refCount, 0, sizeof v.refCount);
        // Volumes and solids share one ID space: the free ID is sought among both.
        const int32_t newId = Copy_NewId(DBT_SOLID_VOLUME);
        if (newId <= 0 || !Vol_StoreVolume(newId, &v, false)) return false;
        if (volumeMapSet > 0 && !Copy_MapWrite(volumeMapSet, id, newId)) return false;
    }
    return true;
}

// Unlike Copy_AddCurvePoints, this fails on a surface that cannot be read, so an incomplete set of
// curves is not reported as success.
bool Copy_AddSurfaceCurves(int32_t surfaceList, int32_t curveList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceList, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, surfaceList, id)) {
        SurfaceRecord s{};
        int32_t key = id;
        if (!Db_Read(key, &s)) return false;
        if (s.kind == SURF_BOUNDARY) {
            BoundaryRecord b{};
            key = id;
            if (!Db_Read(key, &b)) return false;
            for (int32_t c : b.curve)
                if (c > 0 && !IdList_Add(DBT_ID_BITS, curveList, c)) return false;
        } else {
            for (int32_t c : s.curve)
                if (c > 0 && !IdList_Add(DBT_ID_BITS, curveList, c)) return false;
        }
    }
    return true;
}

// The first collecting stage for volumes: the list filled here can then be given to
// Copy_AddSurfaceCurves. Empty face slots are skipped, and an unreadable volume is a failure.
bool Copy_AddVolumeSurfaces(int32_t volumeList, int32_t surfaceList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, volumeList, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, volumeList, id)) {
        VolumeRecord v{};
        int32_t key = id;
        if (!Db_Read(key, &v)) return false;
        for (int32_t f : v.surface)
            if (f > 0 && !IdList_Add(DBT_ID_BITS, surfaceList, f)) return false;
    }
    return true;
}

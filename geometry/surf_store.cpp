// Surface, volume and boundary stores and the small record operations around them.
#include "geometry/surf_store.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_hooks.h"

namespace {

constexpr int32_t MSG_BAD_VOLUME_FACE = 10992;
constexpr int32_t DIVISIONS_MAX = 255;  // the byte field's largest value

void Announce(int32_t type, int32_t id)
{
    Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Shell_EntityTypeName(type), static_cast<long>(id));
}

// Straightness and equivalent angle in degrees of the curve in an edge slot.
void EdgeAngle(int32_t curveId, bool* straight, double* angle)
{
    *straight = true;
    *angle = 0.0;
    if (curveId == 0) return;
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return;
    switch (c.kind) {
    case CURVE_LINE: return;
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double n[3], pc[3], s[3], e[3], a = 360.0, r = 0.0;
        *straight = false;
        if (c.kind == CURVE_ARC && Curve_ArcGeometry(&c, n, pc, s, e, &a, &r)) *angle = a;
        else *angle = 360.0;
        return;
    }
    case CURVE_BSPLINE:
        *straight = false;
        *angle = 360.0 * b.count / 6.0;
        return;
    default:
        *straight = false;
        *angle = 360.0;
        return;
    }
}

}  // namespace

int32_t Surf_DisplayDivisions(int32_t edgeA, int32_t edgeB, int32_t linear, int32_t curved)
{
    bool sa, sb;
    double aa, ab;
    EdgeAngle(edgeA, &sa, &aa);
    EdgeAngle(edgeB, &sb, &ab);
    if (sa && sb) return linear > DIVISIONS_MAX ? DIVISIONS_MAX : linear;
    double n = std::round(curved * (aa > ab ? aa : ab) / 360.0);  // halves away from zero
    if (n > 32767) n = 32767;
    if (n < -32768) n = -32768;
    if (n <= 2) return 2;
    return n > DIVISIONS_MAX ? DIVISIONS_MAX : static_cast<int32_t>(n);
}

void Surf_InitFromCurves(SurfaceRecord* record, int32_t kind, const int32_t curves[6], const uint8_t reversed[6])
{
    Db_Header()->defaultSubKind[DBT_SURFACE] = static_cast<uint8_t>(kind);
    std::memset(record, 0, sizeof *record);
    Ent_InitRecord(DBT_SURFACE, record);
    record->kind = kind;
    for (int i = 0; i < 6; i++) {
        record->curve[i] = curves[i];
        record->reversed[i] = reversed[i];
    }
    const uint8_t* h = reinterpret_cast<const uint8_t*>(Db_Header()) + SURF_HEADER_DIVISIONS;
    record->divisionsS = static_cast<uint8_t>(Surf_DisplayDivisions(curves[0], curves[2], h[0], h[2]));
    record->divisionsT = static_cast<uint8_t>(Surf_DisplayDivisions(curves[1], curves[3], h[1], h[3]));
}

bool Surf_Store(int32_t id, const SurfaceRecord* record, int32_t pointListSet, bool announce)
{
    int32_t key = id;
    if (!Db_Write(key, record)) return false;
    for (int32_t c : record->curve)
        if (c != 0) Db_AdjustRefCounts(DBT_CURVE, SET_MAIN, c, c, 1, DBT_SURFACE, 1);
    if (pointListSet > 0) {
        Db_DeleteSet(DBT_ID_BITS, pointListSet);
        for (int32_t c : record->curve) {
            if (c == 0) continue;
            CurveRecord cr;
            int32_t cid = c;
            if (!Db_Read(cid, &cr)) continue;
            for (int32_t p : cr.point)
                if (p != 0) IdList_Add(DBT_ID_BITS, pointListSet, p);
        }
        Geom_MergeCoincidentPoints(pointListSet);
        Db_DeleteSet(DBT_ID_BITS, pointListSet);
    }
    if (announce) Announce(DBT_SURFACE, id);
    return true;
}

bool Surf_StoreBoundary(int32_t id, const BoundaryRecord* record, bool announce)
{
    SurfaceRecord s;
    if (!Db_Read(id, &s)) {
        std::memset(&s, 0, sizeof s);
        Ent_InitRecord(DBT_SURFACE, &s);
        s.kind = SURF_BOUNDARY;
        s.color = Db_Header()->defaultColor[DBT_BOUNDARY];
        s.layer = Db_Header()->activeId[DBT_LAYER];
        int32_t key = id;
        if (!Db_Write(key, &s)) return false;
    }
    int32_t key = id;
    if (!Db_Write(key, record)) return false;
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && record->curve[i] != 0; i++)
        Db_AdjustRefCounts(DBT_CURVE, SET_MAIN, record->curve[i], record->curve[i], 1, DBT_BOUNDARY, 1);
    if (record->mappingSurface != 0)
        Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, record->mappingSurface, record->mappingSurface, 1, DBT_BOUNDARY, 1);
    if (announce) Announce(DBT_BOUNDARY, id);
    return true;
}

void Surf_ReleaseBoundary(const BoundaryRecord* record)
{
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && record->curve[i] != 0; i++)
        Db_AdjustRefCounts(DBT_CURVE, SET_MAIN, record->curve[i], record->curve[i], 1, DBT_BOUNDARY, -1);
    if (record->mappingSurface != 0)
        Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, record->mappingSurface, record->mappingSurface, 1, DBT_BOUNDARY, -1);
}

bool Vol_StoreVolume(int32_t id, const VolumeRecord* record, bool announce)
{
    SolidVolumeEntry entry{};
    int32_t key = id;
    const bool existed = Db_Read(key, &entry);
    if (existed && entry.ownerType != DBT_VOLUME) return false;
    key = id;
    if (!Db_Write(key, record)) return false;
    // A rewrite keeps the volume's mesh property: its property counter was raised when it was set.
    SolidVolumeEntry next{DBT_VOLUME, existed ? entry.meshProperty : 0};
    key = id;
    if (!Db_Write(key, &next)) return false;
    for (int32_t s : record->surface)
        if (s != 0) Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, s, s, 1, DBT_VOLUME, 1);
    if (announce) Announce(DBT_VOLUME, id);
    return true;
}

bool Vol_CheckSurfaceKind(int32_t surfaceId, int32_t kind, bool box)
{
    if (kind != SURF_SOLID_FACE && kind != SURF_BOUNDARY) return true;
    Msg_Print(box ? (MSGF_ERROR | MSGF_BOX) : MSGF_ERROR, MSG_BAD_VOLUME_FACE, static_cast<long>(surfaceId));
    return false;
}

bool Surf_RotateEdges(int32_t surfaceId)
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s) || s.kind == SURF_REVOLVED) return false;
    const int32_t c0 = s.curve[0];
    const uint8_t r0 = s.reversed[0];
    s.curve[0] = s.curve[1];
    s.reversed[0] = s.reversed[1];
    s.curve[1] = s.curve[2];
    s.reversed[1] = s.reversed[2];
    s.curve[2] = c0;
    s.reversed[2] = r0;
    int32_t key = surfaceId;
    return Db_Write(key, &s);
}

// Topology lists, curve end points, the join test, curve reversal and the library curve.
#include "geometry/topology.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t HEAP = 0;

int32_t* Alloc(int32_t entries)
{
    return static_cast<int32_t*>(std::calloc(entries > 0 ? entries : 1, sizeof(int32_t)));
}

int32_t EngineFlag(int32_t engine) { return engine + 1; }

void FreeList(int32_t engineFlag, int32_t* list)
{
    if (list == nullptr) return;
    if (engineFlag == HEAP) {
        std::free(list);
        return;
    }
    // The engine that made the list takes it back, whichever engine is current now.
    const SolidEngine* e = Kernel_EngineTable(engineFlag - 1);
    if (e != nullptr && e->free != nullptr) e->free(list);
}

using EngineList = bool (*)(int32_t, int32_t*, int32_t**);

// Asks engine `engine` for a list about handle; on success the list is engine memory.
bool FromEngine(int32_t engine, EngineList SolidEngine::*entry, int32_t handle, int32_t* flag, int32_t* count,
                int32_t** list)
{
    Kernel_Select(engine);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->*entry == nullptr) return false;
    int32_t n = 0;
    int32_t* l = nullptr;
    if (!(e->*entry)(handle, &n, &l)) return false;
    *flag = EngineFlag(engine);
    *count = n;
    *list = l;
    return true;
}

// Sorted distinct IDs of a scratch bit-set list, copied into a heap block of exactly that many.
bool CopyScratch(int32_t set, int32_t* flag, int32_t* count, int32_t** list)
{
    const int32_t n = IdList_Count(DBT_ID_BITS, set, 0, false);
    int32_t* out = Alloc(n);
    if (out == nullptr) {
        Db_DeleteSet(DBT_ID_BITS, set);
        return false;
    }
    int32_t k = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, set, -1); Id_IsValid(id) && k < n;
         id = IdList_Next(DBT_ID_BITS, set, id))
        out[k++] = id;
    Db_DeleteSet(DBT_ID_BITS, set);
    *flag = HEAP;
    *count = k;
    *list = out;
    return true;
}

// A free bit-set list below the fixed scratch lists, taken and deleted within one call.
int32_t ScratchSet() { return Db_NextSet(1, DBT_ID_BITS, DB_SEEK_PREV, SET_SCRATCH_FIRST); }

// End positions of a curve for the join test; false when an end has no point.
bool EndPositions(const CurveRecord* c, int32_t curveId, double s[3], double e[3])
{
    int32_t a = 0, b = 0;
    if (c->kind == CURVE_SOLID_EDGE) {
        if (!Curve_EndPoints(curveId, &a, &b)) return false;
    } else {
        BsplineRecord bs;
        std::memset(&bs, 0, sizeof bs);
        if (c->kind == CURVE_BSPLINE) {
            int32_t key = curveId;
            Db_Read(key, &bs);
        }
        a = Curve_EndPointsOfRecord(c, &bs, true);
        b = Curve_EndPointsOfRecord(c, &bs, false);
    }
    return Curve_ReadPoint(a, s) && Curve_ReadPoint(b, e);
}

double Separation(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

bool Surf_GetCurves(int32_t surfaceId, int32_t* engineFlag, int32_t* count, int32_t** list)
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s)) return false;
    if (s.kind == SURF_SOLID_FACE)
        return FromEngine(s.engineIndex, &SolidEngine::getCurveList, s.faceHandle, engineFlag, count, list);
    if (s.kind == SURF_BOUNDARY) {
        BoundaryRecord* b = new BoundaryRecord;
        if (!Db_Read(surfaceId, b)) {
            delete b;
            return false;
        }
        int32_t* out = Alloc(BOUNDARY_MAX_CURVES);
        if (out == nullptr) {
            delete b;
            return false;
        }
        int32_t k = 0;
        for (int32_t c : b->curve)
            if (c != 0) out[k++] = c;
        delete b;
        *engineFlag = HEAP;
        *count = k;
        *list = out;
        return true;
    }
    int32_t* out = Alloc(6);
    if (out == nullptr) return false;
    int32_t k = 0;
    for (int32_t c : s.curve)
        if (c != 0) out[k++] = c;
    *engineFlag = HEAP;
    *count = k;
    *list = out;
    return true;
}

void Surf_FreeCurves(int32_t engineFlag, int32_t* list) { FreeList(engineFlag, list); }
void Surf_FreePoints(int32_t engineFlag, int32_t* list) { FreeList(engineFlag, list); }
void Curve_FreePoints(int32_t engineFlag, int32_t* list) { FreeList(engineFlag, list); }
void Vol_FreeSurfaces(int32_t engineFlag, int32_t* list) { FreeList(engineFlag, list); }
void Vol_FreeCurves(int32_t engineFlag, int32_t* list) { FreeList(engineFlag, list); }

bool Surf_GetOrientedCurves(int32_t surfaceId, int32_t* engineFlag, int32_t* loops, int32_t* count, int32_t** list)
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s)) return false;
    if (s.kind == SURF_SOLID_FACE) {
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        if (e == nullptr || e->getOrderedFaceCurveList == nullptr) return false;
        int32_t nl = 0, n = 0;
        int32_t* l = nullptr;
        if (!e->getOrderedFaceCurveList(s.faceHandle, &nl, &n, &l)) return false;
        *engineFlag = EngineFlag(s.engineIndex);
        *loops = nl;
        *count = n;
        *list = l;
        return true;
    }
    if (s.kind == SURF_BOUNDARY) {
        BoundaryRecord* b = new BoundaryRecord;
        if (!Db_Read(surfaceId, b)) {
            delete b;
            return false;
        }
        int32_t* out = Alloc(2 * BOUNDARY_MAX_CURVES);
        if (out == nullptr) {
            delete b;
            return false;
        }
        int32_t k = 0, nl = 0, i = 0;
        while (i < BOUNDARY_MAX_CURVES && b->curve[i] != 0 && (b->curveFlags[i] & BND_LOOP_FIRST)) {
            for (; i < BOUNDARY_MAX_CURVES && b->curve[i] != 0; i++) {
                out[k++] = (b->curveFlags[i] & BND_REVERSED) ? -b->curve[i] : b->curve[i];
                if (b->curveFlags[i] & BND_LOOP_LAST) {
                    i++;
                    break;
                }
            }
            out[k++] = 0;
            nl++;
        }
        delete b;
        *engineFlag = HEAP;
        *loops = nl;
        *count = k;
        *list = out;
        return true;
    }
    int32_t* out = Alloc(12);
    if (out == nullptr) return false;
    int32_t k = 0;
    for (int i = 0; i < 6; i++)
        if (s.curve[i] != 0) out[k++] = s.reversed[i] ? -s.curve[i] : s.curve[i];
    out[k++] = 0;
    *engineFlag = HEAP;
    *loops = 1;
    *count = k;
    *list = out;
    return true;
}

bool Surf_BoundaryPointList(int32_t surfaceId, int32_t* engineFlag, int32_t* count, int32_t** list)
{
    int32_t flag = 0, n = 0;
    int32_t* curves = nullptr;
    if (!Surf_GetCurves(surfaceId, &flag, &n, &curves)) return false;
    const int32_t set = ScratchSet();
    Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t i = 0; i < n; i++) {
        int32_t a = 0, b = 0;
        if (curves[i] > 0 && Curve_EndPoints(curves[i], &a, &b)) {
            if (a > 0) IdList_Add(DBT_ID_BITS, set, a);
            if (b > 0) IdList_Add(DBT_ID_BITS, set, b);
        }
    }
    Surf_FreeCurves(flag, curves);
    return CopyScratch(set, engineFlag, count, list);
}

bool Surf_GetPoints(int32_t surfaceId, bool centres, int32_t* engineFlag, int32_t* count, int32_t** list)
{
    SurfaceRecord s;
    if (!Db_Read(surfaceId, &s)) return false;
    if (s.kind == SURF_SOLID_FACE)
        return FromEngine(s.engineIndex, &SolidEngine::getPointList, s.faceHandle, engineFlag, count, list);
    int32_t flag = 0, n = 0;
    int32_t* curves = nullptr;
    if (!Surf_GetCurves(surfaceId, &flag, &n, &curves)) return false;
    const int32_t set = ScratchSet();
    Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t i = 0; i < n; i++) {
        int32_t pf = 0, pn = 0;
        int32_t* pts = nullptr;
        if (!Curve_GetPoints(curves[i], centres, &pf, &pn, &pts)) continue;
        for (int32_t k = 0; k < pn; k++)
            if (pts[k] > 0) IdList_Add(DBT_ID_BITS, set, pts[k]);
        Curve_FreePoints(pf, pts);
    }
    Surf_FreeCurves(flag, curves);
    return CopyScratch(set, engineFlag, count, list);
}

bool Curve_GetPoints(int32_t curveId, bool centres, int32_t* engineFlag, int32_t* count, int32_t** list)
{
    CurveRecord c;
    int32_t key = curveId;
    if (!Db_Read(key, &c)) return false;
    if (c.kind == CURVE_SOLID_EDGE)
        return FromEngine(c.engineIndex, &SolidEngine::getPointList, c.edgeHandle, engineFlag, count, list);
    int32_t* out = Alloc(BSPLINE_MAX_POINTS);
    if (out == nullptr) return false;
    int32_t k = 0;
    if (c.kind == CURVE_BSPLINE) {
        BsplineRecord b;
        key = curveId;
        if (Db_Read(key, &b)) {
            const int32_t n = std::clamp(b.count, 0, BSPLINE_MAX_POINTS);
            for (int32_t i = 0; i < n; i++)
                if (b.point[i] != 0) out[k++] = b.point[i];
        }
    } else {
        const bool arc = c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE;
        for (int32_t i = 0; i < CURVE_POINT_SLOTS; i++)
            if (c.point[i] != 0 && !(arc && i == 0 && !centres)) out[k++] = c.point[i];
    }
    *engineFlag = HEAP;
    *count = k;
    *list = out;
    return true;
}

int32_t Curve_EndPointsOfRecord(const CurveRecord* curve, const BsplineRecord* bspline, bool start)
{
    switch (curve->kind) {
    case CURVE_LINE: return start ? curve->point[0] : curve->point[1];
    case CURVE_ARC: return start ? curve->point[1] : curve->point[3];
    case CURVE_CIRCLE: return curve->point[1];
    case CURVE_SPLINE: return start ? curve->point[0] : curve->point[3];
    case CURVE_BSPLINE: {
        if (bspline == nullptr || bspline->count < 1 || bspline->count > BSPLINE_MAX_POINTS) return 0;
        return start ? bspline->point[0] : bspline->point[bspline->count - 1];
    }
    case CURVE_SOLID_EDGE: {
        Kernel_Select(curve->engineIndex);
        const SolidEngine* e = Kernel_Current();
        int32_t ids[2] = {0, 0};
        if (e == nullptr || e->getCurveEndpoints == nullptr || !e->getCurveEndpoints(curve->edgeHandle, ids)) return 0;
        return start ? ids[0] : ids[1];
    }
    default: return 0;
    }
}

bool Curve_EndPoints(int32_t curveId, int32_t* start, int32_t* end)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    if (c.kind == CURVE_BSPLINE) {
        int32_t key = curveId;
        if (!Db_Read(key, &b)) return false;
    }
    if (c.kind == CURVE_SOLID_EDGE) {
        Kernel_Select(c.engineIndex);
        const SolidEngine* e = Kernel_Current();
        int32_t ids[2] = {0, 0};
        if (e == nullptr || e->getCurveEndpoints == nullptr || !e->getCurveEndpoints(c.edgeHandle, ids)) return false;
        *start = ids[0];
        *end = ids[1];
        return true;
    }
    *start = Curve_EndPointsOfRecord(&c, &b, true);
    *end = Curve_EndPointsOfRecord(&c, &b, false);
    return true;
}

bool Vol_GetSurfaces(int32_t id, int32_t* engineFlag, int32_t* count, int32_t** list)
{
    SolidVolumeEntry e;
    if (!Db_Read(id, &e)) return false;
    if (e.ownerType == DBT_VOLUME) {
        VolumeRecord v;
        if (!Db_Read(id, &v)) return false;
        int32_t* out = Alloc(6);
        if (out == nullptr) return false;
        int32_t k = 0;
        for (int32_t s : v.surface)
            if (s != 0) out[k++] = s;
        *engineFlag = HEAP;
        *count = k;
        *list = out;
        return true;
    }
    if (e.ownerType == DBT_SOLID) {
        SolidRecord s;
        if (!Db_Read(id, &s)) return false;
        return FromEngine(s.engineIndex, &SolidEngine::getFaceList, s.bodyHandle, engineFlag, count, list);
    }
    return false;
}

bool Vol_GetCurves(int32_t id, int32_t* engineFlag, int32_t* count, int32_t** list)
{
    SolidVolumeEntry e;
    if (!Db_Read(id, &e)) return false;
    if (e.ownerType == DBT_VOLUME) {
        VolumeRecord v;
        if (!Db_Read(id, &v)) return false;
        int32_t total = 0;
        for (int32_t s : v.surface) {
            if (s == 0) continue;
            int32_t f = 0, n = 0;
            int32_t* l = nullptr;
            if (Surf_GetCurves(s, &f, &n, &l)) {
                total += n;
                Surf_FreeCurves(f, l);
            }
        }
        int32_t* out = Alloc(total);
        if (out == nullptr) return false;
        int32_t k = 0;
        for (int32_t s : v.surface) {
            if (s == 0) continue;
            int32_t f = 0, n = 0;
            int32_t* l = nullptr;
            if (!Surf_GetCurves(s, &f, &n, &l)) continue;
            for (int32_t i = 0; i < n && k < total; i++)
                if (std::find(out, out + k, l[i]) == out + k) out[k++] = l[i];
            Surf_FreeCurves(f, l);
        }
        *engineFlag = HEAP;
        *count = k;
        *list = out;
        return true;
    }
    if (e.ownerType == DBT_SOLID) {
        SolidRecord s;
        if (!Db_Read(id, &s)) return false;
        return FromEngine(s.engineIndex, &SolidEngine::getCurveList, s.bodyHandle, engineFlag, count, list);
    }
    return false;
}

bool Curve_JoinEnds(const CurveRecord* a, const CurveRecord* b, bool* aAtStart, bool* bAtEnd, int32_t surfaceId,
                    const SurfaceRecord* surface, int32_t curveA, int32_t curveB, bool closedAllowed, bool* closed)
{
    if (closed) *closed = false;
    BsplineRecord ba, bb;
    std::memset(&ba, 0, sizeof ba);
    std::memset(&bb, 0, sizeof bb);
    if (a->kind == CURVE_BSPLINE) {
        int32_t key = curveA;
        Db_Read(key, &ba);
    }
    if (b->kind == CURVE_BSPLINE) {
        int32_t key = curveB;
        Db_Read(key, &bb);
    }
    const double la = Curve_Length(a, &ba, false), lb = Curve_Length(b, &bb, false);
    double as[3], ae[3], bs[3], be[3];
    if (!EndPositions(a, curveA, as, ae) || !EndPositions(b, curveB, bs, be)) return false;
    double tol = 0.0001 * std::max(la, lb);
    if (tol < 1e-8) tol = 1e-8;
    for (int round = 0; round < 2; round++) {
        int hits = 0;
        if (Separation(as, be) < tol) {
            hits++;
            *aAtStart = true;
            *bAtEnd = true;
        }
        if (Separation(as, bs) < tol) {
            hits++;
            *aAtStart = true;
            *bAtEnd = false;
        }
        if (Separation(ae, be) < tol) {
            hits++;
            *aAtStart = false;
            *bAtEnd = true;
        }
        if (Separation(ae, bs) < tol) {
            hits++;
            *aAtStart = false;
            *bAtEnd = false;
        }
        if (hits == 1) return true;
        if (hits == 2 && closedAllowed) {
            if (closed) *closed = true;
            return true;
        }
        if (hits <= 1 || surface == nullptr || round == 1) return false;
        // Ambiguous in space: compare the ends in the surface's (u, v) instead.
        double u = 0, v = 0;
        const double* ends[4] = {as, ae, bs, be};
        const int32_t ids[4] = {curveA, curveA, curveB, curveB};
        double uv[4][3];
        for (int k = 0; k < 4; k++) {
            if (!Surf_BoundaryParamToPoint(ids[k], (k % 2) ? 1.0 : 0.0, false, surfaceId, surface, ends[k], &u, &v))
                return false;
            uv[k][0] = u;
            uv[k][1] = v;
            uv[k][2] = 0;
        }
        std::memcpy(as, uv[0], sizeof as);
        std::memcpy(ae, uv[1], sizeof ae);
        std::memcpy(bs, uv[2], sizeof bs);
        std::memcpy(be, uv[3], sizeof be);
    }
    return false;
}

bool Curve_Reverse(CurveRecord* curve, BsplineRecord* bspline)
{
    switch (curve->kind) {
    case CURVE_LINE: std::swap(curve->point[0], curve->point[1]); return true;
    case CURVE_ARC: std::swap(curve->point[1], curve->point[3]); return true;
    case CURVE_CIRCLE: std::swap(curve->point[2], curve->point[4]); return true;
    case CURVE_SPLINE:
        std::swap(curve->point[0], curve->point[3]);
        std::swap(curve->point[1], curve->point[2]);
        return true;
    case CURVE_BSPLINE: {
        const int32_t n = bspline->count, order = bspline->order;
        if (n < 1 || n > BSPLINE_MAX_POINTS || order < 1 || n + order > BSPLINE_MAX_KNOTS) return false;
        std::reverse(bspline->point, bspline->point + n);
        std::reverse(bspline->weight, bspline->weight + n);
        const int32_t m = n + order;
        double span[BSPLINE_MAX_KNOTS];
        for (int32_t i = 0; i + 1 < m; i++) span[i] = bspline->knot[i + 1] - bspline->knot[i];
        bspline->knot[0] = 0.0;
        for (int32_t i = 1; i < m; i++) bspline->knot[i] = bspline->knot[i - 1] + span[m - 1 - i];
        // The domain copies follow the rebuilt knots.
        bspline->domainStart = bspline->knot[0];
        bspline->domainEnd = bspline->knot[m - 1];
        return true;
    }
    default: return false;
    }
}

bool Curve_ToLibraryCurve(const BsplineRecord* b, NlibBsplineRecord* out)
{
    const int32_t n = b->count, order = b->order;
    if (n < 1 || n > BSPLINE_MAX_POINTS || order < 1 || n + order > BSPLINE_MAX_KNOTS) return false;
    double* pts = static_cast<double*>(std::malloc(sizeof(double) * 3 * n));
    double* w = static_cast<double*>(std::malloc(sizeof(double) * n));
    double* k = static_cast<double*>(std::malloc(sizeof(double) * (n + order)));
    bool ok = pts && w && k;
    for (int32_t i = 0; ok && i < n; i++) {
        ok = Curve_ReadPoint(b->point[i], pts + 3 * i);
        w[i] = b->weight[i];
    }
    if (!ok) {
        std::free(pts);
        std::free(w);
        std::free(k);
        return false;
    }
    for (int32_t i = 0; i < n + order; i++) k[i] = b->knot[i];
    out->order = order;
    out->count = n;
    out->dimension = b->rational ? 4 : 3;
    out->rational = b->rational ? 1 : 0;
    out->points = pts;
    out->weights = w;
    out->knotCount = n + order;
    out->knots = k;
    out->periodic = b->periodic;
    out->closed = b->closed;
    out->t0 = b->domainStart;
    out->t1 = b->domainEnd;
    return true;
}

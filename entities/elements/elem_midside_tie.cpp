// Midside node geometry association.
#include "entities/elements/elem_midside_tie.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "geometry/topology.h"

namespace {

bool InList(const TopoList& l, int32_t id)
{
    for (int32_t i = 0; i < l.count; ++i)
        if (l.ids[i] == id) return true;
    return false;
}

int32_t IndexOf(const TopoList& l, int32_t id)
{
    for (int32_t i = 0; i < l.count; ++i)
        if (l.ids[i] == id) return i;
    return -1;
}

bool IsLineType(int32_t t) { return (t >= 1 && t <= 10) || t == 30 || t == 31; }
bool IsPlanarType(int32_t t) { return (t >= 11 && t <= 24) || t == 32; }
bool IsSolidType(int32_t t) { return t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC; }

int32_t Rank(int32_t type)
{
    switch (type) {
    case DBT_POINT: return 0;
    case DBT_CURVE: return 1;
    case DBT_SURFACE: return 2;
    case DBT_SOLID_VOLUME: return 3;
    default: return -1;
    }
}

bool ReadMap(int32_t set, int32_t node, GeomMapRecord* m)
{
    if (set < ID_MIN) return false;
    int32_t key = node;
    return Db_Read(key, m, set);
}

bool Tie(int32_t type, int32_t id, int32_t midside, int32_t* outType, int32_t* outId)
{
    IdList_AddGeomLink(type, id, midside);
    *outType = type;
    *outId = id;
    return true;
}

}  // namespace

bool Elem_CurveHasPoint(int32_t curve, int32_t type, int32_t id, const TopologyCache* cache)
{
    if (type != DBT_POINT) return false;
    if (cache) {
        const int32_t k = IndexOf(cache->curves, curve);
        if (k >= 0 && k < static_cast<int32_t>(cache->curvePoints.size())) return InList(cache->curvePoints[k], id);
    }
    TopoList l;
    if (!Curve_GetPoints(curve, true, &l.flag, &l.count, &l.ids)) return false;
    const bool found = InList(l, id);
    Curve_FreePoints(l.flag, l.ids);
    return found;
}

bool Elem_SurfaceHasEntity(int32_t surface, int32_t type, int32_t id, const TopologyCache* cache)
{
    if (type != DBT_POINT && type != DBT_CURVE) return false;
    if (cache) {
        const int32_t k = IndexOf(cache->surfaces, surface);
        if (k >= 0 && k < static_cast<int32_t>(cache->surfaceCurves.size())) {
            const TopoList& curves = cache->surfaceCurves[k];
            if (type == DBT_CURVE) return InList(curves, id);
            for (int32_t i = 0; i < curves.count; ++i)
                if (Elem_CurveHasPoint(curves.ids[i], type, id, cache)) return true;
            return false;
        }
    }
    TopoList l;
    if (!Surf_GetCurves(surface, &l.flag, &l.count, &l.ids)) return false;
    bool found = false;
    if (type == DBT_CURVE) found = InList(l, id);
    else
        for (int32_t i = 0; !found && i < l.count; ++i) found = Elem_CurveHasPoint(l.ids[i], type, id, cache);
    Surf_FreeCurves(l.flag, l.ids);
    return found;
}

bool Elem_SolidHasEntity(int32_t solid, int32_t type, int32_t id, const TopologyCache* cache)
{
    if (type < DBT_POINT || type > DBT_SURFACE) return false;
    if (cache) {
        if (type == DBT_SURFACE) return InList(cache->surfaces, id);
        if (type == DBT_CURVE) return InList(cache->curves, id);
        for (int32_t i = 0; i < cache->curves.count; ++i)
            if (Elem_CurveHasPoint(cache->curves.ids[i], type, id, cache)) return true;
        return false;
    }
    // Volumes list their six surfaces, solids their engine faces.
    TopoList l;
    if (!Vol_GetSurfaces(solid, &l.flag, &l.count, &l.ids)) return false;
    bool found = false;
    for (int32_t i = 0; !found && i < l.count; ++i)
        found = type == DBT_SURFACE ? l.ids[i] == id : Elem_SurfaceHasEntity(l.ids[i], type, id, nullptr);
    Vol_FreeSurfaces(l.flag, l.ids);
    return found;
}

bool Elem_FindCommonSurface(int32_t solid, int32_t typeA, int32_t idA, int32_t typeB, int32_t idB, int32_t* surface,
                            const TopologyCache* cache, int32_t preferred)
{
    auto both = [&](int32_t s) {
        return (typeA == DBT_SURFACE ? idA == s : Elem_SurfaceHasEntity(s, typeA, idA, cache)) &&
               (typeB == DBT_SURFACE ? idB == s : Elem_SurfaceHasEntity(s, typeB, idB, cache));
    };
    if (preferred > 0 && both(preferred)) {
        *surface = preferred;
        return true;
    }
    TopoList own;
    const TopoList* l = nullptr;
    if (cache) {
        l = &cache->surfaces;
    } else {
        if (!Vol_GetSurfaces(solid, &own.flag, &own.count, &own.ids)) return false;
        l = &own;
    }
    bool found = false;
    for (int32_t i = 0; !found && i < l->count; ++i)
        if (both(l->ids[i])) {
            *surface = l->ids[i];
            found = true;
        }
    if (!cache) Vol_FreeSurfaces(own.flag, own.ids);
    return found;
}

bool Elem_FindCommonCurve(int32_t surface, int32_t typeA, int32_t idA, int32_t typeB, int32_t idB, int32_t* curve,
                          const TopologyCache* cache)
{
    TopoList own;
    const TopoList* l = nullptr;
    const int32_t k = cache ? IndexOf(cache->surfaces, surface) : -1;
    if (k >= 0 && k < static_cast<int32_t>(cache->surfaceCurves.size())) {
        l = &cache->surfaceCurves[k];
    } else {
        if (!Surf_GetCurves(surface, &own.flag, &own.count, &own.ids)) return false;
        l = &own;
    }
    bool found = false;
    for (int32_t i = 0; !found && i < l->count; ++i)
        if (Elem_CurveHasPoint(l->ids[i], typeA, idA, cache) && Elem_CurveHasPoint(l->ids[i], typeB, idB, cache)) {
            *curve = l->ids[i];
            found = true;
        }
    if (l == &own) Surf_FreeCurves(own.flag, own.ids);
    return found;
}

bool Elem_BuildTopologyCache(int32_t solid, TopologyCache* cache)
{
    *cache = TopologyCache{};
    if (!Vol_GetSurfaces(solid, &cache->surfaces.flag, &cache->surfaces.count, &cache->surfaces.ids))
        cache->surfaces = TopoList{};
    if (!Vol_GetCurves(solid, &cache->curves.flag, &cache->curves.count, &cache->curves.ids))
        cache->curves = TopoList{};
    cache->surfaceCount = cache->surfaces.count;
    cache->curveCount = cache->curves.count;
    cache->surfaceCurves.assign(static_cast<size_t>(cache->surfaceCount), TopoList{});
    cache->curvePoints.assign(static_cast<size_t>(cache->curveCount), TopoList{});
    for (int32_t i = 0; i < cache->surfaceCount; ++i) {
        TopoList& l = cache->surfaceCurves[i];
        if (!Surf_GetCurves(cache->surfaces.ids[i], &l.flag, &l.count, &l.ids)) {
            l = TopoList{};
            Elem_FreeTopologyCache(cache);
            return false;
        }
    }
    for (int32_t i = 0; i < cache->curveCount; ++i) {
        TopoList& l = cache->curvePoints[i];
        if (!Curve_GetPoints(cache->curves.ids[i], true, &l.flag, &l.count, &l.ids)) {
            l = TopoList{};
            Elem_FreeTopologyCache(cache);
            return false;
        }
    }
    cache->built = true;
    return true;
}

void Elem_FreeTopologyCache(TopologyCache* cache)
{
    for (TopoList& l : cache->surfaceCurves)
        if (l.ids) Surf_FreeCurves(l.flag, l.ids);
    for (TopoList& l : cache->curvePoints)
        if (l.ids) Curve_FreePoints(l.flag, l.ids);
    if (cache->surfaces.ids) Vol_FreeSurfaces(cache->surfaces.flag, cache->surfaces.ids);
    if (cache->curves.ids) Vol_FreeCurves(cache->curves.flag, cache->curves.ids);
    *cache = TopologyCache{};
}

void Elem_PickNodeGeometry(const ElementRecord& e, int32_t mapSet, int32_t node, const TopologyCache* cache,
                           GeomMapRecord* map)
{
    const int32_t t = e.elemType;
    GeomMapRecord cur = *map;
    for (int32_t set = mapSet;;) {
        bool accept = false;
        if (IsLineType(t))
            accept = (cur.geomType == DBT_CURVE && cur.geomId == e.attachTo) ||
                     Elem_CurveHasPoint(e.attachTo, cur.geomType, cur.geomId, cache);
        else if (IsPlanarType(t))
            accept = (cur.geomType == DBT_SURFACE && cur.geomId == e.attachTo) ||
                     Elem_SurfaceHasEntity(e.attachTo, cur.geomType, cur.geomId, cache);
        else if (IsSolidType(t))
            accept = (cur.geomType == DBT_SOLID_VOLUME && cur.geomId == e.attachTo) ||
                     Elem_SolidHasEntity(e.attachTo, cur.geomType, cur.geomId, cache);
        else return;
        if (accept) {
            *map = cur;
            return;
        }
        if (!ReadMap(--set, node, &cur)) return;
    }
}

bool Elem_TieMidsideNode(const ElementRecord& e, int32_t nodeA, int32_t nodeB, int32_t preferred, int32_t midside,
                         int32_t mapSet, int32_t fallbackList, bool repeat, const TopologyCache* cache,
                         int32_t* geomType, int32_t* geomId)
{
    *geomType = *geomId = 0;
    GeomMapRecord a, b;
    if (!ReadMap(mapSet, nodeA, &a) || !ReadMap(mapSet, nodeB, &b)) return false;
    if (a.movedDown || b.movedDown) {
        if (a.movedDown) Elem_PickNodeGeometry(e, mapSet, nodeA, cache, &a);
        if (b.movedDown) Elem_PickNodeGeometry(e, mapSet, nodeB, cache, &b);
    } else if (repeat) {
        return false;
    }
    if (a.geomId == 0 || b.geomId == 0) return true;
    const int32_t t = e.elemType, parent = e.attachTo;
    if (a.geomType == b.geomType && a.geomId == b.geomId) {
        if (a.geomType == DBT_CURVE && preferred > 0 && Elem_SurfaceHasEntity(preferred, DBT_CURVE, a.geomId, cache))
            return Tie(DBT_SURFACE, preferred, midside, geomType, geomId);
        return Tie(a.geomType, a.geomId, midside, geomType, geomId);
    }
    if (Rank(a.geomType) < Rank(b.geomType)) std::swap(a, b);
    auto fallback = [&]() {
        IdList_Add(DBT_ID_BITS, fallbackList, midside);
        return true;
    };
    switch (a.geomType) {
    case DBT_SOLID_VOLUME:
        if (Rank(b.geomType) >= 0 && Elem_SolidHasEntity(a.geomId, b.geomType, b.geomId, cache))
            return Tie(a.geomType, a.geomId, midside, geomType, geomId);
        return true;
    case DBT_SURFACE:
        if ((b.geomType == DBT_POINT || b.geomType == DBT_CURVE) &&
            Elem_SurfaceHasEntity(a.geomId, b.geomType, b.geomId, cache))
            return Tie(a.geomType, a.geomId, midside, geomType, geomId);
        if (IsSolidType(t) && Elem_SolidHasEntity(parent, a.geomType, a.geomId, cache) &&
            Elem_SolidHasEntity(parent, b.geomType, b.geomId, cache)) {
            if (fallbackList != 0) return fallback();
            return Tie(DBT_SOLID_VOLUME, parent, midside, geomType, geomId);
        }
        return true;
    case DBT_CURVE:
        if (b.geomType == DBT_POINT && Elem_CurveHasPoint(a.geomId, b.geomType, b.geomId, cache)) {
            if (preferred > 0 && Elem_SurfaceHasEntity(preferred, DBT_CURVE, a.geomId, cache))
                return Tie(DBT_SURFACE, preferred, midside, geomType, geomId);
            return Tie(a.geomType, a.geomId, midside, geomType, geomId);
        }
        if (IsPlanarType(t)) {
            if (Elem_SurfaceHasEntity(parent, a.geomType, a.geomId, cache) &&
                Elem_SurfaceHasEntity(parent, b.geomType, b.geomId, cache))
                return Tie(DBT_SURFACE, parent, midside, geomType, geomId);
        } else if (IsSolidType(t)) {
            if (Elem_SolidHasEntity(parent, a.geomType, a.geomId, cache) &&
                Elem_SolidHasEntity(parent, b.geomType, b.geomId, cache)) {
                int32_t s = 0;
                if (Elem_FindCommonSurface(parent, a.geomType, a.geomId, b.geomType, b.geomId, &s, cache, preferred))
                    return Tie(DBT_SURFACE, s, midside, geomType, geomId);
                if (fallbackList != 0) return fallback();
                return Tie(DBT_SOLID_VOLUME, parent, midside, geomType, geomId);
            }
        }
        return true;
    case DBT_POINT:
        if (IsPlanarType(t)) {
            if (Elem_SurfaceHasEntity(parent, a.geomType, a.geomId, cache) &&
                Elem_SurfaceHasEntity(parent, b.geomType, b.geomId, cache)) {
                int32_t c = 0;
                if (Elem_FindCommonCurve(parent, a.geomType, a.geomId, b.geomType, b.geomId, &c, cache))
                    return Tie(DBT_CURVE, c, midside, geomType, geomId);
                return Tie(DBT_SURFACE, parent, midside, geomType, geomId);
            }
        } else if (IsSolidType(t)) {
            if (Elem_SolidHasEntity(parent, a.geomType, a.geomId, cache) &&
                Elem_SolidHasEntity(parent, b.geomType, b.geomId, cache)) {
                int32_t s = 0, c = 0;
                if (Elem_FindCommonSurface(parent, a.geomType, a.geomId, b.geomType, b.geomId, &s, cache, preferred)) {
                    if (preferred <= 0 &&
                        Elem_FindCommonCurve(s, a.geomType, a.geomId, b.geomType, b.geomId, &c, cache))
                        return Tie(DBT_CURVE, c, midside, geomType, geomId);
                    return Tie(DBT_SURFACE, s, midside, geomType, geomId);
                }
                if (fallbackList != 0) return fallback();
                return Tie(DBT_SOLID_VOLUME, parent, midside, geomType, geomId);
            }
        }
        return true;
    default: return true;
    }
}

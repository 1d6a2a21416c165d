// The surface table of the OpenGL geometry cache: facet arrays read from the facet records of
// every visible surface, and their per-vertex colours.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/surface_facet_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_geom_facets.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"

namespace {

// Builds the facet and edge arrays of the geometry cache in two passes over the visible surfaces:
// the first stores facets for surfaces that are not solid faces and counts vertices, the second
// fills arrays allocated to those counts. All triangles are filled before any polyline, since
// polylines start where the flagged edges end. Each array vertex carries its surface ID in a
// fourth float, which Gl_ColorFacets later reads to colour it, so it must run after
// Gl_BuildSurfaceTable.
constexpr int32_t GROUP_SURFACES = 3;              // group category of surfaces
constexpr int32_t SURFACE_ITEM_SURFACE = 4;        // view option: surface colour mode and word
constexpr int32_t SURFACE_ITEM_FILLED_EDGES = 26;  // view option: colour of the facet edges
constexpr double NORMAL_FLOOR = 1e-6;              // normal components below this are drawn as 0

// The single cache instance, shared through Gl_GeomCache with the drawers; its arrays are owned
// here and released by the free functions below.
GlGeomCache s_geom;

bool ReadVertex(int32_t set, int32_t id, SurfaceGridPoint* p)
{
    if (id < 1) return false;
    int32_t key = id;
    return Db_Read(key, p, set);
}

// The visible surfaces in ascending order: the clipping group's list, or all, less hidden
// layers and boundary surfaces.
template <typename Fn> void EachSurface(const ViewDrawState* ds, Fn fn)
{
    // Here -1 means no group is shown and the database is walked, while 0 means the group has no
    // surface list, so the walk ends at once.
    const int32_t list = ds->groupShown != 0 && ds->group != nullptr ? ds->group->listSet[GROUP_SURFACES] : -1;
    auto next = [&](int32_t id) {
        if (list >= 0) return list > 0 ? IdList_Next(DBT_GROUP_LIST, list, id) : ID_MAX + 1;
        return Db_NextId(0, DBT_SURFACE, id < 1 ? DB_SEEK_AT_OR_AFTER : DB_SEEK_NEXT, SET_MAIN, id < 1 ? 1 : id, 1);
    };
    for (int32_t id = next(list >= 0 ? -1 : 0); !Id_IsNone(id); id = next(id)) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s)) continue;
        if (s.kind == SURF_BOUNDARY) continue;
        if (!Gl_GeometryVisible(ds, -1, id, s.layer)) continue;  // the group list is walked already
        fn(id, s);
    }
}

// The facet records of one surface: record 1 says the surface has facets; from record 2 on come the
// triangles and then the polylines, told apart by what they hold, since the solid engines' record
// 1 counts their polylines in. Only records that exist are visited, so a damaged record 1 costs
// nothing.
bool HasFacets(int32_t set)
{
    SurfaceFacetRecord h;
    // Gl_BuildSurfaceFacets stores in record 1 the number following its last triangle: two
    // triangles occupy records 2 and 3, so it holds 4. The value serves as a sign that facets
    // exist, not as a loop limit.
    return Db_Read(1, &h, set) && h.point[0] >= 2;
}

template <typename Fn> void EachFacetRecord(int32_t set, int32_t from, int32_t to, Fn fn)
{
    for (int32_t id = Db_NextId(0, DBT_SURFACE_FACET, DB_SEEK_AT_OR_AFTER, set, from, 1); !Id_IsNone(id) && id <= to;
         id = Db_NextId(0, DBT_SURFACE_FACET, DB_SEEK_NEXT, set, id, 1)) {
        SurfaceFacetRecord f;
        if (Db_Read(id, &f, set)) fn(f);
    }
}

// Highest vertex record ID of a surface: polylines reaching past it are damaged and skipped.
int32_t HighestVertex(int32_t set)
{
    const int32_t id = Db_NextId(0, DBT_SURFACE_GRID_POINT, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

// Both ends must be existing vertex numbers up to the highest, which also bounds the loop that
// later walks from one to the other.
bool PolylineSound(const SurfaceFacetRecord& f, int32_t highest)
{
    return f.point[0] >= 1 && f.point[1] >= 1 && f.point[0] <= highest && f.point[1] <= highest;
}

// Counts what the fill can write at most: three vertices a triangle, two for a flagged edge.
// Records naming missing vertices are counted here but skipped by the fill, so the arrays may be
// larger than needed, never smaller.
void Count(int32_t set, int64_t* facet, int64_t* flagged, int64_t* polyline)
{
    if (!HasFacets(set)) return;
    EachFacetRecord(set, 2, ID_MAX, [&](const SurfaceFacetRecord& f) {
        if (SurfaceFacet_IsLine(f)) return;
        *facet += 3;
        for (int k = 0; k < 3; k++) *flagged += f.boundary[k] != 0 ? 2 : 0;
    });
    const int32_t highest = HighestVertex(set);
    EachFacetRecord(set, 2, ID_MAX, [&](const SurfaceFacetRecord& f) {
        // A polyline over vertices 5 to 8 has 3 segments and needs 6 line vertices. The difference
        // is taken in 64 bits so that it cannot overflow.
        if (SurfaceFacet_IsLine(f) && PolylineSound(f, highest)) *polyline += 2 * std::abs(static_cast<int64_t>(f.point[1]) - f.point[0]);
    });
}

// Writes one entry of 4 floats, with the surface ID last. With floor set, tiny components become
// exactly 0, which is used for normals but not for positions.
void Put4(float* table, int64_t entry, const double v[3], int32_t id, bool floor)
{
    float* e = table + 4 * entry;
    for (int t = 0; t < 3; t++) e[t] = floor && std::fabs(v[t]) < NORMAL_FLOOR ? 0.0f : static_cast<float>(v[t]);
    e[3] = static_cast<float>(id);
}

void FillTriangles(int32_t surfaceId, int64_t* facet, int64_t* flagged)
{
    GlGeomCache& g = s_geom;
    if (!HasFacets(surfaceId)) return;
    EachFacetRecord(surfaceId, 2, ID_MAX, [&](const SurfaceFacetRecord& f) {
        if (SurfaceFacet_IsLine(f)) return;
        SurfaceGridPoint v[3];
        // All three vertices are read before anything is written, so a damaged triangle leaves no
        // partial entry behind.
        for (int k = 0; k < 3; k++)
            if (!ReadVertex(surfaceId, f.point[k], &v[k])) return;  // a triangle naming a missing vertex
        if (*facet + 3 > g.facetRoom) return;
        for (int k = 0; k < 3; k++) {
            Put4(g.facetVertices, *facet, v[k].xyz, surfaceId, false);
            Put4(g.facetNormals, *facet, v[k].normal, surfaceId, true);
            ++*facet;
        }
        for (int k = 0; k < 3; k++) {
            if (f.boundary[k] == 0 || *flagged + 2 > g.edgeRoom) continue;
            Put4(g.edgeVertices, (*flagged)++, v[k].xyz, surfaceId, false);
            // Edge k runs from corner k to the next one, and the modulo closes the triangle: edge
            // 2 joins corners 2 and 0.
            Put4(g.edgeVertices, (*flagged)++, v[(k + 1) % 3].xyz, surfaceId, false);
        }
    });
}

// Polyline segments go after all flagged edges, each inner vertex twice.
void FillPolylines(int32_t surfaceId, int64_t flagged, int64_t* polyline)
{
    GlGeomCache& g = s_geom;
    if (!HasFacets(surfaceId)) return;
    const int32_t highest = HighestVertex(surfaceId);
    EachFacetRecord(surfaceId, 2, ID_MAX, [&](const SurfaceFacetRecord& f) {
        if (!SurfaceFacet_IsLine(f) || !PolylineSound(f, highest)) return;
        // A polyline may be stored from a higher to a lower ID; the step then runs downwards.
        const int32_t step = f.point[1] >= f.point[0] ? 1 : -1;
        // The points are collected first, so a gap found halfway discards the whole polyline
        // instead of leaving some of its segments in the array.
        std::vector<SurfaceGridPoint> pts;
        for (int32_t id = f.point[0];; id += step) {
            SurfaceGridPoint p;
            if (!ReadVertex(surfaceId, id, &p)) return;  // a gap: the polyline is damaged
            pts.push_back(p);
            if (id == f.point[1]) break;
        }
        // Four points become the pairs 0-1, 1-2, 2-3, as separate GL_LINES segments need.
        for (size_t i = 1; i < pts.size(); i++) {
            if (flagged + *polyline + 2 > g.edgeRoom) return;
            Put4(g.edgeVertices, flagged + (*polyline)++, pts[i - 1].xyz, surfaceId, false);
            Put4(g.edgeVertices, flagged + (*polyline)++, pts[i].xyz, surfaceId, false);
        }
    });
}

}  // namespace

GlGeomCache* Gl_GeomCache() { return &s_geom; }

namespace {

// Releases the surface arrays alone and zeroes their counts, so the points and curves of the cache
// survive a rebuild of the surfaces.
void FreeFacetArrays()
{
    GlGeomCache& g = s_geom;
    Gl_FreeTable(&g.facetVertices, &g.facetVerticesHandle), Gl_FreeTable(&g.facetNormals, &g.facetNormalsHandle);
    Gl_FreeTable(&g.edgeVertices, &g.edgeVerticesHandle);
    Gl_FreeTable(&g.facetColors, &g.facetColorsHandle), Gl_FreeTable(&g.edgeColors, &g.edgeColorsHandle);
    g.facetFloats = g.flaggedVertices = g.polylineVertices = g.facetRoom = g.edgeRoom = 0;
}

}  // namespace

void Gl_FreeGeomCache()
{
    GlGeomCache& g = s_geom;
    Gl_FreeTable(&g.facetVertices, &g.facetVerticesHandle), Gl_FreeTable(&g.facetNormals, &g.facetNormalsHandle);
    Gl_FreeTable(&g.edgeVertices, &g.edgeVerticesHandle);
    Gl_FreeTable(&g.facetColors, &g.facetColorsHandle), Gl_FreeTable(&g.edgeColors, &g.edgeColorsHandle);
    Gl_FreeTable(&g.px, &g.pxHandle), Gl_FreeTable(&g.py, &g.pyHandle), Gl_FreeTable(&g.pz, &g.pzHandle);
    Gl_FreeTable(&g.pointColor, &g.pointColorHandle), Gl_FreeTable(&g.pointId, &g.pointIdHandle),
        Gl_FreeTable(&g.pointMap, &g.pointMapHandle);
    Gl_FreeTable(&g.curves, &g.curvesHandle), Gl_FreeTable(&g.controlPoints, &g.controlPointsHandle),
        Gl_FreeTable(&g.knots, &g.knotsHandle);
    Gl_FreeTable(&g.divisionPoints, &g.divisionPointsHandle);
    // The reset must come after the tables are freed, because it also clears the pointers and
    // handles needed to free them.
    g = GlGeomCache{};
}

// Replaces the facet arrays, or leaves them all freed and returns false. Each count must be
// positive, so callers with nothing to store still have to ask for one vertex.
bool Gl_AllocFacetArrays(int32_t polylineVertices, int32_t flaggedVertices, int32_t facetVertices)
{
    FreeFacetArrays();
    GlGeomCache& g = s_geom;
    const int64_t edges = static_cast<int64_t>(polylineVertices) + flaggedVertices;
    bool ok = polylineVertices > 0 && flaggedVertices > 0 && facetVertices > 0 && edges < INT32_MAX;
    // Once one step fails, the rest of the chain is skipped; the arrays obtained so far are
    // released together at the end.
    ok = ok && Gl_AllocTable(&g.facetVertices, &g.facetVerticesHandle, facetVertices, 4);
    ok = ok && Gl_AllocTable(&g.facetNormals, &g.facetNormalsHandle, facetVertices, 4);
    ok = ok && Gl_AllocTable(&g.edgeVertices, &g.edgeVerticesHandle, edges, 4);
    void* p = nullptr;
    ok = ok && Gl_AllocByteArray(&p, &g.facetColorsHandle, facetVertices, 4);
    g.facetColors = static_cast<uint8_t*>(p);
    p = nullptr;
    ok = ok && Gl_AllocByteArray(&p, &g.edgeColorsHandle, static_cast<int32_t>(edges), 3);
    g.edgeColors = static_cast<uint8_t*>(p);
    if (!ok) {
        FreeFacetArrays();
        return false;
    }
    g.facetRoom = facetVertices;
    g.edgeRoom = static_cast<int32_t>(edges);
    return true;
}

// Rebuilds the surface arrays from the database. Colours are not set here, and if the counts are
// too large or allocation fails the cache is left without surface arrays.
void Gl_BuildSurfaceTable(ViewDrawState* ds)
{
    int64_t facet = 0, flagged = 0, polyline = 0;
    EachSurface(ds, [&](int32_t id, const SurfaceRecord& s) {
        if (s.kind == SURF_SOLID_FACE) {
            Count(id, &facet, &flagged, &polyline);
            return;
        }
        // The builder's own totals are required by its signature but not used.
        int32_t b = 0, l = 0, t = 0;
        Gl_BuildSurfaceFacets(ds, id, &s, &b, &l, &t);
        // Counted from the stored records, so the arrays fit what the fill reads back.
        Count(id, &facet, &flagged, &polyline);
    });
    // The sums are kept in 64 bits and tested before the casts to 32 bits below, including the
    // extra vertices added there.
    if (facet + 1 >= INT32_MAX || flagged + polyline + 2 >= INT32_MAX) {
        FreeFacetArrays();
        return;
    }
    // One vertex is added to each count because the allocation refuses zero; a model without
    // polylines would otherwise lose its triangles too.
    if (!Gl_AllocFacetArrays(static_cast<int32_t>(polyline + 1), static_cast<int32_t>(flagged + 1),
                             static_cast<int32_t>(facet + 1)))
        return;
    GlGeomCache& g = s_geom;
    int64_t f = 0, e = 0, p = 0;
    EachSurface(ds, [&](int32_t id, const SurfaceRecord&) { FillTriangles(id, &f, &e); });
    // Runs after the triangles of all surfaces, when e is final. Filling both kinds in one walk
    // would let flagged edges of a later surface overwrite polylines of an earlier one.
    EachSurface(ds, [&](int32_t id, const SurfaceRecord&) { FillPolylines(id, e, &p); });
    // The counts come from what was written, not from the first pass, so skipped records leave no
    // undefined entries in the range that is drawn. Two triangles give 6 vertices and facetFloats
    // 24.
    g.flaggedVertices = static_cast<int32_t>(e);
    g.facetFloats = static_cast<int32_t>(4 * f);
    g.polylineVertices = static_cast<int32_t>(p);
}

namespace {

// The colour word a surface's facets take by the view's surface colour mode; the surface is
// re-read only when the ID changes.
struct SurfaceColorCursor {
    const ViewDrawState* ds;
    int32_t id = 0;
    uint16_t word = 0;
    // Consecutive vertices of one surface reuse the last word, so the database is read once per
    // run of equal IDs. Mode 1 takes the view's colour, mode 2 goes through the layer, other modes
    // take the surface's own; an unreadable surface falls back to the view's colour.
    uint16_t Word(int32_t surfaceId)
    {
        if (surfaceId == id) return word;
        id = surfaceId;
        const ViewRecord* v = ds->view;
        const uint16_t viewWord = v != nullptr ? static_cast<uint16_t>(v->item_color[SURFACE_ITEM_SURFACE]) : 0;
        const int32_t mode = v != nullptr ? v->item_color_mode[SURFACE_ITEM_SURFACE] : 0;
        SurfaceRecord s;
        int32_t key = surfaceId;
        if (mode == 1 || !Db_Read(key, &s)) word = viewWord;
        else word = mode == 2 ? Gdi_LayerColor(s.layer, s.color) : s.color;
        return word;
    }
};

}  // namespace

// Fills the colour arrays beside the vertex arrays, entry by entry. The alpha written here is what
// Gl_DrawSurfaces uses to tell opaque from translucent triangles.
void Gl_ColorFacets(ViewDrawState* ds)
{
    GlGeomCache& g = s_geom;
    if (g.facetColors != nullptr && g.facetVertices != nullptr) {
        SurfaceColorCursor cursor{ds};
        // No 16-bit colour word equals -1, so the first vertex is sure to look up its colour.
        int32_t last = -1;
        uint8_t rgba[4] = {0, 0, 0, 255};
        for (int32_t i = 0; i < g.facetFloats / 4; i++) {
            const int32_t id = static_cast<int32_t>(g.facetVertices[4 * i + 3]);
            if (id == 0) break;
            const uint16_t w = cursor.Word(id);
            if (w != last) {
                Gl_PaletteRgba(ds, w, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
                last = w;
            }
            std::copy(rgba, rgba + 4, g.facetColors + 4 * i);
        }
    }
    if (g.edgeColors != nullptr && g.edgeVertices != nullptr) {
        SurfaceColorCursor cursor{ds};
        const ViewRecord* v = ds->view;
        const int32_t mode = v != nullptr ? v->item_color_mode[SURFACE_ITEM_FILLED_EDGES] : 0;
        const uint16_t edgeWord = v != nullptr ? static_cast<uint16_t>(v->item_color[SURFACE_ITEM_FILLED_EDGES]) : 0;
        int32_t last = -1;
        uint8_t rgb[3] = {0, 0, 0};
        const int32_t used = std::min(g.flaggedVertices + g.polylineVertices, g.edgeRoom);
        for (int32_t i = 0; i < used; i++) {
            const int32_t id = static_cast<int32_t>(g.edgeVertices[4 * i + 3]);
            if (id == 0) break;
            uint16_t w = cursor.Word(id);
            // The edge colour mode applies to the flagged facet edges at the front of the array;
            // mode 1 uses the view's edge colour and mode 2 the complement of the surface colour.
            // Polylines behind them keep the surface colour.
            if (i < g.flaggedVertices) {
                if (mode == 1) w = edgeWord;
                else if (mode == 2) w = static_cast<uint16_t>(Color_Complement(w));
            }
            if (w != last) {
                Gl_PaletteRgb(ds, w, &rgb[0], &rgb[1], &rgb[2]);
                last = w;
            }
            std::copy(rgb, rgb + 3, g.edgeColors + 3 * i);
        }
    }
}

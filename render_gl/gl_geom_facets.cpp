// Surface facets of the OpenGL geometry cache: grid points, averaged normals, triangles with
// boundary flags and the interior row and column lines of one program surface.
#include "render_gl/gl_geom_facets.h"

#include <algorithm>
#include <vector>

#include "core/db/db.h"
#include "core/records/surface_facet_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "geometry/surf_definition.h"
#include "views/view_draw_state.h"

namespace {

constexpr int32_t ITEM_ACCURACY = 39;  // view option whose label mode holds the grid mode
constexpr int32_t SIDES_THREE = 2;     // the definition's side code of a three-sided surface

struct DefinitionHolder {
    SurfaceDefinition* d = nullptr;
    ~DefinitionHolder() { Surf_FreeDefinition(&d); }
};

bool PutPoint(int32_t surfaceId, int32_t id, const SurfaceGridPoint& p)
{
    int32_t key = id;
    SurfaceGridPoint copy = p;
    return Db_Write(key, &copy, surfaceId);
}

void PutFacet(int32_t surfaceId, int32_t id, int32_t a, int32_t b, int32_t c, bool e0, bool e1, bool e2)
{
    SurfaceFacetRecord f{};
    f.point[0] = a, f.point[1] = b, f.point[2] = c;
    f.boundary[0] = e0 ? 1 : 0, f.boundary[1] = e1 ? 1 : 0, f.boundary[2] = e2 ? 1 : 0;
    int32_t key = id;
    Db_Write(key, &f, surfaceId);
}

// Sum of the unit normals of the neighbour pairs (right, up), (up, left), (left, down),
// (down, right) around point k whose both members exist; returns how many were added.
int32_t PairNormalSum(const std::vector<SurfaceGridPoint>& pt, const std::vector<char>& stored, int32_t count,
                      int32_t k, const int32_t nbIn[4], double sum[3])
{
    int32_t nb[4];
    for (int q = 0; q < 4; q++) {
        const int32_t n = nbIn[q];
        nb[q] = (n >= 1 && n <= count && stored[n]) ? n : 0;
    }
    int32_t pairs = 0;
    for (int32_t q = 0; q < 4; q++) {
        const int32_t a = nb[q], b = nb[(q + 1) % 4];
        if (a == 0 || b == 0) continue;
        double da[3], db[3], c[3];
        for (int t = 0; t < 3; t++) da[t] = pt[a].xyz[t] - pt[k].xyz[t], db[t] = pt[b].xyz[t] - pt[k].xyz[t];
        Vec_Cross(da, db, &c[0], &c[1], &c[2]);
        Vec_Normalize(&c[0], &c[1], &c[2], true);
        for (int t = 0; t < 3; t++) sum[t] += c[t];
        pairs++;
    }
    return pairs;
}

int32_t GridMode(const ViewDrawState* ds)
{
    return ds != nullptr && ds->view != nullptr ? ds->view->item_label_mode[ITEM_ACCURACY]
                                                : static_cast<int32_t>(GL_SURF_DIV_ENTITY);
}

}  // namespace

void Gl_SurfaceGridSize(const ViewDrawState* ds, const SurfaceRecord* record, int32_t meshU, int32_t meshV, int32_t* s,
                        int32_t* r)
{
    int32_t u = record->divisionsS, v = record->divisionsT;
    switch (GridMode(ds)) {
    case GL_SURF_DIV_VIEW: u = v = ds->view->surface_divisions; break;
    case GL_SURF_DIV_MESH: u = meshU, v = meshV; break;
    default: break;
    }
    // The grid divides by both counts; an unset count draws the surface as one cell.
    *s = std::max(u, 1);
    *r = std::max(v, 1);
}

void Gl_BuildSurfaceFacets(const ViewDrawState* ds, int32_t surfaceId, const SurfaceRecord* record,
                           int32_t* boundaryVertices, int32_t* lineVertices, int32_t* triangleVertices)
{
    const bool meshSize = GridMode(ds) == GL_SURF_DIV_MESH;
    DefinitionHolder def;
    if (!Surf_LoadDefinition(nullptr, surfaceId, record, &def.d, meshSize, true, false)) return;
    Db_DeleteSet(DBT_SURFACE_FACET, surfaceId);
    Db_DeleteSet(DBT_SURFACE_GRID_POINT, surfaceId);

    int32_t s = 1, r = 1;
    Gl_SurfaceGridSize(ds, record, def.d->edge[0].divisionCount, def.d->edge[1].divisionCount, &s, &r);
    const bool three = def.d->sideCode == SIDES_THREE;
    const int32_t lines = 2 * ((s - 1) * r + s * (r - 1));
    *boundaryVertices += three ? 2 * (s + 2 * r) : 4 * (s + r);
    *lineVertices += lines;
    *triangleVertices += three ? 3 * (2 * s * r - s) : 3 * 2 * s * r;

    // Grid points row by row (v = i / r), point (i, j) as ID i * (s + 1) + j + 1; the last row of
    // a three-sided surface is its apex alone.
    const int32_t count = three ? r * (s + 1) + 1 : (r + 1) * (s + 1);
    const int32_t apex = three ? count : 0;
    std::vector<SurfaceGridPoint> pt(static_cast<size_t>(count) + 1);
    std::vector<char> stored(static_cast<size_t>(count) + 1, 0);
    int32_t k = 1;
    for (int32_t i = 0; i <= r; i++) {
        for (int32_t j = 0; j <= s; j++) {
            if (three && i == r && j > 0) break;
            SurfaceGridPoint& p = pt[k];
            Surf_EvalDefinition(def.d, true, static_cast<double>(j) / s, static_cast<double>(i) / r, p.xyz);
            stored[k] = PutPoint(surfaceId, k, p) ? 1 : 0;
            k++;
        }
    }

    // Normals: the mean of the unit normals of the neighbour pairs around each point.
    k = 1;
    for (int32_t i = 0; i <= r; i++) {
        for (int32_t j = 0; j <= s; j++) {
            if (three && i == r && j > 0) break;
            int32_t nb[4] = {0, 0, 0, 0};  // right, up, left, down; 0 = missing
            if (k == apex) {
                nb[0] = k - s - 1;
                nb[1] = k - s;
            } else {
                if (j < s) nb[0] = k + 1;
                if (i < r) nb[1] = k + s + 1;  // past the apex row's only point: missing
                if (j > 0) nb[2] = k - 1;
                if (i > 0) nb[3] = k - s - 1;
            }
            double sum[3] = {0, 0, 0};
            int32_t pairs = PairNormalSum(pt, stored, count, k, nb, sum);
            // The far corner of a three-sided surface one row high has no pair of its own (its
            // up neighbour lies past the apex); the apex, where that row collapses, stands in.
            if (pairs == 0 && three && i == r - 1 && k != apex) {
                nb[1] = apex;
                pairs = PairNormalSum(pt, stored, count, k, nb, sum);
            }
            if (pairs > 0 && stored[k]) {
                SurfaceGridPoint& p = pt[k];
                for (int t = 0; t < 3; t++) p.normal[t] = sum[t] / pairs;
                Vec_Normalize(&p.normal[0], &p.normal[1], &p.normal[2], true);
                PutPoint(surfaceId, k, p);
            }
            k++;
        }
    }

    // Triangles from record 2, two a cell, one a cell in the last row of a three-sided surface.
    int32_t rec = 2;
    for (int32_t i = 0; i < r; i++) {
        const bool apexRow = three && i == r - 1;
        for (int32_t j = 0; j < s; j++) {
            const int32_t a = i * (s + 1) + j + 1;
            PutFacet(surfaceId, rec++, a, a + 1, apexRow ? apex : a + s + 2, i == 0, j == s - 1, apexRow && j == 0);
            if (!apexRow) PutFacet(surfaceId, rec++, a, a + s + 2, a + s + 1, false, i == r - 1, j == 0);
        }
    }
    PutFacet(surfaceId, 1, rec, 0, 0, false, false, false);

    // Row lines run over consecutive IDs already; a column line gets its own copy of the column's
    // points after the highest ID so that it too runs from a first to a last ID.
    for (int32_t i = 1; i < r; i++)
        PutFacet(surfaceId, rec++, i * (s + 1) + 1, i * (s + 1) + s + 1, 0, false, false, false);
    int32_t high = count;
    for (int32_t j = 1; j < s; j++) {
        const int32_t first = high + 1;
        for (int32_t i = 0; i <= r; i++) {
            const int32_t src = (three && i == r) ? apex : i * (s + 1) + j + 1;
            PutPoint(surfaceId, ++high, pt[src]);
        }
        PutFacet(surfaceId, rec++, first, high, 0, false, false, false);
    }
}

// Constraints on geometry: group filters, curve symbol places and the marker.
#include "views/view_geom_constraints.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/layer_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "solids/binding/engine_binding.h"
#include "views/view_caches.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_renderer.h"

namespace {

// Decides whether constraints belong to the active group, finds the places of their symbols on
// geometry, and draws the markers. Sym_DrawGeomConstraint reads a constraint, settles its colour
// and branches on the entity: a point gives one marker, a curve gets its places computed at each
// draw, and a surface uses places kept in the database. Sym_SurfaceSymbolPoints creates those
// surface places on the first request, under the surface id as set number, and later draws walk
// them by consecutive ids. Each place ends in Sym_DrawConstraintMarker, which projects, clips and
// draws the triangle and its letter.
constexpr int32_t CAT_POINT_CONSTRAINTS = 18;
constexpr int32_t CAT_EQUATIONS = 7;  // equations belong to a group through its nodes
constexpr int32_t SYMBOL_PLACES = 10;

template <typename Record> bool Read(int32_t type, int32_t set, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, DB_ALL_RECORD, set);
}

// Without an active group, or with no list for the category, the answer is false and not
// "everything".
bool InGroupList(const ViewDrawState* ds, int32_t category, int32_t id)
{
    if (ds->group == nullptr) return false;
    const int32_t list = ds->group->listSet[category];
    return list > 0 && IdList_Contains(DBT_GROUP_LIST, list, id);
}

// A view id of 0 or less has no layer list, so then only the show-all switch can make a layer
// visible.
bool ConstraintLayerShown(const ViewDrawState* ds, int32_t layer)
{
    if (ds->view->show_all_layers != 0) return true;
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}

}  // namespace

bool Sym_GeomConstraintInGroup(int32_t set, int32_t id, const ViewDrawState* ds)
{
    GeometryConstraintRecord r;
    if (!Read(DBT_GEOM_CONSTRAINT, set, id, &r)) return false;
    // The type becomes an offset into the group's list table below, so anything outside point to
    // surface must be turned away first. A point uses category 18, and the others follow by their
    // distance from DBT_POINT.
    if (r.entityType < DBT_POINT || r.entityType > DBT_SURFACE) return false;
    return InGroupList(ds, CAT_POINT_CONSTRAINTS + r.entityType - DBT_POINT, r.entity);
}

bool Sym_ConstraintEqnInGroup(int32_t set, int32_t id, const ViewDrawState* ds)
{
    ConstraintEquationRecord r;
    if (!Read(DBT_CONSTRAINT_EQ, set, id, &r)) return false;
    // One node in the group is enough. Unused terms hold node 0 and are skipped rather than ending
    // the search, so gaps between terms do no harm.
    for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS; i++)
        if (r.node[i] != 0 && InGroupList(ds, CAT_EQUATIONS, r.node[i])) return true;
    return false;
}

// points must have room for SYMBOL_PLACES rows. A true result can still come with a count of 0,
// when no place could be evaluated.
bool Sym_CurveSymbolPoints(const ViewDrawState* ds, int32_t curveId, int32_t* count, double points[][3])
{
    *count = 0;
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    const double length = Curve_Length(&c, &b, false);
    const double diagonal = ds->modelDiagonal > 0 ? ds->modelDiagonal : std::sqrt(3.0);
    // Ten places for a curve as long as the model diagonal, fewer in proportion: length 40 in a
    // model of diagonal 100 gives 4. A length that is not finite falls back to ten, and the cap of
    // 1e6 keeps the rounding within int32_t.
    const double wanted = std::isfinite(length) ? length / diagonal * SYMBOL_PLACES : SYMBOL_PLACES;
    const int32_t n = std::clamp(Vec_Round(std::min(wanted, 1e6)), 2, SYMBOL_PLACES);
    for (int32_t i = 0; i < n; i++) {
        double p[3];
        // The places are the middles of n equal parameter parts, for n = 4 at 0.125, 0.375, 0.625
        // and 0.875, so the curve ends stay free. A failed evaluation leaves no gap in points, so
        // the row index can differ from i.
        if (Curve_EvalPoint(&c, &b, (i + 0.5) / n, p)) {
            std::copy(p, p + 3, points[*count]);
            ++*count;
        }
    }
    return true;
}

namespace {

// The bytes go to the database as they lie in memory, so the layout and the size of 48 must stay
// as they are. x, y, z is the place, and u, v are the surface fractions it came from.
struct SurfacePointRecord {
    static constexpr int32_t DB_TYPE = 42;  // DBT_SURFACE_POINTS
    double x, y, z, u, v;
    uint8_t zero[8];
};
static_assert(sizeof(SurfacePointRecord) == 48);

// Stored under key 1 of the surface's set. firstPoint is the id of the first place; a missing head
// reads as 0, meaning that no places exist yet.
struct SurfacePointsHead {
    static constexpr int32_t DB_TYPE = 43;  // DBT_SURFACE_POINTS_HEAD
    int32_t reserved;
    int32_t firstPoint;
    uint8_t zero[8];
};
static_assert(sizeof(SurfacePointsHead) == 16);

constexpr int32_t SURFACE_GRID_MIN = 2, SURFACE_GRID_MAX = 9;

// The engines' face containment: for n (u, v) fractions of a face, whether each lies inside the
// face and its point.
typedef bool (*FaceContainmentFn)(int32_t face, int32_t n, const double* fractions, uint8_t* inside, double* xyz);

int32_t FirstSurfacePoint(int32_t surfaceId)
{
    SurfacePointsHead head{};
    int32_t key = 1;
    if (!Db_Read(key, &head, surfaceId)) return 0;
    return head.firstPoint;
}

// Releases the definition and the temporary boundary samples on each of the early returns below. A
// sampleSet of 0 means that there is no set to delete.
struct DefinitionHolder {
    SurfaceDefinition* d = nullptr;
    int32_t sampleSet = 0;
    ~DefinitionHolder()
    {
        Surf_FreeDefinition(&d);
        if (sampleSet > 0) Db_DeleteSet(DBT_POINT_LIST, sampleSet);
    }
};

}  // namespace

bool Sym_SurfaceSymbolPoints(const ViewDrawState* ds, int32_t surfaceId)
{
    // Places made earlier are reused as they are; nothing is recomputed while the head names a
    // first point.
    if (FirstSurfacePoint(surfaceId) > 0) return true;
    SurfaceRecord s;
    if (!Read(DBT_SURFACE, SET_MAIN, surfaceId, &s)) return false;
    DefinitionHolder def;
    if (!Surf_LoadDefinition(nullptr, surfaceId, &s, &def.d, false, false, false)) return false;
    const bool solidFace = s.kind == SURF_SOLID_FACE;
    const bool bounded = !solidFace && s.kind == SURF_BOUNDARY && def.d->kindInEffect == SURF_BOUNDARY;
    if (bounded) {
        auto b = std::make_unique<BoundaryRecord>();
        if (!Read(DBT_BOUNDARY, SET_MAIN, surfaceId, b.get())) return false;
        const int32_t set = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_PREV, ID_MAX);
        if (Id_IsNone(set) || set <= 0) return false;
        // Handed to the holder before sampling, so the set is also deleted when the sampling
        // fails.
        def.sampleSet = set;
        if (!Surf_SampleBoundaryLoops(b.get(), set, true)) return false;
    }
    // A face of a solid: its engine tells which candidates lie inside the face's loops, and where.
    FaceContainmentFn contains = nullptr;
    if (solidFace) {
        // The surface's own engine has to be the current one before its entry is fetched and
        // called.
        if (!Kernel_IsCurrent(s.engineIndex)) Kernel_Select(s.engineIndex);
        contains =
            reinterpret_cast<FaceContainmentFn>(Kernel_EngineEntry(s.engineIndex, SOLID_ORD_EVAL_FACE_CONTAINMENT));
        if (contains == nullptr) return false;
    }
    double p0[3], pu[3], pv[3];
    Surf_EvalDefinition(def.d, true, 0, 0, p0);
    Surf_EvalDefinition(def.d, true, 0.01, 0, pu);
    Surf_EvalDefinition(def.d, true, 0, 0.01, pv);
    // A step of 0.01 from the corner (0, 0), times 100, estimates the surface's extent in each
    // direction from that corner alone. It only sets the grid density, so a rough figure will do.
    const double du = 100 * Vec_Length(pu[0] - p0[0], pu[1] - p0[1], pu[2] - p0[2]);
    const double dv = 100 * Vec_Length(pv[0] - p0[0], pv[1] - p0[1], pv[2] - p0[2]);
    const double diagonal = ds->modelDiagonal > 0 ? ds->modelDiagonal : 1.0;
    auto count = [&](double d) {
        // Half the density used for curves: an extent of 80 in a model of diagonal 100 gives 4. An
        // extent that is not finite gives the coarsest grid.
        const double n = std::isfinite(d) ? std::min(d / diagonal * 10 / 2, 1e6) : SURFACE_GRID_MIN;
        return std::clamp(Vec_Round(n), SURFACE_GRID_MIN, SURFACE_GRID_MAX);
    };
    int32_t nu = count(du), nv = count(dv);
    double inset = 0.5;
    // Repeats with a finer grid whose outer rows lie nearer the edges until a candidate falls on
    // the surface, as narrow or heavily trimmed shapes can miss the first grid. The counts grow
    // from at least 2 to 9, so there are at most eight passes.
    for (;;) {
        // The candidates, i running fastest: (u, v) pairs, then whether each lies on the surface
        // and where.
        std::vector<double> uv, xyz;
        for (int32_t j = 0; j <= nv; j++)
            for (int32_t i = 0; i <= nu; i++) {
                // For nu = 4 and inset 0.5 the five values are 0.1, 0.3, 0.5, 0.7 and 0.9. After
                // one miss, nu = 5 and inset 0.25 run from about 0.045 to 0.955.
                uv.push_back((i + inset) / (nu + 2 * inset));
                uv.push_back((j + inset) / (nv + 2 * inset));
            }
        const int32_t n = static_cast<int32_t>(uv.size() / 2);
        // Starts with all candidates accepted, so a surface that is neither bounded nor a solid
        // face keeps its whole grid.
        std::vector<uint8_t> inside(static_cast<size_t>(n), 1);
        xyz.assign(3 * static_cast<size_t>(n), 0.0);
        if (solidFace) {
            if (!contains(s.faceHandle, n, uv.data(), inside.data(), xyz.data())) return false;
        } else {
            for (int32_t k = 0; k < n; k++) {
                double* p = &xyz[3 * static_cast<size_t>(k)];
                Surf_EvalDefinition(def.d, true, uv[2 * k], uv[2 * k + 1], p);
                if (bounded && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) &&
                    Surf_PointInBoundary(def.sampleSet, def.d, true, p) == 0)
                    inside[static_cast<size_t>(k)] = 0;
            }
        }
        // New ids continue after the last point already in the set, so existing records are not
        // overwritten.
        int32_t next = 1;
        const int32_t last = Db_NextId(0, DBT_SURFACE_POINTS, DB_SEEK_PREV, surfaceId, ID_MAX, 1);
        if (!Id_IsNone(last) && last > 0) next = last + 1;
        int32_t stored = 0;
        for (int32_t k = 0; k < n; k++) {
            const double* p = &xyz[3 * static_cast<size_t>(k)];
            if (!inside[static_cast<size_t>(k)] || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
                continue;
            SurfacePointRecord r{};
            r.x = p[0], r.y = p[1], r.z = p[2], r.u = uv[2 * k], r.v = uv[2 * k + 1];
            // Counts stored points and not candidates, so the ids have no holes. The drawing loop
            // depends on this, as it stops at the first id it cannot read.
            int32_t key = next + stored;
            if (!Db_Write(key, &r, surfaceId)) return false;
            // The head is written along with the first stored point. A surface without any
            // accepted place gets no head, and the search runs again at the next request.
            if (stored == 0) {
                SurfacePointsHead head{};
                head.firstPoint = next;
                int32_t one = 1;
                if (!Db_Write(one, &head, surfaceId)) return false;
            }
            stored++;
        }
        if (stored > 0) return true;
        if (nu == SURFACE_GRID_MAX && nv == SURFACE_GRID_MAX) return false;
        inset /= 2;
        nu = std::min(nu + 1, SURFACE_GRID_MAX);
        nv = std::min(nv + 1, SURFACE_GRID_MAX);
    }
}

// which selects one marker, counted from 1; 0 or less draws them all, and a point ignores it. The
// result is true even when nothing is drawn.
bool Sym_DrawGeomConstraint(ViewDrawState* ds, int32_t id, int32_t which)
{
    const ViewRecord* v = ds->view;
    GeometryConstraintRecord r;
    if (!Read(DBT_GEOM_CONSTRAINT, v->constraint_set, id, &r) || r.expanded != 0 ||
        !v->item_draw[VIEW_ITEM_CONSTRAINT] || !ConstraintLayerShown(ds, r.layer))
        return true;
    uint16_t word = r.color;
    if (v->item_color_mode[VIEW_ITEM_CONSTRAINT] == 1)
        word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_CONSTRAINT]);
    // If the layer cannot be read, the constraint's own colour stays in effect.
    if (v->item_color_mode[VIEW_ITEM_CONSTRAINT] == 2) {
        LayerRecord layer;
        if (Read(DBT_LAYER, SET_MAIN, r.layer, &layer)) word = layer.color;
    }
    if (r.entityType == DBT_POINT) {
        PointRecord p;
        if (Read(DBT_POINT, SET_MAIN, r.entity, &p)) Sym_DrawConstraintMarker(ds, p.x, p.y, p.z, r.dof, word);
    } else if (r.entityType == DBT_CURVE) {
        double places[SYMBOL_PLACES][3];
        int32_t count = 0;
        if (!Sym_CurveSymbolPoints(ds, r.entity, &count, places)) return true;
        for (int32_t i = 0; i < count; i++)
            if (which <= 0 || which == i + 1)
                Sym_DrawConstraintMarker(ds, places[i][0], places[i][1], places[i][2], r.dof, word);
    } else if (r.entityType == DBT_SURFACE) {
        if (!Sym_SurfaceSymbolPoints(ds, r.entity)) return true;
        const int32_t first = FirstSurfacePoint(r.entity);
        // With first = 12 and which = 3 the walk starts at id 14 and ends after that one marker.
        for (int32_t id = first + (which >= 1 ? which - 1 : 0); id > 0; id++) {
            SurfacePointRecord p;
            if (!Read(DBT_SURFACE_POINTS, r.entity, id, &p)) break;
            Sym_DrawConstraintMarker(ds, p.x, p.y, p.z, r.dof, word);
            if (which >= 1) break;
        }
    }
    return true;
}

void Sym_DrawConstraintMarker(ViewDrawState* ds, double x, double y, double z, const uint8_t dof[6], uint16_t word)
{
    bool any = false;
    for (int32_t i = 0; i < 6; i++) any = any || dof[i] != 0;
    if (!any) return;
    double p[3];
    if (!View_ProjectEntity(ds, DBT_POINT, 0, p, &x, &y, &z)) return;
    // Written as a negated "inside" test so that a NaN coordinate is rejected as well. Only the
    // centre is tested, so a marker near the border is drawn whole.
    if (!(p[0] >= ds->clipBox[0] && p[0] <= ds->clipBox[1] && p[1] >= ds->clipBox[2] && p[1] <= ds->clipBox[3])) return;
    int32_t sx, sy;
    View_ModelToScreen(ds, p[0], p[1], &sx, &sy);
    const int32_t d = ds->symbolSize;
    const uint32_t color = Color_ToDevice(ds->deviceKind, ds->palette, word);
    // With d = 4 at (100, 50) the corners are (92, 54), (100, 46) and (108, 54).
    const int32_t pts[6] = {sx - 2 * d, sy + d, sx, sy - d, sx + 2 * d, sy + d};
    const ViewRendererEntries& r = View_Renderer();
    if (r.polygon != nullptr)
        r.polygon(ds, 3, pts, color, (word >> 12) & 7, color, ((word >> 8) & 0xF) % 15, true, true, false);
    const ViewRecord* v = ds->view;
    if (v->item_label_mode[VIEW_ITEM_CONSTRAINT] == 0) return;
    // Only dof[0] and dof[3] decide: the first three set give T, all six give F, and the last
    // three alone give R.
    const char* letter = dof[0] == 0 ? "R" : (dof[3] != 0 ? "F" : "T");
    const uint32_t label =
        Color_ToDevice(ds->deviceKind, ds->palette, static_cast<uint16_t>(v->item_color[VIEW_ITEM_LABELS]));
    View_DrawText(ds, letter, sx, sy + 2 * d, color, label, v->item_label_mode[VIEW_ITEM_LABELS], 0, 1);
}

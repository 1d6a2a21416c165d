// Constraints on geometry: group filters, curve symbol places and the marker.
#include "views/view_geom_constraints.h"

#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/constraint_record.h"
#include "core/records/curve_record.h"
#include "core/records/group_record.h"
#include "core/records/layer_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_renderer.h"

namespace {

constexpr int32_t CAT_POINT_CONSTRAINTS = 18;
constexpr int32_t CAT_EQUATIONS = 7;  // equations belong to a group through its nodes
constexpr int32_t SYMBOL_PLACES = 10;

template <typename Record>
bool Read(int32_t type, int32_t set, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, set, &key, r, DB_ALL_RECORD);
}

bool InList(const ViewDrawState* ds, int32_t category, int32_t id)
{
    if (ds->group == nullptr) return false;
    const int32_t list = ds->group->listSet[category];
    return list > 0 && IdList_Contains(DBT_GROUP_LIST, list, id);
}

bool LayerShown(const ViewDrawState* ds, int32_t layer)
{
    if (ds->view->show_all_layers != 0) return true;
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}

}  // namespace

bool Sym_GeomConstraintInGroup(int32_t set, int32_t id, const ViewDrawState* ds)
{
    GeometryConstraintRecord r;
    if (!Read(DBT_GEOM_CONSTRAINT, set, id, &r)) return false;
    if (r.entityType < DBT_POINT || r.entityType > DBT_SURFACE) return false;
    return InList(ds, CAT_POINT_CONSTRAINTS + r.entityType - DBT_POINT, r.entity);
}

bool Sym_ConstraintEqnInGroup(int32_t set, int32_t id, const ViewDrawState* ds)
{
    ConstraintEquationRecord r;
    if (!Read(DBT_CONSTRAINT_EQ, set, id, &r)) return false;
    for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS; i++)
        if (r.node[i] != 0 && InList(ds, CAT_EQUATIONS, r.node[i])) return true;
    return false;
}

bool Sym_CurveSymbolPoints(const ViewDrawState* ds, int32_t curveId, int32_t* count, double points[][3])
{
    *count = 0;
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    const double length = Curve_Length(&c, &b, false);
    const double diagonal = ds->modelDiagonal > 0 ? ds->modelDiagonal : std::sqrt(3.0);
    const double wanted = std::isfinite(length) ? length / diagonal * SYMBOL_PLACES : SYMBOL_PLACES;
    const int32_t n = std::clamp(Vec_Round(std::min(wanted, 1e6)), 2, SYMBOL_PLACES);
    for (int32_t i = 0; i < n; i++) {
        double p[3];
        if (Curve_EvalPoint(&c, &b, (i + 0.5) / n, p)) {
            std::copy(p, p + 3, points[*count]);
            ++*count;
        }
    }
    return true;
}

bool Sym_DrawGeomConstraint(ViewDrawState* ds, int32_t id, int32_t which)
{
    const ViewRecord* v = ds->view;
    GeometryConstraintRecord r;
    if (!Read(DBT_GEOM_CONSTRAINT, v->constraint_set, id, &r) || r.expanded != 0 ||
        !v->item_draw[VIEW_ITEM_CONSTRAINT] || !LayerShown(ds, r.layer))
        return true;
    uint16_t word = r.color;
    if (v->item_color_mode[VIEW_ITEM_CONSTRAINT] == 1) word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_CONSTRAINT]);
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
    }
    // Surfaces show their symbols once their symbol places can be computed.
    return true;
}

void Sym_DrawConstraintMarker(ViewDrawState* ds, double x, double y, double z, const uint8_t dof[6], uint16_t word)
{
    bool any = false;
    for (int32_t i = 0; i < 6; i++) any = any || dof[i] != 0;
    if (!any) return;
    double p[3];
    if (!View_ProjectEntity(ds, DBT_POINT, 0, p, &x, &y, &z)) return;
    if (!(p[0] >= ds->clipBox[0] && p[0] <= ds->clipBox[1] && p[1] >= ds->clipBox[2] && p[1] <= ds->clipBox[3])) return;
    int32_t sx, sy;
    View_ModelToScreen(ds, p[0], p[1], &sx, &sy);
    const int32_t d = ds->symbolSize;
    const uint32_t color = Color_ToDevice(ds->deviceKind, ds->palette, word);
    const int32_t pts[6] = {sx - 2 * d, sy + d, sx, sy - d, sx + 2 * d, sy + d};
    const ViewRendererEntries& r = View_Renderer();
    if (r.polygon != nullptr) r.polygon(ds, 3, pts, color, (word >> 12) & 7, color, ((word >> 8) & 0xF) % 15, true, true, false);
    const ViewRecord* v = ds->view;
    if (v->item_label_mode[VIEW_ITEM_CONSTRAINT] == 0) return;
    const char* letter = dof[0] == 0 ? "R" : (dof[3] != 0 ? "F" : "T");
    const uint32_t label = Color_ToDevice(ds->deviceKind, ds->palette, static_cast<uint16_t>(v->item_color[VIEW_ITEM_LABELS]));
    View_DrawText(ds, letter, sx, sy + 2 * d, color, label, v->item_label_mode[VIEW_ITEM_LABELS], 0, 1);
}

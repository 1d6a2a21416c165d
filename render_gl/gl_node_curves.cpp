// Curves through nodes: for each visible curve its linked nodes (end points included) in a
// scratch bit set, their parameters along the curve, and one line strip in the curve's colour.
#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "geometry/curve_eval.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_node_curves.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw_state.h"

namespace {

// Draws each shown curve as a line strip through its linked nodes. The nodes are gathered in a
// temporary database set, given a parameter by projection onto the curve, then sorted and turned
// into displayed positions by Gl_CurveStrip. Both vectors and the set are reused from curve to
// curve, and the set is deleted at the end.
constexpr int32_t NODE_CURVE_GROUP_CURVES = 2;  // group list category of curves
constexpr int32_t NODE_CURVE_DBT_VIEW_LAYERS = 23;
constexpr int32_t NODE_CURVE_ITEM_LIGHTING = 28;

// The group is tested before the record is read, the layer after, since it comes from the record.
// With a group in force, a missing curve list hides every curve.
bool CurveShown(const ViewDrawState* ds, int32_t id, CurveRecord* c)
{
    if (ds->groupShown && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[NODE_CURVE_GROUP_CURVES];
        if (list <= 0 || !IdList_Contains(DBT_GROUP_LIST, list, id)) return false;
    }
    int32_t key = id;
    if (!Db_Read(key, c)) return false;
    if (ds->view != nullptr && ds->view->show_all_layers == 0 &&
        (ds->viewId <= 0 || !IdList_Contains(NODE_CURVE_DBT_VIEW_LAYERS, ds->viewId, c->layer)))
        return false;
    return true;
}

}  // namespace

// Takes the nodes by value, so sorting leaves the caller's order alone. Nodes with equal
// parameters keep the order they came in.
void Gl_CurveStrip(const ViewDrawState* ds, std::vector<GlCurveNode> nodes, std::vector<double>* xyz)
{
    const GlModelCache& c = *Gl_Cache();
    const double s = Gl_DeformScale(ds);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const GlCurveNode& a, const GlCurveNode& b) { return a.parameter < b.parameter; });
    xyz->clear();
    for (const GlCurveNode& n : nodes) {
        // A node the cache does not hold has no displayed position: it is left out of the strip.
        const int32_t i = Gl_NodeIndex(n.id);
        // Cache indices start at 1, so zero or less means the node was not found.
        if (i <= 0 || i > c.nodeCount || c.x == nullptr) continue;
        double p[3] = {c.x[i], c.y[i], c.z[i]};
        double d[3];
        // Without deformation data the node stays at its model position. With x = 10, scale 2 and
        // a displacement of 0.5, it is drawn at 11.
        if (s != 0.0 && Gl_NodeDeform(i, d))
            for (int k = 0; k < 3; k++) p[k] += s * d[k];
        xyz->insert(xyz->end(), p, p + 3);
    }
}

void Gl_DrawCurvesThroughNodes(ViewDrawState* ds)
{
    const GlModuleTable& gl = g_glModule;
    // Takes the lowest set number from 1 up that holds no IDs, so a set in use is not overwritten:
    // with 1 and 2 filled, it takes 3.
    int32_t list = 1;
    while (!Id_IsNone(Db_NextId(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, list, ID_MIN, 1))) list++;
    // With lighting on, OpenGL would not use the plain curve colour directly.
    gl.GL_Disable(GLC_LIGHTING);
    std::vector<GlCurveNode> nodes;
    std::vector<double> xyz;
    for (int32_t id : Db_Ids(DBT_CURVE)) {
        CurveRecord curve{};
        if (!CurveShown(ds, id, &curve)) continue;
        BsplineRecord spline{};
        int32_t key = id;
        if (!Db_Read(key, &spline)) spline = BsplineRecord{};
        if (!IdList_CollectGeomLinks(DBT_CURVE, id, DBT_ID_BITS, list, true, true, false)) continue;
        nodes.clear();
        for (int32_t n = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(n); n = IdList_Next(DBT_ID_BITS, list, n)) {
            NodeRecord rec{};
            int32_t nk = n;
            if (!Db_Read(nk, &rec)) continue;
            const double at[3] = {rec.x, rec.y, rec.z};
            // The sign is dropped before sorting: -0.3 ranks as 0.3.
            nodes.push_back(GlCurveNode{n, std::fabs(Curve_NearestParam(&curve, &spline, at))});
        }
        Gl_CurveStrip(ds, nodes, &xyz);
        float r, g, b;
        Gl_ColorRgb(ds, curve.color, &r, &g, &b);
        gl.GL_Begin(GLC_LINE_STRIP);
        gl.GL_Color3f(r, g, b);
        // Adding 2 to k avoids the unsigned wrap that size() - 2 would give for an empty strip.
        // Six values give two vertices.
        for (size_t k = 0; k + 2 < xyz.size(); k += 3) gl.GL_Vertex3d(xyz[k], xyz[k + 1], xyz[k + 2]);
        gl.GL_End();
    }
    if (ds->view != nullptr && ds->view->item_draw[NODE_CURVE_ITEM_LIGHTING] != 0) gl.GL_Enable(GLC_LIGHTING);
    // The loop is left only at its end, so this is reached and the number becomes free again.
    Db_DeleteSet(DBT_ID_BITS, list);
}

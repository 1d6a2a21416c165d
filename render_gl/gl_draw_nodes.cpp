// Nodes and free edges drawn from the OpenGL model cache.
#include "render_gl/gl_draw_nodes.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_free_edges.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

enum : int32_t { CAT_NODE = 7, ITEM_SHADING = 28 };

template <typename Record>
bool Read(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return Id_IsValid(id) && Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, SET_MAIN, &key, r, DB_ALL_RECORD);
}

}  // namespace

int32_t Gl_ElementNodeCount(int32_t topology)
{
    switch (topology) {
    case TOPO_TRIA6: return 7;
    case TOPO_QUAD8: return 8;
    case TOPO_TETRA10: return 10;
    case TOPO_WEDGE15: return 16;
    case TOPO_BRICK20: return 20;
    case TOPO_LINE2: case TOPO_LINE3: return 2;
    case TOPO_TRIA3: return 3;
    case TOPO_QUAD4: return 4;
    case TOPO_TETRA4: return 5;
    case TOPO_WEDGE6: return 7;
    case TOPO_BRICK8: return 8;
    default: return 1;
    }
}

void Gl_DrawNodes(ViewDrawState* ds)
{
    const GlModuleTable& gl = g_glModule;
    const GlModelCache& c = *Gl_Cache();
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_PointSize(2.0 * ds->deviceScale);
    if (c.nodeId != nullptr && c.nodeCount > 0) {
        const float* pal = Gl_FloatPalette();
        const GlRenderSwitches& sw = *Gl_Switches();
        const bool deformed = sw.deformStyle >= DEFORM_STYLE_DEFORM && sw.deformStyle <= DEFORM_STYLE_ANIMATE_MULTISET &&
                              ds->view->skip_deformation == 0;
        const double k = Gl_DeformScale(ds);
        gl.GL_Begin(GLC_POINTS);
        for (int32_t i = 1; i <= c.nodeCount; i++) {
            if (!Gl_EntityVisible(ds, CAT_NODE, c.nodeId[i])) continue;
            const int32_t index = static_cast<int32_t>(c.colorIndex[i]) % GL_PALETTE_ENTRIES;
            float r, g, b;
            if (pal != nullptr) r = pal[3 * index], g = pal[3 * index + 1], b = pal[3 * index + 2];
            else Gl_ColorRgb(ds, static_cast<uint32_t>(index), &r, &g, &b);
            gl.GL_Color3f(r, g, b);
            double d[3];
            if (deformed && Gl_NodeDeform(i, d)) gl.GL_Vertex3d(c.x[i] + k * d[0], c.y[i] + k * d[1], c.z[i] + k * d[2]);
            else gl.GL_Vertex3f(c.x[i], c.y[i], c.z[i]);
        }
        gl.GL_End();
    }
    gl.GL_PointSize(0.5);
    if (ds->view->item_draw[ITEM_SHADING] != 0) gl.GL_Enable(GLC_LIGHTING);
}

void Gl_DrawFreeEdges(ViewDrawState* ds, bool setColor)
{
    const GlModuleTable& gl = g_glModule;
    const int32_t table = ds->viewId;
    if (Id_IsNone(Db_NextId(0, DBT_FREE_EDGE, DB_SEEK_AT_OR_AFTER, table, ID_MIN, 1))) {
        const int32_t list = Gl_VisibleElementList(ds, false);
        const bool ok = list > 0 && Gdi_BuildFreeEdges(list, table) >= 0 && !View_PollAbort(&ds->abortFlag, ds->pollMode);
        if (list > 0) Db_DeleteSet(DBT_ID_BITS, list);
        if (!ok) {
            Db_DeleteSet(DBT_FREE_EDGE, table);
            return;
        }
    }
    const ViewRecord* v = ds->view;
    for (int32_t id = Db_NextId(0, DBT_FREE_EDGE, DB_SEEK_AT_OR_AFTER, table, ID_MIN, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_FREE_EDGE, DB_SEEK_NEXT, table, id, 1)) {
        FreeEdgeRecord f;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_FREE_EDGE, DB_SEEK_NONE, table, &key, &f, sizeof f)) break;
        ElementRecord e;
        NodeRecord a, b;
        if (!Read(DBT_ELEMENT, f.element, &e) || !Read(DBT_NODE, f.node[0], &a) || !Read(DBT_NODE, f.node[1], &b))
            continue;
        if (setColor) {
            const uint32_t word = v->item_color_mode[VIEW_ITEM_FREE_EDGE] == 0
                                      ? e.color
                                      : static_cast<uint16_t>(v->item_color[VIEW_ITEM_FREE_EDGE]);
            float r, g, bl;
            Gl_ColorRgb(ds, word, &r, &g, &bl);
            gl.GL_Color3f(r, g, bl);
        }
        gl.GL_Vertex3d(a.x, a.y, a.z);
        gl.GL_Vertex3d(b.x, b.y, b.z);
    }
}

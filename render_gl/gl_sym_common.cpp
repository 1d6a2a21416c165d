// Conventions every OpenGL load and constraint symbol follows: the size unit from the view-plane
// window, the colour by the option's colour mode, deformed node positions, the layer filter and
// the black outline drawn over filled symbols.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_slots.h"
#include "render_gl/gl_sym.h"
#include "views/view_caches.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"
#include "views/view_projection.h"

namespace {

// Gives the symbol drawers their shared sizes, colours, positions and outline pass, computed from
// the draw state, the view record and the database on each call. SlotStateOf links a view to the
// window slot showing it, which supplies the display-list numbers and the depth offset of the
// outline. Gl_SymOutline changes OpenGL state that its callers must set again before they fill
// anything more.
const GlSlotState* SlotStateOf(int32_t viewId)
{
    for (int32_t s = 0; s < GL_WINDOW_SLOTS; s++) {
        const GlSlotState* slot = Gl_Slot(s);
        if (slot != nullptr && viewId > 0 && slot->viewId == viewId) return slot;
    }
    return nullptr;
}

// Without a slot the offset is 0, so the outline is drawn unshifted.
float DepthOffsetOfView(int32_t viewId)
{
    const GlSlotState* slot = SlotStateOf(viewId);
    return slot != nullptr ? slot->depthOffset : 0.0f;
}

}  // namespace

// A window of 800 by 600 with both scales at 2 covers 400 by 300 units and gives 500. A scale that
// is not positive counts as no extent in that direction.
double Gl_SymViewDiagonal(const ViewDrawState* ds)
{
    // The window's width and height in model units, each taken as a float.
    const float w = ds->xScale > 0 ? static_cast<float>(ds->winWidth / ds->xScale) : 0.0f;
    const float h = ds->yScale > 0 ? static_cast<float>(ds->winHeight / ds->yScale) : 0.0f;
    return std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
}

double Gl_SymDeviceScale(const ViewDrawState* ds) { return ds->deviceScale > 1 ? ds->deviceScale : 1; }

double Gl_SymSize(const ViewDrawState* ds)
{
    const float s = ds->view->load_vector_length;
    // Zero, negative and non-finite sizes count as unset.
    return std::isfinite(s) && s > 0 ? s : 100.0;
}

void Gl_SymColor(const ViewDrawState* ds, int32_t option, uint16_t own, int32_t layer)
{
    const ViewRecord* v = ds->view;
    // An option out of range leaves the current colour, as an unknown colour mode does below.
    if (option < 0 || option >= VIEW_DRAW_ITEMS) return;
    uint32_t word;
    switch (v->item_color_mode[option]) {
    case 0: word = own; break;
    case 1: word = static_cast<uint16_t>(v->item_color[option]); break;
    case 2: word = Gdi_LayerColor(layer, own); break;
    default: return;  // the current colour stays
    }
    float r, g, b;
    Gl_ColorRgb(ds, word, &r, &g, &b);
    g_glModule.GL_Color3f(r, g, b);
}

bool Gl_SymDeformed(const ViewDrawState* ds) { return Gdi_Deformed(ds); }

bool Gl_SymNodePosition(const ViewDrawState* ds, int32_t nodeId, bool deformed, double p[3])
{
    NodeRecord n;
    int32_t key = nodeId;
    if (nodeId <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    if (deformed) View_DeformedPosition(ds, nodeId, &p[0], &p[1], &p[2]);
    // p may already hold the unusable values when this gives false, so callers must go by the
    // result.
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

int32_t Gl_SymSlotList(const ViewDrawState* ds, int32_t kind)
{
    const GlSlotState* slot = SlotStateOf(ds->viewId);
    return slot != nullptr && kind >= 0 && kind < GL_LIST_KINDS ? slot->lists[kind] : 0;
}

bool Gl_SymLayerShown(const ViewDrawState* ds, int32_t layer) { return Gdi_LayerVisible(ds, layer); }

// draw() runs with the projection matrix current and must return in that mode with the stack as
// deep as before, because the pop below acts on the current stack. On return the colour is black,
// polygon mode is line and the matrix mode is still projection.
void Gl_SymOutline(const ViewDrawState* ds, void (*draw)(const void*), const void* arg)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_PushMatrix();
    // A depth offset of 50 shifts by 0.2.
    gl.GL_Translatef(0, 0, DepthOffsetOfView(ds->viewId) / 250.0f);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
    gl.GL_Color3f(0, 0, 0);
    draw(arg);
    gl.GL_PopMatrix();
}

int32_t Gl_SymSurfacePoints(const ViewDrawState* ds, int32_t surfaceId, double (*points)[3], int32_t room)
{
    if (!Sym_SurfaceSymbolPoints(ds, surfaceId)) return 0;
    int32_t head[4] = {0, 0, 0, 0};
    int32_t key = 1;
    if (!Db_ReadBytes(DBT_SURFACE_POINTS_HEAD, key, head, sizeof head, surfaceId)) return 0;
    int32_t count = 0;
    // Places have consecutive ids from head[1] on; the first id that does not read ends the list,
    // and a start of 0 means none.
    for (int32_t id = head[1]; id > 0 && count < room; id++) {
        double place[6];  // x, y, z, u, v and a spare
        key = id;
        if (!Db_ReadBytes(DBT_SURFACE_POINTS, key, place, sizeof place, surfaceId)) break;
        // Skipped places take no room: with ids 5, 6 and 7 and a non-finite 6, two points are
        // returned, packed without a gap.
        if (!std::isfinite(place[0]) || !std::isfinite(place[1]) || !std::isfinite(place[2])) continue;
        for (int i = 0; i < 3; i++) points[count][i] = place[i];
        count++;
    }
    return count;
}

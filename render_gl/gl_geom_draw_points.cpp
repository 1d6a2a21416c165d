// Points of the geometry cache drawn as OpenGL points, and the visibility test of geometry.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw_state.h"

namespace {
// Draws the cached points in one GL_POINTS batch and supplies the visibility test that the point,
// curve, coordinate system and surface code share. The test combines the displayed group with the
// view's layers, and an entity must pass both.
constexpr int32_t GROUP_POINTS = 1;
constexpr int32_t POINT_ITEM_LIGHTING = 28;
}  // namespace

bool Gl_GeometryVisible(const ViewDrawState* ds, int32_t groupCategory, int32_t id, int32_t layer)
{
    if (ds->groupShown != 0 && ds->group != nullptr && groupCategory >= 0 && groupCategory < GROUP_CATEGORIES) {
        // A shown group without a list for this category hides the whole category. Callers that
        // have applied the group themselves pass -1 as category, which skips this block and leaves
        // the layer test.
        const int32_t list = ds->group->listSet[groupCategory];
        if (list <= 0 || !IdList_Contains(DBT_GROUP_LIST, list, id)) return false;
    }
    if (ds->view == nullptr || ds->view->show_all_layers != 0) return true;
    // Without a valid view ID there is no layer list to consult, so nothing passes once the view
    // restricts layers.
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}

void Gl_DrawPoints(const ViewDrawState* ds)
{
    const GlGeomCache& g = *Gl_GeomCache();
    const GlModuleTable& gl = g_glModule;
    gl.GL_Disable(GLC_LIGHTING);
    if (g.px != nullptr && g.py != nullptr && g.pz != nullptr && g.pointColor != nullptr && g.pointId != nullptr) {
        const float* palette = Gl_FloatPalette();
        gl.GL_Begin(GLC_POINTS);
        for (int32_t i = 0; i < g.pointCount; i++) {
            PointRecord p;
            int32_t key = g.pointId[i];
            // The cache holds no layer, so the record is read for it; points deleted since the
            // cache was built drop out here.
            if (!Db_Read(key, &p)) continue;
            if (!Gl_GeometryVisible(ds, GROUP_POINTS, g.pointId[i], p.layer)) continue;
            const int32_t c = g.pointColor[i];
            float r, gr, b;
            if (palette != nullptr && c >= 0 && c < GL_PALETTE_ENTRIES)
                r = palette[3 * c], gr = palette[3 * c + 1], b = palette[3 * c + 2];
            else Gl_ColorRgb(ds, static_cast<uint32_t>(c), &r, &gr, &b);
            gl.GL_Color3f(r, gr, b);
            gl.GL_Vertex3f(g.px[i], g.py[i], g.pz[i]);
        }
        gl.GL_End();
    }
    // Lighting may only be switched outside GL_Begin and GL_End, hence after the batch is closed.
    if (ds->view != nullptr && ds->view->item_draw[POINT_ITEM_LIGHTING] != 0) gl.GL_Enable(GLC_LIGHTING);
}

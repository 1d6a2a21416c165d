// Drawing of section cuts and isosurfaces: the travel of the cutting plane through the model box,
// the plane or value of one picture or animation step, and the triangles put to OpenGL with
// colours from the colour table or the contour texture.
#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw_state.h"

namespace {

// Each picture is made in two stages: a plane level or contour value is chosen from the view
// record and the step number, and the cutter refills the shared triangle list, which is then sent
// to OpenGL. The list is overwritten by the next cut, so it must be emitted before another one is
// made. Culling is switched off around the drawing and put back according to the render switches.
constexpr int32_t CUT_ITEM_ISOSURFACE = 76;        // colour: single-colour switch; draw: override; label: sweep
constexpr int32_t CUT_ITEM_ANIMATE_CONTOURS = 47;  // draw: animate contours; colour: isosurface count
constexpr int32_t CUT_ITEM_LIGHTING = 28;          // draw: lighting
constexpr int32_t CUT_ITEM_CONTOUR_TYPE = 80;      // colour mode: texture contours

// Frames of an animation: a damaged record with fewer than two is taken as two.
int32_t Frames(const ViewRecord& v) { return std::max<int32_t>(v.anim_frames, 2); }

// Culling goes off because a cut surface can be seen from either side. Fill mode and lighting stay
// as set here; StateAfter restores just the culling.
void StateBefore(const ViewRecord& v)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    if (v.item_draw[CUT_ITEM_LIGHTING] != 0) gl.GL_Enable(GLC_LIGHTING);
}

void StateAfter()
{
    if (Gl_Switches()->cullBackFaces) g_glModule.GL_Enable(GLC_CULL_FACE);
}

}  // namespace

// The results start at 0 and stay so without a view; without a model header only current is set.
void Gl_SectionRange(const ViewDrawState* ds, double* high, double* low, double* current)
{
    *high = *low = *current = 0.0;
    if (ds->view == nullptr) return;
    const ViewRecord& v = *ds->view;
    const GlCutFrame frame = Gl_CutFrameOf(v.section_normal);
    auto level = [&](const double p[3]) {
        double uvw[3];
        Gl_CutFrameToFrame(frame, p, uvw);
        return uvw[0];
    };
    *current = level(v.section_origin);
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    double pMin[3] = {}, pMax[3] = {};
    double dMin = 9.99e30, dMax = -9.99e30;
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            for (int k = 0; k < 2; k++) {
                // The extents hold a minimum and maximum per axis in turn, so i, j and k pick one
                // of the eight box corners.
                const double p[3] = {h->extents[i], h->extents[2 + j], h->extents[4 + k]};
                const double d = Vec_PlaneDistance(p, v.section_origin, v.section_normal);
                // Strict comparisons keep the first corner met when several lie equally far from
                // the plane.
                if (d < dMin) dMin = d, std::copy(p, p + 3, pMin);
                if (d > dMax) dMax = d, std::copy(p, p + 3, pMax);
            }
    const double dx = pMax[0] - pMin[0], dy = pMax[1] - pMin[1], dz = pMax[2] - pMin[2];
    // Widens the x span to the length of the diagonal between the two corners. For differences 3,
    // 4, 0 the length is 5 and h2 is 1, so x from 0..3 becomes -1..4.
    const double h2 = (std::sqrt(dx * dx + dy * dy + dz * dz) - std::fabs(dx)) / 2.0;
    if (pMin[0] <= pMax[0]) pMin[0] -= h2, pMax[0] += h2;
    else pMin[0] += h2, pMax[0] -= h2;
    *low = level(pMin), *high = level(pMax);
    if (*high < *low) std::swap(*high, *low);
}

void Gl_EmitCutTriangles(const ViewDrawState* ds, bool single)
{
    GlFloatTable& t = *Gl_TriangleList();
    // Fewer than 21 floats do not make one triangle.
    if (t.data == nullptr || t.count < 3 * GL_TRI_VERTEX_FLOATS) return;
    const GlModuleTable& gl = g_glModule;
    const bool texture = !single && ds->view != nullptr && ds->view->item_color_mode[CUT_ITEM_CONTOUR_TYPE] != 0;
    const uint8_t* table = Gl_ColorTable();
    if (texture) {
        Gl_BuildContourTexture(ds);  // the bands of the levels the cut is drawn with
        gl.GL_Enable(GLC_TEXTURE_1D);
        gl.GL_Color4f(1, 1, 1, 1);
    }
    gl.GL_Begin(GLC_TRIANGLES);
    for (int64_t i = 0; i + GL_TRI_VERTEX_FLOATS <= t.count; i += GL_TRI_VERTEX_FLOATS) {
        float* f = t.data + i;
        // NaN is handled apart because clamp would let it through to the table index.
        float level = std::isnan(f[6]) ? 0.0f : std::clamp(f[6], 0.0f, 1000.0f);
        f[6] = level;
        if (texture) {
            gl.GL_TexCoord1f(level / 1000.0f);
        } else if (!single && table != nullptr) {
            // Three bytes per level, so levels 0..1000 need a table of 1001 colours.
            const uint8_t* rgb = table + 3 * static_cast<int32_t>(level);
            gl.GL_Color3b(rgb[0], rgb[1], rgb[2]);
        }
        // The normal and colour must precede the vertex, which takes the values current at its
        // call.
        gl.GL_Normal3f(f[3], f[4], f[5]);
        gl.GL_Vertex3f(f[0], f[1], f[2]);
    }
    gl.GL_End();
    if (texture) gl.GL_Disable(GLC_TEXTURE_1D);
}

void Gl_DrawSectionTriangles(ViewDrawState* ds, int32_t a, double high, double low, double factor, double current)
{
    if (ds->view == nullptr) return;
    const ViewRecord& v = *ds->view;
    double level = current;
    // Both switches are needed for a sweep. With low -10, high 10 and 5 frames, step 2 cuts at 0,
    // and steps 0 and 4 cut at the two ends.
    if (v.item_draw[CUT_ITEM_ANIMATE_CONTOURS] != 0 && v.skip_deformation != 0)
        level = low + a * (high - low) / (Frames(v) - 1);
    Gl_DrawSectionCut(ds, level, factor);
    StateBefore(v);
    Gl_EmitCutTriangles(ds, false);
    StateAfter();
}

void Gl_DrawIsoTriangles(ViewDrawState* ds, int32_t a)
{
    if (ds->view == nullptr) return;
    const ViewRecord& v = *ds->view;
    const double lo = v.contour_level_values[11], hi = v.contour_level_values[0];
    const bool sweep = v.item_label_mode[CUT_ITEM_ISOSURFACE] != 0;
    const int32_t count = static_cast<uint16_t>(v.item_color[CUT_ITEM_ANIMATE_CONTOURS]);
    // An isosurface count of 0 draws nothing (and divides by nothing).
    if (!sweep && count == 0) {
        // Emptied so that triangles of an earlier surface are not emitted later.
        Gl_TriangleList()->count = 0;
        StateBefore(v);
        StateAfter();
        return;
    }
    // For a range 0..100, a count of 4 puts surfaces 1 to 4 at 25, 50, 75 and 100, while a sweep
    // of 5 frames runs from 0 at step 0 to 100 at step 4.
    const double step = sweep ? (hi - lo) / (Frames(v) - 1) : (hi - lo) / count;
    // The record's fixed value applies only when the sweep switch is on and animation is off.
    const double value = v.item_draw[CUT_ITEM_ANIMATE_CONTOURS] != 0 || !sweep ? lo + a * step : v.isosurface_value;
    Gl_DrawIsoSurface(ds, value);
    StateBefore(v);
    const bool single = v.item_draw[CUT_ITEM_ISOSURFACE] == 0 && v.item_color_mode[CUT_ITEM_ISOSURFACE] != 0;
    if (single) {
        float r, g, b;
        Gl_ColorRgb(ds, static_cast<uint16_t>(v.item_color[CUT_ITEM_ISOSURFACE]), &r, &g, &b);
        // Set once before the triangles; the emitter then sends no colour per vertex, so this one
        // holds for the whole surface.
        g_glModule.GL_Color3f(r, g, b);
    }
    Gl_EmitCutTriangles(ds, single);
    StateAfter();
}

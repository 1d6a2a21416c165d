// The cross-section that a curve's beam mesh property will give its elements, drawn into the
// OpenGL picture: the section outline at the two stations near the curve's ends, in the plane
// square to the curve there and turned by the curve's mesh orientation, as closed lines in depth
// with the rest of the model, and with "Show Stress Recovery" the four recovery points of each
// end as dots.
#include <cmath>
#include <vector>

#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_beam_section.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw_state.h"

namespace {

constexpr int32_t SECTION_ITEM_SHAPE = 12;  // "Element - Orientation/Shape"
constexpr int32_t SECTION_SHOW_RECOVERY = 4;

bool FiniteAll(const double* p, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        if (!std::isfinite(p[i])) return false;
    return true;
}

}  // namespace

void Gl_DrawCurveBeamSection(const ViewDrawState* ds, const CurveRecord* c, const BsplineRecord* b)
{
    if (c == nullptr || ds == nullptr || ds->view == nullptr) return;
    GdiCurveStations st;
    if (Gdi_CurveBeamStations(c, b, &st) <= 0) return;
    const int32_t propType = st.property.propType;
    if (propType != ELEM_BAR && propType != ELEM_BEAM && propType != ELEM_CURVED_BEAM) return;
    std::vector<GdiSectionPoint> o;
    int32_t n = 0;
    if (!Gdi_BeamSectionOutline(&st.property, &o, &n)) return;
    const ViewRecord* v = ds->view;
    const GlModuleTable& gl = g_glModule;
    if (v->item_color_mode[SECTION_ITEM_SHAPE] != 0) {
        // The item's own view colour instead of the curve's.
        float r, g, bl;
        Gl_ColorRgb(ds, v->item_color[SECTION_ITEM_SHAPE], &r, &g, &bl);
        gl.GL_Color3f(r, g, bl);
    }
    const bool tapered = st.property.optionA != 0;
    for (int32_t end = 0; end < 2; end++) {
        const double* at = st.section[end];
        const double* y = st.y[end];
        const double* z = st.z[end];
        if (!FiniteAll(at, 3) || !FiniteAll(y, 3) || !FiniteAll(z, 3)) return;
        auto vertex = [&](const GdiSectionPoint& q) {
            gl.GL_Vertex3d(at[0] + y[0] * q.u + z[0] * q.v, at[1] + y[1] * q.u + z[1] * q.v,
                           at[2] + y[2] * q.u + z[2] * q.v);
        };
        int32_t start = 0;
        for (int32_t i = 0; i < n; i++) {
            if (!o[i].loopEnd) continue;
            if (i - start + 1 >= 2) {
                gl.GL_Begin(GLC_LINE_LOOP);
                for (int32_t k = start; k <= i; k++) vertex(o[k]);
                gl.GL_End();
            }
            start = i + 1;
        }
        if (v->item_label_mode[SECTION_ITEM_SHAPE] == SECTION_SHOW_RECOVERY) {
            const int32_t first = (end == 1 && tapered) ? n + 4 : n;
            gl.GL_Begin(GLC_POINTS);
            for (int32_t k = first; k < first + 4 && k < static_cast<int32_t>(o.size()); k++) vertex(o[k]);
            gl.GL_End();
        }
    }
}

// Distributed loads on line elements in the OpenGL view: four arrows at the ends and third points
// pointing into the element along the load direction, their lengths running from the value at
// end A to the value at end B, and the line through their tails.
#include <algorithm>
#include <cmath>

#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_elem_points.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_sym.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

constexpr int32_t DIST_OPTION_DISTRIBUTED = 71;
constexpr int32_t OPTION_SHRINK = 23;
constexpr int32_t OPTION_OFFSETS = 11;
constexpr double ARROW_MIN = 1e-8;

void DistVertex(const double p[3]) { g_glModule.GL_Vertex3d(p[0], p[1], p[2]); }

struct ArrowHead {
    double s[3], q[3][3];
};

void HeadStrip(const void* arg)
{
    const ArrowHead& h = *static_cast<const ArrowHead*>(arg);
    const GlModuleTable& gl = g_glModule;
    gl.GL_Begin(GL_SYM_TRIANGLE_STRIP);
    DistVertex(h.s), DistVertex(h.q[0]), DistVertex(h.q[1]), DistVertex(h.q[2]), DistVertex(h.s), DistVertex(h.q[0]);
    gl.GL_End();
}

// With end offsets, e0 and e1 become the offset ends and n0, n1 the node ends as the projection
// gives them back; false when an end cannot be projected (nothing is drawn then).
bool OffsetEnds(const ViewDrawState* ds, const ElementRecord& element, double e0[3], double e1[3], double n0[3],
                double n1[3])
{
    bool offset = false;
    for (int i = 0; i < 3; i++) offset = offset || element.offsetA[i] != 0 || element.offsetB[i] != 0;
    if (!offset) return true;
    double pts[ELEM_NODE_SLOTS][3] = {}, ends[2][3];
    if (!View_ProjectEntity(ds, 0, 0, pts[0], &e0[0], &e0[1], &e0[2]) ||
        !View_ProjectEntity(ds, 0, 0, pts[1], &e1[0], &e1[1], &e1[2]))
        return false;
    ElementRecord copy = element;
    ViewDrawState* state = const_cast<ViewDrawState*>(ds);  // nothing is drawn: the state stays as it was
    double a[3] = {pts[0][0], pts[0][1], pts[0][2]}, b[3] = {pts[1][0], pts[1][1], pts[1][2]};
    View_ViewToModel(ds, a, &n0[0], &n0[1], &n0[2]);
    View_ViewToModel(ds, b, &n1[0], &n1[1], &n1[2]);
    if (Gdi_DrawElementOffsets(state, &copy, pts, ends, 0, 0, false)) {
        View_ViewToModel(ds, ends[0], &e0[0], &e0[1], &e0[2]);
        View_ViewToModel(ds, ends[1], &e1[0], &e1[1], &e1[2]);
    }
    return true;
}

}  // namespace

void Gl_SymPyramidHead(const ViewDrawState* ds, const double tip[3], const double along[3], double size)
{
    ArrowHead h{};
    for (int i = 0; i < 3; i++) h.s[i] = tip[i];
    const double ul = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
    if (!(ul > 0)) return;  // an arrow of zero length has no head
    const double u2[3] = {0.2 * along[0], 0.2 * along[1], 0.2 * along[2]};
    const double cosZ = u2[2] / (0.2 * ul);
    const bool alongZ = std::fabs(cosZ) > std::cos(5.0 * VEC_DEG_TO_RAD);
    double w[3];
    if (alongZ) w[0] = 0, w[1] = u2[2], w[2] = -u2[1];  // u2 x (1, 0, 0)
    else w[0] = u2[1], w[1] = -u2[0], w[2] = 0;         // u2 x (0, 0, 1)
    const double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (!(wl > 0)) return;
    for (int i = 0; i < 3; i++) h.q[0][i] = h.s[i] + u2[i] + 0.8 * size * w[i] / wl;
    for (int32_t r = 1; r < 3; r++)
        Vec_RotateAboutAxis(120.0 * r, h.s, along, h.q[0], &h.q[r][0], &h.q[r][1], &h.q[r][2]);
    g_glModule.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    HeadStrip(&h);
    Gl_SymOutline(ds, HeadStrip, &h);
}

void Gl_DrawDistributedLoad(const ViewDrawState* ds, const ElementRecord& element, const LoadRecord& load)
{
    if (ds == nullptr || ds->view == nullptr) return;
    const ViewRecord* v = ds->view;
    const int32_t code = LoadRec_DirCode(load);
    if (code < 1 || code > 6) return;  // no direction to draw along
    const double valueA = load.value[0], valueB = load.value[1];
    if (!std::isfinite(valueA) || !std::isfinite(valueB)) return;
    const bool deformed = Gl_SymDeformed(ds);
    double e0[3], e1[3];
    if (!Gl_SymNodePosition(ds, element.node[0], deformed, e0) ||
        !Gl_SymNodePosition(ds, element.node[1], deformed, e1))
        return;
    if (v->item_draw[OPTION_SHRINK] != 0) {
        const double f = v->shrink_percent / 100.0;
        for (int i = 0; i < 3; i++) {
            const double m = (e0[i] + e1[i]) / 2;
            e0[i] = m + (e0[i] - m) * f, e1[i] = m + (e1[i] - m) * f;
        }
    }
    // The stations stand on the node line; with offsets shown the element's direction is that
    // of its offset ends, as the element itself is drawn.
    double n0[3] = {e0[0], e0[1], e0[2]}, n1[3] = {e1[0], e1[1], e1[2]};
    if (v->item_draw[OPTION_OFFSETS] != 0 && !OffsetEnds(ds, element, e0, e1, n0, n1)) return;
    double g[3] = {e1[0] - e0[0], e1[1] - e0[1], e1[2] - e0[2]};
    double d[3] = {0, 0, 0};
    switch (code) {
    case 1: d[0] = g[0], d[1] = g[1], d[2] = g[2]; break;
    case 2: Gdi_LineElementAxes(ds, 0, &element, g, d); break;
    case 3: Gdi_LineElementAxes(ds, 1, &element, g, d); break;
    default: d[code - 4] = 1; break;
    }
    const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(dl > 0) || !std::isfinite(dl)) return;
    for (double& c : d) c /= dl;

    const double size = Gl_SymSize(ds);
    const double base = size / 100.0 / 2.0 * (ds->symbolLength * 2.5);
    double lA = valueA < 0 ? -base : base, lB = valueB < 0 ? -base : base;
    double R;
    if (v->item_label_mode[SYM_ITEM_LOAD_VECTORS] == 1) {
        lA *= Sym_LoadScaleFactor(ds, load.kind, valueA);
        lB *= Sym_LoadScaleFactor(ds, load.kind, valueB);
        const int32_t slot = Sym_LoadScaleSlot(load.kind);
        R = slot > 0 ? ds->loadMaxMagnitude[slot] : 0.0;
        if (!(R > 0)) R = std::max(std::fabs(valueA), std::fabs(valueB));
    } else if (std::fabs(valueA) <= std::fabs(valueB)) {
        lA *= valueB != 0 ? std::fabs(valueA / valueB) : 0.0;
        R = valueB;
    } else {
        lB *= std::fabs(valueB / valueA);
        R = valueA;
    }
    // Either end long enough draws the row (a load of 0 at one end shows like its reverse).
    if (!(std::fabs(lA) > ARROW_MIN) && !(std::fabs(lB) > ARROW_MIN)) return;
    if (R == 0 || !std::isfinite(R)) return;

    const double D = Gl_SymViewDiagonal(ds), S = Gl_SymDeviceScale(ds);
    const double q[4] = {valueA, valueA + (valueB - valueA) * 0.33, valueB + (valueA - valueB) * 0.33, valueB};
    double tails[4][3];
    const GlModuleTable& gl = g_glModule;
    for (int32_t k = 0; k < 4; k++) {
        double station[3], U[3];
        const double l = lA + (lB - lA) * k / 3.0;
        for (int i = 0; i < 3; i++) {
            station[i] = n0[i] + (n1[i] - n0[i]) * k / 3.0;
            U[i] = -d[i] * l;
            tails[k][i] = station[i] + U[i];
        }
        Gl_SymColor(ds, DIST_OPTION_DISTRIBUTED, load.color, load.layer);
        gl.GL_Begin(GLC_LINES);
        DistVertex(station), DistVertex(tails[k]);
        gl.GL_End();
        const double hs = q[k] / R * (D / 300.0) * (size / 100.0) * S;
        Gl_SymPyramidHead(ds, station, U, hs);
    }
    Gl_SymColor(ds, DIST_OPTION_DISTRIBUTED, load.color, load.layer);
    gl.GL_Begin(GLC_LINE_STRIP);
    for (const auto& t : tails) DistVertex(t);
    gl.GL_End();
}

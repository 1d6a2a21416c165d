// The face form of a convection load that carries its own direction, in the OpenGL view: an arrow
// across the element from the middle of its first edge toward the middle of the opposite edge
// (the third corner of a triangle), 0.6 of the second edge long, centred on the face centre, with
// its head at the far end.
#include <cmath>

#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/view_record.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_sym.h"
#include "views/view_draw_state.h"

namespace {

constexpr int32_t FACE_OPTION_CONVECTION = 68;

double Distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

void Gl_DrawElementFaceLoad(const ViewDrawState* ds, const ElementRecord& element, const double center[3],
                            const LoadRecord& load)
{
    if (ds == nullptr || ds->view == nullptr) return;
    const bool tria = element.topology == TOPO_TRIA3 || element.topology == TOPO_TRIA6;
    const bool deformed = Gl_SymDeformed(ds);
    double n[4][3];
    for (int32_t k = 0; k < (tria ? 3 : 4); k++)
        if (element.node[k] <= 0 || !Gl_SymNodePosition(ds, element.node[k], deformed, n[k])) return;
    double d[3];
    for (int i = 0; i < 3; i++) {
        const double m1 = (n[0][i] + n[1][i]) / 2, m2 = tria ? n[2][i] : (n[2][i] + n[3][i]) / 2;
        d[i] = m2 - m1;
    }
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(len > 0) || !std::isfinite(len)) return;
    const double across = 0.6 * Distance(n[1], n[2]) / len;
    const double k = ds->view->load_vector_length / 100.0 * Sym_LoadScaleFactor(ds, load.kind, load.value[0]);
    if (!std::isfinite(k)) return;
    double base[3], end[3], back[3];
    for (int i = 0; i < 3; i++) {
        d[i] *= across;
        base[i] = center[i] - d[i] / 2;
        end[i] = base[i] + k * d[i];
        back[i] = base[i] - end[i];
    }
    const GlModuleTable& gl = g_glModule;
    Gl_SymColor(ds, FACE_OPTION_CONVECTION, load.color, load.layer);
    gl.GL_Begin(GLC_LINES);
    gl.GL_Vertex3d(base[0], base[1], base[2]);
    gl.GL_Vertex3d(end[0], end[1], end[2]);
    gl.GL_End();
    const double head = Gl_SymViewDiagonal(ds) / 300.0 * (Gl_SymSize(ds) / 100.0) * Gl_SymDeviceScale(ds);
    Gl_SymPyramidHead(ds, end, back, head);
}

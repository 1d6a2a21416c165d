// Planar elements drawn as slabs of their shell thickness: bottom and top faces at the fibre
// distances of the shell thickness table along the element normal, joined by flat side walls.
#include <initializer_list>

#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/util/vec_math.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"

namespace {

struct P {
    float x, y, z;
};

void SlabNormal(const P& a, const P& b, const P& c, const P& d)  // (b - a) x (d - c)
{
    const float u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {d.x - c.x, d.y - c.y, d.z - c.z};
    g_glModule.GL_Normal3f(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
}
// A vertex of the bottom (L) or top (U) surface; the contour drawers colour it by its slot.
const P* s_bottom = nullptr;
void SlabVertex(const P& p)
{
    const int32_t k = static_cast<int32_t>(&p - s_bottom);
    const int32_t slot = k >= 0 && k < 8 ? k : GL_SLAB_TOP_SLOT + (k - 8);
    Gl_SendFaceVertex(slot, p.x, p.y, p.z);
}

// Side walls between corners i and j of L (bottom) and U (top), as the Quad4 walls run.
void Wall(const P* L, const P* U, int32_t i, int32_t j)
{
    SlabNormal(L[i], L[j], L[i], U[i]);
    SlabVertex(L[i]), SlabVertex(L[j]), SlabVertex(U[j]), SlabVertex(U[i]);
}

}  // namespace

void Gl_DrawShellThickness(int32_t row, const float* x, const float* y, const float* z)
{
    const GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr || c.shellTop == nullptr || row < 0 || row >= c.rowCount) return;
    const int32_t* r = c.rows + static_cast<int64_t>(row) * GL_ROW_CELLS;
    int32_t code = r[GL_ROW_CODE];
    if (code == GL_CODE_TRIA6_CORNERS) code = TOPO_TRIA3;
    if (code == GL_CODE_QUAD8_CORNERS) code = TOPO_QUAD4;
    if (code < TOPO_TRIA3 || code > TOPO_QUAD8) return;
    const int32_t at = r[GL_ROW_LINK];
    if (at < 0 || at >= c.nonSolidCount) return;
    const float* t = c.shellTop + static_cast<int64_t>(at) * GL_CORNER_CELLS;
    const float* b = c.shellBottom + static_cast<int64_t>(at) * GL_CORNER_CELLS;
    double n[3];
    const double u[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]}, w[3] = {x[2] - x[0], y[2] - y[0], z[2] - z[0]};
    Vec_Cross(u, w, &n[0], &n[1], &n[2]);
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    // Table entry of each vertex cell: Tria6 keeps its mid-sides in cells 4..6 and entries 3..5.
    auto entry = [&](int32_t cell) { return code == TOPO_TRIA6 && cell >= 4 ? cell - 1 : cell; };
    P LU[16];
    P* L = LU;
    P* U = LU + 8;
    s_bottom = L;
    const int32_t cells = code == TOPO_TRIA3 ? 3 : code == TOPO_QUAD4 ? 4 : 8;
    for (int32_t k = 0; k < cells; k++) {
        if (code == TOPO_TRIA6 && k == 3) continue;  // Tria6 cell 3 is empty
        const double db = b[entry(k)], dt = t[entry(k)];
        L[k] = {static_cast<float>(x[k] + db * n[0]), static_cast<float>(y[k] + db * n[1]),
                static_cast<float>(z[k] + db * n[2])};
        U[k] = {static_cast<float>(x[k] + dt * n[0]), static_cast<float>(y[k] + dt * n[1]),
                static_cast<float>(z[k] + dt * n[2])};
    }
    const GlModuleTable& gl = g_glModule;
    const bool tri = code == TOPO_TRIA3 || code == TOPO_TRIA6;
    if (code == TOPO_TRIA3) {
        gl.GL_Begin(GLC_TRIANGLES);
        SlabNormal(L[0], L[2], L[0], L[1]), SlabVertex(L[0]), SlabVertex(L[2]), SlabVertex(L[1]);
        SlabNormal(U[0], U[1], U[0], U[2]), SlabVertex(U[0]), SlabVertex(U[1]), SlabVertex(U[2]);
        gl.GL_End();
    } else if (code == TOPO_QUAD4) {
        gl.GL_Begin(GLC_QUADS);
        SlabNormal(L[0], L[3], L[0], L[1]), SlabVertex(L[0]), SlabVertex(L[3]), SlabVertex(L[2]), SlabVertex(L[1]);
        SlabNormal(U[0], U[1], U[0], U[3]), SlabVertex(U[0]), SlabVertex(U[1]), SlabVertex(U[2]), SlabVertex(U[3]);
    } else if (code == TOPO_TRIA6) {
        gl.GL_Begin(GLC_POLYGON);
        SlabNormal(L[0], L[2], L[0], L[1]);
        for (int32_t k : {4, 0, 6, 2, 5, 1}) SlabVertex(L[k]);
        gl.GL_End();
        gl.GL_Begin(GLC_POLYGON);
        SlabNormal(U[0], U[1], U[0], U[2]);
        for (int32_t k : {6, 0, 4, 1, 5, 2}) SlabVertex(U[k]);
        gl.GL_End();
    } else {
        gl.GL_Begin(GLC_POLYGON);
        SlabNormal(L[0], L[3], L[0], L[1]);
        for (int32_t k : {4, 0, 7, 3, 6, 2, 5, 1}) SlabVertex(L[k]);
        gl.GL_End();
        gl.GL_Begin(GLC_POLYGON);
        SlabNormal(U[0], U[1], U[0], U[3]);
        for (int32_t k : {7, 0, 4, 1, 5, 2, 6, 3}) SlabVertex(U[k]);
        gl.GL_End();
    }
    if (code != TOPO_QUAD4) gl.GL_Begin(GLC_QUADS);
    const int32_t corners = tri ? 3 : 4;
    for (int32_t k = 0; k < corners; k++) Wall(L, U, k, (k + 1) % corners);
    gl.GL_End();
}

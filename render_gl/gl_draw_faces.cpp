// Faces of shells and solids for the OpenGL element drawing: linear faces as triangles or quads
// with one normal, parabolic faces as one polygon through corners and mid-sides with a normal per
// vertex, missing mid-side nodes replaced by the midpoints of their corners.
#include <cmath>

#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "views/view_draw_state.h"

namespace {

// Index into the view's item_label_mode; a nonzero mode there is one of the conditions for drawing
// shells as slabs.
constexpr int32_t FACE_ITEM_ELEMENT_SHAPE = 12;

// The first count entries of v are slots in sending order, and n names three of them for the one
// normal: corner a, then the ends of the two edges leaving it. The mode is kept per face because a
// wedge mixes triangles and quads.
struct LinearFace {
    uint32_t mode;
    int8_t count;
    int8_t v[4];
    int8_t n[3];  // N(a; b, c)
};
// v starts with a mid-side and alternates from there, mid-sides at even positions and corners at
// odd ones. DrawParabolic tells them apart by position alone, so a new row must keep this pattern.
// n holds three mid-side slots.
struct ParabolicFace {
    int8_t count;
    int8_t v[8];
    int8_t n[3];
};

const LinearFace kTria = {GLC_TRIANGLES, 3, {0, 1, 2}, {0, 1, 2}};
const LinearFace kQuad = {GLC_QUADS, 4, {0, 1, 2, 3}, {0, 1, 2}};
// The face number indexes the array. Corners run so that the normal points out of the solid: with
// nodes 0 to 3 at the origin and one unit along x, y and z, face 0 (0, 2, 1) gets (0, 0, -1), away
// from node 3.
const LinearFace kTetra[] = {{GLC_TRIANGLES, 3, {0, 2, 1}, {0, 2, 1}},
                             {GLC_TRIANGLES, 3, {0, 1, 3}, {0, 1, 3}},
                             {GLC_TRIANGLES, 3, {1, 2, 3}, {1, 2, 3}},
                             {GLC_TRIANGLES, 3, {2, 0, 3}, {2, 0, 3}}};
const LinearFace kWedge[] = {{GLC_TRIANGLES, 3, {0, 2, 1}, {0, 2, 1}},
                             {GLC_TRIANGLES, 3, {3, 4, 5}, {3, 4, 5}},
                             {GLC_QUADS, 4, {0, 1, 4, 3}, {0, 1, 3}},
                             {GLC_QUADS, 4, {1, 2, 5, 4}, {1, 2, 4}},
                             {GLC_QUADS, 4, {0, 3, 5, 2}, {0, 3, 2}}};
const LinearFace kBrick[] = {{GLC_QUADS, 4, {0, 3, 2, 1}, {0, 3, 1}}, {GLC_QUADS, 4, {4, 5, 6, 7}, {4, 5, 7}},
                             {GLC_QUADS, 4, {5, 4, 0, 1}, {5, 4, 1}}, {GLC_QUADS, 4, {1, 2, 6, 5}, {1, 2, 5}},
                             {GLC_QUADS, 4, {2, 3, 7, 6}, {2, 3, 6}}, {GLC_QUADS, 4, {3, 0, 4, 7}, {3, 0, 7}}};

const ParabolicFace kTria6Face = {6, {6, 0, 4, 1, 5, 2}, {6, 4, 5}};
const ParabolicFace kQuad8Face = {8, {7, 0, 4, 1, 5, 2, 6, 3}, {4, 5, 6}};
// Faces come in the same order and winding as in the linear table of the same shape, so one face
// number means the same side for both; this holds for the wedge and the brick below too.
const ParabolicFace kTetra10Faces[] = {{6, {4, 0, 6, 2, 5, 1}, {4, 6, 5}},
                                       {6, {7, 0, 4, 1, 8, 3}, {7, 4, 8}},
                                       {6, {8, 1, 5, 2, 9, 3}, {8, 5, 9}},
                                       {6, {9, 2, 6, 0, 7, 3}, {9, 6, 7}}};
const ParabolicFace kWedge15Faces[] = {{6, {6, 0, 8, 2, 7, 1}, {8, 7, 6}},
                                       {6, {15, 3, 13, 4, 14, 5}, {13, 14, 15}},
                                       {8, {10, 0, 6, 1, 11, 4, 13, 3}, {6, 11, 13}},
                                       {8, {11, 1, 7, 2, 12, 5, 14, 4}, {7, 12, 14}},
                                       {8, {8, 0, 10, 3, 15, 5, 12, 2}, {10, 15, 12}}};
const ParabolicFace kBrick20Faces[] = {
    {8, {8, 0, 11, 3, 10, 2, 9, 1}, {8, 11, 10}},    {8, {19, 4, 16, 5, 17, 6, 18, 7}, {19, 16, 17}},
    {8, {13, 5, 16, 4, 12, 0, 8, 1}, {13, 16, 12}},  {8, {13, 1, 9, 2, 14, 6, 17, 5}, {13, 9, 14}},
    {8, {14, 2, 10, 3, 15, 7, 18, 6}, {14, 10, 15}}, {8, {15, 3, 11, 0, 12, 4, 19, 7}, {15, 11, 12}}};

// Mid-side slot = midpoint of two corner slots, per parabolic code.
struct Midside {
    int8_t slot, a, b;
};
const Midside kMidTria6[] = {{4, 0, 1}, {5, 1, 2}, {6, 0, 2}};
const Midside kMidQuad8[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 0, 3}};
const Midside kMidTetra10[] = {{4, 0, 1}, {5, 1, 2}, {6, 0, 2}, {7, 0, 3}, {8, 1, 3}, {9, 2, 3}};
// Slot 9 is skipped: no wedge face uses it, and the vertical edges start at 10, the first slot
// kept in the extra row.
const Midside kMidWedge15[] = {{6, 0, 1},  {7, 1, 2},  {8, 0, 2},  {10, 0, 3}, {11, 1, 4},
                               {12, 2, 5}, {13, 3, 4}, {14, 4, 5}, {15, 3, 5}};
const Midside kMidBrick20[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 0, 3}, {12, 0, 4}, {13, 1, 5},
                               {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 4, 7}};

// Shared by every face drawn until it is set again. Besides being called per vertex, a hook that
// is set makes DrawLinear split quads.
GlFaceVertexHook s_vertexHook = nullptr;
void* s_vertexContext = nullptr;

void Vertex(int32_t slot, const float* x, const float* y, const float* z)
{
    // The hook goes first because GL attaches the current colour and texture coordinate to a
    // vertex at the moment it is sent.
    if (s_vertexHook != nullptr) s_vertexHook(slot, s_vertexContext);
    g_glModule.GL_Vertex3f(x[slot], y[slot], z[slot]);
}

void FaceNormal(const float* x, const float* y, const float* z, int32_t a, int32_t b, int32_t c)
{
    // The cross product is sent at its raw length, twice the area of the triangle: edges (2, 0, 0)
    // and (0, 3, 0) give (0, 0, 6). Coinciding or collinear points give a zero normal.
    const float u[3] = {x[b] - x[a], y[b] - y[a], z[b] - z[a]};
    const float v[3] = {x[c] - x[a], y[c] - y[a], z[c] - z[a]};
    g_glModule.GL_Normal3f(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
}

// A quad coloured per vertex is filled as two triangles meeting along its second and fourth
// corners: a value that is not linear across the face is then shaded alike however the picture
// is made (a list compiled and replayed, or drawn while it is compiled), where a quad is split
// along either diagonal as the GL chooses.
void DrawLinear(const LinearFace& f, const float* x, const float* y, const float* z)
{
    const GlModuleTable& gl = g_glModule;
    if (f.mode == GLC_QUADS && s_vertexHook != nullptr) {
        // Positions in f.v, not slots: brick face 0 (0, 3, 2, 1) goes out as 0, 3, 1 and 3, 2, 1,
        // both wound like the quad. In line mode the shared diagonal would show, so DrawAll
        // removes the hook before it outlines a face.
        static constexpr int8_t kSplit[6] = {0, 1, 3, 1, 2, 3};
        gl.GL_Begin(GLC_TRIANGLES);
        FaceNormal(x, y, z, f.n[0], f.n[1], f.n[2]);
        for (const int8_t k : kSplit) Vertex(f.v[k], x, y, z);
        gl.GL_End();
        return;
    }
    gl.GL_Begin(f.mode);
    FaceNormal(x, y, z, f.n[0], f.n[1], f.n[2]);
    for (int32_t k = 0; k < f.count; k++) Vertex(f.v[k], x, y, z);
    gl.GL_End();
}

void DrawParabolic(const ParabolicFace& f, const float* x, const float* y, const float* z)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_Begin(GLC_POLYGON);
    for (int32_t k = 0; k < f.count; k++) {
        const int32_t s = f.v[k];
        if (k % 2 == 0) {
            FaceNormal(x, y, z, f.n[0], f.n[1], f.n[2]);  // mid-side vertices start the polygon
        } else {
            // A corner's normal comes from its two neighbouring mid-sides, next before previous to
            // agree with the winding. The modulo closes the ring: the last corner of kTria6Face,
            // slot 2, takes p = 5 and q = 6.
            const int32_t p = f.v[k - 1], q = f.v[(k + 1) % f.count];
            FaceNormal(x, y, z, s, q, p);
        }
        Vertex(s, x, y, z);
    }
    gl.GL_End();
}

// Midpoints for the mid-side slots whose node is missing.
template <size_t N>
void Complete(const Midside (&table)[N], const int32_t* row, const int32_t* extra, float* x, float* y, float* z)
{
    for (const Midside& m : table) {
        // Slots from 10 on live in the extra row, so slot 12 is extra[2]. Without an extra row
        // they count as missing and get midpoints.
        const int32_t node = m.slot < 10 ? row[m.slot] : (extra != nullptr ? extra[m.slot - 10] : 0);
        if (node != 0) continue;
        // Written into the caller's arrays, from corners only, so the corners must already be
        // placed, shrunk and deformed. Repeating the call gives the same midpoints.
        x[m.slot] = (x[m.a] + x[m.b]) / 2;
        y[m.slot] = (y[m.a] + y[m.b]) / 2;
        z[m.slot] = (z[m.a] + z[m.b]) / 2;
    }
}

}  // namespace

void Gl_SetFaceVertexHook(GlFaceVertexHook hook, void* context)
{
    // Only the pointer is kept, so the context must outlive its use; DrawBothSides puts the
    // caller's hook back before its local colours go away.
    s_vertexHook = hook;
    s_vertexContext = context;
}

void Gl_SendFaceVertex(int32_t slot, float x, float y, float z)
{
    // The slot serves the hook alone; the position comes from the caller and need not be in any
    // slot array.
    if (s_vertexHook != nullptr) s_vertexHook(slot, s_vertexContext);
    g_glModule.GL_Vertex3f(x, y, z);
}

bool Gl_ShellDrawnAsSlab(const ViewDrawState* ds, int32_t code)
{
    // The range test relies on the linear and parabolic shell codes being consecutive.
    const bool shell =
        (code >= TOPO_TRIA3 && code <= TOPO_QUAD8) || code == GL_CODE_TRIA6_CORNERS || code == GL_CODE_QUAD8_CORNERS;
    return shell && ds != nullptr && ds->view != nullptr && ds->view->item_label_mode[FACE_ITEM_ELEMENT_SHAPE] != 0 &&
           Gl_Cache()->shellThicknessPresent;
}

void Gl_DrawElementFace(const ViewDrawState* ds, int32_t row, int32_t code, int32_t face, float* x, float* y, float* z)
{
    // The row index is used unchecked, so callers test it against rowCount first.
    const GlModelCache& c = *Gl_Cache();
    const int32_t* r = c.rows + static_cast<int64_t>(row) * GL_ROW_CELLS;
    const int32_t link = r[GL_ROW_LINK];
    // Link 0 means no extra row; valid links run from 1 to extraRows - 1.
    const int32_t* extra = c.extra != nullptr && link > 0 && link < c.extraRows
                               ? c.extra + static_cast<int64_t>(link) * GL_EXTRA_CELLS
                               : nullptr;
    // Shells with a thickness row are drawn as slabs (Tria6 and Quad8 after their mid-sides).
    const bool slab = Gl_ShellDrawnAsSlab(ds, code);
    // Mid-sides are completed first because the slab drawer takes the positions as const and
    // cannot fill them itself.
    if (slab && (code == TOPO_TRIA6 || code == TOPO_QUAD8))
        code == TOPO_TRIA6 ? Complete(kMidTria6, r, nullptr, x, y, z) : Complete(kMidQuad8, r, nullptr, x, y, z);
    if (slab) {
        Gl_DrawShellThickness(row, x, y, z);
        return;
    }
    switch (code) {
    case TOPO_TRIA3:
    // The corner-only codes of parabolic elements share the linear tables, so their mid-side slots
    // are never read here.
    case GL_CODE_TRIA6_CORNERS: DrawLinear(kTria, x, y, z); break;
    case TOPO_QUAD4:
    case GL_CODE_QUAD8_CORNERS: DrawLinear(kQuad, x, y, z); break;
    case TOPO_TRIA6:
        Complete(kMidTria6, r, nullptr, x, y, z);
        DrawParabolic(kTria6Face, x, y, z);
        break;
    case TOPO_QUAD8:
        Complete(kMidQuad8, r, nullptr, x, y, z);
        DrawParabolic(kQuad8Face, x, y, z);
        break;
    case TOPO_TETRA4:
    case GL_CODE_TETRA10_CORNERS:
        // The face number is checked before it indexes the table; shells ignore it, having a
        // single face.
        if (face >= 0 && face < 4) DrawLinear(kTetra[face], x, y, z);
        break;
    case TOPO_WEDGE6:
    case GL_CODE_WEDGE15_CORNERS:
        if (face >= 0 && face < 5) DrawLinear(kWedge[face], x, y, z);
        break;
    case TOPO_BRICK8:
    case GL_CODE_BRICK20_CORNERS:
        if (face >= 0 && face < 6) DrawLinear(kBrick[face], x, y, z);
        break;
    case TOPO_TETRA10:
        if (face < 0 || face >= 4) break;
        Complete(kMidTetra10, r, nullptr, x, y, z);
        DrawParabolic(kTetra10Faces[face], x, y, z);
        break;
    case TOPO_WEDGE15:
        if (face < 0 || face >= 5) break;
        // Wedges and bricks alone pass the extra row, as the other shapes have no slot above 9.
        Complete(kMidWedge15, r, extra, x, y, z);
        DrawParabolic(kWedge15Faces[face], x, y, z);
        break;
    case TOPO_BRICK20:
        if (face < 0 || face >= 6) break;
        Complete(kMidBrick20, r, extra, x, y, z);
        DrawParabolic(kBrick20Faces[face], x, y, z);
        break;
    default: break;
    }
}

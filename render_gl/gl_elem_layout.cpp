// Element vertex layout and shell thickness of the OpenGL model cache.
#include "render_gl/gl_elem_layout.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "render_gdi/gdi_thick.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_slots.h"

namespace {

// Works on the rows of the model cache in two ways: it computes the drawn positions of one row's
// vertices, and it builds a table of top and bottom offsets for the shell rows. The row's link
// cell ties both to further data: for a solid it names the extra row with the remaining nodes, for
// a shell the build writes the shell's place in the thickness table there. The rows must therefore
// exist before the table is built.
bool IsSolidCode(int32_t code) { return Gl_SolidCorners(code) > 0; }

bool IsLayoutShellCode(int32_t code)
{
    return (code >= TOPO_TRIA3 && code <= TOPO_QUAD8) || code == GL_CODE_TRIA6_CORNERS || code == GL_CODE_QUAD8_CORNERS;
}

}  // namespace

// The centroid uses corner nodes alone, so mid-side nodes do not shift it. Brick20 splits into 10
// row cells and 10 extra cells, Wedge15 into 9 and 6. Tria6 takes 7 cells because its mid-sides
// sit in 4 to 6, after an unused cell 3.
GlVertexLayout Gl_VertexLayout(int32_t code)
{
    switch (code) {
    case TOPO_LINE2: return {2, 0, 2};
    case TOPO_TRIA3: return {3, 0, 3};
    case TOPO_TRIA6: return {7, 0, 3};
    case TOPO_QUAD4: return {4, 0, 4};
    case TOPO_QUAD8: return {8, 0, 4};
    case TOPO_TETRA4: return {4, 0, 4};
    case TOPO_WEDGE6: return {6, 0, 6};
    case TOPO_BRICK8: return {8, 0, 8};
    case TOPO_POINT1: return {1, 0, 1};
    case TOPO_TETRA10: return {10, 0, 4};
    case TOPO_WEDGE15: return {9, 6, 6};
    case TOPO_BRICK20: return {10, 10, 8};
    case GL_CODE_TRIA6_CORNERS: return {7, 0, 3};
    case GL_CODE_QUAD8_CORNERS: return {4, 0, 4};
    case GL_CODE_TETRA10_CORNERS: return {4, 0, 4};
    case GL_CODE_WEDGE15_CORNERS: return {6, 0, 6};
    case GL_CODE_BRICK20_CORNERS: return {8, 0, 8};
    default: return {0, 0, 0};
    }
}

// The output arrays need room for GL_TOPOLOGY_OUTPUTS values, as Brick20 fills all 20. An invalid
// row leaves them untouched.
void Gl_ElementTopology(const ViewDrawState* ds, int32_t row, float* x, float* y, float* z, float shrink,
                        uint8_t deformed)
{
    const GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr || row < 0 || row >= c.rowCount || c.x == nullptr) return;
    const int32_t* r = c.rows + static_cast<int64_t>(row) * GL_ROW_CELLS;
    const GlVertexLayout l = Gl_VertexLayout(r[GL_ROW_CODE]);
    auto position = [&](int32_t node, float p[3]) {
        // An index outside the table (never for a built row) stands for no node.
        if (node < 0 || node > c.nodeCount) node = 0;
        p[0] = c.x[node], p[1] = c.y[node], p[2] = c.z[node];
        double d[3];
        if (deformed && Gl_NodeDeform(node, d)) {
            const double s = Gl_DeformScale(ds);
            for (int32_t k = 0; k < 3; k++) p[k] = static_cast<float>(p[k] + s * d[k]);
        }
    };
    // Summed from the deformed positions when deformed is set, so the element shrinks toward the
    // centre of its displaced shape.
    float g[3] = {0, 0, 0};
    for (int32_t k = 0; k < l.centroidCells; k++) {
        float p[3];
        position(r[k], p);
        g[0] += p[0], g[1] += p[1], g[2] += p[2];
    }
    // A code without vertices has no centroid cells; 1 avoids dividing by zero.
    const float n = l.centroidCells > 0 ? static_cast<float>(l.centroidCells) : 1.0f;
    g[0] /= n, g[1] /= n, g[2] /= n;
    auto put = [&](int32_t out, int32_t node) {
        float p[3];
        position(node, p);
        // Shrink 0.8 with the centroid at 0 moves a vertex at 10 to 8.
        x[out] = g[0] + shrink * (p[0] - g[0]);
        y[out] = g[1] + shrink * (p[1] - g[1]);
        z[out] = g[2] + shrink * (p[2] - g[2]);
    };
    for (int32_t k = 0; k < l.rowCells; k++) put(k, r[k]);
    // For shells the link cell means a place in the thickness table, so it is read as an extra row
    // for solids alone. Extra row 0 counts as none, and the vertices from the row cells are
    // already written by then.
    const int32_t extraRow = IsSolidCode(r[GL_ROW_CODE]) ? r[GL_ROW_LINK] : 0;
    if (l.extraCells > 0 && (c.extra == nullptr || extraRow <= 0 || extraRow >= c.extraRows)) return;
    for (int32_t k = 0; k < l.extraCells; k++)
        put(10 + k, c.extra[static_cast<int64_t>(extraRow) * GL_EXTRA_CELLS + k]);
}

void Gl_ShellFibreOffsets(int32_t row, double top[8], double bottom[8])
{
    for (int32_t k = 0; k < 8; k++) top[k] = bottom[k] = 0;
    const GlModelCache& c = *Gl_Cache();
    if (c.rows == nullptr || row < 0 || row >= c.rowCount) return;
    ElementRecord e;
    int32_t key = c.rows[static_cast<int64_t>(row) * GL_ROW_CELLS + GL_ROW_ID];
    if (Id_IsNone(key) || !Db_Read(key, &e)) return;
    // A failed call may have left values behind, so both arrays are cleared again.
    if (!Gdi_PlateFiberDistances(&e, top, bottom))
        for (int32_t k = 0; k < 8; k++) top[k] = bottom[k] = 0;
}

void Gl_FreeShellThickness(const ViewDrawState*)
{
    GlModelCache& c = *Gl_Cache();
    void* t = c.shellTop;
    void* b = c.shellBottom;
    Gl_FreeArray(&t, &c.shellTopHandle);
    Gl_FreeArray(&b, &c.shellBottomHandle);
    c.shellTop = c.shellBottom = nullptr;
    c.shellThicknessPresent = 0;
}

void Gl_BuildShellThickness(const ViewDrawState* ds)
{
    GlModelCache& c = *Gl_Cache();
    c.shellThicknessPresent = 0;
    if (c.rows == nullptr) return;
    // The additional cell keeps the request above zero when the cache has no non-solid rows.
    const int64_t cells = static_cast<int64_t>(c.nonSolidCount) * GL_CORNER_CELLS + 1;
    void* t = c.shellTop;
    void* b = c.shellBottom;
    // Whatever was allocated is stored back in the cache before the check, so that the release
    // below can free a half-finished pair.
    const bool ok = Gl_AllocArray(&t, &c.shellTopHandle, cells, 1) && Gl_AllocArray(&b, &c.shellBottomHandle, cells, 1);
    c.shellTop = static_cast<float*>(t);
    c.shellBottom = static_cast<float*>(b);
    if (!ok) {
        Gl_FreeShellThickness(ds);
        return;
    }
    // Node slots of each stored cell: Tria6 keeps its mid-sides in slots 4..6.
    static const int32_t kTria3[] = {0, 1, 2}, kTria6[] = {0, 1, 2, 4, 5, 6}, kQuad4[] = {0, 1, 2, 3},
                         kQuad8[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Numbers the shell rows in sequence: for rows Line2, Tria3, Brick8, Quad4 the Tria3 gets 0
    // and the Quad4 gets 1. The limit in the loop keeps writes inside the allocated arrays.
    int32_t counter = 0;
    for (int32_t r = 0; r < c.rowCount && counter < c.nonSolidCount; r++) {
        int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t code = row[GL_ROW_CODE];
        if (!IsLayoutShellCode(code)) continue;
        const int32_t* slots = kQuad4;
        int32_t n = 4;
        switch (code) {
        case TOPO_TRIA3:
        case GL_CODE_TRIA6_CORNERS: slots = kTria3, n = 3; break;
        case TOPO_TRIA6: slots = kTria6, n = 6; break;
        case TOPO_QUAD8: slots = kQuad8, n = 8; break;
        default: break;
        }
        double top[8], bottom[8];
        Gl_ShellFibreOffsets(r, top, bottom);
        float* ft = c.shellTop + static_cast<int64_t>(counter) * GL_CORNER_CELLS;
        float* fb = c.shellBottom + static_cast<int64_t>(counter) * GL_CORNER_CELLS;
        for (int32_t k = 0; k < n; k++) {
            // Stored cells are packed: for Tria6, cell 3 comes from slot 4, which readers of the
            // table must undo.
            ft[k] = static_cast<float>(top[slots[k]]);
            fb[k] = static_cast<float>(bottom[slots[k]]);
        }
        // This is how a drawer finds the offsets from the row; links of rows that are not shells
        // are left as they were.
        row[GL_ROW_LINK] = counter++;
    }
    c.shellThicknessPresent = counter > 0 ? 1 : 0;
}

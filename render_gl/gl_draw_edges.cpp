// The edge pass of shell faces as lines: the outline of every face sent as its edges, in the face
// list's order, with the face's colour and normal, instead of each face as a polygon in line mode.
// The software renderer draws the same pixels either way, but lines pass its line stage directly
// where polygons in line mode are first set up as triangles and taken apart into their edges.
#include <cstdint>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_elem_layout.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"

namespace {

constexpr uint32_t GLC_TRUE = 1, GLC_FALSE = 0;

// Corners of a face drawn as one linear triangle or quadrilateral; 0 for any other code.
int32_t LinearShellCorners(int32_t code)
{
    if (code == TOPO_TRIA3 || code == GL_CODE_TRIA6_CORNERS) return 3;
    if (code == TOPO_QUAD4 || code == GL_CODE_QUAD8_CORNERS) return 4;
    return 0;
}

// Whether the shell element has a plate offset, which moves its outline off its nodes.
bool ShellOffset(int32_t id)
{
    ElementRecord e;
    int32_t key = id;
    return Id_IsValid(id) && Db_ReadBytes(DBT_ELEMENT, key, &e, DB_ALL_RECORD) && e.offsetA[0] != 0;
}

// A face whose outline lines draw as line mode does: a linear shell with distinct corner nodes (a
// polygon with a repeated corner may be set up differently as triangles).
bool OutlinedAsLines(const int32_t* row)
{
    const int32_t n = LinearShellCorners(row[GL_ROW_CODE]);
    for (int32_t a = 0; a < n; a++)
        for (int32_t b = a + 1; b < n; b++)
            if (row[a] == row[b]) return false;
    return n > 0;
}

}  // namespace

bool Gl_DrawFaceOutlines(const ViewDrawState* ds, const std::vector<int32_t>& order, size_t opaque, GlFlatFlags* f)
{
    const GlModuleTable& gl = g_glModule;
    const GlModelCache& c = *Gl_Cache();
    for (const int32_t i : order) {
        const int32_t r = c.faceRows[i];
        if (r < 0 || r >= c.rowCount) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        if (!OutlinedAsLines(row) || (f->showOffsets && ShellOffset(row[GL_ROW_ID]))) return false;
    }
    float x[GL_TOPOLOGY_OUTPUTS], y[GL_TOPOLOGY_OUTPUTS], z[GL_TOPOLOGY_OUTPUTS];
    gl.GL_Begin(GLC_LINES);
    for (size_t k = 0; k < order.size(); k++) {
        if (k == opaque && f->elementColors) {
            // Transparent faces after the opaque ones, without depth writes.
            gl.GL_End();
            gl.GL_DepthMask(GLC_FALSE);
            gl.GL_Begin(GLC_LINES);
        }
        const int32_t r = c.faceRows[order[k]];
        if (r < 0 || r >= c.rowCount) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t n = LinearShellCorners(row[GL_ROW_CODE]);
        Gl_PlaceRowSlots(row, f->deformed, f->deformScale, x, y, z);
        if (f->elementColors) Gl_IssueRowColor(ds, row, f, true);
        // The face's normal, as its polygon is given it.
        const float u[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
        const float v[3] = {x[2] - x[0], y[2] - y[0], z[2] - z[0]};
        gl.GL_Normal3f(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
        for (int32_t e = 0; e < n; e++) {
            const int32_t b = e + 1 < n ? e + 1 : 0;
            gl.GL_Vertex3f(x[e], y[e], z[e]);
            gl.GL_Vertex3f(x[b], y[b], z[b]);
        }
    }
    gl.GL_End();
    gl.GL_DepthMask(GLC_TRUE);
    return true;
}

// Elements of the OpenGL model cache drawn one colour each: the face list walked from its last
// entry, opaque entries first and transparent ones after them without depth writes, each entry
// placed (shrunk, deformed, offset) and handed to the face or line drawing by its cached code.
#include <cmath>
#include <vector>

#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_elem_layout.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_setup.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

enum : int32_t {
    FLAT_ITEM_OFFSETS = 11,
    FLAT_ITEM_ELEMENT_SHAPE = 12,
    FLAT_ITEM_SHRINK = 23,
    FLAT_ITEM_FILL = 25,
    FLAT_ITEM_SHADING = 28,
};
constexpr uint32_t GLC_TRUE = 1, GLC_FALSE = 0;

// Fill pattern of a colour word: bits 8..11 modulo 15; 0 is solid.
int32_t Pattern(int32_t word) { return ((word >> 8) & 0xF) % 15; }

bool IsFlatShellCode(int32_t code)
{
    return (code >= TOPO_TRIA3 && code <= TOPO_QUAD8) || code == GL_CODE_TRIA6_CORNERS || code == GL_CODE_QUAD8_CORNERS;
}

void PlaceSlots(const GlModelCache&, const int32_t* row, const GlFlatFlags& f, float* x, float* y, float* z)
{
    Gl_PlaceRowSlots(row, f.deformed, f.deformScale, x, y, z);
}

// Line3 rows get no vertices from the layout; their ends shrink toward their midpoint.
void ShrinkLine3(const GlModelCache& c, const int32_t* row, const GlFlatFlags& f, float* x, float* y, float* z)
{
    PlaceSlots(c, row, f, x, y, z);
    const float m[3] = {(x[0] + x[1]) / 2, (y[0] + y[1]) / 2, (z[0] + z[1]) / 2};
    for (int32_t k = 0; k < 2; k++) {
        x[k] = m[0] + f.shrinkFactor * (x[k] - m[0]);
        y[k] = m[1] + f.shrinkFactor * (y[k] - m[1]);
        z[k] = m[2] + f.shrinkFactor * (z[k] - m[2]);
    }
}

}  // namespace

void Gl_PlaceRowSlots(const int32_t* row, bool deformed, double scale, float* x, float* y, float* z)
{
    const GlModelCache& c = *Gl_Cache();
    auto put = [&](int32_t slot, int32_t node) {
        if (node < 0 || node > c.nodeCount) node = 0;
        double d[3];
        if (deformed && Gl_NodeDeform(node, d)) {
            x[slot] = static_cast<float>(c.x[node] + scale * d[0]);
            y[slot] = static_cast<float>(c.y[node] + scale * d[1]);
            z[slot] = static_cast<float>(c.z[node] + scale * d[2]);
        } else {
            x[slot] = c.x[node], y[slot] = c.y[node], z[slot] = c.z[node];
        }
    };
    const int32_t code = row[GL_ROW_CODE];
    for (int32_t k = 0; k <= 8; k++) put(k, row[k]);
    if (code == TOPO_TETRA10 || code == TOPO_BRICK20) put(9, row[9]);
    const int32_t link = row[GL_ROW_LINK];
    if (Gl_SolidCorners(code) > 0 && c.extra != nullptr && link > 0 && link < c.extraRows)
        for (int32_t k = 0; k < GL_EXTRA_CELLS; k++)
            put(10 + k, c.extra[static_cast<int64_t>(link) * GL_EXTRA_CELLS + k]);
}

void Gl_IssueRowColor(const ViewDrawState* ds, const int32_t* row, GlFlatFlags* f, bool compareKey)
{
    const GlModuleTable& gl = g_glModule;
    const int32_t cell = row[GL_ROW_COLOR];
    const uint8_t* table = Gl_ColorTable();
    // A criteria level is 0..1002; a cell the criteria filter left with the colour word holds no
    // level and is drawn in its palette colour instead of indexing past the table.
    if (f->criteria && table != nullptr && cell >= 0 && cell <= GL_CRITERIA_FAIL_LEVEL) {
        const int32_t key = cell * 3;
        if (compareKey && key == f->colorKey) return;
        gl.GL_Color4b(table[key], table[key + 1], table[key + 2], 255);
        f->colorKey = key;
        return;
    }
    const int32_t index = (cell & 0xFF) % GL_PALETTE_ENTRIES;
    const int32_t key = index * 3 + (f->criteria ? 0x100000 : 0);
    if (compareKey && key == f->colorKey) return;
    const int32_t p = f->criteria ? 0 : Pattern(cell);
    const float alpha = p == 0 ? 1.0f : static_cast<float>(p - 7) / 8.0f;
    const float* pal = Gl_FloatPalette();
    float r, g, b;
    if (pal != nullptr) r = pal[3 * index], g = pal[3 * index + 1], b = pal[3 * index + 2];
    else Gl_ColorRgb(ds, static_cast<uint32_t>(index), &r, &g, &b);
    gl.GL_Color4f(r, g, b, alpha);
    f->colorKey = key;
}

void Gl_DrawElementsFlat(ViewDrawState* ds, uint8_t edgePass)
{
    const GlModuleTable& gl = g_glModule;
    const GlModelCache& c = *Gl_Cache();
    const ViewRecord* v = ds->view;
    const GlRenderSwitches& sw = *Gl_Switches();
    if (v == nullptr || gl.GL_DepthMask == nullptr) return;
    GlFlatFlags f{};
    f.deformed = sw.deformStyle >= DEFORM_STYLE_DEFORM && sw.deformStyle <= DEFORM_STYLE_ANIMATE_MULTISET &&
                 v->skip_deformation == 0;
    f.shrink = v->item_draw[FLAT_ITEM_SHRINK] != 0;
    f.shrinkFactor = v->shrink_percent / 100.0f;
    // A factor that is no number would turn every vertex into one; such a view draws unshrunk.
    if (!std::isfinite(f.shrinkFactor)) f.shrink = false;
    f.showOffsets = v->item_draw[FLAT_ITEM_OFFSETS] != 0;
    f.sectionMode = v->item_label_mode[FLAT_ITEM_ELEMENT_SHAPE] > 1;
    f.deformScale = Gl_DeformScale(ds);
    f.shading = v->item_draw[FLAT_ITEM_SHADING] != 0;
    f.criteria = sw.contourStyle == CONTOUR_STYLE_CRITERIA;
    const bool fill = v->item_draw[FLAT_ITEM_FILL] != 0;
    const bool plain =
        v->display_style != VIEW_STYLE_DRAW_MODEL && ((!fill && edgePass == 0) || (fill && edgePass == 1));
    f.elementColors = (!plain && (v->deform_style == DEFORM_STYLE_NONE || f.deformed)) || (f.criteria && edgePass == 0);
    f.lineWork = !plain;
    f.colorKey = -1;

    gl.GL_Disable(GLC_LIGHTING);
    if (f.shading) gl.GL_Enable(GLC_LIGHTING);
    const int32_t count = c.faceRows != nullptr && c.rows != nullptr ? c.faceCount : 0;
    // Opaque entries first, transparent ones after, each group from the last list position down.
    std::vector<int32_t> order;
    try {
        order.reserve(static_cast<size_t>(count));
    } catch (...) {
        gl.GL_DepthMask(GLC_TRUE);
        return;
    }
    auto transparent = [&](int32_t i) {
        return !f.criteria && Pattern(c.rows[static_cast<int64_t>(c.faceRows[i]) * GL_ROW_CELLS + GL_ROW_COLOR]) != 0;
    };
    for (int32_t i = count - 1; i >= 0; i--)
        if (!transparent(i)) order.push_back(i);
    const size_t opaque = order.size();
    for (int32_t i = count - 1; i >= 0; i--)
        if (transparent(i)) order.push_back(i);

    // The edge pass of unshrunk, unculled shells: their outlines as lines give the same pixels.
    gl.GL_DepthMask(GLC_TRUE);
    if (edgePass == 1 && !f.shrink && !f.criteria && sw.cullBackFaces == 0 && !Gl_ShellDrawnAsSlab(ds, TOPO_QUAD4) &&
        Gl_DrawFaceOutlines(ds, order, opaque, &f))
        return;
    float x[GL_TOPOLOGY_OUTPUTS], y[GL_TOPOLOGY_OUTPUTS], z[GL_TOPOLOGY_OUTPUTS];
    for (size_t k = 0; k < order.size(); k++) {
        if (k == opaque) gl.GL_DepthMask(f.elementColors ? GLC_FALSE : GLC_TRUE);
        const int32_t i = order[k];
        const int32_t r = c.faceRows[i];
        if (r < 0 || r >= c.rowCount) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t code = row[GL_ROW_CODE];
        for (int32_t s = 0; s < GL_TOPOLOGY_OUTPUTS; s++) x[s] = y[s] = z[s] = 0;
        if (f.shrink && code == TOPO_LINE3) ShrinkLine3(c, row, f, x, y, z);
        else if (f.shrink) Gl_ElementTopology(ds, r, x, y, z, f.shrinkFactor, f.deformed ? 1 : 0);
        else PlaceSlots(c, row, f, x, y, z);
        if (IsFlatShellCode(code) && f.showOffsets) Gl_OffsetShell(ds, r, &f, x, y, z);
        if (f.elementColors) Gl_IssueRowColor(ds, row, &f, true);
        switch (code) {
        case TOPO_LINE2:
        case TOPO_LINE3:
        case TOPO_POINT1:
        case TOPO_RIGID:
        case TOPO_MASTER_SLAVE:
        case TOPO_CONTACT: Gl_DrawLineWork(ds, r, &f, x, y, z); break;
        default: Gl_DrawElementFace(ds, r, code, c.faceNumbers[i], x, y, z); break;
        }
    }
    gl.GL_DepthMask(GLC_TRUE);
}

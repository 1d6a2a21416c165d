// The OpenGL contour drawers: every element of the face list with a colour per vertex (the level
// colour of its corner, blended over the face) or a texture coordinate per vertex (the bands of
// the levels from the contour texture). Mid-side vertices take their node's own value with nodal
// contours, the mean of their corners with elemental ones, and their edge's midpoint when they
// hold no node.
// Line, point and connection elements keep their element colours, untextured.
#include <cmath>
#include <utility>

#include "core/records/element_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_contour.h"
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
    LEVEL_ITEM_OFFSETS = 11,
    LEVEL_ITEM_SHRINK = 23,
    LEVEL_ITEM_SHADING = 28,
    LEVEL_ITEM_CONTOUR_TYPE = 80,  // label mode: elemental contours; drawn: double-sided planar contours
};
constexpr int32_t TOP_LEVEL = 1000;
constexpr int32_t SLOTS = GL_SLAB_TOP_SLOT + 20;  // face slots, then a slab's top surface

struct VertexColors {
    bool texture;
    const uint8_t* table;
    int32_t level[SLOTS];
    float coord[SLOTS];
};

void SendVertexColor(int32_t slot, void* context)
{
    const VertexColors& vc = *static_cast<const VertexColors*>(context);
    const GlModuleTable& gl = g_glModule;
    if (slot < 0 || slot >= SLOTS) return;
    if (vc.texture) {
        gl.GL_TexCoord1f(vc.coord[slot]);
        return;
    }
    int32_t level = vc.level[slot];
    if (level < 0) level = 0;
    if (level > TOP_LEVEL) level = TOP_LEVEL;
    const uint8_t* rgb = vc.table + 3 * level;
    gl.GL_Color3b(rgb[0], rgb[1], rgb[2]);
}

bool IsContourShellCode(int32_t code)
{
    return (code >= TOPO_TRIA3 && code <= TOPO_QUAD8) || code == GL_CODE_TRIA6_CORNERS || code == GL_CODE_QUAD8_CORNERS;
}

bool IsParabolic(int32_t code)
{
    return code == TOPO_TRIA6 || code == TOPO_QUAD8 || code == TOPO_TETRA10 || code == TOPO_WEDGE15 ||
           code == TOPO_BRICK20;
}

// Level of a mid-side node value by the per-vertex rule: a quotient that is no number or lies beyond
// a 64-bit integer counts as 0 (the undefined value among them); otherwise limited to 0..1000.
int32_t MidsideLevel(double value, double mn, double mx, double factor)
{
    if (!(mx > mn))
        return value > mx ? static_cast<int32_t>(std::fmin(std::fmax(TOP_LEVEL * factor, 0.0), TOP_LEVEL)) : 0;
    const double q = (value - mn) * factor / (mx - mn) * TOP_LEVEL;
    if (std::isnan(q) || std::fabs(q) >= 9.2e18) return 0;
    return static_cast<int32_t>(std::fmin(std::fmax(q, 0.0), static_cast<double>(TOP_LEVEL)));
}

// Texture coordinate of a mid-side node value, limited to 0..1 (no number gives 0).
float MidsideCoord(double value, double mn, double mx, double factor)
{
    if (!(mx > mn)) return value > mx ? 1.0f : 0.0f;
    const double t = (value - mn) * factor / (mx - mn);
    if (std::isnan(t) || t < 0.0) return 0.0f;
    return t > 1.0 ? 1.0f : static_cast<float>(t);
}

// The corner and mid-side slots a shell's outline runs through the other way round: drawn with
// the slots swapped pairwise, the face turns its other side to the viewer (and its normals turn
// with it).
struct SlotSwap {
    int8_t a, b;
};
const SlotSwap kTriaMirror[] = {{1, 2}, {4, 6}};
const SlotSwap kQuadMirror[] = {{1, 3}, {4, 7}, {5, 6}};

// A plate coloured on both sides: the face as it is with the levels of its top side, and the
// face turned round with those of its bottom side, each culled when it faces away, so that the
// side the viewer sees shows its own levels however the view turns. levels: the eight corner
// levels of the element (bottom side first).
void DrawBothSides(const ViewDrawState* ds, int32_t r, int32_t code, const int32_t* row, const int32_t* levels,
                   VertexColors& vc, const float* x, const float* y, const float* z, bool cullOn)
{
    const GlModuleTable& gl = g_glModule;
    int32_t count = 0;
    const GlMidEdge* edges = Gl_MidsideEdges(code, &count);
    VertexColors side = vc;
    float sx[GL_TOPOLOGY_OUTPUTS], sy[GL_TOPOLOGY_OUTPUTS], sz[GL_TOPOLOGY_OUTPUTS];
    for (int32_t k = 0; k < GL_TOPOLOGY_OUTPUTS; k++) sx[k] = x[k], sy[k] = y[k], sz[k] = z[k];
    // Mid-sides without a node sit on their edge's middle before the slots are swapped.
    for (int32_t k = 0; k < count; k++) {
        const GlMidEdge& e = edges[k];
        if (e.slot >= 10 || row[e.slot] != 0) continue;
        sx[e.slot] = (x[e.a] + x[e.b]) / 2, sy[e.slot] = (y[e.a] + y[e.b]) / 2, sz[e.slot] = (z[e.a] + z[e.b]) / 2;
    }
    gl.GL_Enable(GLC_CULL_FACE);
    for (int32_t pass = 0; pass < 2; pass++) {
        // The bottom levels are those the face list already holds; the top side's corners are
        // entries 4 to 7 and its mid-sides the mean of their corners.
        for (int32_t k = 0; k < 4; k++) side.level[k] = pass == 0 ? levels[k + 4] : vc.level[k];
        for (int32_t k = 0; k < count; k++)
            side.level[edges[k].slot] =
                pass == 0 ? (side.level[edges[k].a] + side.level[edges[k].b]) / 2 : vc.level[edges[k].slot];
        if (pass == 1) {
            const bool tria = code == TOPO_TRIA3 || code == TOPO_TRIA6 || code == GL_CODE_TRIA6_CORNERS;
            const SlotSwap* swaps = tria ? kTriaMirror : kQuadMirror;
            const int32_t n = tria ? 2 : 3;
            for (int32_t k = 0; k < n; k++) {
                const int32_t a = swaps[k].a, b = swaps[k].b;
                std::swap(sx[a], sx[b]), std::swap(sy[a], sy[b]), std::swap(sz[a], sz[b]);
                std::swap(side.level[a], side.level[b]);
            }
        }
        Gl_SetFaceVertexHook(SendVertexColor, &side);
        Gl_DrawElementFace(ds, r, code, 0, sx, sy, sz);
    }
    Gl_SetFaceVertexHook(SendVertexColor, &vc);
    if (!cullOn) gl.GL_Disable(GLC_CULL_FACE);
}

// Every face of the face list with its contour colours. Outlined: in the list's order, each face
// outlined in its element's colour right after it is filled (as a picture drawn face by face in
// element order shows them); otherwise from the end of the list.
void DrawAll(ViewDrawState* ds, bool texture, bool outlined = false)
{
    const GlModuleTable& gl = g_glModule;
    const GlModelCache& c = *Gl_Cache();
    const ViewRecord* v = ds->view;
    const GlRenderSwitches& sw = *Gl_Switches();
    const uint8_t* table = Gl_ColorTable();
    if (v == nullptr || c.rows == nullptr || c.faceRows == nullptr || c.cornerLevels == nullptr ||
        c.cornerTexCoords == nullptr || (!texture && table == nullptr))
        return;
    GlFlatFlags f{};
    f.deformed = sw.deformStyle >= DEFORM_STYLE_DEFORM && sw.deformStyle <= DEFORM_STYLE_ANIMATE_MULTISET;
    f.deformScale = Gl_DeformScale(ds);
    f.shrink = v->item_draw[LEVEL_ITEM_SHRINK] != 0;
    f.shrinkFactor = v->shrink_percent / 100.0f;
    if (!std::isfinite(f.shrinkFactor)) f.shrink = false;
    f.showOffsets = v->item_draw[LEVEL_ITEM_OFFSETS] != 0;
    f.shading = v->item_draw[LEVEL_ITEM_SHADING] != 0;
    f.criteria = sw.contourStyle == CONTOUR_STYLE_CRITERIA;
    f.elementColors = true;
    f.lineWork = true;
    f.colorKey = -1;
    const bool elemental = v->item_label_mode[LEVEL_ITEM_CONTOUR_TYPE] != 0;
    const bool doubleSided = elemental && v->item_draw[LEVEL_ITEM_CONTOUR_TYPE] != 0 && !texture;
    const bool cullOn = doubleSided && gl.GL_IsEnabled(GLC_CULL_FACE) != 0;
    const double factor = v->item_draw[VIEW_ITEM_CONTOUR_LEVELS] != 0 && std::isfinite(ds->frameFactor)
                              ? std::fabs(ds->frameFactor)
                              : 1.0;
    const double mx = v->contour_level_values[0], mn = v->contour_level_values[11];

    gl.GL_Disable(GLC_LIGHTING);
    if (f.shading) gl.GL_Enable(GLC_LIGHTING);
    if (texture) {
        // The levels' range and colours are those of this build of the contour data.
        Gl_BuildContourTexture(ds);
        gl.GL_Enable(GLC_TEXTURE_1D);
    }
    VertexColors vc{};
    vc.texture = texture;
    vc.table = table;
    Gl_SetFaceVertexHook(SendVertexColor, &vc);
    float x[GL_TOPOLOGY_OUTPUTS], y[GL_TOPOLOGY_OUTPUTS], z[GL_TOPOLOGY_OUTPUTS];
    for (int32_t n = 0; n < c.faceCount; n++) {
        const int32_t i = outlined ? n : c.faceCount - 1 - n;
        const int32_t r = c.faceRows[i];
        if (r < 0 || r >= c.rowCount) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t code = row[GL_ROW_CODE];
        for (int32_t s = 0; s < GL_TOPOLOGY_OUTPUTS; s++) x[s] = y[s] = z[s] = 0;
        if (f.shrink && code != TOPO_LINE3) Gl_ElementTopology(ds, r, x, y, z, f.shrinkFactor, f.deformed ? 1 : 0);
        else Gl_PlaceRowSlots(row, f.deformed, f.deformScale, x, y, z);
        if (code == TOPO_LINE2 || code == TOPO_LINE3 || code == TOPO_POINT1 || code == TOPO_RIGID ||
            code == TOPO_MASTER_SLAVE || code == TOPO_CONTACT) {
            // Element colours, untextured: the texture would modulate them with a stale coordinate.
            if (texture) gl.GL_Disable(GLC_TEXTURE_1D);
            Gl_IssueRowColor(ds, row, &f, false);
            Gl_DrawLineWork(ds, r, &f, x, y, z);
            if (texture) gl.GL_Enable(GLC_TEXTURE_1D);
            continue;
        }
        if (texture) gl.GL_Color4f(1, 1, 1, 1);
        if (IsContourShellCode(code) && f.showOffsets) {
            Gl_OffsetShell(ds, r, &f, x, y, z);
            if (texture) gl.GL_Color4f(1, 1, 1, 1);
        }
        const int64_t at = static_cast<int64_t>(r) * GL_CORNER_CELLS;
        for (int32_t k = 0; k < GL_CORNER_CELLS; k++)
            vc.level[k] = c.cornerLevels[at + k], vc.coord[k] = c.cornerTexCoords[at + k];
        if (IsParabolic(code)) {
            const int32_t* extra = Gl_ExtraRowOf(row);
            int32_t count = 0;
            const GlMidEdge* edges = Gl_MidsideEdges(code, &count);
            for (int32_t k = 0; k < count; k++) {
                const GlMidEdge& e = edges[k];
                const int32_t node = e.slot < 10 ? row[e.slot] : (extra != nullptr ? extra[e.slot - 10] : 0);
                const bool own = node > 0 && node <= c.nodeCount;
                if (own && !elemental && c.nodeValues != nullptr) {
                    vc.level[e.slot] = MidsideLevel(c.nodeValues[node], mn, mx, factor);
                    vc.coord[e.slot] = MidsideCoord(c.nodeValues[node], mn, mx, factor);
                } else {
                    vc.level[e.slot] = (vc.level[e.a] + vc.level[e.b]) / 2;
                    vc.coord[e.slot] = (vc.coord[e.a] + vc.coord[e.b]) / 2;
                }
            }
        }
        if (IsContourShellCode(code)) {
            // A slab's top surface: the top-side corner entries with elemental contours, the
            // bottom's otherwise; its mid-sides follow their corners on the same surface.
            for (int32_t k = 0; k < GL_CORNER_CELLS; k++) {
                const bool topCorner = elemental && k < 4;
                vc.level[GL_SLAB_TOP_SLOT + k] = topCorner ? c.cornerLevels[at + k + 4] : vc.level[k];
                vc.coord[GL_SLAB_TOP_SLOT + k] = topCorner ? c.cornerTexCoords[at + k + 4] : vc.coord[k];
            }
            if (elemental) {
                int32_t count = 0;
                const GlMidEdge* edges = Gl_MidsideEdges(code, &count);
                for (int32_t k = 0; k < count; k++) {
                    const int32_t t = GL_SLAB_TOP_SLOT;
                    vc.level[t + edges[k].slot] = (vc.level[t + edges[k].a] + vc.level[t + edges[k].b]) / 2;
                    vc.coord[t + edges[k].slot] = (vc.coord[t + edges[k].a] + vc.coord[t + edges[k].b]) / 2;
                }
            }
        }
        if (doubleSided && IsContourShellCode(code) && !Gl_ShellDrawnAsSlab(ds, code))
            DrawBothSides(ds, r, code, row, c.cornerLevels + at, vc, x, y, z, cullOn);
        else Gl_DrawElementFace(ds, r, code, c.faceNumbers[i], x, y, z);
        if (outlined) {
            Gl_SetFaceVertexHook(nullptr, nullptr);
            if (texture) gl.GL_Disable(GLC_TEXTURE_1D);
            gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
            Gl_IssueRowColor(ds, row, &f, false);
            Gl_DrawElementFace(ds, r, code, c.faceNumbers[i], x, y, z);
            gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
            if (texture) gl.GL_Enable(GLC_TEXTURE_1D);
            Gl_SetFaceVertexHook(SendVertexColor, &vc);
        }
    }
    Gl_SetFaceVertexHook(nullptr, nullptr);
    if (texture) gl.GL_Disable(GLC_TEXTURE_1D);
}

}  // namespace

void Gl_DrawElementsVertexColor(ViewDrawState* ds) { DrawAll(ds, false); }

void Gl_DrawElementsInOrder(ViewDrawState* ds, bool texture) { DrawAll(ds, texture, true); }

void Gl_DrawElementsTexture(ViewDrawState* ds)
{
    // A still picture builds its own contour data; frames come with theirs.
    if (Gl_Switches()->framesBuilding == 0 && ds->view != nullptr) {
        Gl_BuildContourData(ds, 1.0, ds->view->output_set);
        Gl_FilterCriteria(ds, 1.0);
    }
    DrawAll(ds, true);
}

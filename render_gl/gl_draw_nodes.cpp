// Nodes and free edges drawn from the OpenGL model cache.
#include "render_gl/gl_draw_nodes.h"

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_elem_face.h"
#include "render_gdi/gdi_elem_points.h"
#include "render_gdi/gdi_free_edges.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

enum : int32_t { NODE_CAT_NODE = 7, NODE_ITEM_SHADING = 28 };

template <typename Record> bool ReadNodeRecord(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return Id_IsValid(id) && Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

// Outline positions (element node numbering: 0..9 the row cells, 10..19 the extra row) of each
// face, -1 padded, per cached code with the corners-only codes as their full twins.
struct FaceOutline {
    // Bounds the face number before slot is indexed. Rows of slot beyond this count are
    // zero-filled, not -1, so reading one would name node 0 eight times.
    int8_t faces;
    int8_t slot[6][8];
};
const FaceOutline kOutTria3 = {1, {{0, 1, 2, -1, -1, -1, -1, -1}}};
// Corners and mid-side nodes alternate round the face. Slot 3, the fourth corner of a quad, stays
// unused, so the mid-side nodes sit at 4 to 6 as in the quad8 table.
const FaceOutline kOutTria6 = {1, {{0, 4, 1, 5, 2, 6, -1, -1}}};
const FaceOutline kOutQuad4 = {1, {{0, 1, 2, 3, -1, -1, -1, -1}}};
const FaceOutline kOutQuad8 = {1, {{0, 4, 1, 5, 2, 6, 3, 7}}};
const FaceOutline kOutTetra4 = {4,
                                {{0, 1, 2, -1, -1, -1, -1, -1},
                                 {0, 3, 1, -1, -1, -1, -1, -1},
                                 {1, 3, 2, -1, -1, -1, -1, -1},
                                 {2, 3, 0, -1, -1, -1, -1, -1}}};
const FaceOutline kOutWedge6 = {5,
                                {{0, 1, 2, -1, -1, -1, -1, -1},
                                 {5, 4, 3, -1, -1, -1, -1, -1},
                                 {0, 3, 4, 1, -1, -1, -1, -1},
                                 {1, 4, 5, 2, -1, -1, -1, -1},
                                 {2, 5, 3, 0, -1, -1, -1, -1}}};
const FaceOutline kOutBrick8 = {6,
                                {{0, 1, 2, 3, -1, -1, -1, -1},
                                 {7, 6, 5, 4, -1, -1, -1, -1},
                                 {0, 4, 5, 1, -1, -1, -1, -1},
                                 {1, 5, 6, 2, -1, -1, -1, -1},
                                 {2, 6, 7, 3, -1, -1, -1, -1},
                                 {3, 7, 4, 0, -1, -1, -1, -1}}};
const FaceOutline kOutTetra10 = {
    4,
    {{0, 4, 1, 5, 2, 6, -1, -1}, {0, 7, 3, 8, 1, 4, -1, -1}, {1, 8, 3, 9, 2, 5, -1, -1}, {2, 9, 3, 7, 0, 6, -1, -1}}};
// Slot 9 occurs in no face of this shape. Slots from 10 up live in the extra row, so 13 is its
// cell 3.
const FaceOutline kOutWedge15 = {5,
                                 {{0, 6, 1, 7, 2, 8, -1, -1},
                                  {5, 14, 4, 13, 3, 15, -1, -1},
                                  {0, 10, 3, 13, 4, 11, 1, 6},
                                  {1, 11, 4, 14, 5, 12, 2, 7},
                                  {2, 12, 5, 15, 3, 10, 0, 8}}};
const FaceOutline kOutBrick20 = {6,
                                 {{0, 8, 1, 9, 2, 10, 3, 11},
                                  {7, 18, 6, 17, 5, 16, 4, 19},
                                  {0, 12, 4, 16, 5, 13, 1, 8},
                                  {1, 13, 5, 17, 6, 14, 2, 9},
                                  {2, 14, 6, 18, 7, 15, 3, 10},
                                  {3, 15, 7, 19, 4, 12, 0, 11}}};

// Returns null for codes without an outline, such as lines and points, so the result has to be
// tested before use.
const FaceOutline* OutlineOf(int32_t code)
{
    switch (code) {
    case TOPO_TRIA3: return &kOutTria3;
    case TOPO_TRIA6:
    case GL_CODE_TRIA6_CORNERS: return &kOutTria6;
    case TOPO_QUAD4: return &kOutQuad4;
    case TOPO_QUAD8:
    case GL_CODE_QUAD8_CORNERS: return &kOutQuad8;
    case TOPO_TETRA4: return &kOutTetra4;
    case TOPO_WEDGE6: return &kOutWedge6;
    case TOPO_BRICK8: return &kOutBrick8;
    case TOPO_TETRA10:
    case GL_CODE_TETRA10_CORNERS: return &kOutTetra10;
    case TOPO_WEDGE15:
    case GL_CODE_WEDGE15_CORNERS: return &kOutWedge15;
    case TOPO_BRICK20:
    case GL_CODE_BRICK20_CORNERS: return &kOutBrick20;
    default: return nullptr;
    }
}

// The nodes a Section Cut picture marks, by node index: those of the model's outer faces and of
// its elements drawn as one face (lines, shells, points), as the GDI picture marks the nodes of
// the faces it paints; a node inside the model that the plane lays open on the cut is not marked.
std::vector<uint8_t> NodesOfOuterFaces(const GlModelCache& c)
{
    // One entry more than there are nodes, so that a node index addresses its flag directly; entry
    // 0 is never set.
    std::vector<uint8_t> on(static_cast<size_t>(c.nodeCount) + 1, 0);
    auto mark = [&](int32_t index) {
        if (index > 0 && index <= c.nodeCount) on[static_cast<size_t>(index)] = 1;
    };
    for (int32_t r = 0; r < c.rowCount; r++) {
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        // First pass: elements that are not solids mark their cells 0 to 8 straight from the row.
        // Codes from 100 up are reduced by 100 before the solid test. Empty cells hold 0 and are
        // dropped by mark.
        if (Gl_SolidCorners(row[GL_ROW_CODE] >= 100 ? row[GL_ROW_CODE] - 100 : row[GL_ROW_CODE]) > 0) continue;
        for (int32_t k = 0; k < 9; k++) mark(row[k]);
    }
    // Second pass: solids mark only the nodes of faces in the face list, so a node that lies on
    // none of them stays unmarked unless an element of the first pass uses it.
    for (int32_t i = 0; c.faceRows != nullptr && c.faceNumbers != nullptr && i < c.faceCount; i++) {
        const int32_t r = c.faceRows[i];
        if (r < 0 || r >= c.rowCount) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        const int32_t code = row[GL_ROW_CODE] >= 100 ? row[GL_ROW_CODE] - 100 : row[GL_ROW_CODE];
        const FaceOutline* o = OutlineOf(code);
        const int32_t face = c.faceNumbers[i];
        // Shells are left out because the first pass has marked them already. A face number
        // outside the outline table is skipped instead of indexing past it.
        if (o == nullptr || Gl_SolidCorners(code) == 0 || face < 0 || face >= o->faces) continue;
        const int32_t link = row[GL_ROW_LINK];
        for (int32_t k = 0; k < 8 && o->slot[face][k] >= 0; k++) {
            const int32_t slot = o->slot[face][k];
            // Slots below 10 are read from the row, later ones from the extra row the link cell
            // points to: slot 17 is cell 7 there. A link of 0 means the row has no extra cells,
            // and those nodes are passed over.
            if (slot < 10) mark(row[slot]);
            else if (c.extra != nullptr && link > 0 && link < c.extraRows)
                mark(c.extra[static_cast<int64_t>(link) * GL_EXTRA_CELLS + slot - 10]);
        }
    }
    return on;
}

}  // namespace

bool Gl_DrawFaceVectors(ViewDrawState* ds)
{
    const GlModuleTable& gl = g_glModule;
    const GlModelCache& c = *Gl_Cache();
    gl.GL_Disable(GLC_LIGHTING);
    // Without the depth test the arrows are not hidden by faces already drawn in front of them.
    gl.GL_Disable(GLC_DEPTH_TEST);
    int32_t counter = 0;
    for (int32_t i = c.faceRows != nullptr && c.rows != nullptr ? c.faceCount - 1 : -1; i >= 0; i--) {
        // An abort is looked for after every 101 list entries, not on each one. Entries that are
        // skipped count too, since the counter rises before the range test.
        if (counter > 100) {
            if (View_PollAbort(&ds->abortFlag, ds->pollMode)) return false;
            counter = 0;
        }
        counter++;
        const int32_t r = c.faceRows[i];
        if (r < 0 || r >= c.rowCount) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        int32_t code = row[GL_ROW_CODE];
        if (code >= 100) code -= 100;
        // The GDI routines below take node ids while the cache rows hold indexes; an empty or
        // out-of-range cell becomes id 0.
        auto idOf = [&](int32_t index) { return index > 0 && index <= c.nodeCount ? c.nodeId[index] : 0; };
        int32_t nodes[ELEM_NODE_SLOTS] = {};
        const bool solid = Gl_SolidCorners(code) > 0;
        for (int32_t k = 0; k <= (solid ? 9 : 8); k++) nodes[k] = idOf(row[k]);
        const int32_t link = row[GL_ROW_LINK];
        if (solid && c.extra != nullptr && link > 0 && link < c.extraRows)
            for (int32_t k = 0; k < GL_EXTRA_CELLS; k++)
                nodes[10 + k] = idOf(c.extra[static_cast<int64_t>(link) * GL_EXTRA_CELLS + k]);
        // Stays at -1 throughout when the code has no outline or the face number is out of range,
        // so no slot is named for the arrows.
        int32_t slotMap[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        const FaceOutline* o = OutlineOf(code);
        const int32_t face = c.faceNumbers[i];
        if (o != nullptr && face >= 0 && face < o->faces)
            for (int32_t k = 0; k < 8; k++) slotMap[k] = o->slot[face][k];
        double points[ELEM_NODE_SLOTS][3] = {};
        const int32_t count = Gl_ElementNodeCount(code);
        // The third argument is the last slot rather than a count: 19 for a TOPO_BRICK20. An
        // element whose nodes cannot be projected gets no arrows.
        if (!Gdi_ProjectElementNodes(ds, nodes, count - 1, code, points, nullptr, true)) continue;
        Gdi_PostDrawVectorArrows(ds, row[GL_ROW_ID], nodes, points, slotMap, 1);
    }
    gl.GL_Enable(GLC_DEPTH_TEST);
    return true;
}

// Gives the extent of the slots in use, not always the number of nodes: a TOPO_TRIA6 has 7 because
// slot 3 is empty, a TOPO_WEDGE15 has 16 because slot 9 is. TOPO_LINE3 counts just its two ends,
// and codes not listed count 1.
int32_t Gl_ElementNodeCount(int32_t topology)
{
    switch (topology) {
    case TOPO_TRIA6: return 7;
    case TOPO_QUAD8: return 8;
    case TOPO_TETRA10: return 10;
    case TOPO_WEDGE15: return 16;
    case TOPO_BRICK20: return 20;
    case TOPO_LINE2:
    case TOPO_LINE3: return 2;
    case TOPO_TRIA3: return 3;
    case TOPO_QUAD4: return 4;
    case TOPO_TETRA4: return 5;
    case TOPO_WEDGE6: return 7;
    case TOPO_BRICK8: return 8;
    default: return 1;
    }
}

namespace {

// One segment of a mark, in window pixels from the node.
void MarkSegment(const double right[3], const double down[3], const double at[3], int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1)
{
    // Offsets are multiplied by the right and down vectors, so (-3, -3) lies three steps left of
    // and above the node. The two vertices have to fall inside an open GL_Begin(GLC_LINES).
    const GlModuleTable& gl = g_glModule;
    double p[3], q[3];
    for (int j = 0; j < 3; j++) {
        p[j] = at[j] + x0 * right[j] + y0 * down[j];
        q[j] = at[j] + x1 * right[j] + y1 * down[j];
    }
    gl.GL_Vertex3d(p[0], p[1], p[2]);
    gl.GL_Vertex3d(q[0], q[1], q[2]);
}

// Whether a node is marked as constrained, as the GDI picture marks it with a filled square: it is
// held in some constraint set while the view draws constraints, or it has permanent degrees of
// freedom while the view draws them.
bool ConstraintMarked(int32_t nodeId, bool constraints, bool permanent)
{
    NodeRecord n;
    // With both options off the node record is not read at all, which spares a database access per
    // node. A node that cannot be read counts as unconstrained.
    if ((!constraints && !permanent) || !ReadNodeRecord(DBT_NODE, nodeId, &n)) return false;
    if (constraints && n.refCount[2] > 0) return true;
    if (permanent)
        for (uint8_t d : n.permConstraint)
            if (d != 0) return true;
    return false;
}

}  // namespace

void Gl_DrawNodes(ViewDrawState* ds)
{
    const GlModuleTable& gl = g_glModule;
    const GlModelCache& c = *Gl_Cache();
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_PointSize(2.0 * ds->deviceScale);
    if (c.nodeId != nullptr && c.nodeCount > 0) {
        const float* pal = Gl_FloatPalette();
        const GlRenderSwitches& sw = *Gl_Switches();
        const bool deformed = sw.deformStyle >= DEFORM_STYLE_DEFORM &&
                              sw.deformStyle <= DEFORM_STYLE_ANIMATE_MULTISET && ds->view->skip_deformation == 0;
        const double k = Gl_DeformScale(ds);
        // Nodes are marked with the crosses of the GDI picture (a filled square for a constrained node),
        // facing the viewer, unless the view asks for dots (its symbols option). A mark stands a little
        // toward the viewer, so that a node on a face in sight is drawn over it and one behind a face
        // stays hidden.
        const bool dots = ds->view->item_color_mode[VIEW_ITEM_SYMBOLS] == 1;
        double right[3], down[3], toward[3];
        Gl_ScreenDirections(ds, right, down, toward);
        // The lift grows with the model: a diagonal of 100 moves a mark 2 units toward the viewer.
        // Dots are drawn before the lift is added and stay at the node itself.
        const double lift = ds->modelDiagonal / 50.0;
        const int32_t r = ds->symbolSize, d = ds->deviceScale;
        const ViewRecord* v = ds->view;
        const bool constraints = v->item_draw[VIEW_ITEM_CONSTRAINT] != 0;
        const bool permanent = v->item_draw[VIEW_ITEM_NODE_PERM] != 0;
        // The restriction to outer nodes applies only to a section cut in section contour mode 0,
        // and marksAllNodes switches it off. The vector of flags stays empty otherwise, so it may
        // be indexed only behind a test of cut.
        const bool cut = v->contour_style == CONTOUR_STYLE_SECTION_CUT && v->section_contour_mode == 0 &&
                         c.rows != nullptr && sw.marksAllNodes == 0;
        const std::vector<uint8_t> outer = cut ? NodesOfOuterFaces(c) : std::vector<uint8_t>();
        // A single GL_Begin and GL_End pair encloses the whole loop, so nodes are skipped with
        // continue and only colour and vertex calls may be issued inside; the point size had to be
        // set beforehand.
        gl.GL_Begin(dots ? GLC_POINTS : GLC_LINES);
        // Entry 0 of the cache arrays is no node, so the loop starts at 1 and includes nodeCount.
        for (int32_t i = 1; i <= c.nodeCount; i++) {
            if (!Gl_EntityVisible(ds, NODE_CAT_NODE, c.nodeId[i]) || Gdi_NodeCutAway(ds, c.nodeId[i])) continue;
            if (cut && outer[static_cast<size_t>(i)] == 0) continue;
            const int32_t index = static_cast<int32_t>(c.colorIndex[i]) % GL_PALETTE_ENTRIES;
            float cr, cg, cb;
            if (pal != nullptr) cr = pal[3 * index], cg = pal[3 * index + 1], cb = pal[3 * index + 2];
            else Gl_ColorRgb(ds, static_cast<uint32_t>(index), &cr, &cg, &cb);
            gl.GL_Color3f(cr, cg, cb);
            double at[3] = {c.x[i], c.y[i], c.z[i]};
            double dd[3];
            if (deformed && Gl_NodeDeform(i, dd))
                for (int j = 0; j < 3; j++) at[j] += k * dd[j];
            if (dots) {
                gl.GL_Vertex3d(at[0], at[1], at[2]);
                continue;
            }
            for (int j = 0; j < 3; j++) at[j] += lift * toward[j];
            if (ConstraintMarked(c.nodeId[i], constraints, permanent)) {
                // A filled square of 2r + 1 rows.
                for (int32_t row = -r; row <= r; row++) MarkSegment(right, down, at, -r, row, r, row);
                continue;
            }
            // The two diagonals of the cross start r steps out and end d further than r on the
            // other side: r = 3 and d = 1 give (-3, -3) to (4, 4) and (-3, 3) to (4, -4).
            MarkSegment(right, down, at, -r, -r, r + d, r + d);
            MarkSegment(right, down, at, -r, r, r + d, -r - d);
        }
        gl.GL_End();
    }
    gl.GL_PointSize(0.5);
    if (ds->view->item_draw[NODE_ITEM_SHADING] != 0) gl.GL_Enable(GLC_LIGHTING);
}

// Only colours and vertex pairs are issued here, so the caller must have opened
// GL_Begin(GLC_LINES) and must close it.
void Gl_DrawFreeEdges(ViewDrawState* ds, bool setColor)
{
    const GlModuleTable& gl = g_glModule;
    const int32_t table = ds->viewId;
    // The edges are stored in a table under the view id and built only when it is empty; later
    // calls draw the stored edges again. Whoever changes the model or what is visible has to clear
    // the table for a new result.
    if (Id_IsNone(Db_NextId(0, DBT_FREE_EDGE, DB_SEEK_AT_OR_AFTER, table, ID_MIN, 1))) {
        const int32_t list = Gl_VisibleElementList(ds, false);
        // The order of the tests matters: no build without a list, and the abort poll comes after
        // the build. An abort therefore counts as failure even if the build succeeded.
        const bool ok =
            list > 0 && Gdi_BuildFreeEdges(list, table) >= 0 && !View_PollAbort(&ds->abortFlag, ds->pollMode);
        if (list > 0) Db_DeleteSet(DBT_ID_BITS, list);
        if (!ok) {
            // Removes what a failed or aborted build left, since a partly filled table would be
            // taken for a complete one on the next call.
            Db_DeleteSet(DBT_FREE_EDGE, table);
            return;
        }
    }
    const ViewRecord* v = ds->view;
    const double scale = Gl_DeformScale(ds);
    for (int32_t id : Db_Ids(DBT_FREE_EDGE, table)) {
        FreeEdgeRecord f;
        int32_t key = id;
        if (!Db_Read(key, &f, table)) break;
        ElementRecord e;
        NodeRecord a, b;
        // An edge whose element or one of whose nodes is gone is left out and the rest still
        // drawn, whereas a failed read of the edge itself ends the loop.
        if (!ReadNodeRecord(DBT_ELEMENT, f.element, &e) || !ReadNodeRecord(DBT_NODE, f.node[0], &a) ||
            !ReadNodeRecord(DBT_NODE, f.node[1], &b))
            continue;
        if (setColor) {
            // Mode 0 takes the colour of the element the edge belongs to, other modes the view's
            // free edge colour. The cast to 16 bits keeps a negative stored value from spreading
            // its sign into the upper bits.
            const uint32_t word = v->item_color_mode[VIEW_ITEM_FREE_EDGE] == 0
                                      ? e.color
                                      : static_cast<uint16_t>(v->item_color[VIEW_ITEM_FREE_EDGE]);
            float r, g, bl;
            Gl_ColorRgb(ds, word, &r, &g, &bl);
            gl.GL_Color3f(r, g, bl);
        }
        // Where the picture deforms the model, its free edges go with the nodes.
        double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, d[3];
        // Each end is displaced on its own; one for which Gl_NodeDeform finds no displacement
        // stays at its recorded position. The edge stores node ids, so the cache index is looked
        // up first.
        if (scale != 0.0 && Gl_NodeDeform(Gl_NodeIndex(f.node[0]), d))
            for (int32_t k = 0; k < 3; k++) pa[k] += scale * d[k];
        if (scale != 0.0 && Gl_NodeDeform(Gl_NodeIndex(f.node[1]), d))
            for (int32_t k = 0; k < 3; k++) pb[k] += scale * d[k];
        gl.GL_Vertex3d(pa[0], pa[1], pa[2]);
        gl.GL_Vertex3d(pb[0], pb[1], pb[2]);
    }
}

// Element drawing: callback, body by topology, culling and symbols.
#include "render_gdi/gdi_elements.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_types.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_elem_color.h"
#include "render_gdi/gdi_elem_face.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_labels.h"
#include "render_gdi/gdi_elem_points.h"
#include "render_gdi/gdi_elem_segments.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_thick.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "views/view_draw.h"
#include "views/view_projection.h"

namespace {

// Draws one element into a GDI view: reads its record, projects its nodes, finds the centroid,
// picks a body routine by topology and adds labels, arrows and vectors. One Draw carries the
// record, points, window positions and look between these routines, and steps that move points
// must run before the steps that draw from them. Faces pass a visibility test that keeps its
// counts in the view state. Optional decorations come from callbacks in s_elements, each tested
// for null before use. False means a failed read or orientation step; hidden or skipped elements
// return true.
struct ElementsState {
    GdiElementDecorations deco;
};
ElementsState s_elements{};

// Faces of the solids in drawing order; parabolic faces alternate corner and midside slots.
struct SolidFace {
    // Entries past count are 0, which is also a real slot, so DrawSolid replaces them with -1
    // before passing a face on.
    int8_t slot[8];
    int8_t count;
};
// Base corners use slots 0 to 3 and the far end starts at 4, so a tetrahedron's apex is 4 and slot
// 3 stays empty for it and for the wedge. Two faces sharing an edge run along it in opposite
// directions, which makes the sign of the facing test mean the same on every face; a changed face
// must keep this winding.
const SolidFace kTetra4[] = {{{0, 1, 2}, 3}, {{0, 4, 1}, 3}, {{1, 4, 2}, 3}, {{2, 4, 0}, 3}};
const SolidFace kWedge6[] = {{{0, 1, 2}, 3}, {{6, 5, 4}, 3}, {{0, 4, 5, 1}, 4}, {{1, 5, 6, 2}, 4}, {{2, 6, 4, 0}, 4}};
const SolidFace kBrick8[] = {{{0, 1, 2, 3}, 4}, {{7, 6, 5, 4}, 4}, {{0, 4, 5, 1}, 4},
                             {{1, 5, 6, 2}, 4}, {{2, 6, 7, 3}, 4}, {{3, 7, 4, 0}, 4}};
// Midside slots start at 8 round the base, at 12 on the edges rising from it and at 16 round the
// far end. Face {0, 8, 1, 9, 2, 10} has its corners 0, 1, 2 at the even entries, where the facing
// test looks for them.
const SolidFace kTetra10Faces[] = {
    {{0, 8, 1, 9, 2, 10}, 6}, {{0, 12, 4, 13, 1, 8}, 6}, {{1, 13, 4, 14, 2, 9}, 6}, {{2, 14, 4, 12, 0, 10}, 6}};
const SolidFace kWedge15Faces[] = {{{0, 8, 1, 9, 2, 10}, 6},
                                   {{6, 17, 5, 16, 4, 18}, 6},
                                   {{0, 12, 4, 16, 5, 13, 1, 8}, 8},
                                   {{1, 13, 5, 17, 6, 14, 2, 9}, 8},
                                   {{2, 14, 6, 18, 4, 12, 0, 10}, 8}};
const SolidFace kBrick20Faces[] = {{{0, 8, 1, 9, 2, 10, 3, 11}, 8},   {{7, 18, 6, 17, 5, 16, 4, 19}, 8},
                                   {{0, 12, 4, 16, 5, 13, 1, 8}, 8},  {{1, 13, 5, 17, 6, 14, 2, 9}, 8},
                                   {{2, 14, 6, 18, 7, 15, 3, 10}, 8}, {{3, 15, 7, 19, 4, 12, 0, 11}, 8}};

const SolidFace* ElementSolidFaces(int32_t topo, int32_t* count, bool* parabolic)
{
    *parabolic = topo == TOPO_TETRA10 || topo == TOPO_WEDGE15 || topo == TOPO_BRICK20;
    switch (topo) {
    case TOPO_TETRA4: *count = 4; return kTetra4;
    case TOPO_WEDGE6: *count = 5; return kWedge6;
    case TOPO_BRICK8: *count = 6; return kBrick8;
    case TOPO_TETRA10: *count = 4; return kTetra10Faces;
    case TOPO_WEDGE15: *count = 5; return kWedge15Faces;
    case TOPO_BRICK20: *count = 6; return kBrick20Faces;
    default: *count = 0; return nullptr;
    }
}

// Edge lines of the solids drawn as edges (pairs of slots), after the outlines.
const int8_t kEdgesTetra10[][2] = {{0, 8},  {8, 1},  {1, 9},  {9, 2},  {2, 10}, {10, 0},
                                   {0, 12}, {12, 4}, {1, 13}, {13, 4}, {2, 14}, {14, 4}};
// Each edge is two lines meeting at its midside slot, so the wedge's 9 edges give 18 pairs and the
// brick's 12 give 24.
const int8_t kEdgesWedge15[][2] = {{0, 8},  {8, 1},  {1, 9},  {9, 2},  {2, 10}, {10, 0}, {4, 16}, {16, 5}, {5, 17},
                                   {17, 6}, {6, 18}, {18, 4}, {0, 12}, {12, 4}, {1, 13}, {13, 5}, {2, 14}, {14, 6}};
const int8_t kEdgesBrick20[][2] = {{0, 8},  {8, 1},  {1, 9},  {9, 2},  {2, 10}, {10, 3}, {3, 11}, {11, 0},
                                   {4, 16}, {16, 5}, {5, 17}, {17, 6}, {6, 18}, {18, 7}, {7, 19}, {19, 4},
                                   {0, 12}, {12, 4}, {1, 13}, {13, 5}, {2, 14}, {14, 6}, {3, 15}, {15, 7}};

bool IsLineNodeType(int32_t t)
{
    switch (t) {
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_LINK:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_CURVED_TUBE: return true;
    default: return false;
    }
}

// Everything one element's drawing carries from step to step.
struct Draw {
    ViewDrawState* ds;
    int32_t id;
    // 0 draws everything; a positive number picks one face of a solid or one segment of a rigid or
    // node-list element.
    int32_t face;
    ElementRecord* e;
    int32_t nodes[ELEM_NODE_SLOTS];
    // Points, positions and centroid belong to the caller and are changed in place, while cx and
    // cy are copies that have to be updated along with the centroid.
    double (*pts)[3];
    int32_t (*pos)[2];
    double* centroid;
    int32_t cx, cy;
    uint16_t word;
    GdiElementLook look;
    uint32_t dirColor;
    int32_t dirStyle;
    bool showDirection;
    // Holds just the latest face appended, while faces counts them all, culled ones included.
    GdiFaceList list;
    int32_t faces;
};

void Polygon(Draw& d, std::initializer_list<int32_t> slots)
{
    int32_t p[16];
    int32_t n = 0;
    for (int32_t s : slots) p[2 * n] = d.pos[s][0], p[2 * n + 1] = d.pos[s][1], n++;
    Gdi_Polygon(d.ds, n, p, d.look.edgeColor, d.look.edgeStyle, 0, 0, true, false, false);
}

void Line(Draw& d, int32_t a, int32_t b)
{
    Gdi_Line(d.ds, d.pos[a][0], d.pos[a][1], d.pos[b][0], d.pos[b][1], d.look.edgeColor, d.look.edgeStyle);
}

void DrawDirectionArrow(Draw& d, int32_t from, int32_t to)
{
    Sym_Arrow3D(d.ds, d.pts[from], d.pts[to], d.dirColor, d.dirStyle, 1, 0);
}

// Solid element (or a line or planar element turned into its thickness solid).
void DrawSolid(Draw& d, int32_t topo, bool box)
{
    ViewDrawState* ds = d.ds;
    int32_t count = 0;
    bool parabolic = false;
    const SolidFace* faces = ElementSolidFaces(topo, &count, &parabolic);
    if (faces == nullptr) return;
    const int32_t style = ds->view->display_style;
    // Styles 0 and 1 draw plain edges unless a fill or contour is wanted, and poll mode 2 always
    // does. The edge branch strikes each edge once, which matters under the XOR pen of style 1: a
    // line drawn twice would erase itself.
    const bool asFaces =
        ((style != 0 && style != 1) || d.look.fillFlags != 0 || d.look.contour != 0) && ds->pollMode != 2;
    const bool arrow = d.showDirection && !box;
    if (asFaces) {
        // Every face for face number 0; a box is always drawn whole.
        const int32_t only = box ? 0 : d.face;
        for (int32_t f = 1; f <= count; f++) {
            if (only != 0 && f != only) continue;
            const SolidFace& sf = faces[f - 1];
            int32_t s[8];
            for (int32_t k = 0; k < 8; k++) s[k] = k < sf.count ? sf.slot[k] : -1;
            Gdi_AppendSegment(&d.faces, &d.list, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
            uint8_t facing = 0;
            if (Gdi_ElementFaceVisible(ds, parabolic, d.e->elemType, d.pts, &d.list, &d.look.fillFlags,
                                       &d.look.fillPattern, &d.look.edgeColor, &d.look.edgeStyle, &facing))
                Gdi_FillElementFace(ds, d.id, facing, topo, d.nodes, sf.count, d.pts, d.pos, nullptr, d.list.slot,
                                    d.look.edgeColor, d.look.edgeStyle, d.look.faceColor, d.look.fillPattern,
                                    d.look.fillFlags, d.look.contour, 1);
            // The arrow runs along the closing edge of face 1, from its last slot to slot 0: 3 to
            // 0 on an 8-node brick, 11 to 0 on a 20-node one. It does not depend on that face
            // being visible.
            if (f == 1 && arrow) DrawDirectionArrow(d, sf.slot[sf.count - 1], 0);
        }
        return;
    }
    switch (topo) {
    case TOPO_TETRA4: Polygon(d, {0, 1, 2}), Line(d, 0, 4), Line(d, 1, 4), Line(d, 2, 4); break;
    case TOPO_WEDGE6: Polygon(d, {0, 1, 2}), Polygon(d, {4, 5, 6}), Line(d, 0, 4), Line(d, 1, 5), Line(d, 2, 6); break;
    case TOPO_BRICK8:
        Polygon(d, {0, 1, 2, 3}), Polygon(d, {4, 5, 6, 7});
        Line(d, 0, 4), Line(d, 1, 5), Line(d, 2, 6), Line(d, 3, 7);
        break;
    case TOPO_TETRA10:
        for (const auto& l : kEdgesTetra10) Line(d, l[0], l[1]);
        break;
    case TOPO_WEDGE15:
        for (const auto& l : kEdgesWedge15) Line(d, l[0], l[1]);
        break;
    case TOPO_BRICK20:
        for (const auto& l : kEdgesBrick20) Line(d, l[0], l[1]);
        break;
    default: break;
    }
    if (arrow) DrawDirectionArrow(d, faces[0].slot[faces[0].count - 1], 0);
}

// Offsets come first because they move the points that the line, section, box and arrows are built
// from. The result is false only when the orientation callback fails, and then the release labels
// and the box are not drawn.
bool DrawLineElement(Draw& d)
{
    ViewDrawState* ds = d.ds;
    ElementRecord* e = d.e;
    const int32_t type = e->elemType, shape = Gdi_ItemOption(ds, GDI_ITEM_ELEM_SHAPE);
    double a[3], b[3];
    std::memcpy(a, d.pts[0], sizeof a);
    std::memcpy(b, d.pts[1], sizeof b);
    double ends[2][3];
    std::memcpy(ends[0], d.pts[0], sizeof a);
    std::memcpy(ends[1], d.pts[1], sizeof b);
    if (!IsLineNodeType(type)) {
        if (Gdi_DrawElementOffsets(ds, e, d.pts, ends, d.look.edgeColor, d.look.edgeStyle, true)) {
            // The points have moved, so window positions and centroid are worked out again; the
            // labels drawn later use the new cx and cy.
            for (int32_t k = 0; k < 2; k++)
                View_ModelToScreen(ds, d.pts[k][0], d.pts[k][1], &d.pos[k][0], &d.pos[k][1]);
            const int32_t two[2] = {1, 1};
            Gdi_ElementCentroid(ds, two, 0, 0, 2, d.pts, d.centroid, &d.cx, &d.cy);
            std::memcpy(a, ends[0], sizeof a);
            std::memcpy(b, ends[1], sizeof b);
        }
    }
    bool boxShape = false;
    // Taken before Gdi_ThickElementShape fills slots 0 to 7 with the box corners, which overwrites
    // both ends in pts.
    const double lineEnds[2][3] = {{d.pts[0][0], d.pts[0][1], d.pts[0][2]}, {d.pts[1][0], d.pts[1][1], d.pts[1][2]}};
    // For these three types, ends closer than 1e-8 in every coordinate get a symbol, since a line
    // would shrink to a dot: a difference of 5e-9 counts as zero length, 1e-7 does not.
    const bool zero = (type == ELEM_LINK || type == ELEM_DOF_SPRING || type == ELEM_GAP) &&
                      std::fabs(d.pts[0][0] - d.pts[1][0]) < 1e-8 && std::fabs(d.pts[0][1] - d.pts[1][1]) < 1e-8 &&
                      std::fabs(d.pts[0][2] - d.pts[1][2]) < 1e-8;
    if (zero) {
        Gdi_DrawZeroLengthSymbol(ds, type, d.pos[0][0], d.pos[0][1], d.look.edgeColor, d.look.edgeStyle);
    } else {
        if (ds->view->contour_style == 3 && s_elements.deco.beamDiagram != nullptr) {
            const uint16_t w = Gdi_ItemWord(ds, GDI_ITEM_CRIT_LIMITS);
            s_elements.deco.beamDiagram(ds, d.id, e, d.pts, Gdi_DeviceColor(ds, w), Gdi_StyleOf(w));
        }
        // Stays true unless an arc or a box takes the line's place; a beam section is drawn in
        // addition to the line.
        bool straight = true;
        const int32_t deform = ds->view->deform_style;
        // The arc callback is tested last because it also draws. If it declines, the later
        // branches still run and the straight chord is drawn.
        if ((type == ELEM_CURVED_BEAM || type == ELEM_CURVED_TUBE) && Gdi_ItemOn(ds, GDI_ITEM_ACCURACY) && shape != 1 &&
            shape != 2 && (deform == 0 || deform == 4) && s_elements.deco.curvedBeamArc != nullptr &&
            s_elements.deco.curvedBeamArc(ds, e, d.pts, d.look.edgeColor, d.look.edgeStyle)) {
            straight = false;
            if ((shape == 3 || shape == 4) && s_elements.deco.beamSection != nullptr)
                s_elements.deco.beamSection(ds, e, d.pts, d.look.edgeColor, d.look.edgeStyle);
        } else if (shape == 3 || shape == 4) {
            if (s_elements.deco.beamSection != nullptr)
                s_elements.deco.beamSection(ds, e, d.pts, d.look.edgeColor, d.look.edgeStyle);
        } else if (shape == 1 || shape == 2) {
            if (Gdi_ThickElementShape(ds, e, d.pts, d.pos, nullptr, lineEnds) != e->topology) {
                boxShape = true;
                straight = false;
            }
        }
        if (straight) Line(d, 0, 1);
    }
    // A line element shown as its box carries no direction arrow.
    if (d.showDirection) {
        if (!boxShape) Sym_Arrow3D(ds, a, d.pts[1], d.dirColor, d.dirStyle, 1, 0);
    } else if (type == ELEM_LINK) Gdi_DrawLinkArrow(ds, e->property, a, b, d.look.edgeColor, d.look.edgeStyle);
    // Not the same set as IsLineNodeType: gaps and curved tubes skip the offsets but can still
    // show an orientation.
    const bool noOrientation = type == ELEM_ROD || type == ELEM_TUBE || type == ELEM_LINK || type == ELEM_SPRING ||
                               type == ELEM_DOF_SPRING || type == ELEM_PLOT_ONLY || type == ELEM_STIFFNESS_MATRIX;
    if (!noOrientation && (Gdi_ItemOn(ds, GDI_ITEM_ELEM_SHAPE) || Gdi_ItemOn(ds, GDI_ITEM_ELEM_YAXIS)) &&
        s_elements.deco.orientation != nullptr &&
        !s_elements.deco.orientation(ds, e, a, b, d.look.edgeColor, d.look.edgeStyle))
        return false;
    if (Gdi_ItemOption(ds, GDI_ITEM_ELEM_OFFSETS) == 1 && (type == ELEM_BAR || type == ELEM_BEAM)) {
        for (int32_t end = 0; end < 2; end++) {
            const uint8_t* r = end == 0 ? e->releaseA : e->releaseB;
            // Each released component adds its number as a decimal digit: flags 1, 0, 0, 0, 1, 1
            // build 1, then 15, then 156. No release leaves 0 and no label.
            int32_t code = 0;
            for (int32_t k = 0; k < 6; k++)
                if (r[k] != 0) code = code * 10 + k + 1;
            if (code <= 0) continue;
            // Once the box has replaced the positions, the second end is labelled at corner 6,
            // diagonally opposite corner 0 and therefore at the other end.
            const int32_t slot = end == 0 ? 0 : (boxShape ? 6 : 1);
            View_DrawIdLabel(ds, 'R', code, d.pos[slot][0], d.pos[slot][1], Gdi_ItemWord(ds, VIEW_ITEM_LABELS), d.word,
                             Gdi_ItemOption(ds, VIEW_ITEM_LABELS), 0, end == 0 ? 1 : 2);
        }
    }
    if (boxShape) DrawSolid(d, TOPO_BRICK8, true);
    return true;
}

// The plate offset moves points and centroid, so it comes before the thickness solid and the face.
// An element turned into a solid is finished there, with no normal or material orientation drawn.
bool DrawPlanar(Draw& d)
{
    ViewDrawState* ds = d.ds;
    ElementRecord* e = d.e;
    const int32_t topo = e->topology;
    if (e->offsetA[0] != 0 && Gdi_ItemOn(ds, GDI_ITEM_ELEM_OFFSETS))
        Gdi_DrawPlateOffset(ds, e, d.pts, d.pos, d.centroid, &d.cx, &d.cy, d.look.edgeColor, d.look.edgeStyle);
    if (Gdi_ItemOption(ds, GDI_ITEM_ELEM_SHAPE) != 0) {
        const int32_t solid = Gdi_ThickElementShape(ds, e, d.pts, d.pos, d.nodes, nullptr);
        if (solid != topo) {
            DrawSolid(d, solid, false);
            return true;
        }
    }
    // n counts the slots in use; above 4 it also marks the face as parabolic. Midside slots start
    // at 4 for triangles too, leaving slot 3 empty, so TRIA6 runs 0, 4, 1, 5, 2, 6.
    int32_t n = 0;
    switch (topo) {
    case TOPO_TRIA3: Gdi_AppendSegment(&d.faces, &d.list, 0, 1, 2, -1, -1, -1, -1, -1), n = 3; break;
    case TOPO_QUAD4: Gdi_AppendSegment(&d.faces, &d.list, 0, 1, 2, 3, -1, -1, -1, -1), n = 4; break;
    case TOPO_TRIA6: Gdi_AppendSegment(&d.faces, &d.list, 0, 4, 1, 5, 2, 6, -1, -1), n = 6; break;
    default: Gdi_AppendSegment(&d.faces, &d.list, 0, 4, 1, 5, 2, 6, 3, 7), n = 8; break;
    }
    uint8_t facing = 0;
    // Null fill flags keep contour styles 4 and 5 from bypassing the cull rules here. A culled
    // face still returns true: with 1 tried and 1 culled, the body then leaves out the labels.
    if (!Gdi_ElementFaceVisible(ds, n > 4, e->elemType, d.pts, &d.list, nullptr, &d.look.fillPattern, &d.look.edgeColor,
                                &d.look.edgeStyle, &facing))
        return true;
    const int32_t cp[2] = {d.cx, d.cy};
    Gdi_FillElementFace(ds, d.id, facing, topo, d.nodes, n, d.pts, d.pos, cp, d.list.slot, d.look.edgeColor,
                        d.look.edgeStyle, d.look.faceColor, d.look.fillPattern, d.look.fillFlags, d.look.contour, 0);
    // Option 0 shows the direction along the closing edge, from slot 3 to 0 on a QUAD4; option 1
    // draws the normal instead, and other values draw neither.
    if (d.showDirection) {
        const int32_t normalStyle = Gdi_ItemOption(ds, GDI_ITEM_ELEM_DIRECTIONS);
        if (normalStyle == 0) DrawDirectionArrow(d, d.list.slot[n - 1], 0);
        else if (normalStyle == 1) Gdi_DrawElementNormal(ds, e, d.centroid, d.dirColor, d.dirStyle);
    }
    if (Gdi_ItemOn(ds, GDI_ITEM_ELEM_SHAPE) &&
        !Gdi_DrawMaterialOrientation(ds, e, d.centroid, d.look.edgeColor, d.look.edgeStyle))
        return false;
    return true;
}

// The outline is a square of 4 symbol sizes, 12 units for a symbolSize of 3, with two diagonally
// opposite quarters given the face colour and pattern.
void DrawMass(Draw& d)
{
    const int32_t x = d.pos[0][0], y = d.pos[0][1], u = 2 * d.ds->symbolSize;
    const int32_t square[8] = {x - u, y - u, x - u, y + u, x + u, y + u, x + u, y - u};
    Gdi_Polygon(d.ds, 4, square, d.look.edgeColor, d.look.edgeStyle, 0, 0, true, false, false);
    const int32_t q1[8] = {x, y, x, y + u, x + u, y + u, x + u, y};
    const int32_t q2[8] = {x - u, y - u, x - u, y, x, y, x, y - u};
    for (const int32_t* q : {q1, q2})
        Gdi_Polygon(d.ds, 4, q, d.look.edgeColor, d.look.edgeStyle, d.look.faceColor, d.look.fillPattern, true, true,
                    false);
}

// Joins node[0] to the entries of list A, read by key from 1 upwards; the first key that does not
// read ends the loop. A positive face draws that one segment alone.
void DrawRigid(Draw& d)
{
    const int32_t list = d.e->nodeListA;
    if (list == 0) return;
    for (int32_t k = d.face > 0 ? d.face : 1;; k++) {
        NodeListEntry entry;
        int32_t key = k;
        if (!Db_Read(key, &entry, list)) break;
        Gdi_DrawNodePairSegment(d.ds, d.e->node[0], entry.node, d.look.edgeColor, d.look.edgeStyle, d.dirColor,
                                d.dirStyle);
        if (d.face > 0) break;
    }
}

// Works through the numbering of Gdi_ListElementSegment until it returns false, so face picks a
// segment by that same number.
void DrawNodeLists(Draw& d)
{
    for (int32_t k = d.face > 0 ? d.face : 1;; k++) {
        int32_t a = 0, b = 0;
        if (!Gdi_ListElementSegment(k, d.e->nodeListA, d.e->nodeListB, &a, &b)) break;
        Gdi_DrawNodePairSegment(d.ds, a, b, d.look.edgeColor, d.look.edgeStyle, d.dirColor, d.dirStyle);
        if (d.face > 0) break;
    }
}

// Both segment centroids must be found before anything is drawn. They become points 0 and 1, and
// their midpoint sets the centroid, cx and cy, which Gdi_DrawElement does not require for this
// topology.
void DrawContactPair(Draw& d)
{
    if (s_elements.deco.segmentCentroid == nullptr) return;
    if (!s_elements.deco.segmentCentroid(d.ds, d.e->masterSegment, d.pts[0]) ||
        !s_elements.deco.segmentCentroid(d.ds, d.e->slaveSegment, d.pts[1]))
        return;
    for (int32_t c = 0; c < 3; c++) d.centroid[c] = (d.pts[0][c] + d.pts[1][c]) / 2;
    View_ModelToScreen(d.ds, d.centroid[0], d.centroid[1], &d.cx, &d.cy);
    Gdi_Line3D(d.ds, d.pts[0][0], d.pts[0][1], d.pts[0][2], d.pts[1][0], d.pts[1][1], d.pts[1][2], d.look.edgeColor,
               d.look.edgeStyle);
    if (d.showDirection) DrawDirectionArrow(d, 0, 1);
}

}  // namespace

// The whole set is copied and replaced, so a pointer left null in d turns that decoration off.
void Gdi_SetElementDecorations(const GdiElementDecorations& d) { s_elements.deco = d; }
const GdiElementDecorations& Gdi_ElementDecorations() { return s_elements.deco; }
void Gdi_ElementsReset() { s_elements = ElementsState{}; }

// Overwrites the slots of the previous segment; only the counter grows. Callers pass -1 for unused
// slots.
void Gdi_AppendSegment(int32_t* counter, GdiFaceList* face, int32_t s0, int32_t s1, int32_t s2, int32_t s3, int32_t s4,
                       int32_t s5, int32_t s6, int32_t s7)
{
    const int32_t s[8] = {s0, s1, s2, s3, s4, s5, s6, s7};
    std::memcpy(face->slot, s, sizeof s);
    (*counter)++;
}

// Decides whether a face is drawn and may change the caller's fill and edge look on the way.
// Gdi_DrawElementBody later compares the tried and culled counts to see whether any face was left.
bool Gdi_ElementFaceVisible(ViewDrawState* ds, uint8_t parabolic, int32_t elemType, const double (*points)[3],
                            const GdiFaceList* face, int32_t* fillFlags, int32_t* fillPattern, uint32_t* edgeColor,
                            int32_t* edgeStyle, uint8_t* facing)
{
    ds->facesTried++;
    const int32_t i0 = face->slot[0], i1 = face->slot[parabolic ? 2 : 1], i2 = face->slot[parabolic ? 4 : 2];
    // f is twice the signed area of three corners in the view plane: (0,0), (1,0), (0,1) gives 1
    // and faces front, the reverse order gives -1. A missing slot leaves 0, which counts as front
    // and is never culled.
    double f = 0;
    if (i0 >= 0 && i1 >= 0 && i2 >= 0) {
        const double* p0 = points[i0];
        const double* p1 = points[i1];
        const double* p2 = points[i2];
        f = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0]);
    }
    *facing = f >= -1e-15 ? 1 : 0;
    const ViewRecord* v = ds->view;
    const int32_t post = v->contour_style, backfaces = Gdi_ItemOption(ds, GDI_ITEM_FILL), style = v->display_style;
    const bool solid = elemType == ELEM_SOLID || elemType == ELEM_SOLID_PARABOLIC;
    const bool planar = !solid;
    bool cullCheck = true;
    // With fill flags given, contour styles 4 and 5 cull nothing. A front face keeps its fill only
    // when the flags equal GDI_FILL_ON, and then with pattern 8; a back face is left as it came.
    if ((post == 4 || post == 5) && fillFlags != nullptr) {
        if (*facing) {
            if (*fillFlags == GDI_FILL_ON) *fillPattern = 8;
            else *fillFlags = 0;
        }
        cullCheck = false;
    }
    if (cullCheck) {
        // Bypasses the early returns below, so such a face goes on to the cull test and the
        // free-edge recolouring.
        const bool doubleSided =
            post == 1 && Gdi_ItemOption(ds, GDI_ITEM_CONTOUR_TYPE) == 1 && Gdi_ItemOn(ds, GDI_ITEM_CONTOUR_TYPE) &&
            ((elemType >= ELEM_SHEAR && elemType <= ELEM_AXISYMMETRIC_PARABOLIC) || elemType == ELEM_PLOT_PLANAR);
        if (!doubleSided) {
            if (backfaces == 0 && (Gdi_ItemMode(ds, GDI_ITEM_FREE_EDGE) == 0 || style != 5)) return true;
            if (!solid && backfaces == 1) return true;
            if (solid && (style == 2 || style == 3)) return true;
        }
        bool cull = false;
        // For planar faces option 1 keeps both sides and option 3 drops the front ones; otherwise
        // a nonzero option drops the back ones. With f = 1, option 3 culls a planar face and
        // option 2 keeps it. The 1e-15 margin keeps edge-on faces.
        if (backfaces == 1 && planar) cull = false;
        else if (backfaces == 3 && planar) cull = f > 1e-15;
        else if (backfaces != 0) cull = f < -1e-15;
        if (cull) {
            ds->facesCulled++;
            return false;
        }
    }
    // A back face that was not culled takes the free-edge item's colour and style for its edges.
    if (Gdi_ItemMode(ds, GDI_ITEM_FREE_EDGE) != 0 && style == 5 && f < -1e-15) {
        const uint16_t w = Gdi_ItemWord(ds, GDI_ITEM_FREE_EDGE);
        *edgeColor = Gdi_DeviceColor(ds, w), *edgeStyle = Gdi_StyleOf(w);
    }
    return true;
}

// Sizes follow symbolSize: with 4, h is 6 and t is 12. The spring is then one zigzag from x - 24
// to x + 24, the gap two upright bars 12 apart with leads out to x - 18 and x + 18, and the link a
// corner with two arms.
void Gdi_DrawZeroLengthSymbol(ViewDrawState* ds, int32_t elemType, int32_t x, int32_t y, uint32_t c, int32_t st)
{
    const int32_t s = ds->symbolSize, h = Vec_Round(1.5 * s), t = 3 * s;
    switch (elemType) {
    case ELEM_LINK:
        Gdi_Line(ds, x - h, y + h, x + t, y + h, c, st);
        Gdi_Line(ds, x - h, y + h, x - h, y - t, c, st);
        break;
    case ELEM_DOF_SPRING:
        Gdi_Line(ds, x - h, y + t, x + h, y - t, c, st);
        Gdi_Line(ds, x - t, y, x - h, y + t, c, st);
        Gdi_Line(ds, x - t, y, x - 2 * t, y, c, st);
        Gdi_Line(ds, x + t, y, x + h, y - t, c, st);
        Gdi_Line(ds, x + t, y, x + 2 * t, y, c, st);
        break;
    case ELEM_GAP:
        Gdi_Line(ds, x - h, y - t, x - h, y + t + 1, c, st);
        Gdi_Line(ds, x - h, y, x - h - t, y, c, st);
        Gdi_Line(ds, x + h, y - t, x + h, y + t + 1, c, st);
        Gdi_Line(ds, x + h, y, x + h + t, y, c, st);
        break;
    default: break;
    }
}

// Draws nothing unless the property reads and value[15] is exactly 4.0. The arrow runs from a to
// the midpoint, or from b when value[37] rounds to 2.
void Gdi_DrawLinkArrow(ViewDrawState* ds, int32_t propertyId, const double a[3], const double b[3], uint32_t color,
                       int32_t style)
{
    PropertyRecord p;
    int32_t key = propertyId;
    if (!Db_Read(key, &p)) return;
    if (p.value[15] != 4.0) return;
    const double m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    Sym_Arrow3D(ds, Vec_Round(p.value[37]) == 2 ? b : a, m, color, style, 1, 2.0);
}

// The order matters: the look first, since an invisible element stops there with true, then the
// shrink, the body, and last the labels and vectors, which use the points as the body left them.
bool Gdi_DrawElementBody(ViewDrawState* ds, int32_t id, int32_t face, ElementRecord* element, int32_t lastSlot,
                         double (*points)[3], double centroid[3], int32_t (*positions)[2], int32_t cx, int32_t cy)
{
    Draw d{};
    d.ds = ds, d.id = id, d.face = face, d.e = element, d.pts = points, d.pos = positions, d.centroid = centroid;
    d.cx = cx, d.cy = cy;
    std::memcpy(d.nodes, element->node, sizeof d.nodes);
    // The callbacks after the body get this list even when no face was appended; -1 marks every
    // slot as unused.
    for (int32_t& s : d.list.slot) s = -1;
    d.word = Gdi_ElementColor(ds, id, element, &d.look);
    if (!d.look.visible) return true;
    if (Gdi_ItemOn(ds, GDI_ITEM_SHRINK)) Gdi_ShrinkElement(ds, lastSlot, centroid, points, positions);
    const bool features = ds->view->display_style == 1;
    // Style 1 draws the body with an XOR pen. The old mode must be back before the labels or a
    // return, so the body routines report failure through ok.
    const int32_t savedRop = features ? SetROP2(ds->dc, R2_XORPEN) : 0;
    d.showDirection = Gdi_ItemOn(ds, GDI_ITEM_ELEM_DIRECTIONS);
    // The colour and style are set even with directions off, because rigid and node-list drawing
    // passes them on regardless.
    if (d.showDirection && Gdi_ItemMode(ds, GDI_ITEM_ELEM_DIRECTIONS) != 0) {
        const uint16_t w = Gdi_ItemWord(ds, GDI_ITEM_ELEM_DIRECTIONS);
        d.dirColor = Gdi_DeviceColor(ds, w), d.dirStyle = Gdi_StyleOf(w);
    } else {
        d.dirColor = d.look.edgeColor, d.dirStyle = d.look.edgeStyle;
    }
    bool ok = true;
    switch (element->topology) {
    case TOPO_LINE2: ok = DrawLineElement(d); break;
    case TOPO_TRIA3:
    case TOPO_TRIA6:
    case TOPO_QUAD4:
    case TOPO_QUAD8: ok = DrawPlanar(d); break;
    case TOPO_TETRA4:
    case TOPO_WEDGE6:
    case TOPO_BRICK8:
    case TOPO_TETRA10:
    case TOPO_WEDGE15:
    case TOPO_BRICK20: DrawSolid(d, element->topology, false); break;
    case TOPO_POINT1: DrawMass(d); break;
    case TOPO_RIGID: DrawRigid(d); break;
    case TOPO_MASTER_SLAVE: DrawNodeLists(d); break;
    case TOPO_CONTACT: DrawContactPair(d); break;
    default: break;  // Line3 and unknown codes: no body, labels still follow
    }
    if (features) SetROP2(ds->dc, savedRop);
    if (!ok) return false;
    // No face was visible: 6 tried and 6 culled ends here, 6 and 3 goes on. Elements without faces
    // have tried 0 and still get their labels.
    if (ds->facesTried > 0 && ds->facesTried == ds->facesCulled) return true;
    Gdi_DrawElementLabels(ds, id, d.word, element, d.cx, d.cy, d.look.criteriaPass, d.look.criteriaValue);
    if (ds->view->deform_style == 4 && s_elements.deco.deformationArrows != nullptr)
        s_elements.deco.deformationArrows(ds, d.nodes, &d.list, d.faces);
    if (ds->view->contour_style == 6 && ds->view->contour_vector_hide != 0 && s_elements.deco.elementVectors != nullptr)
        s_elements.deco.elementVectors(ds, id, d.nodes, &d.list, d.faces, centroid);
    if (ds->view->freebody_flags[0] != 0 && ds->pollMode == 0 && !ds->firstPass)
        Gdi_PostDrawVectorArrows(ds, id, d.nodes, points, d.list.slot, d.faces);
    return true;
}

// False means that the record does not read or the body failed; a hidden layer or an element that
// cannot be placed gives true.
bool Gdi_DrawElement(ViewDrawState* ds, int32_t id, int32_t face)
{
    ElementRecord e;
    int32_t key = id;
    if (!Db_Read(key, &e)) return false;
    if (!Gdi_LayerVisible(ds, e.layer)) return true;
    // Counted per element: totals left from the previous one would upset the all-culled test in
    // the body.
    ds->facesTried = ds->facesCulled = 0;
    // A topology without node slots still works on slot 0, so the index never goes negative.
    int32_t lastSlot = Elem_NodeSlots(e.topology) - 1;
    if (lastSlot < 0) lastSlot = 0;
    uint8_t gap = 0;
    const int32_t corners = Elem_CornerSlots(e.topology, &gap);
    double points[ELEM_NODE_SLOTS][3] = {};
    int32_t positions[ELEM_NODE_SLOTS][2] = {};
    // A slot naming a node that does not exist leaves nothing sound to draw of this element; the
    // drawing goes on with the others.
    if (!Gdi_ProjectElementNodes(ds, e.node, lastSlot, e.topology, points, positions, true)) return true;
    double centroid[3] = {0, 0, 0};
    int32_t cx = 0, cy = 0;
    // Without any point there is no place to draw the element or its labels: skip it.
    // A contact pair places its centroid between its two segments when it draws.
    if (!Gdi_ElementCentroid(ds, e.node, e.nodeListA, e.nodeListB, corners, points, centroid, &cx, &cy) &&
        e.topology != TOPO_CONTACT)
        return true;
    return Gdi_DrawElementBody(ds, id, face, &e, lastSlot, points, centroid, positions, cx, cy);
}

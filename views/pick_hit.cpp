// Element hit tests, element faces and the attributes of the Type fields.
#include "views/pick_hit.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "entities/elements/elem_types.h"
#include "views/pick_nearest.h"
#include "views/pick_region.h"
#include "input/pick_types.h"
#include "core/model_header.h"
#include "views/color_palette.h"
#include "input/select_entities.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_renderer.h"

namespace {

// A byte offset into the model header, where a 16-bit word is read.
constexpr int32_t MODEL_HEADER_SHOW_COLOR = 4618;  // the View Show colour word

// The node is read only to make sure that it exists; its position comes from the view's
// projection. False for an empty slot, a node that cannot be read or a failed projection.
bool ProjectNode(const ViewDrawState* ds, int32_t node, double out[3])
{
    if (node <= 0) return false;
    NodeRecord n;
    int32_t key = node;
    if (!Db_Read(key, &n)) return false;
    return View_ProjectEntity(ds, DBT_NODE, node, out, nullptr, nullptr, nullptr);
}

// The value an element gives for a result kind; 0 when it has none.
int32_t ElementValue(const ElementRecord& e, int32_t id, int32_t kind)
{
    if (kind == 8) return id;
    const int32_t t = e.elemType;
    if (kind == 10) {
        if (t == 4 || t == 6 || t == 7 || t == 9 || t == 10 || t == 21 || t == 22 || (t >= 27 && t <= 30) ||
            (t >= 32 && t <= 34))
            return 0;
        PropertyRecord p;
        int32_t key = e.property;
        if (e.property <= 0 || !Db_Read(key, &p)) return 0;
        return p.material > 0 ? p.material : 0;
    }
    if (t == 10 || t == 29 || t == 32) return 0;
    return e.property > 0 ? e.property : 0;
}

// Corner positions of the slots of an element (0 when a slot cannot be projected).
int32_t Corners(const ViewDrawState* ds, const ElementRecord& e, double pts[ELEM_NODE_SLOTS][3], bool* ok)
{
    uint8_t gap = 0;
    const int32_t n = Elem_CornerSlots(e.topology, &gap);
    *ok = true;
    for (int32_t s = 0; s < n && s < ELEM_NODE_SLOTS; s++) {
        if (gap && s == 3) continue;
        if (!ProjectNode(ds, e.node[s], pts[s])) *ok = false;
    }
    return n;
}

// The numbers are node slots, and -1 ends a three-sided face. Tetrahedra and wedges leave slot 3
// empty: the tetrahedron's fourth corner is in slot 4, and the wedge's second triangle is in 4, 5
// and 6.
const int32_t kTetFaces[4][4] = {{0, 1, 2, -1}, {0, 4, 1, -1}, {1, 4, 2, -1}, {2, 4, 0, -1}};
const int32_t kWedgeFaces[5][4] = {{0, 1, 2, -1}, {6, 5, 4, -1}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 4, 0}};
const int32_t kBrickFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};

// Faces and edges with their numbers for the face picker.
struct FaceDef {
    int32_t number;
    int32_t slots[4];
};
// For flat elements number 1 is the face itself and the edges count from 3, given as two slots.
// Solids have only faces, numbered from 1. Pick_ElementFace reports these numbers and
// Pick_ElementFaceSlots turns them back into slots, so both depend on this one table. Other
// topologies, such as lines, give 0.
int32_t FaceList(int32_t topology, FaceDef out[8])
{
    int32_t n = 0;
    auto add = [&](int32_t number, int32_t a, int32_t b, int32_t c, int32_t d) {
        out[n++] = FaceDef{number, {a, b, c, d}};
    };
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
        add(1, 0, 1, 2, -1);
        add(3, 0, 1, -1, -1);
        add(4, 1, 2, -1, -1);
        add(5, 2, 0, -1, -1);
        break;
    case TOPO_QUAD4:
    case TOPO_QUAD8:
        add(1, 0, 1, 2, 3);
        add(3, 0, 1, -1, -1);
        add(4, 1, 2, -1, -1);
        add(5, 2, 3, -1, -1);
        add(6, 3, 0, -1, -1);
        break;
    case TOPO_TETRA4:
    case TOPO_TETRA10:
        add(1, 0, 1, 2, -1);
        add(2, 0, 4, 1, -1);
        add(3, 1, 4, 2, -1);
        add(4, 2, 4, 0, -1);
        break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        add(1, 0, 1, 2, -1);
        add(2, 4, 6, 5, -1);
        add(3, 0, 4, 5, 1);
        add(4, 1, 5, 6, 2);
        add(5, 2, 6, 4, 0);
        break;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
        add(1, 0, 1, 2, 3);
        add(2, 4, 7, 6, 5);
        add(3, 0, 4, 5, 1);
        add(4, 1, 5, 6, 2);
        add(5, 2, 6, 7, 3);
        add(6, 3, 7, 4, 0);
        break;
    default: break;
    }
    return n;
}

// Visits the elements of the view's group when groupLimit is positive, otherwise those of the
// whole model. False means that the group or its element list is missing, or that a hover pass was
// broken off; by then some elements may already have been visited.
template <typename Visit> bool ForEachElement(const ViewDrawState* ds, int32_t groupLimit, bool hover, Visit visit)
{
    int32_t list = 0;
    if (groupLimit > 0) {
        if (ds->group == nullptr) return false;
        list = ds->group->listSet[GCAT_ELEMENT];
        if (list <= 0) return false;
    }
    auto next = [&](int32_t after) {
        // The group list is started with -1 and the database with ID_MIN, so one lambda serves
        // both the first step and the following ones.
        if (list > 0) return IdList_Next(DBT_GROUP_LIST, list, after < ID_MIN ? -1 : after);
        return after < ID_MIN ? Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)
                              : Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, after, 1);
    };
    int32_t walked = 0;
    for (int32_t id = next(0); !Id_IsNone(id); id = next(id)) {
        // Only hover passes can be broken off, and the test is made at every hundredth element: a
        // walk over 250 elements tests at 100 and 200. A real pick runs to its end.
        if (hover && ++walked % 100 == 0 && Pick_ShouldAbort(ds)) return false;
        ElementRecord e;
        // A group list may name an element that cannot be read; it is passed over and the walk
        // goes on.
        if (!Db_Read(id, &e)) continue;
        if (!Pick_LayerPickable(ds, e.layer)) continue;
        visit(id, e);
    }
    return true;
}

}  // namespace

// The sign of the doubled area gives the direction of the corners, so either winding works. The
// point must then lie strictly on the inner side of each edge. For the square (0,0), (2,0), (2,2),
// (0,2) the sum is 8; the point (1,1) is inside, while (1,0) gives a cross product of 0 and is
// outside.
bool Pick_InsideConvexPolygon(const double (*p)[3], int32_t n, double x, double y)
{
    double area = 0;
    for (int32_t i = 0; i < n; i++) {
        const double* a = p[i];
        const double* b = p[(i + 1) % n];
        area += a[0] * b[1] - b[0] * a[1];
    }
    // A face seen edge-on has no area on the screen and cannot be hit.
    if (area == 0) return false;
    for (int32_t i = 0; i < n; i++) {
        const double* a = p[i];
        const double* b = p[(i + 1) % n];
        const double cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        if (area > 0 ? cross <= 0 : cross >= 0) return false;
    }
    return true;
}

// Uses the plane through the first three corners, so a warped quadrilateral gets an approximate
// depth. With corners (0,0,0), (1,0,1) and (0,1,0), the depth at x 0.5 is 0.5. A plane parallel to
// the line of sight gives 0.
double Pick_PlaneDepthAtCursor(const double (*p)[3], double x, double y)
{
    const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (n[2] == 0) return 0;
    return p[0][2] - (n[0] * (x - p[0][0]) + n[1] * (y - p[0][1])) / n[2];
}

// Finds the nearest point of the segment on the screen and interpolates the depth there. From
// (0,0,0) to (10,0,4) with the cursor at (5,1), t is 0.5, the depth 2 and the distance 1. The
// depth is written even when the result is false.
bool Pick_NearSegment(const double a[3], const double b[3], double x, double y, double tolerance, double* depth)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len2 = dx * dx + dy * dy;
    // A segment seen end-on shrinks to a point, and dividing by its length would fail.
    if (len2 < 1e-30) {
        *depth = a[2];
        return std::hypot(x - a[0], y - a[1]) < tolerance;
    }
    double t = ((x - a[0]) * dx + (y - a[1]) * dy) / len2;
    // Clamping keeps the nearest point on the segment, so the line beyond its ends is not hit.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    *depth = a[2] + t * (b[2] - a[2]);
    return std::hypot(x - (a[0] + t * dx), y - (a[1] + t * dy)) < tolerance;
}

bool Pick_ElementScreenCentroid(const ViewDrawState* ds, const ElementRecord* e, double out[3])
{
    uint8_t gap = 0;
    const int32_t n = Elem_CornerSlots(e->topology, &gap);
    double sum[3] = {0, 0, 0};
    int32_t count = 0;
    const bool deformed = ds->view != nullptr && ds->view->deform_style != 0;
    for (int32_t s = 0; s < n && s < ELEM_NODE_SLOTS; s++) {
        if ((gap && s == 3) || e->node[s] <= 0) continue;
        NodeRecord nd;
        int32_t key = e->node[s];
        if (!Db_Read(key, &nd)) continue;
        // Displaced positions come only from projecting the nodes, so a deformed view averages
        // projected points. Otherwise the model coordinates are averaged and the mean is projected
        // once at the end.
        if (deformed) {
            double uvw[3];
            View_ProjectEntity(ds, DBT_NODE, e->node[s], uvw, nullptr, nullptr, nullptr);
            for (int k = 0; k < 3; k++) sum[k] += uvw[k];
        } else {
            sum[0] += nd.x;
            sum[1] += nd.y;
            sum[2] += nd.z;
        }
        count++;
    }
    // No slot held a readable node, so there is nothing to divide by.
    if (count == 0) return false;
    for (double& v : sum) v /= count;
    if (deformed) {
        for (int k = 0; k < 3; k++) out[k] = sum[k];
        return true;
    }
    return View_ProjectEntity(ds, 3, 0, out, &sum[0], &sum[1], &sum[2]);
}

bool Pick_ElementUnderCursor(const ViewDrawState* ds, const ElementRecord* e, double x, double y, double* key)
{
    double p[ELEM_NODE_SLOTS][3] = {};
    bool ok = false;
    const int32_t n = Corners(ds, *e, p, &ok);
    if (!ok || n <= 0) return false;
    const double tol = Pick_Tolerance(ds);
    uint8_t gap = 0;
    Elem_CornerSlots(e->topology, &gap);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int32_t s = 0; s < n; s++) {
        // Slot 3 was not filled and still holds zeros, which would stretch the box to the view's
        // origin.
        if (gap && s == 3) continue;
        minX = std::fmin(minX, p[s][0]);
        maxX = std::fmax(maxX, p[s][0]);
        minY = std::fmin(minY, p[s][1]);
        maxY = std::fmax(maxY, p[s][1]);
    }
    // A quick rejection by the bounding box before the faces are tested. The tolerance widens it,
    // so that a horizontal or vertical line still has a box to hit.
    if (!(x > minX - tol && x < maxX + tol && y > minY - tol && y < maxY + tol)) return false;
    // Gathers the corners of one face and tests it; on a hit the key becomes the negated depth at
    // the cursor. The key is left alone on a miss.
    auto face = [&](const int32_t* slots, int32_t count) {
        double q[4][3];
        for (int32_t i = 0; i < count; i++)
            for (int k = 0; k < 3; k++) q[i][k] = p[slots[i]][k];
        if (!Pick_InsideConvexPolygon(q, count, x, y)) return false;
        *key = -Pick_PlaneDepthAtCursor(q, x, y);
        return true;
    };
    // Only corner nodes are used, so elements with midside nodes are hit as if their edges were
    // straight.
    switch (e->topology) {
    case TOPO_LINE2:
    case TOPO_LINE3: {
        double depth = 0;
        if (!Pick_NearSegment(p[0], p[1], x, y, tol, &depth)) return false;
        *key = -depth;
        return true;
    }
    case TOPO_TRIA3:
    case TOPO_TRIA6: {
        const int32_t s[3] = {0, 1, 2};
        return face(s, 3);
    }
    case TOPO_QUAD4:
    case TOPO_QUAD8: {
        const int32_t s[4] = {0, 1, 2, 3};
        return face(s, 4);
    }
    case TOPO_TETRA4:
    case TOPO_TETRA10:
        for (const auto& f : kTetFaces)
            if (face(f, 3)) return true;
        return false;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        // A wedge mixes triangles and quadrilaterals; the -1 in the last place tells them apart.
        for (const auto& f : kWedgeFaces)
            if (face(f, f[3] < 0 ? 3 : 4)) return true;
        return false;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
        for (const auto& f : kBrickFaces)
            if (face(f, 4)) return true;
        return false;
    case TOPO_POINT1:
        if (std::hypot(x - p[0][0], y - p[0][1]) >= tol) return false;
        *key = -p[0][2];
        return true;
    default: return false;
    }
}

// Works in three ways. A shape collects the values of all matching elements in PICK_SET_RESULT and
// returns the last one; a single pick in another mode gathers candidates under the cursor and lets
// one be chosen; a normal pick takes the nearest centroid. The result is the value of resultKind,
// while *element names the element it came from and is set only for single picks that finish.
int32_t Pick_Element(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                     int32_t resultKind, int32_t* element, int32_t filterList)
{
    const bool candidates = Pick_Mode() != PICK_NORMAL && shape == 0;
    if (candidates) Pick_ClearCandidates();
    const SelectionState& sel = Sel_State();
    const bool allInside = Pick_AllInside();
    double best = PICK_FAR;
    int32_t result = -1, resultElement = -1;
    double resultUv[2] = {0, 0};
    const bool walked = ForEachElement(ds, groupLimit, hover, [&](int32_t id, const ElementRecord& e) {
        // The filter list holds element IDs, so it is tested with the ID and not with the material
        // or property value.
        if (filterList > 0 && !IdList_Contains(DBT_ID_BITS, filterList, id)) return;
        const int32_t value = ElementValue(e, id, resultKind);
        if (value <= 0) return;
        if (shape != 0) {
            const int32_t slots = Elem_NodeSlots(e.topology);
            // The flag all starts true, so seen is needed to keep out an element without nodes.
            // With three of four nodes inside, the element is taken unless all must be inside.
            bool any = false, all = true, seen = false;
            for (int32_t s = 0; s < slots && s < ELEM_NODE_SLOTS; s++) {
                if (e.node[s] <= 0) continue;
                double uvw[3];
                seen = true;
                // A node that cannot be projected counts as outside.
                if (!ProjectNode(ds, e.node[s], uvw) || !Pick_InsideShape(shape, uvw[0], uvw[1])) {
                    all = false;
                    continue;
                }
                any = true;
            }
            const bool take = allInside ? (seen && all) : any;
            if (take && Pick_PassesSelectionState(value, sel.rangeType, sel.rangeList, sel.addMode, shape)) {
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, value);
                result = value;
                double c[3];
                if (!hover && Pick_ElementScreenCentroid(ds, &e, c)) Pick_DrawMarker(ds, c[0], c[1]);
            }
            return;
        }
        if (candidates) {
            double key = 0;
            if (Pick_ElementUnderCursor(ds, &e, x, y, &key) &&
                Pick_PassesSelectionState(value, sel.rangeType, sel.rangeList, sel.addMode, 0))
                Pick_AddCandidate(PickCandidate{static_cast<float>(key), id, value, DBT_ELEMENT});
            return;
        }
        double c[3];
        if (!Pick_ElementScreenCentroid(ds, &e, c)) return;
        // The distance is the sum of the two offsets, not the straight line: a centroid 3 across
        // and 4 up is 7 away.
        const double d = std::fabs(c[0] - x) + std::fabs(c[1] - y);
        // The selection test comes with the distance test, so a refused element never becomes the
        // best and hides a permitted one farther away. At equal distance the first one found
        // stays.
        if (d < best && Pick_PassesSelectionState(value, sel.rangeType, sel.rangeList, sel.addMode, 0)) {
            best = d;
            result = value;
            resultElement = id;
            resultUv[0] = c[0];
            resultUv[1] = c[1];
        }
    });
    // The walk could not be completed, so the nearest element so far is not reported.
    if (!walked) return -1;
    if (shape != 0) return result;
    if (candidates) {
        if (Pick_CandidateCount() == 0) return -1;
        result = Pick_ChooseCandidate(DBT_ELEMENT, &resultElement, hover);
        ElementRecord e;
        double c[3];
        if (result > 0 && !hover && Db_Read(resultElement, &e) && Pick_ElementScreenCentroid(ds, &e, c))
            Pick_DrawMarker(ds, c[0], c[1]);
    } else if (result > 0 && !hover) {
        Pick_DrawMarker(ds, resultUv[0], resultUv[1]);
    }
    if (element != nullptr) *element = result > 0 ? resultElement : -1;
    return result;
}

// Each face and edge in the table competes by the distance from the cursor to the mean of its
// corners, so a flat element's edge wins when the cursor is nearer to its middle than to the
// face's. The selection state and the pick filters play no part here.
int32_t Pick_ElementFace(ViewDrawState* ds, int32_t groupLimit, double x, double y, int32_t shape, bool hover,
                         int32_t* element)
{
    (void)shape;
    double best = PICK_FAR;
    int32_t result = -1, resultElement = -1;
    double mark[2] = {0, 0};
    double corners[4][3] = {};
    int32_t cornerCount = 0;
    ForEachElement(ds, groupLimit, hover, [&](int32_t id, const ElementRecord& e) {
        FaceDef faces[8];
        const int32_t n = FaceList(e.topology, faces);
        for (int32_t f = 0; f < n; f++) {
            double sum[2] = {0, 0};
            double uvw[4][3];
            int32_t count = 0;
            bool ok = true;
            for (int32_t s : faces[f].slots) {
                if (s < 0) continue;
                // A face with a corner that cannot be projected is left out entirely; the
                // element's other faces still compete.
                if (!ProjectNode(ds, e.node[s], uvw[count])) {
                    ok = false;
                    break;
                }
                sum[0] += uvw[count][0];
                sum[1] += uvw[count][1];
                count++;
            }
            if (!ok || count == 0) continue;
            const double cx = sum[0] / count, cy = sum[1] / count;
            const double d = std::fabs(cx - x) + std::fabs(cy - y);
            if (d < best) {
                best = d;
                result = faces[f].number;
                resultElement = id;
                mark[0] = cx;
                mark[1] = cy;
                // Only the first cornerCount rows hold corners: two for an edge, three or four for
                // a face.
                std::memcpy(corners, uvw, sizeof corners);
                cornerCount = count;
            }
        }
    });
    if (result > 0 && !hover) {
        Pick_DrawMarker(ds, mark[0], mark[1]);
        // the face (or edge) filled in the View Show colour
        uint16_t word = 24600;
        if (const ModelHeader* h = Db_Header())
            std::memcpy(&word, reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_SHOW_COLOR, sizeof word);
        const uint32_t color = Color_ToDevice(ds->deviceKind, ds->palette, word);
        // The word is split up: its lower part gives the colour, bits 12 to 14 one argument and
        // bits 8 to 11 another, where 15 becomes 0. The last argument is true for a face and false
        // for an edge of two corners.
        if (View_Renderer().polygon3D != nullptr)
            View_Renderer().polygon3D(ds, cornerCount, &corners[0][0], color, (word >> 12) & 7, color,
                                      ((word >> 8) & 15) % 15, true, cornerCount > 2);
    }
    *element = resultElement;
    return result;
}

// Number 4 of a triangle gives slots 1 and 2 and returns 2. A number the topology does not have
// returns 0 and leaves the array unwritten.
int32_t Pick_ElementFaceSlots(int32_t topology, int32_t face, int32_t slots[4])
{
    FaceDef faces[8];
    const int32_t n = FaceList(topology, faces);
    for (int32_t f = 0; f < n; f++) {
        if (faces[f].number != face) continue;
        int32_t count = 0;
        for (int32_t s : faces[f].slots)
            if (s >= 0) slots[count++] = s;
        return count;
    }
    return 0;
}

// Gives the number that a Type field shows, or -1 when the kind has none or the record cannot be
// read.
int32_t Pick_HitAttribute(bool shapeField, int32_t kind, int32_t id)
{
    int32_t key = id;
    if (shapeField) {
        ElementRecord e;
        if (kind != DBT_ELEMENT || !Db_Read(id, &e)) return -1;
        // The stored topology counts from 0 and the field from 1; topologies outside the line to
        // brick range have no entry.
        return e.topology >= TOPO_LINE2 && e.topology <= TOPO_BRICK20 ? e.topology + 1 : -1;
    }
    switch (kind) {
    case DBT_ELEMENT: {
        ElementRecord e;
        return Db_Read(id, &e) ? e.elemType : -1;
    }
    case DBT_CSYS: {
        CsysRecord c;
        if (!Db_Read(key, &c)) return -1;
        return c.kind + 1;
    }
    case DBT_MATERIAL: {
        MaterialRecord m;
        if (!Db_Read(key, &m)) return -1;
        return m.matlType + 1;
    }
    case DBT_PROPERTY: {
        PropertyRecord p;
        if (!Db_Read(key, &p)) return -1;
        // Only the low byte holds the type, and unlike the coordinate system and material codes it
        // is not raised by 1.
        return p.propType & 0xFF;
    }
    default: return -1;
    }
}

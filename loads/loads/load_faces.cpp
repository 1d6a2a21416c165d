// Element faces of elemental loads.
#include "loads/loads/load_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/csys_transform.h"
#include "entities/elements/elem_face_geometry.h"
#include "entities/elements/elem_faces.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads_hooks.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Finds the element faces that a load goes on and records them per element as marks.
// Load_SelectElementFaces handles the direct and near methods element by element, but for adjacent
// faces it first gathers the planar and solid elements, since neighbours are known only from the
// whole selection. EdgeWalk then follows free edges of planar elements and FaceGrowth spreads over
// surfaces, both adding their finds through Mark. Faces are compared by their corner nodes, so
// elements are neighbours only where they share node IDs.
constexpr int32_t MSG_NOT_LINE = 10665;
constexpr double SURFACE_TOLERANCE = 1e-8;
// FaceCount returns at most 6, so the cap loses no face of an element.
constexpr size_t MAX_MARKS = 6;

bool ReadNode(int32_t id, double p[3])
{
    int32_t at = id;
    NodeRecord n{};
    if (!Db_Read(at, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}
bool Planar(int32_t t) { return t == TOPO_TRIA3 || t == TOPO_TRIA6 || t == TOPO_QUAD4 || t == TOPO_QUAD8; }
bool Solid(int32_t t)
{
    return t == TOPO_TETRA4 || t == TOPO_TETRA10 || t == TOPO_WEDGE6 || t == TOPO_WEDGE15 || t == TOPO_BRICK8 ||
           t == TOPO_BRICK20;
}
// Planar elements count front and back as 1 and 2 and their edges from 3 on, so a triangle has 5
// and a quadrilateral 6. Line elements give 0 here; Elem_FaceExists treats them separately.
int32_t FaceCount(int32_t t)
{
    switch (t) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return 5;
    case TOPO_QUAD4:
    case TOPO_QUAD8:
    case TOPO_BRICK8:
    case TOPO_BRICK20: return 6;
    case TOPO_TETRA4:
    case TOPO_TETRA10: return 4;
    default: return 0;
    }
}

void Mark(FaceMarks* marks, int32_t element, int32_t face)
{
    // Creates the element's entry on first use. A face already present is not added again, so the
    // order of finding is kept.
    std::vector<uint8_t>& m = (*marks)[element];
    if (m.size() < MAX_MARKS && std::find(m.begin(), m.end(), face) == m.end()) m.push_back(static_cast<uint8_t>(face));
}

// The corner node IDs of a face (2 for planar edges).
std::vector<int32_t> FaceCorners(const ElementRecord& e, int32_t face)
{
    // Midside nodes are left out, so linear and quadratic elements are handled alike. An unknown
    // face gives an empty list, which callers test by its size.
    ElemFaceSlots s;
    std::vector<int32_t> out;
    if (!Elem_FaceSlots(e.topology, face, &s)) return out;
    const int32_t n = s.edge ? 2 : (s.kind == ELEM_FACE_TRIANGLE || s.kind == ELEM_FACE_TRIA6 ? 3 : 4);
    for (int32_t i = 0; i < n; ++i)
        if (s.corner[i] >= 0) out.push_back(e.node[s.corner[i]]);
    return out;
}

// Near methods: the first face (never the back face of a planar element) whose corners all lie near.
void MarkNear(int32_t id, const ElementRecord& e, const FaceSearch& s, const SurfaceRecord* surface,
              std::map<int32_t, bool>* nodeMarks, FaceMarks* marks)
{
    auto near = [&](int32_t node) {
        // Neighbouring elements share nodes, so each node's answer is kept and the projection or
        // transformation runs once per node. The map is valid for one search only.
        auto it = nodeMarks->find(node);
        if (it != nodeMarks->end()) return it->second;
        double p[3];
        // A node that cannot be read, or cannot be projected on the surface, counts as not near.
        bool on = false;
        if (ReadNode(node, p)) {
            if (s.method == FACE_METHOD_NEAR_SURFACE) {
                double q[3];
                if (Surf_ProjectPoint(p, SURFACE_TOLERANCE, s.surface, surface, q))
                    on = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                   (p[2] - q[2]) * (p[2] - q[2])) <= s.tolerance;
            } else {
                Csys_PointFromGlobal(s.csys, &p[0], &p[1], &p[2]);
                on = std::fabs(p[s.axis] - s.value) <= s.tolerance;
            }
        }
        (*nodeMarks)[node] = on;
        return on;
    };
    const int32_t n = FaceCount(e.topology);
    for (int32_t f = 1; f <= n; ++f) {
        if (f == 2 && Planar(e.topology)) continue;
        const std::vector<int32_t> corners = FaceCorners(e, f);
        if (corners.empty()) continue;
        bool all = true;
        // After the first corner that is not near, the remaining ones are no longer tested.
        for (int32_t node : corners) all = all && near(node);
        if (all) {
            Mark(marks, id, f);
            return;
        }
    }
}

double Angle(const double a[3], const double b[3])
{
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    // A zero-length vector gives an angle of 0, which passes any positive limit.
    if (la <= 0 || lb <= 0) return 0;
    double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN.
    c = std::max(-1.0, std::min(1.0, c));
    return std::acos(c) * 180.0 / M_PI;
}

struct Edge {
    int32_t element, face, a, b;
};

// Adjacent faces along the free edges of planar elements, from the start element's edge face,
// while the turn between successive edges stays below the angle.
void EdgeWalk(const std::vector<int32_t>& planar, const FaceSearch& s, FaceMarks* marks)
{
    std::map<std::pair<int32_t, int32_t>, std::vector<Edge>> byKey;
    for (int32_t id : planar) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        for (int32_t f = 3; f <= FaceCount(e.topology); ++f) {
            const std::vector<int32_t> c = FaceCorners(e, f);
            if (c.size() != 2) continue;
            // The smaller node ID goes first, so edge 5-9 of one element and 9-5 of its neighbour
            // share a key.
            byKey[{std::min(c[0], c[1]), std::max(c[0], c[1])}].push_back({id, f, c[0], c[1]});
        }
    }
    std::vector<Edge> free;
    for (auto& [key, edges] : byKey)
        if (edges.size() == 1) free.push_back(edges[0]);
    ElementRecord start;
    if (!Db_Read(s.startElement, &start)) return;
    const std::vector<int32_t> c = FaceCorners(start, s.code);
    if (c.size() != 2) return;
    auto it = std::find_if(free.begin(), free.end(),
                           [&](const Edge& e) { return e.element == s.startElement && e.face == s.code; });
    // The start edge must itself be free and belong to a selected element, otherwise nothing is
    // marked.
    if (it == free.end()) return;
    free.erase(it);
    Mark(marks, s.startElement, s.code);
    // The first pass leaves the start edge through its second node, the other through its first
    // node.
    for (int32_t dir = 0; dir < 2; ++dir) {
        int32_t prev = dir == 0 ? c[0] : c[1], cur = dir == 0 ? c[1] : c[0];
        for (;;) {
            double p[3], n[3];
            if (!ReadNode(prev, p) || !ReadNode(cur, n)) break;
            const double v1[3] = {n[0] - p[0], n[1] - p[1], n[2] - p[2]};
            auto next = free.end();
            int32_t other = 0;
            for (auto e = free.begin(); e != free.end(); ++e) {
                if (e->a != cur && e->b != cur) continue;
                const int32_t q = e->a == cur ? e->b : e->a;
                double qp[3];
                if (!ReadNode(q, qp)) continue;
                const double v2[3] = {qp[0] - n[0], qp[1] - n[1], qp[2] - n[2]};
                ElementRecord er;
                int32_t face = 0;
                // The turn is measured from the previous edge, not from the start. On a lone
                // square plate with a limit of 20 degrees the corners turn by 90, so only the
                // start edge is marked.
                if (Angle(v1, v2) < s.tolerance && Db_Read(e->element, &er) && Elem_EdgeFace(er, e->a, e->b, &face)) {
                    next = e;
                    other = q;
                    break;
                }
            }
            if (next == free.end()) break;
            Mark(marks, next->element, next->face);
            // Removing the edge keeps the walk from going back over it and ends the walk on a
            // closed outline.
            free.erase(next);
            prev = cur;
            cur = other;
        }
    }
}

// Adjacent faces grown over the free faces of solids and the planar elements, across edges where
// the normals of neighbouring faces differ by less than the angle.
void FaceGrowth(const std::vector<int32_t>& planar, const std::vector<int32_t>& solids, const FaceSearch& s,
                FaceMarks* marks)
{
    struct Face {
        int32_t element, face;
        std::vector<int32_t> corners;
        double normal[3];
    };
    std::vector<Face> faces;
    std::map<std::vector<int32_t>, int32_t> uses;
    std::vector<Face> candidates;
    for (int32_t id : solids) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        for (int32_t f = 1; f <= FaceCount(e.topology); ++f) {
            Face x{id, f, FaceCorners(e, f), {0, 0, 0}};
            if (x.corners.size() < 3) continue;
            std::vector<int32_t> key = x.corners;
            std::sort(key.begin(), key.end());
            // Sorted corners make the key independent of node order, so a face shared by two
            // solids is counted twice and dropped below as interior.
            ++uses[key];
            candidates.push_back(x);
        }
    }
    for (Face& x : candidates) {
        std::vector<int32_t> key = x.corners;
        std::sort(key.begin(), key.end());
        if (uses[key] == 1) faces.push_back(x);
    }
    for (int32_t id : planar) {
        ElementRecord e;
        // Planar elements enter with face 1 alone and are not checked for being free.
        if (Db_Read(id, &e)) faces.push_back({id, 1, FaceCorners(e, 1), {0, 0, 0}});
    }
    int32_t start = -1;
    for (size_t i = 0; i < faces.size(); ++i) {
        int32_t topo = 0;
        double c[3], area = 0;
        Elem_FaceGeometry(faces[i].element, faces[i].face, &topo, c, faces[i].normal, &area);
        // As a planar element is listed by face 1 only, a start code of 2 on it begins from face
        // 1.
        if (faces[i].element == s.startElement && (faces[i].face == s.code || (s.code <= 2 && faces[i].face == 1)))
            start = static_cast<int32_t>(i);
    }
    if (start < 0) return;
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> byEdge;
    for (size_t i = 0; i < faces.size(); ++i) {
        const auto& c = faces[i].corners;
        for (size_t k = 0; k < c.size(); ++k) {
            const int32_t a = c[k], b = c[(k + 1) % c.size()];
            byEdge[{std::min(a, b), std::max(a, b)}].push_back(static_cast<int32_t>(i));
        }
    }
    std::vector<bool> seen(faces.size(), false);
    std::vector<int32_t> stack{start};
    seen[start] = true;
    while (!stack.empty()) {
        const int32_t i = stack.back();
        stack.pop_back();
        Mark(marks, faces[i].element, faces[i].face);
        const auto& c = faces[i].corners;
        for (size_t k = 0; k < c.size(); ++k) {
            const int32_t a = c[k], b = c[(k + 1) % c.size()];
            for (int32_t j : byEdge[{std::min(a, b), std::max(a, b)}]) {
                // Each face is compared with the neighbour it is reached from, so growth follows a
                // curved surface: facets at 0, 15 and 30 degrees are all reached with a limit of
                // 20. A face refused here is not marked as seen and can still be reached across
                // another edge.
                if (seen[j] || Angle(faces[i].normal, faces[j].normal) >= s.tolerance) continue;
                // Set when the face is pushed, so no face enters the stack twice.
                seen[j] = true;
                stack.push_back(j);
            }
        }
    }
}

}  // namespace

bool Elem_FaceExists(int32_t topology, int32_t face, int32_t element, bool report, bool box, bool lineFaces)
{
    int32_t last = FaceCount(topology);
    // In thermal mode a line element has four faces and lineFaces is not consulted; otherwise it
    // has two or none.
    if (topology == TOPO_LINE2) last = Loads_Settings().ThermOnly == 2 ? 4 : (lineFaces ? 2 : 0);
    const bool ok = face >= 1 && face <= last;
    if (!ok && report)
        Msg_Print(MSGF_ERROR | (box ? MSGF_BOX : 0), MSG_NO_FACE, static_cast<int>(face), static_cast<long>(element));
    return ok;
}

bool Elem_EdgeFace(const ElementRecord& e, int32_t a, int32_t b, int32_t* face)
{
    *face = 0;
    if (!Planar(e.topology)) return false;
    for (int32_t f = 3; f <= FaceCount(e.topology); ++f) {
        const std::vector<int32_t> c = FaceCorners(e, f);
        // The nodes may come in either order. Edge faces start at 3, so the front and back are
        // never returned.
        if (c.size() == 2 && ((c[0] == a && c[1] == b) || (c[0] == b && c[1] == a))) {
            *face = f;
            return true;
        }
    }
    return false;
}

FaceSearch Load_FaceSearchOf(const LoadEntryState& b, bool lineFaces)
{
    // The values are filled by position, so this order must follow the members of FaceSearch.
    return FaceSearch{b.faceMethod, b.faceCode,  b.nearSurface, b.nearCsys, b.startElement,
                      b.tolerance,  b.nearValue, b.nearAxis,    lineFaces};
}

// False means only that the near surface could not be read; a search that finds nothing returns
// true with empty marks. Element IDs must be distinct, because a repeated element would count its
// own faces or edges twice in the adjacent method and none of them would be free.
bool Load_SelectElementFaces(const std::vector<int32_t>& elements, const FaceSearch& s, FaceMarks* marks)
{
    marks->clear();
    SurfaceRecord surface{};
    if (s.method == FACE_METHOD_NEAR_SURFACE) {
        int32_t at = s.surface;
        if (!Db_Read(at, &surface)) return false;
    }
    std::map<int32_t, bool> nodeMarks;
    std::vector<int32_t> planar, solids;
    for (int32_t id : elements) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        switch (s.method) {
        case FACE_METHOD_DISTRIBUTED:
            if (e.topology == TOPO_LINE2) {
                // The mark holds a direction code here instead of a face number.
                Mark(marks, id, s.code);
            } else {
                char name[21];
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_LINE, Entities_TypeName(DBT_ELEMENT, name),
                          static_cast<long>(id));
            }
            break;
        case FACE_METHOD_ID:
            if (Elem_FaceExists(e.topology, s.code, id, true, false, s.lineFaces)) Mark(marks, id, s.code);
            break;
        case FACE_METHOD_NEAR_SURFACE:
        case FACE_METHOD_NEAR_COORDS: MarkNear(id, e, s, &surface, &nodeMarks, marks); break;
        case FACE_METHOD_ADJACENT:
            if (Planar(e.topology)) planar.push_back(id);
            else if (Solid(e.topology)) solids.push_back(id);
            break;
        default: break;
        }
    }
    if (s.method == FACE_METHOD_ADJACENT) {
        ElementRecord start;
        const bool planarStart = Db_Read(s.startElement, &start) && Planar(start.topology);
        // Codes above 2 on a planar start element name an edge. Codes 1 and 2, and any code on a
        // solid, grow over surfaces instead.
        if (s.code > 2 && planarStart) EdgeWalk(planar, s, marks);
        else FaceGrowth(planar, solids, s, marks);
    }
    return true;
}

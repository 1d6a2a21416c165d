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
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/surface_record.h"
#include "core/util/csys_transform.h"
#include "entities/elements/elem_face_geometry.h"
#include "entities/elements/elem_faces.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/definition_common.h"
#include "input/dialog_runner.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads_hooks.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t MSG_SELECTED = 10037, MSG_NO_FACE = 10214, MSG_NOT_LINE = 10665;
constexpr int32_t STR_FACES_SELECT = 20272, STR_POSITION = 20297;
constexpr int32_t DLG_FACES = 257, DLG_DISTRIBUTED = 264;
constexpr int32_t IDC_METHOD = 14001, IDC_ELEMENT = 11141, IDC_SURFACE = 11251, IDC_POSITION = 10502;
constexpr int32_t IDC_FACES_FACE = 11710, IDC_TOLERANCE = 10501, IDC_FACES_CSYS = 19501;
constexpr int32_t IDC_FACES_AXIS = 14101, IDC_ELEMENT_LABEL = 17000;
constexpr double SURFACE_TOLERANCE = 1e-8;
constexpr size_t MAX_MARKS = 6;

bool ReadElement(int32_t id, ElementRecord* e) {
    int32_t at = id;
    return Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &at, e, sizeof *e);
}
bool ReadNode(int32_t id, double p[3]) { return Def_EntityPosition(DBT_NODE, id, p); }
bool Planar(int32_t t) { return t == TOPO_TRIA3 || t == TOPO_TRIA6 || t == TOPO_QUAD4 || t == TOPO_QUAD8; }
bool Solid(int32_t t) {
    return t == TOPO_TETRA4 || t == TOPO_TETRA10 || t == TOPO_WEDGE6 || t == TOPO_WEDGE15 || t == TOPO_BRICK8 ||
           t == TOPO_BRICK20;
}
int32_t FaceCount(int32_t t) {
    switch (t) {
    case TOPO_TRIA3: case TOPO_TRIA6: case TOPO_WEDGE6: case TOPO_WEDGE15: return 5;
    case TOPO_QUAD4: case TOPO_QUAD8: case TOPO_BRICK8: case TOPO_BRICK20: return 6;
    case TOPO_TETRA4: case TOPO_TETRA10: return 4;
    default: return 0;
    }
}

void Mark(FaceMarks* marks, int32_t element, int32_t face) {
    std::vector<uint8_t>& m = (*marks)[element];
    if (m.size() < MAX_MARKS && std::find(m.begin(), m.end(), face) == m.end()) m.push_back(static_cast<uint8_t>(face));
}

// The corner node IDs of a face (2 for planar edges).
std::vector<int32_t> FaceCorners(const ElementRecord& e, int32_t face) {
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
              std::map<int32_t, bool>* nodeMarks, FaceMarks* marks) {
    auto near = [&](int32_t node) {
        auto it = nodeMarks->find(node);
        if (it != nodeMarks->end()) return it->second;
        double p[3];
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
        for (int32_t node : corners) all = all && near(node);
        if (all) {
            Mark(marks, id, f);
            return;
        }
    }
}

double Angle(const double a[3], const double b[3]) {
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la <= 0 || lb <= 0) return 0;
    double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    c = std::max(-1.0, std::min(1.0, c));
    return std::acos(c) * 180.0 / M_PI;
}

struct Edge {
    int32_t element, face, a, b;
};

// Adjacent faces along the free edges of planar elements, from the start element's edge face,
// while the turn between successive edges stays below the angle.
void EdgeWalk(const std::vector<int32_t>& planar, const FaceSearch& s, FaceMarks* marks) {
    std::map<std::pair<int32_t, int32_t>, std::vector<Edge>> byKey;
    for (int32_t id : planar) {
        ElementRecord e;
        if (!ReadElement(id, &e)) continue;
        for (int32_t f = 3; f <= FaceCount(e.topology); ++f) {
            const std::vector<int32_t> c = FaceCorners(e, f);
            if (c.size() != 2) continue;
            byKey[{std::min(c[0], c[1]), std::max(c[0], c[1])}].push_back({id, f, c[0], c[1]});
        }
    }
    std::vector<Edge> free;
    for (auto& [key, edges] : byKey)
        if (edges.size() == 1) free.push_back(edges[0]);
    ElementRecord start;
    if (!ReadElement(s.startElement, &start)) return;
    const std::vector<int32_t> c = FaceCorners(start, s.code);
    if (c.size() != 2) return;
    auto it = std::find_if(free.begin(), free.end(), [&](const Edge& e) { return e.element == s.startElement && e.face == s.code; });
    if (it == free.end()) return;
    free.erase(it);
    Mark(marks, s.startElement, s.code);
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
                if (Angle(v1, v2) < s.tolerance && ReadElement(e->element, &er) && Elem_EdgeFace(er, e->a, e->b, &face)) {
                    next = e;
                    other = q;
                    break;
                }
            }
            if (next == free.end()) break;
            Mark(marks, next->element, next->face);
            free.erase(next);
            prev = cur;
            cur = other;
        }
    }
}

// Adjacent faces grown over the free faces of solids and the planar elements, across edges where
// the normals of neighbouring faces differ by less than the angle.
void FaceGrowth(const std::vector<int32_t>& planar, const std::vector<int32_t>& solids, const FaceSearch& s,
                FaceMarks* marks) {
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
        if (!ReadElement(id, &e)) continue;
        for (int32_t f = 1; f <= FaceCount(e.topology); ++f) {
            Face x{id, f, FaceCorners(e, f), {0, 0, 0}};
            if (x.corners.size() < 3) continue;
            std::vector<int32_t> key = x.corners;
            std::sort(key.begin(), key.end());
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
        if (ReadElement(id, &e)) faces.push_back({id, 1, FaceCorners(e, 1), {0, 0, 0}});
    }
    int32_t start = -1;
    for (size_t i = 0; i < faces.size(); ++i) {
        int32_t topo = 0;
        double c[3], area = 0;
        Elem_FaceGeometry(faces[i].element, faces[i].face, &topo, c, faces[i].normal, &area);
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
                if (seen[j] || Angle(faces[i].normal, faces[j].normal) >= s.tolerance) continue;
                seen[j] = true;
                stack.push_back(j);
            }
        }
    }
}

void EnableFaceDlg(HWND dlg, bool resetTolerance) {
    const int32_t m = Dlg_GetRadio(dlg, IDC_METHOD, IDC_METHOD + 3, 0);
    Dlg_Enable(dlg, IDC_ELEMENT, m == FACE_METHOD_ADJACENT);
    Dlg_Enable(dlg, IDC_SURFACE, m == FACE_METHOD_NEAR_SURFACE);
    Dlg_Enable(dlg, IDC_POSITION, m == FACE_METHOD_NEAR_COORDS);
    Dlg_Enable(dlg, IDC_FACES_FACE, m == FACE_METHOD_ID || m == FACE_METHOD_ADJACENT);
    Dlg_Enable(dlg, IDC_TOLERANCE, m != FACE_METHOD_ID);
    Dlg_Enable(dlg, IDC_FACES_CSYS, m == FACE_METHOD_NEAR_COORDS);
    for (int32_t i = 0; i < 3; ++i) Dlg_Enable(dlg, IDC_FACES_AXIS + i, m == FACE_METHOD_NEAR_COORDS);
    if (resetTolerance) Dlg_SetReal(dlg, IDC_TOLERANCE, m == FACE_METHOD_ADJACENT ? 20.0 : 0.001, 0, 0);
}

}  // namespace

bool Elem_FaceExists(int32_t topology, int32_t face, int32_t element, bool report, bool box, bool lineFaces) {
    int32_t last = FaceCount(topology);
    if (topology == TOPO_LINE2) last = Loads_Settings().ThermOnly == 2 ? 4 : (lineFaces ? 2 : 0);
    const bool ok = face >= 1 && face <= last;
    if (!ok && report)
        Msg_Print(MSGF_ERROR | (box ? MSGF_BOX : 0), MSG_NO_FACE, static_cast<int>(face), static_cast<long>(element));
    return ok;
}

bool Elem_EdgeFace(const ElementRecord& e, int32_t a, int32_t b, int32_t* face) {
    *face = 0;
    if (!Planar(e.topology)) return false;
    for (int32_t f = 3; f <= FaceCount(e.topology); ++f) {
        const std::vector<int32_t> c = FaceCorners(e, f);
        if (c.size() == 2 && ((c[0] == a && c[1] == b) || (c[0] == b && c[1] == a))) {
            *face = f;
            return true;
        }
    }
    return false;
}

FaceSearch Load_FaceSearchOf(const LoadEntryState& b, bool lineFaces) {
    return FaceSearch{b.faceMethod, b.faceCode, b.nearSurface, b.nearCsys, b.startElement, b.tolerance, b.nearValue,
                      b.nearAxis, lineFaces};
}

bool Load_SelectElementFaces(const std::vector<int32_t>& elements, const FaceSearch& s, FaceMarks* marks) {
    marks->clear();
    SurfaceRecord surface{};
    if (s.method == FACE_METHOD_NEAR_SURFACE) {
        int32_t at = s.surface;
        if (!Db_AccessRecord(DB_OP_READ, DBT_SURFACE, DB_SEEK_NONE, SET_MAIN, &at, &surface, sizeof surface)) return false;
    }
    std::map<int32_t, bool> nodeMarks;
    std::vector<int32_t> planar, solids;
    for (int32_t id : elements) {
        ElementRecord e;
        if (!ReadElement(id, &e)) continue;
        switch (s.method) {
        case FACE_METHOD_DISTRIBUTED:
            if (e.topology == TOPO_LINE2) {
                Mark(marks, id, s.code);
            } else {
                char name[21];
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_LINE, Entities_TypeName(DBT_ELEMENT, name), static_cast<long>(id));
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
        const bool planarStart = ReadElement(s.startElement, &start) && Planar(start.topology);
        if (s.code > 2 && planarStart) EdgeWalk(planar, s, marks);
        else FaceGrowth(planar, solids, s, marks);
    }
    return true;
}

intptr_t Load_FaceSelectDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        LoadEntryState* b = Load_DialogBlock(dlg);
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, IDC_METHOD, IDC_METHOD + 3, IDC_METHOD);
        Win_CheckRadioButton(dlg, IDC_FACES_AXIS, IDC_FACES_AXIS + 2, IDC_FACES_AXIS);
        Dlg_FillEntityCombo(dlg, IDC_FACES_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_FACES_CSYS, DBT_CSYS, SET_MAIN, 0);
        Dlg_SetReal(dlg, IDC_TOLERANCE, 0.001, 0, 0);
        EnableFaceDlg(dlg, false);
        if (b->editedEntity != 0) {
            Dlg_SetInt(dlg, IDC_FACES_FACE, b->rec.load.dir[0]);
            for (int32_t i = 1; i < 4; ++i) Dlg_Enable(dlg, IDC_METHOD + i, false);
        }
        Dlg_FocusControl(dlg, IDC_FACES_FACE);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Load_ReadFaceSelectDlg(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_METHOD && id <= IDC_METHOD + 3) {
            EnableFaceDlg(dlg, true);
            Dlg_SetResText(dlg, IDC_ELEMENT_LABEL + 2, STR_POSITION);
        } else if (id == IDC_FACES_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            // The axis radios take the names of the chosen system's kind.
            Dlg_ComboSelToText(dlg, IDC_FACES_CSYS);
            char text[DLG_TEXT_SIZE] = "";
            Dlg_GetText(dlg, IDC_FACES_CSYS, text, sizeof text);
            CsysRecord c{};
            int32_t at = std::atoi(text);
            const int32_t kind = at > 0 && Db_AccessRecord(DB_OP_READ, DBT_CSYS, DB_SEEK_NONE, SET_MAIN, &at, &c, sizeof c) ? c.kind : 0;
            Dlg_SetCoordLabels(dlg, IDC_FACES_AXIS, IDC_FACES_AXIS + 1, IDC_FACES_AXIS + 2, kind, false);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Load_ReadFaceSelectDlg(HWND dlg) {
    LoadEntryState* b = Load_DialogBlock(dlg);
    LoadEntryState w = *b;
    w.faceMethod = Dlg_GetRadio(dlg, IDC_METHOD, IDC_METHOD + 3, 0);
    switch (w.faceMethod) {
    case FACE_METHOD_ID:
        if (!Dlg_GetIntInRange(1, 6, dlg, IDC_FACES_FACE, &w.faceCode)) return false;
        break;
    case FACE_METHOD_NEAR_SURFACE:
        if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, IDC_SURFACE, &w.nearSurface)) return false;
        if (!Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_TOLERANCE, &w.tolerance)) return false;
        break;
    case FACE_METHOD_NEAR_COORDS:
        if (!Dlg_GetReal(dlg, IDC_POSITION, &w.nearValue)) return false;
        if (!Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_TOLERANCE, &w.tolerance)) return false;
        if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_FACES_CSYS, &w.nearCsys)) return false;
        w.nearAxis = Dlg_GetRadio(dlg, IDC_FACES_AXIS, IDC_FACES_AXIS + 2, 0);
        break;
    default:
        if (!Dlg_GetEntityId(0, DBT_ELEMENT, SET_MAIN, dlg, IDC_ELEMENT, &w.startElement)) return false;
        if (!Dlg_GetIntInRange(1, 6, dlg, IDC_FACES_FACE, &w.faceCode)) return false;
        if (!Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_TOLERANCE, &w.tolerance)) return false;
        break;
    }
    if (w.editedEntity != 0) w.rec.load.dir[0] = static_cast<uint8_t>(w.faceCode);
    *b = w;
    return true;
}

intptr_t Load_RunFaceSelectDlg(HWND parent, LoadEntryState* block) {
    return Dlg_ModalParam(parent, DLG_FACES, Load_FaceSelectDlgProc, reinterpret_cast<LPARAM>(block));
}

intptr_t Load_DistributedDirDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        LoadEntryState* b = Load_DialogBlock(dlg);
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t code = b->editedEntity != 0 && b->rec.load.dir[0] >= 1 && b->rec.load.dir[0] <= 6 ? b->rec.load.dir[0] : 2;
        Win_CheckRadioButton(dlg, IDC_METHOD, IDC_METHOD + 5, IDC_METHOD + code - 1);
        return 1;
    }
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            LoadEntryState* b = Load_DialogBlock(dlg);
            b->faceCode = Dlg_GetRadio(dlg, IDC_METHOD, IDC_METHOD + 5, 1) + 1;
            if (b->editedEntity != 0) b->rec.load.dir[0] = static_cast<uint8_t>(b->faceCode);
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Load_RunDistributedDirDlg(HWND parent, LoadEntryState* block) {
    return Dlg_ModalParam(parent, DLG_DISTRIBUTED, Load_DistributedDirDlgProc, reinterpret_cast<LPARAM>(block));
}

namespace {
// Elements chosen by the user, dialog 257 and the search.
bool ChooseFaces(HWND parent, bool lineFaces, FaceMarks* marks) {
    std::vector<int32_t> elements;
    if (CmdInput_SelectEntities(parent, DBT_ELEMENT, STR_FACES_SELECT, &elements) < 1) return false;
    std::sort(elements.begin(), elements.end());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    LoadEntryState block{};
    Load_ClearEntryState(&block);
    block.firstId = elements.front();
    if (Load_RunFaceSelectDlg(parent, &block) != IDOK) return false;
    return Load_SelectElementFaces(elements, Load_FaceSearchOf(block, lineFaces), marks);
}
}  // namespace

bool Load_SelectFaceNodes(HWND parent, std::vector<int32_t>* nodes) {
    FaceMarks marks;
    if (!ChooseFaces(parent, false, &marks)) return false;
    std::set<int32_t> out;
    for (const auto& [element, faces] : marks) {
        ElementRecord e;
        if (!ReadElement(element, &e)) continue;
        for (uint8_t f : faces) {
            int32_t ids[ELEM_FACE_NODES];
            uint8_t edge = 0, tri = 0, mid = 0;
            if (!Gdi_ElementFaceNodes(e, f, ids, 1, 1, &edge, &tri, &mid)) continue;
            for (int32_t n : ids)
                if (n > 0) out.insert(n);
        }
    }
    nodes->assign(out.begin(), out.end());
    if (!nodes->empty()) {
        char name[21];
        Msg_Print(0, MSG_SELECTED, static_cast<long>(nodes->size()), Entities_TypeName(DBT_NODE, name));
    }
    return !nodes->empty();
}

bool Load_SelectFaceList(HWND parent, bool lineFaces, std::vector<std::pair<int32_t, int32_t>>* pairs) {
    FaceMarks marks;
    pairs->clear();
    if (!ChooseFaces(parent, lineFaces, &marks)) return false;
    for (const auto& [element, faces] : marks)
        for (uint8_t f : faces) pairs->push_back({element, f});
    return !pairs->empty();
}

// Points and nodes nearest the cursor, candidates and the Select list.
#include "views/pick_nearest.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "input/dialog_runner.h"
#include "views/pick_feedback.h"
#include "views/pick_highlight.h"
#include "views/pick_region.h"
#include "input/select_entities.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_dialog.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_layers.h"
#include "views/view_projection.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t MARKER_SIZE = 4;
constexpr int32_t CANDIDATE_LIST = 18500;
constexpr int32_t DLG_CANDIDATES = 425;

struct NearestState {
    std::vector<PickCandidate> candidates;
    int32_t highlightType = 0;
    HWND listDialog = 0;
    HWND served = 0;     // the dialog the pick fills, owner of the Select list
    int32_t chosen = 0;  // list position + 1 after OK
    std::vector<HWND> marked;  // views with pick markers drawn on them
};
NearestState s_near;

bool ReadPosition(int32_t type, int32_t id, double p[3], int32_t* layer)
{
    int32_t key = id;
    if (type == DBT_NODE) {
        NodeRecord n;
        if (!Db_Read(key, &n)) return false;
        p[0] = n.x;
        p[1] = n.y;
        p[2] = n.z;
        *layer = n.layer;
        return true;
    }
    PointRecord r;
    if (!Db_Read(key, &r)) return false;
    p[0] = r.x;
    p[1] = r.y;
    p[2] = r.z;
    *layer = r.layer;
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// A position read straight from the database's pages: the pick walks the pages of the type in ID
// order, a chunk at a time, and handles each chunk while no page is held.
struct PickPosition {
    int32_t id;
    int32_t layer;
    double p[3];
};
struct PickGather {
    int32_t type;
    int32_t from;    // IDs below are passed over (the chunk before ended in the page)
    int32_t resume;  // the first ID of the page after the chunk, 0 when the walk reached the end
    std::vector<PickPosition>* out;
};
constexpr size_t PICK_CHUNK = 16384;

template <typename Record> void GatherRecord(const uint8_t* record, PickPosition* e)
{
    std::memcpy(&e->p[0], record + offsetof(Record, x), sizeof(double));
    std::memcpy(&e->p[1], record + offsetof(Record, y), sizeof(double));
    std::memcpy(&e->p[2], record + offsetof(Record, z), sizeof(double));
    std::memcpy(&e->layer, record + offsetof(Record, layer), sizeof(int32_t));
}

bool GatherPage(void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                int32_t recordSize)
{
    auto* g = static_cast<PickGather*>(context);
    for (int32_t s = 0; s < slots; s++) {
        if (!Db_SlotInUse(useBits, s) || firstId + s < g->from) continue;
        PickPosition e;
        e.id = firstId + s;
        const uint8_t* record = records + static_cast<size_t>(s) * recordSize;
        if (g->type == DBT_NODE) {
            GatherRecord<NodeRecord>(record, &e);
        } else {
            GatherRecord<PointRecord>(record, &e);
            if (!std::isfinite(e.p[0]) || !std::isfinite(e.p[1]) || !std::isfinite(e.p[2])) continue;
        }
        g->out->push_back(e);
    }
    if (g->out->size() < PICK_CHUNK) return true;
    g->resume = firstId + slots;
    return false;
}

bool ViewMessagePending(HWND view, UINT msg)
{
    MSG m;
    return Win_PeekMessage(&m, view, msg, msg, PM_NOREMOVE);
}

}  // namespace

// One mode for the popup commands and the selection dialog's Pick menu.
void Pick_SetMode(PickMode mode) { Sel_State().pickMode = mode; }
PickMode Pick_Mode()
{
    const int32_t m = Sel_State().pickMode;
    return m == PICK_QUERY || m == PICK_FRONT ? static_cast<PickMode>(m) : PICK_NORMAL;
}

int32_t Pick_SnapNearest(const ViewDrawState* ds, int32_t type, double u, double v)
{
    const int32_t mode = Sel_State().pickMode;
    const uint8_t open = Sel_State().open;
    Sel_State().pickMode = PICK_NORMAL;
    Sel_State().open = 0;  // a snap takes any point or node
    double best = PICK_FAR;
    const int32_t id =
        Pick_FindNearest(const_cast<ViewDrawState*>(ds), type, ds->viewId, 0, u, v, &best, 0, false, false, 0);
    Sel_State().pickMode = mode;
    Sel_State().open = open;
    return id;
}
// The layer that is never picked is kept by Layer Management.
int32_t Pick_NoPickLayer() { return View_NoPickLayer(); }

double Pick_Tolerance(const ViewDrawState* ds)
{
    const double w = ds->xScale != 0 ? (ds->winRight - ds->winLeft + 1) / std::fabs(ds->xScale) : 0;
    const double h = ds->yScale != 0 ? (ds->winBottom - ds->winTop + 1) / std::fabs(ds->yScale) : 0;
    const double setting = ds->symbolSize > 0 ? ds->symbolSize : 1;
    return std::min(w, h) / 15.0 * ((setting - 1) / 5.0 + 1) / 5.0;
}

bool Pick_LayerPickable(const ViewDrawState* ds, int32_t layer)
{
    const int32_t noPick = View_NoPickLayer();
    if (noPick != 0 && layer == noPick) return false;
    if (ds->view == nullptr || ds->view->show_all_layers != 0) return true;
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}

int32_t Pick_FindNearest(ViewDrawState* ds, int32_t type, int32_t viewId, int32_t groupLimit, double x, double y,
                         double* best, int32_t shape, bool hover, bool drawMarker, int32_t filterList)
{
    (void)viewId;
    const bool candidates = Pick_Mode() != PICK_NORMAL && shape == 0;
    if (candidates) Pick_ClearCandidates();
    *best = PICK_FAR;
    int32_t result = -1;
    double resultUv[2] = {0, 0};
    const SelectionState& sel = Sel_State();
    const double tol = candidates ? Pick_Tolerance(ds) : 0;
    const bool allInside = Pick_AllInside();
    (void)allInside;  // one point per entity: both rules agree

    int32_t list = 0;
    bool grouped = false;
    if (groupLimit > 0) {
        if (ds->group == nullptr) return -1;  // a group that cannot be read limits to nothing
        grouped = true;
        list = ds->group->listSet[type == DBT_NODE ? GCAT_NODE : GCAT_POINT];
        if (list <= 0) return -1;
    }
    const int32_t noPick = View_NoPickLayer();
    const bool allLayers = ds->view == nullptr || ds->view->show_all_layers != 0;
    int32_t walked = 0;
    // One entity at its position; false when a hover pick gives way to a newer mouse move.
    auto consider = [&](int32_t id, double* p, int32_t layer) -> bool {
        if (hover && ++walked % 100 == 0 && Pick_ShouldAbort(ds)) return false;
        if ((noPick != 0 && layer == noPick) || (!allLayers && !Pick_LayerPickable(ds, layer))) return true;
        if (filterList > 0 && !IdList_Contains(DBT_ID_BITS, filterList, id)) return true;
        double uvw[3];
        // with the ID given, nodes of a deformed display are projected at their deformed positions
        if (!View_ProjectEntity(ds, type, id, uvw, &p[0], &p[1], &p[2])) return true;
        if (shape != 0) {
            if (Pick_InsideShape(shape, uvw[0], uvw[1]) &&
                Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, shape)) {
                IdList_Add(DBT_ID_BITS, PICK_SET_RESULT, id);
                result = id;
                if (!hover) Pick_DrawMarker(ds, uvw[0], uvw[1]);
            }
            return true;
        }
        const double dx = uvw[0] - x, dy = uvw[1] - y;
        if (candidates) {
            if (std::sqrt(dx * dx + dy * dy) < tol &&
                Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0))
                Pick_AddCandidate(PickCandidate{static_cast<float>(-uvw[2]), id, id, type});
            return true;
        }
        const double d = std::fabs(dx) + std::fabs(dy);
        if (d < *best && Pick_PassesSelectionState(id, sel.rangeType, sel.rangeList, sel.addMode, 0)) {
            *best = d;
            result = id;
            resultUv[0] = uvw[0];
            resultUv[1] = uvw[1];
        }
        return true;
    };
    if (grouped) {
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id)) {
            double p[3];
            int32_t layer = 0;
            if (!ReadPosition(type, id, p, &layer)) continue;  // a record that cannot be read is passed over
            if (!consider(id, p, layer)) return -1;
        }
    } else {
        // Every entity of the type, in ID order, read page by page rather than record by record.
        std::vector<PickPosition> chunk;
        for (int32_t from = ID_MIN;;) {
            chunk.clear();
            PickGather g{type, from, 0, &chunk};
            const bool read = Db_VisitPagesFrom(type, SET_MAIN, from, GatherPage, &g);
            for (PickPosition& e : chunk)
                if (!consider(e.id, e.p, e.layer)) return -1;
            if (!read || g.resume == 0) break;
            from = g.resume;
        }
    }
    if (shape != 0) return result;
    if (candidates) {
        if (Pick_CandidateCount() == 0) return -1;
        result = Pick_ChooseCandidate(type, nullptr, hover);
        if (result > 0 && drawMarker && !hover) {
            double p[3];
            int32_t layer;
            double uvw[3];
            if (ReadPosition(type, result, p, &layer) && View_ProjectEntity(ds, type, result, uvw, &p[0], &p[1], &p[2]))
                Pick_DrawMarker(ds, uvw[0], uvw[1]);
        }
        return result;
    }
    if (result > 0 && drawMarker && !hover) Pick_DrawMarker(ds, resultUv[0], resultUv[1]);
    return result;
}

void Pick_ClearCandidates() { s_near.candidates.clear(); }
void Pick_SetServedDialog(HWND dlg) { s_near.served = dlg; }
void Pick_AddCandidate(const PickCandidate& c) { s_near.candidates.push_back(c); }
int32_t Pick_CandidateCount() { return static_cast<int32_t>(s_near.candidates.size()); }
int32_t Pick_CandidateHighlightType() { return s_near.highlightType; }
HWND Pick_CandidateDialog() { return s_near.listDialog; }

int32_t Pick_ChooseCandidate(int32_t entityType, int32_t* entityId, bool hover)
{
    s_near.highlightType = entityType;
    std::vector<PickCandidate>& list = s_near.candidates;
    if (list.empty()) return -1;
    std::stable_sort(list.begin(), list.end(),
                     [](const PickCandidate& a, const PickCandidate& b) { return a.key < b.key; });
    int32_t index = -1;
    if (list.size() == 1 || Pick_Mode() == PICK_FRONT || hover) {
        index = 0;
    } else {
        HWND owner = s_near.served;
        if (owner != 0 && Win_IsWindow(owner)) {
            s_near.chosen = 0;
            if (Dlg_Modal(owner, DLG_CANDIDATES, Pick_CandidateListProc) == IDOK && s_near.chosen > 0 &&
                s_near.chosen <= static_cast<int32_t>(list.size()))
                index = s_near.chosen - 1;
        }
    }
    int32_t value = -1;
    if (index >= 0) {
        value = list[index].valueId;
        if (entityId != nullptr) *entityId = list[index].entityId;
    }
    list.clear();
    return value;
}

intptr_t Pick_CandidateListProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    (void)l;
    switch (msg) {
    case WM_INITDIALOG: {
        HWND box = Win_GetDlgItem(dlg, CANDIDATE_LIST);
        for (const PickCandidate& c : s_near.candidates) {
            char text[24];
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(c.entityId));
            Win_SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        Pick_FitCandidateList(dlg);
        Dlg_InitPlacement(dlg, 2, 2);
        Win_SendMessage(box, LB_SETCURSEL, 0, 0);
        s_near.listDialog = dlg;
        Pick_HighlightCandidate(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == CANDIDATE_LIST && HIWORD(w) == LBN_SELCHANGE) {
            Pick_HighlightCandidate(dlg);
            return 1;
        }
        if (id == IDOK || (id == CANDIDATE_LIST && HIWORD(w) == LBN_DBLCLK)) {
            const LRESULT sel = Win_SendMessage(Win_GetDlgItem(dlg, CANDIDATE_LIST), LB_GETCURSEL, 0, 0);
            s_near.chosen = sel >= 0 ? static_cast<int32_t>(sel) + 1 : 0;
            s_near.listDialog = 0;
            Pick_HighlightUnderCursor(0, 0, 0, 0, true);
            Win_EndDialog(dlg, IDOK);
            return 1;
        }
        if (id == IDCANCEL) {
            s_near.listDialog = 0;
            Pick_HighlightUnderCursor(0, 0, 0, 0, true);
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_LBUTTONDOWN:  // forwarded from a view: accept the selected item
        Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return 1;
    case WM_RBUTTONUP: {  // forwarded from a view: the next item, wrapping
        HWND box = Win_GetDlgItem(dlg, CANDIDATE_LIST);
        const LRESULT n = Win_SendMessage(box, LB_GETCOUNT, 0, 0);
        const LRESULT sel = Win_SendMessage(box, LB_GETCURSEL, 0, 0);
        if (n > 0) Win_SendMessage(box, LB_SETCURSEL, (sel + 1) % n, 0);
        Pick_HighlightCandidate(dlg);
        return 1;
    }
    case WM_MOUSEWHEEL: {  // towards the user one item up, away one down, no wrapping
        HWND box = Win_GetDlgItem(dlg, CANDIDATE_LIST);
        const LRESULT n = Win_SendMessage(box, LB_GETCOUNT, 0, 0);
        const LRESULT sel = Win_SendMessage(box, LB_GETCURSEL, 0, 0);
        const LRESULT next = static_cast<int16_t>(HIWORD(w)) < 0 ? sel - 1 : sel + 1;
        if (next >= 0 && next < n) {
            Win_SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
            Pick_HighlightCandidate(dlg);
        }
        return 1;
    }
    default: return 0;
    }
}

void Pick_FitCandidateList(HWND dlg)
{
    HWND box = Win_GetDlgItem(dlg, CANDIDATE_LIST);
    if (box == 0) return;
    const LRESULT n = Win_SendMessage(box, LB_GETCOUNT, 0, 0);
    constexpr int32_t item = 13;  // the row height of the window layer's list boxes
    RECT r;
    Win_GetWindowRect(box, &r);
    const int32_t height = r.bottom - r.top;
    const int32_t wanted = static_cast<int32_t>(n * item + 2);
    if (wanted >= height) return;
    const int32_t shrink = height - wanted;
    POINT origin{r.left, r.top};
    Win_ScreenToClient(dlg, &origin);
    Win_MoveWindow(box, origin.x, origin.y, r.right - r.left, wanted, false);
    for (int32_t id : {IDOK, IDCANCEL}) {
        HWND b = Win_GetDlgItem(dlg, id);
        if (b == 0) continue;
        RECT br;
        Win_GetWindowRect(b, &br);
        POINT p{br.left, br.top};
        Win_ScreenToClient(dlg, &p);
        Win_MoveWindow(b, p.x, p.y - shrink, br.right - br.left, br.bottom - br.top, false);
    }
    RECT dr;
    Win_GetWindowRect(dlg, &dr);
    Win_MoveWindow(dlg, dr.left, dr.top, dr.right - dr.left, dr.bottom - dr.top - shrink, false);
}

bool Pick_ShouldAbort(const ViewDrawState* ds)
{
    HWND view = ds->window;
    if (view == 0) return false;
    if (ViewMessagePending(view, WM_MOUSEMOVE) || ViewMessagePending(view, WM_LBUTTONDOWN)) return true;
    POINT p;
    Win_GetCursorPos(&p);
    Win_ScreenToClient(view, &p);
    RECT r;
    Win_GetClientRect(view, &r);
    return p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom;
}

void Pick_DrawMarkerAt(HWND view, int32_t x, int32_t y, int32_t radius)
{
    HDC dc = View_WindowDC(view);
    if (dc == 0) return;
    HPEN pen = CreatePen(PS_SOLID, 1, 0x00FFFFFF);
    HGDIOBJ oldPen = SelectObject(dc, pen != 0 ? static_cast<HGDIOBJ>(pen) : GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    if (radius <= 0) SetPixel(dc, x, y, 0x00FFFFFF);
    else Ellipse(dc, x - radius, y - radius, x + radius, y + radius);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    if (pen != 0) DeleteObject(pen);
    Win_MarkPainted(view);
    if (std::find(s_near.marked.begin(), s_near.marked.end(), view) == s_near.marked.end()) s_near.marked.push_back(view);
}

bool Pick_MarkersShown() { return !s_near.marked.empty(); }

void Pick_ForgetMarkers(HWND view)
{
    if (view == 0) s_near.marked.clear();
    else s_near.marked.erase(std::remove(s_near.marked.begin(), s_near.marked.end(), view), s_near.marked.end());
}

void Pick_DrawMarker(const ViewDrawState* ds, double u, double v)
{
    int32_t x, y;
    View_ModelToScreen(ds, u, v, &x, &y);
    Pick_DrawMarkerAt(ds->window, x, y, MARKER_SIZE + 2);
}

void Pick_NearestReset() { s_near = NearestState{}; }

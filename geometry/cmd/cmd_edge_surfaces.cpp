// Surfaces on three or four edge curves that close a loop, and on three or four located corners:
// the loop check that gives each edge's direction, the Edge Surface dialog (211) and its reader,
// and the two commands on the program's own records.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/topology.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t MSG_EDGE_NOT_LOOP = 10432, MSG_TWICE = 10433, ASK_THREE_CORNERS = 15073;
constexpr int32_t DLG_EDGE = 211;
constexpr int32_t F_EDGE_CURVE1 = 11201, L_CURVE4 = 17003, F_CURVE4 = 11204, B_THREE = 14001, B_FOUR = 14002, G_SHAPE = 16000;
constexpr int32_t P_EDGE_CORNER1 = 22970;
constexpr int32_t P_LOFT_CURVES = 22304;

EdgeCurvesInput* g_edge = nullptr;

bool StoreWithMerge(int32_t kind, const int32_t curves[6], const uint8_t flags[6])
{
    SurfaceRecord s;
    Surf_InitFromCurves(&s, kind, curves, flags);
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    return Surf_Store(Db_Header()->nextFreeId[DBT_SURFACE], &s, Id_IsValid(set) ? set : 0, true);
}

// The first four members of an automation list in ID order; their number.
int FirstMembers(int32_t listSet, int32_t out[4])
{
    int n = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); n < 4 && Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, listSet, id))
        out[n++] = id;
    return n;
}

}  // namespace

bool Surf_EdgeLoopFlags(bool fourSided, const CurveRecord* curves, const int32_t* ids, uint8_t* reversed)
{
    const int n = fourSided ? 4 : 3;
    uint8_t asFirst[4] = {0, 0, 0, 0}, asSecond[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; i++) {
        const int j = (i + 1) % n;
        bool aAtStart = false, bAtEnd = false;
        if (!Curve_JoinEnds(&curves[i], &curves[j], &aAtStart, &bAtEnd, 0, nullptr, ids[i], ids[j], false, nullptr))
            return false;
        asFirst[i] = aAtStart ? 1 : 0;    // the first curve of a pair runs backwards when its start meets
        asSecond[j] = bAtEnd ? 1 : 0;     // the second one runs backwards when its end meets
    }
    for (int i = 0; i < n; i++) {
        if (asFirst[i] != asSecond[i]) return false;
        reversed[i] = asFirst[i];
    }
    return true;
}

bool Surf_ReadEdgeCurves(HWND dlg, bool readCurves, bool given)
{
    EdgeCurvesInput* b = g_edge;
    if (!given && dlg != 0) b->fourSided = Win_IsDlgButtonChecked(dlg, B_FOUR) == BST_CHECKED ? 1 : 0;
    if (!readCurves) return true;
    const int n = b->fourSided ? 4 : 3;
    CurveRecord c[4];
    for (int i = 0; i < n; i++) {
        if (!given && !Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_EDGE_CURVE1 + i, &b->curve[i])) return false;
        BsplineRecord bs;
        if (!Curve_ReadById(b->curve[i], &c[i], &bs)) return false;
        for (int k = 0; k < i; k++)
            if (b->curve[k] == b->curve[i]) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TWICE, "Curve", static_cast<long>(b->curve[i]));
                if (dlg != 0) Win_PostMessage(dlg, WM_DLG_FOCUS_FIELD, F_EDGE_CURVE1 + i, 0);
                return false;
            }
    }
    if (!b->fourSided) b->curve[3] = 0;
    if (b->mode == 0) {
        // Aligned curves: each runs the way of the first. B runs against A when joining A's start
        // to B's end and A's end to B's start is shorter than start to start and end to end.
        std::memset(b->reversed, 0, sizeof b->reversed);
        for (int i = 1; i < n; i++) {
            double a0[3], a1[3], b0[3], b1[3];
            BsplineRecord ba, bb;
            CurveRecord ca, cb;
            if (!Curve_ReadById(b->curve[i - 1], &ca, &ba) || !Curve_ReadById(b->curve[i], &cb, &bb) ||
                !Curve_EvalPoint(&ca, &ba, 0, a0) || !Curve_EvalPoint(&ca, &ba, 1, a1) ||
                !Curve_EvalPoint(&cb, &bb, 0, b0) || !Curve_EvalPoint(&cb, &bb, 1, b1))
                continue;
            auto d = [](const double* x, const double* y) {
                return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
            };
            const bool against = d(a0, b1) + d(a1, b0) < d(a0, b0) + d(a1, b1);
            b->reversed[i] = static_cast<uint8_t>(b->reversed[i - 1] ^ (against ? 1 : 0));
        }
        return true;
    }
    if (b->mode == 1) {
        uint8_t flags[4] = {0, 0, 0, 0};
        if (!Surf_EdgeLoopFlags(b->fourSided != 0, c, b->curve, flags)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EDGE_NOT_LOOP);
            return false;
        }
        std::memset(b->reversed, 0, sizeof b->reversed);
        std::memcpy(b->reversed, flags, 4);
    }
    return true;
}

intptr_t Surf_EdgeCurvesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Win_CheckDlgButton(dlg, B_FOUR, BST_CHECKED);
        if (g_edge->mode == 0) {
            for (int32_t id : {G_SHAPE, B_THREE, B_FOUR}) Dlg_ShowEnable(dlg, id, false);
        }
        Win_SetFocus(Win_GetDlgItem(dlg, F_EDGE_CURVE1));
        return 0;
    case WM_DLG_FOCUS_FIELD:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Surf_ReadEdgeCurves(dlg, false, false);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case B_THREE:
        case B_FOUR: {
            const bool four = LOWORD(w) == B_FOUR;
            Win_CheckDlgButton(dlg, B_THREE, four ? BST_UNCHECKED : BST_CHECKED);
            Win_CheckDlgButton(dlg, B_FOUR, four ? BST_CHECKED : BST_UNCHECKED);
            Dlg_Enable(dlg, L_CURVE4, four);
            Dlg_Enable(dlg, F_CURVE4, four);
            return 1;
        }
        case IDOK:
            if (Surf_ReadEdgeCurves(dlg, true, false)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

bool Surf_ApplyEdgeSurface(const EdgeCurvesInput* b)
{
    int32_t kinds[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; i++) {
        if (b->curve[i] == 0) continue;
        CurveRecord c;
        int32_t key = b->curve[i];
        kinds[i] = Db_AccessRecord(DB_OP_READ, DBT_CURVE, DB_SEEK_NONE, SET_MAIN, &key, &c, DB_ALL_RECORD) ? c.kind : 0;
    }
    auto line = [&](int i) { return kinds[i] == CURVE_LINE; };
    int32_t kind = SURF_COONS;
    if (line(0) && line(1) && line(2) && (line(3) || b->curve[3] == 0)) {
        kind = SURF_BILINEAR;
    } else if ((line(0) && line(2)) || (b->fourSided && line(1) && line(3))) {
        kind = SURF_RULED;
    }
    if (Surf_UseEngine(SURF_SHEET_EDGE)) return Surf_EngineEdgeSurface(b);
    if (Surf_RejectSolidCurves(b->curve, 6)) return false;
    return StoreWithMerge(kind, b->curve, b->reversed);
}

bool Surf_EdgeSurfaceCmd(HWND owner, int32_t listSet)
{
    EdgeCurvesInput b{};
    b.mode = 1;
    b.fourSided = 1;
    g_edge = &b;
    bool ok = false;
    if (listSet == 0) {
        ok = Dlg_Modal(owner, DLG_EDGE, Surf_EdgeCurvesDlgProc) == IDOK;
    } else {
        const int n = FirstMembers(listSet, b.curve);
        b.fourSided = n == 4 ? 1 : 0;
        ok = n >= 3 && Surf_ReadEdgeCurves(0, true, true);
    }
    g_edge = nullptr;
    return ok && Surf_ApplyEdgeSurface(&b);
}

bool Surf_ApplyEdgeCurves(int32_t count, const int32_t* ids)
{
    EdgeCurvesInput b{};
    b.mode = 1;
    b.fourSided = count == 4 ? 1 : 0;
    for (int i = 0; i < count && i < 4; i++) b.curve[i] = ids[i];
    g_edge = &b;
    const bool ok = (count == 3 || count == 4) && Surf_ReadEdgeCurves(0, true, true);
    g_edge = nullptr;
    return ok && Surf_ApplyEdgeSurface(&b);
}

bool Surf_ApplyCorners(int32_t count, const double corners[4][3])
{
    if (count != 3 && count != 4) return false;
    int32_t ids[6] = {0, 0, 0, 0, 0, 0};
    auto make = [&](int slot, int a, int b) {
        ids[slot] = Db_Header()->nextFreeId[DBT_CURVE];
        return Ent_CreateLine(corners[a][0], corners[a][1], corners[a][2], corners[b][0], corners[b][1], corners[b][2],
                              false);
    };
    if (!make(0, 0, 1) || !make(1, 1, 2)) return false;
    if (count == 4) {
        if (!make(2, 3, 2) || !make(3, 0, 3)) return false;
    } else if (!make(2, 0, 2)) {
        return false;
    }
    if (count == 4 && Surf_UseEngine(SURF_SHEET_RULED)) return Surf_EngineCorners(ids);
    if (count == 3 && Surf_UseEngine(SURF_SHEET_TRIANGLE)) return Surf_EngineTriangle(ids);
    const uint8_t flags[6] = {0, 0, 1, 1, 0, 0};
    uint8_t use[6];
    std::memcpy(use, flags, sizeof use);
    if (count == 3) use[3] = 0;
    return StoreWithMerge(SURF_BILINEAR, ids, use);
}

bool Surf_CornersCmd(HWND owner, const double* block)
{
    double c[4][3];
    int32_t count = 4;
    if (block != nullptr) {
        // Three arrays of 20: X, Y, Z; X element 4 of -1 marks three corners.
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++) c[i][k] = block[k * 20 + i];
        if (block[4] == -1.0) count = 3;
        return Surf_ApplyCorners(count, c);
    }
    ModelHeader* h = Db_Header();
    for (int i = 0; i < 4; i++) {
        if (Dlg_Locate(owner, DBT_POINT, P_EDGE_CORNER1 + i, &h->lastPosition[0], &h->lastPosition[1], &h->lastPosition[2],
                       nullptr)) {
            std::memcpy(c[i], h->lastPosition, sizeof c[i]);
            continue;
        }
        if (i < 3 || Msg_Ask(MB_YESNO, ASK_THREE_CORNERS) != 1) return false;
        count = 3;
    }
    return Surf_ApplyCorners(count, c);
}

bool Surf_ApplyAlignedLoft(const int32_t ids[4])
{
    EdgeCurvesInput b{};
    b.mode = 0;
    b.fourSided = 1;
    std::memcpy(b.curve, ids, 4 * sizeof(int32_t));
    g_edge = &b;
    const bool read = Surf_ReadEdgeCurves(0, true, true);
    g_edge = nullptr;
    return read && Surf_LoftEdgeCurves(&b);
}

bool Surf_LoftEdgeCurves(const EdgeCurvesInput* in)
{
    if (Surf_RejectSolidCurves(in->curve, 6)) return false;
    double ends[4][3], starts[4][3];
    for (int i = 0; i < 4; i++) {
        CurveRecord c;
        BsplineRecord bs;
        if (!Curve_ReadById(in->curve[i], &c, &bs) || !Curve_EvalPoint(&c, &bs, in->reversed[i] ? 0.0 : 1.0, ends[i]) ||
            !Curve_EvalPoint(&c, &bs, in->reversed[i] ? 1.0 : 0.0, starts[i]))
            return false;
    }
    auto spline = [](const double p0[3], const double p1[3], const double p2[3], const double p3[3]) {
        double q1[3], q2[3];
        Curve_BezierInnerPoints(p0, p1, p2, p3, q1, q2);
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        return Ent_CreateSpline(p0, q1, q2, p3, false) ? id : 0;
    };
    const int32_t a = spline(ends[0], ends[1], ends[2], ends[3]);
    if (a == 0) return false;
    const int32_t b = spline(starts[3], starts[2], starts[1], starts[0]);
    if (b == 0) return false;
    const uint8_t* f = in->reversed;
    const int32_t ids[6] = {in->curve[0], a, in->curve[3], b, in->curve[1], in->curve[2]};
    const uint8_t flags[6] = {f[0], 0, static_cast<uint8_t>(!f[3]), 0, f[1], static_cast<uint8_t>(!f[2])};
    return StoreWithMerge(SURF_BEZIER, ids, flags);
}

bool Surf_AlignedLoftCmd(HWND owner, int32_t listSet)
{
    if (Surf_UseEngine(SURF_SHEET_LOFTED)) {
        // The engine lofts through any number of curves, in the order given.
        std::vector<int32_t> curves;
        int32_t set = listSet;
        if (listSet == 0) {
            set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
            if (Id_IsNone(set)) return false;
            Db_DeleteSet(DBT_ID_RANGES, set);
            if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_CURVE), DBT_CURVE,
                                   P_LOFT_CURVES, DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1) < 1)
                return false;
        }
        const bool ordered = Surf_CurvesInEntryOrder(set, &curves);
        if (listSet == 0) {
            Db_DeleteSet(DBT_ID_BITS, set);
            Db_DeleteSet(DBT_ID_RANGES, set);
        }
        return ordered && Surf_EngineLoft(curves);
    }
    EdgeCurvesInput b{};
    b.mode = 0;
    b.fourSided = 1;
    g_edge = &b;
    bool ok = false;
    if (listSet == 0) {
        ok = Dlg_Modal(owner, DLG_EDGE, Surf_EdgeCurvesDlgProc) == IDOK;
    } else {
        const int n = FirstMembers(listSet, b.curve);
        ok = n == 4 && Surf_ReadEdgeCurves(0, true, true);
    }
    g_edge = nullptr;
    return ok && Surf_LoftEdgeCurves(&b);
}

double Surf_FacetPerimeterSum(int32_t surfaceId)
{
    constexpr int32_t TRIANGLES = 43, VERTICES = 42;
    // Both record types are small; a buffer the size of the larger one holds either.
    const int32_t size = std::max(Db_RecordSize(TRIANGLES), Db_RecordSize(VERTICES));
    if (size <= 0) return 0;
    std::vector<uint8_t> buf(static_cast<size_t>(size) + 8, 0);
    int32_t key = 1;
    if (!Db_AccessRecord(DB_OP_READ, TRIANGLES, DB_SEEK_NONE, surfaceId, &key, buf.data(), DB_ALL_RECORD)) return 0;
    int32_t end = 0;
    std::memcpy(&end, buf.data(), sizeof end);
    double sum = 0;
    for (int32_t t = 2; t < end; t++) {
        key = t;
        if (!Db_AccessRecord(DB_OP_READ, TRIANGLES, DB_SEEK_NONE, surfaceId, &key, buf.data(), DB_ALL_RECORD)) continue;
        int32_t v[3];
        std::memcpy(v, buf.data(), sizeof v);
        double p[3][3];
        bool ok = true;
        for (int k = 0; k < 3 && ok; k++) {
            key = v[k];
            ok = Db_AccessRecord(DB_OP_READ, VERTICES, DB_SEEK_NONE, surfaceId, &key, buf.data(), DB_ALL_RECORD);
            if (ok) std::memcpy(p[k], buf.data(), sizeof p[k]);
        }
        if (!ok) continue;
        auto d = [](const double* a, const double* b) {
            return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        };
        sum += (d(p[0], p[1]) + d(p[1], p[2]) + d(p[2], p[0])) / 2;
    }
    return sum;
}

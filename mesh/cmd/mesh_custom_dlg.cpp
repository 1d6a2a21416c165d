// Custom Size Along Curve: dialog 334 edits the custom mesh intervals of one curve directly (list,
// add or edit, delete, locate, move, match, equal, fill, expand, spacing conversion); the command
// keeps copies of the curve and its custom mesh and writes them back on Cancel.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/group_codes.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/select_entities.h"
#include "mesh/cmd/mesh_bias_controls.h"
#include "mesh/cmd/mesh_curve_arrow.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/cmd/mesh_size_cmds.h"
#include "mesh/mesh_messages.h"
#include "mesh/mesh_size_word.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_temp_draw.h"

namespace {

constexpr int32_t DLG_CUSTOM = 334;
constexpr int32_t TITLE_LOCATE = 22047, TITLE_EQUAL = 22048, LABEL_DIVISIONS = 21036, TITLE_FILL = 22049,
                  TITLE_MATCH = 22050;
constexpr int32_t IDC_LIST = 18000, IDC_LOCATION = 10501, IDC_COUNT = 11401;
constexpr int32_t IDC_ADD = 12505, IDC_DELETE = 12506, IDC_LOCATE = 12001, IDC_MOVE = 12508, IDC_MATCH = 12002,
                  IDC_EQUAL = 12003, IDC_FILL = 12004, IDC_EXPAND = 12005;
constexpr int32_t MATCH_LIST = 3;

struct CustomState {
    int32_t curve;
};
CustomState s_custom;

bool ReadCustomCurve(CurveRecord* c)
{
    int32_t key = s_custom.curve;
    return Db_Read(key, c);
}

// The intervals as the dialog shows them: the record, or the curve's single default interval.
bool Intervals(CurveMeshSegmentsRecord* rec, bool* exists)
{
    CurveRecord c;
    if (!ReadCustomCurve(&c)) return false;
    *exists = (c.meshDivisions & CURVE_MESH_CUSTOM) != 0 && Mesh_ReadCustomMesh(s_custom.curve, rec);
    if (!*exists) {
        std::memset(rec, 0, sizeof *rec);
        const int32_t word = c.meshDivisions & ~CURVE_MESH_CUSTOM;
        rec->word[0] = word != 0 ? word : 1;
        rec->bias[0] = c.meshBias == 0.0f ? 1.0f : c.meshBias;
        rec->end[0] = 1.0f;
    }
    return true;
}

void ListIntervals(HWND dlg, int32_t select)
{
    HWND list = Win_GetDlgItem(dlg, IDC_LIST);
    Win_SendMessage(list, LB_RESETCONTENT, 0, 0);
    CurveMeshSegmentsRecord rec;
    bool exists;
    if (!Intervals(&rec, &exists)) return;
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++) {
        char line[DLG_TEXT_SIZE], at[32], bias[32];
        std::snprintf(at, sizeof at, "%8.4g", static_cast<double>(rec.end[s]));
        std::snprintf(bias, sizeof bias, "%10.7g", static_cast<double>(rec.bias[s]));
        std::snprintf(line, sizeof line, "%2i: At %s\t%5ld Elem, %s Bias", s + 1, at,
                      static_cast<long>(rec.word[s] & CURVE_MESH_COUNT_MASK), bias);
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        if (rec.end[s] >= 1.0f) break;
    }
    Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

int32_t Selected(HWND dlg)
{
    const intptr_t k = Win_SendMessage(Win_GetDlgItem(dlg, IDC_LIST), LB_GETCURSEL, 0, 0);
    return k < 0 ? -1 : static_cast<int32_t>(k);
}

// The arrow at a mesh point: at the curve point of the location (a length fraction with byLength,
// else a parameter), against the curve there, a tenth of the curve long. It is the views' XOR
// overlay, so the arrow of the interval shown before leaves and a redraw keeps it.
void PointArrow(double location, bool byLength)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(s_custom.curve, &c, &b)) return;
    const BsplineRecord* bp = c.kind == CURVE_BSPLINE ? &b : nullptr;
    double at[3], along[3];
    if (!(byLength ? Curve_PointAtFraction(&c, bp, location, at) : Curve_EvalPoint(&c, bp, location, at))) return;
    const double t = byLength ? Curve_NearestParam(&c, bp, at) : location;
    if (!MeshArrow_CurveDirection(&c, bp, t, along)) return;
    const double length = Curve_Length(&c, bp, false) / 10.0;
    for (double& v : along) v *= -length;
    View_SetXorOverlay(true, false, false, at, along);
}

void ShowInterval(HWND dlg, int32_t index)
{
    CurveMeshSegmentsRecord rec;
    bool exists;
    if (index < 0 || !Intervals(&rec, &exists) || (!exists && index > 0)) return;
    Dlg_SetReal(dlg, IDC_LOCATION, rec.end[index], 0, 10);
    Dlg_SetInt(dlg, IDC_COUNT, rec.word[index] & CURVE_MESH_COUNT_MASK);
    Win_CheckRadioButton(dlg, IDC_SPACING_PARAM, IDC_SPACING_LENGTH,
                         (rec.word[index] & CURVE_MESH_BY_LENGTH) != 0 ? IDC_SPACING_LENGTH : IDC_SPACING_PARAM);
    MeshBias_Show(dlg, rec.word[index], rec.bias[index]);
    PointArrow(rec.end[index], (rec.word[index] & CURVE_MESH_BY_LENGTH) != 0);
}

void Refill(HWND dlg, int32_t select)
{
    ListIntervals(dlg, select);
    ShowInterval(dlg, select);
}

// Reads the fields and adds the mesh point; false keeps the dialog open.
bool ReadAndAdd(HWND dlg, int32_t* index)
{
    double location = 0.0, bias = 1.0;
    int32_t count = 0, symmetric = 0, geometric = 0;
    if (!Dlg_GetRealInRange(1e-8, 1.0, dlg, IDC_LOCATION, &location)) return false;
    if (!Dlg_GetIntInRange(1, MESHSIZE_MAX_COUNT, dlg, IDC_COUNT, &count)) return false;
    const int32_t spacing = Win_IsDlgButtonChecked(dlg, IDC_SPACING_LENGTH) != 0 ? CURVE_MESH_BY_LENGTH : 0;
    if (!MeshBias_Read(dlg, &bias, &symmetric, &geometric)) return false;
    return Mesh_AddMeshPoint(s_custom.curve, location, count, spacing, bias, symmetric, geometric, index);
}

void LocateOrMove(HWND dlg, bool move)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(s_custom.curve, &c, &b)) return;
    const BsplineRecord* bp = c.kind == CURVE_BSPLINE ? &b : nullptr;
    const bool byLength = Win_IsDlgButtonChecked(dlg, IDC_SPACING_LENGTH) != 0;
    double xyz[3] = {0.0, 0.0, 0.0};
    double at = 0.0;
    char text[DLG_TEXT_SIZE];
    if (Dlg_GetText(dlg, IDC_LOCATION, text, sizeof text) > 0 && Dlg_GetReal(dlg, IDC_LOCATION, &at)) {
        if (byLength) Curve_PointAtFraction(&c, bp, at, xyz);
        else Curve_EvalPoint(&c, bp, at, xyz);
    }
    Win_ShowWindow(dlg, SW_HIDE);
    if (Dlg_Locate(dlg, 0, TITLE_LOCATE, &xyz[0], &xyz[1], &xyz[2], nullptr)) {
        const double t = byLength ? Curve_NearestEvenParam(&c, bp, xyz) : Curve_NearestParam(&c, bp, xyz);
        Dlg_SetReal(dlg, IDC_LOCATION, t, 0, 10);
        if (move) Mesh_DeleteMeshPoint(s_custom.curve, Selected(dlg));
        int32_t index = 0;
        if (ReadAndAdd(dlg, &index)) Refill(dlg, index);
    }
    Win_ShowWindow(dlg, SW_SHOW);
}

void Match(HWND dlg)
{
    Db_DeleteSet(DBT_ID_BITS, MATCH_LIST);
    Win_ShowWindow(dlg, SW_HIDE);
    const int32_t n = Dlg_SelectEntities(dlg, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_CURVE), DBT_CURVE,
                                         TITLE_MATCH, DBT_ID_RANGES, MATCH_LIST, 1, DBT_ID_BITS, MATCH_LIST, 1, 1);
    Win_ShowWindow(dlg, SW_SHOW);
    if (n >= 1) Mesh_MatchCurveMesh(s_custom.curve, MATCH_LIST);
    Db_DeleteSet(DBT_ID_BITS, MATCH_LIST);
    Db_DeleteSet(DBT_ID_RANGES, MATCH_LIST);
    Refill(dlg, 0);
}

void Equal(HWND dlg)
{
    CurveRecord c;
    if (!ReadCustomCurve(&c)) return;
    int32_t n = Curve_DivisionCount(s_custom.curve, true);
    if (n < 2) n = 2;
    if (n > CURVE_MESH_SEGMENTS_MAX) n = CURVE_MESH_SEGMENTS_MAX;
    if (!Dlg_EnterIntInRange(dlg, 2, CURVE_MESH_SEGMENTS_MAX, TITLE_EQUAL, LABEL_DIVISIONS, &n)) return;
    Mesh_EqualCustomMesh(s_custom.curve, n);
    Refill(dlg, 0);
}

void Fill(HWND dlg)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(s_custom.curve, &c, &b)) return;
    const double length = Curve_Length(&c, c.kind == CURVE_BSPLINE ? &b : nullptr, false);
    double h = length / 10.0;
    if (!Dlg_EnterRealInRange(dlg, TITLE_FILL, LABEL_MESH_SIZE, 1e-8, length, &h)) return;
    Mesh_FillCustomMesh(s_custom.curve, h);
    Refill(dlg, 0);
}

void InitCustom(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    RECT r{};
    Win_GetClientRect(Win_GetDlgItem(dlg, IDC_LIST), &r);
    int32_t stop = static_cast<int32_t>((r.right - r.left) * 4 / 8 / 2);  // half the width in dialog units
    if (stop < 8) stop = 60;
    Win_SendMessage(Win_GetDlgItem(dlg, IDC_LIST), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    Refill(dlg, 0);
}

intptr_t CustomProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitCustom(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        int32_t index = 0;
        switch (id) {
        case IDOK:
            if (ReadAndAdd(dlg, &index)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_ADD:
            if (ReadAndAdd(dlg, &index)) Refill(dlg, index);
            break;
        case IDC_DELETE:
            if (Selected(dlg) >= 0 && Mesh_DeleteMeshPoint(s_custom.curve, Selected(dlg))) Refill(dlg, 0);
            break;
        case IDC_LOCATE:
        case IDC_MOVE: LocateOrMove(dlg, id == IDC_MOVE); break;
        case IDC_MATCH: Match(dlg); break;
        case IDC_EQUAL: Equal(dlg); break;
        case IDC_FILL: Fill(dlg); break;
        case IDC_EXPAND:
            if (Selected(dlg) >= 0 && Mesh_ExpandCustomMesh(s_custom.curve)) Refill(dlg, 0);
            break;
        case IDC_SPACING_PARAM:
        case IDC_SPACING_LENGTH:
            if (HIWORD(w) == BN_CLICKED &&
                Mesh_ConvertCustomSpacing(s_custom.curve, id == IDC_SPACING_LENGTH ? CURVE_MESH_BY_LENGTH : 0))
                Refill(dlg, 0);
            break;
        case IDC_BIAS_EQUAL:
        case IDC_BIAS_LINEAR:
        case IDC_BIAS_GEOMETRIC: MeshBias_Enable(dlg); break;
        case IDC_LIST:
            if (HIWORD(w) == LBN_SELCHANGE) ShowInterval(dlg, Selected(dlg));
            break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Mesh_CustomSizeAlongCurveCmd(HWND parent)
{
    const int32_t curve = Dlg_SelectEntity(parent, DBT_CURVE, TITLE_SET_CUSTOM_MESH, 0, 0, 0);
    if (curve <= 0) return false;
    CurveRecord keptCurve;
    static CurveMeshSegmentsRecord keptCustom;
    int32_t key = curve;
    if (!Db_Read(key, &keptCurve)) return false;
    key = curve;
    const bool hadCustom = Db_Read(key, &keptCustom);
    s_custom.curve = curve;
    const intptr_t result = Dlg_Modal(parent, DLG_CUSTOM, CustomProc);
    View_SetXorOverlay(false, false, false, nullptr, nullptr);
    if (result == IDOK) return true;
    key = curve;
    Db_Write(key, &keptCurve);
    key = curve;
    if (hadCustom) Db_Write(key, &keptCustom);
    else if (Db_RecordExists(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, curve)) Db_Delete(DBT_CURVE_MESH_SEGMENTS, key);
    return false;
}

// The VRML export command: the active view's prepared drawing state, dialog 345 "VRML Export",
// the solids to write (their surfaces into list 3), the file, and the write.
#include <cstdint>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/group_codes.h"
#include "geometry/topology.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "input/select_entities.h"
#include "interfaces/cad_files/vrml_export.h"
#include "interfaces/cad_files/cmd/vrml_dialog.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "render_gdi/post_view_data.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_windows.h"

namespace {

enum : int32_t {
    IDD_VRML = 345,
    IDC_SOLID = 14001,
    IDC_MESH = 14002,
    IDC_DEFORMED = 13001,
    IDC_CONTOUR = 13002,
    IDC_MODEL_COLORS = 14101,
    IDC_SINGLE_COLOR = 14102,
    IDC_SINGLE_FIELD = 11501,
    IDC_SINGLE_PALETTE = 12502,
    IDC_BACKGROUND = 13010,
    IDC_BACKGROUND_FIELD = 11401,
    IDC_BACKGROUND_PALETTE = 12001,
    STR_VRML = 22101,
    STR_VRML_FILTER = 22102,
    STR_SELECT_TO_EXPORT = 22103,
    SEL_MODE_SOLIDS = 17,
    VRML_CATEGORY_PLAIN = 23,
    SOLID_LIST = 4,
    SURFACE_LIST = 3,
    COLOR_WORD_MAX = 30588,
};

VrmlExportOptions s_vrmlOptions;
VrmlExportOptions* s_current;

const ViewRecord* ActiveView() { return s_current && s_current->ds ? s_current->ds->view : nullptr; }

}  // namespace

VrmlExportOptions* Vrml_Options() { return s_current ? s_current : &s_vrmlOptions; }
void Vrml_Reset()
{
    s_vrmlOptions = VrmlExportOptions{};
    s_current = nullptr;
}

void Vrml_UpdateOptionControls(HWND dlg)
{
    const ViewRecord* view = ActiveView();
    const bool mesh = Win_IsChecked(dlg, IDC_MESH);
    const bool deformed = mesh && view && view->deform_style == 1;
    const bool contour = mesh && view && view->contour_style == 1;
    if (!deformed) Win_CheckDlgButton(dlg, IDC_DEFORMED, 0);
    if (!contour) Win_CheckDlgButton(dlg, IDC_CONTOUR, 0);
    Dlg_Enable(dlg, IDC_DEFORMED, deformed);
    Dlg_Enable(dlg, IDC_CONTOUR, contour);
    const bool single = Win_IsChecked(dlg, IDC_SINGLE_COLOR);
    Dlg_Enable(dlg, IDC_SINGLE_FIELD, single);
    Dlg_Enable(dlg, IDC_SINGLE_PALETTE, single);
    const bool background = Win_IsChecked(dlg, IDC_BACKGROUND);
    Dlg_Enable(dlg, IDC_BACKGROUND_FIELD, background);
    Dlg_Enable(dlg, IDC_BACKGROUND_PALETTE, background);
}

intptr_t Vrml_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    VrmlExportOptions* o = Vrml_Options();
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const ViewRecord* view = ActiveView();
        Win_CheckDlgButton(dlg, IDC_SOLID, 1);
        Win_CheckDlgButton(dlg, IDC_DEFORMED, view && view->deform_style == 1 ? 1 : 0);
        Win_CheckDlgButton(dlg, IDC_CONTOUR, view && view->contour_style == 1 ? 1 : 0);
        Win_CheckDlgButton(dlg, IDC_MODEL_COLORS, 1);
        Dlg_SetInt(dlg, IDC_SINGLE_FIELD, 124);
        Win_CheckDlgButton(dlg, IDC_BACKGROUND, 1);
        Dlg_SetInt(dlg, IDC_BACKGROUND_FIELD, 62);
        Vrml_UpdateOptionControls(dlg);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_SOLID || id == IDC_MESH || id == IDC_MODEL_COLORS || id == IDC_SINGLE_COLOR ||
            id == IDC_BACKGROUND) {
            if (id == IDC_SOLID || id == IDC_MESH) {
                Win_CheckDlgButton(dlg, IDC_SOLID, id == IDC_SOLID ? 1 : 0);
                Win_CheckDlgButton(dlg, IDC_MESH, id == IDC_MESH ? 1 : 0);
            } else if (id != IDC_BACKGROUND) {
                Win_CheckDlgButton(dlg, IDC_MODEL_COLORS, id == IDC_MODEL_COLORS ? 1 : 0);
                Win_CheckDlgButton(dlg, IDC_SINGLE_COLOR, id == IDC_SINGLE_COLOR ? 1 : 0);
            }
            Vrml_UpdateOptionControls(dlg);
        } else if (id == IDC_SINGLE_PALETTE || id == IDC_BACKGROUND_PALETTE) {
            const int32_t field = id == IDC_SINGLE_PALETTE ? IDC_SINGLE_FIELD : IDC_BACKGROUND_FIELD;
            int32_t word = 0;
            if (!Dlg_GetInt(dlg, field, &word) || word < 0 || word > COLOR_WORD_MAX) word = 0;
            Dlg_SetInt(dlg, field, Color_Pick(dlg, uint16_t(word)));
        } else if (id == IDOK) {
            int32_t single = o->singleColorWord, background = o->backgroundColor;
            const bool solids = Win_IsChecked(dlg, IDC_SOLID);
            const bool singleColor = Win_IsChecked(dlg, IDC_SINGLE_COLOR);
            const bool withBackground = Win_IsChecked(dlg, IDC_BACKGROUND);
            if (singleColor && !Dlg_GetIntInRange(0, COLOR_WORD_MAX, dlg, IDC_SINGLE_FIELD, &single)) return 1;
            if (withBackground && !Dlg_GetIntInRange(0, COLOR_WORD_MAX, dlg, IDC_BACKGROUND_FIELD, &background))
                return 1;
            o->solids = solids;
            o->singleColor = singleColor;
            o->background = withBackground;
            o->singleColorWord = uint16_t(single);
            o->backgroundColor = uint16_t(background);
            o->deformed = !solids && Win_IsChecked(dlg, IDC_DEFORMED);
            o->contour = !solids && Win_IsChecked(dlg, IDC_CONTOUR);
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

namespace {

// The surfaces of the solids of list 4 into list 3; list 4 is deleted.
void CollectSurfaces()
{
    Db_DeleteSet(DBT_ID_BITS, SURFACE_LIST);
    for (int32_t id = IdList_Next(DBT_ID_BITS, SOLID_LIST, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, SOLID_LIST, id)) {
        int32_t engine = 0, count = 0;
        int32_t* list = nullptr;
        if (!Vol_GetSurfaces(id, &engine, &count, &list)) continue;
        for (int32_t k = 0; list && k < count; k++)
            if (list[k] != 0) IdList_Add(DBT_ID_BITS, SURFACE_LIST, list[k]);
        Vol_FreeSurfaces(engine, list);
    }
    Db_DeleteSet(DBT_ID_BITS, SOLID_LIST);
}

void RunExport(ViewDrawState* ds)
{
    if (Dlg_Modal(Shell_MainWindow(), IDD_VRML, Vrml_OptionsDlgProc) != IDOK) return;
    if (s_current->solids) {
        const int32_t n =
            Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_SOLIDS, GRULE_NONE, VRML_CATEGORY_PLAIN, DBT_SOLID,
                               STR_SELECT_TO_EXPORT, DBT_ID_RANGES, SOLID_LIST, 1, DBT_ID_BITS, SOLID_LIST, 1, 1);
        Db_DeleteSet(DBT_ID_RANGES, SOLID_LIST);
        if (n < 1) {
            Db_DeleteSet(DBT_ID_BITS, SOLID_LIST);
            return;
        }
        CollectSurfaces();
    }
    char path[FILE_MAX_PATH] = "";
    if (!Dlg_ChooseFile(Shell_MainWindow(), path, "*.wrl", STR_WRITE_MODEL_TO, STR_VRML, STR_VRML_FILTER, 0, nullptr,
                        nullptr))
        return;
    s_current->ds = ds;
    Vrml_WriteFile(path, *s_current);
}

}  // namespace

void Vrml_Export()
{
    s_vrmlOptions = VrmlExportOptions{};
    const ModelHeader* h = Db_Header();
    const HWND window = View_ActiveWindow();
    if (h == nullptr || h->windowViews[0] <= 0) return;
    ViewRecord record;
    int32_t key = h->windowViews[0];
    if (!Db_Read(key, &record)) return;
    ViewDrawState ds;
    if (View_BeginDraw(window, &ds, &record, true) < 0) return;
    s_current = &s_vrmlOptions;
    s_vrmlOptions.ds = &ds;
    if (Post_PrepareViewData(&ds, &record, 0)) RunExport(&ds);
    View_EndDraw(window, &ds);
    s_vrmlOptions.ds = nullptr;
    s_current = nullptr;
}

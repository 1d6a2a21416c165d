// Dialog 295 "Hex Mesh Solids": the node and element parameter group and the sweep's check boxes
// (midside nodes, merge of slaved faces, alternate smoothing, surface mesh only).
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_hex_solids.h"
#include "mesh/mesh_hex_sweep.h"
#include "mesh/mesh_tet_cmd.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t DLG_HEX_OPTIONS = 295;
constexpr int32_t IDC_HEX_OPTIONS_MIDSIDE = 13001, IDC_MERGE_SLAVED = 13002, IDC_HEX_OPTIONS_ALTERNATE = 13003, IDC_SURFACE_ONLY = 13010,
                  IDC_OPTIONS = 12004;
constexpr int32_t MSG_BAD_PROPERTY_TYPE = 10191;

bool ActiveTypeIsSolid()
{
    const ModelHeader* h = Db_Header();
    const int32_t id = h ? h->activeId[DBT_PROPERTY] : 0;
    PropertyRecord p;
    int32_t key = id;
    if (id == 0 || !Db_AccessRecord(DB_OP_READ, DBT_PROPERTY, DB_SEEK_NONE, SET_MAIN, &key, &p, sizeof p)) return false;
    const int32_t type = p.propType & 0xff;
    return type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC;
}

void InitHexOptionsDialog(HWND dlg, const HexMeshOptions& o)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Mesh_InitElemParamControls(dlg, o.attributesOffered != 0);
    Win_CheckDlgButton(dlg, IDC_HEX_OPTIONS_MIDSIDE, o.midsideNodes);
    Win_CheckDlgButton(dlg, IDC_MERGE_SLAVED, o.mergeSlavedNodes);
    Win_CheckDlgButton(dlg, IDC_HEX_OPTIONS_ALTERNATE, o.alternateSmoothing);
    Win_CheckDlgButton(dlg, IDC_SURFACE_ONLY, o.surfaceMeshOnly);
    Dlg_Enable(dlg, IDC_SURFACE_ONLY, o.surfaceMeshOnlyOffered != 0);
    Dlg_Enable(dlg, IDC_HEX_OPTIONS_MIDSIDE, o.surfaceMeshOnly == 0);
    Win_SetFocus(Win_GetDlgItem(dlg, o.surfaceMeshOnlyOffered != 0 ? IDC_SURFACE_ONLY : IDOK));
}

bool ReadHexOptionsDialog(HWND dlg, HexMeshOptions* o, bool store)
{
    uint8_t attributes = 0;
    if (!Mesh_ReadElemParamControls(dlg, true, 0, store, o->attributesOffered != 0, &attributes)) return false;
    if (!store) return true;
    if (!ActiveTypeIsSolid()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_PROPERTY_TYPE);
        Dlg_FocusField(dlg, IDC_EP_PROPERTY, 0);
        return false;
    }
    o->useAttributes = attributes;
    o->surfaceMeshOnly = Win_IsDlgButtonChecked(dlg, IDC_SURFACE_ONLY) != 0 ? 1 : 0;
    o->midsideNodes = Win_IsDlgButtonChecked(dlg, IDC_HEX_OPTIONS_MIDSIDE) != 0 ? 1 : 0;
    o->mergeSlavedNodes = Win_IsDlgButtonChecked(dlg, IDC_MERGE_SLAVED) != 0 ? 1 : 0;
    o->alternateSmoothing = Win_IsDlgButtonChecked(dlg, IDC_HEX_OPTIONS_ALTERNATE) != 0 ? 1 : 0;
    return true;
}

}  // namespace

intptr_t Hex_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    HexMeshOptions* o = Hex_Options();
    switch (msg) {
    case WM_INITDIALOG:
        InitHexOptionsDialog(dlg, *o);
        return 0;   // the focus was set here
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadHexOptionsDialog(dlg, o, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_SURFACE_ONLY) {
            Dlg_Enable(dlg, IDC_HEX_OPTIONS_MIDSIDE, Win_IsDlgButtonChecked(dlg, IDC_SURFACE_ONLY) == 0);
        } else if (id == IDC_OPTIONS) {
            Win_ShowWindow(dlg, SW_HIDE);
            Hex_RunAdvancedOptions(dlg);
            Win_ShowWindow(dlg, SW_SHOW);
        } else {
            Mesh_ElemParamButton(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST:
        ReadHexOptionsDialog(dlg, o, false);
        return 1;
    case DLG_FOCUS_REQUEST:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    default:
        return 0;
    }
}

bool Hex_InitOptions(HWND parent, int32_t firstSolid, bool attributesOffered, HexMeshOptions* o, bool noDialog)
{
    Hex_DefaultOptions(o, firstSolid, attributesOffered);
    Hex_SetOptions(o);
    if (!Mesh_EnsureSolidProperty(parent, true)) return false;
    if (noDialog) return ActiveTypeIsSolid();
    return Dlg_Modal(parent, DLG_HEX_OPTIONS, Hex_OptionsDlgProc) == IDOK;
}

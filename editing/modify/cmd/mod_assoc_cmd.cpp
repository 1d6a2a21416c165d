// Modify/Associativity: dialog 358 and the attaching and detaching of nodes and elements.
#include "editing/modify/mod_assoc.h"
#include "editing/modify/cmd/mod_assoc_cmd.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/select_method.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks for nodes or elements, then for the geometry to attach them to or detach them from, and
// hands the answers to Mod_ApplyAssociativity. The command clears s_assoc and sets its entity type
// before the dialog opens, because the enabling of the controls reads that type. OK copies the
// controls into s_assoc, which the command uses once the dialog has closed. The selection is held
// in set 1 of two id lists, and both are deleted at the end, also after Cancel.
enum : int32_t {
    IDD_ASSOC = 358,
    IDC_ATTACH = 14001,
    IDC_DETACH = 14002,
    IDC_ANY = 14101,
    IDC_POINT = 14102,
    IDC_CURVE = 14103,
    IDC_ASSOC_SURFACE = 14104,
    IDC_ASSOC_SOLID = 14105,
    IDC_POINT_ID = 11151,
    IDC_CURVE_ID = 11201,
    IDC_SURFACE_ID = 11241,
    IDC_SOLID_ID = 11291,
    IDC_INTERIOR = 13001,
};
constexpr int32_t PROMPT_ASSOCIATIVITY = 20150;
constexpr int32_t MSG_ASK_ATTACH_NODES = 15140;

struct GeometryButton {
    int32_t button, field, type;
};
// Each row ties a radio button to its id field and entity type; enabling, focus and reading all go
// by this table.
constexpr GeometryButton kGeometry[] = {
    {IDC_POINT, IDC_POINT_ID, DBT_POINT},
    {IDC_CURVE, IDC_CURVE_ID, DBT_CURVE},
    {IDC_ASSOC_SURFACE, IDC_SURFACE_ID, DBT_SURFACE},
    {IDC_ASSOC_SOLID, IDC_SOLID_ID, DBT_SOLID_VOLUME},
};

AssocOptions s_assoc;

}  // namespace

namespace {

bool IsAssocOptionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }

// Fills a copy that replaces s_assoc only when the needed answers are there; on false the earlier
// options stay untouched.
bool AssocRead(HWND dlg)
{
    AssocOptions o = s_assoc;
    o.allNodes = !IsAssocOptionChecked(dlg, IDC_INTERIOR);
    o.attach = IsAssocOptionChecked(dlg, IDC_ATTACH);
    o.geometryType = 0;
    o.geometryId = 0;
    // Any counts as an answer only when detaching, and leaves type and id at 0. Attaching needs
    // one definite geometry, so with Any the loop finds no button and the type test below gives
    // false.
    if (!IsAssocOptionChecked(dlg, IDC_ANY) || o.attach) {
        for (const GeometryButton& g : kGeometry) {
            if (!IsAssocOptionChecked(dlg, g.button)) continue;
            if (!Dlg_GetEntityId(0, g.type, SET_MAIN, dlg, g.field, &o.geometryId)) return false;
            o.geometryType = g.type;
            break;
        }
        if (o.geometryType == 0) return false;
    }
    s_assoc = o;
    return true;
}

}  // namespace

// Sets a fixed starting state and then opens what the radio buttons allow, so it can run again
// after each click.
void Mod_AssocDlgEnable(HWND dlg)
{
    for (const GeometryButton& g : kGeometry) Dlg_Enable(dlg, g.field, false);
    Dlg_Enable(dlg, IDC_INTERIOR, false);
    Dlg_Enable(dlg, IDC_ANY, true);
    const bool attach = IsAssocOptionChecked(dlg, IDC_ATTACH);
    if (attach) {
        // Any cannot stay chosen while attaching, so the choice moves to Point. This has to come
        // before the loop below, which then enables the point's id field. The call clears the
        // other buttons by id range, so the ids of the group must stay between those of Any and
        // Solid.
        if (IsAssocOptionChecked(dlg, IDC_ANY)) Win_CheckRadioButton(dlg, IDC_ANY, IDC_ASSOC_SOLID, IDC_POINT);
        Dlg_Enable(dlg, IDC_ANY, false);
    }
    for (const GeometryButton& g : kGeometry)
        if (IsAssocOptionChecked(dlg, g.button)) Dlg_Enable(dlg, g.field, true);
    const bool bounded = IsAssocOptionChecked(dlg, IDC_CURVE) || IsAssocOptionChecked(dlg, IDC_ASSOC_SURFACE) ||
                         IsAssocOptionChecked(dlg, IDC_ASSOC_SOLID);
    // Offered only when nodes are detached from a curve, surface or solid; with elements, Point or
    // Any it stays disabled.
    Dlg_Enable(dlg, IDC_INTERIOR, s_assoc.entityType == DBT_NODE && !attach && bounded);
}

intptr_t Mod_AssocDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 2, 2);
        Win_CheckRadioButton(dlg, IDC_ATTACH, IDC_DETACH, IDC_DETACH);
        Win_CheckRadioButton(dlg, IDC_ANY, IDC_ASSOC_SOLID, IDC_ANY);
        Win_CheckDlgButton(dlg, IDC_INTERIOR, 1);
        Mod_AssocDlgEnable(dlg);
        Dlg_RequestFocus(dlg, IDC_DETACH);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // When the read fails the dialog stays open, so the user can correct the entry.
            if (AssocRead(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_ATTACH || id == IDC_DETACH || id == IDC_ANY) {
            Mod_AssocDlgEnable(dlg);
        } else {
            for (const GeometryButton& g : kGeometry)
                if (id == g.button) {
                    Mod_AssocDlgEnable(dlg);
                    Dlg_RequestFocus(dlg, g.field);
                }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Mod_AssociativityCmd(int32_t entityType)
{
    if (entityType != DBT_NODE && entityType != DBT_ELEMENT) return;
    constexpr int32_t SELECTION = 1;
    HWND window = Shell_MainWindow();
    const int32_t selected =
        Dlg_SelectEntities(window, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(entityType), entityType,
                           PROMPT_ASSOCIATIVITY, DBT_ID_RANGES, SELECTION, 1, DBT_ID_BITS, SELECTION, 1, 1);
    s_assoc = AssocOptions{};
    s_assoc.entityType = entityType;
    // A count of 0 or less skips the dialog and goes straight to the clearing of the lists.
    if (selected > 0 && Dlg_Modal(window, IDD_ASSOC, Mod_AssocDlgProc) == IDOK) {
        bool attachNodes = false;
        // Asked only when elements are being attached; otherwise attachNodes stays false.
        if (s_assoc.attach && entityType == DBT_ELEMENT)
            attachNodes =
                Msg_Ask(MB_YESNO | MB_ICONQUESTION, MSG_ASK_ATTACH_NODES, Shell_EntityTypeName(s_assoc.geometryType),
                        static_cast<long>(s_assoc.geometryId)) == 1;
        Mod_ApplyAssociativity(s_assoc, SELECTION, attachNodes);
    }
    Db_DeleteSet(DBT_ID_BITS, SELECTION);
    Db_DeleteSet(DBT_ID_RANGES, SELECTION);
}

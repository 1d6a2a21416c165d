// The expand command of loads on geometry.
#include "loads/loads/cmd/load_expand_cmd.h"

#include <algorithm>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads/load_store.h"
#include "loads/loads_messages.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs dialog 320 and applies its choice to the active load set. The dialog fills a LoadEntryState
// that lives on the command's stack, and Load_ExpandChosen works from that block alone. It takes
// one of three paths: remove the expansion, expand the whole set in one call, or expand one by one
// the loads of a single geometry type on the chosen entities. Questions and selection come before
// the first change, so backing out of them leaves the loads as they were.
constexpr int32_t DLG_EXPAND = 320, IDC_EXPAND_SET_ID = 30000, IDC_EXPAND_SET_TITLE = 30001;
constexpr int32_t IDC_EXPAND = 14001, IDC_COMPRESS = 14002;
constexpr int32_t IDC_CONVERT = 13001, IDC_FILTER = 14101;
constexpr int32_t MSG_CONVERT = 15133;

void EnableExpand(HWND dlg)
{
    const bool expand = Win_IsDlgButtonChecked(dlg, IDC_EXPAND) != 0;
    // Compressing works on the whole set, so the filter falls back to its first button, the only
    // one of the four that stays enabled.
    if (!expand) Win_CheckRadioButton(dlg, IDC_FILTER, IDC_FILTER + 3, IDC_FILTER);
    Dlg_Enable(dlg, IDC_CONVERT, expand);
    for (int32_t i = 1; i < 4; ++i) Dlg_Enable(dlg, IDC_FILTER + i, expand);
}

}  // namespace

intptr_t Load_ExpandDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
        Dlg_SetInt(dlg, IDC_EXPAND_SET_ID, set);
        LoadSetRecord ls{};
        if (LoadSet_Read(DBT_LOAD_SET, SET_MAIN, set, &ls)) Dlg_SetTitle(dlg, IDC_EXPAND_SET_TITLE, ls.title);
        Win_CheckRadioButton(dlg, IDC_EXPAND, IDC_COMPRESS, IDC_EXPAND);
        Win_CheckRadioButton(dlg, IDC_FILTER, IDC_FILTER + 3, IDC_FILTER);
        EnableExpand(dlg);
        Dlg_FocusControl(dlg, IDOK);
        // Returning 0 keeps Windows from moving the focus off the OK button just given it.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            LoadEntryState* b = Load_DialogBlock(dlg);
            b->expandOperation = Win_IsDlgButtonChecked(dlg, IDC_EXPAND) != 0;
            // Choosing Compress disables the convert box but leaves its check mark, so the check
            // counts only together with the expand operation.
            b->expandConvert = b->expandOperation && Win_IsDlgButtonChecked(dlg, IDC_CONVERT) != 0;
            // Indexed by the radio's offset: the third button, offset 2, gives DBT_CURVE. The 0 of
            // the first button stands for the whole set.
            static const int32_t filters[4] = {0, DBT_POINT, DBT_CURVE, DBT_SURFACE};
            b->expandFilter = b->expandOperation ? filters[Dlg_GetRadio(dlg, IDC_FILTER, IDC_FILTER + 3, 0)] : 0;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_EXPAND || id == IDC_COMPRESS) {
            EnableExpand(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Load_ExpandChosen(const LoadEntryState& b, int32_t set, const int32_t* entities, int32_t count)
{
    if (!b.expandOperation) {
        Expand_RemoveExpanded(set, true);
        return;
    }
    if (b.expandFilter == 0) {
        Expand_GeometricLoads(set, 0, b.expandConvert, true);
        return;
    }
    // The caller's array is const and in no promised order; binary_search below needs a sorted
    // copy.
    std::vector<int32_t> chosen(entities, entities + count);
    std::sort(chosen.begin(), chosen.end());
    std::vector<std::pair<int32_t, int32_t>> loads;  // (load ID, entity) gathered first: conversion deletes records
    for (int32_t id = LoadSet_First(DBT_GEOM_LOAD, set); id != 0; id = LoadSet_Next(DBT_GEOM_LOAD, set, id)) {
        GeometryLoadRecord g;
        if (!LoadSet_Read(DBT_GEOM_LOAD, set, id, &g)) continue;
        // Entity IDs are compared as bare numbers, so the type must match first. With curves
        // filtered and curve 5 chosen, a load on surface 5 would otherwise be taken too.
        if (Load_KindEntityType(g.load.kind) != b.expandFilter) continue;
        if (std::binary_search(chosen.begin(), chosen.end(), g.load.entity)) loads.push_back({id, g.load.entity});
    }
    for (const auto& [id, entity] : loads) {
        // A load that fails is reported by its entity's type and ID, and the loop goes on with the
        // rest.
        if (Expand_GeometricLoads(set, id, b.expandConvert, false)) continue;
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNABLE_TO_EXPAND, Entities_TypeName(b.expandFilter, name),
                  static_cast<long>(entity));
    }
}

void Load_ExpandGeometricCmd(HWND parent)
{
    if (!Load_EnsureActiveSet(parent)) return;
    LoadEntryState block{};
    if (Dlg_ModalParam(parent, DLG_EXPAND, Load_ExpandDlgProc, reinterpret_cast<LPARAM>(&block)) != IDOK) return;
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    // Only a converting expansion asks first; an answer other than 1 ends the command.
    if (block.expandOperation && block.expandConvert && Msg_Ask(MB_YESNO, MSG_CONVERT) != 1) return;
    std::vector<int32_t> entities;
    // Compressing and the whole-set expansion skip the selection and pass an empty list with count
    // 0, which their paths never read.
    if (block.expandOperation && block.expandFilter != 0 &&
        CmdInput_SelectEntities(parent, block.expandFilter, PROMPT_ENTER_TO_SELECT, &entities) < 1)
        return;
    Load_ExpandChosen(block, set, entities.data(), static_cast<int32_t>(entities.size()));
}

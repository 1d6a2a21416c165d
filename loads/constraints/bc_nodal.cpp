// Nodal constraints: the create command, the one-step patterns and dialog 128.
#include "loads/constraints/bc_nodal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "loads/constraints/bc_sets.h"
#include "loads/loads/load_faces.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

const uint8_t BC_DOF_PATTERNS[10][6] = {
    {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 0, 1, 1},
    {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 1, 0}, {0, 1, 1, 1, 0, 0}, {1, 0, 1, 0, 1, 0}, {1, 1, 0, 0, 0, 1},
};

namespace {

constexpr int32_t MSG_ALREADY_EXIST_OVERWRITE = 15011;
constexpr int32_t MSG_UPDATE_OUTPUT_CSYS = 15012;
constexpr int32_t MSG_FREE_CONSTRAINT = 10060;
constexpr int32_t STR_NODAL_SELECT = 20272;
constexpr int32_t STR_EDIT_CAPTION = 20820;
constexpr int32_t NODAL_ASK_YES_NO_CANCEL = 3;
constexpr int32_t NODAL_COLOR_LAST = 30588;
constexpr int32_t REF_KIND_NODE = DBT_NODE;
constexpr int32_t IDD_NODAL_NODAL = 128;
constexpr int32_t IDC_NODAL_SET_ID = 30000, IDC_NODAL_SET_TITLE = 30001, IDC_NODAL_CSYS = 19502, IDC_CSYS_LABEL = 17004;
constexpr int32_t IDC_NODAL_COLOR = 11501, IDC_NODAL_PALETTE = 12502, IDC_NODAL_LAYER = 11503, IDC_NODAL_FIRST_DOF = 13001;
constexpr int32_t IDC_FIRST_PATTERN = 12001, IDC_LAST_PATTERN = 12010;
// The one-step commands: translations, rotations, all six.
constexpr int32_t ONE_STEP_PATTERN[4] = {0, 2, 3, 0};

BcNodalState s_nodal;

bool ReadNodeRecord(int32_t id, NodeRecord* n) {
    int32_t at = id;
    return Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &at, n, sizeof n[0]);
}

bool Constrained(const NodeRecord& n) {
    for (uint8_t b : n.permConstraint)
        if (b) return true;
    const int32_t k = Db_CounterIndex(DBT_CONSTRAINT, DBT_NODE);
    const auto* counters = reinterpret_cast<const int32_t*>(&n);
    return k >= 0 && counters[k] != 0;
}

void CountCsys(int32_t csys, int32_t delta) {
    if (csys > 2) Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, csys, 0, 1, REF_KIND_NODE, delta);
}

}  // namespace

BcNodalState& Bc_NodalState() { return s_nodal; }

bool Bc_ApplyNodal(const std::vector<int32_t>& nodes) {
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    int32_t answer = ENT_ASK_YES;
    for (int32_t node : nodes)
        if (Db_RecordExists(DBT_CONSTRAINT, set, node)) {
            char name[21];
            answer = Entities_Ask(NODAL_ASK_YES_NO_CANCEL, MSG_ALREADY_EXIST_OVERWRITE, Entities_TypeName(DBT_CONSTRAINT, name));
            if (answer == ENT_ASK_CANCEL) return false;
            break;
        }
    const bool overwrite = answer == ENT_ASK_YES;
    for (int32_t node : nodes) {
        NodeRecord n;
        if (!ReadNodeRecord(node, &n) || n.outCsys == s_nodal.csys || !Constrained(n)) continue;
        if (Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_UPDATE_OUTPUT_CSYS) != ENT_ASK_YES) return false;
        break;
    }
    for (int32_t node : nodes) {
        NodalConstraintRecord c;
        const bool existed = LoadSet_Read(DBT_CONSTRAINT, set, node, &c);
        if (!existed || overwrite) {
            NodalConstraintRecord w{};
            std::memcpy(w.dof, s_nodal.dof, 6);
            w.color = s_nodal.color;
            w.layer = s_nodal.layer;
            if (!Loads_WriteRecord(DBT_CONSTRAINT, set, node, &w)) return false;
            if (!existed) Bc_CountMember(DBT_CONSTRAINT, node, &w, 1);
        } else {
            c.color = s_nodal.color;
            c.layer = s_nodal.layer;
            Db_EnsureLayer(c.layer);
            for (int k = 0; k < 6; ++k) c.dof[k] = static_cast<uint8_t>(c.dof[k] | s_nodal.dof[k]);
            if (!Loads_WriteRecord(DBT_CONSTRAINT, set, node, &c)) return false;
        }
        NodeRecord n;
        if (ReadNodeRecord(node, &n) && n.outCsys != s_nodal.csys) {
            CountCsys(n.outCsys, -1);
            n.outCsys = s_nodal.csys;
            CountCsys(n.outCsys, 1);
            int32_t at = node;
            if (!Db_AccessRecord(DB_OP_WRITE, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &at, &n, sizeof n)) return false;
        }
    }
    return true;
}

bool Bc_CreateNodalCmd(HWND parent, const std::vector<int32_t>* given, int32_t pattern) {
    if (!Bc_EnsureActiveSet(parent)) return false;
    const ModelHeader* h = Db_Header();
    s_nodal = BcNodalState{};
    s_nodal.color = h->defaultColor[DBT_CONSTRAINT];
    s_nodal.layer = h->activeId[DBT_LAYER];
    s_nodal.csys = h->nodeOutputCsys;
    std::vector<int32_t> nodes;
    if (given != nullptr) nodes = *given;
    else if (CmdInput_SelectEntities(parent, DBT_NODE, STR_NODAL_SELECT, &nodes) < 1) return false;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    if (nodes.empty()) return false;
    if (pattern >= 1 && pattern <= 3) {
        std::memcpy(s_nodal.dof, BC_DOF_PATTERNS[ONE_STEP_PATTERN[pattern]], 6);
    } else if (Dlg_Modal(parent, IDD_NODAL_NODAL, Bc_NodalDialog) != IDOK) {
        return false;
    }
    return Bc_ApplyNodal(nodes);
}

bool Bc_OnNodesCmd(HWND parent) {
    if (!Bc_EnsureActiveSet(parent)) return false;
    std::vector<int32_t> nodes;
    if (!Load_SelectFaceNodes(parent, &nodes) || nodes.empty()) return false;
    return Bc_CreateNodalCmd(parent, &nodes, 0);
}

void Bc_ShowActiveSet(HWND dlg) {
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    Dlg_SetInt(dlg, IDC_NODAL_SET_ID, set);
    ConstraintSetRecord r;
    if (LoadSet_Read(DBT_CONSTRAINT_SET, SET_MAIN, set, &r)) {
        char title[26];
        std::memcpy(title, r.title, sizeof title);
        title[25] = '\0';
        Dlg_SetTitle(dlg, IDC_NODAL_SET_TITLE, title);
    }
}

void Bc_SetDofChecks(HWND dlg, const uint8_t dof[6]) {
    for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_NODAL_FIRST_DOF + k, dof[k] ? 1 : 0);
}

void Bc_LabelDofChecks(HWND dlg) {
    char text[DLG_TEXT_SIZE];
    int32_t kind = 0;
    if (Dlg_GetText(dlg, IDC_NODAL_CSYS, text, sizeof text) > 0) {
        const int32_t id = std::atoi(text);
        const int32_t t = Csys_Type(id);
        if (t > 0) kind = t;
    }
    Dlg_SetCoordLabels(dlg, IDC_NODAL_FIRST_DOF, IDC_NODAL_FIRST_DOF + 1, IDC_NODAL_FIRST_DOF + 2, kind, true);
    Dlg_SetCoordLabels(dlg, IDC_NODAL_FIRST_DOF + 3, IDC_NODAL_FIRST_DOF + 4, IDC_NODAL_FIRST_DOF + 5, kind, true);
}

bool Bc_ReadNodalDialog(HWND dlg, bool store) {
    int32_t csys = s_nodal.csys, color = 0, layer = 0;
    if (!s_nodal.edit && !Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_NODAL_CSYS, &csys)) return false;
    if (!Dlg_GetIntInRange(0, NODAL_COLOR_LAST, dlg, IDC_NODAL_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_NODAL_LAYER, &layer)) return false;
    if (store) Db_EnsureLayer(layer);
    uint8_t dof[6];
    bool any = false;
    for (int32_t k = 0; k < 6; ++k) {
        dof[k] = Win_IsDlgButtonChecked(dlg, IDC_NODAL_FIRST_DOF + k) ? 1 : 0;
        any = any || dof[k];
    }
    if (store && !any) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FREE_CONSTRAINT);
        return false;
    }
    std::memcpy(s_nodal.dof, dof, 6);
    if (!s_nodal.edit) {
        ModelHeader* h = Db_Header();
        h->nodeOutputCsys = csys;
        h->defaultColor[DBT_CONSTRAINT] = static_cast<uint16_t>(color);
        h->activeId[DBT_LAYER] = layer;
    }
    s_nodal.color = static_cast<uint16_t>(color);
    s_nodal.layer = layer;
    s_nodal.csys = csys;
    return true;
}

intptr_t Bc_NodalDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Bc_ShowActiveSet(dlg);
        Bc_SetDofChecks(dlg, s_nodal.dof);
        Dlg_FillEntityCombo(dlg, IDC_NODAL_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_NODAL_CSYS, DBT_CSYS, SET_MAIN, s_nodal.csys);
        Dlg_SetInt(dlg, IDC_NODAL_COLOR, s_nodal.color);
        Dlg_SetInt(dlg, IDC_NODAL_LAYER, s_nodal.layer);
        if (s_nodal.edit) {
            Dlg_Enable(dlg, IDC_CSYS_LABEL, false);
            Dlg_Enable(dlg, IDC_NODAL_CSYS, false);
            char c[21], n[21], format[DLG_TEXT_SIZE], caption[DLG_TEXT_SIZE];
            if (Msg_LoadString(STR_EDIT_CAPTION, format, sizeof format) > 0) {
                std::snprintf(caption, sizeof caption, format, Entities_TypeName(DBT_CONSTRAINT, c),
                              Entities_TypeName(DBT_NODE, n), static_cast<long>(s_nodal.node));
                Win_SetWindowText(dlg, caption);
            }
        }
        Bc_LabelDofChecks(dlg);
        Dlg_FocusControl(dlg, IDC_NODAL_FIRST_DOF);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id >= IDC_FIRST_PATTERN && id <= IDC_LAST_PATTERN) {
            Bc_SetDofChecks(dlg, BC_DOF_PATTERNS[id - IDC_FIRST_PATTERN]);
        } else if (id == IDC_NODAL_PALETTE) {
            int32_t color = s_nodal.color;
            Dlg_GetIntInRange(0, NODAL_COLOR_LAST, dlg, IDC_NODAL_COLOR, &color);
            s_nodal.color = Color_Pick(dlg, static_cast<uint16_t>(color));
            Dlg_SetInt(dlg, IDC_NODAL_COLOR, s_nodal.color);
        } else if (id == IDC_NODAL_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            Dlg_ComboSelToText(dlg, IDC_NODAL_CSYS);
            Bc_LabelDofChecks(dlg);
        } else if (id == IDOK) {
            if (Bc_ReadNodalDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg) && Bc_ReadNodalDialog(dlg, false)) Bc_LabelDofChecks(dlg);
        return 1;
    default:
        return 0;
    }
}

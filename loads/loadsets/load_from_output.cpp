// Model > Load > From Output...: one load type chosen, an output set and up to six vectors
// (dialog 190), the nodes or elements, then one load or temperature per entity that has a value.
#include "loads/loadsets/load_from_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/load_set_dlg.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"
#include "results/output_store.h"
#include "views/color_palette.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t IDD_FROM_OUTPUT = 190;
constexpr int32_t IDC_OUTPUT_COLOR = 11501, IDC_OUTPUT_PALETTE = 12502, IDC_OUTPUT_LAYER = 11503, IDC_SET = 19514;
constexpr int32_t IDC_VECTOR_FIRST = 19516, IDC_OUTPUT_FACE = 11710;
constexpr int32_t IDC_OUTPUT_FACE_LABEL = 17007, IDC_VECTOR_LABEL_FIRST = 17001;
constexpr int32_t MSG_NO_DATA = 10271, MSG_WRONG_KIND = 10272, MSG_SELECT_ONE = 10273, MSG_UPDATE_TEMPS = 15044;
constexpr int32_t MSG_STATIC_PRESSURE = 15188, MSG_GENERAL_SCALAR = 15189, MSG_STEAM_QUALITY = 15190;
constexpr int32_t MSG_OUTPUT_ENTER_TO_SELECT = 20272;
constexpr int32_t OUTPUT_LIST_SET = 1;   // selection list of the command (bit-set and range lists)
constexpr int32_t OUTPUT_CATEGORY_PLAIN = 23, OUTPUT_SELECT_RULE_NONE = 90;   // the selection dialog's plain ID mode
constexpr int32_t OUTPUT_COLOR_MAX = 30588, LAYER_MAX = 99999999;

// Bits of the load-type chooser this command offers.
enum : uint32_t {
    T_HEAT_GEN_NODAL = 0x2, T_HEAT_FLUX_NODAL = 0x4, T_FORCE = 0x10, T_DISPLACEMENT = 0x20, T_ACCELERATION = 0x40,
    T_DISTRIBUTED = 0x80, T_PRESSURE = 0x100, T_HEAT_GEN_ELEM = 0x200, T_HEAT_FLUX_ELEM = 0x400, T_VELOCITY = 0x800,
    T_TEMP_NODAL = 0x1000, T_TEMP_ELEM = 0x2000, T_CONVECTION = 0x4000, T_RADIATION = 0x8000,
    T_FLUID_PRESSURE = 0x20000, T_TRACKING = 0x40000, T_FAN_CURVE = 0x200000,
};
// Body loads, nonlinear/dynamic, nonlinear forces, unknown, slip and periodic conditions.
constexpr uint32_t HIDDEN_TYPES = 0x1 | 0x8 | 0x10000 | 0x80000 | 0x100000 | 0x400000;

bool IsVectorType(uint32_t t) { return t == T_FORCE || t == T_DISPLACEMENT || t == T_VELOCITY || t == T_ACCELERATION; }
bool IsElementType(uint32_t t) {
    return t == T_DISTRIBUTED || t == T_PRESSURE || t == T_HEAT_GEN_ELEM || t == T_HEAT_FLUX_ELEM || t == T_TEMP_ELEM ||
           t == T_CONVECTION || t == T_RADIATION;
}
bool IsFaceType(uint32_t t) { return t == T_PRESSURE || t == T_HEAT_FLUX_ELEM || t == T_CONVECTION || t == T_RADIATION; }

// Translational and rotational kinds of the vector types.
void VectorKinds(uint32_t t, int32_t* translation, int32_t* rotation) {
    switch (t) {
    case T_DISPLACEMENT: *translation = 3; *rotation = 4; break;
    case T_VELOCITY: *translation = 5; *rotation = 6; break;
    case T_ACCELERATION: *translation = 7; *rotation = 8; break;
    default: *translation = 1; *rotation = 2; break;
    }
}

// The kind of a one-vector type (0 for the temperatures); the questions of the nodal scalar
// types are asked here, once.
int32_t ScalarKind(uint32_t t) {
    switch (t) {
    case T_HEAT_GEN_NODAL: return 11;
    case T_HEAT_FLUX_NODAL: return 10;
    case T_DISTRIBUTED: return 41;
    case T_PRESSURE: return 42;
    case T_HEAT_GEN_ELEM: return 47;
    case T_HEAT_FLUX_ELEM: return 44;
    case T_CONVECTION: return 45;
    case T_RADIATION: return 46;
    case T_FLUID_PRESSURE: return Msg_Ask(MB_YESNO, MSG_STATIC_PRESSURE) == IDYES ? 13 : 14;
    case T_TRACKING:
        if (Msg_Ask(MB_YESNO, MSG_GENERAL_SCALAR) == IDYES) return 15;
        return Msg_Ask(MB_YESNO, MSG_STEAM_QUALITY) == IDYES ? 16 : 17;
    case T_FAN_CURVE: return 21;
    default: return 0;
    }
}

struct FromOutputDialog {
    LoadFromOutputState* state;
    int32_t setId;
    int32_t shownSet;   // the output set whose vectors the lists hold
};
FromOutputDialog s_out;

int32_t VectorCount() { return IsVectorType(s_out.state->loadType) ? 6 : 1; }

void FillVectors(HWND dlg) {
    int32_t set = 0;
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, IDC_SET, text, sizeof text) > 0) set = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    if (set == s_out.shownSet) return;   // unchanged: the choices made stay
    s_out.shownSet = set;
    for (int32_t i = 0; i < VectorCount(); i++) {
        Dlg_ClearField(dlg, IDC_VECTOR_FIRST + i);
        Dlg_FillOutputVectorCombo(dlg, IDC_VECTOR_FIRST + i, set, 0, -1, true);
        Win_SendDlgItemMessage(dlg, IDC_VECTOR_FIRST + i, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        Win_SetDlgItemText(dlg, IDC_VECTOR_FIRST + i, "");
    }
}

void InitFromOutput(HWND dlg) {
    const LoadFromOutputState* st = s_out.state;
    Dlg_InitPlacement(dlg, 0, 0);
    LoadSetRecord rec{};
    LoadSet_Read(DBT_LOAD_SET, SET_MAIN, s_out.setId, &rec);
    Lsd_ShowHeader(dlg, s_out.setId, &rec);
    Dlg_SetInt(dlg, IDC_OUTPUT_COLOR, st->color);
    Dlg_SetInt(dlg, IDC_OUTPUT_LAYER, st->layer);
    Dlg_FillEntityCombo(dlg, IDC_SET, DBT_OUTPUT_SET);
    char text[DLG_TEXT_SIZE];
    const int32_t active = Db_Header()->activeId[DBT_OUTPUT_SET];
    if (active > 0 && Dlg_FormatEntityTitle(text, DBT_OUTPUT_SET, SET_MAIN, active))
        Dlg_SelectComboString(dlg, IDC_SET, text);
    FillVectors(dlg);
    const bool one = VectorCount() == 1;
    for (int32_t i = 1; i < 6; i++) {
        Dlg_Enable(dlg, IDC_VECTOR_FIRST + i, !one);
        Dlg_Enable(dlg, IDC_VECTOR_LABEL_FIRST + i, !one);
    }
    const bool face = IsFaceType(st->loadType);
    if (face) Dlg_SetInt(dlg, IDC_OUTPUT_FACE, 1);
    Dlg_Enable(dlg, IDC_OUTPUT_FACE, face);
    Dlg_Enable(dlg, IDC_OUTPUT_FACE_LABEL, face);
}

bool ReadColorLayer(HWND dlg, int32_t* color, int32_t* layer) {
    return Dlg_GetIntInRange(0, OUTPUT_COLOR_MAX, dlg, IDC_OUTPUT_COLOR, color) && Dlg_GetIntInRange(1, LAYER_MAX, dlg, IDC_OUTPUT_LAYER, layer);
}

bool ReadFromOutputFields(HWND dlg) {
    LoadFromOutputState* st = s_out.state;
    int32_t color = 0, layer = 0;
    if (!ReadColorLayer(dlg, &color, &layer)) return false;
    int32_t set = 0;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_SET, &set)) return false;
    int32_t face = 1;
    if (IsFaceType(st->loadType) && !Dlg_GetIntInRange(1, 6, dlg, IDC_OUTPUT_FACE, &face)) return false;
    const int32_t needKind = IsElementType(st->loadType) ? DBT_ELEMENT : DBT_NODE;
    int32_t dataSets[6] = {0};
    int32_t chosen = 0;
    for (int32_t i = 0; i < VectorCount(); i++) {
        const int32_t control = IDC_VECTOR_FIRST + i;
        if (Dlg_IsBlank(dlg, control)) continue;
        int32_t vectorId = 0;
        if (!Dlg_GetInt(dlg, control, &vectorId)) return false;
        OutputVectorRecord v{};
        if (!Out_ReadVector(set, vectorId, &v)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, 10013, Shell_EntityTypeName(DBT_OUTPUT_VECTOR), static_cast<long>(vectorId));
            Dlg_RequestFocus(dlg, control);
            return false;
        }
        if (v.entityKind != needKind) {
            const char* vectorName = Shell_EntityTypeName(DBT_OUTPUT_VECTOR);
            char have[40], need[40];
            std::snprintf(have, sizeof have, "%s", Shell_EntityTypeName(v.entityKind == DBT_ELEMENT ? DBT_ELEMENT : DBT_NODE));
            std::snprintf(need, sizeof need, "%s", Shell_EntityTypeName(needKind));
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_WRONG_KIND, vectorName, static_cast<long>(vectorId), have, vectorName, need);
            Dlg_RequestFocus(dlg, control);
            return false;
        }
        dataSets[i] = v.dataSet;
        ++chosen;
    }
    if (chosen == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SELECT_ONE, Shell_EntityTypeName(DBT_OUTPUT_VECTOR));
        Dlg_RequestFocus(dlg, IDC_VECTOR_FIRST);
        return false;
    }
    st->outputSet = set;
    st->face = face;
    std::memcpy(st->vectors, dataSets, sizeof dataSets);
    st->color = static_cast<uint16_t>(color);
    st->layer = layer;
    Db_EnsureLayer(layer);
    return true;
}

intptr_t FromOutputProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_INITDIALOG:
        InitFromOutput(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDOK) {
            if (ReadFromOutputFields(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_OUTPUT_PALETTE && code == BN_CLICKED) {
            int32_t color = 0;
            if (Dlg_GetIntInRange(0, OUTPUT_COLOR_MAX, dlg, IDC_OUTPUT_COLOR, &color))
                Dlg_SetInt(dlg, IDC_OUTPUT_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
        } else if (id == IDC_SET && (code == CBN_SELCHANGE || code == CBN_KILLFOCUS)) {
            if (code == CBN_SELCHANGE) Dlg_ComboSelToText(dlg, IDC_SET);
            FillVectors(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_DLG_FIELD_LEFT:
        if (Dlg_FocusInside(dlg)) {
            int32_t color = 0, layer = 0;
            ReadColorLayer(dlg, &color, &layer);
        }
        return 1;
    case DLG_FOCUS_REQUEST:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    default:
        return 0;
    }
}

void NoData(bool element, int32_t id) {
    Msg_Print(MSGF_WARNING, MSG_NO_DATA, Shell_EntityTypeName(element ? DBT_ELEMENT : DBT_NODE), static_cast<long>(id));
}

bool NextLoadId(int32_t loadSet, int32_t* id) {
    *id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, loadSet, ID_MIN, 1);
    return !Id_IsNone(*id);
}

}  // namespace

bool Load_FromOutputStore(const LoadFromOutputState& st, int32_t loadSet, int32_t listSet) {
    const bool element = IsElementType(st.loadType);
    if (IsVectorType(st.loadType)) {
        int32_t kinds[2];
        VectorKinds(st.loadType, &kinds[0], &kinds[1]);
        for (int32_t e = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(e); e = IdList_Next(DBT_ID_BITS, listSet, e)) {
            bool any = false;
            for (int32_t part = 0; part < 2; part++) {
                LoadRecord r{};
                r.kind = kinds[part];
                r.entity = e;
                r.color = st.color;
                r.layer = st.layer;
                bool flagged = false;
                for (int32_t c = 0; c < 3; c++) {
                    float v = 0.0f;
                    const int32_t ds = st.vectors[3 * part + c];
                    if (ds != 0 && Out_GetValue(ds, e, &v)) {
                        r.dir[c] = 1;
                        r.value[c] = v;
                        flagged = true;
                    }
                }
                if (!flagged) continue;
                any = true;
                int32_t id = 0;
                if (!NextLoadId(loadSet, &id) || !Load_StoreRecord(loadSet, id, &r, true)) return false;
            }
            if (!any) NoData(element, e);
        }
        return true;
    }
    if (st.loadType == T_TEMP_NODAL || st.loadType == T_TEMP_ELEM) {
        const int32_t type = st.loadType == T_TEMP_NODAL ? DBT_NODAL_TEMP : DBT_ELEM_TEMP;
        bool asked = false;
        for (int32_t e = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(e); e = IdList_Next(DBT_ID_BITS, listSet, e)) {
            float v = 0.0f;
            if (!Out_GetValue(st.vectors[0], e, &v)) {
                NoData(element, e);
                continue;
            }
            if (!asked && Db_RecordExists(type, loadSet, e)) {
                asked = true;
                if (Msg_Ask(MB_YESNO, MSG_UPDATE_TEMPS, Shell_EntityTypeName(element ? DBT_ELEMENT : DBT_NODE)) != IDYES)
                    return false;
            }
            TemperatureRecord t{};
            t.temperature = v;
            t.color = st.color;
            t.layer = st.layer;
            if (!Load_StoreTemperature(type, loadSet, e, &t)) return false;
        }
        return true;
    }
    LoadRecord r{};
    r.kind = ScalarKind(st.loadType);
    r.color = st.color;
    r.layer = st.layer;
    for (int32_t e = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(e); e = IdList_Next(DBT_ID_BITS, listSet, e)) {
        float v = 0.0f;
        if (!Out_GetValue(st.vectors[0], e, &v)) {
            NoData(element, e);
            continue;
        }
        r.entity = e;
        r.value[0] = v;
        r.dir[0] = static_cast<uint8_t>(IsFaceType(st.loadType) ? st.face : 1);
        int32_t id = 0;
        if (!NextLoadId(loadSet, &id) || !Load_StoreRecord(loadSet, id, &r, true)) return false;
    }
    return true;
}

bool Load_FromOutputCmd(HWND parent) {
    if (!Load_EnsureActiveSet(parent)) return false;
    const int32_t loadSet = Db_Header()->activeId[DBT_LOAD_SET];
    if (loadSet == 0) return false;
    LoadFromOutputState st{};
    st.loadType = T_FORCE;
    // A model without an active layer proposes layer 1, the lowest the dialog accepts.
    st.layer = Db_Header()->activeId[DBT_LAYER] > 0 ? Db_Header()->activeId[DBT_LAYER] : 1;
    st.color = Db_Header()->defaultColor[DBT_LOAD];
    st.face = 1;
    LoadDefinedOnMask definedOn = DEFINED_ON_NODE_ELEM;
    bool all = true;
    LoadTypeMask mask = st.loadType;
    if (!Del_ChooseLoadTypes(true, &mask, HIDDEN_TYPES, &definedOn, DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE,
                             &all))
        return true;
    st.loadType = mask;
    s_out = FromOutputDialog{&st, loadSet, -1};
    const intptr_t result = Dlg_Modal(parent, IDD_FROM_OUTPUT, FromOutputProc);
    s_out = FromOutputDialog{};
    if (result != IDOK) return true;
    const int32_t entityType = IsElementType(st.loadType) ? DBT_ELEMENT : DBT_NODE;
    Db_DeleteSet(DBT_ID_BITS, OUTPUT_LIST_SET);
    bool chosen = false;
    if (all) chosen = IdList_AddAllOfType(DBT_ID_BITS, OUTPUT_LIST_SET, entityType);
    else
        chosen = Dlg_SelectEntities(parent, SEL_MODE_IDS, OUTPUT_SELECT_RULE_NONE, OUTPUT_CATEGORY_PLAIN, entityType, MSG_OUTPUT_ENTER_TO_SELECT,
                                    DBT_ID_RANGES, OUTPUT_LIST_SET, 1, DBT_ID_BITS, OUTPUT_LIST_SET, 1, 1) >= 1;
    bool ok = true;
    if (chosen) ok = Load_FromOutputStore(st, loadSet, OUTPUT_LIST_SET);
    Db_DeleteSet(DBT_ID_BITS, OUTPUT_LIST_SET);
    Db_DeleteSet(DBT_ID_RANGES, OUTPUT_LIST_SET);
    return ok;
}

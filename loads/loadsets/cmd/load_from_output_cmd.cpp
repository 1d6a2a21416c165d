// Model > Load > From Output...: one load type chosen, an output set and up to six vectors
// (dialog 190), the nodes or elements, then the store of the loads by the model.
#include "loads/loadsets/cmd/load_from_output_cmd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "editing/delete/del_commands.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/cmd/load_set_dlg.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"
#include "loads/loadsets/loadset_messages.h"
#include "results/output_store.h"
#include "views/color_palette.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "editing/delete/cmd/del_commands_cmd.h"

namespace {

// Load_FromOutputCmd gathers what a conversion needs in one LoadFromOutputState. The type choice
// sets the load type, the dialog fills in output set, vectors, face, color and layer, and
// Load_FromOutputStore receives the result with a temporary list of nodes or elements. The dialog
// procedure gets at the state through s_out, which is set only while the dialog runs. The load
// type has to be settled first, because it decides how many vectors are read, whether a face
// applies and which entity type is selected.
constexpr int32_t IDD_FROM_OUTPUT = 190;
constexpr int32_t IDC_OUTPUT_COLOR = 11501, IDC_OUTPUT_PALETTE = 12502, IDC_OUTPUT_LAYER = 11503, IDC_SET = 19514;
constexpr int32_t IDC_VECTOR_FIRST = 19516, IDC_OUTPUT_FACE = 11710;
constexpr int32_t IDC_OUTPUT_FACE_LABEL = 17007, IDC_VECTOR_LABEL_FIRST = 17001;
constexpr int32_t MSG_WRONG_KIND = 10272, MSG_SELECT_ONE = 10273;
constexpr int32_t OUTPUT_LIST_SET = 1;  // selection list of the command (bit-set and range lists)
constexpr int32_t OUTPUT_CATEGORY_PLAIN = 23, OUTPUT_SELECT_RULE_NONE = 90;  // the selection dialog's plain ID mode
constexpr int32_t OUTPUT_COLOR_MAX = 30588, LAYER_MAX = 99999999;

// Link between the command and its dialog procedure. state points at a local variable of
// Load_FromOutputCmd, so it must not be used once the dialog has closed.
struct FromOutputDialog {
    LoadFromOutputState* state;
    int32_t setId;
    int32_t shownSet;  // the output set whose vectors the lists hold
};
FromOutputDialog s_out;

// Vector load types use six fields and the others only the first. Filling, enabling and reading
// all take their count from here, so they stay in step.
int32_t VectorCount() { return Load_FromOutputIsVector(s_out.state->loadType) ? 6 : 1; }

// Refills the vector lists for the set named in the set field. It runs on both a new selection and
// loss of focus, so without the comparison with shownSet merely leaving the field would wipe the
// vectors already picked.
void FillVectors(HWND dlg)
{
    int32_t set = 0;
    char text[DLG_TEXT_SIZE] = "";
    // strtol stops at the first character that is not a digit, so a text such as "12..Name" gives
    // 12. An empty field leaves set at 0.
    if (Dlg_GetText(dlg, IDC_SET, text, sizeof text) > 0) set = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    if (set == s_out.shownSet) return;  // unchanged: the choices made stay
    s_out.shownSet = set;
    for (int32_t i = 0; i < VectorCount(); i++) {
        Dlg_ClearField(dlg, IDC_VECTOR_FIRST + i);
        Dlg_FillOutputVectorCombo(dlg, IDC_VECTOR_FIRST + i, set, 0, -1, true);
        // No entry is preselected: ReadFromOutputFields takes a blank field as "no vector for this
        // slot", so a default choice would silently become part of the load.
        Win_SendDlgItemMessage(dlg, IDC_VECTOR_FIRST + i, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        Win_SetDlgItemText(dlg, IDC_VECTOR_FIRST + i, "");
    }
}

void InitFromOutput(HWND dlg)
{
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
    // Must follow the choice of the output set above, since the set ID is read back from the text
    // of that field.
    FillVectors(dlg);
    const bool one = VectorCount() == 1;
    // Starts at 1 because the first vector field is used by every load type and stays enabled.
    for (int32_t i = 1; i < 6; i++) {
        Dlg_Enable(dlg, IDC_VECTOR_FIRST + i, !one);
        Dlg_Enable(dlg, IDC_VECTOR_LABEL_FIRST + i, !one);
    }
    const bool face = Load_FromOutputOnFaces(st->loadType);
    if (face) Dlg_SetInt(dlg, IDC_OUTPUT_FACE, 1);
    Dlg_Enable(dlg, IDC_OUTPUT_FACE, face);
    Dlg_Enable(dlg, IDC_OUTPUT_FACE_LABEL, face);
}

bool ReadColorLayer(HWND dlg, int32_t* color, int32_t* layer)
{
    return Dlg_GetIntInRange(0, OUTPUT_COLOR_MAX, dlg, IDC_OUTPUT_COLOR, color) &&
           Dlg_GetIntInRange(1, LAYER_MAX, dlg, IDC_OUTPUT_LAYER, layer);
}

// Checks all fields into locals first and copies them to the state only at the end, so a refused
// OK leaves the state as it was and the dialog open.
bool ReadFromOutputFields(HWND dlg)
{
    LoadFromOutputState* st = s_out.state;
    int32_t color = 0, layer = 0;
    if (!ReadColorLayer(dlg, &color, &layer)) return false;
    int32_t set = 0;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_SET, &set)) return false;
    // Stays 1 for load types that do not act on faces; the disabled field is then not read.
    int32_t face = 1;
    if (Load_FromOutputOnFaces(st->loadType) && !Dlg_GetIntInRange(1, 6, dlg, IDC_OUTPUT_FACE, &face)) return false;
    const int32_t needKind = Load_FromOutputOnElements(st->loadType) ? DBT_ELEMENT : DBT_NODE;
    // The slot of a vector is kept: with only the first and third fields filled, entries 0 and 2
    // are set and the rest stay 0.
    int32_t dataSets[6] = {0};
    int32_t chosen = 0;
    for (int32_t i = 0; i < VectorCount(); i++) {
        const int32_t control = IDC_VECTOR_FIRST + i;
        if (Dlg_IsBlank(dlg, control)) continue;
        int32_t vectorId = 0;
        if (!Dlg_GetInt(dlg, control, &vectorId)) return false;
        OutputVectorRecord v{};
        if (!Out_ReadVector(set, vectorId, &v)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_VECTOR),
                      static_cast<long>(vectorId));
            Dlg_RequestFocus(dlg, control);
            return false;
        }
        // The results must belong to the same kind of entity as the loads, since the command later
        // selects only nodes or only elements.
        if (v.entityKind != needKind) {
            const char* vectorName = Shell_EntityTypeName(DBT_OUTPUT_VECTOR);
            char have[40], need[40];
            std::snprintf(have, sizeof have, "%s",
                          Shell_EntityTypeName(v.entityKind == DBT_ELEMENT ? DBT_ELEMENT : DBT_NODE));
            std::snprintf(need, sizeof need, "%s", Shell_EntityTypeName(needKind));
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_WRONG_KIND, vectorName, static_cast<long>(vectorId), have, vectorName,
                      need);
            Dlg_RequestFocus(dlg, control);
            return false;
        }
        // The state receives the data set named by the vector's record, not the vector ID typed by
        // the user.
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

intptr_t FromOutputProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitFromOutput(dlg); return 1;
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
            // The upper limit of 30588 also guarantees that the value fits the 16-bit color passed
            // to the picker.
            if (Dlg_GetIntInRange(0, OUTPUT_COLOR_MAX, dlg, IDC_OUTPUT_COLOR, &color))
                Dlg_SetInt(dlg, IDC_OUTPUT_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
        } else if (id == IDC_SET && (code == CBN_SELCHANGE || code == CBN_KILLFOCUS)) {
            // At CBN_SELCHANGE the edit part of a combo box still holds the old text, so the
            // selection is copied there before FillVectors reads it.
            if (code == CBN_SELCHANGE) Dlg_ComboSelToText(dlg, IDC_SET);
            FillVectors(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_DLG_FIELD_LEFT:
        // Color and layer are checked as soon as a field is left, but only while the focus stays
        // in the dialog. The values are dropped here; OK reads them again.
        if (Dlg_FocusInside(dlg)) {
            int32_t color = 0, layer = 0;
            ReadColorLayer(dlg, &color, &layer);
        }
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// Returns false when no load set is active or the store fails. Cancelling the type choice or the
// dialog, or selecting nothing, counts as a normal end and returns true.
bool Load_FromOutputCmd(HWND parent)
{
    if (!Load_EnsureActiveSet(parent)) return false;
    const int32_t loadSet = Db_Header()->activeId[DBT_LOAD_SET];
    if (loadSet == 0) return false;
    LoadFromOutputState st{};
    st.loadType = LOAD_FROM_OUTPUT_FORCE;
    // A model without an active layer proposes layer 1, the lowest the dialog accepts.
    st.layer = Db_Header()->activeId[DBT_LAYER] > 0 ? Db_Header()->activeId[DBT_LAYER] : 1;
    st.color = Db_Header()->defaultColor[DBT_LOAD];
    st.face = 1;
    LoadDefinedOnMask definedOn = DEFINED_ON_NODE_ELEM;
    bool all = true;
    LoadTypeMask mask = st.loadType;
    if (!Del_ChooseLoadTypes(true, &mask, LOAD_FROM_OUTPUT_HIDDEN, &definedOn,
                             DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE, &all))
        return true;
    st.loadType = mask;
    // A shownSet of -1 differs even from the 0 of an empty set field, so the first FillVectors
    // call does fill the lists.
    s_out = FromOutputDialog{&st, loadSet, -1};
    const intptr_t result = Dlg_Modal(parent, IDD_FROM_OUTPUT, FromOutputProc);
    s_out = FromOutputDialog{};
    if (result != IDOK) return true;
    const int32_t entityType = Load_FromOutputOnElements(st.loadType) ? DBT_ELEMENT : DBT_NODE;
    // Empties the list first so that IDs left from an earlier use do not receive loads; both lists
    // are deleted again at the end.
    Db_DeleteSet(DBT_ID_BITS, OUTPUT_LIST_SET);
    bool chosen = false;
    if (all) chosen = IdList_AddAllOfType(DBT_ID_BITS, OUTPUT_LIST_SET, entityType);
    else
        chosen = Dlg_SelectEntities(parent, SEL_MODE_IDS, OUTPUT_SELECT_RULE_NONE, OUTPUT_CATEGORY_PLAIN, entityType,
                                    PROMPT_ENTER_TO_SELECT, DBT_ID_RANGES, OUTPUT_LIST_SET, 1, DBT_ID_BITS,
                                    OUTPUT_LIST_SET, 1, 1) >= 1;
    bool ok = true;
    if (chosen) ok = Load_FromOutputStore(st, loadSet, OUTPUT_LIST_SET);
    Db_DeleteSet(DBT_ID_BITS, OUTPUT_LIST_SET);
    Db_DeleteSet(DBT_ID_RANGES, OUTPUT_LIST_SET);
    return ok;
}

// Option dialogs of the load command.
#include "loads/loads/cmd/load_option_dlgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_edit.h"
#include "input/locate_dialog.h"
#include "input/vector_dialog.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads/load_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Three modal option dialogs edit the working block that the caller passes through the dialog
// parameter. Each one attaches the block on WM_INITDIALOG, fills its controls from the record and
// then runs an enabling routine that depends on the chosen radio button. On OK the fields are read
// into a copy of the record, which replaces the block's record only when every check has passed.
// Cancel or a refused field therefore leaves the block untouched, and the caller must look for
// IDOK in the result.
constexpr int32_t DLG_DIRECTIONAL = 260, IDC_OPTION_CONSTANT = 14001, IDC_TIME = 14002, IDC_OPTION_X = 10501,
                  IDC_FX = 19528;
constexpr int32_t IDC_VECTOR = 12001, MSG_ZERO_VECTOR = 10032;
constexpr double VECTOR_LIMIT = 1e-8, OPTION_ZERO_LIMIT = 1e-15;
constexpr int32_t DLG_ADVANCED = 316, IDC_OPTION_METHOD = 14001, IDC_ID_VARIABLE = 11401, IDC_EQUATION = 11402;
constexpr int32_t IDC_OPTION_FUNCTION = 19528, IDC_LOCATE = 12001, IDC_CORNER_X = 10501, IDC_CORNER_VALUE = 10531;
constexpr int32_t STR_LOCATE_PROMPT = 21924;
constexpr int32_t DLG_THERMOSTAT = 408, IDC_OPTION_TYPE = 14001, IDC_SENSOR_NODE = 11101, IDC_SENSOR_POINT = 11151;
constexpr int32_t IDC_SENSOR_LABEL = 16000, IDC_SENSOR_LOCATION = 12001, IDC_FIELD = 10502, IDC_OPTION_LABEL = 17001;
constexpr int32_t STR_TEMP_ON = 26180, STR_TEMP_OFF = 26181, STR_TEMP_MIN = 26182, STR_TEMP_MAX = 26183;
constexpr int32_t STR_SET_POINT = 26184, STR_SENSOR_POINT = 26191;

// The constant components with their vector button and the three function lists exclude each
// other, so exactly one group is enabled at a time.
void EnableDirectional(HWND dlg)
{
    const bool time = Win_IsDlgButtonChecked(dlg, IDC_TIME) != 0;
    for (int32_t i = 0; i < 3; ++i) {
        Dlg_Enable(dlg, IDC_OPTION_X + i, !time);
        Dlg_Enable(dlg, IDC_FX + i, time);
    }
    Dlg_Enable(dlg, IDC_VECTOR, !time);
}

// The record holds both forms of the direction: value2 for constant components and function2 for
// functions of time. The chosen button decides which is read, and nonzero functions are what marks
// the time form when the dialog opens again.
bool ReadDirectional(HWND dlg, LoadEntryState* b)
{
    LoadRecord r = b->rec.load;
    if (Win_IsDlgButtonChecked(dlg, IDC_TIME) == 0) {
        for (int32_t i = 0; i < 3; ++i)
            if (!Dlg_GetReal(dlg, IDC_OPTION_X + i, &r.value2[i])) return false;
        const double len = std::sqrt(r.value2[0] * r.value2[0] + r.value2[1] * r.value2[1] + r.value2[2] * r.value2[2]);
        // A direction needs some length: (0, 0, 1e-9) is refused, while (0.6, 0, 0.8) has length 1
        // and passes. The components are stored as typed and are not scaled to unit length.
        if (len < VECTOR_LIMIT) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ZERO_VECTOR);
            Dlg_RequestFocus(dlg, IDC_OPTION_X);
            return false;
        }
        // The functions are cleared because a single one left over would make the next opening
        // select the time button.
        for (int32_t& f : r.function2) f = 0;
    } else {
        for (int32_t i = 0; i < 3; ++i) {
            char text[DLG_TEXT_SIZE] = "";
            Dlg_GetText(dlg, IDC_FX + i, text, sizeof text);
            // atoi takes the leading number of the list text and gives 0 for text that does not
            // start with one. A text beginning with 12 gives 12, which is then checked as a
            // function id. Zero skips that check, so a component may go without a function.
            r.function2[i] = std::atoi(text);
            if (r.function2[i] != 0 && !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_FX + i, &r.function2[i]))
                return false;
        }
    }
    b->rec.load = r;
    return true;
}

}  // namespace

intptr_t Load_DirectionalFluxDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        const LoadRecord& r = Load_DialogBlock(dlg)->rec.load;
        Dlg_InitPlacement(dlg, 0, 0);
        bool anyFunction = false;
        for (int32_t i = 0; i < 3; ++i) {
            Dlg_FillEntityComboNone(dlg, IDC_FX + i, DBT_FUNCTION, STR_NONE, r.function2[i]);
            Dlg_SetReal(dlg, IDC_OPTION_X + i, r.value2[i], 0, 0);
            // One function among the three components is enough to open the dialog in the time
            // form.
            anyFunction = anyFunction || r.function2[i] != 0;
        }
        Win_CheckRadioButton(dlg, IDC_OPTION_CONSTANT, IDC_TIME, anyFunction ? IDC_TIME : IDC_OPTION_CONSTANT);
        // With no function in the model there is nothing to choose, so the time button is
        // disabled.
        Dlg_Enable(dlg, IDC_TIME, !Id_IsNone(Db_NextId(0, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)));
        EnableDirectional(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadDirectional(dlg, Load_DialogBlock(dlg))) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_OPTION_CONSTANT || id == IDC_TIME) {
            EnableDirectional(dlg);
        } else if (id == IDC_VECTOR) {
            double base[3] = {0, 0, 0}, dir[3] = {0, 0, 1}, length = 1.0;
            // The vector dialog returns a direction and a length, and the fields take their
            // product: direction (0, 0, 1) with length 2.5 gives 0, 0, 2.5. The base point is
            // needed only for the call. On cancel the fields stay as they are.
            if (Dlg_DefineVector(dlg, STR_VECTOR_PROMPT, false, &length, base, dir))
                for (int32_t i = 0; i < 3; ++i) Dlg_SetReal(dlg, IDC_OPTION_X + i, dir[i] * length, 0, 0);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Load_RunDirectionalFluxDlg(HWND parent, LoadEntryState* block)
{
    return Dlg_ModalParam(parent, DLG_DIRECTIONAL, Load_DirectionalFluxDlgProc, reinterpret_cast<LPARAM>(block));
}

namespace {

// Number of interpolation rows in use: four for a surface and two for anything else. The filling,
// enabling and reading loops all take their limit from here, so they agree on which rows count.
int32_t CornersOf(const LoadEntryState& b) { return b.entityType == DBT_SURFACE ? 4 : 2; }
bool Geometry(const LoadEntryState& b)
{
    return b.entityType == DBT_POINT || b.entityType == DBT_CURVE || b.entityType == DBT_SURFACE;
}
// Field of corner row n (0..3), column c (0 X, 1 Y, 2 Z).
int32_t CornerField(int32_t n, int32_t c) { return IDC_CORNER_X + 10 * c + n; }

}  // namespace

// Works in two parts: first the input fields of the selected method, then the method buttons that
// the entity type permits. It runs on opening and again at each click on a method button, as both
// parts depend on the current method.
void Load_AdvancedDlgEnable(HWND dlg)
{
    const LoadEntryState* b = Load_DialogBlock(dlg);
    const int32_t m = Dlg_GetRadio(dlg, IDC_OPTION_METHOD, IDC_OPTION_METHOD + 3, 0);
    Dlg_Enable(dlg, IDC_EQUATION, m == LOAD_MULT_EQUATION);
    Dlg_Enable(dlg, IDC_OPTION_FUNCTION, m == LOAD_MULT_FUNCTION);
    for (int32_t n = 0; n < 4; ++n) {
        const bool on = m == LOAD_MULT_INTERPOLATION && n < CornersOf(*b);
        Dlg_Enable(dlg, IDC_LOCATE + n, on);
        for (int32_t c = 0; c < 3; ++c) Dlg_Enable(dlg, CornerField(n, c), on);
        Dlg_Enable(dlg, IDC_CORNER_VALUE + n, on);
    }
    bool functionOn = true, interpolationOn = true, equationOn = true;
    // On a point, the function and interpolation buttons are off while the method is none or
    // equation. A record that already holds one of those two methods keeps both buttons enabled
    // until another method is picked.
    if (b->entityType == DBT_POINT && (m == LOAD_MULT_NONE || m == LOAD_MULT_EQUATION))
        functionOn = interpolationOn = false;
    if (b->entityType == DBT_SURFACE) functionOn = interpolationOn = false;
    // Loads that are not on a point, curve or surface lose all three multiplier buttons once the
    // method is none. While such a load still has a method, the buttons stay enabled so that it
    // can be changed or removed.
    if (!Geometry(*b) && m == LOAD_MULT_NONE) functionOn = interpolationOn = equationOn = false;
    Dlg_Enable(dlg, IDC_OPTION_METHOD + 1, equationOn);
    Dlg_Enable(dlg, IDC_OPTION_METHOD + 2, functionOn);
    Dlg_Enable(dlg, IDC_OPTION_METHOD + 3, interpolationOn);
}

// Reads the variable name and then only the fields of the selected method, so the data of the
// other methods stays in the record. Switching from equation to function, for instance, keeps the
// equation text.
bool Load_ReadAdvancedDlg(HWND dlg)
{
    LoadEntryState* b = Load_DialogBlock(dlg);
    GeometryLoadRecord g = b->rec;
    // The button's offset is stored directly as the method, so the order of the four buttons must
    // match the LOAD_MULT_ values.
    g.multMethod = Dlg_GetRadio(dlg, IDC_OPTION_METHOD, IDC_OPTION_METHOD + 3, 0);
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, IDC_ID_VARIABLE, text, sizeof text);
    // snprintf cuts text that is longer than the record's field and still ends it with a null.
    std::snprintf(g.idVariable, sizeof g.idVariable, "%s", text);
    if (g.multMethod == LOAD_MULT_EQUATION) {
        // The buffer still holds the variable name, which must not pass for the equation if
        // nothing is read.
        text[0] = '\0';
        Dlg_GetText(dlg, IDC_EQUATION, text, sizeof text);
        std::snprintf(g.equation, sizeof g.equation, "%s", text);
    } else if (g.multMethod == LOAD_MULT_FUNCTION) {
        if (!Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_OPTION_FUNCTION, &g.multFunction)) return false;
    } else if (g.multMethod == LOAD_MULT_INTERPOLATION) {
        const int32_t n = CornersOf(*b);
        bool anyValue = false;
        for (int32_t k = 0; k < n; ++k) {
            for (int32_t c = 0; c < 3; ++c)
                if (!Dlg_GetReal(dlg, CornerField(k, c), &g.corner[k][c])) return false;
            if (!Dlg_GetReal(dlg, IDC_CORNER_VALUE + k, &g.cornerValue[k])) return false;
            anyValue = anyValue || std::fabs(g.cornerValue[k]) > OPTION_ZERO_LIMIT;
        }
        // One value above the limit in size is enough. Values 0 and 5 pass, since a load may fall
        // to zero at one end, but 0 and 0 would give no load at all.
        if (!anyValue) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ZERO_LOAD);
            Dlg_RequestFocus(dlg, IDC_CORNER_VALUE);
            return false;
        }
        // Compares each pair of rows once: one pair for two rows, six for four. Two rows coincide
        // when X, Y and Z all agree within the limit; a difference in one coordinate makes them
        // distinct. Interpolation needs distinct locations to have a distance to work over.
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i + 1; j < n; ++j) {
                bool same = true;
                for (int32_t c = 0; c < 3; ++c)
                    same = same && std::fabs(g.corner[i][c] - g.corner[j][c]) <= OPTION_ZERO_LIMIT;
                if (same) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_LOCATIONS_COINCIDENT);
                    Dlg_RequestFocus(dlg, CornerField(0, 0));
                    return false;
                }
            }
    }
    b->rec = g;
    return true;
}

intptr_t Load_AdvancedDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        const LoadEntryState* b = Load_DialogBlock(dlg);
        const GeometryLoadRecord& g = b->rec;
        Dlg_InitPlacement(dlg, 0, 0);
        // A method outside 0 to 3 has no button and is shown as none.
        int32_t m = g.multMethod >= 0 && g.multMethod <= 3 ? g.multMethod : 0;
        // The enabling routine turns off the function and interpolation buttons for a surface, so
        // neither may start out selected.
        if (b->entityType == DBT_SURFACE && (m == LOAD_MULT_FUNCTION || m == LOAD_MULT_INTERPOLATION))
            m = LOAD_MULT_NONE;
        Win_CheckRadioButton(dlg, IDC_OPTION_METHOD, IDC_OPTION_METHOD + 3, IDC_OPTION_METHOD + m);
        Win_SetDlgItemText(dlg, IDC_ID_VARIABLE, g.idVariable);
        Win_SetDlgItemText(dlg, IDC_EQUATION, g.equation);
        Dlg_FillEntityComboNone(dlg, IDC_OPTION_FUNCTION, DBT_FUNCTION, STR_NONE, g.multFunction);
        for (int32_t k = 0; k < CornersOf(*b); ++k) {
            for (int32_t c = 0; c < 3; ++c) Dlg_SetReal(dlg, CornerField(k, c), g.corner[k][c], 0, 0);
            Dlg_SetReal(dlg, IDC_CORNER_VALUE + k, g.cornerValue[k], 0, 0);
        }
        // The variable name can be edited only for loads that are not on geometry. This does not
        // depend on the method, so it is set once here and not in the enabling routine.
        Dlg_Enable(dlg, IDC_ID_VARIABLE, !Geometry(*b));
        Load_AdvancedDlgEnable(dlg);
        Dlg_FocusControl(dlg, IDC_OPTION_METHOD);
        // Returning 0 tells Windows to leave the focus on the control chosen in the line above; 1
        // would let it set the default focus.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Load_ReadAdvancedDlg(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_OPTION_METHOD && id <= IDC_OPTION_METHOD + 3) {
            Load_AdvancedDlgEnable(dlg);
        } else if (id >= IDC_LOCATE && id <= IDC_LOCATE + 3) {
            // The locate buttons are numbered by row, so the offset gives the row to fill. The
            // dialog starts from the row's present coordinates, and once it is accepted the focus
            // moves on to that row's value, the next thing to enter.
            const int32_t n = id - IDC_LOCATE;
            double p[3] = {0, 0, 0};
            for (int32_t c = 0; c < 3; ++c) Dlg_GetReal(dlg, CornerField(n, c), &p[c]);
            if (Dlg_Locate(dlg, 0, STR_LOCATE_PROMPT, &p[0], &p[1], &p[2], nullptr)) {
                for (int32_t c = 0; c < 3; ++c) Dlg_SetReal(dlg, CornerField(n, c), p[c], 0, 0);
                Dlg_FocusControl(dlg, IDC_CORNER_VALUE + n);
            }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Load_RunAdvancedDlg(HWND parent, LoadEntryState* block)
{
    return Dlg_ModalParam(parent, DLG_ADVANCED, Load_AdvancedDlgProc, reinterpret_cast<LPARAM>(block));
}

namespace {

// Kinds whose sensor is a node; the others name a point.
bool SensorIsNode(int32_t kind)
{
    return kind == LOAD_NODAL_HEAT_FLUX || kind == LOAD_NODAL_HEAT_GEN || kind == LOAD_ELEM_HEAT_FLUX ||
           kind == LOAD_ELEM_HEAT_GEN;
}

}  // namespace

// Type 0 shows on and off temperatures, type 1 minimum and maximum, and type 2 a set point. The
// set point shares the second field, so that field is enabled for all types. The first field is
// off for type 2, which uses the fifth and sixth instead.
void Load_ThermostatDlgEnable(HWND dlg)
{
    const int32_t type = Dlg_GetRadio(dlg, IDC_OPTION_TYPE, IDC_OPTION_TYPE + 2, 0);
    const bool steady = type == 2;
    Dlg_SetResText(dlg, IDC_OPTION_LABEL, type == 1 ? STR_TEMP_MIN : STR_TEMP_ON);
    Dlg_SetResText(dlg, IDC_OPTION_LABEL + 1, steady ? STR_SET_POINT : (type == 1 ? STR_TEMP_MAX : STR_TEMP_OFF));
    Dlg_Enable(dlg, IDC_OPTION_LABEL, !steady);
    Dlg_Enable(dlg, IDC_FIELD, !steady);
    for (int32_t k = 4; k <= 5; ++k) {
        Dlg_Enable(dlg, IDC_OPTION_LABEL + k, steady);
        Dlg_Enable(dlg, IDC_FIELD + k, steady);
    }
}

intptr_t Load_ThermostatDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        const LoadEntryState* b = Load_DialogBlock(dlg);
        const LoadRecord& r = b->rec.load;
        Dlg_InitPlacement(dlg, 0, 0);
        // The record codes 1, 2 and 4 stand for buttons 0, 1 and 2, and any other code falls back
        // to button 0. The OK branch makes the reverse conversion, so the two must change
        // together.
        const int32_t type = r.option[2] == 2 ? 1 : (r.option[2] == 4 ? 2 : 0);
        Win_CheckRadioButton(dlg, IDC_OPTION_TYPE, IDC_OPTION_TYPE + 2, IDC_OPTION_TYPE + type);
        // The order of both arrays is the order of the six fields on screen: value[1] to value[3],
        // then value2[0] to value2[2]. The OK branch reads the fields back into the same places.
        const double edit[6] = {r.value[1], r.value[2], r.value[3], r.value2[0], r.value2[1], r.value2[2]};
        // When editedEntity is 0, the last four fields start from fixed defaults 0, 1, 1 and 0 and
        // not from the record.
        const double fresh[6] = {r.value[1], r.value[2], 0.0, 1.0, 1.0, 0.0};
        for (int32_t k = 0; k < 6; ++k)
            Dlg_SetReal(dlg, IDC_FIELD + k, b->editedEntity != 0 ? edit[k] : fresh[k], 0, 0);
        const bool node = SensorIsNode(r.kind);
        HWND nodeField = Win_GetDlgItem(dlg, IDC_SENSOR_NODE), pointField = Win_GetDlgItem(dlg, IDC_SENSOR_POINT);
        // The node and point fields serve the same purpose, so just one of them is shown, by the
        // load's kind. The location button goes with the point field.
        if (nodeField != 0) Win_ShowWindow(nodeField, node ? SW_SHOW : SW_HIDE);
        if (pointField != 0) Win_ShowWindow(pointField, node ? SW_HIDE : SW_SHOW);
        HWND locate = Win_GetDlgItem(dlg, IDC_SENSOR_LOCATION);
        if (locate != 0) Win_ShowWindow(locate, node ? SW_HIDE : SW_SHOW);
        if (!node) Dlg_SetResText(dlg, IDC_SENSOR_LABEL, STR_SENSOR_POINT);
        if (b->editedEntity != 0 && r.entity2 != 0)
            Dlg_SetInt(dlg, node ? IDC_SENSOR_NODE : IDC_SENSOR_POINT, r.entity2);
        Load_ThermostatDlgEnable(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        LoadEntryState* b = Load_DialogBlock(dlg);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            LoadRecord r = b->rec.load;
            const int32_t type = Dlg_GetRadio(dlg, IDC_OPTION_TYPE, IDC_OPTION_TYPE + 2, 0);
            bool ok = true;
            if (type == 2) {
                // Only the enabled fields are read. Type 2 leaves value[1] alone, and the other
                // types leave value2[1] and value2[2] alone.
                ok = Dlg_GetReal(dlg, IDC_FIELD + 4, &r.value2[1]) && Dlg_GetReal(dlg, IDC_FIELD + 5, &r.value2[2]);
                r.option[2] = 4;
            } else {
                ok = Dlg_GetReal(dlg, IDC_FIELD, &r.value[1]);
                r.option[2] = type == 1 ? 2 : 1;
            }
            // Each && stops at the first field that fails, so later fields are not read after a
            // refusal.
            ok = ok && Dlg_GetReal(dlg, IDC_FIELD + 1, &r.value[2]) && Dlg_GetReal(dlg, IDC_FIELD + 2, &r.value[3]) &&
                 Dlg_GetReal(dlg, IDC_FIELD + 3, &r.value2[0]);
            const bool node = SensorIsNode(r.kind);
            // The sensor is required, and its id is looked up as a node or a point by the same
            // test that chose the visible field. Both kinds of id go into entity2, so the load's
            // kind is needed to tell which one it is.
            ok = ok && Dlg_GetEntityId(0, node ? DBT_NODE : DBT_POINT, SET_MAIN, dlg,
                                       node ? IDC_SENSOR_NODE : IDC_SENSOR_POINT, &r.entity2);
            if (ok) {
                b->rec.load = r;
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_OPTION_TYPE && id <= IDC_OPTION_TYPE + 2) {
            Load_ThermostatDlgEnable(dlg);
        } else if (id == IDC_SENSOR_LOCATION) {
            int32_t point = 0;
            // The point field changes only when the point dialog succeeds and gives a positive id.
            if (Ent_EditPoint(dlg, -1, &point) && point > 0) Dlg_SetInt(dlg, IDC_SENSOR_POINT, point);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Load_RunThermostatDlg(HWND parent, LoadEntryState* block)
{
    return Dlg_ModalParam(parent, DLG_THERMOSTAT, Load_ThermostatDlgProc, reinterpret_cast<LPARAM>(block));
}

// The load definition dialog.
#include "loads/loads/cmd/load_define_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/variable_record.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/util/expr_eval.h"
#include "input/plane_dialog.h"
#include "input/vector_dialog.h"
#include "loads/kind_range.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads/load_kinds.h"
#include "loads/loads/cmd/load_option_dlgs.h"
#include "loads/loads/load_messages.h"
#include "loads/loads_hooks.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

constexpr int32_t IDC_SET_ID = 30000, IDC_SET_TITLE = 30001, IDC_HINT = 30003, IDC_COLOR = 11501;
constexpr int32_t IDC_PALETTE = 12502, IDC_LAYER = 11503, IDC_CSYS = 19501, IDC_DIR = 14001, IDC_SPECIFY = 12001;
constexpr int32_t IDC_CONSTANT = 14101, IDC_VARIABLE = 14102, IDC_ADVANCED = 12002, IDC_COMPONENT = 13101;
constexpr int32_t IDC_LABEL = 17000, IDC_VALUE = 10501, IDC_FUNCTION = 19528, IDC_MATERIAL = 19506;
constexpr int32_t IDC_MASTER = 14201, IDC_SLAVE = 14202, IDC_AXIS = 14301, IDC_OPTION = 13001;
constexpr int32_t IDC_MIDSIDE = 13004, IDC_BACK_FACE = 13005, IDC_HEAD_VALUE = 16005, IDC_HEAD_FUNCTION = 16006;
constexpr int32_t COLOR_MAX = 30588;
constexpr int32_t STR_COMPONENT_LABELS = 21886, STR_MAGNITUDE = 21910, STR_PHASE = 21672, STR_MAG_ONLY = 21911;
constexpr int32_t STR_NORMAL_FACE = 21912, STR_COMPONENTS = 21913, STR_ON_ELEMENT = 21920, STR_TEMPERATURE = 20580;
constexpr int32_t STR_PERIODIC = 26175, STR_THERMOSTAT = 26176, STR_FLUX = 21272, STR_GENERATION = 21271;
constexpr int32_t STR_VALUE = 22527, STR_CURVE_ID = 22704, STR_END_A = 21445, STR_END_B = 21446;
constexpr int32_t STR_PRESSURE = 21870, STR_CORNER = 21915, STR_AT_CORNERS = 21919, STR_ABSORPTIVITY = 21421;
constexpr int32_t STR_DIRECTIONAL = 21418, STR_COEFFICIENT = 20816, STR_FORCED = 21419, STR_FLOW_RATE = 21422;
constexpr int32_t STR_DIAMETER = 21436, STR_AREA_FACTOR = 21799, STR_NO_ADVECTION = 21808;
constexpr int32_t STR_NO_CONVECTION = 21809, STR_FLOW_HINT = 21926, STR_PERIODIC_TEMP = 26187;
constexpr int32_t STR_VIEW_FACTOR = 21291;
constexpr int32_t STR_ENCLOSURE = 21420, STR_CAN_SHADE = 21806, STR_CAN_BE_SHADED = 21807;
constexpr int32_t STR_CAVITY_HINT = 21927, STR_SOLVE_RADIATION = 26256;
constexpr int32_t STR_COATING = 26257, STR_PLANE_PROMPT = 21923;
constexpr int32_t STR_CURVE_PROMPT = 21921, STR_SURFACE_PROMPT = 21922;
constexpr int32_t MSG_NO_DIRECTION = 10957, MSG_NO_KIND = 10958, MSG_BOTH_DISABLED = 10898;

bool Thermal() { return Loads_Settings().ThermOnly == 2; }
bool IsButtonSet(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }
// A control the user can work: shown and enabled.
bool On(HWND dlg, int32_t id)
{
    HWND h = Win_GetDlgItem(dlg, id);
    return h != 0 && Win_IsWindowVisible(h) && Win_IsWindowEnabled(h);
}
void ShowControl(HWND dlg, int32_t id, bool show)
{
    HWND h = Win_GetDlgItem(dlg, id);
    if (h != 0) Win_ShowWindow(h, show ? SW_SHOW : SW_HIDE);
}
void Label(HWND dlg, int32_t id, int32_t msg) { Dlg_SetResText(dlg, id, msg); }

bool Directional(int32_t twin) { return KindIn(twin, LOAD_FORCE, LOAD_ROT_ACCELERATION); }
bool ConvectionOrRadiation(int32_t kind)
{
    return kind == LOAD_CONVECTION || kind == LOAD_RADIATION ||
           KindIn(kind, LOAD_CURVE_CONVECTION, LOAD_CURVE_RADIATION) ||
           KindIn(kind, LOAD_SURFACE_CONVECTION, LOAD_SURFACE_RADIATION);
}
// Convection and radiation kinds whose options 2 and 3 carry a normal-mode bit.
bool NormalModeBits(int32_t kind)
{
    return kind == LOAD_CONVECTION || kind == LOAD_RADIATION || kind == LOAD_CURVE_RADIATION ||
           kind == LOAD_SURFACE_RADIATION;
}
bool ConstantOnly(int32_t kind)
{
    for (int32_t k :
         {LOAD_CURVE_FORCE, LOAD_CURVE_FORCE_PER_LENGTH, LOAD_CURVE_MOMENT, LOAD_CURVE_MOMENT_PER_LENGTH,
          LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX_PER_LENGTH, LOAD_SURFACE_FORCE, LOAD_SURFACE_FORCE_PER_AREA,
          LOAD_SURFACE_MOMENT, LOAD_SURFACE_MOMENT_PER_AREA, LOAD_SURFACE_HEAT_FLUX, LOAD_SURFACE_HEAT_FLUX_PER_AREA})
        if (k == kind) return true;
    return false;
}
bool MidsideOffered(int32_t kind)
{
    for (int32_t k :
         {LOAD_CURVE_FORCE, LOAD_CURVE_FORCE_PER_LENGTH, LOAD_CURVE_MOMENT, LOAD_CURVE_MOMENT_PER_LENGTH,
          LOAD_SURFACE_FORCE, LOAD_SURFACE_FORCE_PER_AREA, LOAD_SURFACE_MOMENT, LOAD_SURFACE_MOMENT_PER_AREA})
        if (k == kind) return true;
    for (int32_t k : {LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX_PER_LENGTH, LOAD_SURFACE_HEAT_FLUX,
                      LOAD_SURFACE_HEAT_FLUX_PER_AREA})
        if (k == kind) return !Thermal();
    return false;
}
bool ElementTwin(int32_t kind) { return KindIn(Load_KindTwin(kind), LOAD_ELEMENT_FIRST, LOAD_ELEMENT_LAST); }

bool ModelHas(int32_t type)
{
    return Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) != 0 &&
           !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
}

// Row i (0..4): label, value field and, with fn, the function combo.
void Row(HWND dlg, int32_t i, int32_t msg, bool fn)
{
    ShowControl(dlg, IDC_LABEL + i, true);
    Label(dlg, IDC_LABEL + i, msg);
    ShowControl(dlg, IDC_VALUE + i, true);
    Dlg_Enable(dlg, IDC_VALUE + i, true);
    ShowControl(dlg, IDC_FUNCTION + i, fn);
    Dlg_Enable(dlg, IDC_FUNCTION + i, fn);
}

void ShowOptionBox(HWND dlg, int32_t i, int32_t msg)
{
    ShowControl(dlg, IDC_OPTION + i, true);
    Dlg_Enable(dlg, IDC_OPTION + i, true);
    Label(dlg, IDC_OPTION + i, msg);
}

int32_t CheckedDirection(HWND dlg)
{
    for (int32_t i = 0; i < 5; ++i)
        if (IsButtonSet(dlg, IDC_DIR + i)) return i;
    return 0;
}

void FillFunctions(HWND dlg, const LoadEntryState* b)
{
    for (int32_t i = 0; i < LOAD_VALUE_ROWS; ++i)
        Dlg_FillEntityComboNone(dlg, IDC_FUNCTION + i, DBT_FUNCTION, STR_NONE, b->rec.load.function[i]);
}

void InitDialog(HWND dlg, LoadEntryState* b)
{
    Load_AttachBlock(dlg, reinterpret_cast<LPARAM>(b));
    Dlg_InitPlacement(dlg, 0, 0);
    LoadRecord& r = b->rec.load;
    // The caption names the entity type, and in edit mode the edited entity.
    char templ[160] = "", name[21] = "", caption[240] = "";
    Win_GetWindowText(dlg, templ, sizeof templ);
    Entities_TypeName(b->entityType, name);
    char base[200];
    std::snprintf(base, sizeof base, templ, name);
    if (b->editedEntity != 0)
        std::snprintf(caption, sizeof caption, "%s (%s %ld)", base, name, static_cast<long>(b->editedEntity));
    else std::snprintf(caption, sizeof caption, "%s", base);
    Win_SetWindowText(dlg, caption);
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    Dlg_SetInt(dlg, IDC_SET_ID, set);
    LoadSetRecord ls{};
    int32_t at = set;
    if (Db_Read(at, &ls)) Dlg_SetTitle(dlg, IDC_SET_TITLE, ls.title);
    Dlg_FillEntityCombo(dlg, IDC_CSYS, DBT_CSYS);
    Dlg_SetEntityTitle(dlg, IDC_CSYS, DBT_CSYS, SET_MAIN, r.csys);
    FillFunctions(dlg, b);
    for (int32_t i = 0; i < LOAD_VALUE_ROWS; ++i) {
        if (!b->constant && b->valueText[i][0] != '\0') Win_SetDlgItemText(dlg, IDC_VALUE + i, b->valueText[i]);
        else Dlg_SetReal(dlg, IDC_VALUE + i, r.value[i], 0, 0);
    }
    Dlg_FillEntityCombo(dlg, IDC_MATERIAL, DBT_MATERIAL);
    Dlg_SetInt(dlg, IDC_COLOR, r.color);
    Dlg_SetInt(dlg, IDC_LAYER, r.layer);
    b->enteredDirMethod = b->rec.dirMethod;
    const int32_t dm = b->rec.dirMethod >= 0 && b->rec.dirMethod <= 4 ? b->rec.dirMethod : 0;
    Win_CheckRadioButton(dlg, IDC_DIR, IDC_DIR + 4, IDC_DIR + dm);
    Win_CheckRadioButton(dlg, IDC_CONSTANT, IDC_VARIABLE,
                         b->rec.multMethod != 0 || !b->constant ? IDC_VARIABLE : IDC_CONSTANT);
    Win_CheckRadioButton(dlg, IDC_MASTER, IDC_SLAVE, r.option[0] != 0 ? IDC_MASTER : IDC_SLAVE);
    Win_CheckRadioButton(dlg, IDC_AXIS, IDC_AXIS + 2, IDC_AXIS + (r.option[1] <= 2 ? r.option[1] : 0));
    const int32_t twin = Load_KindTwin(r.kind);
    for (int32_t i = 0; i < 3; ++i) {
        bool on = LoadRec_ComponentOn(r, i);
        if (b->editedEntity == 0)
            on = twin == LOAD_FORCE || twin == LOAD_MOMENT || KindIn(twin, LOAD_VELOCITY, LOAD_ROT_ACCELERATION);
        Win_CheckDlgButton(dlg, IDC_COMPONENT + i, on ? 1 : 0);
    }
    if (r.kind == LOAD_CONVECTION || r.kind == LOAD_RADIATION || r.kind == LOAD_CURVE_RADIATION ||
        r.kind == LOAD_SURFACE_RADIATION) {
        if (r.kind == LOAD_CONVECTION && Thermal()) r.option[0] = 0;
        Win_CheckDlgButton(dlg, IDC_OPTION, r.option[0] != 0);
        const uint8_t bit = Thermal() ? 2 : 1;
        Win_CheckDlgButton(dlg, IDC_OPTION + 1, (r.option[1] & bit) != 0);
        Win_CheckDlgButton(dlg, IDC_OPTION + 2, (r.option[2] & bit) != 0);
    } else {
        for (int32_t i = 0; i < 3; ++i) Win_CheckDlgButton(dlg, IDC_OPTION + i, r.option[i] != 0);
    }
    if (Thermal() && ConvectionOrRadiation(r.kind) && r.option[2] != 0)
        Dlg_SetEntityTitle(dlg, IDC_MATERIAL, DBT_MATERIAL, SET_MAIN, r.entity2);
    Win_CheckDlgButton(dlg, IDC_MIDSIDE, b->rec.midsideAdjust != 0);
    Win_CheckDlgButton(dlg, IDC_BACK_FACE,
                       LoadRec_Face(r) == 2 && (r.kind == LOAD_SURFACE_CONVECTION || r.kind == LOAD_SURFACE_RADIATION));
    Load_FillKindList(dlg, b->entityType, r.kind, b);
    Load_DefineDlgEnable(dlg, b->entityType);
    Dlg_FocusControl(dlg, LOAD_KIND_LIST);
}

// The direction data of the checked method, asked with the dialog hidden.
void SpecifyDirection(HWND dlg, LoadEntryState* b)
{
    const int32_t method = CheckedDirection(dlg);
    b->enteredDirMethod = method;
    Win_ShowWindow(dlg, SW_HIDE);
    GeometryLoadRecord& g = b->rec;
    if (method == LOAD_DIR_VECTOR) {
        double length = 1.0;
        Dlg_DefineVector(dlg, STR_VECTOR_PROMPT, true, &length, g.dirBase, g.dirVector);
    } else if (method == LOAD_DIR_PLANE) {
        double axis[3] = {1, 0, 0};
        Dlg_DefinePlane(dlg, STR_PLANE_PROMPT, g.dirBase, g.dirVector, axis);
    } else if (method == LOAD_DIR_CURVE || method == LOAD_DIR_SURFACE) {
        const int32_t type = method == LOAD_DIR_CURVE ? DBT_CURVE : DBT_SURFACE;
        const int32_t id = Dlg_SelectEntity(dlg, type, method == LOAD_DIR_CURVE ? STR_CURVE_PROMPT : STR_SURFACE_PROMPT,
                                            0, g.dirEntity, 0);
        if (id > 0) g.dirEntity = id;
    }
    Win_ShowWindow(dlg, SW_SHOW);
}

// A function combo: 0 (None) or an existing function.
bool ReadFunction(HWND dlg, int32_t id, int32_t* function)
{
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, id, text, sizeof text);
    *function = std::atoi(text);
    if (*function == 0) return true;
    return Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, id, function);
}

// Every row, component, option and extra control hidden, the headings shown and the hint cleared:
// what a kind shows is then switched on from nothing.
void LoadDlg_HideEntryControls(HWND dlg)
{
    for (int32_t i = 0; i < LOAD_VALUE_ROWS; ++i) {
        ShowControl(dlg, IDC_LABEL + i, false);
        ShowControl(dlg, IDC_VALUE + i, false);
        ShowControl(dlg, IDC_FUNCTION + i, false);
    }
    for (int32_t i = 0; i < 3; ++i) ShowControl(dlg, IDC_COMPONENT + i, false);
    for (int32_t id : {IDC_OPTION, IDC_OPTION + 1, IDC_OPTION + 2, IDC_MIDSIDE, IDC_BACK_FACE, IDC_MATERIAL, IDC_MASTER,
                       IDC_SLAVE, IDC_AXIS, IDC_AXIS + 1, IDC_AXIS + 2})
        ShowControl(dlg, id, false);
    ShowControl(dlg, IDC_HEAD_VALUE, true);
    ShowControl(dlg, IDC_HEAD_FUNCTION, true);
    Win_SetDlgItemText(dlg, IDC_HINT, "");
}

// Direction: components or a method for directional kinds, one fixed choice for the others.
void LoadDlg_EnableDirection(HWND dlg, int32_t kind, int32_t twin)
{
    if (Directional(twin)) {
        Label(dlg, IDC_DIR, STR_COMPONENTS);
        Dlg_Enable(dlg, IDC_DIR, true);
        Dlg_Enable(dlg, IDC_DIR + 1, true);
        Dlg_Enable(dlg, IDC_DIR + 2, ModelHas(DBT_CURVE));
        Dlg_Enable(dlg, IDC_DIR + 3, true);
        Dlg_Enable(dlg, IDC_DIR + 4, ModelHas(DBT_SURFACE));
    } else {
        Label(dlg, IDC_DIR,
              kind == LOAD_PRESSURE || kind == LOAD_CURVE_PRESSURE || kind == LOAD_SURFACE_PRESSURE ? STR_NORMAL_FACE
              : ElementTwin(kind)                                                                   ? STR_ON_ELEMENT
                                                                                                    : STR_MAG_ONLY);
        Win_CheckRadioButton(dlg, IDC_DIR, IDC_DIR + 4, IDC_DIR);
        for (int32_t i = 1; i < 5; ++i) Dlg_Enable(dlg, IDC_DIR + i, false);
    }
}

// The direction's specify button and system, constant or variable, and the midside choice.
void LoadDlg_EnableMethodControls(HWND dlg, int32_t kind, int32_t entityType, bool separator, int32_t method)
{
    const bool geometry = entityType == DBT_POINT || entityType == DBT_CURVE || entityType == DBT_SURFACE;
    const bool components = method == LOAD_DIR_COMPONENTS;
    Dlg_Enable(dlg, IDC_SPECIFY,
               !separator && !components && !(entityType == DBT_CURVE && method == LOAD_DIR_CURVE) &&
                   !(entityType == DBT_SURFACE && method == LOAD_DIR_SURFACE));
    Dlg_Enable(dlg, IDC_CSYS, !separator && (components || geometry));
    if (ConstantOnly(kind)) Win_CheckRadioButton(dlg, IDC_CONSTANT, IDC_VARIABLE, IDC_CONSTANT);
    Dlg_Enable(dlg, IDC_CONSTANT, !separator && !ConstantOnly(kind));
    Dlg_Enable(dlg, IDC_VARIABLE, !separator && !ConstantOnly(kind));
    Dlg_Enable(dlg, IDC_ADVANCED, !separator && IsButtonSet(dlg, IDC_VARIABLE));
    if (MidsideOffered(kind)) {
        ShowControl(dlg, IDC_MIDSIDE, true);
        Dlg_Enable(dlg, IDC_MIDSIDE, true);
    }
}

// The three option boxes as checked when the rows are laid out.
struct LoadDlgOptions {
    bool o1, o2, o3;
};

void LoadDlg_HideValueHeadings(HWND dlg)
{
    ShowControl(dlg, IDC_HEAD_VALUE, false);
    ShowControl(dlg, IDC_HEAD_FUNCTION, false);
}

// Periodic and thermostat of the thermal mode: each hides the other.
void LoadDlg_ShowPeriodicThermostat(HWND dlg, bool thermal, const LoadDlgOptions& o)
{
    if (!thermal) return;
    if (!o.o3) ShowOptionBox(dlg, 1, STR_PERIODIC);
    if (!o.o2) ShowOptionBox(dlg, 2, STR_THERMOSTAT);
    if (o.o2 && !o.o3) Row(dlg, 4, STR_PHASE, true);
}

// A directional kind: three components each switched on by its box, or one magnitude; then the phase.
void LoadDlg_ShowDirectionalRows(HWND dlg, int32_t twin, bool components)
{
    if (components) {
        for (int32_t i = 0; i < 3; ++i) {
            ShowControl(dlg, IDC_COMPONENT + i, true);
            Dlg_Enable(dlg, IDC_COMPONENT + i, true);
            Label(dlg, IDC_COMPONENT + i, STR_COMPONENT_LABELS + 3 * (twin - 1) + i);
            ShowControl(dlg, IDC_VALUE + i, true);
            Dlg_Enable(dlg, IDC_VALUE + i, IsButtonSet(dlg, IDC_COMPONENT + i));
            ShowControl(dlg, IDC_FUNCTION + i, true);
            Dlg_Enable(dlg, IDC_FUNCTION + i, IsButtonSet(dlg, IDC_COMPONENT + i));
        }
    } else {
        Row(dlg, 0, STR_MAGNITUDE, true);
    }
    Row(dlg, 4, STR_PHASE, true);
}

// A heat flux on elements: optionally directional with absorptivity and temperature.
void LoadDlg_ShowHeatFluxRows(HWND dlg, bool thermal, const LoadDlgOptions& o)
{
    Row(dlg, 0, STR_FLUX, true);
    if (!(thermal && o.o3)) ShowOptionBox(dlg, 0, STR_DIRECTIONAL);
    if (o.o1 && !(thermal && o.o3)) {
        Row(dlg, 1, STR_ABSORPTIVITY, true);
        Row(dlg, 2, STR_TEMPERATURE, false);
    }
    if (thermal) {
        if (!o.o3) ShowOptionBox(dlg, 1, STR_PERIODIC);
        if (!o.o1 && !o.o2) ShowOptionBox(dlg, 2, STR_THERMOSTAT);
        if (o.o2 && !o.o3) Row(dlg, 4, STR_PHASE, true);
    }
}

// Convection: coefficient and temperature, forced flow outside the thermal mode, a fluid material in it.
void LoadDlg_ShowConvectionRows(HWND dlg, int32_t kind, bool thermal, const LoadDlgOptions& o)
{
    if (!thermal && kind == LOAD_CONVECTION) {
        ShowOptionBox(dlg, 0, STR_FORCED);
        if (o.o1) {
            Row(dlg, 0, STR_FLOW_RATE, false);
            Row(dlg, 1, STR_DIAMETER, false);
            if (!o.o2) Row(dlg, 2, STR_TEMPERATURE, true);
            else Row(dlg, 3, STR_AREA_FACTOR, false);
            ShowOptionBox(dlg, 1, STR_NO_ADVECTION);
            ShowOptionBox(dlg, 2, STR_NO_CONVECTION);
            Dlg_SetResText(dlg, IDC_HINT, STR_FLOW_HINT);
        } else {
            Row(dlg, 0, STR_COEFFICIENT, true);
            Row(dlg, 2, STR_TEMPERATURE, true);
        }
        return;
    }
    Row(dlg, 0, STR_COEFFICIENT, true);
    Row(dlg, 2, STR_TEMPERATURE, true);
    if (!thermal) return;
    ShowOptionBox(dlg, 1, STR_PERIODIC_TEMP);
    ShowOptionBox(dlg, 2, STR_FLUID_MATERIAL);
    if (o.o2) Row(dlg, 4, STR_PHASE, true);
    if (o.o3) {
        ShowControl(dlg, IDC_VALUE, false);
        ShowControl(dlg, IDC_FUNCTION, false);
        ShowControl(dlg, IDC_MATERIAL, true);
        Dlg_Enable(dlg, IDC_MATERIAL, true);
        Label(dlg, IDC_LABEL, STR_FLUID_MATERIAL);
    }
    if (kind == LOAD_SURFACE_CONVECTION) {
        ShowControl(dlg, IDC_BACK_FACE, true);
        Dlg_Enable(dlg, IDC_BACK_FACE, true);
    }
}

// Radiation: emissivity, absorptivity, temperature and view factor; an enclosure outside the thermal
// mode, a coating material in it.
void LoadDlg_ShowRadiationRows(HWND dlg, int32_t kind, bool thermal, const LoadDlgOptions& o)
{
    Row(dlg, 0, STR_EMISSIVITY, true);
    if (!o.o1 || thermal) Row(dlg, 1, STR_ABSORPTIVITY, !thermal);
    if (!o.o1) {
        Row(dlg, 2, STR_TEMPERATURE, true);
        Row(dlg, 3, STR_VIEW_FACTOR, true);
    }
    if (!thermal) {
        ShowOptionBox(dlg, 0, STR_ENCLOSURE);
        if (o.o1) {
            ShowOptionBox(dlg, 1, STR_CAN_SHADE);
            ShowOptionBox(dlg, 2, STR_CAN_BE_SHADED);
            Dlg_SetResText(dlg, IDC_HINT, STR_CAVITY_HINT);
        }
        return;
    }
    ShowOptionBox(dlg, 0, STR_SOLVE_RADIATION);
    ShowOptionBox(dlg, 1, STR_PERIODIC_TEMP);
    ShowOptionBox(dlg, 2, STR_COATING_MATERIAL);
    if (o.o2) Row(dlg, 4, STR_PHASE, true);
    if (o.o3) {
        for (int32_t i = 0; i < 2; ++i) {
            ShowControl(dlg, IDC_VALUE + i, false);
            ShowControl(dlg, IDC_FUNCTION + i, false);
            ShowControl(dlg, IDC_LABEL + i, false);
        }
        ShowControl(dlg, IDC_LABEL, true);
        Label(dlg, IDC_LABEL, STR_COATING);
        ShowControl(dlg, IDC_MATERIAL, true);
        Dlg_Enable(dlg, IDC_MATERIAL, true);
    }
    if (kind == LOAD_SURFACE_RADIATION) {
        ShowControl(dlg, IDC_BACK_FACE, true);
        Dlg_Enable(dlg, IDC_BACK_FACE, true);
    }
}

// The value rows, option boxes and extra controls the kind asks for.
void LoadDlg_ShowValueRows(HWND dlg, int32_t kind, int32_t twin, bool thermal, bool components)
{
    const LoadDlgOptions o{IsButtonSet(dlg, IDC_OPTION), IsButtonSet(dlg, IDC_OPTION + 1),
                           IsButtonSet(dlg, IDC_OPTION + 2)};
    if (Directional(twin)) {
        LoadDlg_ShowDirectionalRows(dlg, twin, components);
    } else if (twin == LOAD_NODAL_TEMPERATURE || twin == LOAD_ELEM_TEMPERATURE) {
        Row(dlg, 2, STR_TEMPERATURE, true);
        if (twin == LOAD_NODAL_TEMPERATURE && thermal) {
            ShowOptionBox(dlg, 1, STR_PERIODIC);
            if (o.o2) Row(dlg, 4, STR_PHASE, true);
        }
    } else if (twin == LOAD_NODAL_HEAT_FLUX) {
        Row(dlg, 0, STR_FLUX, true);
        LoadDlg_ShowPeriodicThermostat(dlg, thermal, o);
    } else if (twin == LOAD_NODAL_HEAT_GEN) {
        Row(dlg, 0, STR_GENERATION, true);
    } else if (KindIn(twin, LOAD_FLUID_STATIC_PRESSURE, LOAD_FLUID_SCALAR)) {
        Row(dlg, 0, STR_VALUE, true);
    } else if (twin == LOAD_FLUID_STEAM_QUALITY || twin == LOAD_FLUID_HUMIDITY) {
        Row(dlg, 0, STR_VALUE, false);
        LoadDlg_HideValueHeadings(dlg);
    } else if (KindIn(twin, LOAD_FLUID_HEIGHT, LOAD_FLUID_SLIP_WALL)) {
        LoadDlg_HideValueHeadings(dlg);
    } else if (twin == LOAD_FLUID_FAN_CURVE) {
        Row(dlg, 0, STR_CURVE_ID, false);
        LoadDlg_HideValueHeadings(dlg);
    } else if (twin == LOAD_FLUID_PERIODIC) {
        for (int32_t id : {IDC_MASTER, IDC_SLAVE, IDC_AXIS, IDC_AXIS + 1, IDC_AXIS + 2}) {
            ShowControl(dlg, id, true);
            Dlg_Enable(dlg, id, true);
        }
        LoadDlg_HideValueHeadings(dlg);
    } else if (twin == LOAD_DISTRIBUTED) {
        Row(dlg, 0, STR_END_A, true);
        Row(dlg, 1, STR_END_B, false);
        Row(dlg, 4, STR_PHASE, true);
    } else if (twin == LOAD_PRESSURE) {
        ShowOptionBox(dlg, 0, STR_AT_CORNERS);
        if (kind == LOAD_PRESSURE && o.o1)
            for (int32_t i = 0; i < 4; ++i) Row(dlg, i, STR_CORNER + i, i == 0);
        else Row(dlg, 0, STR_PRESSURE, true);
        Row(dlg, 4, STR_PHASE, true);
    } else if (twin == LOAD_ELEM_HEAT_FLUX) {
        LoadDlg_ShowHeatFluxRows(dlg, thermal, o);
    } else if (twin == LOAD_CONVECTION) {
        LoadDlg_ShowConvectionRows(dlg, kind, thermal, o);
    } else if (twin == LOAD_RADIATION) {
        LoadDlg_ShowRadiationRows(dlg, kind, thermal, o);
    } else if (twin == LOAD_ELEM_HEAT_GEN) {
        Row(dlg, 0, STR_GENERATION, true);
        LoadDlg_ShowPeriodicThermostat(dlg, thermal, o);
    }
}

}  // namespace

void Load_DefineDlgEnable(HWND dlg, int32_t entityType)
{
    const int32_t kind = Load_SelectedKind(dlg);
    const int32_t twin = Load_KindTwin(kind);
    const bool thermal = Thermal();
    LoadDlg_HideEntryControls(dlg);
    const bool separator = kind == LOAD_KIND_SEPARATOR || kind < 0;
    Dlg_Enable(dlg, IDOK, !separator);
    LoadDlg_EnableDirection(dlg, kind, twin);
    const int32_t method = CheckedDirection(dlg);
    LoadDlg_EnableMethodControls(dlg, kind, entityType, separator, method);
    if (separator) return;
    LoadDlg_ShowValueRows(dlg, kind, twin, thermal, method == LOAD_DIR_COMPONENTS);
}

bool Load_ReadDefineDlg(HWND dlg)
{
    LoadEntryState* b = Load_DialogBlock(dlg);
    if (b == nullptr) return false;
    // Every field is read into a copy; the block changes only when all of them are accepted.
    LoadEntryState w = *b;
    GeometryLoadRecord& g = w.rec;
    LoadRecord& r = g.load;
    const bool thermal = Thermal();

    const int32_t method = CheckedDirection(dlg);
    if (method != w.enteredDirMethod) {
        const bool own = (w.entityType == DBT_CURVE && method == LOAD_DIR_CURVE) ||
                         (w.entityType == DBT_SURFACE && method == LOAD_DIR_SURFACE);
        if (method != LOAD_DIR_COMPONENTS && !own) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DIRECTION);
            Dlg_RequestFocus(dlg, IDC_SPECIFY);
            return false;
        }
        if (own) g.dirEntity = 0;
    }
    g.dirMethod = method;
    w.constant = IsButtonSet(dlg, IDC_CONSTANT);
    if (!w.constant) Load_SetIdVariable(g.idVariable, w.firstId);

    int32_t color = 0, layer = 0;
    if (!Dlg_GetIntInRange(0, COLOR_MAX, dlg, IDC_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_LAYER, &layer)) return false;
    r.color = static_cast<uint16_t>(color);
    r.layer = layer;
    if (On(dlg, IDC_CSYS) && !Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_CSYS, &r.csys)) return false;

    const int32_t kind = Load_SelectedKind(dlg);
    if (kind < 0 || kind == LOAD_KIND_SEPARATOR) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_KIND);
        Dlg_RequestFocus(dlg, LOAD_KIND_LIST);
        return false;
    }
    r.kind = kind;

    for (int32_t i = 0; i < LOAD_VALUE_ROWS; ++i) {
        bool clear = true;
        if (thermal && w.editedEntity != 0)
            clear = On(dlg, IDC_OPTION + 2) && IsButtonSet(dlg, IDC_OPTION + 2) && !Load_IsThermostatKind(kind);
        if (clear) r.value[i] = 0.0;
        r.function[i] = 0;
        w.valueText[i][0] = '\0';
        const bool boxOk = i > 2 || !On(dlg, IDC_COMPONENT + i) || IsButtonSet(dlg, IDC_COMPONENT + i);
        if (On(dlg, IDC_VALUE + i) && boxOk) {
            char text[LOAD_VALUE_TEXT] = "";
            Dlg_GetText(dlg, IDC_VALUE + i, text, sizeof text);
            if (!Dlg_GetReal(dlg, IDC_VALUE + i, &r.value[i])) return false;
            std::snprintf(w.valueText[i], LOAD_VALUE_TEXT, "%s", text);
        }
        if (On(dlg, IDC_FUNCTION + i) && !ReadFunction(dlg, IDC_FUNCTION + i, &r.function[i])) return false;
    }
    if (On(dlg, IDC_MASTER)) r.option[0] = IsButtonSet(dlg, IDC_MASTER) ? 1 : 0;
    if (On(dlg, IDC_AXIS)) {
        for (int32_t i = 0; i < 3; ++i)
            if (IsButtonSet(dlg, IDC_AXIS + i)) r.option[1] = static_cast<uint8_t>(i);
    }
    const uint8_t oldThermostat = r.option[2];
    for (int32_t i = 0; i < 3; ++i) {
        if (On(dlg, IDC_COMPONENT + i)) LoadRec_SetComponent(r, i, IsButtonSet(dlg, IDC_COMPONENT + i));
        else if (method != LOAD_DIR_COMPONENTS) LoadRec_SetComponent(r, i, true);
        if (!On(dlg, IDC_OPTION + i)) continue;  // a box not offered keeps its byte
        const bool on = IsButtonSet(dlg, IDC_OPTION + i);
        uint8_t& o = r.option[i];
        if (i > 0 && thermal && ConvectionOrRadiation(kind))
            o = on ? static_cast<uint8_t>(o | 2) : static_cast<uint8_t>(o & 1);
        else if (i > 0 && !thermal && NormalModeBits(kind))
            o = on ? static_cast<uint8_t>(o | 1) : static_cast<uint8_t>(o & 2);
        else o = on ? 1 : 0;
    }
    if (thermal) {
        if (Load_IsThermostatKind(kind) && r.option[2] != 0)
            r.option[2] = oldThermostat == 1 || oldThermostat == 2 || oldThermostat == 4 ? oldThermostat : 1;
        if (ConvectionOrRadiation(kind)) {
            r.entity2 = 0;
            if ((r.option[2] & 2) != 0 && !Dlg_GetEntityId(0, DBT_MATERIAL, SET_MAIN, dlg, IDC_MATERIAL, &r.entity2))
                return false;
        }
    }
    if (On(dlg, IDC_MIDSIDE)) {
        g.midsideAdjust = IsButtonSet(dlg, IDC_MIDSIDE) ? 1 : 0;
        Loads_Settings().GeomLoadAdjMid = g.midsideAdjust != 0;
    } else {
        g.midsideAdjust = 0;
    }
    if (!thermal && (kind == LOAD_CONVECTION || kind == LOAD_CURVE_CONVECTION || kind == LOAD_SURFACE_CONVECTION) &&
        r.option[0] != 0 && (r.option[1] & 1) != 0 && (r.option[2] & 1) != 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BOTH_DISABLED);
        Dlg_RequestFocus(dlg, IDC_OPTION + 1);
        return false;
    }
    if (On(dlg, IDC_BACK_FACE) && IsButtonSet(dlg, IDC_BACK_FACE)) LoadRec_SetFace(r, 2);
    if (Load_IsZero(&g)) {
        if (thermal && ConvectionOrRadiation(kind) && r.option[2] != 0) {
            r.value[0] = 1.0;
        } else {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ZERO_LOAD);
            return false;
        }
    }
    *b = w;
    return true;
}

intptr_t Load_DefineDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitDialog(dlg, reinterpret_cast<LoadEntryState*>(l)); return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        LoadEntryState* b = Load_DialogBlock(dlg);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Load_ReadDefineDlg(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (b != nullptr && id == IDC_SPECIFY) {
            SpecifyDirection(dlg, b);
            Load_DefineDlgEnable(dlg, b->entityType);
        } else if (b != nullptr && id == IDC_ADVANCED) {
            Win_ShowWindow(dlg, SW_HIDE);
            Load_RunAdvancedDlg(dlg, b);
            Win_ShowWindow(dlg, SW_SHOW);
        } else if (b != nullptr && id == IDC_PALETTE) {
            int32_t color = b->rec.load.color;
            Dlg_GetInt(dlg, IDC_COLOR, &color);
            Dlg_SetInt(dlg, IDC_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
        } else if (b != nullptr &&
                   ((id == LOAD_KIND_LIST && HIWORD(w) == LBN_SELCHANGE) || (id >= IDC_OPTION && id <= IDC_BACK_FACE) ||
                    (id >= IDC_COMPONENT && id <= IDC_COMPONENT + 2) || (id >= IDC_DIR && id <= IDC_DIR + 4) ||
                    id == IDC_CONSTANT || id == IDC_VARIABLE)) {
            Load_DefineDlgEnable(dlg, b->entityType);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Load_RunDefineDlg(HWND parent, LoadEntryState* block)
{
    return Dlg_ModalParam(parent, DLG_LOAD_DEFINE, Load_DefineDlgProc, reinterpret_cast<LPARAM>(block));
}

// Values pages of the property types: fields by type, checks, enabling, LINK and LAMINATE rules.
#include "entities/properties/cmd/prop_values.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_types.h"
#include "entities/entities_messages.h"
#include "entities/entity_hooks.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/properties/cmd/prop_contact.h"
#include "entities/properties/cmd/prop_edit.h"
#include "entities/properties/prop_store.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Moves one property between its values page and a PropertyRecord, using tables that pair control
// IDs with indexes of the value array. Prop_ShowValues fills the common fields and leaves the rest
// to ShowType; Prop_ReadValues goes the other way through ReadType, on a copy that replaces the
// caller's record at the end. Both choose fields by the active type, not by the type in the
// record, so it must match the open page. Clicks come through Prop_PageCommand, which enables
// fields from the state of the buttons; the LAMINATE code also scrolls and shifts plies in the
// shared edit state.
constexpr int32_t IDC_VALUES_ID = 11500, IDC_VALUES_ID_LABEL = 17001, IDC_VALUES_TITLE = 11430,
                  IDC_VALUES_COLOR = 11501, IDC_VALUES_LAYER = 11503;
constexpr int32_t IDC_VALUES_TYPE = 12501, IDC_MATERIAL = 19506, IDC_MATERIAL_LABEL = 17003, IDC_VALUES_CSYS = 19501;
constexpr int32_t IDC_OPTIONS_GROUP = 16002, IDC_TAPERED = 13001, IDC_ORIENT_CSYS = 13002;
// Control IDs are reused between pages: 13001 is the taper box of a BEAM, the adaptive box of a
// GAP and the symmetric box of a LAMINATE. An ID has a meaning only together with the active type.
constexpr int32_t IDC_GAP_ADAPTIVE = 13001, IDC_GAP_NOTE = 17020;
// These are bases for the ply rows, which count from 1: row 1 has its material in 11220 and row 18
// in 11237.
constexpr int32_t IDC_PLY_LABEL = 17008, IDC_PLY_MATERIAL = 11219, IDC_PLY_THICKNESS = 10500, IDC_PLY_ANGLE = 11400;
constexpr int32_t IDC_VALUES_PREV = 12522, IDC_VALUES_NEXT = 12523, IDC_INSERT = 12001, IDC_VALUES_DELETE = 12002,
                  IDC_AT_LAYER = 17036;
constexpr int32_t IDC_SYMMETRIC = 13001, IDC_FAILURE_FIRST = 14001, IDC_FAILURE_LAST = 14005, IDC_FAILURE_GROUP = 16001;
// With 18 rows for 90 plies the last possible first ply is 90 - 18 + 1 = 73. A step of 9 is half a
// page, so half of the rows stay in view.
constexpr int32_t PLY_ROWS = 18, VALUES_PLY_COUNT = 90, PLY_STEP = 9;
constexpr int32_t VALUES_COLOR_MAX = 30588, VALUES_TITLE_TYPED = 26, VALUES_TITLE_KEPT = 25;
constexpr int32_t MSG_DELETE_PLY = 15119;
constexpr int32_t STR_ADDITIONAL_OPTIONS = 21395, STR_PLATE_MATERIAL = 21192;
constexpr int32_t STR_TWO_WAY = 26188;
// A smaller magnitude in value[11] or value[12] of a MASS counts as not given, and ReadType fills
// in value[7].
constexpr double TINY_MASS = 1e-15;

// LINK page: kind radios, groups and their alternatives.
constexpr int32_t IDC_VALUES_KIND_FIRST = 14001, IDC_VALUES_KIND_LAST = 14005;
constexpr int32_t IDC_BULK = 14101, IDC_CALCULATED = 14102, IDC_CONDUCTIVITY = 14201, IDC_COND_MATERIAL = 14202;
constexpr int32_t IDC_CONSTANT = 14301, IDC_ADV_FLUID = 14302, IDC_COEFFICIENT = 14401, IDC_CONV_FLUID = 14402;
constexpr int32_t IDC_EMISSIVITY = 14501, IDC_COATING = 14502;
constexpr int32_t IDC_COND_MATL = 19000, IDC_COND_DIRECTION = 19001, IDC_ADV_MATL = 19002, IDC_ADV_DIRECTION = 19003;
constexpr int32_t IDC_CONV_MATL = 19004, IDC_VF_FUNCTION = 19005, IDC_COAT_MATL = 19006;
// The order follows the kind radios, 14001 for 1 up to 14005 for 5, and the number is stored in
// value[15]. Reordering would change the meaning of stored properties.
enum : int32_t { LINK_STRUCTURAL = 1, LINK_CONDUCTION, LINK_CONVECTION, LINK_ADVECTION, LINK_RADIATION };

// Ties an edit control to an index of PropertyRecord::value. The same table serves showing and
// reading, so a field cannot be shown from one index and stored in another.
struct Field {
    int32_t control;
    int32_t value;
};
using Fields = std::initializer_list<Field>;

const Fields kRod = {{10501, 0}, {10502, 4}, {10503, 5}, {10504, 7}, {10505, 8}, {10506, 19}};
const Fields kBarA = {{10501, 0},  {10502, 1},  {10503, 2},  {10504, 3},  {10505, 4},  {10506, 5},
                      {10507, 6},  {10508, 7},  {10509, 8},  {10510, 9},  {10511, 10}, {10512, 11},
                      {10513, 12}, {10514, 13}, {10515, 14}, {10516, 15}, {10520, 19}};
// Control 10537 is value[17] on this page but value[36] in kBeamB, so the two tables must not be
// applied to the same page.
const Fields kCurvedBeamExtra = {{10537, 17}};
const Fields kBeamExtra = {{10517, 16}, {10518, 17}, {10519, 18}};
const Fields kBeamB = {{10521, 20}, {10522, 21}, {10523, 22}, {10524, 23}, {10525, 24}, {10526, 25}, {10527, 26},
                       {10528, 27}, {10529, 28}, {10530, 29}, {10531, 30}, {10532, 31}, {10533, 32}, {10534, 33},
                       {10535, 34}, {10536, 35}, {10537, 36}, {10538, 37}, {10539, 38}, {10540, 39}};
// Control order and storage order differ here: 10501 is value[1] and 10502 is value[0].
const Fields kTube = {{10501, 1}, {10502, 0}, {10503, 7}};
const Fields kCurvedTube = {{10501, 1}, {10502, 0}, {10503, 7}, {10504, 17}};
const Fields kSpring = {{10501, 0}, {10502, 1}};
const Fields kGap = {{10501, 0}, {10502, 1}, {10503, 2}, {10504, 3}, {10505, 4}, {10506, 5},
                     {10507, 6}, {10508, 7}, {10509, 8}, {10510, 9}, {10511, 10}};
const Fields kGapAdaptive = {{10512, 11}, {10513, 12}, {10514, 13}};
const Fields kShear = {{10501, 0}, {10502, 7}, {10503, 8}, {10504, 9}};
const Fields kMembrane = {{10501, 0}, {10505, 7}};
const Fields kBending = {{10501, 0}, {10505, 7}, {10506, 10}, {10508, 8}, {10509, 9}};
const Fields kPlate = {{10501, 0},  {10502, 1},  {10503, 2}, {10504, 3}, {10505, 7},
                       {10506, 10}, {10507, 11}, {10508, 8}, {10509, 9}};
const Fields kPlaneStrain = {{10501, 0}, {10505, 7}, {10508, 8}, {10509, 9}};
const Fields kMass = {{10501, 7}, {10502, 11}, {10503, 12}, {10504, 1}, {10505, 3}, {10506, 6},
                      {10507, 2}, {10508, 5},  {10509, 4},  {10510, 8}, {10511, 9}, {10512, 10}};
// The upper triangle of a 6 by 6 matrix stored by rows: index = 6 * row + column, counted from 0.
// Row 1 thus starts at its diagonal 7 and row 5 has 35 alone, which makes 6 + 5 + 4 + 3 + 2 + 1 =
// 21 fields. The lower triangle has no controls.
const Fields kMatrix = {{11329, 0},  {11330, 1},  {11331, 2},  {11332, 3},  {11333, 4},  {11334, 5},  {11335, 7},
                        {11336, 8},  {11337, 9},  {11338, 10}, {11339, 11}, {11340, 14}, {11341, 15}, {11342, 16},
                        {11343, 17}, {11344, 21}, {11345, 22}, {11346, 23}, {11347, 28}, {11348, 29}, {11349, 35}};
const Fields kSlideLine = {{10501, 0}, {10502, 10}, {10503, 11}, {10504, 1}, {10505, 4}};
const Fields kLinkStructural = {{10501, 0}, {10502, 1}, {10503, 2}, {10504, 3}, {10505, 4},  {10506, 5},
                                {10521, 6}, {10522, 7}, {10523, 8}, {10524, 9}, {10525, 10}, {10526, 11}};
const Fields kLaminate = {{10521, 0}, {10522, 1}, {10523, 2}, {10524, 3}, {10525, 4}};

bool HasValueControl(HWND p, int32_t c) { return Win_GetDlgItem(p, c) != 0; }
bool IsValueChecked(HWND p, int32_t c) { return Win_IsDlgButtonChecked(p, c) != 0; }
void CheckValueButton(HWND p, int32_t c, bool on) { Win_CheckDlgButton(p, c, on ? 1 : 0); }

// Thermal-only disabling applies to new properties only.
bool ThermalNew() { return Prop_EditSettings().ThermOnly == 2 && !Prop_EditState().editing; }

bool IsBarLikeType(int32_t t) { return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM; }

void ShowReals(HWND p, Fields fields, const PropertyRecord* r)
{
    for (const Field& f : fields) Dlg_SetReal(p, f.control, r->value[f.value], 10, 7);
}

// A control the page lacks is skipped and its value left as it is. The read stops at the first
// refused field with earlier ones already written, so callers pass a copy they can drop.
bool ReadPropertyReals(HWND p, Fields fields, PropertyRecord* r)
{
    for (const Field& f : fields)
        if (HasValueControl(p, f.control) && !Dlg_GetReal(p, f.control, &r->value[f.value])) return false;
    return true;
}

void EnableAll(HWND p, std::initializer_list<int32_t> controls, bool on)
{
    for (int32_t c : controls) Dlg_Enable(p, c, on);
}

void ShowHideAll(HWND p, std::initializer_list<int32_t> controls, bool on)
{
    for (int32_t c : controls) Dlg_ShowEnable(p, c, on);
}

// An entity in a combo: its ID..title when it exists, else the number alone.
void ShowEntity(HWND p, int32_t control, int32_t type, int32_t id)
{
    // A number without an entity is still shown, so that a dangling reference stays visible and
    // can be corrected.
    if (id > 0 && Db_RecordExists(type, SET_MAIN, id)) Dlg_SetEntityTitle(p, control, type, SET_MAIN, id);
    else Dlg_SetInt(p, control, id);
}

void FillMaterials(HWND p, int32_t control)
{
    if (!HasValueControl(p, control)) return;
    Dlg_ClearField(p, control);
    Dlg_FillEntityCombo(p, control, DBT_MATERIAL);
}

// Adds count entries whose numbers and string IDs rise together, so the strings must be
// consecutive: first number 1 with count 2 gives the entries 1 and 2.
void FillChoices(HWND p, int32_t control, int32_t firstNumber, int32_t firstString, int32_t count)
{
    if (!HasValueControl(p, control)) return;
    Dlg_ClearField(p, control);
    for (int32_t k = 0; k < count; ++k) Dlg_AddListItemRes(p, control, firstNumber + k, firstString + k, false, true);
}

void ShowChoice(HWND p, int32_t control, int32_t number, int32_t stringId)
{
    Dlg_SetIdResText(p, control, number, stringId);
}

// Reports a missing entity in a message box and sends the user back to its field. The caller must
// still return false.
void RefuseEntity(HWND p, int32_t control, int32_t type, int32_t id)
{
    char name[21];
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Entities_TypeName(type, name), static_cast<long>(id));
    Dlg_RequestFocus(p, control);
}

// A function ID: 0 or an existing function.
bool ReadFunction(HWND p, int32_t control, double* out)
{
    // The ID goes out as a double because function IDs are kept in the value array. On failure
    // *out is not touched.
    int32_t id = 0;
    if (!Dlg_GetIntInRange(0, ID_MAX, p, control, &id)) return false;
    if (id != 0 && !Db_RecordExists(DBT_FUNCTION, SET_MAIN, id)) {
        RefuseEntity(p, control, DBT_FUNCTION, id);
        return false;
    }
    *out = id;
    return true;
}

// A coordinate system: 0 to 2, or an existing one.
bool ReadCsys(HWND p, int32_t control, int32_t* out, bool check)
{
    int32_t id = 0;
    if (!Dlg_GetIntInRange(0, ID_MAX, p, control, &id)) return false;
    // IDs 0 to 2 are accepted without a lookup. An unchecked read takes a higher ID as well,
    // without asking whether it exists.
    if (check && id > 2 && !Db_RecordExists(DBT_CSYS, SET_MAIN, id)) {
        RefuseEntity(p, control, DBT_CSYS, id);
        return false;
    }
    *out = id;
    return true;
}

// The material create command for a missing material. True when one was created (its ID in *id).
bool CreateMissingMaterial(HWND p, int32_t* id)
{
    char name[21];
    if (Msg_Ask(MB_YESNO, MSG_ASK_CREATE, Entities_TypeName(DBT_MATERIAL, name), static_cast<long>(*id)) != 1)
        return false;
    // A wanted ID of 1 or more is the start of the search for the ID to propose; if the search
    // finds none, the wanted one is passed on. An ID of 0, as ReadPlies sends for a ply without a
    // material, goes to the material command unchanged.
    int32_t want = *id;
    if (want > 0) {
        const int32_t next = Db_NextId(1, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, want, 1);
        want = Id_IsNone(next) ? want : next;
    }
    // The active type is saved around the material command. The page is still open, and a
    // different type afterwards would make the next read use the wrong fields.
    const int32_t keepType = Prop_ActiveType();
    int32_t made = 0;
    const bool created = Matl_CreateEditCmd(p, want, &made) && made > 0;
    Prop_SetActiveType(keepType);
    if (created) *id = made;
    return created;
}

// A material named by a combo or field: minimum .. ID_MAX; with check an ID of 1 or more must
// exist, and a missing one may be created (the read fails either way so that the page stays).
bool ReadMaterial(HWND p, int32_t control, int32_t minimum, int32_t* out, bool check, bool refill)
{
    int32_t id = 0;
    if (!Dlg_GetIntInRange(minimum, ID_MAX, p, control, &id)) return false;
    if (check && id >= 1 && !Db_RecordExists(DBT_MATERIAL, SET_MAIN, id)) {
        // Even after a material was created the read returns false: the page shows the new ID and
        // the user confirms again. refill is for combos that list materials and nothing else; the
        // PLATE combos pass false, since refilling would drop their -1 and 0 entries.
        if (CreateMissingMaterial(p, &id)) {
            if (refill) FillMaterials(p, control);
            ShowEntity(p, control, DBT_MATERIAL, id);
        }
        Dlg_RequestFocus(p, control);
        return false;
    }
    *out = id;
    return true;
}

// ---- PLATE sub-material combos
void FillPlateCombos(HWND p)
{
    // The numbers -1 and 0 change places in the third combo. In 19000 and 19001, -1 is none and 0
    // the plate's own material; in 19002, -1 is the plate's material and 0 is none. ShowPlateSlot
    // must keep the same mapping.
    for (int32_t c : {19000, 19001, 19002}) {
        if (!HasValueControl(p, c)) continue;
        Dlg_ClearField(p, c);
        const bool coupling = c == 19002;
        Dlg_AddListItemRes(p, c, -1, coupling ? STR_PLATE_MATERIAL : STR_NONE_IGNORE, false, true);
        Dlg_AddListItemRes(p, c, 0, coupling ? STR_NONE_IGNORE : STR_PLATE_MATERIAL, false, true);
        Dlg_FillEntityCombo(p, c, DBT_MATERIAL);
    }
}

void ShowPlateSlot(HWND p, int32_t control, int32_t slot, bool coupling)
{
    if (slot == -1) ShowChoice(p, control, -1, coupling ? STR_PLATE_MATERIAL : STR_NONE_IGNORE);
    else if (slot == 0) ShowChoice(p, control, 0, coupling ? STR_NONE_IGNORE : STR_PLATE_MATERIAL);
    else ShowEntity(p, control, DBT_MATERIAL, slot);
}

void EnablePlatePage(HWND p, int32_t type)
{
    const bool thermal = ThermalNew();
    // One flag for each field from 10501 to 10509, with index control - 10501, so 10505 is on[4].
    // Fields not named for the type stay false and are disabled, which matters because four types
    // share this page.
    bool on[9] = {};
    bool combos = false;
    auto set = [&](std::initializer_list<int32_t> cs) {
        for (int32_t c : cs) on[c - 10501] = true;
    };
    switch (Prop_LinearType(type)) {
    case ELEM_MEMBRANE: set({10501, 10505}); break;
    case ELEM_BENDING_PLATE: set({10501, 10505, 10506, 10508, 10509}); break;
    case ELEM_PLANE_STRAIN:
        set(thermal ? std::initializer_list<int32_t>{10501, 10505}
                    : std::initializer_list<int32_t>{10501, 10505, 10508, 10509});
        break;
    default:
        // On thermal pages for new properties the last four fields and the sub-material combos are
        // off.
        if (thermal) set({10501, 10502, 10503, 10504, 10505});
        else set({10501, 10502, 10503, 10504, 10505, 10506, 10507, 10508, 10509});
        combos = !thermal;
        break;
    }
    for (int32_t k = 0; k < 9; ++k) Dlg_Enable(p, 10501 + k, on[k]);
    EnableAll(p, {19000, 19001, 19002}, combos);
}

// ---- BEAM, GAP, SOLID enabling
void EnableBeamEndB(HWND p)
{
    // Without the taper box the end B fields are disabled; ReadType then skips them and they are
    // stored as 0.
    const bool on = IsValueChecked(p, IDC_TAPERED);
    for (int32_t c = 10521; c <= 10536; ++c) Dlg_Enable(p, c, on);
    EnableAll(p, {17025, 17020, 17021, 17022, 17023, 10539, 10540}, on);
}

void EnableGap(HWND p)
{
    // Enabling depends on the boxes alone, so the boxes must be set before this runs, as ShowType
    // does.
    const bool adaptive = IsValueChecked(p, IDC_GAP_ADAPTIVE);
    EnableAll(p, {17017, 17018, 17019, 10512, 10513, 10514}, adaptive);
    Win_ShowWindow(Win_GetDlgItem(p, IDC_GAP_NOTE), adaptive ? SW_SHOWNA : SW_HIDE);
    Dlg_Enable(p, IDC_VALUES_CSYS, IsValueChecked(p, IDC_ORIENT_CSYS));
}

// Radio 14001 takes the orientation from a coordinate system. With 14002 the combo is off and
// ReadType stores csys 0.
void EnableSolid(HWND p) { Dlg_Enable(p, IDC_VALUES_CSYS, IsValueChecked(p, 14001)); }

// ---- LINK
int32_t LinkKind(HWND p) { return Dlg_GetRadio(p, IDC_VALUES_KIND_FIRST, IDC_VALUES_KIND_LAST, 0) + 1; }

// Works out the whole page from the radios, whichever was clicked. A group is on when its kind is
// chosen; inside it, the second pair of radios decides between a number field and a combo. An
// alternative in another group keeps its check mark but its fields stay off.
void EnableLink(HWND p)
{
    const int32_t kind = LinkKind(p);
    const bool structural = kind == LINK_STRUCTURAL, conduction = kind == LINK_CONDUCTION;
    const bool convection = kind == LINK_CONVECTION, advection = kind == LINK_ADVECTION;
    const bool radiation = kind == LINK_RADIATION;
    for (const Field& f : kLinkStructural) Dlg_Enable(p, f.control, structural);
    Dlg_Enable(p, 16000, structural);
    const bool bulk = IsValueChecked(p, IDC_BULK);
    const bool byMaterial = IsValueChecked(p, IDC_COND_MATERIAL);
    EnableAll(p, {16002, IDC_BULK, IDC_CALCULATED, IDC_COND_DIRECTION}, conduction);
    Dlg_Enable(p, 10507, conduction && bulk);
    EnableAll(p, {10508, 10509, IDC_CONDUCTIVITY, IDC_COND_MATERIAL}, conduction && !bulk);
    Dlg_Enable(p, 10510, conduction && !bulk && !byMaterial);
    Dlg_Enable(p, IDC_COND_MATL, conduction && !bulk && byMaterial);
    const bool convFluid = IsValueChecked(p, IDC_CONV_FLUID);
    EnableAll(p, {16003, 10513, IDC_COEFFICIENT, IDC_CONV_FLUID}, convection);
    Dlg_Enable(p, 10514, convection && !convFluid);
    Dlg_Enable(p, IDC_CONV_MATL, convection && convFluid);
    const bool advFluid = IsValueChecked(p, IDC_ADV_FLUID);
    EnableAll(p, {16004, IDC_CONSTANT, IDC_ADV_FLUID, IDC_ADV_DIRECTION}, advection);
    EnableAll(p, {10511, 10512, 17014, 17015}, advection && !advFluid);
    Dlg_Enable(p, IDC_ADV_MATL, advection && advFluid);
    const bool coating = IsValueChecked(p, IDC_COATING);
    EnableAll(p, {16005, 10515, IDC_VF_FUNCTION, 10516, IDC_EMISSIVITY, IDC_COATING}, radiation);
    Dlg_Enable(p, 10517, radiation && !coating);
    Dlg_Enable(p, IDC_COAT_MATL, radiation && coating);
    // In thermal-only mode the structural radio is turned off once another kind is chosen. A
    // property that is structural keeps it, so its own kind stays enabled.
    if (Prop_EditSettings().ThermOnly == 2 && kind > LINK_STRUCTURAL) Dlg_Enable(p, IDC_VALUES_KIND_FIRST, false);
}

void ShowLink(HWND p, const PropertyRecord* r)
{
    const double* v = r->value;
    // A new property has 0 here, which is no kind. It and other values out of range fall back to
    // conduction in thermal-only mode and to structural otherwise.
    int32_t kind = Vec_Round(v[15]);
    if (kind < LINK_STRUCTURAL || kind > LINK_RADIATION)
        kind = Prop_EditSettings().ThermOnly == 2 ? LINK_CONDUCTION : LINK_STRUCTURAL;
    Win_CheckRadioButton(p, IDC_VALUES_KIND_FIRST, IDC_VALUES_KIND_LAST, IDC_VALUES_KIND_FIRST + kind - 1);
    FillChoices(p, IDC_COND_DIRECTION, 0, STR_TWO_WAY, 3);
    FillChoices(p, IDC_ADV_DIRECTION, 1, STR_TWO_WAY + 1, 2);
    for (int32_t c : {IDC_COND_MATL, IDC_ADV_MATL, IDC_CONV_MATL, IDC_COAT_MATL}) FillMaterials(p, c);
    if (HasValueControl(p, IDC_VF_FUNCTION)) {
        Dlg_ClearField(p, IDC_VF_FUNCTION);
        Dlg_FillEntityComboNone(p, IDC_VF_FUNCTION, DBT_FUNCTION, STR_NONE_IGNORE, Vec_Round(v[41]));
    }
    ShowReals(p, kLinkStructural, r);
    ShowReals(p,
              {{10507, 21},
               {10508, 22},
               {10509, 23},
               {10510, 24},
               {10513, 30},
               {10514, 31},
               {10511, 35},
               {10512, 36},
               {10515, 40},
               {10516, 42},
               {10517, 43}},
              r);
    const int32_t dir = Vec_Round(v[25]);
    // A direction out of range keeps its number on the page but gets the text of 0, so no string
    // outside the three is loaded.
    ShowChoice(p, IDC_COND_DIRECTION, dir, STR_TWO_WAY + (dir >= 0 && dir <= 2 ? dir : 0));
    // Advection knows the directions 1 and 2; a stored value other than 2, such as the 0 of a new
    // property, is shown as 1.
    const int32_t adv = Vec_Round(v[37]) == 2 ? 2 : 1;
    ShowChoice(p, IDC_ADV_DIRECTION, adv, STR_TWO_WAY + adv);
    Win_CheckRadioButton(p, IDC_BULK, IDC_CALCULATED, v[20] != 0.0 ? IDC_CALCULATED : IDC_BULK);
    // Each row names a pair of radios, the combo behind the second one and its material slot.
    // There is no flag in the record: a slot above 0 selects the second radio, so an empty slot
    // reopens as the number field.
    const struct {
        int32_t first, second, combo, slot;
    } pairs[] = {{IDC_CONDUCTIVITY, IDC_COND_MATERIAL, IDC_COND_MATL, 0},
                 {IDC_COEFFICIENT, IDC_CONV_FLUID, IDC_CONV_MATL, 1},
                 {IDC_CONSTANT, IDC_ADV_FLUID, IDC_ADV_MATL, 2},
                 {IDC_EMISSIVITY, IDC_COATING, IDC_COAT_MATL, 3}};
    for (const auto& pr : pairs) {
        const int32_t m = r->materialSlot[pr.slot];
        Win_CheckRadioButton(p, pr.first, pr.second, m > 0 ? pr.second : pr.first);
        if (m > 0) ShowEntity(p, pr.combo, DBT_MATERIAL, m);
    }
    // Must come last, since it reads the radios set above.
    EnableLink(p);
}

// Stores the fields of the chosen kind and no others. The rest were zeroed by Prop_ReadValues, so
// changing the kind drops the numbers of the old one.
bool ReadLink(HWND p, PropertyRecord* r, bool check)
{
    double* v = r->value;
    const int32_t kind = LinkKind(p);
    v[15] = kind;
    switch (kind) {
    case LINK_STRUCTURAL: return ReadPropertyReals(p, kLinkStructural, r);
    case LINK_CONDUCTION: {
        int32_t dir = 0;
        if (!Dlg_GetIntInRange(0, 2, p, IDC_COND_DIRECTION, &dir)) return false;
        v[25] = dir;
        if (IsValueChecked(p, IDC_BULK)) {
            v[20] = 0.0;
            return ReadPropertyReals(p, {{10507, 21}}, r);
        }
        // value[20] tells the two forms of conduction apart: 0 for the bulk value in value[21], 1
        // for the calculated one. ShowLink picks the radio from it, so the bulk value is cleared
        // along with the change.
        v[20] = 1.0;
        v[21] = 0.0;
        if (!ReadPropertyReals(p, {{10508, 22}, {10509, 23}}, r)) return false;
        if (!IsValueChecked(p, IDC_COND_MATERIAL)) {
            r->materialSlot[0] = 0;
            return ReadPropertyReals(p, {{10510, 24}}, r);
        }
        return !check || ReadMaterial(p, IDC_COND_MATL, 0, &r->materialSlot[0], true, true);
    }
    case LINK_CONVECTION:
        if (!ReadPropertyReals(p, {{10513, 30}}, r)) return false;
        if (!IsValueChecked(p, IDC_CONV_FLUID)) {
            r->materialSlot[1] = 0;
            return ReadPropertyReals(p, {{10514, 31}}, r);
        }
        return !check || ReadMaterial(p, IDC_CONV_MATL, 0, &r->materialSlot[1], true, true);
    case LINK_ADVECTION: {
        if (check) {
            int32_t dir = 1;
            if (!Dlg_GetIntInRange(1, 2, p, IDC_ADV_DIRECTION, &dir)) return false;
            v[37] = dir;
        }
        if (!IsValueChecked(p, IDC_ADV_FLUID)) {
            r->materialSlot[2] = 0;
            return ReadPropertyReals(p, {{10511, 35}, {10512, 36}}, r);
        }
        return !check || ReadMaterial(p, IDC_ADV_MATL, 0, &r->materialSlot[2], true, true);
    }
    default:
        if (!ReadPropertyReals(p, {{10515, 40}, {10516, 42}}, r)) return false;
        if (check && !ReadFunction(p, IDC_VF_FUNCTION, &v[41])) return false;
        if (!IsValueChecked(p, IDC_COATING)) {
            r->materialSlot[3] = 0;
            return ReadPropertyReals(p, {{10517, 43}}, r);
        }
        return !check || ReadMaterial(p, IDC_COAT_MATL, 0, &r->materialSlot[3], true, true);
    }
}

// ---- LAMINATE
int32_t& FirstPly() { return Prop_EditState().firstPly; }

void EnablePlySteps(HWND p)
{
    Dlg_Enable(p, IDC_VALUES_PREV, FirstPly() > 1);
    // Next stays on while a ply lies below the last row: with first ply 72 the sum is 90 and ply
    // 90 is still hidden; with 73 it is 91 and the button goes off.
    Dlg_Enable(p, IDC_VALUES_NEXT, FirstPly() + PLY_ROWS <= VALUES_PLY_COUNT);
}

void ShowPlies(HWND p, const PropertyRecord* r)
{
    for (int32_t row = 1; row <= PLY_ROWS; ++row) {
        const int32_t k = FirstPly() + row - 1;
        char label[16];
        std::snprintf(label, sizeof label, "%ld", static_cast<long>(k));
        Win_SetDlgItemText(p, IDC_PLY_LABEL + row, label);
        // A slot of 0 or less is an empty ply. Its fields are blanked instead of showing zeros,
        // while the label keeps the ply number.
        if (r->materialSlot[k - 1] <= 0) {
            for (int32_t c : {IDC_PLY_MATERIAL + row, IDC_PLY_THICKNESS + row, IDC_PLY_ANGLE + row})
                Dlg_ClearField(p, c);
            continue;
        }
        Dlg_SetInt(p, IDC_PLY_MATERIAL + row, r->materialSlot[k - 1]);
        // Ply k has its thickness at value[8 + 2k] and its angle right after it: ply 1 at 10 and
        // 11, ply 90 at 188 and 189. The slots count from 0, hence k - 1 above.
        Dlg_SetReal(p, IDC_PLY_THICKNESS + row, r->value[8 + 2 * k], 10, 7);
        Dlg_SetReal(p, IDC_PLY_ANGLE + row, r->value[9 + 2 * k], 10, 7);
    }
    EnablePlySteps(p);
}

// Reads the 18 visible plies; the others keep what the record holds. For this reason
// Prop_ReadValues must not clear the slots or values of a LAMINATE.
bool ReadPlies(HWND p, PropertyRecord* r, bool check)
{
    for (int32_t row = 1; row <= PLY_ROWS; ++row) {
        const int32_t k = FirstPly() + row - 1;
        const int32_t mc = IDC_PLY_MATERIAL + row;
        int32_t m = 0;
        double t = 0.0, a = 0.0;
        if (!Dlg_GetIntInRange(-ID_MAX, ID_MAX, p, mc, &m)) return false;
        if (!Dlg_GetReal(p, IDC_PLY_THICKNESS + row, &t) || !Dlg_GetReal(p, IDC_PLY_ANGLE + row, &a)) return false;
        const bool given = t != 0.0 || a != 0.0;
        // A thickness or an angle makes a row a real ply, which then needs an existing material. A
        // row with a material alone passes without a lookup.
        if (check && given && m <= 0) {
            // A ply without a material names no ID to propose, so creation starts from 0. The read
            // fails even when a material was made, to let the user see the new ID first.
            int32_t made = 0;
            if (CreateMissingMaterial(p, &made)) Dlg_SetInt(p, mc, made);
            Dlg_RequestFocus(p, mc);
            return false;
        }
        if (check && given && !Db_RecordExists(DBT_MATERIAL, SET_MAIN, m)) {
            RefuseEntity(p, mc, DBT_MATERIAL, m);
            return false;
        }
        r->materialSlot[k - 1] = m;
        r->value[8 + 2 * k] = t;
        r->value[9 + 2 * k] = a;
    }
    return true;
}

// Copies a ply and leaves the source in place; the callers clear the one left over at the end of a
// shift.
void MovePly(PropertyRecord* r, int32_t from, int32_t to)
{
    r->materialSlot[to - 1] = r->materialSlot[from - 1];
    r->value[8 + 2 * to] = r->value[8 + 2 * from];
    r->value[9 + 2 * to] = r->value[9 + 2 * from];
}

void ClearPly(PropertyRecord* r, int32_t k)
{
    r->materialSlot[k - 1] = 0;
    r->value[8 + 2 * k] = 0.0;
    r->value[9 + 2 * k] = 0.0;
}

int32_t AtLayer(HWND p)
{
    char text[16] = "";
    Win_GetDlgItemText(p, IDC_AT_LAYER, text, sizeof text);
    int32_t k = 0;
    // An empty or non-numeric text gives 0, which LaminateCommand rejects as out of range.
    return std::sscanf(text, "%d", &k) == 1 ? k : 0;
}

bool LaminateCommand(HWND p, int32_t control)
{
    PropEditState& s = Prop_EditState();
    if (control == IDC_VALUES_PREV || control == IDC_VALUES_NEXT) {
        // The visible rows are stored before the window of plies moves, or the redraw would lose
        // what was typed. A refused read stops the step, but the click still counts as handled.
        if (!Prop_ReadValues(p, &s.id, &s.rec, true)) return true;
        const int32_t step = control == IDC_VALUES_PREV ? -PLY_STEP : PLY_STEP;
        int32_t first = FirstPly() + step;
        if (first < 1) first = 1;
        // Starting at 1, Next goes 10, 19 and so on up to 73; the two limits keep the 18 rows
        // within plies 1 to 90 from other starting points too.
        if (first > VALUES_PLY_COUNT - PLY_ROWS + 1) first = VALUES_PLY_COUNT - PLY_ROWS + 1;
        FirstPly() = first;
        ShowPlies(p, &s.rec);
        // After Next the focus goes to row 10, the first ply that was not in view: from 1 to 18
        // the rows move to 10 to 27, and row 10 is ply 19. After Prev it goes to the top row.
        Win_SetFocus(Win_GetDlgItem(p, IDC_PLY_MATERIAL + (control == IDC_VALUES_PREV ? 1 : 10)));
        return true;
    }
    if (control == IDC_INSERT || control == IDC_VALUES_DELETE) {
        const int32_t k = AtLayer(p);
        if (k < 1 || k > VALUES_PLY_COUNT) return true;
        if (!Prop_ReadValues(p, &s.id, &s.rec, true)) return true;
        if (control == IDC_INSERT) {
            // Inserting pushes ply 90 out, so a laminate that uses it asks first.
            if (s.rec.materialSlot[VALUES_PLY_COUNT - 1] > 0 &&
                Msg_Ask(MB_YESNO, MSG_DELETE_PLY, static_cast<long>(VALUES_PLY_COUNT)) != 1)
                return true;
            // Runs from the bottom up so that a ply is copied before it is overwritten. Inserting
            // at 88 moves 89 to 90, then 88 to 89, and clears 88.
            for (int32_t j = VALUES_PLY_COUNT - 1; j >= k; --j) MovePly(&s.rec, j, j + 1);
            ClearPly(&s.rec, k);
        } else {
            // Runs from the top down for the same reason: deleting 88 moves 89 to 88, then 90 to
            // 89, and clears 90, which would otherwise appear twice.
            for (int32_t j = k + 1; j <= VALUES_PLY_COUNT; ++j) MovePly(&s.rec, j, j - 1);
            ClearPly(&s.rec, VALUES_PLY_COUNT);
        }
        ShowPlies(p, &s.rec);
        return true;
    }
    return false;
}

// A field of a ply row got the focus: that row's ply becomes the one Insert and Delete work at.
bool PlyRowFocused(HWND p, int32_t control)
{
    int32_t row = 0;
    for (int32_t base : {IDC_PLY_MATERIAL, IDC_PLY_THICKNESS, IDC_PLY_ANGLE})
        if (control > base && control <= base + PLY_ROWS) row = control - base;
    if (row == 0) return false;
    char label[16] = "";
    // The label already holds the ply number written by ShowPlies, so it stays right after
    // scrolling without being worked out again.
    Win_GetDlgItemText(p, IDC_PLY_LABEL + row, label, sizeof label);
    Win_SetDlgItemText(p, IDC_AT_LAYER, label);
    EnableAll(p, {IDC_INSERT, IDC_VALUES_DELETE}, true);
    return true;
}

void ShowLaminate(HWND p, const PropertyRecord* r)
{
    ShowReals(p, kLaminate, r);
    const int32_t theory = r->optionA <= 4 ? r->optionA : 0;
    Win_CheckRadioButton(p, IDC_FAILURE_FIRST, IDC_FAILURE_LAST, IDC_FAILURE_FIRST + theory);
    CheckValueButton(p, IDC_SYMMETRIC, r->optionB != 0);
    // The first ply comes from the caller and is checked here, since ShowPlies uses it as an array
    // index. Values outside 1 to 73 restart at ply 1.
    if (FirstPly() < 1 || FirstPly() > VALUES_PLY_COUNT - PLY_ROWS + 1) FirstPly() = 1;
    ShowPlies(p, r);
    Win_SetDlgItemText(p, IDC_AT_LAYER, "");
    // Insert and Delete stay off until a ply row gets the focus, because before that there is no
    // ply for them to work at.
    EnableAll(p, {IDC_INSERT, IDC_VALUES_DELETE}, false);
    if (ThermalNew()) {
        ShowHideAll(p, {10521, 10523, 10524, 10525, 17021, 17023, 17024, 17025}, false);
        EnableAll(p, {IDC_FAILURE_GROUP, 14001, 14002, 14003, 14004, 14005}, false);
    }
}

bool ReadLaminate(HWND p, PropertyRecord* r, bool check)
{
    if (!ReadPropertyReals(p, kLaminate, r)) return false;
    r->optionA = static_cast<uint8_t>(Dlg_GetRadio(p, IDC_FAILURE_FIRST, IDC_FAILURE_LAST, 0));
    r->optionB = IsValueChecked(p, IDC_SYMMETRIC) ? 1 : 0;
    // The plies name the materials, so the property's own is cleared. Prop_ReadValues puts it back
    // for a laminate that has a ply 0.
    r->material = 0;
    return ReadPlies(p, r, check);
}

// ---- type-specific parts
void ShowType(HWND p, int32_t type, const PropertyRecord* r)
{
    const bool thermal = ThermalNew();
    switch (Prop_LinearType(type)) {
    case ELEM_ROD:
        ShowReals(p, kRod, r);
        if (thermal) EnableAll(p, {10502, 10503, 10505, 17007, 17008, 17010}, false);
        break;
    case ELEM_BAR:
    case ELEM_CURVED_BEAM:
    case ELEM_BEAM:
        ShowReals(p, kBarA, r);
        // The exact type matters here: the three types share the first table, but each page has
        // its own extra fields.
        if (type == ELEM_CURVED_BEAM) ShowReals(p, kCurvedBeamExtra, r);
        if (type == ELEM_BEAM) {
            ShowReals(p, kBeamExtra, r);
            ShowReals(p, kBeamB, r);
            CheckValueButton(p, IDC_TAPERED, r->optionA != 0);
            EnableBeamEndB(p);
        }
        if (type == ELEM_BAR && thermal) {
            for (int32_t c = 10502; c <= 10507; ++c) Dlg_Enable(p, c, false);
            for (int32_t c = 10509; c <= 10516; ++c) Dlg_Enable(p, c, false);
            for (int32_t c : {17007, 17008, 17009, 17010, 17011, 17012, 17016, 17017, 17018, 17019})
                Dlg_Enable(p, c, false);
        }
        break;
    case ELEM_TUBE: ShowReals(p, kTube, r); break;
    case ELEM_CURVED_TUBE: ShowReals(p, kCurvedTube, r); break;
    case ELEM_LINK: ShowLink(p, r); break;
    case ELEM_SPRING:
        Win_CheckRadioButton(p, 14001, 14002, r->optionB != 0 ? 14001 : 14002);
        ShowReals(p, kSpring, r);
        break;
    case ELEM_DOF_SPRING:
        // An option outside 1 to 6 selects the first radio, so the group has a choice and the next
        // read stores a valid number.
        Win_CheckRadioButton(p, 14001, 14006, 14000 + (r->optionC >= 1 && r->optionC <= 6 ? r->optionC : 1));
        Win_CheckRadioButton(p, 14101, 14106, 14100 + (r->optionD >= 1 && r->optionD <= 6 ? r->optionD : 1));
        ShowReals(p, kSpring, r);
        break;
    case ELEM_GAP:
        CheckValueButton(p, IDC_ORIENT_CSYS, r->optionA != 0);
        Dlg_FillEntityCombo(p, IDC_VALUES_CSYS, DBT_CSYS);
        ShowEntity(p, IDC_VALUES_CSYS, DBT_CSYS, r->csys);
        ShowReals(p, kGap, r);
        ShowReals(p, kGapAdaptive, r);
        // value[11] of -1 marks a GAP without the adaptive fields. ReadType writes that mark when
        // the box is off. A new property holds 0 and so opens with the box on.
        CheckValueButton(p, IDC_GAP_ADAPTIVE, r->value[11] != -1.0);
        EnableGap(p);
        break;
    case ELEM_SHEAR: ShowReals(p, kShear, r); break;
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLANE_STRAIN:
        // The four planar types share the page, so the full PLATE table is shown for all of them
        // and EnablePlatePage then turns off what the type does not use.
        ShowReals(p, kPlate, r);
        FillPlateCombos(p);
        ShowPlateSlot(p, 19000, r->materialSlot[0], false);
        ShowPlateSlot(p, 19001, r->materialSlot[1], false);
        ShowPlateSlot(p, 19002, r->materialSlot[2], true);
        EnablePlatePage(p, type);
        break;
    case ELEM_LAMINATE: ShowLaminate(p, r); break;
    case ELEM_SOLID:
        Dlg_SetInt(p, 10501, Vec_Round(r->value[0]));
        Win_CheckRadioButton(p, 14001, 14002, r->optionA != 0 ? 14002 : 14001);
        Dlg_FillEntityCombo(p, IDC_VALUES_CSYS, DBT_CSYS);
        ShowEntity(p, IDC_VALUES_CSYS, DBT_CSYS, r->csys);
        EnableSolid(p);
        if (thermal) ShowHideAll(p, {10501, 17006}, false);
        break;
    case ELEM_MASS:
        if (HasValueControl(p, 19001) && !HasValueControl(p, 10502)) {  // the thermal page
            Dlg_SetReal(p, 10501, r->value[7], 10, 7);
            Dlg_ClearField(p, 19001);
            Dlg_FillEntityComboNone(p, 19001, DBT_FUNCTION, STR_NONE_IGNORE, Vec_Round(r->value[20]));
            FillMaterials(p, 19000);
            ShowEntity(p, 19000, DBT_MATERIAL, r->materialSlot[0]);
            break;
        }
        ShowReals(p, kMass, r);
        Dlg_FillEntityCombo(p, IDC_VALUES_CSYS, DBT_CSYS);
        ShowEntity(p, IDC_VALUES_CSYS, DBT_CSYS, r->csys);
        break;
    case ELEM_MASS_MATRIX:
    case ELEM_STIFFNESS_MATRIX:
        ShowReals(p, kMatrix, r);
        if (type == ELEM_STIFFNESS_MATRIX) {
            // STIFFNESS MATRIX shares the page of MASS MATRIX but has no coordinate system, so the
            // combo and its label are hidden.
            ShowHideAll(p, {IDC_VALUES_CSYS, 17028}, false);
        } else {
            Dlg_FillEntityCombo(p, IDC_VALUES_CSYS, DBT_CSYS);
            ShowEntity(p, IDC_VALUES_CSYS, DBT_CSYS, r->csys);
        }
        break;
    case ELEM_SLIDE_LINE:
        ShowReals(p, kSlideLine, r);
        Win_CheckRadioButton(p, 14001, 14002, r->optionA != 0 ? 14002 : 14001);
        Dlg_FillEntityCombo(p, IDC_VALUES_CSYS, DBT_CSYS);
        ShowEntity(p, IDC_VALUES_CSYS, DBT_CSYS, r->csys);
        break;
    case ELEM_CONTACT_PAIR: Prop_ShowContact(p, r); break;
    default: break;
    }
}

// Expects a record whose options, and for most types slots and values, were cleared by
// Prop_ReadValues: the cases set what the page has and rely on 0 for the rest. False means a field
// was refused and the copy must be dropped.
bool ReadType(HWND p, int32_t type, PropertyRecord* r, bool check)
{
    double* v = r->value;
    switch (Prop_LinearType(type)) {
    case ELEM_ROD: return ReadPropertyReals(p, kRod, r);
    case ELEM_BAR:
    case ELEM_CURVED_BEAM:
    case ELEM_BEAM:
        if (!ReadPropertyReals(p, kBarA, r)) return false;
        if (type == ELEM_CURVED_BEAM) return ReadPropertyReals(p, kCurvedBeamExtra, r);
        if (type == ELEM_BEAM) {
            if (!ReadPropertyReals(p, kBeamExtra, r)) return false;
            r->optionA = IsValueChecked(p, IDC_TAPERED) ? 1 : 0;
            if (r->optionA != 0) return ReadPropertyReals(p, kBeamB, r);
        }
        return true;
    case ELEM_TUBE: return ReadPropertyReals(p, kTube, r);
    case ELEM_CURVED_TUBE: return ReadPropertyReals(p, kCurvedTube, r);
    case ELEM_LINK: return ReadLink(p, r, check);
    case ELEM_SPRING: r->optionB = IsValueChecked(p, 14001) ? 1 : 0; return ReadPropertyReals(p, kSpring, r);
    case ELEM_DOF_SPRING:
        r->optionC = static_cast<uint8_t>(Dlg_GetRadio(p, 14001, 14006, 0) + 1);
        r->optionD = static_cast<uint8_t>(Dlg_GetRadio(p, 14101, 14106, 0) + 1);
        return ReadPropertyReals(p, kSpring, r);
    case ELEM_GAP:
        r->optionA = IsValueChecked(p, IDC_ORIENT_CSYS) ? 1 : 0;
        if (r->optionA != 0 && !ReadCsys(p, IDC_VALUES_CSYS, &r->csys, check)) return false;
        if (!ReadPropertyReals(p, kGap, r)) return false;
        if (IsValueChecked(p, IDC_GAP_ADAPTIVE)) return ReadPropertyReals(p, kGapAdaptive, r);
        // Writes the mark that ShowType tests, since 0 would reopen the page with the adaptive box
        // checked.
        v[11] = -1.0;
        v[12] = v[13] = 0.0;
        return true;
    case ELEM_SHEAR: return ReadPropertyReals(p, kShear, r);
    case ELEM_MEMBRANE: return ReadPropertyReals(p, kMembrane, r);
    case ELEM_BENDING_PLATE: return ReadPropertyReals(p, kBending, r);
    case ELEM_PLANE_STRAIN: return ReadPropertyReals(p, kPlaneStrain, r);
    case ELEM_PLATE:
        if (!ReadPropertyReals(p, kPlate, r)) return false;
        // The minimum of -1 admits the two special entries of the combos. Only IDs from 1 up are
        // looked up.
        for (int32_t k = 0; k < 3; ++k)
            if (HasValueControl(p, 19000 + k) && !ReadMaterial(p, 19000 + k, -1, &r->materialSlot[k], check, false))
                return false;
        return true;
    case ELEM_LAMINATE: return ReadLaminate(p, r, check);
    case ELEM_SOLID: {
        int32_t network = 0;
        // ShowType hides this field on the thermal page of a new property. A hidden or absent
        // field is not read and 0 is stored.
        if (HasValueControl(p, 10501) && Win_IsWindowVisible(Win_GetDlgItem(p, 10501)) &&
            !Dlg_GetIntInRange(0, 3, p, 10501, &network))
            return false;
        v[0] = network;
        r->optionA = IsValueChecked(p, 14002) ? 1 : 0;
        if (r->optionA != 0) {
            r->csys = 0;
            return true;
        }
        return ReadCsys(p, IDC_VALUES_CSYS, &r->csys, check);
    }
    case ELEM_MASS:
        if (HasValueControl(p, 19001) && !HasValueControl(p, 10502)) {  // the thermal page
            if (!ReadPropertyReals(p, {{10501, 7}}, r)) return false;
            // The thermal page has one number, stored in three places, so the full MASS page later
            // shows the same value in all three fields.
            v[11] = v[12] = v[7];
            if (!check) return true;
            if (!ReadFunction(p, 19001, &v[20])) return false;
            int32_t m = 0;
            if (!Dlg_GetIntInRange(0, ID_MAX, p, 19000, &m)) return false;
            if (m != 0 && !Db_RecordExists(DBT_MATERIAL, SET_MAIN, m)) {
                RefuseEntity(p, 19000, DBT_MATERIAL, m);
                return false;
            }
            r->materialSlot[0] = m;
            return true;
        }
        if (!ReadPropertyReals(p, kMass, r)) return false;
        // The second and third value default to the first: 5, 0 and 2 are stored as 5, 5 and 2. An
        // intended 0 therefore cannot be entered beside a first value that is not 0.
        if (std::fabs(v[11]) < TINY_MASS) v[11] = v[7];
        if (std::fabs(v[12]) < TINY_MASS) v[12] = v[7];
        return ReadCsys(p, IDC_VALUES_CSYS, &r->csys, true);
    case ELEM_MASS_MATRIX:
    case ELEM_STIFFNESS_MATRIX:
        if (!ReadPropertyReals(p, kMatrix, r)) return false;
        return type == ELEM_STIFFNESS_MATRIX || ReadCsys(p, IDC_VALUES_CSYS, &r->csys, true);
    case ELEM_SLIDE_LINE:
        if (!ReadPropertyReals(p, kSlideLine, r)) return false;
        r->optionA = IsValueChecked(p, 14002) ? 1 : 0;
        return ReadCsys(p, IDC_VALUES_CSYS, &r->csys, true);
    case ELEM_CONTACT_PAIR: return Prop_ReadContact(p, r, check);
    default: return true;
    }
}

void SetPropertyTitleField(HWND p, const PropertyRecord* r)
{
    char title[sizeof r->title + 1] = "";
    std::memcpy(title, r->title, sizeof r->title);
    // The title is cut to 25 characters for display, the same length Prop_ReadValues keeps.
    title[VALUES_TITLE_KEPT] = '\0';
    Dlg_LimitText(p, IDC_VALUES_TITLE, VALUES_TITLE_TYPED + 1);
    Win_SetWindowText(Win_GetDlgItem(p, IDC_VALUES_TITLE), title);
}

}  // namespace

void Prop_ShowValues(HWND p, int32_t id, const PropertyRecord* r, int32_t firstPly)
{
    const int32_t type = Prop_ActiveType();
    const bool editing = Prop_EditState().editing;
    Dlg_SetInt(p, IDC_VALUES_ID, id);
    SetPropertyTitleField(p, r);
    Dlg_SetInt(p, IDC_VALUES_COLOR, r->color);
    Dlg_SetInt(p, IDC_VALUES_LAYER, r->layer);
    // The combo is filled before the ID is shown, because filling starts by clearing the field.
    // Types without a material leave it empty and disabled.
    if (!Elem_TypeHasNoMaterial(type)) {
        FillMaterials(p, IDC_MATERIAL);
        ShowEntity(p, IDC_MATERIAL, DBT_MATERIAL, r->material);
    }
    EnableAll(p, {IDC_MATERIAL, IDC_MATERIAL_LABEL}, !Elem_TypeHasNoMaterial(type));
    const int32_t linear = Prop_LinearType(type);
    if (Prop_EditSettings().KzwEdition &&
        ((linear >= ELEM_SHEAR && linear <= ELEM_AXISYMMETRIC) || type == ELEM_PLOT_PLANAR))
        Dlg_SetResText(p, IDC_OPTIONS_GROUP, STR_ADDITIONAL_OPTIONS);
    // ID and type are fixed while editing. Prop_ReadValues relies on this and does not read the ID
    // then.
    if (editing) EnableAll(p, {IDC_VALUES_ID, IDC_VALUES_ID_LABEL, IDC_VALUES_TYPE}, false);
    // Must precede ShowType, which reads the first ply from the edit state. Other types leave the
    // stored number alone.
    if (linear == ELEM_LAMINATE) Prop_EditState().firstPly = firstPly;
    ShowType(p, type, r);
}

bool Prop_ReadValues(HWND p, int32_t* id, PropertyRecord* rec, bool check)
{
    const int32_t type = Prop_ActiveType();
    const int32_t linear = Prop_LinearType(type);
    // Work goes on in a copy, so a refused field leaves the caller's record whole. The ID is the
    // exception: it is written as soon as it is accepted, even if a later field fails.
    PropertyRecord r = *rec;
    if (!Prop_EditState().editing) {
        int32_t newId = *id;
        if (check ? !Dlg_GetEntityId(1, DBT_PROPERTY, SET_MAIN, p, IDC_VALUES_ID, &newId)
                  : !Dlg_GetIntInRange(ID_MIN, ID_MAX, p, IDC_VALUES_ID, &newId))
            return false;
        *id = newId;
    }
    if (!Elem_TypeHasNoMaterial(type) && !ReadMaterial(p, IDC_MATERIAL, -ID_MAX, &r.material, check, true)) return false;
    int32_t color = 0, layer = 0;
    if (!Dlg_GetIntInRange(0, VALUES_COLOR_MAX, p, IDC_VALUES_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, p, IDC_VALUES_LAYER, &layer)) return false;
    // An unchecked read must not add a layer to the model for a page that may still be cancelled
    // or changed.
    if (check) Db_EnsureLayer(layer);
    r.color = static_cast<uint16_t>(color);
    r.layer = layer;
    r.optionA = r.optionB = r.optionC = r.optionD = 0;
    // Clearing first keeps leftovers of another type or of a disabled field out of the record.
    // LAMINATE is spared because its page shows 18 of 90 plies, and CONTACT PAIR keeps its values
    // for Prop_ReadContact to work on.
    if (linear != ELEM_LAMINATE) std::memset(r.materialSlot, 0, sizeof r.materialSlot);
    if (linear != ELEM_LAMINATE && type != ELEM_CONTACT_PAIR) std::memset(r.value, 0, sizeof r.value);
    if (IsBarLikeType(type)) {
        // These 15 numbers, value[40] to value[54], and optionB have no fields on the page. They
        // include the outline set in value[54], so losing them would cut the property off from its
        // section outline.
        std::memcpy(&r.value[40], &rec->value[40], 15 * sizeof(double));
        r.optionB = rec->optionB;
    }
    if (!ReadType(p, type, &r, check)) return false;
    // The pages show plies 1 to 90: a ply 0 the laminate has (set by a program file) stays as it was.
    if (linear == ELEM_LAMINATE && Prop_LinearType(rec->propType) == ELEM_LAMINATE && Prop_PlyShift(*rec))
        r.material = rec->material;
    // The record takes the active type, which is the type whose fields were just read.
    r.propType = type;
    char title[VALUES_TITLE_TYPED + 1] = "";
    Dlg_GetText(p, IDC_VALUES_TITLE, title, sizeof title);
    title[VALUES_TITLE_KEPT] = '\0';
    Txt_Trim(title);
    // The field is zeroed first so that a shorter title leaves no tail of the old one behind; the
    // terminator itself is not copied.
    std::memset(r.title, 0, sizeof r.title);
    std::memcpy(r.title, title, std::strlen(title));
    *rec = r;
    return true;
}

void Prop_SetPageTitle(HWND p, int32_t type)
{
    char caption[256] = "", name[64] = "", out[320];
    Win_GetWindowText(p, caption, sizeof caption);
    Res_LoadString(Prop_TypeNameId(type), name, sizeof name);
    const char* at = std::strstr(caption, "%s");
    if (at == nullptr) return;
    // The name replaces the first %s by hand: the text before it, the name, then the text from two
    // characters on. The caption is not used as a format string, so other percent signs in it stay
    // plain text. Without a %s the caption stays, so a second call changes nothing.
    std::snprintf(out, sizeof out, "%.*s%s%s", static_cast<int>(at - caption), caption, name, at + 2);
    Win_SetWindowText(p, out);
}

// Returns true when the control belonged to the page. The same ID can mean different things on two
// pages, so the active type is looked at before the control.
bool Prop_PageCommand(HWND p, int32_t control)
{
    const int32_t type = Prop_ActiveType();
    switch (Prop_LinearType(type)) {
    case ELEM_BEAM:
        if (control != IDC_TAPERED) return false;
        EnableBeamEndB(p);
        return true;
    case ELEM_GAP:
        if (control != IDC_GAP_ADAPTIVE && control != IDC_ORIENT_CSYS) return false;
        EnableGap(p);
        return true;
    case ELEM_SOLID:
        if (control != 14001 && control != 14002) return false;
        EnableSolid(p);
        return true;
    case ELEM_LINK:
        // The range from 14001 to 14502 takes in the kind radios and the alternatives of the
        // groups; a click on one of them has the whole page worked out again.
        if (control < IDC_VALUES_KIND_FIRST || control > IDC_COATING) return false;
        EnableLink(p);
        return true;
    case ELEM_LAMINATE: return LaminateCommand(p, control);
    case ELEM_CONTACT_PAIR: return Prop_ContactCommand(p, control);
    default: return false;
    }
}

bool Prop_PlyRowFocused(HWND p, int32_t control)
{
    // The type is tested first because other pages use the same ID numbers, such as 10501, for
    // fields that are no ply rows.
    return Prop_LinearType(Prop_ActiveType()) == ELEM_LAMINATE && PlyRowFocused(p, control);
}

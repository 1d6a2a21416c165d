// CONTACT PAIR pages and the solver option dialogs over their working block.
#include "entities/properties/cmd/prop_contact.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "entities/entity_hooks.h"
#include "entities/properties/cmd/prop_edit.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// The string ids are bases of consecutive runs: entry k of a list is base + k. The lists are
// filled by count from these bases, so inserting or moving a string shifts every text after it in
// that run.
constexpr int32_t STR_DEFAULT = 21565, STR_SLIP_VALUE = 22600, STR_FRICTION_VALUE = 22603;
// The runs lie back to back. STR_DYNA_TYPES is its own entry 0 with twelve more up to 26100, then
// four force methods up to 26104 and six MARC friction types up to 26110. Too large a count would
// show the next list's texts.
constexpr int32_t STR_DYNA_TYPES = 26088, STR_FORCE_METHODS = 26101, STR_MARC_FRICTION = 26105;
constexpr int32_t STR_SEPARATION = 26111, STR_SHELL = 26115, STR_CHECKING = 26120, STR_ABAQUS_FRICTION = 26123;
// The three ANSYS lists are adjacent too: 22729 to 22735, 22736 to 22740 and 22741 to 22744,
// matching the counts 7, 5 and 4 in ShowAnsys.
constexpr int32_t STR_SURFACE = 22729, STR_PENETRATION = 22736, STR_INCREMENT = 22741;
constexpr int32_t STR_CONV_COEFF = 26185;
constexpr int32_t IDC_CONTACT_DYNA = 12003, IDC_MARC = 12004, IDC_CONTACT_ABAQUS = 12005, IDC_ANSYS = 12006;
constexpr int32_t IDC_PENETRATION = 13003, IDC_DIAGONAL = 13004, IDC_TIED = 13011, IDC_ADJUST = 13009;
constexpr int32_t IDC_STRUCTURAL = 12001;

// Shared by all four option dialogs. A part is loaded from the record when its dialog first opens,
// changed only by OK, and copied to the record by Prop_ReadContact if its accepted flag is set. It
// outlives the page, so Prop_ClearContactBlock has to run before another property is edited.
ContactOptionsBlock g_block{};

struct ContactField {
    // Control id of a real field, paired with its index in the value array of the property record.
    int32_t control;
    int32_t value;
};
// Structural page: friction values and the ANSYS group.
constexpr ContactField kFriction[] = {{10506, 0},   {10505, 1},   {10504, 2},   {10503, 3},   {10502, 4},
                                      {10501, 5},   {10513, 115}, {10514, 116}, {10515, 117}, {10516, 118},
                                      {10517, 119}, {10518, 120}, {10519, 121}, {10520, 122}, {10521, 123}};
// ABAQUS boxes with their fields (box, field, value).
struct BoxField {
    // Checkbox, the real field it switches on, and the record value that holds the number. The box
    // state has no value of its own: 0 means off.
    int32_t box, field, value;
};
// The record indices are not consecutive: box 13009 uses value 26, while value 19 is the flag of
// IDC_TIED. Showing, reading and enabling all loop over this table, so a new pair needs only a row
// here.
constexpr BoxField kAbaqusBoxes[] = {
    {13006, 10507, 16}, {13007, 10508, 17}, {13008, 10509, 18}, {13009, 10510, 26}, {13010, 10511, 20}};

bool IsContactChecked(HWND p, int32_t c) { return Win_IsDlgButtonChecked(p, c) != 0; }
void CheckContactButton(HWND p, int32_t c, bool on) { Win_CheckDlgButton(p, c, on ? 1 : 0); }
bool HasContactControl(HWND p, int32_t c) { return Win_GetDlgItem(p, c) != 0; }

// A real shown only when it is not 0.
void ShowNonZero(HWND p, int32_t c, double v)
{
    if (v != 0.0) Dlg_SetReal(p, c, v, 10, 7);
    else Dlg_ClearField(p, c);
}

// Item numbers start at 0 and are what the readers get back. With zeroString, item 0 takes that
// text and firstString moves to item 1; without it, firstString is item 0.
void FillContactChoices(HWND p, int32_t control, int32_t firstString, int32_t count, int32_t zeroString)
{
    Dlg_ClearField(p, control);
    int32_t n = 0;
    if (zeroString != 0) Dlg_AddListItemRes(p, control, n++, zeroString, false, true);
    for (int32_t k = 0; k < count; ++k, ++n) Dlg_AddListItemRes(p, control, n, firstString + k, false, true);
}

// Must use the same numbering as FillContactChoices. With a zeroString, item 3 of the force
// methods is 26101 + 3 - 1 = 26103, the text the fill gave it. Callers bring n into the list's
// range first, since nothing is checked here.
void ShowContactChoice(HWND p, int32_t control, int32_t n, int32_t firstString, int32_t zeroString)
{
    if (zeroString != 0 && n == 0) Dlg_SetIdResText(p, control, 0, zeroString);
    else Dlg_SetIdResText(p, control, n, firstString + n - (zeroString != 0 ? 1 : 0));
}

// Id 0 is accepted and means no function; any other id must exist in the main set. On failure the
// focus goes back to the field and *out keeps its old value.
bool ReadContactFunctionId(HWND p, int32_t c, int32_t* out)
{
    int32_t id = 0;
    if (!Dlg_GetIntInRange(0, ID_MAX, p, c, &id)) return false;
    if (id != 0 && !Db_RecordExists(DBT_FUNCTION, SET_MAIN, id)) {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Entities_TypeName(DBT_FUNCTION, name),
                  static_cast<long>(id));
        Dlg_RequestFocus(p, c);
        return false;
    }
    *out = id;
    return true;
}

// A box with its real field: the field enabled while the box is checked, 0 when cleared.
bool ReadBoxed(HWND p, int32_t box, int32_t field, double* out)
{
    // The field is not read while its box is cleared, so leftover text in it can neither fail the
    // read nor reach the record.
    if (!IsContactChecked(p, box)) {
        *out = 0.0;
        return true;
    }
    return Dlg_GetReal(p, field, out);
}

void ShowBoxed(HWND p, int32_t box, int32_t field, double v)
{
    // The box state is derived from the value, so a box that was checked with 0 in its field comes
    // back cleared.
    CheckContactButton(p, box, v != 0.0);
    ShowNonZero(p, field, v);
    Dlg_Enable(p, field, v != 0.0);
}

void EnableStructural(HWND p)
{
    // The diagonal box only refines the penetration box, see how value 33 is built in
    // Prop_ReadContact, so it is available only while that one is checked.
    Dlg_Enable(p, IDC_DIAGONAL, IsContactChecked(p, IDC_PENETRATION));
    for (const BoxField& b : kAbaqusBoxes) Dlg_Enable(p, b.field, IsContactChecked(p, b.box));
}

// ---- thermal page 409
int32_t ThermalKind(HWND p) { return Dlg_GetRadio(p, 14001, 14004, 0) + 1; }

// Derives every enabled state from the radio buttons, so it can be called after any change. Kinds
// 1 and 3 use the convection and fluid labels, kind 2 adds 10502 and 19529, kind 4 opens the gap
// group.
void EnableThermal(HWND p)
{
    const int32_t kind = ThermalKind(p);
    const bool fluid = kind == 1 || kind == 3;
    Win_SetDlgItemText(p, 14101, "");
    Dlg_SetResText(p, 14101, fluid ? STR_CONV_COEFF : STR_EMISSIVITY);
    Dlg_SetResText(p, 14102, fluid ? STR_FLUID_MATERIAL : STR_COATING_MATERIAL);
    // Radio 14102 swaps the number in 10501 for the material in 19000; exactly one of the two is
    // enabled.
    const bool second = IsContactChecked(p, 14102);
    Dlg_Enable(p, 10501, !second);
    Dlg_Enable(p, 19000, second);
    Dlg_Enable(p, 10502, kind == 2);
    Dlg_Enable(p, 19529, kind == 2);
    // Inside the gap group the coating radio chooses between the number 10503 and the material
    // 19001. With kind 4 and 14202 checked only 19001 is enabled; with any other kind neither is.
    const bool gap = kind == 4, coating = IsContactChecked(p, 14202);
    for (int32_t c : {16003, 14201, 14202}) Dlg_Enable(p, c, gap);
    Dlg_Enable(p, 10503, gap && !coating);
    Dlg_Enable(p, 19001, gap && coating);
}

void ShowThermal(HWND p, const PropertyRecord* r)
{
    const double* v = r->value;
    int32_t kind = Vec_Round(v[100]);
    // A record without a valid kind, such as one holding 0, opens as kind 1.
    if (kind < 1 || kind > 4) kind = 1;
    Win_CheckRadioButton(p, 14001, 14004, 14000 + kind);
    for (int32_t c : {19000, 19001}) {
        Dlg_ClearField(p, c);
        Dlg_FillEntityCombo(p, c, DBT_MATERIAL);
    }
    // No flag is stored for the number or material choice: a material slot above 0 selects the
    // material radio. ReadThermal therefore sets the slot to 0 when the number is chosen.
    Win_CheckRadioButton(p, 14101, 14102, r->materialSlot[0] > 0 ? 14102 : 14101);
    Win_CheckRadioButton(p, 14201, 14202, r->materialSlot[1] > 0 ? 14202 : 14201);
    if (r->materialSlot[0] > 0) Dlg_SetEntityTitle(p, 19000, DBT_MATERIAL, SET_MAIN, r->materialSlot[0]);
    if (r->materialSlot[1] > 0) Dlg_SetEntityTitle(p, 19001, DBT_MATERIAL, SET_MAIN, r->materialSlot[1]);
    Dlg_SetReal(p, 10501, v[101], 10, 7);
    Dlg_SetReal(p, 10502, v[102], 10, 7);
    Dlg_SetReal(p, 10503, v[103], 10, 7);
    Dlg_SetInt(p, 19528, Vec_Round(v[104]));
    Dlg_SetInt(p, 19530, Vec_Round(v[107]));
    Dlg_ClearField(p, 19529);
    Dlg_FillEntityComboNone(p, 19529, DBT_FUNCTION, STR_NONE_IGNORE, Vec_Round(v[106]));
    Win_ShowWindow(Win_GetDlgItem(p, IDC_STRUCTURAL), SW_HIDE);
    // Has to come last, as it works from the radio buttons set above.
    EnableThermal(p);
}

bool ReadMaterialId(HWND p, int32_t c, int32_t* out)
{
    int32_t id = 0;
    // Unlike a function id, 0 is refused here: the caller asks only when the material radio is
    // checked, and a slot of 0 would read back as the other choice.
    if (!Dlg_GetIntInRange(1, ID_MAX, p, c, &id)) return false;
    if (!Db_RecordExists(DBT_MATERIAL, SET_MAIN, id)) {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Entities_TypeName(DBT_MATERIAL, name),
                  static_cast<long>(id));
        Dlg_RequestFocus(p, c);
        return false;
    }
    *out = id;
    return true;
}

// Values go straight into the record as each field passes, so a false return can leave it partly
// updated. Without check only the material is cleared and the fields are not looked at.
bool ReadThermal(HWND p, PropertyRecord* r, bool check)
{
    r->material = 0;
    if (!check) return true;
    double* v = r->value;
    const int32_t kind = ThermalKind(p);
    v[100] = kind;
    int32_t f = 0;
    if (IsContactChecked(p, 14102)) {
        if (!ReadMaterialId(p, 19000, &r->materialSlot[0])) return false;
    } else {
        r->materialSlot[0] = 0;
        if (!Dlg_GetReal(p, 10501, &v[101])) return false;
    }
    if (!ReadContactFunctionId(p, 19528, &f)) return false;
    v[104] = f;
    // For the other kinds the fields of this group are disabled, and values 102 and 106 stay as
    // they were in the record.
    if (kind == 2) {
        if (!Dlg_GetReal(p, 10502, &v[102]) || !ReadContactFunctionId(p, 19529, &f)) return false;
        v[106] = f;
    }
    // The gap values are cleared first, so a kind other than 4 stores none of them, and with kind
    // 4 only the chosen one of coating material or number with function is filled in.
    r->materialSlot[1] = 0;
    v[103] = v[107] = 0.0;
    if (kind == 4) {
        if (IsContactChecked(p, 14202)) return ReadMaterialId(p, 19001, &r->materialSlot[1]);
        if (!Dlg_GetReal(p, 10503, &v[103]) || !ReadContactFunctionId(p, 19530, &f)) return false;
        v[107] = f;
    }
    return true;
}

// ---- the block parts, from the record on first opening and into it after OK
void DynaFromRecord(const double* v)
{
    ContactOptionsBlock& b = g_block;
    // The six scales are not contiguous in the record, because 38 and 39 hold the thickness
    // overrides. For example dynaScale[2] comes from value 40.
    const int32_t scale[6] = {36, 37, 40, 41, 42, 43};
    for (int32_t k = 0; k < 6; ++k) b.dynaScale[k] = v[scale[k]];
    b.thicknessOverride[0] = v[38];
    b.thicknessOverride[1] = v[39];
    b.birth = v[34];
    b.death = v[35];
    for (int32_t k = 0; k < 4; ++k) b.tiebreak[k] = v[49 + k];
    b.unloadingStiffness = v[48];
    b.forceMethod = Vec_Round(v[47]);
    b.forceFunction = Vec_Round(v[46]);
    b.stressFunction = Vec_Round(v[53]);
    b.tiebreakConstraint = Vec_Round(v[57]);
    // Order matters: flags 0 and 1 are the force boxes at 44 and 45, flags 2 to 4 come from 54 to
    // 56.
    const int32_t flags[5] = {44, 45, 54, 55, 56};
    for (int32_t k = 0; k < 5; ++k) b.dynaFlags[k] = v[flags[k]] != 0.0;
}

// Exact inverse of DynaFromRecord. Both index tables must be changed together, or a value would
// move to another position on each load and save.
void DynaToRecord(double* v)
{
    const ContactOptionsBlock& b = g_block;
    const int32_t scale[6] = {36, 37, 40, 41, 42, 43};
    for (int32_t k = 0; k < 6; ++k) v[scale[k]] = b.dynaScale[k];
    v[38] = b.thicknessOverride[0];
    v[39] = b.thicknessOverride[1];
    v[34] = b.birth;
    v[35] = b.death;
    for (int32_t k = 0; k < 4; ++k) v[49 + k] = b.tiebreak[k];
    v[48] = b.unloadingStiffness;
    v[47] = b.forceMethod;
    v[46] = b.forceFunction;
    v[53] = b.stressFunction;
    v[57] = b.tiebreakConstraint;
    const int32_t flags[5] = {44, 45, 54, 55, 56};
    for (int32_t k = 0; k < 5; ++k) v[flags[k]] = b.dynaFlags[k] ? 1.0 : 0.0;
}

void MarcFromRecord(const double* v)
{
    ContactOptionsBlock& b = g_block;
    b.marcStressFriction = v[71] != 0.0;
    b.marcBeamBeam = v[75] != 0.0;
    b.marcFrictionType = Vec_Round(v[69]);
    b.stickingVelocity = v[70];
    b.checkingType = Vec_Round(v[72]);
    // The list needs numbers from 0 up, but the record also uses negative ones: 0 to 2 are kept,
    // -1 becomes item 3 and -2 becomes item 4.
    const int32_t shell = Vec_Round(v[73]);
    b.shellContact = shell >= 0 && shell <= 2 ? shell : std::abs(shell) + 2;
    b.separationControl = Vec_Round(v[76]);
    b.maxSeparations = Vec_Round(v[77]);
    b.initialContact = Vec_Round(v[68]);
    b.separationByStress = v[78] != 0.0 ? 1.0 : 0.0;
    b.toleranceBias = v[74];
    for (int32_t k = 0; k < 3; ++k) b.stickSlip[k] = v[79 + k];
    b.rigidPlasticity[0] = v[82];
    b.rigidPlasticity[1] = v[83];
    b.contactTolerance = v[65];
    b.separationForce = v[66];
    b.interference = v[67];
}

void MarcToRecord(double* v)
{
    const ContactOptionsBlock& b = g_block;
    v[71] = b.marcStressFriction ? 1.0 : 0.0;
    v[75] = b.marcBeamBeam ? 1.0 : 0.0;
    v[69] = b.marcFrictionType;
    v[70] = b.stickingVelocity;
    v[72] = b.checkingType;
    // Turns the list item back into the record's form: 2 stays 2, 3 becomes -1 and 4 becomes -2.
    v[73] = b.shellContact <= 2 ? b.shellContact : -(b.shellContact - 2);
    v[76] = b.separationControl;
    v[77] = b.maxSeparations;
    v[68] = b.initialContact;
    v[78] = b.separationByStress != 0.0 ? 1.0 : 0.0;
    v[74] = b.toleranceBias;
    for (int32_t k = 0; k < 3; ++k) v[79 + k] = b.stickSlip[k];
    v[82] = b.rigidPlasticity[0];
    v[83] = b.rigidPlasticity[1];
    v[65] = b.contactTolerance;
    v[66] = b.separationForce;
    v[67] = b.interference;
}

void AbaqusFromRecord(const double* v)
{
    g_block.maxSlide = v[22];
    g_block.abaqusFrictionType = Vec_Round(v[23]);
    g_block.frictionValue = v[24];
    g_block.maxShearStress = v[25];
}

void AbaqusToRecord(double* v)
{
    v[22] = g_block.maxSlide;
    v[23] = g_block.abaqusFrictionType;
    v[24] = g_block.frictionValue;
    v[25] = g_block.maxShearStress;
}

// Values 124 to 131 belong to the dialog; the page itself edits the neighbouring 115 to 123
// through kFriction, so the two never write the same value.
void AnsysFromRecord(const double* v)
{
    for (int32_t k = 0; k < 5; ++k) g_block.keyopt[k] = v[124 + k] != 0.0;
    g_block.surfaceBehaviour = Vec_Round(v[129]);
    g_block.initialPenetration = Vec_Round(v[130]);
    g_block.timeIncrement = Vec_Round(v[131]);
}

void AnsysToRecord(double* v)
{
    for (int32_t k = 0; k < 5; ++k) v[124 + k] = g_block.keyopt[k] ? 1.0 : 0.0;
    v[129] = g_block.surfaceBehaviour;
    v[130] = g_block.initialPenetration;
    v[131] = g_block.timeIncrement;
}

// ---- the dialogs: fill from the block, read into a copy that OK commits
void ShowDyna(HWND d)
{
    const ContactOptionsBlock& b = g_block;
    for (int32_t k = 0; k < 6; ++k) Dlg_SetReal(d, 10501 + k, b.dynaScale[k], 10, 7);
    ShowBoxed(d, 13001, 10507, b.thicknessOverride[0]);
    ShowBoxed(d, 13002, 10508, b.thicknessOverride[1]);
    ShowBoxed(d, 13003, 10509, b.birth);
    ShowBoxed(d, 13004, 10510, b.death);
    CheckContactButton(d, 13005, b.dynaFlags[0] != 0);
    CheckContactButton(d, 13006, b.dynaFlags[1] != 0);
    for (int32_t k = 0; k < 3; ++k) CheckContactButton(d, 13007 + k, b.dynaFlags[2 + k] != 0);
    // Five items, 0 for the default and 1 to 4 for the methods, matching the range 0 to 4 that
    // ReadDyna accepts.
    FillContactChoices(d, 19000, STR_FORCE_METHODS, 4, STR_DEFAULT);
    ShowContactChoice(d, 19000, b.forceMethod >= 0 && b.forceMethod <= 4 ? b.forceMethod : 0, STR_FORCE_METHODS,
                      STR_DEFAULT);
    if (b.forceFunction != 0) Dlg_SetInt(d, 10511, b.forceFunction);
    ShowNonZero(d, 10512, b.unloadingStiffness);
    for (int32_t k = 0; k < 4; ++k) Dlg_SetReal(d, 10513 + k, b.tiebreak[k], 10, 7);
    if (b.stressFunction != 0) Dlg_SetInt(d, 10517, b.stressFunction);
    // Both -1 and 2 select the third button, 14003; 1 selects 14002, and a value outside the range
    // falls back to 14001.
    const int32_t c = b.tiebreakConstraint == -1
                          ? 2
                          : (b.tiebreakConstraint >= 0 && b.tiebreakConstraint <= 2 ? b.tiebreakConstraint : 0);
    Win_CheckRadioButton(d, 14001, 14003, 14001 + c);
}

// Fills the caller's copy and stops at the first bad field. A half-filled copy does no harm,
// because OptionsProc drops it on false.
bool ReadDyna(HWND d, ContactOptionsBlock* b)
{
    for (int32_t k = 0; k < 6; ++k)
        if (!Dlg_GetReal(d, 10501 + k, &b->dynaScale[k])) return false;
    // Not done with ReadBoxed because a checked override must also lie between 0 and
    // DLG_REAL_LIMIT; birth and death below have no such range.
    for (int32_t k = 0; k < 2; ++k) {
        if (!IsContactChecked(d, 13001 + k)) {
            b->thicknessOverride[k] = 0.0;
        } else if (!Dlg_GetRealInRange(0.0, DLG_REAL_LIMIT, d, 10507 + k, &b->thicknessOverride[k])) {
            return false;
        }
    }
    if (!ReadBoxed(d, 13003, 10509, &b->birth) || !ReadBoxed(d, 13004, 10510, &b->death)) return false;
    b->dynaFlags[0] = IsContactChecked(d, 13005);
    b->dynaFlags[1] = IsContactChecked(d, 13006);
    for (int32_t k = 0; k < 3; ++k) b->dynaFlags[2 + k] = IsContactChecked(d, 13007 + k);
    if (!Dlg_GetIntInRange(0, 4, d, 19000, &b->forceMethod)) return false;
    if (!ReadContactFunctionId(d, 10511, &b->forceFunction)) return false;
    if (!Dlg_GetReal(d, 10512, &b->unloadingStiffness)) return false;
    for (int32_t k = 0; k < 4; ++k)
        if (!Dlg_GetReal(d, 10513 + k, &b->tiebreak[k])) return false;
    if (!ReadContactFunctionId(d, 10517, &b->stressFunction)) return false;
    b->tiebreakConstraint = Dlg_GetRadio(d, 14001, 14003, 0);
    return true;
}

void ShowMarc(HWND d)
{
    const ContactOptionsBlock& b = g_block;
    Dlg_SetReal(d, 10513, b.contactTolerance, 10, 7);
    Dlg_SetReal(d, 10514, b.separationForce, 10, 7);
    Dlg_SetReal(d, 10515, b.interference, 10, 7);
    Win_CheckRadioButton(d, 14001, 14003,
                         14001 + (b.initialContact >= 0 && b.initialContact <= 2 ? b.initialContact : 0));
    for (int32_t k = 0; k < 3; ++k) Dlg_SetReal(d, 10504 + k, b.stickSlip[k], 10, 7);
    Dlg_SetReal(d, 10507, b.rigidPlasticity[0], 10, 7);
    Dlg_SetReal(d, 10508, b.rigidPlasticity[1], 10, 7);
    // This list has no default entry, so item 2 is 26105 + 2 = 26107. The checking list below has
    // one, so there item 2 is 26120 + 2 - 1 = 26121.
    FillContactChoices(d, 19000, STR_MARC_FRICTION, 6, 0);
    Dlg_SetIdResText(d, 19000, b.marcFrictionType,
                     STR_MARC_FRICTION + (b.marcFrictionType >= 0 && b.marcFrictionType <= 5 ? b.marcFrictionType : 0));
    Dlg_SetReal(d, 10501, b.stickingVelocity, 10, 7);
    CheckContactButton(d, 13001, b.marcStressFriction != 0);
    FillContactChoices(d, 19001, STR_CHECKING, 3, STR_DEFAULT);
    ShowContactChoice(d, 19001, b.checkingType >= 0 && b.checkingType <= 3 ? b.checkingType : 0, STR_CHECKING,
                      STR_DEFAULT);
    FillContactChoices(d, 19002, STR_SHELL, 5, 0);
    Dlg_SetIdResText(d, 19002, b.shellContact,
                     STR_SHELL + (b.shellContact >= 0 && b.shellContact <= 4 ? b.shellContact : 0));
    Dlg_SetReal(d, 10502, b.toleranceBias, 10, 7);
    CheckContactButton(d, 13002, b.marcBeamBeam != 0);
    FillContactChoices(d, 19003, STR_SEPARATION, 4, 0);
    Dlg_SetIdResText(d, 19003, b.separationControl,
                     STR_SEPARATION + (b.separationControl >= 0 && b.separationControl <= 3 ? b.separationControl : 0));
    Dlg_SetInt(d, 10503, b.maxSeparations);
    CheckContactButton(d, 13003, b.separationByStress != 0.0);
}

bool ReadMarc(HWND d, ContactOptionsBlock* b)
{
    if (!Dlg_GetReal(d, 10513, &b->contactTolerance) || !Dlg_GetReal(d, 10514, &b->separationForce) ||
        !Dlg_GetReal(d, 10515, &b->interference))
        return false;
    b->initialContact = Dlg_GetRadio(d, 14001, 14003, 0);
    for (int32_t k = 0; k < 3; ++k)
        if (!Dlg_GetReal(d, 10504 + k, &b->stickSlip[k])) return false;
    if (!Dlg_GetReal(d, 10507, &b->rigidPlasticity[0]) || !Dlg_GetReal(d, 10508, &b->rigidPlasticity[1])) return false;
    if (!Dlg_GetIntInRange(0, 5, d, 19000, &b->marcFrictionType)) return false;
    if (!Dlg_GetReal(d, 10501, &b->stickingVelocity)) return false;
    b->marcStressFriction = IsContactChecked(d, 13001);
    if (!Dlg_GetIntInRange(0, 3, d, 19001, &b->checkingType)) return false;
    // This is the list item, not the record's number; MarcToRecord converts items 3 and 4 to
    // negative values.
    if (!Dlg_GetIntInRange(0, 4, d, 19002, &b->shellContact)) return false;
    if (!Dlg_GetReal(d, 10502, &b->toleranceBias)) return false;
    b->marcBeamBeam = IsContactChecked(d, 13002);
    if (!Dlg_GetIntInRange(0, 4, d, 19003, &b->separationControl)) return false;
    if (!Dlg_GetIntInRange(0, ID_MAX, d, 10503, &b->maxSeparations)) return false;
    b->separationByStress = IsContactChecked(d, 13003) ? 1.0 : 0.0;
    return true;
}

// Friction types 1 and 4 are the ones that take the number in 10501. The enabling and the reading
// both ask here, so they stay in step.
bool AbaqusHasValue(int32_t type) { return type == 1 || type == 4; }

void EnableAbaqus(HWND d)
{
    int32_t type = 0;
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(d, 19000, text, sizeof text);
    // The type is taken from the number at the start of the combo text; atoi stops at the first
    // character that is not a digit, and empty text gives 0, the default type.
    type = std::atoi(text);
    Dlg_SetResText(d, 17001, AbaqusHasValue(type) ? STR_SLIP_VALUE : STR_FRICTION_VALUE);
    Dlg_Enable(d, 10501, AbaqusHasValue(type));
    Dlg_Enable(d, 10503, IsContactChecked(d, 13001));
}

void ShowAbaqus(HWND d)
{
    const ContactOptionsBlock& b = g_block;
    FillContactChoices(d, 19000, STR_ABAQUS_FRICTION, 4, STR_DEFAULT);
    const int32_t t = b.abaqusFrictionType >= 0 && b.abaqusFrictionType <= 4 ? b.abaqusFrictionType : 0;
    ShowContactChoice(d, 19000, t, STR_ABAQUS_FRICTION, STR_DEFAULT);
    Dlg_SetReal(d, 10501, b.frictionValue, 10, 7);
    Dlg_SetReal(d, 10502, b.maxShearStress, 10, 7);
    ShowBoxed(d, 13001, 10503, b.maxSlide);
    EnableAbaqus(d);
}

bool ReadAbaqus(HWND d, ContactOptionsBlock* b)
{
    if (!Dlg_GetIntInRange(0, 5, d, 19000, &b->abaqusFrictionType)) return false;
    if (AbaqusHasValue(b->abaqusFrictionType)) {
        if (!Dlg_GetReal(d, 10501, &b->frictionValue)) return false;
    } else {
        // The field is disabled for this type, so a number left from an earlier type is dropped
        // rather than stored.
        b->frictionValue = 0.0;
    }
    if (!Dlg_GetReal(d, 10502, &b->maxShearStress)) return false;
    return ReadBoxed(d, 13001, 10503, &b->maxSlide);
}

void ShowAnsys(HWND d)
{
    const ContactOptionsBlock& b = g_block;
    for (int32_t k = 0; k < 5; ++k) CheckContactButton(d, 13001 + k, b.keyopt[k] != 0);
    const struct {
        int32_t control, first, count, value;
    } lists[] = {{19000, STR_SURFACE, 7, b.surfaceBehaviour},
                 {19001, STR_PENETRATION, 5, b.initialPenetration},
                 {19002, STR_INCREMENT, 4, b.timeIncrement}};
    for (const auto& l : lists) {
        FillContactChoices(d, l.control, l.first, l.count, 0);
        // An unknown stored value shows the first item; the block itself changes only if the user
        // then presses OK.
        const int32_t n = l.value >= 0 && l.value < l.count ? l.value : 0;
        Dlg_SetIdResText(d, l.control, n, l.first + n);
    }
}

bool ReadAnsys(HWND d, ContactOptionsBlock* b)
{
    for (int32_t k = 0; k < 5; ++k) b->keyopt[k] = IsContactChecked(d, 13001 + k);
    return Dlg_GetIntInRange(0, 6, d, 19000, &b->surfaceBehaviour) &&
           Dlg_GetIntInRange(0, 4, d, 19001, &b->initialPenetration) &&
           Dlg_GetIntInRange(0, 3, d, 19002, &b->timeIncrement);
}

using ShowFn = void (*)(HWND);
using ReadFn = bool (*)(HWND, ContactOptionsBlock*);

// Common procedure of the four dialogs. show and read supply the differences, and comparing show
// with a function tells which dialog is running. accepted points at that dialog's flag inside
// g_block.
intptr_t OptionsProc(HWND d, UINT msg, WPARAM w, LPARAM l, ShowFn show, ReadFn read, uint8_t* accepted)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(d, 0, 0);
        show(d);
        if (show == ShowAbaqus) EnableAbaqus(d);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(d, msg, w, l);
        const int32_t control = LOWORD(w);
        if (control == IDOK) {
            // Reading into a copy keeps the block whole: if a field is refused, nothing is
            // committed and the dialog stays open for correction.
            ContactOptionsBlock copy = g_block;
            if (read(d, &copy)) {
                const uint8_t keep[] = {g_block.dynaInit, g_block.marcInit, g_block.abaqusInit, g_block.ansysInit};
                // The copy still carries the old accepted flag, so the flag must be set after this
                // assignment; set earlier, it would be overwritten.
                g_block = copy;
                g_block.dynaInit = keep[0];
                g_block.marcInit = keep[1];
                g_block.abaqusInit = keep[2];
                g_block.ansysInit = keep[3];
                *accepted = 1;
                Win_EndDialog(d, IDOK);
            }
        } else if (control == IDCANCEL) {
            Win_EndDialog(d, IDCANCEL);
        } else if (show == ShowAbaqus) {
            EnableAbaqus(d);
        } else if (show == ShowDyna && control >= 13001 && control <= 13004) {
            // Boxes 13001 to 13004 line up with fields 10507 to 10510, so box 13003 switches field
            // 10509.
            Dlg_Enable(d, 10507 + (control - 13001), IsContactChecked(d, control));
        }
        Dlg_DefaultHandler(d, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(d, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Loads from the record only the first time; later openings show what was last accepted, even
// before the page has been read. The init flag is set before the dialog runs, so Cancel does not
// cause a reload.
void RunOptions(HWND page, int32_t dialog)
{
    const double* v = Prop_EditState().rec.value;
    ContactOptionsBlock& b = g_block;
    switch (dialog) {
    case PROP_DLG_DYNA:
        if (!b.dynaInit) DynaFromRecord(v);
        b.dynaInit = 1;
        Dlg_Modal(page, dialog, Prop_DynaDlgProc);
        break;
    case PROP_DLG_MARC:
        if (!b.marcInit) MarcFromRecord(v);
        b.marcInit = 1;
        Dlg_Modal(page, dialog, Prop_MarcDlgProc);
        break;
    case PROP_DLG_ABAQUS:
        if (!b.abaqusInit) AbaqusFromRecord(v);
        b.abaqusInit = 1;
        Dlg_Modal(page, dialog, Prop_AbaqusDlgProc);
        break;
    default:
        if (!b.ansysInit) AnsysFromRecord(v);
        b.ansysInit = 1;
        Dlg_Modal(page, dialog, Prop_AnsysDlgProc);
        break;
    }
}

}  // namespace

ContactOptionsBlock& Prop_ContactBlock() { return g_block; }
// Also resets the init and accepted flags. Without it the next property would open with the
// previous one's options, and accepted parts would be written into its record.
void Prop_ClearContactBlock() { g_block = ContactOptionsBlock{}; }

void Prop_ShowContact(HWND p, const PropertyRecord* r)
{
    // Both pages come through here and are told apart by their controls: the thermal page has
    // radio 14004 and no DYNA button. Prop_ReadContact uses the same test.
    if (HasContactControl(p, 14004) && !HasContactControl(p, IDC_CONTACT_DYNA)) {
        ShowThermal(p, r);
        return;
    }
    const double* v = r->value;
    for (const ContactField& f : kFriction) ShowNonZero(p, f.control, v[f.value]);
    FillContactChoices(p, 19000, STR_DYNA_TYPES + 1, 12, STR_DYNA_TYPES);
    const int32_t type = Vec_Round(v[30]);
    ShowContactChoice(p, 19000, type >= 0 && type <= 12 ? type : 0, STR_DYNA_TYPES + 1, STR_DYNA_TYPES);
    CheckContactButton(p, 13001, v[31] != 0.0);
    CheckContactButton(p, 13002, v[32] != 0.0);
    CheckContactButton(p, IDC_PENETRATION, v[33] != 0.0);
    // Value 33 holds two boxes: 0 is neither, 1 is penetration alone, 2 is penetration with
    // diagonal.
    CheckContactButton(p, IDC_DIAGONAL, Vec_Round(v[33]) == 2);
    CheckContactButton(p, 13005, v[15] != 0.0);
    CheckContactButton(p, IDC_TIED, v[19] != 0.0);
    for (const BoxField& b : kAbaqusBoxes) ShowBoxed(p, b.box, b.field, v[b.value]);
    ShowNonZero(p, 10512, v[21]);
    EnableStructural(p);
}

// On the structural page check is not used and the fields are read every time. The record is
// written as the fields pass, so after false it may be partly updated.
bool Prop_ReadContact(HWND p, PropertyRecord* r, bool check)
{
    r->material = 0;
    if (HasContactControl(p, 14004) && !HasContactControl(p, IDC_CONTACT_DYNA)) return ReadThermal(p, r, check);
    double* v = r->value;
    for (const ContactField& f : kFriction)
        if (!Dlg_GetReal(p, f.control, &v[f.value])) return false;
    int32_t type = 0;
    if (!Dlg_GetIntInRange(0, 12, p, 19000, &type)) return false;
    v[30] = type;
    v[31] = IsContactChecked(p, 13001) ? 1.0 : 0.0;
    v[32] = IsContactChecked(p, 13002) ? 1.0 : 0.0;
    // The diagonal box counts only with penetration checked; a tick left in it while disabled
    // stores 0.
    v[33] = !IsContactChecked(p, IDC_PENETRATION) ? 0.0 : IsContactChecked(p, IDC_DIAGONAL) ? 2.0 : 1.0;
    v[15] = IsContactChecked(p, 13005) ? 1.0 : 0.0;
    v[19] = IsContactChecked(p, IDC_TIED) ? 1.0 : 0.0;
    for (const BoxField& b : kAbaqusBoxes)
        if (!ReadBoxed(p, b.box, b.field, &v[b.value])) return false;
    if (!Dlg_GetReal(p, 10512, &v[21])) return false;
    // Only parts confirmed with OK are copied. For a dialog never opened, or only cancelled, the
    // record keeps its own values. The flags stay set, so a second read writes the same parts
    // again.
    if (g_block.dynaAccepted) DynaToRecord(v);
    if (g_block.marcAccepted) MarcToRecord(v);
    if (g_block.abaqusAccepted) AbaqusToRecord(v);
    if (g_block.ansysAccepted) AnsysToRecord(v);
    return true;
}

// The four buttons run their dialog and return only once it is closed. Any other control just
// refreshes the enabling, and the result tells whether it was one of the page's own boxes or
// radios.
bool Prop_ContactCommand(HWND p, int32_t control)
{
    switch (control) {
    case IDC_CONTACT_DYNA: RunOptions(p, PROP_DLG_DYNA); return true;
    case IDC_MARC: RunOptions(p, PROP_DLG_MARC); return true;
    case IDC_CONTACT_ABAQUS: RunOptions(p, PROP_DLG_ABAQUS); return true;
    case IDC_ANSYS: RunOptions(p, PROP_DLG_ANSYS); return true;
    default: break;
    }
    if (HasContactControl(p, IDC_CONTACT_DYNA)) {
        // Checking tied also checks the adjust box, but clearing tied leaves it alone. This has to
        // precede EnableStructural, which then enables field 10510 belonging to that box.
        if (control == IDC_TIED && IsContactChecked(p, IDC_TIED)) CheckContactButton(p, IDC_ADJUST, true);
        EnableStructural(p);
        return control >= 13001 && control <= 13011;
    }
    EnableThermal(p);
    return control >= 14001 && control <= 14202;
}

// Each procedure binds the shared one to its own show and read pair and accepted flag. The three
// must belong together, since the flag decides which part of the block reaches the record.
intptr_t Prop_DynaDlgProc(HWND d, UINT msg, WPARAM w, LPARAM l)
{
    return OptionsProc(d, msg, w, l, ShowDyna, ReadDyna, &g_block.dynaAccepted);
}
intptr_t Prop_MarcDlgProc(HWND d, UINT msg, WPARAM w, LPARAM l)
{
    return OptionsProc(d, msg, w, l, ShowMarc, ReadMarc, &g_block.marcAccepted);
}
intptr_t Prop_AbaqusDlgProc(HWND d, UINT msg, WPARAM w, LPARAM l)
{
    return OptionsProc(d, msg, w, l, ShowAbaqus, ReadAbaqus, &g_block.abaqusAccepted);
}
intptr_t Prop_AnsysDlgProc(HWND d, UINT msg, WPARAM w, LPARAM l)
{
    return OptionsProc(d, msg, w, l, ShowAnsys, ReadAnsys, &g_block.ansysAccepted);
}

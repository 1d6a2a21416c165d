// Material editor: pages by type, the type dialog, Load, Copy and Save, and the commands.
#include "entities/materials/cmd/matl_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/util/txt_format.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "entities/materials/matl_constants.h"
#include "entities/materials/matl_library_type.h"
#include "entities/materials/cmd/matl_library_page.h"
#include "entities/materials/cmd/matl_options.h"
#include "entities/materials/matl_store.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

// Creates or edits one material through dialog pages that depend on its type. Matl_CreateEditCmd
// loads the material, or prepares a new one, in the single editor state, opens the page for the
// current type and stores the result after OK. The page procedure copies that state into the
// controls and reads them back into it. The current type is kept in the model header, not in the
// edited record, so it must match the open page whenever a page is filled or read. A change of
// type ends the page with DLG_REOPEN, and the command loop opens the next page on the same state.
constexpr int32_t IDC_MATL_ID = 11500, IDC_MATL_TITLE = 11401, IDC_MATL_COLOR = 11501, IDC_MATL_LAYER = 11503;
constexpr int32_t IDC_MATL_TYPE = 12501, IDC_MATL_PALETTE = 12502, IDC_MATL_LOAD = 12507, IDC_MATL_COPY = 12508,
                  IDC_MATL_SAVE = 12509;
constexpr int32_t IDC_FUNCTIONS = 12001, IDC_NONLINEAR = 12002, IDC_PHASE = 12003, IDC_OPTICAL = 12004;
constexpr int32_t IDC_STRESS = 14001, IDC_STRAIN = 14002, IDC_GAS = 14101, IDC_LIQUID = 14102;
constexpr int32_t IDC_GAS_LABEL = 17012, IDC_GAS_CONSTANT = 11385;
// The first two numbers equal IDC_STRESS and IDC_STRAIN. These belong to the type dialog and those
// to a material page, so a number has a meaning only together with its dialog handle.
constexpr int32_t IDC_TYPE_FIRST = 14001, IDC_TYPE_LAST = 14008;
// IDC_HYPER_FUNC is the first of five consecutive controls, 11378 to 11382, for function[0] to
// function[4]; the next number, 11383, is already a real field of kCommon.
constexpr int32_t IDC_HYPER_ORDER_D = 11376, IDC_HYPER_ORDER_V = 11377, IDC_HYPER_FUNC = 11378;
constexpr int32_t MATL_COLOR_MAX = 30588, MATL_TITLE_TYPED = 26, MATL_TITLE_KEPT = 25;
constexpr int32_t MSG_COPY_FUNCTIONS = 15097;
constexpr int32_t MSG_COPY_NONLINEAR = 15112;
constexpr int32_t STR_WITH_FUNCTIONS = 21365, STR_NONLINEAR_FUNCTIONS = 21531, STR_NONLINEAR = 21532;
// Indexes into intSetting. The hyperelastic page uses entries 0 and 1 for its two orders, so these
// do not overlap with them.
constexpr int32_t SETTING_NONLINEAR = 2, SETTING_CREEP = 5;
// An index into flag[], not a bit mask: the entry holds 1 for liquid and 0 for gas.
constexpr int32_t FLAG_LIQUID = 1;

// Control and value slot of every real field of the pages (values 9 .. 29 and 30 .. 35 share
// the matrix controls, told apart by type).
struct FieldSlot {
    int32_t control;
    int32_t value;
};
// Used in both directions: filling a page walks the whole table, reading looks a control up
// through ValueOf. The control numbers do not run in step with the slots (11350 is slot 48,
// between 11320 and 11321), so a new field needs its own pair here.
constexpr FieldSlot kCommon[] = {{11300, 0},  {11301, 1},   {11302, 2},   {11303, 3},   {11304, 4},  {11305, 5},
                                 {11306, 6},  {11307, 7},   {11308, 8},   {11309, 36},  {11310, 37}, {11311, 38},
                                 {11312, 39}, {11313, 40},  {11314, 41},  {11315, 42},  {11316, 43}, {11317, 44},
                                 {11318, 45}, {11319, 46},  {11320, 47},  {11350, 48},  {11321, 49}, {11322, 50},
                                 {11323, 51}, {11324, 52},  {11325, 53},  {11326, 54},  {11327, 55}, {11328, 56},
                                 {11383, 57}, {11384, 100}, {11385, 116}, {11387, 117}, {11386, 118}};
// The plane type reuses six of the 21 matrix controls but keeps their values in slots of its own,
// 30 to 35.
constexpr FieldSlot kPlane[] = {{11329, 30}, {11330, 31}, {11332, 32}, {11335, 33}, {11337, 34}, {11344, 35}};

// Everything the editor remembers sits in one structure, so that a reset is a single assignment.
struct MatlEditModule {
    MatlEditState state;
    MatlLibraryHooks hooks;
    bool hooksSet;
};
MatlEditModule g_matl{};

MatlEditState& S() { return g_matl.state; }

bool Has(HWND dlg, int32_t control) { return Win_GetDlgItem(dlg, control) != 0; }

// Gives the slot in value[] for a control, or -1 for a control in no table or range. ReadReal
// indexes with the result directly, so a control passed there has to be known here.
int32_t ValueOf(int32_t control, int32_t type)
{
    // The plane table must be searched before the matrix range, because both hold the same
    // controls. For example, 11332 is slot 32 for MATL_ANISO_2D but 9 + 3 = 12 for the other
    // types.
    if (type == MATL_ANISO_2D)
        for (const FieldSlot& f : kPlane)
            if (f.control == control) return f.value;
    if (control >= 11329 && control <= 11349) return 9 + (control - 11329);
    // Covers slots 59 to 83. Control 11350 lies between the two ranges and is found in kCommon
    // instead.
    if (control >= 11351 && control <= 11375) return 59 + (control - 11351);
    for (const FieldSlot& f : kCommon)
        if (f.control == control) return f.value;
    return -1;
}

// A real field into its value slot; a field the page lacks keeps the record's value.
bool ReadReal(HWND dlg, int32_t control, MaterialRecord* rec, int32_t type)
{
    if (!Has(dlg, control)) return true;
    return Dlg_GetReal(dlg, control, &rec->value[ValueOf(control, type)]);
}

// Stops at the first refused field. The fields before it are already stored in rec by then, so a
// caller that must not change its record on failure passes a copy.
bool ReadReals(HWND dlg, std::initializer_list<int32_t> controls, MaterialRecord* rec, int32_t type)
{
    for (int32_t c : controls)
        if (!ReadReal(dlg, c, rec, type)) return false;
    return true;
}

// A function ID field: 0 or an existing function.
bool ReadFunctionId(HWND dlg, int32_t control, int32_t* out)
{
    if (!Has(dlg, control)) return true;
    int32_t id = 0;
    // A blank field means no function and is stored as 0, without reaching the number check below.
    if (Dlg_IsBlank(dlg, control)) {
        *out = 0;
        return true;
    }
    if (!Dlg_GetInt(dlg, control, &id)) return false;
    // Zero skips the lookup, since it stands for no function. *out is written only after both
    // checks, so a refused entry leaves the old ID in place.
    if (id != 0 && !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, control, &id)) return false;
    *out = id;
    return true;
}

bool ReadElastic(HWND dlg, MaterialRecord* rec, int32_t type)
{
    // The cases fall through from the larger set of fields to the smaller: MATL_ORTHO_3D reads its
    // own three, then the three of MATL_ORTHO_2D, then the three of MATL_ISOTROPIC, which together
    // fill slots 0 to 8. A field added to a lower case is therefore read for the types above it
    // too.
    switch (type) {
    case MATL_ORTHO_3D:
        if (!ReadReals(dlg, {11302, 11308, 11307}, rec, type)) return false;
        [[fallthrough]];
    case MATL_ORTHO_2D:
        if (!ReadReals(dlg, {11301, 11305, 11304}, rec, type)) return false;
        [[fallthrough]];
    case MATL_ISOTROPIC: return ReadReals(dlg, {11300, 11303, 11306}, rec, type);
    case MATL_ANISO_2D: return ReadReals(dlg, {11329, 11330, 11332, 11335, 11337, 11344}, rec, type);
    case MATL_ANISO_3D:
        for (int32_t c = 11329; c <= 11349; ++c)
            if (!ReadReal(dlg, c, rec, type)) return false;
        return true;
    case MATL_HYPERELASTIC: {
        for (int32_t c = 11351; c <= 11375; ++c)
            if (!ReadReal(dlg, c, rec, type)) return false;
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t c = k == 0 ? IDC_HYPER_ORDER_D : IDC_HYPER_ORDER_V;
            // Each order is accepted from 0 to 4 and goes to intSetting[0] or intSetting[1].
            if (Has(dlg, c) && !Dlg_GetIntInRange(0, 4, dlg, c, &rec->intSetting[k])) return false;
        }
        for (int32_t k = 0; k < 5; ++k)
            if (!ReadFunctionId(dlg, IDC_HYPER_FUNC + k, &rec->function[k])) return false;
        return true;
    }
    default: return true;
    }
}

bool ReadExpansion(HWND dlg, MaterialRecord* rec, int32_t type)
{
    // Falls through in the same manner: MATL_ANISO_3D ends up with six values (slots 36 to 41),
    // MATL_ORTHO_3D with slots 36, 39 and 41, and MATL_ORTHO_2D with 36 and 39. MATL_ANISO_2D
    // stands apart because it needs slot 37 as well.
    switch (type) {
    case MATL_ANISO_2D: return ReadReals(dlg, {11309, 11310, 11312}, rec, type);
    case MATL_ANISO_3D:
        if (!ReadReals(dlg, {11310, 11311, 11313}, rec, type)) return false;
        [[fallthrough]];
    case MATL_ORTHO_3D:
        if (!ReadReal(dlg, 11314, rec, type)) return false;
        [[fallthrough]];
    case MATL_ORTHO_2D:
        if (!ReadReal(dlg, 11312, rec, type)) return false;
        return ReadReal(dlg, 11309, rec, type);
    case MATL_ISOTROPIC:
    case MATL_HYPERELASTIC:
    case MATL_FLUID: return ReadReal(dlg, 11309, rec, type);
    default: return true;
    }
}

void SetTitleField(HWND dlg, const MaterialRecord* rec)
{
    // One byte longer than the record's title and filled with zeros, so the text is terminated
    // even when the title uses its whole field.
    char title[sizeof rec->title + 1] = "";
    std::memcpy(title, rec->title, sizeof rec->title);
    title[MATL_TITLE_KEPT] = '\0';
    Dlg_LimitText(dlg, IDC_MATL_TITLE, MATL_TITLE_TYPED + 1);
    Win_SetWindowText(Win_GetDlgItem(dlg, IDC_MATL_TITLE), title);
}

void EnableGas(HWND dlg)
{
    // Works from the state of the radio button, so it has to run after the button is set; filling
    // the page and a click on either button both end here.
    const bool gas = Win_IsDlgButtonChecked(dlg, IDC_GAS) != 0;
    Dlg_Enable(dlg, IDC_GAS_LABEL, gas);
    Dlg_Enable(dlg, IDC_GAS_CONSTANT, gas);
}

// A function record whose IDs are all 0 counts as no functions. This test decides the caption and,
// after Load or Copy, whether the record is to be stored.
bool AnyFunction(const MaterialFunctionRecord& f)
{
    for (int32_t v : f.function)
        if (v != 0) return true;
    return false;
}

bool ModelHasFunction() { return Db_Header()->recordCount[DBT_FUNCTION] > 0; }

// The record read for the next page of a Load or Copy: phase-change and thermo-optical data
// always, nonlinear data when the source has them and copy says so.
void TakeOptions(const MaterialRecord& from, bool nonlinear)
{
    // Only the option data goes straight into the edited record, since it has no controls on this
    // page. The values on the page itself reach the record when the page is next read.
    if (nonlinear) Matl_CopyNonlinear(&from, &S().rec);
    Matl_CopyPhaseChange(&from, &S().rec);
    Matl_CopyThermoOptical(&from, &S().rec);
}
bool HasNonlinear(const MaterialRecord& r)
{
    // Creep alone is enough here, whereas the caption looks at the nonlinear setting only.
    return r.intSetting[SETTING_NONLINEAR] != 0 || r.intSetting[SETTING_CREEP] != 0;
}

// Shows a library entry on the page that is open. The current type stays as it is, and the entry's
// own matlType is not taken over: the next read of the page sets it from the current type.
void LoadFromLibrary(HWND dlg)
{
    const MatlLibraryHooks* hooks = Matl_LibraryHooks();
    if (hooks == nullptr || hooks->read == nullptr) return;
    MaterialRecord scratch{};
    int32_t carried = 0;
    if (!hooks->read(dlg, &scratch, &S().func, &carried)) return;
    S().hasFunc = AnyFunction(S().func);
    TakeOptions(scratch, HasNonlinear(scratch));
    // The ID carried by the entry is taken only for a new material. With ID 7 on the page and an
    // entry that carries 12, a new material becomes 12, while an existing one stays 7, as it does
    // when the entry carries 0.
    const int32_t shown = !S().editing && carried > 0 ? carried : S().id;
    if (!S().editing) S().id = shown;
    Matl_FillEditDlg(dlg, shown, &scratch);
    Dlg_Enable(dlg, IDC_FUNCTIONS, ModelHasFunction());
    Matl_SetEditDlgTitle(dlg);
}

// Shows another material's data under the ID being edited. Functions and nonlinear data are each
// taken only after a Yes; after a No the editor state keeps what it had.
void CopyMaterial(HWND dlg)
{
    const int32_t from = Dlg_SelectEntity(dlg, DBT_MATERIAL, MSG_SELECT_TO_COPY, 0, 0, 1);
    if (from < 1) return;
    MaterialRecord scratch;
    int32_t at = from;
    if (!Db_Read(at, &scratch)) return;
    Matl_FillEditDlg(dlg, S().id, &scratch);
    // Nonlinear data is left out here because the user is asked about it further down.
    TakeOptions(scratch, false);
    MaterialFunctionRecord func;
    at = from;
    // The read comes first, so the question appears only when the source material has a function
    // record.
    if (Db_Read(at, &func) && Msg_Ask(MB_YESNO, MSG_COPY_FUNCTIONS) == 1) {
        S().func = func;
        S().hasFunc = AnyFunction(func);
    }
    if (HasNonlinear(scratch) && Msg_Ask(MB_YESNO, MSG_COPY_NONLINEAR) == 1) Matl_CopyNonlinear(&scratch, &S().rec);
    Matl_SetEditDlgTitle(dlg);
}

void SaveToLibrary(HWND dlg)
{
    int32_t id = S().id;
    // The entry is written from the editor state, so the page is read into it first. Reading as
    // finishing also derives the dependent constants and creates the layer if it is missing.
    if (!Matl_ReadEditDlg(dlg, &id, &S().rec, true)) return;
    S().id = id;
    char title[sizeof S().rec.title + 1] = "";
    std::memcpy(title, S().rec.title, sizeof S().rec.title);
    Txt_Trim(title);
    // Tested after trimming, so a title of blanks is refused like an empty one and the focus goes
    // back to its field.
    if (title[0] == '\0') {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNTITLED_ENTITY, Entities_TypeName(DBT_MATERIAL, name));
        Dlg_RequestFocus(dlg, IDC_MATL_TITLE);
        return;
    }
    const MatlLibraryHooks* hooks = Matl_LibraryHooks();
    if (hooks != nullptr && hooks->write != nullptr) hooks->write(&S().rec, &S().func);
}

}  // namespace

MatlEditState& Matl_EditState() { return g_matl.state; }

void Matl_SetLibraryHooks(const MatlLibraryHooks* hooks)
{
    // The structure is copied, so the caller's need not outlive the call. After a null,
    // Matl_LibraryHooks returns null; the individual function pointers can still be null and are
    // tested before use.
    g_matl.hooksSet = hooks != nullptr;
    g_matl.hooks = hooks != nullptr ? *hooks : MatlLibraryHooks{};
}
const MatlLibraryHooks* Matl_LibraryHooks() { return g_matl.hooksSet ? &g_matl.hooks : nullptr; }

int32_t Matl_CurrentType() { return Db_Header()->defaultSubKind[DBT_MATERIAL]; }
// The header keeps the type in one byte. It is also the type a new material starts with, so a
// change made while editing lasts unless the caller puts the old value back.
void Matl_SetCurrentType(int32_t type) { Db_Header()->defaultSubKind[DBT_MATERIAL] = static_cast<uint8_t>(type); }

// For example, MATL_ORTHO_2D gives page 59, or 376 in the thermal-only form. MATL_HYPERELASTIC,
// MATL_OTHER and MATL_FLUID have one page for both forms, and a type without a case gets the
// isotropic page.
int32_t Matl_PageOfType(int32_t type, int32_t thermOnly)
{
    const bool t = thermOnly != 0;
    switch (type) {
    case MATL_ORTHO_2D: return t ? 376 : 59;
    case MATL_ORTHO_3D: return t ? 377 : 60;
    case MATL_ANISO_2D: return t ? 373 : 56;
    case MATL_ANISO_3D: return t ? 374 : 57;
    case MATL_HYPERELASTIC: return 269;
    case MATL_OTHER: return MATL_DLG_LIBRARY;
    case MATL_FLUID: return 429;
    default: return t ? 375 : 58;
    }
}

void Matl_FillHead(HWND dlg, int32_t id, const MaterialRecord* rec)
{
    Dlg_SetInt(dlg, IDC_MATL_ID, id);
    Dlg_Enable(dlg, IDC_MATL_ID, !S().editing);
    SetTitleField(dlg, rec);
    Dlg_SetInt(dlg, IDC_MATL_COLOR, rec->color);
    Dlg_SetInt(dlg, IDC_MATL_LAYER, rec->layer);
}

bool Matl_ReadHead(HWND dlg, int32_t* id, MaterialRecord* rec, bool finishing)
{
    // The fields are read into locals and copied out once all of them are accepted, so a refused
    // one leaves *id and rec as they were. The ID field is read only for a new material.
    int32_t newId = *id, color = 0, layer = 0;
    if (!S().editing && !Dlg_GetEntityId(1, DBT_MATERIAL, SET_MAIN, dlg, IDC_MATL_ID, &newId)) return false;
    if (!Dlg_GetIntInRange(0, MATL_COLOR_MAX, dlg, IDC_MATL_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_MATL_LAYER, &layer)) return false;
    // Limited to finishing, so that checking a page or opening an option dialog does not add a
    // layer to the model.
    if (finishing) Db_EnsureLayer(layer);
    *id = newId;
    rec->color = static_cast<uint16_t>(color);
    rec->layer = layer;
    return true;
}

void Matl_FillEditDlg(HWND dlg, int32_t id, MaterialRecord* rec)
{
    const int32_t type = Matl_CurrentType();
    // The choice between stress and strain limits is read back for MATL_ORTHO_2D only, so for
    // other types strain limits are converted before anything is shown. This changes the caller's
    // record, which is why rec is not const.
    if (rec->flag[MATL_FLAG_STRAIN_LIMITS] != 0 && type != MATL_ORTHO_2D) Matl_StrainLimitsToStress(rec);
    Matl_FillHead(dlg, id, rec);
    for (const FieldSlot& f : kCommon) Dlg_SetReal(dlg, f.control, rec->value[f.value], 10, 7);
    if (type == MATL_ANISO_2D) {
        for (const FieldSlot& f : kPlane) Dlg_SetReal(dlg, f.control, rec->value[f.value], 10, 7);
    } else if (type == MATL_ANISO_3D) {
        // The same mapping as in ValueOf, here and for the hyperelastic range below; the two must
        // be changed together or a value would be shown from one slot and read into another.
        for (int32_t c = 11329; c <= 11349; ++c) Dlg_SetReal(dlg, c, rec->value[9 + c - 11329], 10, 7);
    } else if (type == MATL_HYPERELASTIC) {
        for (int32_t c = 11351; c <= 11375; ++c) Dlg_SetReal(dlg, c, rec->value[59 + c - 11351], 10, 7);
        Dlg_SetInt(dlg, IDC_HYPER_ORDER_D, rec->intSetting[0]);
        Dlg_SetInt(dlg, IDC_HYPER_ORDER_V, rec->intSetting[1]);
        for (int32_t k = 0; k < 5; ++k) Dlg_SetInt(dlg, IDC_HYPER_FUNC + k, rec->function[k]);
    }
    if (Has(dlg, IDC_STRESS))
        Win_CheckRadioButton(dlg, IDC_STRESS, IDC_STRAIN, rec->flag[MATL_FLAG_STRAIN_LIMITS] ? IDC_STRAIN : IDC_STRESS);
    if (Has(dlg, IDC_GAS)) {
        Win_CheckRadioButton(dlg, IDC_GAS, IDC_LIQUID, rec->flag[FLAG_LIQUID] ? IDC_LIQUID : IDC_GAS);
        EnableGas(dlg);
    }
}

// Fields go into rec as they are accepted, so a refusal partway leaves the earlier ones changed.
// The type and the title are set last, after every number has passed.
bool Matl_ReadEditDlg(HWND dlg, int32_t* id, MaterialRecord* rec, bool finishing)
{
    const int32_t type = Matl_CurrentType();
    if (!Matl_ReadHead(dlg, id, rec, finishing)) return false;
    if (!ReadReals(dlg, {11350, 11384, 11321, 11322, 11323}, rec, type)) return false;
    if (type == MATL_ORTHO_2D && !ReadReal(dlg, 11383, rec, type)) return false;
    if (!ReadElastic(dlg, rec, type)) return false;
    // This range test and the one for MATL_ORTHO_2D to MATL_ANISO_3D rely on the numeric order of
    // the type constants; renumbering them would change which fields are read.
    if (type >= MATL_ISOTROPIC && type <= MATL_ANISO_2D) {
        if (type == MATL_ORTHO_2D) {
            if (Has(dlg, IDC_STRAIN))
                rec->flag[MATL_FLAG_STRAIN_LIMITS] = Win_IsDlgButtonChecked(dlg, IDC_STRAIN) ? 1 : 0;
            if (!ReadReals(dlg, {11325, 11327}, rec, type)) return false;
        }
        if (!ReadReals(dlg, {11324, 11326, 11328}, rec, type)) return false;
    }
    if (!ReadExpansion(dlg, rec, type)) return false;
    if (type >= MATL_ORTHO_2D && type <= MATL_ANISO_3D) {
        if (!ReadReals(dlg, {11316, 11317, 11318, 11319, 11320, 11315}, rec, type)) return false;
    } else if (type == MATL_ISOTROPIC || type == MATL_FLUID) {
        if (!ReadReal(dlg, 11315, rec, type)) return false;
    }
    if (type == MATL_FLUID) {
        if (Has(dlg, IDC_LIQUID)) rec->flag[FLAG_LIQUID] = Win_IsDlgButtonChecked(dlg, IDC_LIQUID) ? 1 : 0;
        if (!ReadReals(dlg, {11385, 11386, 11387}, rec, type)) return false;
    }
    // Taken from the current type, so a record loaded or copied from another type becomes one of
    // the type whose page was read.
    rec->matlType = type;
    char title[MATL_TITLE_TYPED + 1] = "";
    Dlg_GetText(dlg, IDC_MATL_TITLE, title, sizeof title);
    title[MATL_TITLE_KEPT] = '\0';
    Txt_Trim(title);
    // The copy below brings no terminator, so the field is cleared first. Without this, "Iron"
    // written over "Steel plate" would leave "Ironl plate".
    std::memset(rec->title, 0, sizeof rec->title);
    std::memcpy(rec->title, title, std::strlen(title));
    if (finishing) Matl_DeriveConstants(rec);
    return true;
}

void Matl_SetEditDlgTitle(HWND dlg)
{
    char caption[256] = "";
    Win_GetWindowText(dlg, caption, sizeof caption);
    // Drops everything from the first dash on before a suffix is added, so a suffix that begins
    // with a dash is replaced and does not pile up over repeated calls.
    if (char* dash = std::strchr(caption, '-')) *dash = '\0';
    const bool nonlinear = S().rec.intSetting[SETTING_NONLINEAR] != 0;
    int32_t suffix = 0;
    // Chooses among four cases: functions with nonlinear data, functions alone, nonlinear data
    // alone, or neither, which keeps 0 and leaves the bare caption.
    if (AnyFunction(S().func)) suffix = nonlinear ? STR_NONLINEAR_FUNCTIONS : STR_WITH_FUNCTIONS;
    else if (nonlinear) suffix = STR_NONLINEAR;
    if (suffix != 0) {
        const size_t n = std::strlen(caption);
        Res_LoadString(suffix, caption + n, static_cast<int32_t>(sizeof caption - n));
    }
    Win_SetWindowText(dlg, caption);
}

intptr_t Matl_TypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // Types 0 to 7 map to buttons 14001 to 14008, so type 6 checks 14007. A larger value is
        // shown as the last button.
        const int32_t t = std::clamp(Matl_CurrentType(), 0, IDC_TYPE_LAST - IDC_TYPE_FIRST);
        Win_CheckRadioButton(dlg, IDC_TYPE_FIRST, IDC_TYPE_LAST, IDC_TYPE_FIRST + t);
        return 1;
    }
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            const int32_t t = Dlg_GetRadio(dlg, IDC_TYPE_FIRST, IDC_TYPE_LAST, Matl_CurrentType());
            // The new type is written to the model header at once, and the page that opened this
            // dialog learns of the choice by comparing the type before and after.
            Matl_SetCurrentType(t);
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    default: return 0;
    }
}

intptr_t Matl_EditDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Matl_SetEditDlgTitle(dlg);
        Matl_FillEditDlg(dlg, S().id, &S().rec);
        if (!ModelHasFunction()) Dlg_Enable(dlg, IDC_FUNCTIONS, false);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t control = LOWORD(w);
        // A local copy, put back into the state only after a successful read on OK.
        int32_t id = S().id;
        switch (control) {
        case IDOK:
            if (Matl_ReadEditDlg(dlg, &id, &S().rec, true)) {
                S().id = id;
                Win_EndDialog(dlg, IDOK);
            }
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_FUNCTIONS:
            if (Matl_FunctionsDlg(dlg, Matl_CurrentType())) Matl_SetEditDlgTitle(dlg);
            break;
        case IDC_NONLINEAR:
        case IDC_PHASE:
        case IDC_OPTICAL:
            // The option dialogs work on the edited record, so the page has to be in it first. The
            // read is not a finishing one, so no layer is created, and the constants are derived
            // separately in the next step. A refused field keeps the option dialog closed.
            if (Matl_ReadEditDlg(dlg, &id, &S().rec, false)) {
                Matl_DeriveConstants(&S().rec);
                if (Matl_OptionDlg(dlg, control)) Matl_SetEditDlgTitle(dlg);
            }
            break;
        case IDC_MATL_TYPE: {
            const int32_t old = Matl_CurrentType();
            if (Dlg_Modal(dlg, MATL_DLG_TYPE, Matl_TypeDlgProc) != IDOK) break;
            const int32_t now = Matl_CurrentType();
            if (now == old) break;
            // The type dialog has already set the new type, but the open page still has the
            // controls of the old one. The old type is put back for the read, so that the controls
            // go to the right slots, and the new one is set again before the page is reopened.
            Matl_SetCurrentType(old);
            Matl_ReadEditDlg(dlg, &id, &S().rec, true);
            S().id = id;
            Matl_SetCurrentType(now);
            Win_EndDialog(dlg, DLG_REOPEN);
            break;
        }
        case IDC_MATL_PALETTE: {
            int32_t color = 0;
            Dlg_GetInt(dlg, IDC_MATL_COLOR, &color);
            Dlg_SetInt(dlg, IDC_MATL_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
            break;
        }
        case IDC_MATL_LOAD: LoadFromLibrary(dlg); break;
        case IDC_MATL_COPY: CopyMaterial(dlg); break;
        case IDC_MATL_SAVE: SaveToLibrary(dlg); break;
        case IDC_GAS:
        case IDC_LIQUID: EnableGas(dlg); break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) {
            int32_t id = S().id;
            // Reads into a copy of the record and a local ID, so the fields are checked without
            // changing the editor state.
            MaterialRecord scratch = S().rec;
            Matl_ReadEditDlg(dlg, &id, &scratch, false);
        }
        return 1;
    default: return 0;
    }
}

bool Matl_CreateEditCmd(HWND window, int32_t id, int32_t* storedId)
{
    ModelHeader* h = Db_Header();
    MatlEditState& s = S();
    // Clears everything left by the previous edit except the library sub-type, so a new library
    // material starts from the one used last.
    s = MatlEditState{.id = 0, .rec = {}, .func = {}, .hasFunc = false, .editing = false, .subType = s.subType};
    int32_t at = id;
    if (id > 0 && Db_Read(at, &s.rec)) {
        at = id;
        s.hasFunc = Db_Read(at, &s.func);
        if (!s.hasFunc) s.func = MaterialFunctionRecord{};
        // The record's type becomes the current type, because the page is chosen from the latter.
        Matl_SetCurrentType(s.rec.matlType);
        if (s.rec.matlType == MATL_OTHER) s.subType = s.rec.librarySubType;
        s.id = id;
        s.editing = true;
    } else {
        // An ID that names no material is proposed for the new one (a page that asked to create
        // the material it names); else the first free ID.
        const int32_t next = Db_NextId(1, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        // With id 12 naming no material, 12 is proposed. With 0, or an id above ID_MAX, the next
        // free ID is used, or 1 when the search finds none.
        s.id = id > 0 && id <= ID_MAX ? id : Id_IsNone(next) ? 1 : next;
        s.rec.layer = h->activeId[DBT_LAYER] > 0 ? h->activeId[DBT_LAYER] : 1;
        s.rec.color = h->defaultColor[DBT_MATERIAL];
        // This setting leads straight to the library page, where the type button is disabled as
        // well.
        if (Matl_EditSettings().ThermOnly == 2) Matl_SetCurrentType(MATL_OTHER);
    }
    // Type and page are worked out anew on each pass, since a page that asks to be reopened has
    // changed the type. The editor state is not touched between passes, so entered values carry
    // over. Cancel leaves before anything is stored.
    for (;;) {
        const int32_t type = Matl_CurrentType();
        const int32_t page = Matl_PageOfType(type, Matl_EditSettings().ThermOnly);
        const intptr_t result =
            Dlg_Modal(window, page, page == MATL_DLG_LIBRARY ? Matl_LibraryDlgProc : Matl_EditDlgProc);
        if (result == DLG_REOPEN) continue;
        if (result != IDOK) return false;
        break;
    }
    if (!Matl_Store(s.id, &s.rec, &s.func, s.hasFunc, !s.editing)) {
        char what[48], name[21];
        std::snprintf(what, sizeof what, "%s %ld", Entities_TypeName(DBT_MATERIAL, name), static_cast<long>(s.id));
        Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, what);
        return false;
    }
    if (storedId != nullptr) *storedId = s.id;
    // The layer and colour of a new material become the defaults for the next one; editing an
    // existing material leaves the defaults alone.
    if (!s.editing) {
        h->activeId[DBT_LAYER] = s.rec.layer;
        Db_EnsureLayer(s.rec.layer);
        h->defaultColor[DBT_MATERIAL] = s.rec.color;
    }
    return true;
}

bool Matl_EditCmd(HWND window)
{
    // Each edit sets the current type to that of its material. The type is saved here and restored
    // after success, failure or an empty selection, so editing does not change what the next new
    // material starts with.
    const int32_t type = Matl_CurrentType();
    std::vector<int32_t> ids;
    bool ok = true;
    if (CmdInput_SelectEntities(window, DBT_MATERIAL, TITLE_SELECT_TO_EDIT, &ids) >= 1) {
        std::sort(ids.begin(), ids.end());
        for (int32_t id : ids)
            if (!Matl_CreateEditCmd(window, id, nullptr)) {
                ok = false;
                break;
            }
    } else {
        ok = false;
    }
    Matl_SetCurrentType(type);
    return ok;
}

void Matl_EditReset()
{
    // Also removes the installed library hooks, since they are part of the module.
    g_matl = MatlEditModule{};
    Matl_SettingsReset();
}

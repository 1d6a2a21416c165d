// The option dialogs of the ABAQUS deck writer: 393 (title, model-level constraint and initial
// condition sets, set names), 235 (element formulation overrides) and 236 (one analysis step).
// Every value lives in the writer's option record; the dialogs keep nothing of their own.
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/lists/id_list.h"
#include "interfaces/abaqus/cmd/abq_write_dialogs.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t MSG_ODD_POINTS = 10556;
constexpr int32_t MSG_SAME_GROUPS = 10910;
constexpr int32_t MSG_PAIR_CHOSEN = 10911;
constexpr int32_t PROMPT_RIGID_SURFACE = 21174, PROMPT_SLIDE_LINE = 21175, PROMPT_RIGID_BODY = 21767;
constexpr int32_t PROMPT_MASTER = 21801, PROMPT_SLAVE = 21802, PROMPT_INTERACTION = 21803;
// The longest title without its terminator. The edit limit, the local buffer and the bounded copy
// all use TITLE_CHARS + 1, that is 160, so the three must change together with the size of the
// title in the option record.
constexpr int32_t TITLE_CHARS = 159;

// Numbers are unique only within one dialog: 13001 is the kinematic box in 393, the hybrid line
// box in 235 and the constraint box in 236. A constant is therefore only valid with the handle of
// its own dialog. The two set combos are the exception, as all three dialogs use the same ids for
// them.
enum : int32_t {
    // 393
    IDC_ABQ_TITLE = 11401,
    IDC_KINEMATIC = 13001,
    IDC_ABQ_INITIAL = 13002,
    IDC_GROUPS = 13003,
    IDC_TITLES = 13005,
    IDC_CONSTRAINT_SETS = 19511,
    IDC_LOAD_SETS = 19508,
    IDC_RIGID_SURFACES = 12001,
    IDC_OVERRIDES = 12002,
    // 235
    IDE_TITLE = 11402,
    IDE_HYBRID_LINE = 13001,
    IDE_CUBIC = 13002,
    IDE_TIE = 13013,
    IDE_THICK = 13003,
    IDE_REDUCED_SHELL = 13004,
    IDE_5DOF = 13005,
    IDE_FLAT = 13006,
    IDE_POINTS = 11401,
    IDE_HYBRID_SOLID = 13007,
    IDE_CONTACT = 13015,
    IDE_PLANE_STRESS = 13008,
    // The three solid formulation buttons must stay consecutive, because they are checked as one
    // range from the first to the last.
    IDE_STANDARD = 14001,
    IDE_INCOMPATIBLE = 14002,
    IDE_REDUCED_SOLID = 14003,
    IDE_RIGID_SURFACES = 12001,
    IDE_SLIDE_LINES = 12002,
    IDE_RIGID_BODIES = 12003,
    IDE_CONTACT_PAIRS = 12004,
    IDE_KINEMATIC = 13009,
    IDE_INITIAL = 13011,
    IDE_GROUPS = 13010,
    IDE_PRE54 = 13012,
    // 236
    IDS_CONSTRAINT = 13001,
    // The distance from this id is the stored loadSelection: 0 for one chosen set, 1 for all
    // loads, 2 for none. Renumbering the buttons would change what the record means.
    IDS_LOAD = 14001,
    IDS_ALL_LOADS = 14002,
    IDS_NO_LOADS = 14003,
    // Only the first id of this radio group and of the next two is named. Code reaches the others
    // by adding the stored value, so an amplitude of 2 checks 14103.
    IDS_AMP_DEFAULT = 14101,
    IDS_LOADS_NEW = 14201,
    IDS_CONSTRAINTS_NEW = 14401,
    IDS_TYPE = 19000,
    IDS_FIELD1 = 11401,
    IDS_FIELD2 = 11402,
    IDS_FIELD3 = 11403,
    IDS_FIELD4 = 11404,
    // The label of the first number field; the other three follow at 17001 to 17003 and are
    // reached by adding the field's index.
    IDS_LABEL1 = 17000,
    IDS_NLGEOM = 13003,
    IDS_PERTURBATION = 13002,
    IDS_AUTO_CONTACT = 13021,
    IDS_STABILIZE = 13022,
    IDS_DEST_FIRST = 14301,
    IDS_AT_INTEGRATION = 13015,
    IDS_AT_NODES = 13016,
    IDS_ZERO_INCREMENT = 13020,
    IDS_INCLUDE = 12511,
    IDS_ELEMENT_LOCATION = 17005,
    IDS_NODAL_HEAT = 13017,
    IDS_CONTACT_OUT = 13019,
    IDS_ELEMENT_HEAT = 13018,
};

// Finds the entry by its title text, so the combo has to be filled before this is called. With an
// id of 0, or one whose title cannot be formatted, the combo is left as it stands.
void SelectSet(HWND dlg, int32_t combo, int32_t type, int32_t id)
{
    char text[DLG_TEXT_SIZE];
    if (id > 0 && Dlg_FormatEntityTitle(text, type, SET_MAIN, id)) Dlg_SelectComboString(dlg, combo, text);
}

// A check box with its set combo: the set read only when the box is on, then it must exist.
bool ReadDialogSet(HWND dlg, bool validate, int32_t box, int32_t combo, int32_t type, uint8_t* on, int32_t* id)
{
    *on = Win_IsChecked(dlg, box) ? 1 : 0;
    // The flag is stored in either case. Without validation, or with the box off, the id in the
    // record keeps its former value, so a set chosen earlier comes back when the box is ticked
    // again.
    if (!*on || !validate) return true;
    return Dlg_GetEntityId(0, type, SET_MAIN, dlg, combo, id);
}

// Goes through a local buffer that starts empty, and the copy into the record is bounded by the
// same length.
void ReadTitle(HWND dlg, int32_t id)
{
    char text[TITLE_CHARS + 1] = "";
    Dlg_GetText(dlg, id, text, sizeof text);
    Txt_CopyBounded(ActiveWriterOptions->title, text, TITLE_CHARS + 1);
}

// ---- dialog 235

void ChooseContactGroup(HWND dlg, int32_t button)
{
    // The last branch takes every other button, so callers must pass only one of the three group
    // buttons, as ElementOptionsProc does.
    const int32_t prompt = button == IDE_RIGID_SURFACES ? PROMPT_RIGID_SURFACE
                           : button == IDE_SLIDE_LINES  ? PROMPT_SLIDE_LINE
                                                        : PROMPT_RIGID_BODY;
    const int32_t group = Dlg_SelectEntity(dlg, DBT_GROUP, prompt, 0, 0, 1);
    if (group <= 0) return;
    // Each kind of group has its own check and its own id list, and a group that fails its check
    // is not added. A rigid surface locks both the groups box and the pre-5.4 box, a rigid body
    // only the latter, a slide line neither. Locking a box does not clear it: its tick is still
    // read on OK.
    if (button == IDE_RIGID_SURFACES && Abq_CheckRigidSurfaceGroup(group)) {
        IdList_Add(DBT_ID_BITS, ABQ_SET_RIGID_SURFACE_GROUPS, group);
        Dlg_Enable(dlg, IDE_GROUPS, false);
        Dlg_Enable(dlg, IDE_PRE54, false);
    } else if (button == IDE_SLIDE_LINES && Abq_CheckSlideLineGroup(group)) {
        IdList_Add(DBT_ID_BITS, ABQ_SET_SLIDE_LINE_GROUPS, group);
    } else if (button == IDE_RIGID_BODIES && Abq_CheckRigidBodyGroup(group)) {
        IdList_Add(DBT_ID_BITS, ABQ_SET_RIGID_BODY_GROUPS, group);
        Dlg_Enable(dlg, IDE_PRE54, false);
    }
}

// Asks in turn for master, slave and interaction property. Leaving any prompt without a choice, or
// failing a surface check, ends the sequence before anything is stored, so a pair is written whole
// or not at all.
void ChooseContactPair(HWND dlg)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    // Cleared before the prompts and tested after the pair is stored. A value left over from an
    // earlier pair would otherwise put this one in the small-sliding set.
    o->smallSliding = 0;
    const int32_t master = Dlg_SelectEntity(dlg, DBT_GROUP, PROMPT_MASTER, 0, 0, 1);
    if (master <= 0 || !Abq_CheckContactSurfaceGroup(master, true)) return;
    const int32_t slave = Dlg_SelectEntity(dlg, DBT_GROUP, PROMPT_SLAVE, 0, 0, 1);
    if (slave <= 0) return;
    // A surface cannot be paired with itself here; the user gets a message box and has to start
    // the pair again.
    if (slave == master) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SAME_GROUPS, static_cast<long>(master));
        return;
    }
    if (!Abq_CheckContactSurfaceGroup(slave, false)) return;
    const int32_t property = Dlg_SelectEntity(dlg, DBT_PROPERTY, PROMPT_INTERACTION, 0, 0, 1);
    if (property <= 0) return;
    // Per pair number: the master group, the slave group and the surface-interaction property.
    IdOrderRecord pair{};
    // The record type is borrowed as three plain integers, so its field names say nothing about
    // the contents. Whoever reads the pairs must use the same order.
    pair.entry = master;
    pair.present = slave;
    pair.zero[0] = property;
    // Pairs are numbered from 1 without gaps: with two stored, the new one becomes 3. The count is
    // raised only after the write succeeds, so a failed write leaves the number free for the next
    // attempt.
    int32_t number = o->contactPairCount + 1;
    if (!Db_Write(number, &pair, ABQ_ORDER_CONTACT_PAIRS)) return;
    o->contactPairCount = number;
    Dlg_Enable(dlg, IDE_GROUPS, false);
    Dlg_Enable(dlg, IDE_PRE54, false);
    Msg_Print(MSGF_WARNING, MSG_PAIR_CHOSEN, static_cast<long>(master), static_cast<long>(slave));
    // The set holds pair numbers, not group ids, so this has to wait until the number is settled.
    if (o->smallSliding) IdList_Add(DBT_ID_BITS, ABQ_SET_SMALL_SLIDING_PAIRS, number);
}

// Fills the controls of 235 from the option record, adds groups and pairs as soon as they are
// picked, and leaves the remaining controls to Abq_ReadElementOptions on OK. Undoing the record on
// Cancel is left to the caller, which keeps a copy.
intptr_t ElementOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_LimitText(dlg, IDE_TITLE, TITLE_CHARS + 1);
        Win_SetWindowText(Win_GetDlgItem(dlg, IDE_TITLE), o->title);
        // The values are copied when the dialog opens and serve only to set the boxes.
        // Abq_ReadElementOptions has a matching table for the way back, so a new check box needs a
        // row in both.
        const struct {
            int32_t id;
            uint8_t value;
        } boxes[] = {{IDE_HYBRID_LINE, o->hybridLineElements},
                     {IDE_CUBIC, o->cubicBeams},
                     {IDE_TIE, o->rigidAsTie},
                     {IDE_THICK, o->thickShells},
                     {IDE_REDUCED_SHELL, o->shellReducedIntegration},
                     {IDE_5DOF, o->shell5Dof},
                     {IDE_FLAT, o->flatTriangles},
                     {IDE_HYBRID_SOLID, o->hybridSolids},
                     {IDE_CONTACT, o->contactElements},
                     {IDE_PLANE_STRESS, o->planeStrainAsStress},
                     {IDE_KINEMATIC, o->writeKinematicSet},
                     {IDE_INITIAL, o->writeInitialConditions},
                     {IDE_GROUPS, o->groupsAsSets},
                     {IDE_PRE54, o->pre54Format}};
        for (const auto& b : boxes) DlgButton_SetChecked(dlg, b.id, b.value != 0);
        // Zero is shown as a blank field, and a blank field is read back as zero, so an unset
        // count survives opening and closing the dialog.
        if (o->integrationPoints != 0) Dlg_SetInt(dlg, IDE_POINTS, o->integrationPoints);
        Win_CheckRadioButton(dlg, IDE_STANDARD, IDE_REDUCED_SOLID, IDE_STANDARD);
        Dlg_FillEntityCombo(dlg, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET);
        Dlg_FillEntityCombo(dlg, IDC_LOAD_SETS, DBT_LOAD_SET);
        // Must follow the filling of both combos, since the selection looks for an entry that is
        // already in the list.
        SelectSet(dlg, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET, o->kinematicConstraintSet);
        SelectSet(dlg, IDC_LOAD_SETS, DBT_LOAD_SET, o->initialConditionLoadSet);
        Dlg_Enable(dlg, IDC_CONSTRAINT_SETS, o->writeKinematicSet != 0);
        Dlg_Enable(dlg, IDC_LOAD_SETS, o->writeInitialConditions != 0);
        Dlg_FocusControl(dlg, IDE_TITLE);
        // Returning 0 from WM_INITDIALOG tells Windows to keep the focus just set; a nonzero
        // result would let it move the focus to its own default control.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // When a field is refused the dialog stays open for correction. Win_EndDialog only
            // marks the dialog for closing, so the handle is still usable in the default handler
            // below.
            if (Abq_ReadElementOptions(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDE_RIGID_SURFACES || id == IDE_SLIDE_LINES || id == IDE_RIGID_BODIES) {
            ChooseContactGroup(dlg, id);
        } else if (id == IDE_CONTACT_PAIRS) {
            ChooseContactPair(dlg);
        } else if (id == IDE_KINEMATIC) {
            // The combo can be used only while its box is ticked, in step with ReadDialogSet,
            // which looks at the combo only in that case.
            Dlg_Enable(dlg, IDC_CONSTRAINT_SETS, Win_IsChecked(dlg, IDE_KINEMATIC));
        } else if (id == IDE_INITIAL) {
            Dlg_Enable(dlg, IDC_LOAD_SETS, Win_IsChecked(dlg, IDE_INITIAL));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// ---- dialog 393

void ShowKinematicChoices(HWND dlg)
{
    // Shows the part of the record that 393 shares with 235: the title, both sets and the groups
    // box. It runs when 393 opens and again after 235 is accepted, as 235 may have changed any of
    // them. The set combos must already be filled.
    const AbqWriteOptions* o = ActiveWriterOptions;
    Win_SetWindowText(Win_GetDlgItem(dlg, IDC_ABQ_TITLE), o->title);
    DlgButton_SetChecked(dlg, IDC_KINEMATIC, o->writeKinematicSet != 0);
    DlgButton_SetChecked(dlg, IDC_ABQ_INITIAL, o->writeInitialConditions != 0);
    DlgButton_SetChecked(dlg, IDC_GROUPS, o->groupsAsSets != 0);
    Dlg_Enable(dlg, IDC_CONSTRAINT_SETS, o->writeKinematicSet != 0);
    Dlg_Enable(dlg, IDC_LOAD_SETS, o->writeInitialConditions != 0);
    SelectSet(dlg, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET, o->kinematicConstraintSet);
    SelectSet(dlg, IDC_LOAD_SETS, DBT_LOAD_SET, o->initialConditionLoadSet);
}

// Handles 393. The titles box is set only on opening, because 235 has no such control and cannot
// change it.
intptr_t OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_LimitText(dlg, IDC_ABQ_TITLE, TITLE_CHARS + 1);
        DlgButton_SetChecked(dlg, IDC_TITLES, o->titlesAsSetNames != 0);
        Dlg_FillEntityCombo(dlg, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET);
        Dlg_FillEntityCombo(dlg, IDC_LOAD_SETS, DBT_LOAD_SET);
        ShowKinematicChoices(dlg);
        Dlg_FocusControl(dlg, IDC_ABQ_TITLE);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Abq_ReadOptions(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_KINEMATIC) {
            Dlg_Enable(dlg, IDC_CONSTRAINT_SETS, Win_IsChecked(dlg, IDC_KINEMATIC));
        } else if (id == IDC_ABQ_INITIAL) {
            Dlg_Enable(dlg, IDC_LOAD_SETS, Win_IsChecked(dlg, IDC_ABQ_INITIAL));
        } else if (id == IDC_RIGID_SURFACES) {
            const int32_t group = Dlg_SelectEntity(dlg, DBT_GROUP, PROMPT_RIGID_SURFACE, 0, 0, 1);
            // A cancelled prompt gives no positive id and so skips the check; only a group that
            // passes goes into the list.
            if (group > 0 && Abq_CheckCurveRigidSurface(group))
                IdList_Add(DBT_ID_BITS, ABQ_SET_CURVE_RIGID_SURFACES, group);
        } else if (id == IDC_OVERRIDES) {
            // What was typed here goes into the record first, because 235 fills its controls from
            // that same record. The copy is taken after this, so cancelling 235 undoes its own
            // edits and keeps the ones made here. If a field here is refused, 235 does not open.
            if (Abq_ReadOptions(dlg, true)) {
                // Cancel leaves the record as it was: the dialog works on a copy.
                const AbqWriteOptions before = *o;
                if (Abq_ElementOptionsDialog(dlg) == IDOK) {
                    // Needed because the controls behind still show the values from before 235 was
                    // opened. The next OK would read those old values back over the new ones.
                    ShowKinematicChoices(dlg);
                } else {
                    *o = before;
                }
                Dlg_FocusControl(dlg, IDC_ABQ_TITLE);
            }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// ---- dialog 236

struct StepType {
    int32_t type;
    const char* name;
};
constexpr StepType STEP_TYPES[] = {
    {ATYPE_STATIC, "Static"},
    {ATYPE_MODES, "Modes"},
    {ATYPE_TRANSIENT, "Transient Dynamic/Time History"},
    {ATYPE_FREQUENCY, "Steady-State Dynamics/Freq Resp"},
    {ATYPE_BUCKLING, "Buckling"},
    {ATYPE_EXPLICIT, "Explicit Transient Dynamics"},
    {ATYPE_NL_STATIC, "Visco (Creep)"},
    {ATYPE_SS_HEAT, "Steady-State Heat Transfer"},
    {ATYPE_TRANSIENT_HEAT, "Transient Heat Transfer"},
};

// CB_GETCURSEL gives a negative result when nothing is selected, and this turns it into 0.
// Otherwise the type comes from the item data that FillTypes attached, so the wording of an entry
// can change freely.
int32_t SelectedType(HWND dlg)
{
    const LRESULT index = Win_SendDlgItemMessage(dlg, IDS_TYPE, CB_GETCURSEL, 0, 0);
    if (index < 0) return 0;
    return static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDS_TYPE, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// Steps whose four fields are the time period and the time increments (an explicit step shows its
// output intervals in the third instead).
bool TimeIncrementedStep(int32_t type)
{
    // The explicit type is left out because its second and third fields mean something else;
    // callers that treat it as a timed step test for it separately.
    return type == ATYPE_STATIC || type == ATYPE_TRANSIENT || type == ATYPE_NL_STATIC || type == ATYPE_SS_HEAT ||
           type == ATYPE_TRANSIENT_HEAT;
}

void SetLabel(HWND dlg, int32_t id, const char* text) { Win_SetWindowText(Win_GetDlgItem(dlg, id), text); }

// Offers only the step types that fit the current analysis type and selects the matching one. If
// none matches, the combo stays without a selection and OK is refused until the user picks a type.
void FillTypes(HWND dlg)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    Win_SendDlgItemMessage(dlg, IDS_TYPE, CB_RESETCONTENT, 0, 0);
    // Response spectrum and random analyses have no row in the table, so the modal step is
    // preselected for them. The record keeps its own type until the dialog is read.
    int32_t wanted =
        o->analysisType == ATYPE_RESPONSE_SPECTRUM || o->analysisType == ATYPE_RANDOM ? ATYPE_MODES : o->analysisType;
    for (const StepType& t : STEP_TYPES) {
        // An explicit analysis can only have explicit steps, and a heat transfer analysis only the
        // two heat types. Any other gets the remaining rows. The last test compares codes by size,
        // so it relies on the heat types being numbered above the structural ones.
        const bool offered = o->analysisType == ATYPE_EXPLICIT ? t.type == ATYPE_EXPLICIT
                             : (o->analysisType == ATYPE_SS_HEAT || o->analysisType == ATYPE_TRANSIENT_HEAT)
                                 ? (t.type == ATYPE_SS_HEAT || t.type == ATYPE_TRANSIENT_HEAT)
                                 : (t.type != ATYPE_EXPLICIT && t.type < ATYPE_SS_HEAT);
        if (!offered) continue;
        char text[DLG_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%ld..%s", static_cast<long>(t.type), t.name);
        // The index is taken from the reply and not counted, because a sorted combo may insert the
        // string anywhere.
        const LRESULT index = Win_SendDlgItemMessage(dlg, IDS_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        Win_SendDlgItemMessage(dlg, IDS_TYPE, CB_SETITEMDATA, static_cast<WPARAM>(index), t.type);
        if (t.type == wanted) Win_SendDlgItemMessage(dlg, IDS_TYPE, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void ShowNumber(HWND dlg, int32_t id, double value) { Dlg_SetReal(dlg, id, value, 14, 7); }

// Works from the type in the record, not from the combo, and runs only when the dialog opens. When
// the user later picks another type the labels change but the typed numbers stay.
void FillNumbers(HWND dlg)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const int32_t t = o->analysisType;
    for (int32_t id : {IDS_FIELD1, IDS_FIELD2, IDS_FIELD3, IDS_FIELD4}) Dlg_ClearField(dlg, id);
    if (TimeIncrementedStep(t)) {
        // A static step with no increments set shows four blank fields, and so does a linear
        // perturbation. The other timed types show their values even when they are zero.
        const bool any = o->timePeriod != 0 || o->initialIncrement != 0 || o->minIncrement != 0 || o->maxIncrement != 0;
        if (t != ATYPE_STATIC || (!o->linearPerturbation && any)) {
            ShowNumber(dlg, IDS_FIELD1, o->timePeriod);
            ShowNumber(dlg, IDS_FIELD2, o->initialIncrement);
            ShowNumber(dlg, IDS_FIELD3, o->minIncrement);
            ShowNumber(dlg, IDS_FIELD4, o->maxIncrement);
        }
    } else if (t == ATYPE_EXPLICIT) {
        ShowNumber(dlg, IDS_FIELD1, o->timePeriod);
        // For an explicit step this same member holds the scale factor, as the label set in
        // Abq_UpdateStepFields says.
        ShowNumber(dlg, IDS_FIELD2, o->initialIncrement);
        Dlg_SetInt(dlg, IDS_FIELD3, o->outputIntervals);
        ShowNumber(dlg, IDS_FIELD4, o->maxIncrement);
    } else {
        // Zero means unset here and leaves the field blank. The type tests on the second and
        // fourth fields follow Abq_UpdateStepFields, which disables those fields for the same
        // types.
        if (o->eigenCount != 0) Dlg_SetInt(dlg, IDS_FIELD1, o->eigenCount);
        if (o->minFrequency != 0 && t != ATYPE_MODES && t != ATYPE_BUCKLING)
            ShowNumber(dlg, IDS_FIELD2, o->minFrequency);
        if (o->maxFrequency != 0) ShowNumber(dlg, IDS_FIELD3, o->maxFrequency);
        if (o->shiftFrequency != 0 && t == ATYPE_MODES) ShowNumber(dlg, IDS_FIELD4, o->shiftFrequency);
    }
}

// Ties a check box to a flag in the record through a member pointer, so that one table serves both
// directions.
struct StepBox {
    int32_t id;
    uint8_t AbqWriteOptions::*field;
};
// StepProc sets the boxes from this table and Abq_ReadStepDialog reads them back through it, so a
// new flag needs one row here. The ids are those of 236; several of the same numbers stand for
// other boxes in 235.
constexpr StepBox STEP_BOXES[] = {
    {IDS_PERTURBATION, &AbqWriteOptions::linearPerturbation},
    {IDS_NLGEOM, &AbqWriteOptions::nlgeom},
    {13004, &AbqWriteOptions::outAppliedLoads},
    {13005, &AbqWriteOptions::outReactions},
    {13006, &AbqWriteOptions::outDisplacement},
    {13007, &AbqWriteOptions::outVelocity},
    {13008, &AbqWriteOptions::outAcceleration},
    {13009, &AbqWriteOptions::outNodalTemperature},
    {13010, &AbqWriteOptions::outSectionForces},
    {13011, &AbqWriteOptions::outStress},
    {13012, &AbqWriteOptions::outStrain},
    {13013, &AbqWriteOptions::outEnergyDensity},
    {13014, &AbqWriteOptions::outElementTemperature},
    {IDS_NODAL_HEAT, &AbqWriteOptions::outNodalHeatFlux},
    {IDS_ELEMENT_HEAT, &AbqWriteOptions::outElementHeatFlux},
    {IDS_CONTACT_OUT, &AbqWriteOptions::outContact},
    {IDS_AT_INTEGRATION, &AbqWriteOptions::outAtIntegration},
    {IDS_AT_NODES, &AbqWriteOptions::outAtNodes},
    {IDS_ZERO_INCREMENT, &AbqWriteOptions::zeroIncrementOutput},
    {IDS_AUTO_CONTACT, &AbqWriteOptions::autoContact},
    {IDS_STABILIZE, &AbqWriteOptions::stabilizeContact},
};

// The step's sets as the dialog first shows them must be sets the model holds: one the model no
// longer holds (or none) gives way to the lowest there is; a model without load sets offers none,
// one without constraint sets no step constraints.
int32_t LowestSet(int32_t type)
{
    // The search starts at the smallest id and accepts a match there, so the first hit is the
    // lowest. No hit becomes 0, which the caller takes as a model without such sets.
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    return Id_IsNone(id) ? 0 : id;
}

void OfferExistingSets()
{
    AbqWriteOptions* o = ActiveWriterOptions;
    // With set 5 in the record and only sets 2 and 8 in the model, the step gets set 2. The record
    // itself is changed, not just the display. An id is checked only while step constraints are
    // on.
    if (o->stepConstraints && !(o->stepConstraintSet > 0 &&
                                Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, o->stepConstraintSet))) {
        o->stepConstraintSet = LowestSet(DBT_CONSTRAINT_SET);
        if (o->stepConstraintSet == 0) o->stepConstraints = 0;
    }
    // Only the single-set choice needs an existing set. Without any load set the selection becomes
    // 2, the button for no loads.
    if (o->loadSelection == 0 && !(o->stepLoadSet > 0 && Db_RecordExists(DBT_LOAD_SET, SET_MAIN, o->stepLoadSet))) {
        o->stepLoadSet = LowestSet(DBT_LOAD_SET);
        if (o->stepLoadSet == 0) o->loadSelection = 2;
    }
}

intptr_t StepProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // Has to come before the controls are filled, because it may change the set ids, the
        // constraint flag and the load selection that they show.
        OfferExistingSets();
        char caption[128];
        std::snprintf(caption, sizeof caption, "ABAQUS STEP Definition - Step %ld", static_cast<long>(o->stepNumber));
        Win_SetWindowText(dlg, caption);
        // Stabilization does not carry over from one opening to the next; it is cleared before the
        // loop over the boxes, so its box starts unticked.
        o->stabilizeContact = 0;
        DlgButton_SetChecked(dlg, IDS_CONSTRAINT, o->stepConstraints != 0);
        Dlg_FillEntityCombo(dlg, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET);
        SelectSet(dlg, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET, o->stepConstraintSet);
        Dlg_Enable(dlg, IDC_CONSTRAINT_SETS, o->stepConstraints != 0);
        // The stored value is the distance from the first button of the group: a loadSelection of
        // 1 checks 14002. The four groups below work the same way.
        Win_CheckRadioButton(dlg, IDS_LOAD, IDS_NO_LOADS, IDS_LOAD + o->loadSelection);
        Dlg_FillEntityCombo(dlg, IDC_LOAD_SETS, DBT_LOAD_SET);
        if (o->loadSelection == 0) SelectSet(dlg, IDC_LOAD_SETS, DBT_LOAD_SET, o->stepLoadSet);
        Dlg_Enable(dlg, IDC_LOAD_SETS, o->loadSelection == 0);
        Win_CheckRadioButton(dlg, IDS_AMP_DEFAULT, IDS_AMP_DEFAULT + 2, IDS_AMP_DEFAULT + o->amplitude);
        Win_CheckRadioButton(dlg, IDS_LOADS_NEW, IDS_LOADS_NEW + 1, IDS_LOADS_NEW + o->loadOp);
        Win_CheckRadioButton(dlg, IDS_CONSTRAINTS_NEW, IDS_CONSTRAINTS_NEW + 1, IDS_CONSTRAINTS_NEW + o->constraintOp);
        Win_CheckRadioButton(dlg, IDS_DEST_FIRST, IDS_DEST_FIRST + 2, IDS_DEST_FIRST + o->outputDestination);
        for (const StepBox& b : STEP_BOXES) DlgButton_SetChecked(dlg, b.id, o->*b.field != 0);
        FillTypes(dlg);
        FillNumbers(dlg);
        // Must be last of the fill steps: it reads the selected type from the combo and the
        // perturbation box, both of which have to be set by then.
        Abq_UpdateStepFields(dlg);
        Dlg_FocusControl(dlg, IDS_CONSTRAINT);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Abq_ReadStepDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if ((id == IDS_TYPE && HIWORD(w) == CBN_SELCHANGE) || id == IDS_PERTURBATION) {
            Abq_UpdateStepFields(dlg);
        } else if (id == IDS_CONSTRAINT) {
            Dlg_Enable(dlg, IDC_CONSTRAINT_SETS, Win_IsChecked(dlg, IDS_CONSTRAINT));
        } else if (id >= IDS_LOAD && id <= IDS_NO_LOADS) {
            // A click on any of the three load buttons comes here, and the combo is left enabled
            // only for the single-set one.
            Dlg_Enable(dlg, IDC_LOAD_SETS, Win_IsChecked(dlg, IDS_LOAD));
        } else if (id == IDS_AUTO_CONTACT) {
            // The two contact options are alternatives, so ticking one locks the other and
            // clearing it frees the other again.
            Dlg_Enable(dlg, IDS_STABILIZE, !Win_IsChecked(dlg, IDS_AUTO_CONTACT));
        } else if (id == IDS_STABILIZE) {
            Dlg_Enable(dlg, IDS_AUTO_CONTACT, !Win_IsChecked(dlg, IDS_STABILIZE));
        } else if (id == IDS_INCLUDE) {
            // The text goes into the deck at the click, not on OK. Choosing a file twice writes it
            // twice, and Cancel does not take it back.
            Abq_CopyIncludeFile(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// Stores each value as it is read, so a refused set leaves the title already updated and the
// groups and titles flags still unread. Without validation no set is looked up and the result is
// true.
bool Abq_ReadOptions(HWND dlg, bool validate)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    ReadTitle(dlg, IDC_ABQ_TITLE);
    if (!ReadDialogSet(dlg, validate, IDC_KINEMATIC, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET, &o->writeKinematicSet,
                       &o->kinematicConstraintSet))
        return false;
    if (!ReadDialogSet(dlg, validate, IDC_ABQ_INITIAL, IDC_LOAD_SETS, DBT_LOAD_SET, &o->writeInitialConditions,
                       &o->initialConditionLoadSet))
        return false;
    o->groupsAsSets = Win_IsChecked(dlg, IDC_GROUPS) ? 1 : 0;
    o->titlesAsSetNames = Win_IsChecked(dlg, IDC_TITLES) ? 1 : 0;
    return true;
}

bool Abq_ReadElementOptions(HWND dlg, bool validate)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    ReadTitle(dlg, IDE_TITLE);
    // The kinematic and initial condition boxes are missing from this table because each goes with
    // a set; ReadDialogSet stores them at the end.
    const struct {
        int32_t id;
        uint8_t AbqWriteOptions::*field;
    } boxes[] = {{IDE_HYBRID_LINE, &AbqWriteOptions::hybridLineElements},
                 {IDE_CUBIC, &AbqWriteOptions::cubicBeams},
                 {IDE_TIE, &AbqWriteOptions::rigidAsTie},
                 {IDE_THICK, &AbqWriteOptions::thickShells},
                 {IDE_REDUCED_SHELL, &AbqWriteOptions::shellReducedIntegration},
                 {IDE_5DOF, &AbqWriteOptions::shell5Dof},
                 {IDE_FLAT, &AbqWriteOptions::flatTriangles},
                 {IDE_HYBRID_SOLID, &AbqWriteOptions::hybridSolids},
                 {IDE_CONTACT, &AbqWriteOptions::contactElements},
                 {IDE_PLANE_STRESS, &AbqWriteOptions::planeStrainAsStress},
                 {IDE_GROUPS, &AbqWriteOptions::groupsAsSets},
                 {IDE_PRE54, &AbqWriteOptions::pre54Format}};
    for (const auto& b : boxes) o->*b.field = Win_IsChecked(dlg, b.id) ? 1 : 0;
    // A blank field counts as 0. Otherwise the number must be odd and positive, or 0: 5 is
    // accepted, 4 and -1 are refused with the focus put back on the field. This check applies even
    // without validation.
    int32_t points = 0;
    if (!Dlg_IsBlank(dlg, IDE_POINTS)) {
        if (!Dlg_GetInt(dlg, IDE_POINTS, &points)) return false;
        if (points < 0 || (points != 0 && points % 2 == 0)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ODD_POINTS);
            Dlg_RequestFocus(dlg, IDE_POINTS);
            return false;
        }
    }
    o->integrationPoints = points;
    // Two flags carry the three solid choices: incompatible modes gives 1 and 0, reduced
    // integration 0 and 1, and the standard formulation leaves both at 0.
    o->solidIncompatibleModes = Win_IsChecked(dlg, IDE_INCOMPATIBLE) ? 1 : 0;
    o->solidReducedIntegration = Win_IsChecked(dlg, IDE_REDUCED_SOLID) ? 1 : 0;
    if (!ReadDialogSet(dlg, validate, IDE_KINEMATIC, IDC_CONSTRAINT_SETS, DBT_CONSTRAINT_SET, &o->writeKinematicSet,
                       &o->kinematicConstraintSet))
        return false;
    return ReadDialogSet(dlg, validate, IDE_INITIAL, IDC_LOAD_SETS, DBT_LOAD_SET, &o->writeInitialConditions,
                         &o->initialConditionLoadSet);
}

// Adapts labels, fields and boxes to the selected step type. What is disabled here also decides
// what is read, as Abq_ReadStepDialog skips the second and fourth frequency fields when they are
// disabled.
void Abq_UpdateStepFields(HWND dlg)
{
    const int32_t t = SelectedType(dlg);
    static const char* const TIME_LABELS[4] = {"Time Period", "Initial Time Increment", "Min Time Increment",
                                               "Max Time Increment"};
    static const char* const EXPLICIT_LABELS[4] = {"Time Period", "Scale Factor", "Number of Output Intervals",
                                                   "Max Time Increment"};
    static const char* const FREQUENCY_LABELS[4] = {"No. of Eigenvectors/Points", "Min Frequency", "Max Frequency",
                                                    "Shift Frequency"};
    // With no type selected the frequency labels are shown, as the last choice takes everything
    // that is neither explicit nor timed.
    const char* const* labels = t == ATYPE_EXPLICIT      ? EXPLICIT_LABELS
                                : TimeIncrementedStep(t) ? TIME_LABELS
                                                         : FREQUENCY_LABELS;
    const int32_t fields[4] = {IDS_FIELD1, IDS_FIELD2, IDS_FIELD3, IDS_FIELD4};
    // Everything is enabled first and the switch then takes away what the type does not use.
    // Without this, fields locked for the previous type would stay locked after a change.
    for (int32_t k = 0; k < 4; ++k) {
        SetLabel(dlg, IDS_LABEL1 + k, labels[k]);
        Dlg_Enable(dlg, fields[k], true);
    }
    Dlg_Enable(dlg, IDS_ALL_LOADS, true);
    Dlg_Enable(dlg, IDS_NO_LOADS, true);
    for (int32_t id : {IDS_AT_INTEGRATION, IDS_AT_NODES, IDS_NODAL_HEAT, IDS_ELEMENT_HEAT, IDS_CONTACT_OUT,
                       IDS_ZERO_INCREMENT, IDS_PERTURBATION, IDS_ELEMENT_LOCATION})
        Dlg_Enable(dlg, id, true);
    bool contactBoxes = true;
    // Moves the choice to the single load set, whichever button was on, so that it does not rest
    // on a button just disabled. The combo is enabled here because the code that normally does so
    // runs only on a click.
    auto forceLoad = [&]() {
        Win_CheckRadioButton(dlg, IDS_LOAD, IDS_NO_LOADS, IDS_LOAD);
        Dlg_Enable(dlg, IDC_LOAD_SETS, true);
    };
    switch (t) {
    case ATYPE_STATIC:
        // A linear perturbation has no time increments to enter, and Abq_ReadStepDialog
        // accordingly returns before reading them.
        if (Win_IsChecked(dlg, IDS_PERTURBATION))
            for (int32_t f : fields) Dlg_Enable(dlg, f, false);
        break;
    case ATYPE_MODES:
        Dlg_Enable(dlg, IDS_FIELD2, false);
        contactBoxes = false;
        break;
    case ATYPE_TRANSIENT:
    case ATYPE_NL_STATIC:
        Dlg_Enable(dlg, IDS_NO_LOADS, false);
        forceLoad();
        break;
    case ATYPE_FREQUENCY:
    case ATYPE_RESPONSE_SPECTRUM:
    case ATYPE_RANDOM:
        Dlg_Enable(dlg, IDS_FIELD4, false);
        Dlg_Enable(dlg, IDS_ALL_LOADS, false);
        Dlg_Enable(dlg, IDS_NO_LOADS, false);
        forceLoad();
        contactBoxes = false;
        break;
    case ATYPE_BUCKLING:
        Dlg_Enable(dlg, IDS_FIELD2, false);
        Dlg_Enable(dlg, IDS_FIELD4, false);
        contactBoxes = false;
        break;
    case ATYPE_EXPLICIT:
        for (int32_t id : {IDS_AT_INTEGRATION, IDS_AT_NODES, IDS_NODAL_HEAT, IDS_ELEMENT_HEAT, IDS_CONTACT_OUT,
                           IDS_ZERO_INCREMENT, IDS_PERTURBATION, IDS_ELEMENT_LOCATION})
            Dlg_Enable(dlg, id, false);
        contactBoxes = false;
        break;
    case ATYPE_SS_HEAT:
    case ATYPE_TRANSIENT_HEAT: contactBoxes = false; break;
    default: break;
    }
    // The two contact boxes stay for static, transient and creep steps; the other listed types
    // clear the flag.
    Dlg_ShowEnable(dlg, IDS_AUTO_CONTACT, contactBoxes);
    Dlg_ShowEnable(dlg, IDS_STABILIZE, contactBoxes);
}

// Copies the dialog into the record in two stages: the choices and boxes, then, only with
// validation, the numbers. Values are stored as they are read, so a refusal part way leaves the
// earlier ones in place.
bool Abq_ReadStepDialog(HWND dlg, bool validate)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    o->stepConstraints = Win_IsChecked(dlg, IDS_CONSTRAINT) ? 1 : 0;
    const int32_t type = SelectedType(dlg);
    // No step type is selected, so there is nothing to decide how the number fields should be
    // read.
    if (type == ATYPE_NONE) return false;
    o->analysisType = type;
    if (validate && o->stepConstraints &&
        !Dlg_GetEntityId(0, DBT_CONSTRAINT_SET, SET_MAIN, dlg, IDC_CONSTRAINT_SETS, &o->stepConstraintSet))
        return false;
    o->loadSelection = static_cast<uint8_t>(Win_IsChecked(dlg, IDS_ALL_LOADS)  ? 1
                                            : Win_IsChecked(dlg, IDS_NO_LOADS) ? 2
                                                                               : 0);
    if (validate) {
        // A set id is kept only for the single-set choice. With all loads or none it becomes 0, so
        // no earlier id is left behind.
        if (o->loadSelection != 0) o->stepLoadSet = 0;
        else if (!Dlg_GetEntityId(0, DBT_LOAD_SET, SET_MAIN, dlg, IDC_LOAD_SETS, &o->stepLoadSet)) return false;
    }
    o->amplitude = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDS_AMP_DEFAULT, IDS_AMP_DEFAULT + 2, 0));
    o->loadOp = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDS_LOADS_NEW, IDS_LOADS_NEW + 1, 0));
    o->constraintOp = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDS_CONSTRAINTS_NEW, IDS_CONSTRAINTS_NEW + 1, 0));
    o->outputDestination = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDS_DEST_FIRST, IDS_DEST_FIRST + 2, 0));
    for (const StepBox& b : STEP_BOXES) o->*b.field = Win_IsChecked(dlg, b.id) ? 1 : 0;
    // Without validation the reading stops here; the set ids, the numbers and the two summary
    // flags below keep their former values.
    if (!validate) return true;
    // Only raised here and not cleared, so one step with element output is enough to keep it on
    // for the steps that follow.
    if (o->outSectionForces || o->outStress || o->outStrain || o->outEnergyDensity || o->outElementTemperature ||
        o->outElementHeatFlux)
        o->anyElementOutput = 1;
    // A modal step makes modes available to later steps. Another type clears the flag only in step
    // 1: modes in step 1 followed by a transient step 2 leaves it at 1.
    if (type == ATYPE_MODES) o->modesAvailable = 1;
    else if (o->stepNumber == 1) o->modesAvailable = 0;
    const bool timed = type == ATYPE_EXPLICIT || TimeIncrementedStep(type);
    if (timed) {
        // The number fields are disabled in this case, so the increments in the record stay as
        // they were.
        if (type == ATYPE_STATIC && o->linearPerturbation) return true;
        if (!Dlg_GetReal(dlg, IDS_FIELD1, &o->timePeriod) || !Dlg_GetReal(dlg, IDS_FIELD2, &o->initialIncrement))
            return false;
        if (type == ATYPE_EXPLICIT) {
            // The third field is a count for an explicit step and a real increment for the others,
            // so it is stored in a different member.
            if (!Dlg_GetInt(dlg, IDS_FIELD3, &o->outputIntervals)) return false;
        } else if (!Dlg_GetReal(dlg, IDS_FIELD3, &o->minIncrement)) {
            return false;
        }
        return Dlg_GetReal(dlg, IDS_FIELD4, &o->maxIncrement);
    }
    // A modal or buckling step needs its count: the solver refuses a blank one.
    if (type == ATYPE_MODES || type == ATYPE_BUCKLING) {
        if (!Dlg_GetIntInRange(1, 99999999, dlg, IDS_FIELD1, &o->eigenCount)) return false;
    } else if (!Dlg_GetInt(dlg, IDS_FIELD1, &o->eigenCount)) {
        return false;
    }
    // For modal and buckling steps this field is disabled and the minimum frequency in the record
    // is left alone. The enabled test must come first, or a disabled field would be read. The
    // shift below is treated in the same way.
    if (Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDS_FIELD2)) && !Dlg_GetReal(dlg, IDS_FIELD2, &o->minFrequency))
        return false;
    if (!Dlg_GetReal(dlg, IDS_FIELD3, &o->maxFrequency)) return false;
    if (Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDS_FIELD4)) && !Dlg_GetReal(dlg, IDS_FIELD4, &o->shiftFrequency))
        return false;
    return true;
}

// ActiveWriterOptions must point to a record before any of these three dialogs is opened, since
// their procedures use it without a test. The result tells the caller which button closed the
// dialog; OptionsProc compares it with IDOK.
intptr_t Abq_OptionsDialog(HWND owner) { return Dlg_Modal(owner, ABQ_IDD_OPTIONS, OptionsProc); }
intptr_t Abq_ElementOptionsDialog(HWND owner) { return Dlg_Modal(owner, ABQ_IDD_ELEMENT_OPTIONS, ElementOptionsProc); }
intptr_t Abq_StepDialog(HWND owner) { return Dlg_Modal(owner, ABQ_IDD_STEP, StepProc); }

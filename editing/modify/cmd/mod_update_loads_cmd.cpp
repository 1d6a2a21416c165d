// Load phase, load scaling and load function updates.
#include "editing/modify/mod_update_loads.h"
#include "editing/modify/cmd/mod_update_loads_cmd.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/util/csys_transform.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "loads/loads/load_rules.h"
#include "loads/loads_hooks.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Changes the phase, the values or the functions of loads already defined on selected entities.
// The phase command asks for an entity type, a selection and a value, then makes one call for the
// whole selection. Scaling and functions share RunLoadPasses, which picks a load category and its
// entities and then runs one or more passes, each for one value or function slot. The passes come
// from a table per load kind, and the command's own lambda asks for the input and applies it.
constexpr int32_t TITLE_PHASE = 20811, TITLE_SCALE = 20900;
constexpr int32_t LABEL_MULTIPLY = 20901, LABEL_ADD = 20902;
constexpr int32_t IDD_LOAD_ON = 318, IDD_VALUE = 172, IDC_LOAD_NODE = 14001, IDC_LOAD_SURFACE = 14005,
                  IDC_VALUE = 10501;
// Both masks use the bits of kCategories. 0x790000 is 0x590000 plus 0x200000, so the function
// update also hides kind 21, which scaling still offers.
constexpr LoadTypeMask HIDE_SCALE = 0x590000, HIDE_FUNCTIONS = 0x790000;

// Ties a category bit from the load type dialog to the load kind the update services expect.
// elemental decides whether loads not defined on geometry are looked up on elements or on nodes.
struct CategoryRow {
    uint32_t bit;
    int32_t kind;
    bool elemental;
};
constexpr CategoryRow kCategories[] = {
    {0x10, 1, false},     {0x20, 3, false},     {0x800, 5, false},     {0x40, 7, false},      {0x1000, 9, false},
    {0x2, 11, false},     {0x4, 10, false},     {0x20000, 13, false},  {0x80, 41, true},      {0x100, 42, true},
    {0x2000, 43, true},   {0x200, 47, true},    {0x400, 44, true},     {0x4000, 45, true},    {0x8000, 46, true},
    {0x40000, 15, false}, {0x80000, 19, false}, {0x100000, 20, false}, {0x200000, 21, false}, {0x400000, 22, false},
};

struct PhaseState {
    int32_t entityChoice = 0;
    double phase = 0;
};
PhaseState s_phase;

}  // namespace

namespace {

// One pass of a load update: the value or function slot it changes and the question that offers
// it (0: none).
struct LoadPass {
    int32_t index, question;
};

// The category and the entities of selection list 1; false when cancelled or nothing chosen.
bool ChooseLoadKind(HWND window, LoadTypeMask hidden, int32_t* kind, int32_t* entityType)
{
    LoadTypeMask mask = 0x10;
    LoadDefinedOnMask on = DEFINED_ON_NODE_ELEM;
    bool all = false;
    if (!Del_ChooseLoadTypes(true, &mask, hidden, &on, 0, &all)) return false;
    const CategoryRow* row = nullptr;
    // The whole mask has to equal one row's bit. 0x20 finds kind 3, but a combined mask such as
    // 0x30 matches no row and ends the choice as if cancelled.
    for (const CategoryRow& r : kCategories)
        if (r.bit == mask) row = &r;
    if (row == nullptr) return false;
    *kind = row->kind;
    *entityType = on == DEFINED_ON_POINT     ? DBT_POINT
                  : on == DEFINED_ON_CURVE   ? DBT_CURVE
                  : on == DEFINED_ON_SURFACE ? DBT_SURFACE
                  : row->elemental           ? DBT_ELEMENT
                                             : DBT_NODE;
    Mod_EndUpdate();
    // Choosing all fills the selection list directly and skips the selection dialog.
    if (all) return IdList_AddAllOfType(DBT_ID_BITS, MOD_SELECTION, *entityType);
    return !Mod_SelectForUpdate(window, *entityType, PROMPT_ENTER_TO_SELECT).empty();
}

void LoadOnInit(HWND dlg) { Win_CheckRadioButton(dlg, IDC_LOAD_NODE, IDC_LOAD_SURFACE, IDC_LOAD_NODE); }

bool LoadOnOk(HWND dlg)
{
    // Used as an index into kTypes in Mod_UpdateLoadPhaseCmd, so the buttons and that table must
    // keep the same order: control 14003 gives 2, which is DBT_POINT.
    s_phase.entityChoice = Dlg_GetRadio(dlg, IDC_LOAD_NODE, IDC_LOAD_SURFACE, 0);
    return true;
}

void ValueInit(HWND dlg) { Dlg_SetReal(dlg, IDC_VALUE, s_phase.phase, 0, 0); }

bool ValueOk(HWND dlg) { return Dlg_GetReal(dlg, IDC_VALUE, &s_phase.phase); }

void ReportSkipped(bool skipped)
{
    if (skipped) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EXPANDED);
}

// Chooses the loads, then runs each pass the user accepts; apply asks its own value and changes the
// loads (false when a record cannot be written back, which ends the command).
template <typename Apply>
bool RunLoadPasses(HWND window, LoadTypeMask hidden, std::vector<LoadPass> (*passesOf)(int32_t kind), Apply apply)
{
    // The entities are chosen once and stay selected through all the passes, so Mod_EndUpdate may
    // run only after the last one.
    int32_t kind = 0, entityType = 0;
    if (!ChooseLoadKind(window, hidden, &kind, &entityType)) {
        Mod_EndUpdate();
        return true;
    }
    bool ok = true;
    for (const LoadPass& p : passesOf(kind)) {
        // Question 0 runs the pass unasked. Any answer other than 1 skips just this pass, and the
        // next one is still offered.
        if (p.question != 0 && Msg_Ask(MB_YESNO | MB_ICONQUESTION, p.question) != 1) continue;
        bool skipped = false, asked = false;
        // asked is set by apply once the user has given a value. A cancelled input therefore
        // returns true with asked still false: nothing is reported and the next pass follows.
        ok = apply(kind, entityType, p.index, &asked, &skipped);
        if (asked) ReportSkipped(skipped);
        // A failed write stops the remaining passes; what earlier passes changed is not undone
        // here.
        if (!ok) break;
    }
    Mod_EndUpdate();
    return ok;
}

std::vector<LoadPass> ScalePasses(int32_t kind)
{
    // Kinds with several separate values get one question for each. The index is the value's
    // position, not the pass number: convection offers 0 and 2 and leaves out 1. Other kinds get a
    // single pass with index -1 and no question.
    if (kind == LOAD_ELEM_HEAT_FLUX) return {{0, 15169}, {1, 15170}, {2, 15171}};
    if (kind == LOAD_CONVECTION) return {{0, 15172}, {2, 15171}};
    if (kind == LOAD_RADIATION) return {{0, 15173}, {1, 15170}, {2, 15171}, {3, 15174}};
    return {{-1, 0}};
}

std::vector<LoadPass> FunctionPasses(int32_t kind)
{
    // The first test goes by family, so related kinds share the two slots 0 and 4, while
    // convection and radiation are compared by kind. Whatever remains gets slot 0 without a
    // question.
    const int32_t f = Mod_LoadKindFamily(kind);
    if (f == LOAD_FORCE || f == LOAD_DISPLACEMENT || f == LOAD_VELOCITY || f == LOAD_ACCELERATION)
        return {{0, 15162}, {4, 15165}};
    if (kind == LOAD_CONVECTION) return {{0, 15163}, {2, 15164}};
    if (kind == LOAD_RADIATION) return {{0, 15166}, {1, 15167}, {2, 15164}, {3, 15168}};
    return {{0, 0}};
}

}  // namespace

bool Mod_UpdateLoadPhaseCmd(HWND window)
{
    // A cancel here comes before any selection is made, so there is nothing to end yet.
    if (!Mod_RunDialog(window, IDD_LOAD_ON, {LoadOnInit, LoadOnOk, nullptr, IDC_LOAD_NODE})) return true;
    static const int32_t kTypes[] = {DBT_NODE, DBT_ELEMENT, DBT_POINT, DBT_CURVE, DBT_SURFACE};
    const int32_t entityType = kTypes[s_phase.entityChoice];
    if (Mod_SelectForUpdate(window, entityType, TITLE_PHASE).empty()) {
        Mod_EndUpdate();
        return true;
    }
    // Cleared so that the value dialog starts at 0 instead of showing the phase from the last run.
    s_phase.phase = 0;
    if (!Mod_RunDialog(window, IDD_VALUE, {ValueInit, ValueOk, nullptr, IDC_VALUE})) {
        Mod_EndUpdate();
        return false;
    }
    ReportSkipped(Mod_SetLoadPhase(entityType, s_phase.phase, Loads_Settings().ThermOnly == 2));
    Mod_EndUpdate();
    return true;
}

bool Mod_ScaleLoadCmd(HWND window)
{
    return RunLoadPasses(window, HIDE_SCALE, ScalePasses,
                         [&](int32_t kind, int32_t entityType, int32_t value, bool* asked, bool* skipped) {
                             // Declared inside the pass, so each one starts again from multiply by
                             // 1 and add 0, which leaves a value as it is.
                             double m = 1, a = 0;
                             if (!Dlg_EnterTwoReals(window, TITLE_SCALE, LABEL_MULTIPLY, &m, LABEL_ADD, &a))
                                 return true;
                             *asked = true;
                             return Mod_ScaleLoads(kind, entityType, value, m, a, skipped);
                         });
}

bool Mod_UpdateLoadFunctionsCmd(HWND window)
{
    return RunLoadPasses(window, HIDE_FUNCTIONS, FunctionPasses,
                         [&](int32_t kind, int32_t entityType, int32_t slot, bool* asked, bool* skipped) {
                             const int32_t function = Dlg_SelectEntityOrNone(window, DBT_FUNCTION, PROMPT_SELECT_ONE, 0,
                                                                             Db_Header()->activeId[DBT_FUNCTION]);
                             // Only a negative result counts as a cancel; 0 goes on to
                             // Mod_SetLoadFunctions as a choice.
                             if (function < 0) return true;
                             *asked = true;
                             return Mod_SetLoadFunctions(kind, entityType, slot, function, skipped);
                         });
}

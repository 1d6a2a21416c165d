// The entity selection driver: stores the caller's lists in SelectionState, backs the entry list
// up, runs the dialog window until OK or Cancel, turns the entries of a selection method into ID
// ranges, shows previews and evaluates the entries into the caller's bit set at OK.
#include "input/select_entities.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "input/dialog_runner.h"
#include "input/input_messages.h"

namespace {

// The pick filters' owner installs this (Sel_SetPickFilterReset).
void (*s_pickFilterReset)() = nullptr;

}  // namespace

namespace {

// Room for 160 characters and the terminating zero; Sel_SetCustomTitle cuts a longer text to fit.
constexpr int32_t CUSTOM_TITLE_CHARS = 161;

// One row of the method popups: command, rule (90 = the ID rule), title suffix, kind mode.
struct MethodRow {
    int32_t command, rule, suffix, kindMode;
};
constexpr int32_t S_COLOR = 28416, S_LAYER = 28417, S_DEFCSYS = 28418, S_TYPE = 28419, S_ON_POINTS = 28420,
                  S_ON_NODES = 28421, S_PROPERTY = 28422, S_ON_CURVES = 28423, S_BY_POINTS = 28424,
                  S_ON_SURFACES = 28425, S_ON_SOLIDS = 28426, S_BY_CURVES = 28427, S_ON_VOLUMES = 28428,
                  S_BY_SURFACES = 28429, S_FREE_EDGE = 28430, S_FREE_FACE = 28431, S_CONSTRAINED = 28432,
                  S_LOADED = 28433, S_OUT_CSYS = 28434, S_ON_ELEMENTS = 28435, S_MATERIALS = 28436, S_SHAPE = 28437,
                  S_BY_NODES = 28438, S_ON_PROPERTY = 28439;
// The rows need no order, since Sel_MethodInfo scans them from the top and stops at the first
// match. A row with rule 90 and a suffix, such as 2638, is a variant of an ID method: the rule
// stays and the title changes.
const MethodRow kMethods[] = {
    {2607, 90, 0, 0},
    {2608, 58, S_COLOR, 0},
    {2609, 69, S_LAYER, 0},
    {2610, 1, S_DEFCSYS, 0},
    {2611, 2, S_TYPE, SEL_MODE_CSYS_TYPES},
    {2676, 88, S_ON_POINTS, 0},
    {2677, 87, S_ON_NODES, 0},
    {2612, 90, 0, 0},
    {2613, 53, S_COLOR, 0},
    {2614, 64, S_LAYER, 0},
    {2615, 79, S_PROPERTY, 0},
    {2616, 4, S_DEFCSYS, 0},
    {2617, 5, S_ON_CURVES, 0},
    {2618, 90, 0, 0},
    {2619, 54, S_COLOR, 0},
    {2620, 65, S_LAYER, 0},
    {2621, 80, S_PROPERTY, 0},
    {2622, 7, S_BY_POINTS, 0},
    {2623, 8, S_ON_SURFACES, 0},
    {2624, 77, S_ON_SOLIDS, 0},
    {2625, 90, 0, 0},
    {2626, 55, S_COLOR, 0},
    {2627, 66, S_LAYER, 0},
    {2628, 81, S_PROPERTY, 0},
    {2629, 10, S_BY_CURVES, 0},
    {2630, 11, S_ON_VOLUMES, 0},
    {2631, 78, S_ON_SOLIDS, 0},
    {2632, 90, 0, 0},
    {2633, 56, S_COLOR, 0},
    {2634, 67, S_LAYER, 0},
    {2635, 82, S_PROPERTY, 0},
    {2636, 13, S_BY_SURFACES, 0},
    {2637, 90, 0, 0},
    {2638, 90, S_FREE_EDGE, 0},
    {2639, 90, S_FREE_FACE, 0},
    {2640, 90, S_CONSTRAINED, 0},
    {2641, 90, S_LOADED, 0},
    {2642, 59, S_COLOR, 0},
    {2643, 70, S_LAYER, 0},
    {2644, 18, S_DEFCSYS, 0},
    {2645, 19, S_OUT_CSYS, 0},
    {2646, 20, S_ON_ELEMENTS, 0},
    {2647, 38, S_ON_POINTS, 0},
    {2648, 39, S_ON_CURVES, 0},
    {2649, 40, S_ON_SURFACES, 0},
    {2650, 41, S_ON_SOLIDS, 0},
    {2651, 90, 0, 0},
    {2652, 90, S_FREE_EDGE, 0},
    {2653, 90, S_FREE_FACE, 0},
    {2654, 90, S_LOADED, 0},
    {2655, 60, S_COLOR, 0},
    {2656, 71, S_LAYER, 0},
    {2657, 22, S_MATERIALS, 0},
    {2658, 23, S_PROPERTY, 0},
    {2659, 24, S_TYPE, SEL_MODE_ELEM_TYPES},
    {2678, 89, S_SHAPE, SEL_MODE_SHAPES},
    {2660, 25, S_BY_NODES, 0},
    {2661, 42, S_ON_POINTS, 0},
    {2662, 43, S_ON_CURVES, 0},
    {2663, 44, S_ON_SURFACES, 0},
    {2664, 45, S_ON_SOLIDS, 0},
    {2665, 90, 0, 0},
    {2666, 62, S_COLOR, 0},
    {2667, 73, S_LAYER, 0},
    {2668, 27, S_ON_PROPERTY, 0},
    {2669, 28, S_ON_ELEMENTS, 0},
    {2670, 29, S_TYPE, SEL_MODE_MATL_TYPES},
    {2601, 90, 0, 0},
    {2602, 61, S_COLOR, 0},
    {2603, 72, S_LAYER, 0},
    {2604, 31, S_ON_ELEMENTS, 0},
    {2605, 32, S_MATERIALS, 0},
    {2606, 33, S_TYPE, SEL_MODE_PROP_TYPES},
};

// Method menu and ID-method command of each category (modes 1 and 17 with rule 90).
struct CategoryMenu {
    int32_t category, menu, idMethod;
};
// A category without a row here, such as 5, leaves the method menu at 0, and then no methods are
// offered.
const CategoryMenu kCategoryMenus[] = {{0, 3103, 2607}, {1, 3104, 2612}, {2, 3105, 2618},
                                       {3, 3106, 2625}, {4, 3107, 2632}, {7, 3108, 2637},
                                       {8, 3109, 2651}, {9, 3110, 2665}, {10, 3111, 2601}};

// What Sel_Reset clears in one assignment. The pick filter reset is kept outside this struct, so
// it outlives both Sel_Reset and a new set of hooks.
struct SelectModuleState {
    SelectionState sel;
    SelectUiHooks hooks;
    char customTitle[CUSTOM_TITLE_CHARS];
};
SelectModuleState s_select;

bool MethodActive()
{
    const SelectionState& s = s_select.sel;
    return s.methodsOffered && s.currentMethod != s.idMethod;
}

// A scratch list: the first free set number after the caller's own of the same record type.
int32_t ScratchSet(int32_t type, int32_t after)
{
    // Nothing is written here, so the number is not reserved. Until a record is stored under it, a
    // second call with the same arguments can give the same number.
    const int32_t set = Db_NextSet(1, type, DB_SEEK_NEXT, after);
    return Id_IsNone(set) ? after + 1 : set;
}

// Asks for the first ID from ID_MIN upwards, so one record is enough for the answer and the set is
// not counted.
bool HasRecords(int32_t type, int32_t set)
{
    return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

// Whether a range list holds the same entries, under the same numbers, as another.
bool SameRanges(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB)
{
    DbIdRange::Iter a = Db_Ids(typeA, setA).begin(), b = Db_Ids(typeB, setB).begin();
    // Both lists are walked in step. A different record number at the same position already counts
    // as a difference, even if the ranges behind the numbers are equal.
    for (; Id_IsValid(a.id) && Id_IsValid(b.id); ++a, ++b) {
        IdRangeRecord ra{}, rb{};
        int32_t ka = a.id, kb = b.id;
        if (a.id != b.id || !Db_ReadAs(typeA, ka, &ra, setA) || !Db_ReadAs(typeB, kb, &rb, setB) ||
            std::memcmp(&ra, &rb, sizeof ra) != 0)
            return false;
    }
    // Both walks must have ended together. With records 1, 2 in one list and 1, 2, 3 in the other,
    // the loop finds no difference, but the second iterator still stands on 3 and the result is
    // false.
    return !Id_IsValid(a.id) && !Id_IsValid(b.id);
}

// Stores the range list as the previous entry of its entity type.
void StorePrevious(int32_t rangeType, int32_t rangeList, int32_t entityType)
{
    // The entity type serves as the set number, so a type of 0 or below has no set to store into.
    if (entityType <= 0) return;
    // The copy keeps the record IDs. Without this delete, a shorter selection would leave the
    // higher numbered records of the older one in place.
    Db_DeleteSet(DBT_PREV_SELECTION, entityType);
    int32_t first = 0;
    Sel_CopyRanges(rangeType, rangeList, DBT_PREV_SELECTION, entityType, true, &first);
}

void MethodSetup(int32_t mode, int32_t rule, int32_t category)
{
    SelectionState& s = s_select.sel;
    s.methodsOffered = 0;
    s.methodMenu = 0;
    s.idMethod = 0;
    // A plain ID mode or an explicit rule gets a method menu just for nodes and elements with
    // their own ID rules. Category 7 with mode 17 and rule 90 takes the other branch and finds
    // menu 3108 in the table; both ways lead to ID method 2637.
    if (mode == SEL_MODE_IDS || rule != GRULE_NONE) {
        if (category == GCAT_NODE && rule == GRULE_NODE_ID) {
            s.methodMenu = 3118;
            s.idMethod = 2637;
        } else if (category == GCAT_ELEMENT && rule == GRULE_ELEM_ID) {
            s.methodMenu = 3119;
            s.idMethod = 2651;
        }
    } else if (mode == SEL_MODE_RULE_IDS || mode == SEL_MODE_IDS_GROUPS) {
        for (const CategoryMenu& c : kCategoryMenus)
            if (c.category == category) {
                s.methodMenu = c.menu;
                s.idMethod = c.idMethod;
            }
    }
    s.methodsOffered = s.methodMenu != 0;
    // Current and chosen method start equal to the ID method, so MethodActive is false when the
    // dialog first opens.
    s.currentMethod = s.idMethod;
    s.chosenMethod = s.idMethod;
}

// The arguments as the caller passed them. The fields of the same names in SelectionState are
// pointed at scratch lists while a method is in use, so they can't serve as the record of where
// the result belongs.
struct Caller {
    int32_t mode, entityType, rule, category, rangeType, rangeList, bitsType, bitsList;
};

// Leaves the method menu and the current and chosen method alone, because the driver still needs
// them after this call to decide how the next dialog opens.
void RestoreCaller(const Caller& c)
{
    SelectionState& s = s_select.sel;
    s.mode = c.mode;
    s.entityType = c.entityType;
    s.rule = c.rule;
    s.category = c.category;
    s.rangeType = c.rangeType;
    s.rangeList = c.rangeList;
    s.bitsType = c.bitsType;
    s.bitsList = c.bitsList;
    s.titleSuffix = 0;
}

// The preview: the caller's entries evaluated into a scratch bit set and shown in the views.
void Preview(HWND owner, const Caller& c, int32_t* previews)
{
    const int32_t scratch = ScratchSet(DBT_ID_BITS, 0);
    // The search from -1 finds the first member. A value above ID_MAX means that the set is empty;
    // then neither hook runs and the preview isn't counted.
    if (Grp_ApplyIdRangeRule(nullptr, c.entityType, c.rangeType, c.rangeList, DBT_ID_BITS, scratch, GRULE_NONE) &&
        IdList_Next(DBT_ID_BITS, scratch, -1) <= ID_MAX) {
        // The first preview has no earlier one to wipe out, so repainting starts with the second.
        if (*previews > 0 && s_select.hooks.repaintViews != nullptr) s_select.hooks.repaintViews();
        if (s_select.hooks.showSelection != nullptr)
            s_select.hooks.showSelection(owner, c.entityType, DBT_ID_BITS, scratch);
        ++*previews;
    }
    // Also reached when the rule failed or found nothing, so no scratch set stays behind in the
    // model.
    Db_DeleteSet(DBT_ID_BITS, scratch);
}

}  // namespace

// Hands out the live state, not a copy. The driver reads back what the dialog procedure stores
// here, such as chosenMethod.
SelectionState& Sel_State() { return s_select.sel; }

// The struct is copied, so the caller's may go out of scope afterwards. Null gives a set of empty
// hooks, which is why each use tests its pointer first.
void Sel_SetUiHooks(const SelectUiHooks* hooks) { s_select.hooks = hooks != nullptr ? *hooks : SelectUiHooks{}; }
const SelectUiHooks& Sel_UiHooks() { return s_select.hooks; }
void Sel_SetPickFilterReset(void (*reset)()) { s_pickFilterReset = reset; }

void Sel_SetCustomTitle(const char* text)
{
    std::snprintf(s_select.customTitle, sizeof s_select.customTitle, "%s", text != nullptr ? text : "");
}
// Points into the module's own buffer, so the text changes with the next Sel_SetCustomTitle or
// Sel_Reset.
const char* Sel_CustomTitle() { return s_select.customTitle; }

void Sel_Reset() { s_select = SelectModuleState{}; }

bool Sel_MethodInfo(int32_t command, int32_t* rule, int32_t* suffix, int32_t* kindMode)
{
    for (const MethodRow& m : kMethods) {
        if (m.command != command) continue;
        *rule = m.rule;
        *suffix = m.suffix;
        *kindMode = m.kindMode;
        return true;
    }
    // The three outputs are untouched for an unknown command, so callers give them starting values
    // before the call.
    return false;
}

bool Sel_IsIdMethod(int32_t command)
{
    int32_t rule = 0, suffix = 0, kind = 0;
    // The variants with a suffix pass as well: 2638 gives true, just as 2637 does.
    return Sel_MethodInfo(command, &rule, &suffix, &kind) && rule == GRULE_NONE;
}

bool Sel_NoEntities(int32_t entityType)
{
    const ModelHeader* h = Db_Header();
    // Without a header, or for a type outside its tables, the answer is that nothing exists, which
    // also keeps the index below within the arrays.
    if (h == nullptr || entityType < 0 || entityType >= MODEL_HEADER_TYPES) return true;
    return h->highestId[entityType] < h->lowestId[entityType];
}

const char* Sel_TypeName(int32_t entityType) { return Shell_EntityTypeName(entityType); }

// A failure part of the way leaves the records copied so far in the target, and the caller has to
// delete them. An empty source succeeds with 0 in *first.
bool Sel_CopyRanges(int32_t fromType, int32_t fromSet, int32_t toType, int32_t toSet, bool keepIds, int32_t* first)
{
    *first = 0;
    for (int32_t id : Db_Ids(fromType, fromSet)) {
        IdRangeRecord r{};
        int32_t key = id;
        if (!Db_ReadAs(fromType, key, &r, fromSet)) return false;
        // -1 leaves the choice of number to IdList_Append, and the number it stored under comes
        // back in the same variable.
        int32_t to = keepIds ? id : -1;
        if (!IdList_Append(toType, toSet, &to, &r)) return false;
        if (*first == 0) *first = to;
    }
    return true;
}

int32_t Sel_KindCount(int32_t mode)
{
    switch (mode) {
    case SEL_MODE_CSYS_TYPES: return 3;
    case SEL_MODE_ELEM_TYPES:
    case SEL_MODE_PROP_TYPES: return 34;
    case SEL_MODE_MATL_TYPES: return 6;
    case SEL_MODE_SHAPES: return 13;
    default: return 0;
    }
}

int32_t Sel_KindSelectAllLast(int32_t mode)
{
    // Element and property kinds stop at 31 of their 34, so Select All leaves out 32 to 34. Shapes
    // go up to their full count of 13.
    return mode == SEL_MODE_ELEM_TYPES || mode == SEL_MODE_PROP_TYPES ? 31 : Sel_KindCount(mode);
}

// Type 5 gives string 28505, while 0 or 35 gives 28443.
int32_t Dlg_ElementTypeNameId(int32_t type) { return type >= 1 && type <= 34 ? 28500 + type : 28443; }

int32_t Sel_KindStringId(int32_t mode, int32_t k)
{
    // Kinds count from 1. An ID mode has a count of 0, so any k ends here and the default case
    // below is left with element and property kinds. Shape 13, for example, gives 28472.
    if (k < 1 || k > Sel_KindCount(mode)) return 0;
    switch (mode) {
    case SEL_MODE_CSYS_TYPES: return 28439 + k;
    case SEL_MODE_MATL_TYPES: return 28449 + k;
    case SEL_MODE_SHAPES: return 28459 + k;
    default: return Dlg_ElementTypeNameId(k);
    }
}

// Each pass of the loop opens one dialog. Choosing a method or asking for a preview closes it, the
// state is rearranged, and the next pass opens it again; OK and Cancel return. Between passes the
// entries live in the caller's range list, to which a method's values are converted first.
int32_t Dlg_SelectEntities(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType, int32_t title,
                           int32_t rangeType, int32_t rangeList, int32_t clearRanges, int32_t bitsType,
                           int32_t bitsList, int32_t clearBits, int32_t convert)
{
    SelectionState& s = s_select.sel;
    const Caller caller{mode, entityType, rule, category, rangeType, rangeList, bitsType, bitsList};
    // The pick mode is the one setting that carries over from the previous selection; the rest of
    // the state starts afresh.
    const int32_t pickMode = s.pickMode;
    s = SelectionState{};
    s.pickMode = pickMode;
    RestoreCaller(caller);
    s.titleType = entityType;
    s.callerRule = rule;
    s.titleMessage = title;
    s.addMode = IDRANGE_ADD;

    // Mode 16 (0x10) asks for existing entities and mode 1 does not. The test comes before the
    // clear flags are acted on, so this return leaves the caller's lists as they were.
    if ((mode & 0xF0) != 0 && entityType != 0 && Sel_NoEntities(entityType)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NONE_EXIST, Sel_TypeName(entityType));
        return 0;
    }
    if ((clearRanges & 0xFF) != 0) Db_DeleteSet(rangeType, rangeList);
    if ((clearBits & 0xFF) != 0) Db_DeleteSet(bitsType, bitsList);

    // 0 stands for a list that was empty on entry. The backup is taken after clearRanges has been
    // applied, so Cancel goes back to the cleared list and not to the contents before the call.
    int32_t backup = 0;
    if (HasRecords(rangeType, rangeList)) {
        backup = ScratchSet(DBT_ID_RANGES, rangeList);
        Db_DeleteSet(DBT_ID_RANGES, backup);
        int32_t first = 0;
        if (!Sel_CopyRanges(rangeType, rangeList, DBT_ID_RANGES, backup, true, &first)) {
            Db_DeleteSet(DBT_ID_RANGES, backup);
            return -1;
        }
    }
    MethodSetup(mode, rule, category);

    int32_t previews = 0;
    for (;;) {
        const bool idMode = s.mode == SEL_MODE_RULE_IDS || s.mode == SEL_MODE_IDS || s.mode == SEL_MODE_IDS_GROUPS;
        const int32_t templateId = idMode ? 44 : s.mode == SEL_MODE_SHAPES ? 423 : 45;
        const intptr_t result = Dlg_Modal(owner, templateId, Sel_DialogProc);
        s.open = 0;
        // the pick filters of the ID variants end with the dialog
        if (s_pickFilterReset) s_pickFilterReset();
        const bool methodWasActive = MethodActive();
        // Any other result, a dialog that could not open included, is handled as Cancel.
        const bool proceed = result == IDOK || result == SEL_RESULT_METHOD || result == SEL_RESULT_PREVIEW;
        if (!proceed) {
            // Cancel: the entry list goes back to its state at entry.
            if (methodWasActive) {
                Db_DeleteSet(s.rangeType, s.rangeList);
                Db_DeleteSet(s.bitsType, s.bitsList);
            }
            // A list that holds what it held is left alone: a cancel changes nothing in the model.
            const bool same = backup != 0 ? SameRanges(rangeType, rangeList, DBT_ID_RANGES, backup)
                                          : !HasRecords(rangeType, rangeList);
            if (!same) {
                Db_DeleteSet(rangeType, rangeList);
                int32_t first = 0;
                if (backup != 0) Sel_CopyRanges(DBT_ID_RANGES, backup, rangeType, rangeList, true, &first);
            }
            if (backup != 0) Db_DeleteSet(DBT_ID_RANGES, backup);
            RestoreCaller(caller);
            return -1;
        }
        // A failure is remembered and not returned at once, so that the working lists and the
        // backup are deleted first.
        bool ok = true;
        if (methodWasActive) {
            // The method's values become ID ranges of the caller's list.
            ok = Grp_ApplyRule(nullptr, s.rule, s.rangeType, s.rangeList, s.bitsType, s.bitsList) &&
                 IdList_ToSignedRanges(s.bitsType, s.bitsList, rangeType, rangeList);
            Db_DeleteSet(s.rangeType, s.rangeList);
            Db_DeleteSet(s.bitsType, s.bitsList);
        }
        RestoreCaller(caller);
        if (result == IDOK) {
            if (methodWasActive) StorePrevious(rangeType, rangeList, entityType);
            if (backup != 0) Db_DeleteSet(DBT_ID_RANGES, backup);
            if (!ok) return -1;
            // Without convert the caller gets just the ranges; the bit list is not filled and 0
            // means success.
            if ((convert & 0xFF) == 0) return 0;
            if (!Grp_ApplyIdRangeRule(nullptr, entityType, rangeType, rangeList, bitsType, bitsList, GRULE_NONE))
                return -1;
            return IdList_Count(bitsType, bitsList, entityType, entityType != 0);
        }
        // A method was chosen, or a preview asked for.
        const int32_t chosen = result == SEL_RESULT_PREVIEW ? s.currentMethod : s.chosenMethod;
        // These defaults stand if the command is not in the table, and the caller's ID entry is
        // then kept.
        int32_t methodRule = GRULE_NONE, suffix = 0, kindMode = 0;
        Sel_MethodInfo(chosen, &methodRule, &suffix, &kindMode);
        if (s.methodsOffered && methodRule != GRULE_NONE) {
            s.rule = methodRule;
            s.titleSuffix = suffix;
            // The mode is the caller's again at this point, so a kind mode of 0 keeps the ID
            // fields. Command 2611 sets SEL_MODE_CSYS_TYPES, and the next pass then opens template
            // 45.
            if (kindMode != 0) s.mode = kindMode;
            // The entries now hold what the rule takes as input, for instance colors or other
            // entities. titleType still names the type that the caller wants selected.
            s.entityType = Grp_RuleInputType(methodRule);
            s.category = Grp_TypeToCategory(s.entityType);
            s.rangeType = DBT_ID_RANGES;
            // Numbers can clash just within one record type, so the search starts behind the
            // caller's list when that has the same type, and at 0 otherwise.
            s.rangeList = ScratchSet(DBT_ID_RANGES, rangeType == DBT_ID_RANGES ? rangeList : 0);
            // The method's entries must not land in the backup, or Cancel could no longer restore
            // the list.
            if (s.rangeList == backup) s.rangeList = ScratchSet(DBT_ID_RANGES, backup);
            s.bitsType = bitsType;
            s.bitsList = ScratchSet(bitsType, bitsList);
            Db_DeleteSet(s.rangeType, s.rangeList);
            Db_DeleteSet(s.bitsType, s.bitsList);
        } else if (suffix != 0) {
            s.titleSuffix = suffix;  // an ID variant: the same entries, another pick filter
        }
        if (s.methodsOffered) s.currentMethod = chosen;
        // Comes after the method's values have been converted, so the preview covers the caller's
        // whole list and not just the latest entries.
        if (result == SEL_RESULT_PREVIEW) Preview(owner, caller, &previews);
    }
}

// Group operations (copy, not, condense, and, or, exclusive or) through dialog 113, the list
// operations behind them, and adding contact segments with what they use.
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/contact_record.h"
#include "core/shell.h"
#include "core/msg/message_strings.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_internal.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

enum : int32_t {
    IDD_OPERATION = 113,
    IDC_OP_ACTIVE = 30000,
    IDC_OP_NEW_ID = 11001,
    IDC_OP_TITLE = 11401,
    IDC_OP_OTHER_LABEL = 17001,
    IDC_OP_OTHER = 19000,
    IDC_OP_EVAL_ACTIVE = 13001,
    IDC_OP_EVAL_OTHER = 13002,
    OP_COPY = 0, OP_NOT = 1, OP_CONDENSE = 2, OP_AND = 10, OP_OR = 11, OP_XOR = 12,
    STR_CAPTION_COPY = 11963, STR_CAPTION_NOT, STR_CAPTION_CONDENSE, STR_CAPTION_AND, STR_CAPTION_OR,
    STR_CAPTION_XOR,
};

// The operation dialog's choices: program settings kept between runs.
struct OperationState {
    int32_t state;
    bool evalActive, evalOther;
    int32_t newId;
    char title[26];
    int32_t otherId;
};
OperationState s_op;

int32_t CaptionId(int32_t state)
{
    switch (state) {
    case OP_COPY: return STR_CAPTION_COPY;
    case OP_NOT: return STR_CAPTION_NOT;
    case OP_CONDENSE: return STR_CAPTION_CONDENSE;
    case OP_AND: return STR_CAPTION_AND;
    case OP_OR: return STR_CAPTION_OR;
    default: return STR_CAPTION_XOR;
    }
}

bool OperationRead(HWND dlg, bool apply)
{
    const bool evalActive = Win_IsDlgButtonChecked(dlg, IDC_OP_EVAL_ACTIVE) != 0;
    const bool evalOther = s_op.state >= OP_AND && Win_IsDlgButtonChecked(dlg, IDC_OP_EVAL_OTHER) != 0;
    int32_t newId = 0;
    if (!Dlg_GetEntityId(1, DBT_GROUP, 1, dlg, IDC_OP_NEW_ID, &newId)) return false;
    char title[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, IDC_OP_TITLE, title, sizeof title);
    int32_t other = 0;
    if (s_op.state >= OP_AND) {
        if (!Dlg_GetEntityId(0, DBT_GROUP, 1, dlg, IDC_OP_OTHER, &other)) return false;
        if (other == Grp_ActiveGroup()) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_GRP_SAME_GROUP);
            Dlg_RequestFocus(dlg, IDC_OP_OTHER);
            return false;
        }
    }
    if (apply) {
        s_op.evalActive = evalActive;
        s_op.evalOther = evalOther;
        s_op.newId = newId;
        std::memset(s_op.title, 0, sizeof s_op.title);
        std::memcpy(s_op.title, title, std::min(std::strlen(title), sizeof s_op.title - 1));
        s_op.otherId = other;
    }
    return true;
}

intptr_t OperationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        char caption[DLG_TEXT_SIZE];
        Msg_LoadString(CaptionId(s_op.state), caption, sizeof caption);
        Win_SetWindowText(dlg, caption);
        Dlg_SetEntityTitle(dlg, IDC_OP_ACTIVE, DBT_GROUP, 1, Grp_ActiveGroup());
        Dlg_SetInt(dlg, IDC_OP_NEW_ID, Grp_NextFreeGroupId(1));
        const bool two = s_op.state >= OP_AND;
        for (int32_t id : {IDC_OP_OTHER_LABEL, IDC_OP_OTHER, IDC_OP_EVAL_OTHER}) Dlg_ShowEnable(dlg, id, two);
        if (two) Dlg_FillEntityCombo(dlg, IDC_OP_OTHER, DBT_GROUP);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (OperationRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Builds the new group of an operation into out; false when a write fails.
bool BuildResult(int32_t state, const GroupRecord& active, const GroupRecord& other, GroupRecord* out)
{
    if (state == OP_COPY) {
        *out = active;
        for (int32_t& set : out->ruleSet) {
            if (set == 0) continue;
            const int32_t copy = Grp_NewSet(DBT_GROUP_RULE);
            if (copy == 0 || !Db_CopySet(DBT_GROUP_RULE, set, DBT_GROUP_RULE, copy)) return false;
            set = copy;
        }
        for (int32_t& set : out->listSet) {
            if (set == 0) continue;
            const int32_t copy = Grp_NewSet(DBT_GROUP_LIST);
            if (copy == 0 || !Db_CopySet(DBT_GROUP_LIST, set, DBT_GROUP_LIST, copy)) return false;
            set = copy;
        }
        return true;
    }
    std::memset(out, 0, sizeof *out);
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
        const int32_t a = active.listSet[c], b = other.listSet[c];
        if (state == OP_CONDENSE) {
            if (a != 0 && !Grp_StoreListUnderFirstRule(out, c, DBT_GROUP_LIST, a)) return false;
            continue;
        }
        if ((state == OP_NOT || state == OP_AND) ? (a == 0 || (state == OP_AND && b == 0)) : (a == 0 && b == 0))
            continue;
        GrpScratchSets scratch;
        const int32_t bits = scratch.Take(DBT_ID_BITS);
        if (bits == 0) return false;
        bool ok = true;
        if (state == OP_NOT) ok = Grp_NotList(Grp_CategoryToType(c), DBT_GROUP_LIST, a, DBT_ID_BITS, bits);
        else if (state == OP_AND) ok = Grp_AndLists(DBT_GROUP_LIST, a, DBT_GROUP_LIST, b, DBT_ID_BITS, bits);
        else ok = Grp_CombineLists(DBT_GROUP_LIST, a, DBT_GROUP_LIST, b, DBT_ID_BITS, bits, state == OP_OR);
        if (!ok || !Grp_StoreListUnderFirstRule(out, c, DBT_ID_BITS, bits)) return false;
    }
    return true;
}

bool RunOperation(int32_t state)
{
    const int32_t activeId = Grp_ActiveGroup();
    GroupRecord active;
    if (!Grp_Read(activeId, &active)) return false;
    s_op.state = state;
    if (Dlg_Modal(Shell_MainWindow(), IDD_OPERATION, OperationDlgProc) != IDOK) return true;
    uint8_t evaluated = 0;
    if (!Grp_Evaluate(activeId, s_op.evalActive ? 1 : 0, &evaluated)) return false;
    GroupRecord other{};
    if (state >= OP_AND && !Grp_Evaluate(s_op.otherId, s_op.evalOther ? 1 : 0, &evaluated)) return false;
    if (!Grp_Read(activeId, &active)) return false;
    if (state >= OP_AND && !Grp_Read(s_op.otherId, &other)) return false;
    GroupRecord result;
    if (!BuildResult(state, active, other, &result)) return false;
    if (state != OP_COPY) Grp_SetPending(&result);
    std::memset(result.title, 0, sizeof result.title);
    std::memcpy(result.title, s_op.title, std::min(std::strlen(s_op.title), sizeof result.title - 1));
    return Grp_Write(s_op.newId, &result);
}

}  // namespace

void Grp_OperationReset() { s_op = OperationState{}; }

int32_t Grp_NextFreeGroupId(int32_t from)
{
    const int32_t id = Db_NextId(1, DBT_GROUP, DB_SEEK_AT_OR_AFTER, 1, from < ID_MIN ? ID_MIN : from, 1);
    return Grp_IdValid(id) ? id : 0;
}

bool Grp_StoreListUnderFirstRule(GroupRecord* g, int32_t category, int32_t bitsType, int32_t bitsSet)
{
    const int32_t rule = Grp_CategoryFirstRule(category);
    const bool fresh = g->ruleSet[rule] == 0;
    if (fresh) g->ruleSet[rule] = Grp_NewSet(DBT_GROUP_RULE);
    if (g->ruleSet[rule] == 0) return false;
    if (!IdList_ToRanges(bitsType, bitsSet, DBT_GROUP_RULE, g->ruleSet[rule], IDRANGE_ADD) &&
        Grp_IdValid(IdList_Next(bitsType, bitsSet, -1)))
        return false;
    if (fresh && Grp_SetIsEmpty(DBT_GROUP_RULE, g->ruleSet[rule])) g->ruleSet[rule] = 0;
    return true;
}

bool Grp_AndLists(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB, int32_t outType, int32_t outSet)
{
    for (int32_t id = IdList_Next(typeA, setA, -1); Grp_IdValid(id); id = IdList_Next(typeA, setA, id))
        if (IdList_Contains(typeB, setB, id) && !IdList_Add(outType, outSet, id)) return false;
    return true;
}

bool Grp_CombineLists(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB, int32_t outType, int32_t outSet,
                      bool unionFlag)
{
    int32_t a = setA != 0 ? IdList_Next(typeA, setA, -1) : ID_NONE_UP;
    int32_t b = setB != 0 ? IdList_Next(typeB, setB, -1) : ID_NONE_UP;
    while (Grp_IdValid(a) || Grp_IdValid(b)) {
        int32_t id;
        bool both = false;
        if (Grp_IdValid(a) && (!Grp_IdValid(b) || a < b)) {
            id = a;
            a = IdList_Next(typeA, setA, a);
        } else if (Grp_IdValid(b) && (!Grp_IdValid(a) || b < a)) {
            id = b;
            b = IdList_Next(typeB, setB, b);
        } else {
            id = a;
            both = true;
            a = IdList_Next(typeA, setA, a);
            b = IdList_Next(typeB, setB, b);
        }
        if ((unionFlag || !both) && !IdList_Add(outType, outSet, id)) return false;
    }
    return true;
}

bool Grp_NotList(int32_t entityType, int32_t listType, int32_t listSet, int32_t outType, int32_t outSet)
{
    for (int32_t id = Grp_FirstEntity(entityType); Grp_IdValid(id); id = Grp_NextEntity(entityType, id))
        if (!IdList_Contains(listType, listSet, id) && !IdList_Add(outType, outSet, id)) return false;
    return true;
}

bool Grp_CopyCmd() { return RunOperation(OP_COPY); }
bool Grp_NotCmd() { return RunOperation(OP_NOT); }
bool Grp_CondenseCmd() { return RunOperation(OP_CONDENSE); }
bool Grp_AndCmd() { return RunOperation(OP_AND); }
bool Grp_OrCmd(bool unionFlag) { return RunOperation(unionFlag ? OP_OR : OP_XOR); }

bool Grp_AddByEntityCmd()
{
    for (int32_t set = 1; set <= 6; ++set) Db_DeleteSet(DBT_ID_BITS, set);
    GroupSelectRequest req{17, GRULE_NONE, GCAT_CONTACT, DBT_CONTACT_SEGMENT, 22448, DBT_ID_RANGES, 1,
                           DBT_ID_BITS, 1, true, true, 1};
    if (Grp_Select(&req) <= 0) return true;
    for (int32_t seg = IdList_Next(DBT_ID_BITS, 1, -1); Grp_IdValid(seg); seg = IdList_Next(DBT_ID_BITS, 1, seg)) {
        ContactSegmentRecord rec{};
        int32_t key = seg;
        if (!Db_AccessRecord(DB_OP_READ, DBT_CONTACT_SEGMENT, 0, 1, &key, &rec, sizeof rec)) continue;
        IdList_Add(DBT_ID_BITS, 6, seg);
        if (rec.refNode != 0) IdList_Add(DBT_ID_BITS, 2, rec.refNode);
        for (int32_t e = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_AFTER, seg, ID_MIN, 1); Grp_IdValid(e);
             e = Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_NEXT, seg, e, 1)) {
            ContactSegmentEntry entry{};
            int32_t ek = e;
            if (!Db_AccessRecord(DB_OP_READ, DBT_CONTACT_ENTRY, 0, seg, &ek, &entry, sizeof entry)) continue;
            int32_t list = 0;
            switch (entry.entityType) {
            case DBT_CURVE: list = 5; break;
            case DBT_SURFACE: list = 4; break;
            case DBT_NODE: list = 2; break;
            case DBT_ELEMENT: list = 3; break;
            default: break;
            }
            if (list != 0) IdList_Add(DBT_ID_BITS, list, entry.entity);
        }
    }
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return true;
    const int32_t lists[] = {2, 3, 4, 5, 6};
    const int32_t categories[] = {GCAT_NODE, GCAT_ELEMENT, GCAT_SURFACE, GCAT_CURVE, GCAT_CONTACT};
    for (int32_t i = 0; i < 5; ++i) {
        if (!Grp_IdValid(IdList_Next(DBT_ID_BITS, lists[i], -1))) continue;
        if (!Grp_StoreListUnderFirstRule(&g, categories[i], DBT_ID_BITS, lists[i])) return false;
    }
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}

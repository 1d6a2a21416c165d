// Tools, Check, Distortion, Normals and Coincident Elem, and Modify, Update, Midside Nodes: the
// selections, the dialogs and the listings around the element measures.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/check/check_elements.h"
#include "editing/check/cmd/check_elements_cmd.h"
#include "core/group_codes.h"
#include "editing/editing_messages.h"
#include "editing/groups/group_eval.h"
#include "editing/merge/merge_coincident.h"
#include "entities/entity_hooks.h"
#include "entities/properties/prop_store.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_caches.h"

namespace {

constexpr int32_t MSG_NO_REVERSED = 10155;
constexpr int32_t PROMPT_MIDSIDE = 20887, PROMPT_NORMAL_VECTOR = 20542;
constexpr int32_t STR_DISTORTION_HEADER = 20536, STR_DISTORTION_LINE = 20537, STR_REVERSED = 20541;
constexpr int32_t STR_COINCIDENT_HEADER = 20543, STR_COINCIDENT_LINE = 20544, STR_DIFFERENT_SHAPES = 20545,
                  STR_DIFFERENT_TYPES = 20546;
constexpr int32_t IDD_DISTORTION = 119, IDD_NORMALS = 120, IDD_COINCIDENT = 123;
constexpr int32_t IDC_CHECK_CSYS = 19501;
constexpr int32_t SELECT_BY_ID = 90;
// One set number for both the bit set and the range set of the selection, shared by the commands
// here. Each command must therefore drop the selection on every way out.
constexpr int32_t LIST_SET = 1;

// Arrays are indexed by CHECK_*. A limit is valid only where enabled is true, since the dialog
// does not read the field of a measure that is off.
struct DistortionLimits {
    bool enabled[CHECK_MEASURES];
    double limit[CHECK_MEASURES];
    bool makeGroup;
};
struct CoincidentOptions {
    bool differentTypes, differentShapes, mass, primaryGroup, secondaryGroup;
};
struct CheckState {
    DistortionLimits limits;
    CoincidentOptions coincident;
    int32_t normalCsys;
    bool normalUpdate, normalVector;
};
// Carries the choices from the dialog procedures to the commands: a procedure fills its part on
// OK, and the command reads it after Dlg_Modal has returned IDOK.
CheckState s_check;

std::string CheckTypeName(int32_t type)
{
    char name[21];
    std::string text = Entities_TypeName(type, name);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The same set of types that Check_ElementDistortion measures as a single planar face; keep the
// two tests equal.
bool IsPlanarType(int32_t type)
{
    return (type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC) || type == ELEM_PLOT_PLANAR;
}

// Clears the bit set first so that elements left from an earlier selection cannot mix with the new
// ones. Callers treat a result of 0 or less as nothing to do.
int32_t SelectElements(int32_t prompt)
{
    Db_DeleteSet(DBT_ID_BITS, LIST_SET);
    return Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, SELECT_BY_ID, Grp_TypeToCategory(DBT_ELEMENT),
                              DBT_ELEMENT, prompt, DBT_ID_RANGES, LIST_SET, 1, DBT_ID_BITS, LIST_SET, 1, 1);
}

void DropSelection()
{
    Db_DeleteSet(DBT_ID_BITS, LIST_SET);
    Db_DeleteSet(DBT_ID_RANGES, LIST_SET);
}

// Looks for a group list set from 1 on, or strictly after the given set. 0 means none was found,
// and callers then leave the group out.
int32_t FreeGroupList(int32_t after)
{
    const int32_t set =
        Db_NextSet(1, DBT_GROUP_LIST, after < 1 ? DB_SEEK_AT_OR_AFTER : DB_SEEK_NEXT, after < 1 ? 1 : after);
    return Id_IsValid(set) ? set : 0;
}

bool IsCheckOptionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
void SetCheckOption(HWND dlg, int32_t id, bool on) { Win_CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }

// In CHECK_* order, so the third value, 0.5, is the limit for alternate taper and the fourth, 30,
// is the one for internal angles in degrees.
constexpr double DEFAULT_LIMITS[CHECK_MEASURES] = {10.0, 10.0, 0.5, 30.0, 5.0, 10.0};
// Aspect ratio and taper divide a longer edge by a shorter one and cannot fall below 1; deviations
// and angles start at 0.
constexpr double LOWEST[CHECK_MEASURES] = {1, 1, 0, 0, 0, 0};
constexpr double HIGHEST[CHECK_MEASURES] = {9.99e30, 9.99e30, 9.99e30, 360, 360, 9.99e30};
// Read order of the fields: aspect ratio, taper, internal angles, warping, alternate taper, tet collapse.
constexpr int32_t READ_ORDER[CHECK_MEASURES] = {CHECK_ASPECT,  CHECK_TAPER,     CHECK_ANGLES,
                                                CHECK_WARPING, CHECK_ALT_TAPER, CHECK_TET_COLLAPSE};

// Control IDs run parallel to CHECK_*: measure 3 has check box 13004, field 10504 and the
// companion control 17004. Adding or reordering a measure means moving these IDs as well.
void EnableMeasure(HWND dlg, int32_t m, bool on)
{
    if (!on) Dlg_ClearField(dlg, 10501 + m);
    Dlg_Enable(dlg, 10501 + m, on);
    Dlg_Enable(dlg, 17001 + m, on);
}

}  // namespace

void Check_MidsideNodesCmd()
{
    if (SelectElements(PROMPT_MIDSIDE) <= 0) {
        DropSelection();
        return;
    }
    int32_t updated = 0;
    if (!Elem_UpdateMidsideNodes(LIST_SET, 0, &updated))
        Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, CheckTypeName(DBT_NODE).c_str());
    // Done even after a failed update, because some nodes may already have moved by then.
    View_InvalidateAllCaches(false, true, true, true, true, true);
    Msg_Print(MSGF_WARNING, MSG_COUNT_UPDATED, static_cast<long>(updated), CheckTypeName(DBT_ELEMENT).c_str());
    DropSelection();
}

// On OK the values go to s_check.limits. The dialog closes only when each enabled limit is within
// its range.
intptr_t Check_DistortionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        for (int32_t m = 0; m < CHECK_MEASURES; ++m) {
            SetCheckOption(dlg, 13001 + m, true);
            Dlg_SetReal(dlg, 10501 + m, DEFAULT_LIMITS[m], 10, 7);
        }
        SetCheckOption(dlg, 13007, false);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id >= 13001 && id <= 13006) {
            const int32_t m = id - 13001;
            EnableMeasure(dlg, m, IsCheckOptionChecked(dlg, id));
            // Switching a measure off has cleared its field, so switching it on again puts the
            // default back; a value typed earlier is lost.
            if (IsCheckOptionChecked(dlg, id)) Dlg_SetReal(dlg, 10501 + m, DEFAULT_LIMITS[m], 10, 7);
        } else if (id == IDOK) {
            DistortionLimits& o = s_check.limits;
            for (int32_t m : READ_ORDER) {
                o.enabled[m] = IsCheckOptionChecked(dlg, 13001 + m);
                // The dialog stays open on a bad value. Limits read before it are already in
                // s_check, which does no harm: the command uses them only after IDOK, and the next
                // OK reads them all again.
                if (o.enabled[m] && !Dlg_GetRealInRange(LOWEST[m], HIGHEST[m], dlg, 10501 + m, &o.limit[m])) return 1;
            }
            o.makeGroup = IsCheckOptionChecked(dlg, 13007);
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Lists each selected element that reaches at least one enabled limit and, if asked, collects
// these elements in a group.
void Check_DistortionCmd()
{
    if (SelectElements(PROMPT_SELECT_TO_CHECK) <= 0 ||
        Dlg_Modal(Shell_MainWindow(), IDD_DISTORTION, Check_DistortionDlgProc) != IDOK) {
        DropSelection();
        return;
    }
    const DistortionLimits o = s_check.limits;
    // The group's IDs are gathered in a free list set during the listing and written as a group
    // afterwards.
    const int32_t group = o.makeGroup ? FreeGroupList(0) : 0;
    if (!List_Begin(nullptr, 0, 0, 0)) {
        DropSelection();
        return;
    }
    int32_t listed = 0;
    bool aborted = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LIST_SET, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, LIST_SET, id)) {
        if (List_PollAbort()) {
            aborted = true;
            break;
        }
        double value[CHECK_MEASURES];
        // Elements that are missing or of an unchecked type are passed over; value is not filled
        // for them.
        if (!Check_ElementDistortion(id, o.enabled, value)) continue;
        bool distorted = false;
        // A value equal to its limit counts as distorted: with a limit of 10, an aspect ratio of
        // exactly 10 is listed.
        for (int32_t m = 0; m < CHECK_MEASURES; ++m) distorted = distorted || (o.enabled[m] && value[m] >= o.limit[m]);
        if (!distorted) continue;
        // The header waits for the first distorted element, so a run without any prints only the
        // closing message.
        if (listed++ == 0) {
            Msg_PrintText(MSGF_NEWLINE, 0, "");
            Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_DISTORTION_HEADER);
        }
        // Up to six texts from the ring are in use at once in the line below, so the ring is reset
        // before the first is made.
        Txt_ResetRing();
        const char* text[CHECK_MEASURES];
        for (int32_t m = 0; m < CHECK_MEASURES; ++m) {
            // Tet collapse stays 0 for elements that are not tetrahedra; a blank is shown for them
            // so that it does not read as a result.
            const bool shown = o.enabled[m] && (m != CHECK_TET_COLLAPSE || value[m] > 0);
            text[m] = shown ? Txt_FormatReal(value[m], 12, 6) : "";
        }
        Msg_PrintId(MSGF_NEWLINE, 0, STR_DISTORTION_LINE, static_cast<long>(id), text[0], text[1], text[2], text[3],
                    text[4], text[5]);
        if (group != 0) IdList_Add(DBT_GROUP_LIST, group, id);
    }
    // After an abort the remaining elements are unknown, so nothing is said about none being
    // outside the limits.
    if (!aborted && listed == 0) Msg_Print(MSGF_WARNING, MSG_NONE_OUTSIDE_LIMIT, CheckTypeName(DBT_ELEMENT).c_str());
    List_End();
    if (group != 0) {
        Merge_WriteListGroup(DBT_ELEMENT, "Distorted Elements", group);
    }
    DropSelection();
}

intptr_t Check_NormalsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, IDC_CHECK_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_CHECK_CSYS, DBT_CSYS, SET_MAIN, Db_Header()->activeId[DBT_CSYS]);
        SetCheckOption(dlg, 13001, false);
        SetCheckOption(dlg, 13002, false);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            int32_t csys = 0;
            // Without a valid coordinate system the dialog stays open and s_check keeps its
            // earlier values.
            if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_CHECK_CSYS, &csys)) return 1;
            s_check.normalCsys = csys;
            s_check.normalUpdate = IsCheckOptionChecked(dlg, 13001);
            s_check.normalVector = IsCheckOptionChecked(dlg, 13002);
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Compares the normal of each selected planar element with one reference direction, lists those
// that do not agree and, with the update option, stores them reversed.
void Check_NormalsCmd()
{
    if (SelectElements(PROMPT_SELECT_TO_CHECK) <= 0 ||
        Dlg_Modal(Shell_MainWindow(), IDD_NORMALS, Check_NormalsDlgProc) != IDOK) {
        DropSelection();
        return;
    }
    const int32_t csys = s_check.normalCsys;
    const bool update = s_check.normalUpdate;
    // Held in components of csys, like the normals from Elem_PlaneNormal; a comparison between
    // different systems would mean nothing.
    double reference[3] = {0, 0, 0};
    bool haveReference = false;
    if (s_check.normalVector) {
        double length = 1, base[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        if (!Dlg_DefineVector(Shell_MainWindow(), PROMPT_NORMAL_VECTOR, true, &length, base, direction)) {
            DropSelection();
            return;
        }
        Vec_Normalize(&direction[0], &direction[1], &direction[2], true);
        // The components of a direction can depend on the place in a curvilinear system, hence the
        // base point of the vector is passed along.
        Csys_VectorFromGlobal(csys, base, direction);
        for (int i = 0; i < 3; ++i) reference[i] = direction[i];
        haveReference = true;
    }
    if (!List_Begin(nullptr, 0, 0, 0)) {
        DropSelection();
        return;
    }
    int32_t reported = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LIST_SET, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, LIST_SET, id)) {
        if (List_PollAbort()) break;
        ElementRecord e;
        if (!Db_Read(id, &e) || !IsPlanarType(e.elemType)) continue;
        // When no vector was given, the first readable planar element sets the reference. It is
        // then compared with itself, so with a proper normal it is not listed: the product is 1.
        if (!haveReference) {
            Elem_PlaneNormal(&e, csys, reference);
            haveReference = true;
        }
        // False means that the normal disagrees; with update on, e then already holds the reversed
        // node order and must still be written.
        if (Elem_AlignNormal(&e, reference, csys, update)) continue;
        if (reported++ == 0) Msg_PrintText(MSGF_NEWLINE, 0, "");
        Msg_PrintId(MSGF_NEWLINE, 0, STR_REVERSED, static_cast<long>(id), update ? "was" : "is");
        // A failed write ends the loop. Elements handled before it keep their new order, and the
        // views are refreshed for them below.
        if (update && !Db_Write(id, &e)) break;
    }
    if (reported == 0) Msg_Print(MSGF_WARNING, MSG_NO_REVERSED);
    List_End();
    if (reported > 0 && update) View_InvalidateAllCaches(false, true, true, true, true, true);
    DropSelection();
}

intptr_t Check_CoincidentDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        SetCheckOption(dlg, 13001, true);
        SetCheckOption(dlg, 13002, true);
        SetCheckOption(dlg, 13003, false);
        SetCheckOption(dlg, 13004, true);
        SetCheckOption(dlg, 13005, true);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // The order must match the fields of CoincidentOptions, since the values are assigned
            // by position.
            s_check.coincident = {IsCheckOptionChecked(dlg, 13001), IsCheckOptionChecked(dlg, 13002),
                                  IsCheckOptionChecked(dlg, 13003), IsCheckOptionChecked(dlg, 13004),
                                  IsCheckOptionChecked(dlg, 13005)};
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Compares each pair of selected elements once and lists those whose nodes coincide, with a remark
// when shape or type differs.
void Check_CoincidentElementsCmd()
{
    if (SelectElements(PROMPT_SELECT_TO_CHECK) <= 0 ||
        Dlg_Modal(Shell_MainWindow(), IDD_COINCIDENT, Check_CoincidentDlgProc) != IDOK) {
        DropSelection();
        return;
    }
    const CoincidentOptions o = s_check.coincident;
    const int32_t primary = o.primaryGroup ? FreeGroupList(0) : 0;
    // The search starts after the primary set. That set is still empty at this point, so a search
    // from 1 could return it again and mix both groups in one list.
    const int32_t secondary = o.secondaryGroup ? FreeGroupList(primary) : 0;
    if (!List_Begin(nullptr, 0, 0, 0)) {
        DropSelection();
        return;
    }
    // The selected elements that take part, read once.
    std::vector<std::pair<int32_t, ElementRecord>> elements;
    for (int32_t id = IdList_Next(DBT_ID_BITS, LIST_SET, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, LIST_SET, id)) {
        ElementRecord e;
        // Mass elements take part only on request: with a single node, each would match any
        // element that uses that node.
        if (Db_Read(id, &e) && (o.mass || e.elemType != ELEM_MASS)) elements.emplace_back(id, e);
    }
    int32_t found = 0;
    bool aborted = false;
    // The work grows with the square of the selection: 1000 elements make 499500 pairs. The abort
    // is polled once for each first element, not for each pair.
    for (size_t i = 0; i < elements.size() && !aborted; ++i) {
        if (List_PollAbort()) {
            aborted = true;
            break;
        }
        const ElementRecord& a = elements[i].second;
        // Starting at i + 1 keeps an element from being compared with itself and a pair from
        // appearing twice.
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const ElementRecord& b = elements[j].second;
            // The cheap tests on type and shape come before the node comparison; with both options
            // off only result 3 can remain.
            if (!o.differentTypes && b.elemType != a.elemType) continue;
            if (!o.differentShapes && b.topology != a.topology) continue;
            const int32_t r = Check_CompareElementNodes(&a, &b);
            if (r == 0) continue;
            if (found++ == 0) {
                Msg_PrintText(MSGF_NEWLINE, 0, "");
                Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_COINCIDENT_HEADER);
            }
            // The arrays start zeroed and at most 20 characters are copied, so the 21st is always
            // the terminator, even for a longer name.
            char nameA[21] = "", nameB[21] = "";
            std::strncpy(nameA, Res_String(Prop_TypeNameId(a.elemType)), 20);
            std::strncpy(nameB, Res_String(Prop_TypeNameId(b.elemType)), 20);
            const char* remark = r == 1   ? Res_String(STR_DIFFERENT_SHAPES)
                                 : r == 2 ? Res_String(STR_DIFFERENT_TYPES)
                                          : "";
            Msg_PrintId(MSGF_NEWLINE, 0, STR_COINCIDENT_LINE, static_cast<long>(elements[i].first), nameA,
                        static_cast<long>(elements[j].first), nameB, remark);
            // The element earlier in the list goes to the primary group and the later one to the
            // secondary. If 1, 2 and 3 all coincide, the pairs are 1-2, 1-3 and 2-3, so element 2
            // is added to both lists.
            if (primary != 0) IdList_Add(DBT_GROUP_LIST, primary, elements[i].first);
            if (secondary != 0) IdList_Add(DBT_GROUP_LIST, secondary, elements[j].first);
        }
    }
    if (found == 0 && !aborted) Msg_Print(MSGF_WARNING, MSG_NO_COINCIDENT_FOUND, CheckTypeName(DBT_ELEMENT).c_str());
    List_End();
    // A set of 0 stands both for an option that is off and for no free list, and either way its
    // group is not asked for.
    Merge_MakeCoincidentGroups(DBT_ELEMENT, primary != 0, "1", primary, secondary != 0, "2", secondary);
    DropSelection();
}

// Sets all choices to 0 and false. The dialogs are not affected, since each one fills its controls
// with its own starting values when it opens.
void Check_Reset() { s_check = CheckState{}; }

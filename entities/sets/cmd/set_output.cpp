// The active output vector (dialog 139, within one output set) and the spreading of the active
// output set to the view windows.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/util/txt_format.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_store.h"
#include "views/view_caches.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_VECTOR = 139;
constexpr int32_t IDC_OUTPUT_LIST = 18000, IDC_OUTPUT_ID = 11500, IDC_OUTPUT_TITLE = 11401, IDC_OUTPUT_RESET = 12504;
constexpr int32_t IDC_CATEGORY = 19000, IDC_KIND = 19001, IDC_ON_NODE = 14001, IDC_ON_ELEMENT = 14002;
constexpr int32_t IDC_OUTPUT_SET = 30000;
constexpr int32_t OUTPUT_TITLE_CHARS = 26;
// A vector's ID carries its kind: the kind times VECTOR_CLASS plus a number from VECTOR_FIRST to
// VECTOR_LAST. ReadVectorDialog builds the range of new IDs from these three values and ShowVector
// divides by VECTOR_CLASS to get the kind back, so they must change together.
constexpr int32_t VECTOR_FIRST = 300000, VECTOR_LAST = 999999, VECTOR_CLASS = 1000000;
// A category may go up to CATEGORY_MAX although only 0 to 6 have names in the combo box; 7 and
// above are shown as plain numbers.
constexpr int32_t CATEGORY_NAMES = 7, KIND_NAMES = 4, CATEGORY_MAX = 255;
constexpr int32_t STR_FIRST_KIND = 21671;
constexpr int32_t LOCATION_NODE = 7, LOCATION_ELEMENT = 8;

struct VectorDialogState {
    int32_t outputSet;  // the database set of the vectors
    int32_t active;     // the active vector, in and out
    // Set at opening and by the live reading, but not by a list pick. On OK, an existing vector is
    // rewritten only when its ID equals this one, so fields that belong to another vector are not
    // stored into it.
    int32_t shownId;    // the vector whose data the fields show, 0 at opening
};
VectorDialogState s_vec;

struct OutputSetHooks {
    bool (*allViews)();
};
OutputSetHooks s_outHooks;

// The shown text replaces what is typed next when its field has the focus.
void ShowOutputText(HWND dlg, int32_t id, const char* text)
{
    const HWND c = Win_GetDlgItem(dlg, id);
    if (c == 0) return;
    Win_SetWindowText(c, text);
    if (Win_GetFocus() == c) Win_SendMessage(c, EM_SETSEL, 0, -1);
}

void SelectCombo(HWND dlg, int32_t id, int32_t index)
{
    // An index of -1 removes the selection and clears the combo's edit text.
    Win_SendMessage(Win_GetDlgItem(dlg, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ShowVector(HWND dlg, int32_t id, const OutputVectorRecord& rec)
{
    Dlg_SetInt(dlg, IDC_OUTPUT_ID, id);
    char title[OUTPUT_TITLE_CHARS];
    // The stored title may fill its field without a terminator, so the copy is cut to 25
    // characters and closed before it is used as a string.
    std::memcpy(title, rec.title, OUTPUT_TITLE_CHARS);
    title[OUTPUT_TITLE_CHARS - 1] = '\0';
    ShowOutputText(dlg, IDC_OUTPUT_TITLE, title);
    // Categories past the named ones (and any a foreign file brought) are shown as the number.
    if (rec.outputType >= 0 && rec.outputType < CATEGORY_NAMES) {
        SelectCombo(dlg, IDC_CATEGORY, rec.outputType);
    } else {
        // The selection is cleared before the number is set; the other way round, CB_SETCURSEL
        // would wipe the number again.
        SelectCombo(dlg, IDC_CATEGORY, -1);
        Dlg_SetInt(dlg, IDC_CATEGORY, rec.outputType);
    }
    // Integer division drops the number within the kind: 2300005 / 1000000 gives 2. An ID of
    // 4000000 or more has no entry among the four kinds and clears the combo.
    const int32_t kind = id / VECTOR_CLASS;
    SelectCombo(dlg, IDC_KIND, kind >= 0 && kind < KIND_NAMES ? kind : -1);
    Win_CheckRadioButton(dlg, IDC_ON_NODE, IDC_ON_ELEMENT,
                         rec.entityKind == LOCATION_NODE ? IDC_ON_NODE : IDC_ON_ELEMENT);
}

void InitOutputDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Dlg_AddListItemRes(dlg, IDC_CATEGORY, 0, STR_ANY_OUTPUT, true, true);
    // Categories 1 to 6 take consecutive string resources starting at STR_DISPLACEMENT. ShowVector
    // selects by position, so each entry's position must remain its category number.
    for (int32_t c = 1; c < CATEGORY_NAMES; ++c)
        Dlg_AddListItemRes(dlg, IDC_CATEGORY, c, STR_DISPLACEMENT + c - 1, false, true);
    for (int32_t k = 0; k < KIND_NAMES; ++k) Dlg_AddListItemRes(dlg, IDC_KIND, k, STR_FIRST_KIND + k, k == 0, true);
    Dlg_LimitText(dlg, IDC_OUTPUT_TITLE, OUTPUT_TITLE_CHARS);
    OutputVectorRecord rec;
    // An active vector that can no longer be read is treated like none: the fields are prepared
    // for a new vector and shownId stays 0.
    if (s_vec.active != 0 && Out_ReadVector(s_vec.outputSet, s_vec.active, &rec)) {
        ShowVector(dlg, s_vec.active, rec);
        s_vec.shownId = s_vec.active;
    } else {
        SelectCombo(dlg, IDC_CATEGORY, 0);
        SelectCombo(dlg, IDC_KIND, 0);
        Win_CheckRadioButton(dlg, IDC_ON_NODE, IDC_ON_ELEMENT, IDC_ON_NODE);
        // The proposed ID is searched from 300000 up, the start of the range for kind 0, which is
        // preselected above. When there is none the field shows 0, which on OK means no active
        // vector.
        const int32_t id = Db_NextId(1, DBT_OUTPUT_VECTOR, DB_SEEK_AT_OR_AFTER, s_vec.outputSet, VECTOR_FIRST, 1);
        Dlg_SetInt(dlg, IDC_OUTPUT_ID, Id_IsNone(id) ? 0 : id);
    }
    Dlg_SetEntityTitle(dlg, IDC_OUTPUT_SET, DBT_OUTPUT_SET, SET_MAIN, s_vec.outputSet);
    Dlg_FillOutputVectorList(dlg, IDC_OUTPUT_LIST, s_vec.outputSet, 0, true, false);
}

// Title (trimmed when new) from its field into the record.
void TakeTitle(HWND dlg, OutputVectorRecord* rec, bool trim)
{
    char title[OUTPUT_TITLE_CHARS] = "";
    Win_GetWindowText(Win_GetDlgItem(dlg, IDC_OUTPUT_TITLE), title, OUTPUT_TITLE_CHARS);
    if (trim) Txt_Trim(title);
    // Clearing the whole field first leaves no tail of a longer old title behind the new one.
    std::memset(rec->title, 0, sizeof rec->title);
    std::memcpy(rec->title, title, std::strlen(title));
}

// The reader of dialog 139, in the same two modes as the set dialog's.
bool ReadVectorDialog(HWND dlg, bool store)
{
    int32_t id = 0;
    if (!Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_OUTPUT_ID, &id)) return false;
    OutputVectorRecord rec;
    const bool exists = id != 0 && Out_ReadVector(s_vec.outputSet, id, &rec);
    // The live reading stores nothing. An ID that does not exist leaves the fields alone, so a
    // title already typed for a new vector is kept.
    if (!store) {
        if (exists && id != s_vec.shownId) {
            ShowVector(dlg, id, rec);
            s_vec.shownId = id;
        }
        return true;
    }
    if (id == 0) {
        s_vec.active = 0;
        return true;
    }
    if (exists) {
        // Only the title and category of an existing vector are taken. Its kind is fixed by its
        // ID, and the node or element choice stays as stored.
        if (id == s_vec.shownId) {
            int32_t category = 0;
            if (!Dlg_GetIntInRange(0, CATEGORY_MAX, dlg, IDC_CATEGORY, &category)) return false;
            TakeTitle(dlg, &rec, false);
            rec.outputType = category;
            if (!Out_WriteVector(s_vec.outputSet, id, &rec)) return false;
        }
        s_vec.active = id;
        return true;
    }
    int32_t category = 0, kind = 0;
    if (!Dlg_GetIntInRange(0, CATEGORY_MAX, dlg, IDC_CATEGORY, &category)) return false;
    if (!Dlg_GetIntInRange(0, KIND_NAMES - 1, dlg, IDC_KIND, &kind)) return false;
    // For kind 1 the new ID must lie from 1300000 to 1999999. The first reading of the field
    // accepted any ID up to ID_MAX, because existing vectors are found by ID alone, before the
    // kind is read.
    const int32_t low = kind * VECTOR_CLASS + VECTOR_FIRST, high = kind * VECTOR_CLASS + VECTOR_LAST;
    if (!Dlg_GetIntInRange(low, high, dlg, IDC_OUTPUT_ID, &id)) return false;
    // The range is checked before a data-set number is taken, so a refused ID uses up none.
    Ent_InitRecord(DBT_OUTPUT_VECTOR, &rec);
    TakeTitle(dlg, &rec, true);
    rec.dataSet = Out_NextDataSet();
    // Without a data-set number nothing is written, and the dialog stays open.
    if (rec.dataSet == 0) return false;
    rec.centroid = 1;
    rec.outputType = category;
    rec.entityKind = Win_IsDlgButtonChecked(dlg, IDC_ON_ELEMENT) ? LOCATION_ELEMENT : LOCATION_NODE;
    if (!Out_WriteVector(s_vec.outputSet, id, &rec)) return false;
    s_vec.active = id;
    return true;
}

// A list pick shows the vector without making it the shown one.
void ShowPickedVector(HWND dlg)
{
    int32_t id = 0;
    char text[DLG_TEXT_SIZE] = "";
    // The list text starts with the vector's ID; sscanf reads that number and ignores the rest of
    // the line.
    if (Dlg_GetText(dlg, IDC_OUTPUT_LIST, text, sizeof text) <= 0 || std::sscanf(text, "%d", &id) != 1) return;
    OutputVectorRecord rec;
    if (id > 0 && Out_ReadVector(s_vec.outputSet, id, &rec)) ShowVector(dlg, id, rec);
}

intptr_t VectorProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitOutputDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadVectorDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_OUTPUT_RESET) {
            // Ending with IDOK, not IDCANCEL, is what carries the 0 back to the caller as the new
            // active vector.
            s_vec.active = 0;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_OUTPUT_LIST && HIWORD(w) == LBN_SELCHANGE) {
            ShowPickedVector(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadVectorDialog(dlg, false);
        return 1;
    default: return 0;
    }
}

}  // namespace

bool Set_ActivateOutputVectorCmd(HWND parent, int32_t outputSet, int32_t* activeVector)
{
    if (outputSet <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, outputSet)) {
        *activeVector = 0;
        return false;
    }
    s_vec = VectorDialogState{outputSet, *activeVector, 0};
    // The dialog works on s_vec.active, so on Cancel the caller's value has not been touched.
    if (Dlg_Modal(parent, IDD_VECTOR, VectorProc) != IDOK) return false;
    *activeVector = s_vec.active;
    return true;
}

void Set_SetAllViewsHook(bool (*allViews)()) { s_outHooks.allViews = allViews; }

void Set_ApplyActiveOutputSet()
{
    const int32_t active = Db_Header()->activeId[DBT_OUTPUT_SET];
    const bool all = s_outHooks.allViews != nullptr && s_outHooks.allViews();
    const int32_t windows = View_WindowCount();
    for (int32_t slot = 0; slot < windows; ++slot) {
        int32_t viewId = View_IdOfSlot(slot);
        ViewRecord view;
        // The first slot without a readable view ends the loop; views handled before it keep the
        // new set.
        if (viewId <= 0 || !Db_Read(viewId, &view)) break;
        view.output_set = active;
        if (!Db_Write(viewId, &view)) break;
        // The post-processing tables were built from the output shown before.
        View_InvalidateCaches(viewId, false, false, true, false, false, true);
        // Without All Views only slot 0 is handled.
        if (!all) break;
    }
}

void Set_OutputReset()
{
    s_vec = VectorDialogState{};
    s_outHooks = OutputSetHooks{};
}

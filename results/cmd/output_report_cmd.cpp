// The formatted output report: the walk of sets and entities, formatted lines, summaries and
// the report dialog 141.
#include "results/output_report.h"
#include "results/cmd/output_report_cmd.h"
#include "results/output_report_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "input/entity_dialogs.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/output_format.h"
#include "results/output_store.h"

namespace {

// Runs the formatted output report, from the choice of sets through report dialog 141 to the
// entity selection and the listing. The sets come first because formats are parsed against their
// list, and the parsed format then decides whether nodes or elements are asked for. Dialog 141 can
// open dialog 142 on top of itself to create or modify a format in the model. Both dialogs work
// through file-level pointers set only while they run, and library formats are reached through
// replaceable hooks.
constexpr int32_t REPORT_LIST_SETS = 1, LIST_ENTITIES = 2;

// Empty until Lst_SetReportLibraryHooks is called, so each use tests the hook for null first.
ReportLibraryHooks s_library{};

}  // namespace

// ---------------------------------------------------------------- dialog 141

namespace {

// The radio groups are addressed by offset from their first button, so their IDs must stay
// consecutive and in the order of the option values. A limitMode of 2, for example, checks 14101 +
// 2 = 14103.
enum : int32_t {
    IDD_REPORT = 141,
    IDC_REPORT_TITLE = 11404,
    IDC_SORT = 19000,
    IDC_ASCENDING = 13001,
    IDC_ABS_SORT = 13002,
    IDC_ALL = 14001,
    IDC_TOP = 14003,
    IDC_NUMBER = 11401,
    IDC_NUMBER_LABEL = 17003,
    IDC_NONE = 14101,
    IDC_OUTSIDE = 14105,
    IDC_MINIMUM = 11402,
    IDC_MAXIMUM = 11403,
    IDC_MIN_LABEL = 17001,
    IDC_MAX_LABEL = 17002,
    IDC_ABS_LIMITS = 13003,
    IDC_FULL = 14201,
    IDC_SUMMARIES = 14202,
    IDC_REPORT_DETAILS = 14203,
    IDC_SKIP_EMPTY = 13004,
    IDC_REPORT_HEADER = 13005,
    IDC_ENTITY_LIST = 13006,
    IDC_FORMATS = 18000,
    IDC_MODIFY = 12001,
    IDC_NEW = 12002,
};

// What the command and dialog 141 share. The options go in as defaults and come back changed only
// after an accepted OK; the format is filled at that same moment and is empty before it.
struct ReportDialog {
    int32_t library;
    int32_t firstSet;
    ReportOptions options;
    OutputFormatRecord format;
};
ReportDialog* s_dialog = nullptr;

// Declared ahead because the buttons of dialog 141 open dialog 142, whose code follows further
// down.
bool DefineFormat(HWND owner, int32_t id, OutputFormatRecord* f);

// ---------------------------------------------------------------- dialog 142

enum : int32_t {
    IDD_REPORT_DEFINE = 142,
    IDC_FMT_TITLE = 11401,
    // First of OUTPUT_FORMAT_LINES edit fields: line i has the ID 11402 + i, so the IDs after this
    // one are taken.
    IDC_FMT_LINE1 = 11402,
    IDC_CENTER1 = 13001,
    IDC_BLANK1 = 13002,
    IDC_CENTER2 = 13003,
    IDC_BLANK2 = 13004,
    IDC_LOAD = 12507,
    IDC_COPY = 12508,
    IDC_SAVE = 12509,
};

// The record being edited in dialog 142, owned by the caller of DefineFormat.
OutputFormatRecord* s_editing = nullptr;

}  // namespace

namespace {

// Opens only the fields that the two radio groups make relevant. Below needs a minimum, above a
// maximum, between and outside need both. ReadReportDialog reads by the same rule, so the two must
// be changed together.
void EnableReport(HWND dlg)
{
    const int32_t top = Dlg_GetRadio(dlg, IDC_ALL, IDC_TOP, REPORT_ALL);
    Dlg_Enable(dlg, IDC_NUMBER, top != REPORT_ALL);
    Dlg_Enable(dlg, IDC_NUMBER_LABEL, top != REPORT_ALL);
    const int32_t mode = Dlg_GetRadio(dlg, IDC_NONE, IDC_OUTSIDE, LIMIT_NONE);
    const bool min = mode == LIMIT_BELOW || mode == LIMIT_BETWEEN || mode == LIMIT_OUTSIDE;
    const bool max = mode == LIMIT_ABOVE || mode == LIMIT_BETWEEN || mode == LIMIT_OUTSIDE;
    Dlg_Enable(dlg, IDC_MINIMUM, min);
    Dlg_Enable(dlg, IDC_MIN_LABEL, min);
    Dlg_Enable(dlg, IDC_MAXIMUM, max);
    Dlg_Enable(dlg, IDC_MAX_LABEL, max);
    Dlg_Enable(dlg, IDC_ABS_LIMITS, mode != LIMIT_NONE);
}

// Rebuilds the list from the library or from the model. Library rows are numbered from 0 by
// position, model rows carry the format's ID, and SelectedNumber reads that number back from the
// row text.
void FillFormats(HWND dlg)
{
    Win_SendDlgItemMessage(dlg, IDC_FORMATS, LB_RESETCONTENT, 0, 0);
    if (s_dialog->library != 0) {
        const std::vector<std::string> rows =
            s_library.entryTitles != nullptr ? s_library.entryTitles() : std::vector<std::string>{};
        for (size_t i = 0; i < rows.size(); i++)
            Dlg_AddListItem(dlg, IDC_FORMATS, static_cast<int32_t>(i), rows[i].c_str(), false, true);
    } else {
        Dlg_FillEntityList(dlg, IDC_FORMATS, DBT_OUTPUT_FORMAT, false);
    }
    // Any earlier selection is lost here, so callers that want another row selected must set it
    // afterwards.
    Win_SendDlgItemMessage(dlg, IDC_FORMATS, LB_SETCURSEL, 0, 0);
}

// The number at the start of the selected list line; -1 when none.
int32_t SelectedNumber(HWND dlg)
{
    const LRESULT i = Win_SendDlgItemMessage(dlg, IDC_FORMATS, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL returns LB_ERR, which is -1, when no row is selected.
    if (i < 0) return -1;
    char text[256] = "";
    Win_SendDlgItemMessage(dlg, IDC_FORMATS, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    // strtol stops at the first character that is not part of the number, so a row starting with
    // 12 and a title gives 12. Text without a leading number gives 0.
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

bool ReadReportDialog(HWND dlg)
{
    // Works on a copy, so a refused field leaves the shared options and format as they were.
    ReportOptions o = s_dialog->options;
    Dlg_GetText(dlg, IDC_REPORT_TITLE, o.title, sizeof o.title);
    if (!Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_SORT, &o.sortVector)) return false;
    o.ascending = OutCmd_Checked(dlg, IDC_ASCENDING);
    o.absoluteSort = OutCmd_Checked(dlg, IDC_ABS_SORT);
    o.topMode = Dlg_GetRadio(dlg, IDC_ALL, IDC_TOP, REPORT_ALL);
    // With all rows wanted, the number field is skipped and the earlier count is kept.
    if (o.topMode != REPORT_ALL && !Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_NUMBER, &o.count)) return false;
    o.limitMode = Dlg_GetRadio(dlg, IDC_NONE, IDC_OUTSIDE, LIMIT_NONE);
    // The >= test covers both between and outside, which relies on these being the highest limit
    // modes.
    if ((o.limitMode == LIMIT_BELOW || o.limitMode >= LIMIT_BETWEEN) && !Dlg_GetReal(dlg, IDC_MINIMUM, &o.minimum))
        return false;
    if ((o.limitMode == LIMIT_ABOVE || o.limitMode >= LIMIT_BETWEEN) && !Dlg_GetReal(dlg, IDC_MAXIMUM, &o.maximum))
        return false;
    o.absoluteLimits = OutCmd_Checked(dlg, IDC_ABS_LIMITS);
    const int32_t kind = Dlg_GetRadio(dlg, IDC_FULL, IDC_REPORT_DETAILS, 0);  // 0 full, 1 summaries, 2 details
    // Full (0) turns on both parts, 1 leaves only the summaries and 2 only the details.
    o.summaries = kind != 2;
    o.details = kind != 1;
    o.skipEmpty = OutCmd_Checked(dlg, IDC_SKIP_EMPTY);
    o.reportHeader = OutCmd_Checked(dlg, IDC_REPORT_HEADER);
    o.entityList = OutCmd_Checked(dlg, IDC_ENTITY_LIST);
    const int32_t number = SelectedNumber(dlg);
    OutputFormatRecord f{};
    if (s_dialog->library != 0) {
        // Row 0 is a valid library entry, so only a negative number is refused here; model formats
        // below need an ID above 0.
        if (number < 0 || s_library.readEntry == nullptr || !s_library.readEntry(number, &f)) return false;
    } else {
        int32_t id = number;
        if (number <= 0 || !Db_Read(id, &f)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_OUTPUT_FORMAT), (long)number);
            Dlg_RequestFocus(dlg, IDC_FORMATS);
            return false;
        }
    }
    // Checks the format against the selected sets and stores the entity kind it finds, which the
    // command later uses to choose between nodes and elements.
    if (!ListFmt_Parse(&f, REPORT_LIST_SETS, &f.entityKind)) return false;
    s_dialog->format = f;
    s_dialog->options = o;
    return true;
}

// Only a model format can be modified, and only while a row with a positive ID is selected.
void EnableModify(HWND dlg) { Dlg_Enable(dlg, IDC_MODIFY, s_dialog->library == 0 && SelectedNumber(dlg) > 0); }

void ModifyFormat(HWND dlg)
{
    int32_t id = SelectedNumber(dlg);
    OutputFormatRecord f{};
    if (id <= 0 || !Db_Read(id, &f)) return;
    // A stored change may alter the title shown in the list, so the rows are rebuilt. That moves
    // the selection, hence the button update that follows.
    if (DefineFormat(dlg, id, &f)) FillFormats(dlg);
    EnableModify(dlg);
}

void NewFormat(HWND dlg)
{
    const ModelHeader* h = Db_Header();
    // The search starts at the header's next free ID, or at 1 when there is no header or no
    // positive value in it.
    const int32_t start = h != nullptr && h->nextFreeId[DBT_OUTPUT_FORMAT] > 0 ? h->nextFreeId[DBT_OUTPUT_FORMAT] : 1;
    const int32_t id = Db_NextId(1, DBT_OUTPUT_FORMAT, DB_SEEK_AT_OR_AFTER, SET_MAIN, start, 1);
    if (Id_IsNone(id)) return;
    OutputFormatRecord f;
    Ent_InitRecord(DBT_OUTPUT_FORMAT, &f);
    // The ID is only written to the model when dialog 142 is accepted, so cancelling leaves no
    // empty format behind.
    if (!DefineFormat(dlg, id, &f)) return;
    FillFormats(dlg);
    // Show the new format selected.
    const LRESULT n = Win_SendDlgItemMessage(dlg, IDC_FORMATS, LB_GETCOUNT, 0, 0);
    // FillFormats has selected the first row, so the new one is looked up by the number at the
    // start of its text.
    for (LRESULT i = 0; i < n; i++) {
        char text[256] = "";
        Win_SendDlgItemMessage(dlg, IDC_FORMATS, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (std::strtol(text, nullptr, 10) == id)
            Win_SendDlgItemMessage(dlg, IDC_FORMATS, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    EnableModify(dlg);
}

intptr_t ReportDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const ReportOptions& o = s_dialog->options;
        Win_SetDlgItemText(dlg, IDC_REPORT_TITLE, o.title);
        Dlg_FillOutputVectorCombo(dlg, IDC_SORT, s_dialog->firstSet, 0, -1, true);
        // The remembered sort vector may come from an earlier report on other sets. It is shown
        // only if the first selected set has it; otherwise the field falls back to 0.
        if (o.sortVector > 0 && Out_VectorExists(s_dialog->firstSet, o.sortVector))
            Dlg_SetEntityTitle(dlg, IDC_SORT, DBT_OUTPUT_VECTOR, s_dialog->firstSet, o.sortVector);
        else Dlg_SetInt(dlg, IDC_SORT, 0);
        OutCmd_Check(dlg, IDC_ASCENDING, o.ascending);
        OutCmd_Check(dlg, IDC_ABS_SORT, o.absoluteSort);
        Win_CheckRadioButton(dlg, IDC_ALL, IDC_TOP, IDC_ALL + o.topMode);
        Dlg_SetInt(dlg, IDC_NUMBER, o.count);
        Win_CheckRadioButton(dlg, IDC_NONE, IDC_OUTSIDE, IDC_NONE + o.limitMode);
        Dlg_SetReal(dlg, IDC_MINIMUM, o.minimum, 10, 7);
        Dlg_SetReal(dlg, IDC_MAXIMUM, o.maximum, 10, 7);
        OutCmd_Check(dlg, IDC_ABS_LIMITS, o.absoluteLimits);
        // Reverse of the mapping in ReadReportDialog: both flags give full, summaries alone the
        // middle button, everything else details.
        Win_CheckRadioButton(dlg, IDC_FULL, IDC_REPORT_DETAILS,
                             o.summaries && o.details ? IDC_FULL
                             : o.summaries            ? IDC_SUMMARIES
                                                      : IDC_REPORT_DETAILS);
        OutCmd_Check(dlg, IDC_SKIP_EMPTY, o.skipEmpty);
        OutCmd_Check(dlg, IDC_REPORT_HEADER, o.reportHeader);
        OutCmd_Check(dlg, IDC_ENTITY_LIST, o.entityList);
        FillFormats(dlg);
        if (s_dialog->library != 0) {
            Win_ShowWindow(Win_GetDlgItem(dlg, IDC_MODIFY), SW_HIDE);
            Win_ShowWindow(Win_GetDlgItem(dlg, IDC_NEW), SW_HIDE);
        }
        // Depends on the list being filled and a row selected, so it comes after FillFormats.
        EnableModify(dlg);
        Dlg_Enable(dlg, IDC_NEW, s_dialog->library == 0);
        EnableReport(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadReportDialog(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if ((id >= IDC_ALL && id <= IDC_TOP) || (id >= IDC_NONE && id <= IDC_OUTSIDE)) {
            EnableReport(dlg);
        } else if (id == IDC_MODIFY && s_dialog->library == 0) {
            // The library test repeats what hiding the buttons achieves, so the command has no
            // effect on library formats however it arrives.
            ModifyFormat(dlg);
        } else if (id == IDC_NEW && s_dialog->library == 0) {
            NewFormat(dlg);
        } else if (id == IDC_FORMATS) {
            EnableModify(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void ShowFormat(HWND dlg, const OutputFormatRecord* f)
{
    // The record's texts are fixed-length and may fill their arrays without a terminator. Copying
    // into a zeroed buffer one character longer guarantees one, here and for each line below.
    char title[sizeof f->title + 1] = {};
    std::memcpy(title, f->title, sizeof f->title);
    Win_SetDlgItemText(dlg, IDC_FMT_TITLE, title);
    for (int32_t i = 0; i < OUTPUT_FORMAT_LINES; i++) {
        char line[OUTPUT_FORMAT_LINE_CHARS + 1] = {};
        std::memcpy(line, f->line[i], OUTPUT_FORMAT_LINE_CHARS);
        Win_SetDlgItemText(dlg, IDC_FMT_LINE1 + i, line);
    }
    OutCmd_Check(dlg, IDC_CENTER1, f->title1Centered != 0);
    OutCmd_Check(dlg, IDC_BLANK1, f->title1Blank != 0);
    OutCmd_Check(dlg, IDC_CENTER2, f->title2Centered != 0);
    OutCmd_Check(dlg, IDC_BLANK2, f->title2Blank != 0);
}

// Reads the fields into f and checks the format against the report's sets.
bool ReadFormat(HWND dlg, OutputFormatRecord* f)
{
    // Edits a copy, so a format that fails to parse leaves the caller's record unchanged.
    OutputFormatRecord r = *f;
    // Cleared first so that no bytes of a longer old text remain behind a shorter new one; the
    // lines are treated the same way.
    std::memset(r.title, 0, sizeof r.title);
    Dlg_GetText(dlg, IDC_FMT_TITLE, r.title, sizeof r.title);
    for (int32_t i = 0; i < OUTPUT_FORMAT_LINES; i++) {
        std::memset(r.line[i], 0, OUTPUT_FORMAT_LINE_CHARS);
        Dlg_GetText(dlg, IDC_FMT_LINE1 + i, r.line[i], OUTPUT_FORMAT_LINE_CHARS);
    }
    r.title1Centered = OutCmd_Checked(dlg, IDC_CENTER1);
    r.title1Blank = OutCmd_Checked(dlg, IDC_BLANK1);
    r.title2Centered = OutCmd_Checked(dlg, IDC_CENTER2);
    r.title2Blank = OutCmd_Checked(dlg, IDC_BLANK2);
    // Parses against the sets chosen for the report, and records the entity kind in the format.
    if (!ListFmt_Parse(&r, REPORT_LIST_SETS, &r.entityKind)) return false;
    *f = r;
    return true;
}

intptr_t DefineDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_LimitText(dlg, IDC_FMT_TITLE, 26);
        for (int32_t i = 0; i < OUTPUT_FORMAT_LINES; i++)
            Dlg_LimitText(dlg, IDC_FMT_LINE1 + i, OUTPUT_FORMAT_LINE_CHARS);
        ShowFormat(dlg, s_editing);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadFormat(dlg, s_editing)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_LOAD) {
            OutputFormatRecord f{};
            // Passes -1 where the report dialog passes a row number. A successful load replaces
            // the edited record at once, without waiting for OK, though it reaches the model only
            // through DefineFormat.
            if (s_library.readEntry != nullptr && s_library.readEntry(-1, &f)) {
                *s_editing = f;
                ShowFormat(dlg, s_editing);
            }
        } else if (id == IDC_COPY) {
            const int32_t from = Dlg_SelectEntity(dlg, DBT_OUTPUT_FORMAT, MSG_SELECT_TO_COPY, 0, 0, 1);
            OutputFormatRecord f{};
            int32_t key = from;
            // Only the content is taken over; the ID to store under stays the one given to
            // DefineFormat. A cancelled choice changes nothing.
            if (from > 0 && Db_Read(key, &f)) {
                *s_editing = f;
                ShowFormat(dlg, s_editing);
            }
        } else if (id == IDC_SAVE) {
            // Saving to the library uses a copy of its own, so the record under edit is not
            // changed by it and the dialog stays open.
            OutputFormatRecord f = *s_editing;
            if (ReadFormat(dlg, &f)) {
                // strnlen keeps the read inside the array when the title fills it completely. A
                // title of blanks only trims to empty and is refused.
                const std::string title =
                    OutReport_Trim(std::string(f.title, strnlen(f.title, sizeof f.title)).c_str());
                if (title.empty()) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNTITLED_ENTITY, Shell_EntityTypeName(DBT_OUTPUT_FORMAT));
                    Dlg_RequestFocus(dlg, IDC_FMT_TITLE);
                } else if (s_library.writeEntry != nullptr) {
                    std::memset(f.title, 0, sizeof f.title);
                    // At most sizeof f.title - 1 characters are copied into the zeroed field, so
                    // the stored title keeps a terminating zero.
                    std::memcpy(f.title, title.data(), std::min(title.size(), sizeof f.title - 1));
                    s_library.writeEntry(&f);
                }
            }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Runs dialog 142 on the format and stores it under its ID on OK; true when stored.
bool DefineFormat(HWND owner, int32_t id, OutputFormatRecord* f)
{
    // Load and copy change f even if the dialog is then cancelled, so callers pass a local record
    // and ignore it when the result is false.
    s_editing = f;
    const intptr_t end = Dlg_Modal(owner, IDD_REPORT_DEFINE, DefineDlgProc);
    s_editing = nullptr;
    if (end != IDOK) return false;
    int32_t key = id;
    return Db_Write(key, f);
}

}  // namespace

void Lst_FormattedOutputCmd(int32_t library)
{
    std::vector<int32_t> sets;
    // The selection must stay in list REPORT_LIST_SETS while the dialogs run, as ListFmt_Parse is
    // given that list number.
    if (!OutCmd_SelectIds(DBT_OUTPUT_SET, MSG_SELECT_TO_LIST, REPORT_LIST_SETS, &sets)) return;
    ReportDialog d{};
    d.library = library;
    d.firstSet = sets.front();
    d.options = Lst_ReportOptions();
    // Points at a local that outlives the modal call; reset afterwards so that no stale address
    // remains.
    s_dialog = &d;
    const intptr_t end = Dlg_Modal(Shell_MainWindow(), IDD_REPORT, ReportDlgProc);
    s_dialog = nullptr;
    if (end != IDOK) return;
    // Assigning through the returned reference keeps the options as defaults for the next report,
    // even if the entity selection below is cancelled.
    Lst_ReportOptions() = d.options;
    // Any kind other than nodes is treated as elements.
    const int32_t kind = d.format.entityKind == DBT_NODE ? DBT_NODE : DBT_ELEMENT;
    std::vector<int32_t> entities;
    if (!OutCmd_SelectIds(kind, MSG_SELECT_TO_LIST, LIST_ENTITIES, &entities)) return;
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    Lst_FormattedReport(d.options, d.format, sets, entities);
    List_End();
}

// Replaces the whole set of hooks at once: a member left null turns off the matching library
// function. Without entryTitles, for example, the library list is empty.
void Lst_SetReportLibraryHooks(const ReportLibraryHooks& hooks) { s_library = hooks; }

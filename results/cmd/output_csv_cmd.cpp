// Comma-separated tables of output: the reader (file choice, dialog 223, columns, rows, the XYZ
// magnitudes) and the writer (file choice, dialog 224, the selection, titles row and value rows).
#include "results/output_csv.h"
#include "results/cmd/output_csv_cmd.h"
#include "results/output_csv_internal.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_cleanup.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/output_derived.h"
#include "results/output_store.h"

namespace {

// Imports and exports output as comma-separated text. Each command has the user choose a file,
// then runs an options dialog that works through one of two file-level pointers, set to a local of
// the command and cleared once the dialog ends. The reader passes path and options on to
// Out_ReadCsvFile. The writer first works out a default set and vector range, and after the dialog
// has the user select nodes or elements, since the kind of the chosen vectors decides which.
// Cancelling at one of these steps ends the command before a table is read or written.
OutCsvReadOptions* s_read = nullptr;
OutCsvWriteOptions* s_write = nullptr;

// Titles and ids serve both dialogs. IDC_FIRST_ID and IDC_DIGITS share 11401 without conflict
// because the first is in the read dialog and the second in the write dialog.
enum : int32_t {
    IDD_READ_TABLE = 223,
    IDD_WRITE_TABLE = 224,
    IDC_TITLES = 13001,
    IDC_IDS = 13002,
    IDC_XYZ = 13003,
    IDC_NODAL = 14001,
    IDC_ELEMENTAL = 14002,
    IDC_NEW_SET = 14101,
    IDC_ACTIVE_SET = 14102,
    IDC_FIRST_ID = 11401,
    IDC_CSV_SET = 19514,
    IDC_CSV_FIRST = 19516,
    IDC_CSV_LAST = 19517,
    IDC_DIGITS = 11401,
};

enum : int32_t {
    MSG_MIXED_KINDS = 10511,
    STR_TABLE_NAME = 11900,    // "Comma-Separated Table"
    STR_TABLE_FILTER = 11901,  // "Comma Separated (*.CSV)|*.CSV|"
    STR_WRITE_TO = 11902,      // "Write Analysis Results To "
    STR_SELECT_TITLE = 11903,  // " - Select %s(s) to Translate Analysis Results"
};
// OutCmd_SelectIds uses this one number for both its range list and its bit-set list.
constexpr int32_t SELECT_LIST = 1;

// Both ends of the range come from the same set, so a new set refills both combos. Unlike in
// OutCmd_RefillVectors, the vector shown before is not looked up and put back.
void RefillWriteVectors(HWND dlg)
{
    const int32_t set = OutCmd_ComboId(dlg, IDC_CSV_SET);
    Dlg_FillOutputVectorCombo(dlg, IDC_CSV_FIRST, set, 0, -1, true);
    Dlg_FillOutputVectorCombo(dlg, IDC_CSV_LAST, set, 0, -1, true);
}

// Writes into *o step by step, so a refused entry can leave earlier fields changed; the dialog
// stays open then, and the next OK reads everything again. The set comes first because the vectors
// are looked up in it.
bool ReadWriteDialog(HWND dlg, OutCsvWriteOptions* o)
{
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_CSV_SET, &o->outputSet)) return false;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_VECTOR, o->outputSet, dlg, IDC_CSV_FIRST, &o->firstVector)) return false;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_VECTOR, o->outputSet, dlg, IDC_CSV_LAST, &o->lastVector)) return false;
    // Equal ids are allowed and mean a single vector; first 5 with last 3 is refused.
    if (o->lastVector < o->firstVector) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_RANGE_STOP, (long)o->lastVector, (long)o->firstVector);
        Dlg_RequestFocus(dlg, IDC_CSV_LAST);
        return false;
    }
    OutputVectorRecord first{};
    if (!Out_ReadVector(o->outputSet, o->firstVector, &first)) return false;
    o->entityKind = first.entityKind;
    // One table holds one kind of entity, so the vectors must match the first. A vector that can't
    // be read is passed over here, not reported.
    for (int32_t v : OutCsv_VectorsOf(o)) {
        OutputVectorRecord r{};
        if (Out_ReadVector(o->outputSet, v, &r) && r.entityKind != first.entityKind) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MIXED_KINDS);
            Dlg_RequestFocus(dlg, IDC_CSV_FIRST);
            return false;
        }
    }
    o->titles = OutCmd_Checked(dlg, IDC_TITLES);
    o->ids = OutCmd_Checked(dlg, IDC_IDS);
    return Dlg_GetIntInRange(1, 20, dlg, IDC_DIGITS, &o->digits);
}

intptr_t ReadDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        OutCmd_Check(dlg, IDC_TITLES, true);
        OutCmd_Check(dlg, IDC_IDS, true);
        Win_CheckRadioButton(dlg, IDC_NODAL, IDC_ELEMENTAL, IDC_NODAL);
        const ModelHeader* h = Db_Header();
        const int32_t active = h != nullptr ? h->activeId[DBT_OUTPUT_SET] : 0;
        // With an existing active set the dialog offers to add to it, starting at a free vector
        // id. Without one that choice is disabled, and ids start at OUT_CSV_FIRST_VECTOR, as
        // nothing in a new set is taken yet.
        if (active > 0 && Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, active)) {
            Win_CheckRadioButton(dlg, IDC_NEW_SET, IDC_ACTIVE_SET, IDC_ACTIVE_SET);
            const int32_t free = Out_FirstFreeVectorId(active, OUT_CSV_FIRST_VECTOR);
            Dlg_SetInt(dlg, IDC_FIRST_ID, Id_IsNone(free) ? OUT_CSV_FIRST_VECTOR : free);
        } else {
            Dlg_Enable(dlg, IDC_ACTIVE_SET, false);
            Win_CheckRadioButton(dlg, IDC_NEW_SET, IDC_ACTIVE_SET, IDC_NEW_SET);
            Dlg_SetInt(dlg, IDC_FIRST_ID, OUT_CSV_FIRST_VECTOR);
        }
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            OutCsvReadOptions* o = s_read;
            o->titles = OutCmd_Checked(dlg, IDC_TITLES);
            o->ids = OutCmd_Checked(dlg, IDC_IDS);
            o->entityKind = OutCmd_Checked(dlg, IDC_ELEMENTAL) ? DBT_ELEMENT : DBT_NODE;
            o->addToActive = OutCmd_Checked(dlg, IDC_ACTIVE_SET);
            o->xyzComponents = OutCmd_Checked(dlg, IDC_XYZ);
            // The number is read last and decides whether the dialog closes. OUT_CSV_FIRST_VECTOR
            // is also the lower limit, which keeps imported vectors out of the ids below it.
            if (Dlg_GetIntInRange(OUT_CSV_FIRST_VECTOR, 999999, dlg, IDC_FIRST_ID, &o->firstVector))
                Win_EndDialog(dlg, IDOK);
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

intptr_t WriteDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const OutCsvWriteOptions* o = s_write;
        Dlg_FillEntityCombo(dlg, IDC_CSV_SET, DBT_OUTPUT_SET);
        if (o->outputSet > 0) Dlg_SetEntityTitle(dlg, IDC_CSV_SET, DBT_OUTPUT_SET, SET_MAIN, o->outputSet);
        Dlg_FillOutputVectorCombo(dlg, IDC_CSV_FIRST, o->outputSet, 0, -1, true);
        Dlg_FillOutputVectorCombo(dlg, IDC_CSV_LAST, o->outputSet, 0, -1, true);
        // The test covers a set without vectors, where the command leaves the none value in both
        // vector fields.
        if (Out_VectorExists(o->outputSet, o->firstVector))
            Dlg_SetEntityTitle(dlg, IDC_CSV_FIRST, DBT_OUTPUT_VECTOR, o->outputSet, o->firstVector);
        if (Out_VectorExists(o->outputSet, o->lastVector))
            Dlg_SetEntityTitle(dlg, IDC_CSV_LAST, DBT_OUTPUT_VECTOR, o->outputSet, o->lastVector);
        OutCmd_Check(dlg, IDC_TITLES, true);
        OutCmd_Check(dlg, IDC_IDS, true);
        Dlg_SetInt(dlg, IDC_DIGITS, o->digits);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadWriteDialog(dlg, s_write)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_CSV_SET && OutCmd_SetChanged(w)) {
            RefillWriteVectors(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Out_ReadCsvTable(char* fileName)
{
    // Emptied before anything can fail, so the caller's buffer is blank on each way out; the
    // chosen path stays in a local.
    if (fileName != nullptr) fileName[0] = '\0';
    char path[FILE_MAX_PATH] = "";
    if (!Dlg_ChooseFile(Shell_MainWindow(), path, "*.CSV", STR_READ_OUTPUT_FROM, STR_TABLE_NAME, STR_TABLE_FILTER,
                        DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr))
        return false;
    OutCsvReadOptions options{true, true, false, false, DBT_NODE, OUT_CSV_FIRST_VECTOR};
    s_read = &options;
    const intptr_t end = Dlg_Modal(Shell_MainWindow(), IDD_READ_TABLE, ReadDlgProc);
    s_read = nullptr;
    if (end != IDOK) return false;
    return Out_ReadCsvFile(path, &options, nullptr);
}

int32_t Out_WriteCsvTable()
{
    OutCsvWriteOptions options{true, true, 0, 0, 0, DBT_NODE, 8};
    const ModelHeader* h = Db_Header();
    options.outputSet = h != nullptr ? h->activeId[DBT_OUTPUT_SET] : 0;
    // Falls back from a missing active set to the first existing one. With no sets at all the id
    // becomes 0, and WriteDlgProc then shows no set title.
    if (options.outputSet <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, options.outputSet))
        options.outputSet = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(options.outputSet)) options.outputSet = 0;
    options.firstVector = Out_FirstVectorFrom(options.outputSet, ID_MIN);
    options.lastVector = options.firstVector;
    // Walks up through the vectors to find the highest id: with 1, 4 and 9 the range starts as 1
    // to 9. With no vectors the loop is skipped.
    for (int32_t v = options.firstVector; !Id_IsNone(v); v = Out_FirstVectorFrom(options.outputSet, v + 1))
        options.lastVector = v;

    char path[FILE_MAX_PATH] = "";
    bool append = false;
    if (!Dlg_ChooseFile(Shell_MainWindow(), path, "*.CSV", STR_WRITE_TO, STR_TABLE_NAME, STR_TABLE_FILTER,
                        DLG_FILE_WRITE | DLG_FILE_APPEND, nullptr, &append))
        return 0;
    s_write = &options;
    const intptr_t end = Dlg_Modal(Shell_MainWindow(), IDD_WRITE_TABLE, WriteDlgProc);
    s_write = nullptr;
    if (end != IDOK) return 0;
    // ReadWriteDialog took the kind from the first vector, so the selection must come after the
    // dialog.
    const int32_t type = options.entityKind == DBT_ELEMENT ? DBT_ELEMENT : DBT_NODE;
    std::vector<int32_t> entities;
    if (!OutCmd_SelectIds(type, STR_SELECT_TITLE, SELECT_LIST, &entities)) return 0;
    const bool ok = Out_WriteCsvFile(path, append, &options, entities);
    // Errors are reported apart from the result, so the message does not depend on ok.
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    return ok ? 1 : 0;
}

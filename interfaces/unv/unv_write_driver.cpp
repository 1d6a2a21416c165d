// The universal-file writer's driver: the rebuild question, the file chooser and dialog 245 of File
// Export over the write to a path, and the order of the datasets.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/unv/unv_file.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"
#include "platform/win/win_defs.h"

namespace {

// Drives the export of the model to a universal file. Two entries, one taking ready options and
// one asking the user, fill the shared writer options and then meet in the same routine, which
// opens the file, writes the datasets in a fixed order and closes it. The units have to be
// prepared after the options are set and before the first dataset that uses them, and the dataset
// count is put back once the last one is written.
bool WriteTo(const char* path, bool append)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    Unv_WriteHeader();
    Unv_WriteYearTable();
    Unv_PrepareUnits();
    Unv_WriteUnits();
    Unv_WriteMaterials();
    Unv_WritePropTables2437();
    Unv_WriteBeamSections776();
    Unv_WriteCoordSystems();
    Unv_WriteNodes();
    Unv_WriteTraceLines();
    Unv_WriteElements();
    Unv_WriteElementData748();
    Unv_WriteFunctions();
    Unv_WriteConstraintEquations();
    Unv_WriteConstraintSets();
    Unv_WriteTemperatureSets();
    Unv_WriteLoadSets();
    // Comes before the error check, so a failure while putting back the count is caught as well.
    Unv_PutBackDatasetCount();
    bool ok = true;
    if (OutFile_Error() != 0) {
        ok = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    // A failed close makes the result false even when the writes before it succeeded.
    if (OutFile_Close() != 0) ok = false;
    // Errors reported by the dataset writers bring up this message but do not change the result,
    // which tells only whether the file itself was written.
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    return ok;
}

}  // namespace

bool Unv_WriteFile(const char* path, bool append, const UnvWriteOptions* options)
{
    UnvWriteOptions* o = Unv_Options();
    // The options are copied into the shared set, so the changes Unv_PrepareUnits makes do not
    // reach the caller's.
    if (options != nullptr) *o = *options;
    else Unv_DefaultWriteOptions(o);
    return WriteTo(path, append);
}

int32_t Unv_WriteDeck(int32_t, uint8_t*)
{
    UnvWriteOptions* o = Unv_Options();
    // Defaults are restored on each call, so the dialog does not start from the previous export's
    // choices.
    Unv_DefaultWriteOptions(o);
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1) return 0;
    char path[UNV_PATH_CHARS] = "";
    bool append = false;
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.unv", STR_WRITE_MODEL_TO, STR_UNV_TITLE, STR_UNV_FILTER,
                                IFACE_FILE_SAVE | IFACE_FILE_APPEND, nullptr, &append))
        return 0;
    const intptr_t answer = IfacePrompt_RunDialog(Shell_MainWindow(), UNV_IDD_OPTIONS);
    // An answer other than OK is returned as it is, with no file opened yet; otherwise the result
    // is 1 for written and 0 for failed.
    if (answer != IDOK) return static_cast<int32_t>(answer);
    return WriteTo(path, append) ? 1 : 0;
}

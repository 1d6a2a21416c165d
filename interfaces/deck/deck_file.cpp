// Where a deck writer puts its deck; see deck_file.h.
#include "interfaces/iface_prompts.h"
#include "interfaces/deck/deck_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/db/model_file.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "core/util/file_output.h"
#include "platform/win/win_defs.h"

namespace {}  // namespace

// Chooses the path a deck is written to and ends the write, whole or cut short. Deck_ChooseFile
// settles the path first, through the model's name, a temporary file or the dialog; the writer
// then fills the shared OutFile output. Afterwards either Deck_CloseOutput reports whether the
// file is whole, or Deck_CancelWrite keeps or drops what was written. Those last functions act on
// the output currently open and use path for their messages only.
bool Deck_ExclusiveTempPath(const char* prefix, const char* ext, char* path)
{
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The 8 bytes held back leave room for the extension: a stem of at most 251 characters and
        // an ext of up to 8 fit the 260 of path with the final null.
        char stem[DECK_PATH_CHARS - 8];
        if (std::snprintf(stem, sizeof stem, "%s/%sXXXXXX", folder, prefix) >= static_cast<int>(sizeof stem))
            return false;
        const int fd = mkstemp(stem);
        if (fd < 0) return false;
        close(fd);
        std::snprintf(path, DECK_PATH_CHARS, "%s%s", stem, ext);
        // mkstemp reserves only the name without the extension, so the full name needs its own
        // exclusive creation. If that name is already taken, the loop tries another stem.
        const int deck = open(path, O_CREAT | O_EXCL | O_WRONLY, 0644);
        unlink(stem);
        if (deck >= 0) {
            close(deck);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool Deck_ChooseFile(bool run, const char* prefix, const char* ext, const char* pattern, int32_t suffixId,
                     int32_t filterId, char* path, bool* append)
{
    *append = false;
    if (run) {
        const char* model = Model_FileName();
        if (model != nullptr && model[0] != '\0') {
            Txt_CopyBounded(path, model, DECK_PATH_CHARS);
            File_SetExtension(path, ext, true);
            struct stat st;
            if (stat(path, &st) != 0 || Msg_Ask(MB_YESNO, MSG_OVERWRITE, path) == 1) return true;
        } else if (Deck_ExclusiveTempPath(prefix, ext, path)) {
            return true;
        }
    }
    // Reached without run, after a No, or when no temporary file could be made; clearing path
    // keeps the refused name out of the dialog.
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, pattern, STR_WRITE_MODEL_TO, suffixId, filterId,
                                  IFACE_FILE_WRITE | IFACE_FILE_APPEND, nullptr, append);
}

bool Deck_CloseOutput(const char* path)
{
    bool whole = OutFile_Error() == 0;
    if (!whole) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    // The output is closed even after an earlier error; whole then stops a second message.
    if (OutFile_Close() != 0) {
        // The buffered end of the deck could not be written (a full disk shows only here).
        if (whole) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
        whole = false;
    }
    return whole;
}

bool Deck_KeepIncomplete(const char* path)
{
    char kept[FILEOUT_PATH_CHARS];
    if (OutFile_KeepIncomplete(kept)) {
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Deck %s is not complete: what was written is kept as %s, and %s is as it was.", path, kept,
                      path);
        return true;
    }
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Deck %s is not complete: nothing of it was kept.", path);
    return false;
}

void Deck_CancelWrite(const char* path)
{
    // Deck_KeepIncomplete prints its own outcome, so its result is not needed here.
    if (OutFile_Written() > 0) Deck_KeepIncomplete(path);
    else OutFile_Cancel();
}

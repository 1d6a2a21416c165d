// The questions of the readers and writers; see iface_prompts.h.
#include "interfaces/iface_prompts.h"

#include <cstdio>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "platform/win/win_defs.h"

namespace {
// Value-initialised, so the entries start out null. The functions below test their own entry
// before calling through it.
IfacePromptHooks g_prompts{};
// A caller can compare this count before and after a command. The path alone would not show that
// the same file was chosen twice.
int32_t g_filesChosen = 0;
char g_lastChosen[FILE_MAX_PATH] = "";
}  // namespace

// Entries are merged one by one, so separate callers can each install their part. Because null
// means "keep", a hook can be replaced through this call but not removed.
void IfacePrompt_InstallHooks(const IfacePromptHooks& hooks)
{
    if (hooks.chooseFile) g_prompts.chooseFile = hooks.chooseFile;
    if (hooks.enterReal) g_prompts.enterReal = hooks.enterReal;
    if (hooks.selectEntity) g_prompts.selectEntity = hooks.selectEntity;
    if (hooks.selectEntities) g_prompts.selectEntities = hooks.selectEntities;
    if (hooks.runDialog) g_prompts.runDialog = hooks.runDialog;
    if (hooks.reviewSolverMessages) g_prompts.reviewSolverMessages = hooks.reviewSolverMessages;
}

bool IfacePrompt_ChooseFile(HWND owner, char* path, const char* defaultPattern, int32_t titleId, int32_t suffixId,
                            int32_t filterId, uint32_t flags, int32_t* filterIndex, bool* append)
{
    if (!g_prompts.chooseFile) return false;
    if (!g_prompts.chooseFile(owner, path, defaultPattern, titleId, suffixId, filterId, flags, filterIndex, append))
        return false;
    // A file to read that is a folder, a FIFO or a device is refused here, by its kind, for every
    // reader that asks through this dialog: a FIFO would block the reader's open for ever.
    char why[64];
    // Both flags are needed for the check: a save, or an open that allows a missing file, passes
    // without it. The tests run left to right, so File_CheckInput sees only a non-empty path.
    if ((flags & IFACE_FILE_OPEN) != 0 && (flags & IFACE_FILE_MUST_EXIST) != 0 && path[0] != '\0' &&
        !File_CheckInput(path, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, why);
        // The caller gets the same false as on Cancel, but path still holds the refused name, so
        // path must not be used after false. The count and the last choice stay as they were.
        return false;
    }
    if ((flags & IFACE_FILE_OPEN) != 0) {
        g_filesChosen++;
        // A copy, so the caller's buffer may go; snprintf cuts a longer path to fit and ends it
        // with a zero byte.
        std::snprintf(g_lastChosen, sizeof g_lastChosen, "%s", path);
    }
    return true;
}

int32_t IfacePrompt_FilesChosen() { return g_filesChosen; }
// Points into the module's own buffer, which the next accepted open choice overwrites; copy the
// text to keep it.
const char* IfacePrompt_LastChosen() { return g_lastChosen; }

bool IfacePrompt_EnterReal(HWND owner, int32_t titleMessage, int32_t labelMessage, double* value)
{
    return g_prompts.enterReal && g_prompts.enterReal(owner, titleMessage, labelMessage, value);
}

int32_t IfacePrompt_SelectEntity(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage,
                                 int32_t defaultId, uint8_t listFlag)
{
    if (!g_prompts.selectEntity) return -1;
    return g_prompts.selectEntity(owner, entityType, titleMessage, labelMessage, defaultId, listFlag);
}

int32_t IfacePrompt_SelectEntities(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType,
                                   int32_t titleMessage, int32_t rangeType, int32_t rangeSet, int32_t clearRanges,
                                   int32_t bitsType, int32_t bitsSet, int32_t clearBits, int32_t convert)
{
    if (!g_prompts.selectEntities) return -1;
    return g_prompts.selectEntities(owner, mode, rule, category, entityType, titleMessage, rangeType, rangeSet,
                                    clearRanges, bitsType, bitsSet, clearBits, convert);
}

intptr_t IfacePrompt_RunDialog(HWND owner, int32_t dialogId)
{
    // A writer that goes on only after IDOK therefore stops here as if the user had cancelled.
    if (!g_prompts.runDialog) return IDCANCEL;
    return g_prompts.runDialog(owner, dialogId);
}

void IfacePrompt_ReviewSolverMessages(HWND owner, int32_t hideHelp)
{
    if (g_prompts.reviewSolverMessages) g_prompts.reviewSolverMessages(owner, hideHelp);
}

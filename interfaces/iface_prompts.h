// The questions the readers and writers of the interfaces put to the user while they work: a file
// to read or write, a number, one entity or a selection of entities, and the option dialogs of the
// writers (by their dialog resource numbers). The commands install the dialogs that answer them
// (interfaces/cmd/iface_ui_services.cpp); without them every question is answered Cancel.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Flags of IfacePrompt_ChooseFile: the file dialog's own (input/file_dialog.h), checked equal there.
enum : uint32_t {
    IFACE_FILE_OPEN = 0x001,        // OK button "&Open"
    IFACE_FILE_SAVE = 0x002,        // "&Save"
    IFACE_FILE_WRITE = 0x004,       // "&Write"
    IFACE_FILE_NEW_MODEL = 0x008,   // Cancel button "&New Model"
    IFACE_FILE_MUST_EXIST = 0x010,  // the file must exist; no overwrite question
    IFACE_FILE_APPEND = 0x100,      // the overwrite question offers appending
    IFACE_FILE_QUIET = 0x200,       // no "Opening File" line: the caller names the file it writes
};

// The selection dialog's mode of plain ID lists (rules and categories: core/group_codes.h).
constexpr int32_t IFACE_SELECT_IDS = 16;

struct IfacePromptHooks {
    bool (*chooseFile)(HWND owner, char* path, const char* defaultPattern, int32_t titleId, int32_t suffixId,
                       int32_t filterId, uint32_t flags, int32_t* filterIndex, bool* append);
    bool (*enterReal)(HWND owner, int32_t titleMessage, int32_t labelMessage, double* value);
    int32_t (*selectEntity)(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage,
                            int32_t defaultId, uint8_t listFlag);
    int32_t (*selectEntities)(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType,
                              int32_t titleMessage, int32_t rangeType, int32_t rangeSet, int32_t clearRanges,
                              int32_t bitsType, int32_t bitsSet, int32_t clearBits, int32_t convert);
    intptr_t (*runDialog)(HWND owner, int32_t dialogId);
    void (*reviewSolverMessages)(HWND owner, int32_t hideHelp);
};

// Installs the entries of hooks that are not null, keeping the others.
void IfacePrompt_InstallHooks(const IfacePromptHooks& hooks);

// The file dialog: path receives the chosen file (FILE_MAX_PATH bytes). False when cancelled.
bool IfacePrompt_ChooseFile(HWND owner, char* path, const char* defaultPattern, int32_t titleId, int32_t suffixId,
                            int32_t filterId, uint32_t flags, int32_t* filterIndex, bool* append);
// Files chosen to read (IFACE_FILE_OPEN) since start, and the last of them ("" before the first):
// whether a command that asked for a file got one, and which.
int32_t IfacePrompt_FilesChosen();
const char* IfacePrompt_LastChosen();
// A real number; the value is written back only after OK.
bool IfacePrompt_EnterReal(HWND owner, int32_t titleMessage, int32_t labelMessage, double* value);
// One existing entity of entityType: the chosen ID; -1 on Cancel.
int32_t IfacePrompt_SelectEntity(HWND owner, int32_t entityType, int32_t titleMessage, int32_t labelMessage,
                                 int32_t defaultId, uint8_t listFlag);
// The selection dialog into the given lists: the number selected, 0 or -1 on Cancel.
int32_t IfacePrompt_SelectEntities(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType,
                                   int32_t titleMessage, int32_t rangeType, int32_t rangeSet, int32_t clearRanges,
                                   int32_t bitsType, int32_t bitsSet, int32_t clearBits, int32_t convert);
// The option dialog of a writer by its resource number: IDOK, IDCANCEL or the dialog's own result;
// IDCANCEL when no dialog of that number is installed.
intptr_t IfacePrompt_RunDialog(HWND owner, int32_t dialogId);
// The review of the solver messages a results reader gathered (summary and details dialogs); the
// message records are dropped at its end. Nothing happens when no review is installed.
void IfacePrompt_ReviewSolverMessages(HWND owner, int32_t hideHelp);

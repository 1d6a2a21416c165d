// The file dialog of the program: a file to read or write chosen through the window layer's file
// dialog, with a filter, title and button captions from the string resources and the program's own
// question before an existing file is overwritten. Owns the state of the dialog while it is open.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum : uint32_t {
    DLG_FILE_OPEN = 0x001,        // OK button "&Open"
    DLG_FILE_SAVE = 0x002,        // "&Save" (without 0x001)
    DLG_FILE_WRITE = 0x004,       // "&Write" (without 0x001 and 0x002)
    DLG_FILE_NEW_MODEL = 0x008,   // Cancel button "&New Model"
    DLG_FILE_MUST_EXIST = 0x010,  // the file must exist; no overwrite question
    DLG_FILE_APPEND = 0x100,      // the overwrite question offers appending
    DLG_FILE_QUIET = 0x200,       // no "Opening File" line: the caller names the file it writes
};

// path receives the chosen file (FILE_MAX_PATH bytes); defaultPattern such as "*.PRG" gives the
// default extension. String numbers 0 are not used. filterIndex (or null) receives the chosen
// filter (1 to 4); append (or null) whether the user chose to append. False when cancelled.
bool Dlg_ChooseFile(HWND owner, char* path, const char* defaultPattern, int32_t titleId, int32_t suffixId,
                    int32_t filterId, uint32_t flags, int32_t* filterIndex, bool* append);
// True when the name is refused and the dialog stays open (answers the overwrite question).
bool Dlg_ConfirmOverwrite(const char* path);

void Dlg_FileReset();

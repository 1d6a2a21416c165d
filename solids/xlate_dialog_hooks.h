// The questions the part-file and translator imports and exports put to the user: the file to
// read or write, the options dialog of a read-options or parameter record, and the solids to
// export. The solid commands install them (solids/cmd/xlate_dialogs.h) when the shell starts;
// without them nothing is chosen and every import or export that asks ends as cancelled.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The options dialogs, by resource number: the record each one edits.
enum : int32_t {
    XLATE_DLG_READ_OPTIONS = 315,       // SolidReadOptions of a part file
    XLATE_DLG_STEP_READ_OPTIONS = 411,  // SolidReadOptions of a STEP file
    XLATE_DLG_ALT_IGES_OPTIONS = 432,   // IgesParams
    XLATE_DLG_VDA_OPTIONS = 434,        // VdaParams
    XLATE_DLG_UG_OPTIONS = 436,         // UgParams
};

struct XlateDialogHooks {
    // The file chooser on path (in: the start, out: the choice) with the default pattern, title,
    // suffix and filter strings; save asks for a file to write, else for an existing one.
    bool (*chooseFile)(HWND owner, char* path, const char* pattern, int32_t titleId, int32_t suffixId, int32_t filterId,
                       bool save);
    // The options dialog of the number on its record; true when it was closed with OK.
    bool (*editOptions)(int32_t dialog, void* record);
    // The selection of solids (IDs and groups) into the bit-set and range lists listSet; with
    // solidFilter picks in the views offer solids only. The selection's count, 0 or less for none.
    int32_t (*selectSolids)(HWND owner, int32_t titleId, int32_t listSet, bool solidFilter);
};
// Installs the entries that are not null, keeping the others.
void Xlate_InstallDialogHooks(const XlateDialogHooks& hooks);

bool Xlate_ChooseFile(HWND owner, char* path, const char* pattern, int32_t titleId, int32_t suffixId, int32_t filterId,
                      bool save);
bool Xlate_EditOptions(int32_t dialog, void* record);
int32_t Xlate_SelectSolids(HWND owner, int32_t titleId, int32_t listSet, bool solidFilter);

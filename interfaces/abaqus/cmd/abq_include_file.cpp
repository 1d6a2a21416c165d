// The step dialog's include file: a text file the user picks, copied line by line into the deck
// where it is being written.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/util/deck_output.h"
#include "input/file_dialog.h"
#include "interfaces/abaqus/abq_messages.h"
#include "interfaces/abaqus/cmd/abq_write_dialogs.h"
#include "platform/win/win_defs.h"

namespace {
constexpr int32_t STR_INCLUDE_TITLE = 20744;
}  // namespace

void Abq_CopyIncludeFile(HWND parent)
{
    char path[260] = "";
    bool append = false;
    if (!Dlg_ChooseFile(parent, path, "*.inp", STR_INCLUDE_TITLE, 0, STR_FILTER_INP,
                        DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, &append))
        return;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return;
    // Whole lines are copied, however long; control characters become blanks so that no tab, form
    // feed or stray carriage return reaches the deck.
    std::string line;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            OutFile_Printf("%s\n", line.c_str());
            line.clear();
        } else {
            line += (c == 0 || (c >= 1 && c <= 31) || c == 127) ? ' ' : static_cast<char>(c);
        }
    }
    if (!line.empty()) OutFile_Printf("%s\n", line.c_str());
    std::fclose(f);
}

// The Harnik/G link: the model as a neutral file (program code 33) and the converter "tarko2hg"
// run on it in one of three modes; its output (".hkb" beside the input) is only tested for.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/links/link_internal.h"
#include "interfaces/links/links.h"
#include "interfaces/links/links_messages.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/win/win_defs.h"

// Writes the model as a neutral file and runs the converter on it. Hrn_WriteDeck chooses the path,
// asks for options when the path came from the file dialog, and starts the converter only after a
// complete write. The option dialog shares its state through HrnActiveOptions, which is set just
// while Hrn_ShowOptions runs. The converter's outcome does not change the command's return value.
HrnDialogState* HrnActiveOptions = nullptr;

namespace {

// Indexed by mode, so the order of the words must match the mode numbers.
constexpr const char* HRN_MODE_WORDS[3] = {"ALL", "DAT", "CCF"};
constexpr uint8_t HRN_OPTIONS_GIVEN = 32;

// name in folder, its case matched to the folder's entry; true when it is a usable program.
bool HrnProgramIn(const std::string& folder, const char* name, char* out)
{
    if (folder.empty() || folder[0] != '/') return false;  // a relative entry means the current folder
    Txt_CopyBounded(out, name, FILE_MAX_PATH);
    if (!File_SetFolder(out, folder.c_str())) return false;
    File_ResolveCase(out);
    return Deck_ProgramUsable(out);
}

bool HrnFind(const char* name, char* out)
{
    const char* path = std::getenv("PATH");
    if (path != nullptr) {
        std::string list(path);
        size_t start = 0;
        // The comparison admits start equal to the size, as after the colon ending "/bin:"; the
        // empty entry found there is rejected by HrnProgramIn.
        while (start <= list.size()) {
            const size_t end = list.find(':', start);
            const std::string folder = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (HrnProgramIn(folder, name, out)) return true;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    if (HrnProgramIn(File_ProgramFolder(), name, out)) return true;
    // A failed try leaves its candidate path in out, so it is cleared here.
    out[0] = '\0';
    return false;
}

}  // namespace

bool Hrn_FindConverter(char* out, bool* batch)
{
    if (batch) *batch = false;
    // The whole search runs for the .exe first, so one in the last folder beats a .bat in the
    // first.
    if (HrnFind("tarko2hg.exe", out)) return true;
    if (HrnFind("tarko2hg.bat", out)) {
        if (batch) *batch = true;
        return true;
    }
    return false;
}

bool Hrn_ShowOptions(int32_t, const char*, uint8_t* options, int32_t* mode)
{
    // Lives on the stack, so the global pointer to it is cleared as soon as the dialog returns.
    HrnDialogState state{HRN_OPTIONS_GIVEN, *mode};
    HrnActiveOptions = &state;
    const bool ok = IfacePrompt_RunDialog(Shell_MainWindow(), HRN_IDD_OPTIONS) == IDOK;
    HrnActiveOptions = nullptr;
    // Cancel leaves the caller's options and mode untouched.
    if (!ok) return false;
    *options = state.options;
    *mode = state.mode;
    return true;
}

char Hrn_WriteDeck(int32_t analysisType, uint8_t*, uint8_t run)
{
    if (!Link_AskTranslate()) {
        Link_ReportErrors();
        return 0;
    }
    char path[FILE_MAX_PATH] = "";
    bool fromDialog = false;
    if (!Link_ChooseNeutralPath(run != 0, "HKG", STR_HARNIK_LABEL, path, &fromDialog)) return 0;
    uint8_t options = 0;  // without the given flag: the link's default blocks
    int32_t mode = 0;
    if (fromDialog) {
        mode = 1;
        if (!Hrn_ShowOptions(analysisType, path, &options, &mode)) return 0;
    }
    const bool written = Neu_Write(analysisType, PROG_HARNIK, &options, true, path);
    // Read before the converter runs: errors already raised by then get no second box, while later
    // ones are still reported below.
    const bool reported = Msg_ErrorOccurred();
    if (written) Hrn_RunConverter(path, mode, analysisType);
    if (!reported) Link_ReportErrors();
    return written ? 1 : 0;
}

bool Hrn_RunConverter(const char* neutralPath, int32_t mode, int32_t)
{
    char program[FILE_MAX_PATH];
    bool batch = false;
    if (!Hrn_FindConverter(program, &batch)) return false;
    char stem[FILE_MAX_PATH], output[FILE_MAX_PATH];
    if (!Link_StemAndResults(neutralPath, ".hkb", stem, output)) return false;
    // Keeps the index inside the three words; a mode of 5 runs as 0, "ALL".
    if (mode < 0 || mode > 2) mode = 0;
    Link_RunAndWait({program, stem, HRN_MODE_WORDS[mode]}, "Harnik/G", stem, output, 30);
    return false;
}

// nasdeck: writes a model file as a NASTRAN deck without the program's window, through the same
// writer command and dialogs as File, Export, each dialog and question confirmed as it waits (OK,
// Yes), the file dialog given the deck's name, so that both roads give the same deck. For tests,
// the benchmark and developer checks.
//   nasdeck MODEL DECK [dialect] [field-setting] [analysis-type]
// A model whose last update found errors is refused, as the export refuses it unconfirmed.
// dialect: 0, 1, 13, 14, 22, 24, 26, 35 (default 0); field setting 0-3 (the NasOutWidth setting;
// default: the writer's own); analysis type default 1 (static). Every error the writer reports
// is printed on standard error. Exit status 1 on a usage or open error, 2 for a dialect the writer
// does not have (usage printed, nothing written); otherwise the status the
// lines of the run give (core/msg): 2 after an error, a named loss or a refusal (an incomplete
// deck among them, said on standard error with its cause), else 0. The deck file is left as File,
// Export leaves it: none where the deck would solve another model (no element the dialect takes,
// a load on geometry not expanded), the deck so far where a card could not be written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/db/model_file.h"
#include "core/entity_type_names.h"
#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "interfaces/nastran/cmd/nas_write_cmd.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/proc/process.h"
#include "platform/win/win.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_defs.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t NASDECK_ANSWERS = 32;  // answers given: more than any road of the writer asks for
constexpr int32_t NASDECK_FILE_NAME_FIELD = 1152, NASDECK_FILE_LIST = 1120;  // of the file dialog

char g_caption[32] = "";
char g_width[4] = "";  // the field setting given, as the ini key would hold it
int32_t g_errorsSeen = 0;  // the counts of core/msg already shown
int32_t g_warningsSeen = 0;

bool ParseInt(const char* text, int32_t low, int32_t high, int32_t* out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || end == text || *end != '\0' || v < low || v > high) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

const char* Caption() { return g_caption; }

// The answers of the run, each given when its dialog waits for input, as a user answers what the
// export shows: the deck's name in the file dialog, No to the question whether a model whose update
// failed is translated all the same (the first question then), and every other dialog or question
// confirmed (Yes where the box has it: the plane, axisymmetric and overwrite questions; else OK).
struct Answering {
    const WinBackend* base = nullptr;
    WinBackend backend{};
    const char* deck = "";
    bool refuseFirstQuestion = false;
    bool asked = false;
    int32_t left = NASDECK_ANSWERS;
};
Answering g_answering;

bool AnswerWhenWaiting(int32_t timeoutMs)
{
    Answering& a = g_answering;
    const HWND dialog = Win_GetActiveWindow();
    if (WinNull_PendingInput() == 0 && dialog != 0 && a.left > 0) {
        --a.left;
        if (const HWND box = Win_GetOpenMessageBox()) {
            const bool refuse = a.refuseFirstQuestion && !a.asked;
            a.asked = true;
            WinNull_InputKeystroke(refuse ? 'N' : Win_GetDlgItem(box, IDYES) != 0 ? 'Y' : VK_RETURN, 0);
        } else if (Win_GetDlgItem(dialog, NASDECK_FILE_LIST) != 0 &&
                   Win_GetDlgItem(dialog, NASDECK_FILE_NAME_FIELD) != 0) {
            Win_SetWindowText(Win_GetDlgItem(dialog, NASDECK_FILE_NAME_FIELD), a.deck);
            WinNull_InputKeystroke(VK_RETURN, 0);
        } else {
            WinNull_InputKeystroke(VK_RETURN, 0);
        }
    }
    return a.base->WaitInput(timeoutMs);
}

void InstallAnswers(const char* deck, bool refuseFirstQuestion)
{
    Answering& a = g_answering;
    a.base = Win_GetBackend();
    a.backend = *a.base;
    a.backend.WaitInput = AnswerWhenWaiting;
    a.deck = deck;
    a.refuseFirstQuestion = refuseFirstQuestion;
    Win_SetBackend(&a.backend);
}

// The model's solids loaded into their engines, as the program loads them when it opens a model:
// loads on their faces are expanded the same way by both roads. The engine libraries are the
// program's, in this program's folder or the one above it (the build tree keeps tools in a folder
// of their own). False when a solid could not be loaded (named).
bool LoadSolids()
{
    if (Db_CountRecords(DBT_SOLID) == 0) return true;
    char self[4096];
    if (Proc_ProgramPath(self, sizeof self)) {
        const std::filesystem::path folder = std::filesystem::path(self).parent_path();
        std::error_code ec;
        if (!std::filesystem::exists(folder / "libparaengine.so", ec) &&
            std::filesystem::exists(folder.parent_path() / "libparaengine.so", ec))
            Kernel_SetLibraryFolder(folder.parent_path().c_str());
    }
    Kernel_SetGeometrySwitch(true);
    return Kernel_LoadAllBodies();
}

bool UserString(int32_t keyId, char* out)
{
    if (keyId != NAS_KEY_NAS_OUT_WIDTH || g_width[0] == '\0') return false;
    std::snprintf(out, NAS_PATH_SIZE, "%s", g_width);
    return true;
}

// Each line the writer prints while the count of errors (or of warnings shown in the error
// colour) rose goes to stderr, a warning marked as one: it leaves the exit status 0.
void ErrorLines(const char* tag, const char* text)
{
    if (tag == nullptr || text == nullptr) return;
    if (Msg_ErrorsPrinted() != g_errorsSeen) {
        g_errorsSeen = Msg_ErrorsPrinted();
        std::fprintf(stderr, "nasdeck: %s\n", text);
    } else if (Msg_WarningsPrinted() != g_warningsSeen) {
        g_warningsSeen = Msg_WarningsPrinted();
        std::fprintf(stderr, "nasdeck: warning: %s\n", text);
    }
}

}  // namespace

int32_t ProgramMain(int argc, char** argv)
{
    int32_t dialect = 0, width = 0, type = 1;
    if (argc < 3 || argc > 6 || (argc > 4 && !ParseInt(argv[4], 0, 3, &width)) || (argc > 5 && !ParseInt(argv[5], 1, 21, &type))) {
        std::fprintf(stderr, "usage: nasdeck MODEL DECK [dialect] [field-setting 0-3] [analysis-type]\n");
        return 1;
    }
    // Only the dialects the writer has: another number would give the default dialect's deck under
    // a dialect the user did not ask for.
    // A dialect that is no number (an empty one too) or a negative one is as little one of them.
    static const int32_t kDialects[] = {0, 1, 13, 14, 22, 24, 26, 35};
    if ((argc > 3 && !ParseInt(argv[3], 0, 99, &dialect)) ||
        std::find(std::begin(kDialects), std::end(kDialects), dialect) == std::end(kDialects)) {
        std::fprintf(stderr, "nasdeck: dialect %s is not one the writer has (0, 1, 13, 14, 22, 24, 26, 35)\n"
                             "usage: nasdeck MODEL DECK [dialect] [field-setting 0-3] [analysis-type]\n",
                     argc > 3 ? argv[3] : "0");
        return 2;
    }
    // The deck goes where DECK names: the file dialog would go into a folder of that name, and would
    // give a name without an extension its ".nas" (a device "/dev/full" would become a file
    // "/dev/full.nas"), so both are refused here. A device or FIFO is written in place.
    {
        const std::string deck = argv[2];
        const size_t slash = deck.find_last_of('/');
        const std::string base = slash == std::string::npos ? deck : deck.substr(slash + 1);
        std::error_code kindEc;
        if (std::filesystem::is_directory(deck, kindEc)) {
            Msg_ToolLine(MSGC_REFUSAL, "nasdeck", "the deck %s is a folder", argv[2]);
            return 1;
        }
        if (base.find('.') == std::string::npos) {
            Msg_ToolLine(MSGC_REFUSAL, "nasdeck",
                         "the deck name %s has no extension: the file dialog would write %s.nas", argv[2], argv[2]);
            return 1;
        }
    }
    if (argc > 4) std::snprintf(g_width, sizeof g_width, "%d", static_cast<int>(width));
    Db_RegisterAllRecordSizes();
    Msg_SetConsoleEcho(false);
    Msg_SetLogSink(ErrorLines);
    Win_SetHeadlessQuiet(true);  // the OKs left over are no concern of the deck
    // The model as the program finds it: "rod" opens rod.mod (or rod.MOD).
    char found[FILE_MAX_PATH];
    const char* modelFile = Model_FindNamed(argv[1], found);
    DbCacheSettings settings;
    if (!ModelDirect_Open(modelFile, &settings)) {
        Msg_ToolLine(MSGC_REFUSAL, "nasdeck", "cannot open model %s", modelFile);
        return 1;
    }
    // The program's own names: its caption, the entity names and the model file by its full path.
    Msg_LoadString(App_EditionTitleId(0), g_caption, sizeof g_caption);
    ShellHooks shell{};
    shell.caption = Caption;
    shell.entityTypeName = EntityType_Name;
    Shell_InstallHooks(shell);
    NasWriterHooks nas{};
    nas.userString = UserString;
    Nas_InstallHooks(nas);
    std::error_code ec;
    const std::string model = std::filesystem::absolute(modelFile, ec).lexically_normal().string();
    Model_SetTitle(ec ? modelFile : model.c_str(), false);
    LoadSolids();

    // A model whose last update found errors is refused as File, Export refuses it when its question
    // is not confirmed (No): its deck would not solve. The file dialog then takes the deck's name as
    // given; an existing deck is overwritten (Yes); every other dialog is confirmed as it opens.
    const ModelHeader* header = Db_Header();
    InstallAnswers(argv[2], header && header->notRebuilt);
    uint8_t changed = 0, handed = 0;
    Nas_WriteModel(type, dialect, &changed, false, &handed);
    const bool complete = Nas_LastDeckComplete();
    Kernel_UnloadAll(false, true, true);
    ModelDirect_Close(false);
    // What the export leaves stays as File, Export leaves it: no deck where it would solve another
    // model, the deck written so far where a card or dialog stopped it.
    // One line of the cause: where the export said it wrote no deck, nothing more.
    if (!complete && !Nas_LastDeckCauseSaid())
        Msg_ToolLine(MSGC_REFUSAL, "nasdeck", "deck %s incomplete: %s", argv[2], Nas_LastDeckCause());
    return 0;
}

int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}

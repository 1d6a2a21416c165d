// The parts the neutral-file links share; see link_internal.h.
#include "interfaces/links/link_internal.h"

#include <cstdio>
#include <utility>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/links/links_messages.h"

namespace {

struct LinkState {
    LinkHooks hooks;
};
LinkState s_link;

}  // namespace

void Link_InstallHooks(const LinkHooks& hooks)
{
    if (hooks.profilePath) s_link.hooks.profilePath = hooks.profilePath;
    if (hooks.kzwEdition) s_link.hooks.kzwEdition = hooks.kzwEdition;
    if (hooks.postAnalysisExit) s_link.hooks.postAnalysisExit = hooks.postAnalysisExit;
}

const LinkHooks& Link_Hooks() { return s_link.hooks; }

bool Link_AskTranslate()
{
    const ModelHeader* h = Db_Header();
    return !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
}

namespace {

// The name a link's neutral file is written under: ".neu" in place of everything from the first dot
// of the file's name, as the neutral writer names it. False when that does not fit.
bool LinkNeutralName(char* path)
{
    char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    if (char* dot = std::strchr(name, '.'); dot != nullptr) *dot = '\0';
    if (std::strlen(path) + 4 >= FILE_MAX_PATH) return false;
    std::strcat(path, ".neu");
    return true;
}

}  // namespace

bool Link_ChooseNeutralPath(bool run, const char* prefix, int32_t suffixId, char* path, bool* fromDialog)
{
    *fromDialog = false;
    if (run) {
        const char* model = Model_FileName();
        if (model != nullptr && model[0] != '\0') {
            Txt_CopyBounded(path, model, FILE_MAX_PATH);
            if (LinkNeutralName(path) &&
                (!File_Exists(path, nullptr, nullptr) || Msg_Ask(MB_YESNO, MSG_OVERWRITE, path) == 1))
                return true;
        } else if (Deck_ExclusiveTempPath(prefix, ".neu", path)) {
            return true;
        }
    }
    *fromDialog = true;
    path[0] = '\0';
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.NEU", STR_WRITE_MODEL_TO, suffixId,
                                LINK_STR_NEUTRAL_FILTER, IFACE_FILE_WRITE | IFACE_FILE_QUIET, nullptr, nullptr))
        return false;
    // The file written is the neutral writer's name for the one chosen: asked about when it exists
    // under another name than the one chosen, and named.
    char chosen[FILE_MAX_PATH];
    Txt_CopyBounded(chosen, path, sizeof chosen);
    if (!LinkNeutralName(path)) return false;
    if (std::strcmp(chosen, path) != 0 && File_Exists(path, nullptr, nullptr) &&
        Msg_Ask(MB_YESNO, MSG_OVERWRITE, path) != 1)
        return false;
    Msg_Print(MSGF_HILITE, LINK_MSG_OPENING_FILE, path);
    return true;
}

bool Link_StemAndResults(const char* neutralPath, const char* ext, char* stem, char* results)
{
    Txt_CopyBounded(stem, neutralPath, FILE_MAX_PATH);
    if (!File_FullPath(stem)) return false;
    // Only the last component's extension goes; a dot in a folder name stays.
    char* slash = std::strrchr(stem, '/');
    char* dot = std::strrchr(slash != nullptr ? slash : stem, '.');
    if (dot != nullptr) *dot = '\0';
    return std::snprintf(results, FILE_MAX_PATH, "%s%s", stem, ext) < FILE_MAX_PATH;
}

void Link_RunAndWait(std::vector<std::string> argv, const char* title, const char* stem, const char* results,
                     int32_t runKind)
{
    DeckSolverRun r{};
    r.argv = std::move(argv);
    r.title = title;
    r.deckPath = stem;
    r.resultsPath = results;
    r.runKind = runKind;
    r.okExitCodes = 1;  // exit code 0 only
    r.postAnalysisExit = s_link.hooks.postAnalysisExit;
    Deck_RunSolver(r);
}

void Link_ReportErrors()
{
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}

void Link_Reset()
{
    s_link = LinkState{};
    Caefem_ForgetRun();
}

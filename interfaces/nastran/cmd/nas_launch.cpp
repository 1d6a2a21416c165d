// Starting the solver on a finished NASTRAN deck; see nas_launch.h.
#include "interfaces/nastran/cmd/nas_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/ini/ini_file.h"
#include "platform/ipc/ipc_client.h"
#include "platform/ipc/ipc_frame.h"
#include "platform/ipc/ipc_socket.h"
#include "platform/proc/process.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Hands a finished NASTRAN deck to a solver by one of several roads. The direct and JEL roads
// build a DeckSolverRun with an argument vector, a results path and a job kind, and pass it to
// Deck_RunSolver. The KZW chooser tries a direct run or the job queue first outside the KZW
// edition, and otherwise talks to a solver shell over IPC. That last road has a fixed order: save
// the model, connect (starting the shell if nobody answers), poke "Start", write the hand-over
// file, poke "Restart", then post the close of the main window. A failure at one of these steps
// ends the sequence, and the session stays open.
constexpr int32_t ASK_SAVE_MODEL = 28171;
constexpr int32_t MSG_NO_SHELL = 28172;  // "Unable to communicate with KZW.Nastran Server. ..."
constexpr int32_t MSG_NAMES_TOO_LONG = 28173;
constexpr int32_t MSG_REQUEST_FAILED = 28174;
constexpr int32_t MSG_BAD_OPTIONS = 28175;
constexpr int32_t MSG_NO_HANDOVER = 28176;
constexpr int32_t KEY_WKXINI = 23317;
constexpr int32_t SHELL_TIMEOUT_MS = 10000;
// Longest "Restart" text that is sent with the hand-over file in it; Nas_RunKzwNastran switches to
// a shorter form above this length.
constexpr size_t RESTART_TEXT_MAX = 142;
constexpr const char* SHELL_SERVICE = "Kzw";
constexpr const char* SHELL_TOPIC = "System";

// Only a dot after the last slash counts as the start of an extension. "/run/deck.dat" becomes
// "/run/deck", while "/run.1/deck" stays whole because its dot (at 4) lies before the last slash
// (at 6).
std::string WithoutExtension(const char* path)
{
    std::string s = path;
    const size_t slash = s.rfind('/');
    const size_t dot = s.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.erase(dot);
    return s;
}

// Passed to Deck_RunSolver as a plain function; the hook is looked up when the call comes, and an
// unset hook makes it do nothing.
void PostAnalysisExit(int32_t code)
{
    if (Nas_Hooks().postAnalysisExit) Nas_Hooks().postAnalysisExit(code);
}

// The direct run of the KZW (bat=no) or NE solver named by an environment variable.
bool RunDirect(const char* variable, const char* deckPath, bool runRequested, bool kzw)
{
    // An unset variable returns false without a message, so a caller that wants the user to know
    // must say so itself.
    const char* program = std::getenv(variable);
    if (program == nullptr) return false;
    // A setting that names no program is reported whichever road asked for the run.
    if (!Deck_ProgramUsable(program)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, program);
        return false;
    }
    // A run that was already requested skips the question; otherwise any answer but 1 drops the
    // run before anything is started.
    if (!runRequested && Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) != 1) return false;
    DeckSolverRun run;
    // Program and deck are separate arguments, so a path with spaces stays one argument and needs
    // no quotes.
    run.argv = {program, deckPath};
    if (kzw) run.argv.push_back("bat=no");
    // The results file sits beside the deck with only the extension changed: "/run/deck.dat" gives
    // "/run/deck.f06" for KZW and "/run/deck.tno" for NE. It is a named string so that the pointer
    // taken from it below stays valid through Deck_RunSolver.
    const std::string results = WithoutExtension(deckPath) + (kzw ? ".f06" : ".tno");
    run.title = kzw ? "KZW/NASTRAN Solver" : "NE/Nastran Solver";
    run.deckPath = deckPath;
    run.resultsPath = results.c_str();
    run.runKind = kzw ? NAS_JOB_KZW : NAS_JOB_NE;
    run.okExitCodes = 0x3;
    run.postAnalysisExit = PostAnalysisExit;
    return Deck_RunSolver(run);
}

// A conversation with the solver shell; false when no shell answers.
bool ConnectShell(IpcClient* c)
{
    // Servers are tried in listed order and the first that opens wins. The timeout is given to
    // each attempt separately, so several entries that do not answer add up.
    for (const IpcServerEntry& e : Ipc_ListServers(SHELL_SERVICE))
        if (IpcClient_Open(c, e.path, SHELL_SERVICE, SHELL_TOPIC, "TEXT", SHELL_TIMEOUT_MS)) return true;
    return false;
}

// Starts the shell named by the "Server" line of its ini file (an absolute program and its words).
void StartShell(const char* iniPath)
{
    char line[1024] = "";
    Ini_GetString("StartProcess", "Server", "", line, sizeof line, iniPath);
    std::vector<std::string> words;
    // A missing, blank or unsplittable "Server" line ends here quietly; the caller learns of it
    // when its second ConnectShell fails and reports MSG_NO_SHELL.
    if (Txt_IsEmpty(line) || !Deck_SplitWords(line, &words) || words.empty()) return;
    if (!Deck_ProgramUsable(words[0].c_str())) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, words[0].c_str());
        return;
    }
    // The pointers refer into words, which must stay unchanged until the program has been
    // launched; the closing null marks the end of the vector.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    Msg_Print(MSGF_HILITE, MSG_STARTING, words[0].c_str());
    int32_t exitCode = 0;
    File_RunProgram(argv.data(), FILE_RUN_NOWAIT, "KZW.Nastran Server", &exitCode);
    // The shell needs a moment to open its socket.
    for (int i = 0; i < 50 && Ipc_ListServers(SHELL_SERVICE).empty(); ++i) usleep(100000);
}

// Sends one request and treats it as taken only when the status is not the error value and carries
// the ACK bit. The length includes the terminating zero, so "abc" goes out as 4 bytes.
bool Poke(IpcClient* c, const char* item, const std::string& text)
{
    const uint32_t status = IpcClient_Poke(c, SHELL_TOPIC, item, text.c_str(), text.size() + 1);
    if (status == IPC_STATUS_ERROR || (status & IPC_STATUS_ACK) == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REQUEST_FAILED, item);
        return false;
    }
    return true;
}

// The hand-over file for the shell's restart of this program: a new file (never an existing one)
// of this user's private folder, readable by the user alone.
bool WriteHandOver(const std::string& results, const char* deckPath, std::string* path)
{
    std::string reason;
    if (!Ipc_PrepareFolder(&reason)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_HANDOVER, Ipc_FolderPath().c_str());
        return false;
    }
    std::string name = Ipc_FolderPath() + "/ASGXXXXXX";
    // mkstemp replaces the six X in place, so name must be writable and holds the real path only
    // after this call.
    int fd = mkstemp(name.data());  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_HANDOVER, Ipc_FolderPath().c_str());
        return false;
    }
    fchmod(fd, 0600);
    const char* model = Model_FileName() ? Model_FileName() : "";
    // Four lines: the quoted model path, a 0, the quoted results path and the quoted deck path. An
    // untitled model gives an empty pair of quotes, which keeps the line count the same.
    const std::string text = "\"" + std::string(model) + "\"\n0\n\"" + results + "\"\n\"" + deckPath + "\"\n";
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close is called first in the condition, so the descriptor is released after a short write
    // too. Either failure removes the file, and path is set only for a complete one.
    if (close(fd) != 0 || !ok) {
        unlink(name.c_str());
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_HANDOVER, Ipc_FolderPath().c_str());
        return false;
    }
    *path = name;
    return true;
}

// The model must be saved before the shell runs it; false when the user declines.
bool SaveModelFirst(uint8_t* changeFlags)
{
    const bool untitled = Model_FileName() == nullptr || Model_FileName()[0] == '\0';
    // The question is skipped only when the model has a name, is unmodified and the caller's
    // change flag is absent or zero.
    if (!Db_IsModified() && !untitled && !(changeFlags && *changeFlags)) return true;
    if (Msg_Ask(MB_YESNO, ASK_SAVE_MODEL) != 1) return false;
    // Model_Save needs a file name, so an untitled model gets one first; leaving the file dialog
    // without a choice counts as declining.
    if (untitled) {
        char path[FILE_MAX_PATH] = "";
        if (!Model_ChooseFile(path, nullptr, STR_FILE_SAVE_AS, false, false)) return false;
        Model_SetTitle(path, true);
    }
    if (!Model_Save(false)) return false;
    // Cleared only after a successful save, so a failed one leaves the caller's changes marked.
    if (changeFlags) *changeFlags = 0;
    return true;
}

}  // namespace

bool Nas_RunKzwNastranDirect(const char* deckPath, bool runRequested)
{
    return RunDirect("KZWNAST_EXE", deckPath, runRequested, true);
}

bool Nas_RunNeNastran(const char* deckPath, bool runRequested)
{
    return RunDirect("NENAST_EXE", deckPath, runRequested, false);
}

intptr_t Nas_JelOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        for (int32_t id : {11401, 11402, 11403}) Dlg_LimitText(dlg, id, 80);
        Dlg_FocusControl(dlg, 11401);
        // Returning 0 from WM_INITDIALOG tells Windows that the focus was already set here.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        NastranWriterState* s = Nas_State();
        if (id == IDOK) {
            if (s) {
                // The old texts are cleared before reading, so nothing of an earlier run can
                // remain in a field left blank. Cancel leaves them as they were.
                s->jelMemory[0] = s->jelAlter[0] = s->jelOther[0] = '\0';
                Dlg_GetText(dlg, 11401, s->jelMemory, sizeof s->jelMemory);
                Dlg_GetText(dlg, 11402, s->jelAlter, sizeof s->jelAlter);
                Dlg_GetText(dlg, 11403, s->jelOther, sizeof s->jelOther);
            }
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Nas_RunJelNastran(const char* deckPath, bool runRequested)
{
    const char* folder = std::getenv("NASTDIR");
    // Without NASTDIR the job goes to the queue, and neither the question below nor the options
    // dialog appears.
    if (folder == nullptr) return File_StartQueueClient(PROG_JEL_NASTRAN, deckPath, runRequested);
    const std::string batch = std::string(folder) + "/jelnast.bat";
    if (!Deck_ProgramUsable(batch.c_str())) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, batch.c_str());
        return false;
    }
    // The question and the options dialog come after the program check, so the user is not asked
    // about a run that cannot start.
    if (!runRequested && Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) != 1) return false;
    if (Dlg_Modal(Shell_MainWindow(), NAS_IDD_JEL_OPTIONS, Nas_JelOptionsDlgProc) != IDOK) return false;
    const NastranWriterState* s = Nas_State();
    const std::string job = WithoutExtension(deckPath);
    DeckSolverRun run;
    run.argv = {batch, job};
    if (s) {
        // Memory and alter are one word each; the other parameters are split into words.
        if (!Txt_IsEmpty(s->jelMemory)) run.argv.insert(run.argv.end(), {"-m", s->jelMemory});
        if (!Txt_IsEmpty(s->jelAlter)) run.argv.insert(run.argv.end(), {"-r", s->jelAlter});
        // The split words are thrown away: this pass only finds out whether each text can be
        // split, and stops the run if not.
        for (const char* text : {s->jelMemory, s->jelAlter}) {
            std::vector<std::string> probe;
            if (!Deck_SplitWords(text, &probe)) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_OPTIONS);
                return false;
            }
        }
        // The words are added behind those already in argv. Memory "8mw" and other text "a=1 b=2"
        // give: batch, job, -m, 8mw, a=1, b=2.
        if (!Deck_SplitWords(s->jelOther, &run.argv)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_OPTIONS);
            return false;
        }
    }
    const std::string results = job + ".f06";
    run.title = "JEL/NASTRAN Solver";
    run.deckPath = deckPath;
    run.resultsPath = results.c_str();
    run.runKind = NAS_JOB_JEL;
    run.okExitCodes = 0x1;
    run.postAnalysisExit = PostAnalysisExit;
    return Deck_RunSolver(run);
}

bool Nas_RunKzwNastran(const char* deckPath, const char* outputPath, uint8_t* changeFlags, uint8_t* handedToShell,
                       bool runRequested, bool saveDatabases, bool restartPrevious)
{
    if (!Nas_KzwEdition()) {
        // The mere presence of the variable picks this road. The true returned below says that a
        // road was taken, not that the solver ran.
        if (std::getenv("KZWNAST_EXE") != nullptr) {
            Nas_RunKzwNastranDirect(deckPath, runRequested);
            return true;
        }
        // A queue that does not take the job lets control fall through to the solver shell.
        if (File_StartQueueClient(PROG_KZW_NASTRAN, deckPath, runRequested)) return true;
    }
    char ini[NAS_PATH_SIZE] = "";
    if (!Nas_Hooks().userString || !Nas_Hooks().userString(KEY_WKXINI, ini) || Txt_IsEmpty(ini))
        std::strcpy(ini, "kzwwkx40.ini");
    // Saving comes before any contact with the shell, because the hand-over file and the short
    // restart text both name the model file.
    if (!SaveModelFirst(changeFlags)) return false;
    IpcClient client;
    bool connected = ConnectShell(&client);
    // One more attempt follows the launch; StartShell waits at most 50 times 0.1 s, that is about
    // 5 seconds, for a server to be listed.
    if (!connected) {
        StartShell(ini);
        connected = ConnectShell(&client);
    }
    if (!connected) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SHELL);
        return false;
    }
    char solver[1024] = "";
    Ini_GetString("StartProcess", "Solver", "", solver, sizeof solver, ini);
    std::string out = outputPath ? outputPath : "";
    // Without an output path the deck's folder is used: "/run/deck.dat" gives "/run", "/deck.dat"
    // gives "/" (the slash at 0 is kept), and "deck.dat" gives ".".
    if (out.empty()) {
        out = deckPath;
        const size_t slash = out.rfind('/');
        out = slash == std::string::npos ? "." : out.substr(0, slash == 0 ? 1 : slash);
    }
    // scr=yes lets NASTRAN discard its databases at the end of the job, so both saving them and
    // restarting from earlier ones need scr=no.
    const std::string start = std::string(solver) + " \"" + deckPath + "\" out=\"" + out + "\"" +
                              ((saveDatabases || restartPrevious) ? " scr=no" : " scr=yes");
    bool ok = Poke(&client, "Start", start);
    std::string handOver;
    const std::string results =
        (outputPath && outputPath[0] ? std::string(outputPath) : WithoutExtension(deckPath)) + ".f06";
    // Written only once "Start" was accepted, and before "Restart", whose text carries the file's
    // path.
    if (ok) ok = WriteHandOver(results, deckPath, &handOver);
    if (ok) {
        char self[NAS_PATH_SIZE] = "";
        Proc_ProgramPath(self, sizeof self);
        const char* options = Nas_KzwEdition() ? " -kzw -nospl " : " ";
        std::string restart = std::string(self) + options + "-pf " + handOver;
        // With a 60-character program path, the 13 characters of the KZW options and the 4 of "-pf
        // ", a hand-over path of 65 characters just fits (142) and one of 66 does not. The user is
        // then told, and the restart opens the model alone.
        if (restart.size() > RESTART_TEXT_MAX) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NAMES_TOO_LONG);
            restart = std::string(self) + options + "\"" + (Model_FileName() ? Model_FileName() : "") + "\"";
        }
        ok = Poke(&client, "Restart", restart);
    }
    IpcClient_Close(&client);
    // The program closes only after the shell took both requests; otherwise the session stays.
    if (!ok) return false;
    if (Nas_Hooks().noteHandOver) Nas_Hooks().noteHandOver();
    // Posted rather than sent, so the close is handled after this function has returned and the
    // caller has seen handedToShell.
    Win_PostMessage(Shell_MainWindow(), WM_CLOSE, 0, 0);
    if (handedToShell) *handedToShell = 1;
    return true;
}

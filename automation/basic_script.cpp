// BASIC scripts: runs and compiles through the engine, the include expansion and the commands.
#include "automation/basic_script.h"
#include "automation/zub_edit_dup.h"
#include "automation/zub_edit_elements.h"
#include "automation/zub_edit_modify.h"
#include "automation/zub_file_cmds.h"
#include "automation/zub_view_options.h"
#include "automation/zub_view_windows.h"

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "automation/api_check.h"
#include "automation/automation_messages.h"
#include "automation/zub_geom.h"
#include "automation/api_db.h"
#include "automation/api_lists.h"
#include "automation/api_misc.h"
#include "automation/api_outp.h"
#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/command_ids.h"
#include "platform/proc/sys_file.h"
#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/entity_types.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "core/msg/message_ask.h"
#include "platform/basic/basic.h"
#include "platform/proc/process.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs BASIC scripts from source or compiled code, compiles them to a saved file, and serves the
// commands and editor messages that start them. Source first has its includes expanded into a
// temporary copy. The prelude, the header without the script's own declarations, and that copy
// then go into a fresh engine context to be compiled, then executed or saved. Runs can nest; one
// static state holds their depth, the hooks, the open input box and the path arriving from the
// editor. Handler families are installed before a context is made, and the caller of an expansion
// removes its copy.
constexpr int32_t MAX_INCLUDE_LEVELS = 10;
constexpr int32_t MAX_NESTED_RUNS = 8;      // scripts running scripts
// 64u << 20 is 67108864 bytes. The limit applies twice: to a single line while it is being read,
// and to the sum of the lines written.
constexpr size_t MAX_EXPANDED = 64u << 20;  // bytes of an expanded script
constexpr int32_t EDITOR_PATH = 260;
constexpr int32_t IDD_INPUT_BOX = 922;  // InputBox: prompt, answer field, OK, Cancel
constexpr int32_t IDC_INPUT_PROMPT = 17001;
constexpr int32_t IDC_INPUT_ANSWER = 11401;
// Counts the terminating zero, so the answer field takes 1023 characters; MSGBOX_PROMPT_CHARS
// counts characters alone.
constexpr size_t INPUT_ANSWER_CHARS = 1024;
constexpr size_t MSGBOX_PROMPT_CHARS = 1023;
const char* const PRELUDE = "Const ApplicationName = \"TARKO Basic Macro\"\nConst AppVersion = 7.0\n";
const char* const HEADER_NAME = "basichdr.zub";

// One static instance serves nested runs too, without a lock. The input box's procedure gets no
// pointer of its own, so its prompt, title and answer reach it through here.
struct BasicState {
    // The change from 0 to 1 and back marks the outermost run, which alone gets the undo step, the
    // hook and the final cleanup.
    int32_t runDepth = 0;
    uint32_t editor = 0;
    char editorPath[EDITOR_PATH] = {};
    bool editorOverflow = false;  // more characters came than the buffer holds
    // Both hooks may be null and are tested before each call.
    bool (*stop)() = nullptr;
    void (*outerRun)(bool running) = nullptr;
    // The InputBox being shown.
    const char* inputPrompt = nullptr;
    const char* inputTitle = nullptr;
    std::string* inputAnswer = nullptr;
    bool installed = false;
    bool copiesSwept = false;  // the expanded copies of ended runs removed from TMPDIR
};
BasicState s_basic;

void Install()
{
    // Running and compiling both come through here before making a context; the flag keeps a
    // second call from registering the families again.
    if (s_basic.installed) return;
    s_basic.installed = true;
    Api_InstallMisc();
    Api_InstallDb();
    Api_InstallLists();
    Api_InstallOutp();
    Api_InstallCheck();
    // The families that build the analysis model.
    Api_InstallModel();
    // Scripts that edit the model, drive the views and handle files.
    Zub_InstallFile();
    Zub_InstallViewOptions();
    Zub_InstallViewWindows();
    Zub_InstallEditModify();
    Zub_InstallEditDup();
    Zub_InstallEditElements();
    Api_InstallGeom();  // geometry-building families
}

// A file as named, along the folders of an environment variable, or in the program folder.
bool FindFile(const char* name, const char* envVar, char* out)
{
    // The name as given wins over the folders. The buffer must hold FILE_MAX_PATH bytes and is
    // left untouched when nothing is found.
    if (access(name, R_OK) == 0) {
        std::snprintf(out, FILE_MAX_PATH, "%s", name);
        return true;
    }
    // A name with a slash is taken as a path and tried only as it stands: "lib/a.bas" is not
    // searched for, "a.bas" is.
    if (std::strchr(name, '/') == nullptr) {
        if (const char* env = std::getenv(envVar)) {
            std::string list = env;
            size_t start = 0;
            // Either ':' or ';' separates folders. "/a::/b" yields "/a", an empty piece that is
            // skipped, and "/b"; start then becomes 7, past the size of 6, and the loop ends.
            while (start <= list.size()) {
                size_t end = list.find_first_of(":;", start);
                if (end == std::string::npos) end = list.size();
                const std::string dir = list.substr(start, end - start);
                if (!dir.empty()) {
                    const std::string p = dir + "/" + name;
                    if (p.size() < FILE_MAX_PATH && access(p.c_str(), R_OK) == 0) {
                        std::snprintf(out, FILE_MAX_PATH, "%s", p.c_str());
                        return true;
                    }
                }
                start = end + 1;
            }
        }
        const char* prog = File_ProgramFolder();
        if (prog && *prog) {
            const std::string p = std::string(prog) + "/" + name;
            if (p.size() < FILE_MAX_PATH && access(p.c_str(), R_OK) == 0) {
                std::snprintf(out, FILE_MAX_PATH, "%s", p.c_str());
                return true;
            }
        }
    }
    return false;
}

int32_t MsgBoxAnswer(void*, const char* prompt, int32_t buttons, const char* title)
{
    // The low three bits choose the buttons and the rest is ignored: 36 & 7 is 4, which shows Yes
    // and No. Values other than 1, 3 and 4 show OK alone.
    const int32_t kind = buttons & 7;
    const uint32_t style = kind == 1 ? MB_OKCANCEL : kind == 3 ? MB_YESNOCANCEL : kind == 4 ? MB_YESNO : MB_OK;
    const std::string text = std::string(prompt).substr(0, MSGBOX_PROMPT_CHARS);
    const int32_t a = Msg_AskText(style, title, text.c_str());
    // Translates the answer into BASIC's result numbers: 1 OK, 2 Cancel, 6 Yes, 7 No. The
    // affirmative answer needs the button kind to tell Yes from OK.
    if (a == 1) return (kind == 3 || kind == 4) ? 6 : 1;
    if (a == 0) return 7;
    return 2;
}

// Runs inside InputBoxAnswer's modal call, which has set the three input fields beforehand. Only
// OK writes the answer; Cancel leaves the string with its default.
intptr_t InputBoxProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const char* title = s_basic.inputTitle;
        Win_SetWindowText(dlg, title && *title ? title : Shell_Caption());
        Win_SetDlgItemText(dlg, IDC_INPUT_PROMPT, s_basic.inputPrompt);
        // One less than the buffer read at OK, which leaves room for the terminating zero, so a
        // typed answer is not cut there.
        Win_SendDlgItemMessage(dlg, IDC_INPUT_ANSWER, EM_LIMITTEXT, INPUT_ANSWER_CHARS - 1, 0);
        Win_SetDlgItemText(dlg, IDC_INPUT_ANSWER, s_basic.inputAnswer->c_str());
        Dlg_FocusControl(dlg, IDC_INPUT_ANSWER);
        // By the dialog procedure convention, zero here keeps the focus that was just set instead
        // of moving it to the first control.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            char text[INPUT_ANSWER_CHARS] = {};
            Win_GetDlgItemText(dlg, IDC_INPUT_ANSWER, text, (int32_t)sizeof text);
            *s_basic.inputAnswer = text;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// InputBox: the answer field starts with the default; false when cancelled.
bool InputBoxAnswer(void*, const char* prompt, const char* title, std::string* answer)
{
    const char* outerPrompt = s_basic.inputPrompt;  // a box inside a box's run (nested scripts)
    const char* outerTitle = s_basic.inputTitle;
    std::string* outerAnswer = s_basic.inputAnswer;
    s_basic.inputPrompt = prompt;
    s_basic.inputTitle = title;
    s_basic.inputAnswer = answer;
    // Any result but IDOK counts as cancelled. The outer values are put back afterwards either
    // way, so that a box of the calling script finds its own pointers again.
    const bool ok = Dlg_Modal(Shell_MainWindow(), IDD_INPUT_BOX, InputBoxProc) == IDOK;
    s_basic.inputPrompt = outerPrompt;
    s_basic.inputTitle = outerTitle;
    s_basic.inputAnswer = outerAnswer;
    return ok;
}

// Handed to the engine as its stop test; without a hook the answer is false and the script runs
// on.
bool StopRequested(void*) { return s_basic.stop && s_basic.stop(); }

// The caller owns the context and frees it with Bas_FreeContext. Null means that creation failed
// or that the output or resolver was refused; a half-prepared context is freed here.
BasContext* NewContext()
{
    BasContext* c = nullptr;
    if (Bas_CreateContext("zub", &c) != BAS_OK) return nullptr;
    if (Bas_SetOutput(c, Api_PrintOutput, nullptr) != BAS_OK ||
        Bas_SetResolver(c, Api_ResolveName, nullptr) != BAS_OK) {
        Bas_FreeContext(c);
        return nullptr;
    }
    Bas_SetDialogs(c, MsgBoxAnswer, InputBoxAnswer, nullptr);
    Bas_SetStop(c, StopRequested, nullptr);
    // Running and compiling both set the tag from the function table's hash, so code saved and
    // code loaded are given the same tag as long as that hash stays the same.
    Bas_SetCodeTag(c, Api_TableHash());
    return c;
}

// Whether a file starts with the magic number of compiled code.
bool IsCompiledCode(const char* path)
{
    uint8_t head[4] = {};
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // The count goes along with the bytes because an empty or very short file fills only part of
    // head. A file that cannot be opened counts as source, and the source path then reports it.
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return Bas_IsCode(head, got);
}

std::string Lower(std::string text)
{
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 127 have where char is signed.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The name of a "Declare Function|Sub NAME Lib" line (Public or Private may stand before it), as
// spelled; empty for any other line.
std::string DeclaredName(const std::string& line)
{
    // Words are split at blanks and keywords compared without case. Only the name keeps its
    // spelling, less trailing type characters: "Private Declare Function Foo$ Lib" gives "Foo".
    std::istringstream in(line);
    std::string word, name;
    in >> word;
    if (Lower(word) == "public" || Lower(word) == "private") in >> word;
    if (Lower(word) != "declare") return "";
    in >> word;
    if (Lower(word) != "function" && Lower(word) != "sub") return "";
    in >> name;
    while (!name.empty() && std::strchr("%&!#$@", name.back())) name.pop_back();
    in >> word;
    // When the line ends early, word still holds "function" or "sub" from before, so the result is
    // empty.
    return Lower(word) == "lib" ? name : "";
}

// The header's text without the declarations the script makes itself, so that the script's own
// spelling is the one the resolver judges. An automation name spelled in a way the resolver does
// not take (the family letters, the fifth to seventh characters, keep their case) is refused here
// with a message, before anything runs.
bool HeaderForScript(const char* headerPath, const char* scriptPath, const char* shownPath, std::string* text)
{
    std::set<std::string> own;
    // This is the expanded copy, so declarations that came in through includes count as the
    // script's own. Messages show shownPath instead, the name the user knows.
    std::ifstream script(scriptPath);
    for (std::string line; std::getline(script, line);) {
        const std::string name = DeclaredName(line);
        if (name.empty()) continue;
        const std::string spelling = Api_TableSpelling(name.c_str());
        if (spelling.empty()) continue;  // not an automation name: nothing in the header to clash with
        BasHostFn fn = nullptr;
        intptr_t tag = 0;
        // Resolving serves only as a spelling test here; the function and tag it returns are
        // dropped.
        if (!Api_ResolveName(nullptr, name.c_str(), &fn, &tag)) {
            const std::string why = std::string(shownPath) + ": '" + name +
                                    "' is not the spelling of an automation function; declare it as " + spelling;
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_ERROR, why.c_str());
            return false;
        }
        // Kept in lower case so that a header declaration is left out even when the script spells
        // the same name in another case.
        own.insert(Lower(name));
    }
    std::ifstream header(headerPath);
    if (!header) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, headerPath);
        return false;
    }
    text->clear();
    for (std::string line; std::getline(header, line);) {
        const std::string name = DeclaredName(line);
        if (!name.empty() && own.count(Lower(name))) continue;
        *text += line;
        *text += '\n';
    }
    return true;
}

// Appends the prelude, the header and the expanded script; prints what fails.
bool AddSources(BasContext* c, const char* path, char* expanded, bool* haveExpanded)
{
    *haveExpanded = false;
    // The prelude and the header go in ahead of the script, which may use what they declare. Every
    // failure prints its own message, so callers need not add one.
    if (Bas_AppendText(c, PRELUDE, "BuiltIn") != BAS_OK) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, "BuiltIn");
        return false;
    }
    char header[FILE_MAX_PATH];
    // The header is looked for along PATH, whereas scripts and their includes use INCLUDE.
    if (!FindFile(HEADER_NAME, "PATH", header)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, HEADER_NAME);
        return false;
    }
    if (!Basic_ExpandIncludes(path, expanded, "$INCLUDE:")) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, path);
        return false;
    }
    *haveExpanded = true;
    // From here on a file exists at expanded. The failures below return without removing it,
    // because haveExpanded hands that duty to the caller.
    std::string headerText;
    if (!HeaderForScript(header, expanded, path, &headerText)) return false;
    if (Bas_AppendText(c, headerText.c_str(), HEADER_NAME) != BAS_OK) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, header);
        return false;
    }
    // The text is read from the temporary copy but given the script's own path as its name.
    if (Bas_AddFile(c, expanded, path) != BAS_OK) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, expanded);
        return false;
    }
    if (Bas_Compile(c) != BAS_OK) {
        // Two messages: the box says that compiling failed, and the second line carries the
        // engine's own error text.
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_COMPILE_ERRORS);
        Msg_Print(MSGF_ERROR, MSG_SCRIPT_ERROR, Bas_LastError(c));
        return false;
    }
    return true;
}

// The outermost run: outside a command frame it is one undo step named after the script.
void BeginOuterRun(const char* path)
{
    // A script closes once, after its end (whoever ran it closes it): the closing lines its calls
    // would print are left to that close.
    Msg_HoldClosingLines(true);
    if (s_basic.outerRun) s_basic.outerRun(true);
    // The hold and the hook come before this return because EndOuterRun undoes both without
    // asking. With no model there is nothing to journal, and inside a command no undo step of its
    // own is opened.
    if (!Api_ModelOpen() || Shell_CommandRunning()) return;
    const char* slash = std::strrchr(path, '/');
    char title[JOURNAL_TITLE_BYTES];
    std::snprintf(title, sizeof title, "%s ", slash ? slash + 1 : path);  // "Undoing x.bas Command."
    // Closes whatever journal step is open first, so that the script's changes do not join the
    // step before it.
    Journal_Close();
    Journal_BeginCommand(CMD_FILE_PROGRAM_RUN_SCRIPT, title);  // the undo step of a run outside a command
}

void EndOuterRun()
{
    Api_GeomRunEnded();
    // Lists made by scripts live until the outermost run ends, so a nested script can leave its
    // lists to the one that called it. Whether a model is open is asked afresh here, not
    // remembered from the start.
    if (Api_ModelOpen()) Db_DeleteAllSets(DBT_SCRIPT_LIST);
    if (s_basic.outerRun) s_basic.outerRun(false);
    Msg_HoldClosingLines(false);
}

}  // namespace

bool Basic_ScriptThere(const char* path, bool box)
{
    char there[FILE_MAX_PATH];
    // Only the existence matters; the path found is dropped and later steps search again. A null
    // path is reported as an empty name.
    if (path != nullptr && FindFile(path, "INCLUDE", there)) return true;
    Msg_Print(MSGF_REFUSAL | (box ? MSGF_BOX : 0), MSG_CANNOT_OPEN_FILE, path ? path : "", "Not Found");
    return false;
}

int32_t Basic_RunScript(const char* path)
{
    Install();
    if (!path) return BASIC_E_FAIL;
    // Depths 0 to 7 may start a run, so eight can be active at once. A script that runs itself
    // ends here instead of using up the stack.
    if (s_basic.runDepth >= MAX_NESTED_RUNS) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, path);
        return BASIC_E_FAIL;
    }
    // A script that is not there is said once, as such, and nothing else is tried.
    if (!Basic_ScriptThere(path, true)) return BASIC_E_FAIL;
    // Below this point the function has no early return: each failure only leaves result at
    // BASIC_E_FAIL. That keeps the depth count and the pair BeginOuterRun and EndOuterRun
    // balanced, so a new exit must not skip the end.
    if (s_basic.runDepth == 0) BeginOuterRun(path);
    ++s_basic.runDepth;
    int32_t result = BASIC_E_FAIL;
    BasContext* c = NewContext();
    if (!c) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SCRIPT_ENGINE);
    } else if (IsCompiledCode(path)) {
        if (std::strlen(path) >= FILE_MAX_PATH) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, path);
        else if (Bas_LoadCode(c, path) != BAS_OK) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, path);
            Msg_Print(MSGF_ERROR, MSG_SCRIPT_ERROR, Bas_LastError(c));
        } else if (Bas_Execute(c) == BAS_OK) result = 0;
        else Msg_Print(MSGF_ERROR, MSG_SCRIPT_ERROR, Bas_LastError(c));
    } else {
        char expanded[FILE_MAX_PATH] = {};
        bool haveExpanded = false;
        if (AddSources(c, path, expanded, &haveExpanded)) {
            if (!Bas_HasWork(c)) Msg_Print(MSGF_ERROR, MSG_SCRIPT_NOTHING_TO_RUN, path);  // said, not silent
            else if (Bas_Execute(c) == BAS_OK) result = 0;
            else Msg_Print(MSGF_ERROR, MSG_SCRIPT_ERROR, Bas_LastError(c));
        }
        // Removed whether the script compiled, ran or failed, but only if the expansion reported a
        // file.
        if (haveExpanded) std::remove(expanded);
    }
    Bas_FreeContext(c);
    --s_basic.runDepth;
    if (s_basic.runDepth == 0) EndOuterRun();
    return result;
}

int32_t Basic_CompileScript(const char* path)
{
    // Compiling executes no script, so it leaves the run depth, the undo step and the outer-run
    // hook alone.
    Install();
    if (!path) return BASIC_E_FAIL;
    // The target: everything from the file name's first point replaced by ".bax".
    std::string target = path;
    const size_t slash = target.rfind('/');
    // The search starts after the last slash so that a point in a folder name is left alone:
    // "/a/b.c/run.v2.bas" becomes "/a/b.c/run.bax". A name without a point just gets the ending.
    const size_t dot = target.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot != std::string::npos) target.erase(dot);
    target += ".bax";
    if (target.size() >= FILE_MAX_PATH) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, path);
        return BASIC_E_FAIL;
    }
    int32_t result = BASIC_E_FAIL;
    BasContext* c = NewContext();
    if (!c) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SCRIPT_ENGINE);
        return result;
    }
    char expanded[FILE_MAX_PATH] = {};
    bool haveExpanded = false;
    if (AddSources(c, path, expanded, &haveExpanded) && Bas_SaveCode(c, target.c_str()) == BAS_OK) {
        result = 0;
        Msg_Print(MSGF_HILITE, MSG_SCRIPT_COMPILED, target.c_str());
    }
    if (haveExpanded) std::remove(expanded);
    Bas_FreeContext(c);
    return result;
}

namespace {

// An expanded copy is "BAS.<process>.XXXXXX" in TMPDIR: the copies of processes that no longer run
// (a run killed before it could remove its copy) are removed by the first expansion of a later one.
void RemoveCopiesOfEndedRuns(const char* folder)
{
    // The names are collected first and the files deleted afterwards, so the folder does not
    // change while it is being listed.
    std::vector<std::string> names;
    Sys_ListFolder(
        folder, [](const char* name, void* list) { static_cast<std::vector<std::string>*>(list)->push_back(name); },
        &names);
    for (const std::string& name : names) {
        if (name.compare(0, 4, "BAS.") != 0) continue;
        const size_t dot = name.find('.', 4);
        // Point 4 would mean no process number, and past 13 one of more than nine digits.
        // "BAS.1234.abcdef" has its point at 8 and a length of 15, which is 8 + 7: the point and
        // six characters from mkstemp.
        if (dot == std::string::npos || dot == 4 || dot > 13 || name.size() != dot + 7) continue;
        if (name.find_first_not_of("0123456789", 4) != dot) continue;
        const std::string path = std::string(folder) + "/" + name;
        // atoll stops at the second point and so reads just the number. Folders and other special
        // entries with a matching name are kept.
        if (Sys_ProcessIsGone(std::atoll(name.c_str() + 4)) && Sys_PathKind(path.c_str()) == SYS_KIND_REGULAR)
            Sys_DeleteFile(path.c_str());
    }
}

}  // namespace

void Basic_RemoveCopiesOfEndedRuns()
{
    const char* tmp = std::getenv("TMPDIR");
    // Set here rather than in the expansion, so that an early call from outside also spares the
    // first expansion the sweep.
    s_basic.copiesSwept = true;
    RemoveCopiesOfEndedRuns(tmp && *tmp ? tmp : "/tmp");
}

// Writes one flat text in which each include line is replaced by the named file. On true, a file
// exists at expanded and the caller must remove it; on false, nothing is left behind. The buffer
// must hold FILE_MAX_PATH bytes.
bool Basic_ExpandIncludes(const char* path, char* expanded, const char* keyword)
{
    const char* tmp = std::getenv("TMPDIR");
    const char* folder = tmp && *tmp ? tmp : "/tmp";
    if (!s_basic.copiesSwept) Basic_RemoveCopiesOfEndedRuns();
    // The process number is what later lets the sweep tell whether the copy's owner still runs.
    // mkstemp replaces the six X's and creates the file in one step, so two runs cannot get the
    // same name.
    std::snprintf(expanded, FILE_MAX_PATH, "%s/BAS.%ld.XXXXXX", folder, static_cast<long>(getpid()));
    const int fd = mkstemp(expanded);
    if (fd < 0) return false;
    FILE* out = fdopen(fd, "wb");
    if (!out) {
        close(fd);
        std::remove(expanded);
        return false;
    }
    // A stack in place of recursion: each entry remembers a file's name and where to go on
    // reading. Only the file at the current level is open, since going deeper closes it and coming
    // back opens it again.
    struct Level {
        std::string name;
        long offset;
    };
    Level levels[MAX_INCLUDE_LEVELS];
    int32_t level = 0;
    levels[0] = {path, 0};
    const size_t klen = std::strlen(keyword);
    size_t written = 0;
    for (;;) {
        char found[FILE_MAX_PATH];
        if (!FindFile(levels[level].name.c_str(), "INCLUDE", found)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, levels[level].name.c_str(), "Not Found");
            std::fclose(out);
            return true;
        }
        FILE* in = std::fopen(found, "rb");
        if (!in) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, found, "Can not Open");
            std::fclose(out);
            return true;
        }
        // Zero for a file just entered; otherwise the position after its include line, so that
        // line is not read a second time.
        std::fseek(in, levels[level].offset, SEEK_SET);
        bool deeper = false;
        std::string line;
        int ch;
        for (;;) {
            line.clear();
            bool any = false;
            while ((ch = std::fgetc(in)) != EOF) {
                any = true;
                if (ch == '\n') break;
                line += (char)ch;
                // A NUL byte or a line longer than any expanded script: the file is no script text
                // (a GiB of zeros is refused at its first byte, not read whole).
                if (ch == '\0' || line.size() > MAX_EXPANDED) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, found, "it is not script text");
                    std::fclose(in);
                    std::fclose(out);
                    std::remove(expanded);
                    return false;
                }
            }
            // Tells the end of the file from an empty line, which has read at least its newline. A
            // last line without a newline is still handled and gets one in the copy.
            if (!any) break;
            // Files with CR LF line ends come out with LF alone.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The keyword must begin in the first column, in any case. A line with blanks before
            // it is copied as ordinary text.
            bool isInclude = line.size() >= klen;
            for (size_t k = 0; isInclude && k < klen; ++k)
                if (std::toupper((unsigned char)line[k]) != std::toupper((unsigned char)keyword[k])) isInclude = false;
            if (!isInclude) {
                written += line.size() + 1;
                if (written > MAX_EXPANDED) {  // includes repeated at every level multiply
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_INCLUDES_TOO_DEEP);
                    std::fclose(in);
                    std::fclose(out);
                    std::remove(expanded);
                    return false;
                }
                std::fputs(line.c_str(), out);
                std::fputc('\n', out);
                continue;
            }
            levels[level].offset = std::ftell(in);
            // The script itself is level 0, so nine includes may be nested below it. This is also
            // what ends a file that includes itself.
            if (level + 1 >= MAX_INCLUDE_LEVELS) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_INCLUDES_TOO_DEEP);
                std::fclose(in);
                std::fclose(out);
                std::remove(expanded);
                return false;
            }
            std::string name = line.substr(klen);
            for (char& x : name)
                if (x == '"' || x == '<' || x == '>') x = ' ';
            // Quotes and angle brackets are blanks by now, so trimming leaves the bare name: after
            // the keyword, ' "a b.bas"' gives 'a b.bas', with its inner blank kept.
            const size_t b = name.find_first_not_of(" \t");
            const size_t e = name.find_last_not_of(" \t");
            name = b == std::string::npos ? std::string() : name.substr(b, e - b + 1);
            levels[++level] = {name, 0};
            deeper = true;
            break;
        }
        std::fclose(in);
        if (deeper) continue;
        if (level == 0) {
            std::fclose(out);
            return true;
        }
        // The include's text ends with an extra newline, then the loop reopens the including file
        // at its saved offset.
        std::fputc('\n', out);
        levels[level].offset = 0;
        --level;
    }
}

bool Basic_RunScriptCmd(HWND owner)
{
    char path[FILE_MAX_PATH] = "*.BAS";
    // False means only that no file was chosen; a script that failed has printed its messages and
    // the command still returns true.
    if (!Dlg_ChooseFile(owner, path, "*.BAS", 21829, 0, 22606, DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr))
        return false;
    Basic_RunScript(path);
    return true;
}

bool Basic_CompileScriptCmd(HWND owner)
{
    char path[FILE_MAX_PATH] = "*.BAS";
    if (!Dlg_ChooseFile(owner, path, "*.BAS", 22605, 0, 21830, DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr))
        return false;
    Basic_CompileScript(path);
    // Compiling does not pass through EndOuterRun, so the script lists are cleared here.
    if (Api_ModelOpen()) Db_DeleteAllSets(DBT_SCRIPT_LIST);
    return true;
}

bool Basic_EditScriptCmd(HWND)
{
    // The editor is the user's $VISUAL, started from an argument vector without waiting.
    const char* visual = std::getenv("VISUAL");
    if (!visual || !*visual) return true;
    char program[FILE_MAX_PATH];
    if (!Proc_FindProgram(visual, program, sizeof program)) return true;
    // The vector holds the program alone: no script name is passed, and no shell takes part in the
    // start.
    const char* argv[] = {program, nullptr};
    ProcId id = PROC_NONE;
    if (Proc_Start(argv, &id) != 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_EDITOR, program);
        return true;
    }
    Proc_Detach(id);
    return true;
}

// The editor sends a path one character per message. Request 1 registers its window and 3 clears
// it. Under request 2, value 1 empties the path, 0 runs it and any other value appends its low
// byte. So "a.b" takes five messages: 1, 'a', '.', 'b', 0.
uint8_t Basic_ScriptFromMessages(WPARAM request, LPARAM value)
{
    switch (request) {
    case 1: s_basic.editor = (uint32_t)value; return 1;
    case 3: s_basic.editor = 0; return 1;
    case 2: {
        // Zero tells the sender that nothing was taken. It refuses characters as well as the start
        // of a run.
        if (Shell_CommandRunning()) return 0;
        if (value == 0) {
            if (s_basic.editorOverflow) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_LOAD_FAILED, s_basic.editorPath);  // the path was cut
                return 1;
            }
            // The run works on its own copy, so characters that arrive meanwhile cannot change the
            // path under it.
            char path[EDITOR_PATH];
            std::memcpy(path, s_basic.editorPath, sizeof path);
            Basic_RunScript(path);
        } else if (value == 1) {
            // Clearing the whole buffer keeps a zero after the last character, which the append
            // below relies on to find the end with strlen.
            std::memset(s_basic.editorPath, 0, sizeof s_basic.editorPath);
            s_basic.editorOverflow = false;
        } else {
            const size_t len = std::strlen(s_basic.editorPath);
            // At most 259 characters are kept. One more sets the overflow flag, and the run is
            // then refused rather than started with a shortened path; the flag lasts until the
            // next value 1.
            if (len < EDITOR_PATH - 1) s_basic.editorPath[len] = (char)(value & 0xff);
            else s_basic.editorOverflow = true;
        }
        return 1;
    }
    default: return 1;
    }
}

uint32_t Basic_EditorWindow() { return s_basic.editor; }

void Basic_SetStopHook(bool (*stop)(), void (*outerRun)(bool running))
{
    // Replaces both hooks at once. Set them between runs: outerRun gets true at the start and
    // false at the end of the outermost run, and a change in between would split that pair over
    // two hooks.
    s_basic.stop = stop;
    s_basic.outerRun = outerRun;
}

// A survey of the dialogs the menus' commands open, each command run headless by a program
// file of its own on a model that holds a little of everything, its questions answered by their
// defaults: the first dialog a command opens (and the one its OK leads to) must be listed in
// docs/DIALOG_CONTROLS.md, take the focus token of every control listed there and then Cancel,
// and take OK; and each push button of a first dialog, pressed, leaves the dialog to its Cancel.
// A dialog that refuses is named with the command, the tokens and what the run said.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/cmd_table.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

extern char** environ;

namespace dialog_survey {

constexpr const char* END_WORD = "survey end";
constexpr int RUN_LIMIT_SECONDS = 60;
constexpr size_t RUNS_AT_ONCE = 4;
constexpr size_t BOXES_AT_MOST = 10;
constexpr int OK_STEPS = 4;  // the most steps of one dialog a command takes (three angles' points)

struct SurveyRun {
    int32_t command = 0;
    std::string program;  // the program file's text
    std::string folder;
    pid_t pid = -1;
    time_t started = 0;
    int status = -1;  // exit status; 128 + 9 when it was killed at its limit
    std::string out, err;
};

// Every run in a folder of its own with a copy of the model, a few at once. The children are
// started by posix_spawn with their whole environment made before, so that nothing runs between
// the fork and the exec of a child while other children are being started.
void RunAll(std::vector<SurveyRun>& runs, const std::string& root, const std::string& model)
{
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
    size_t next = 0, running = 0;
    std::map<pid_t, size_t> byPid;
    while (next < runs.size() || running > 0) {
        while (next < runs.size() && running < RUNS_AT_ONCE) {
            SurveyRun& r = runs[next];
            r.folder = root + "/run" + std::to_string(next);
            std::filesystem::create_directories(r.folder);
            std::filesystem::copy_file(model, r.folder + "/m.mod");
            std::ofstream(r.folder + "/p.prg") << r.program;
            std::vector<std::string> env = {"TARKO_HEADLESS=1", "TEMP=" + r.folder, "TMPDIR=" + r.folder,
                                            "HOME=" + r.folder,
                                            "XDG_CONFIG_HOME=" + r.folder + "/.config"};
            for (char** e = environ; *e != nullptr; ++e) {
                const std::string word(*e);
                const std::string name = word.substr(0, word.find('='));
                if (name != "TARKO_HEADLESS" && name != "TEMP" && name != "TMPDIR" && name != "HOME" &&
                    name != "XDG_CONFIG_HOME")
                    env.push_back(word);
            }
            std::vector<char*> envp;
            for (std::string& e : env) envp.push_back(e.data());
            envp.push_back(nullptr);
            const std::string out = r.folder + "/out", err = r.folder + "/err";
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const std::string modelWord = r.folder + "/m.mod", programWord = r.folder + "/p.prg";
            char* argv[] = {const_cast<char*>(tarko.c_str()), const_cast<char*>(modelWord.c_str()),
                            const_cast<char*>("-P"), const_cast<char*>(programWord.c_str()), nullptr};
            // The program's folder is the run's: its relative names (back-up models) land there.
            const std::string here = std::filesystem::current_path().string();
            std::filesystem::current_path(r.folder);
            const int spawned = posix_spawn(&r.pid, tarko.c_str(), &actions, nullptr, argv, envp.data());
            std::filesystem::current_path(here);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
                r.pid = -1;
                r.err = "cannot start " + tarko;
            } else {
                r.started = time(nullptr);
                byPid[r.pid] = next;
                running++;
            }
            next++;
        }
        if (running == 0) continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done <= 0) {
            for (const auto& [pid, index] : byPid)
                if (time(nullptr) - runs[index].started > RUN_LIMIT_SECONDS) kill(pid, SIGKILL);
            usleep(2000);
            continue;
        }
        const auto found = byPid.find(done);
        if (found == byPid.end()) continue;
        SurveyRun& r = runs[found->second];
        byPid.erase(found);
        running--;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadTextFile(r.folder + "/out");
        r.err = ReadTextFile(r.folder + "/err");
        std::filesystem::remove_all(r.folder);
    }
}

struct ListedControl {
    int32_t id;
    std::string kind;  // PUSHBUTTON, EDITTEXT ...
};

// The controls of every dialog of docs/DIALOG_CONTROLS.md by its number or name.
std::map<std::string, std::vector<ListedControl>> ListedControls()
{
    const std::string page = ReadTextFile(std::string(TARKO_FIXTURES) + "/../../docs/DIALOG_CONTROLS.md");
    std::map<std::string, std::vector<ListedControl>> dialogs;
    std::istringstream lines(page);
    std::string line, current;
    const std::regex head("^## (\\S+) .*"), row("^\\| (\\d+) \\| (\\w+) \\|.*");
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, head)) {
            current = m[1];
            dialogs[current];
        } else if (!current.empty() && std::regex_match(line, m, row)) {
            dialogs[current].push_back({std::stoi(m[1]), m[2]});
        }
    }
    return dialogs;
}

// The dialogs a run left to the headless answer, in order, by number or name ("44",
// "PrintSetupDialog", "FileDialog" for every file dialog); message boxes are not among them.
std::vector<std::string> UnansweredDialogs(const std::string& err)
{
    std::vector<std::string> names;
    const std::regex line("headless: no input left for (file |folder )?dialog (\\S+?):? ");
    for (auto it = std::sregex_iterator(err.begin(), err.end(), line); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1];
        names.push_back(kind == "file " ? "FileDialog" : kind == "folder " ? "FolderDialog" : (*it)[2].str());
    }
    return names;
}

// A file dialog's OK with no name typed waits for one, as it should.
bool WantsAName(const std::string& dialog) { return dialog == "FileDialog" || dialog == "FolderDialog"; }

std::string Program(int32_t command, const std::string& answers)
{
    return "{~" + std::to_string(command) + "}\n#OPT(CR)\n#OPT(CR)\n" + answers + "\n#ECHO(" + END_WORD + ")\n";
}

std::string FocusTokens(const std::vector<ListedControl>& controls)
{
    std::string tokens;
    for (const ListedControl& c : controls) tokens += "<@" + std::to_string(c.id) + ">";
    return tokens;
}

// How many message boxes a run left to the headless answer: a dialog that asks again each time
// its box gives the focus back keeps the run going for as long as it is let.
size_t BoxesAnswered(const std::string& err)
{
    size_t count = 0;
    for (size_t at = err.find("no input left for message box"); at != std::string::npos;
         at = err.find("no input left for message box", at + 1))
        count++;
    return count;
}

std::string Said(const SurveyRun& r)
{
    constexpr size_t SHOWN = 3000;
    return "program file: " + r.program + "exit status " + std::to_string(r.status) + "\nout:\n" +
           r.out.substr(0, SHOWN) + "err:\n" + r.err.substr(0, SHOWN);
}

// A run ends by itself, without a storm of questions.
void ExpectEnded(const SurveyRun& r)
{
    EXPECT_NE(r.status, 128 + SIGKILL) << "the run did not end\n" << Said(r);
    EXPECT_LE(BoxesAnswered(r.err), BOXES_AT_MOST) << "the dialog asks again and again\n" << Said(r);
}

// The messages a run printed after its command's own title line and before the end word: what
// the command did once its dialog was answered.
std::string PrintedAfterTitle(const std::string& out)
{
    const size_t ready = out.find("Ready.\n");
    size_t from = ready == std::string::npos ? 0 : out.find('\n', ready + 7);
    from = from == std::string::npos ? out.size() : from + 1;
    const size_t end = out.find(END_WORD, from);
    return out.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The commands of every menu (the menu bar, the pop-up menus of the windows), each once.
std::vector<int32_t> MenuCommands()
{
    std::vector<int32_t> ids;
    std::set<int32_t> seen;
    const CmdRow* rows = Cmd_TableRows();
    for (int32_t i = 0; i < Cmd_TableRowCount(); ++i) {
        const CmdRow& r = rows[i];
        if (r.menu == CMD_MENU_NONE || (r.flags & CMDF_POPUP) || r.id == 0 || r.run == nullptr) continue;
        if (r.id == CMD_FILE_EXIT) continue;  // ends the run before the dialogs are reached
        if (seen.insert(r.id).second) ids.push_back(r.id);
    }
    return ids;
}

TEST(DialogSurveyEndToEnd, EveryMenuDialogTakesFocusTokensCancelAndOk)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("dialog_survey.txt", dir.File("survey.mod")), "");
    const std::map<std::string, std::vector<ListedControl>> listed = ListedControls();
    ASSERT_GT(listed.size(), 300u);
    const std::vector<int32_t> commands = MenuCommands();
    ASSERT_GT(commands.size(), 650u);

    // Which dialog each command opens first: the one left to the headless answer.
    std::vector<SurveyRun> first;
    for (int32_t c : commands) first.push_back({c, Program(c, "")});
    RunAll(first, dir.path, dir.File("survey.mod"));
    std::map<int32_t, std::string> opens;
    for (const SurveyRun& r : first) {
        SCOPED_TRACE("command " + std::to_string(r.command));
        ExpectEnded(r);
        const std::vector<std::string> left = UnansweredDialogs(r.err);
        if (!left.empty()) opens[r.command] = left.front();
    }
    ASSERT_GT(opens.size(), 300u);

    // Focus to every listed control, then Cancel; and OK.
    std::vector<SurveyRun> answered;
    for (const auto& [c, dialog] : opens) {
        const auto controls = listed.find(dialog);
        if (controls == listed.end()) {
            ADD_FAILURE() << "command " << c << " opens dialog " << dialog << ", which docs/DIALOG_CONTROLS.md lacks";
            continue;
        }
        answered.push_back({c, Program(c, FocusTokens(controls->second) + "<ESC>")});
        if (!WantsAName(dialog)) answered.push_back({c, Program(c, "<OK>")});
    }
    RunAll(answered, dir.path, dir.File("survey.mod"));
    std::vector<SurveyRun> second, steps;
    int32_t dialogsAfterOk = 0;
    for (const SurveyRun& r : answered) {
        const std::string& dialog = opens[r.command];
        const std::vector<std::string> left = UnansweredDialogs(r.err);
        const bool byOk = r.program.find("<OK>") != std::string::npos;
        SCOPED_TRACE("command " + std::to_string(r.command) + ", dialog " + dialog);
        ExpectEnded(r);
        EXPECT_EQ(r.out.find("Unable to set focus to control"), std::string::npos) << Said(r);
        EXPECT_EQ(r.out.find("Invalid Program File Command"), std::string::npos) << Said(r);
        const bool boxAnswered = r.err.find("no input left for message box") != std::string::npos;
        if (!byOk) {
            // Cancel ends the command or steps back to a dialog before (or asks first); it never
            // leaves this one up.
            EXPECT_TRUE(left.empty() || left.front() != dialog || boxAnswered) << "Cancel was refused\n" << Said(r);
            continue;
        }
        // OK may be refused for the default values with a message (a blank field), and a creating
        // command opens its dialog again for the next one; otherwise its dialog must go, or come
        // again for the command's next step (a rectangle's second corner): OK a few times more
        // ends those.
        const bool again = !left.empty() && left.front() == dialog;
        const bool told = boxAnswered || !PrintedAfterTitle(r.out).empty();
        if (again && !told && !Cmd_IsRepeating(r.command)) {
            std::string oks;
            for (int k = 0; k < OK_STEPS; ++k) oks += "<OK>\n#OPT(CR)\n";
            steps.push_back({r.command, Program(r.command, oks)});
        }
        if (!left.empty() && !again && listed.count(left.front()) != 0) {
            // The dialog OK leads to takes the focus tokens of its controls too.
            dialogsAfterOk++;
            second.push_back({r.command, Program(r.command, "<OK>\n#OPT(CR)\n#OPT(CR)\n" +
                                                                FocusTokens(listed.at(left.front())) + "<ESC>")});
        }
    }
    EXPECT_GT(dialogsAfterOk, 50);
    RunAll(steps, dir.path, dir.File("survey.mod"));
    for (const SurveyRun& r : steps) {
        ExpectEnded(r);
        const std::vector<std::string> left = UnansweredDialogs(r.err);
        EXPECT_TRUE(left.empty() || left.front() != opens[r.command] ||
                    r.err.find("no input left for message box") != std::string::npos ||
                    !PrintedAfterTitle(r.out).empty())
            << "command " << r.command << ", dialog " << opens[r.command] << ": OK was refused\n"
            << Said(r);
    }
    RunAll(second, dir.path, dir.File("survey.mod"));
    for (const SurveyRun& r : second) {
        SCOPED_TRACE("command " + std::to_string(r.command) + ", the dialog after OK");
        ExpectEnded(r);
        EXPECT_EQ(r.out.find("Unable to set focus to control"), std::string::npos) << Said(r);
    }

    // Every push button of each first dialog (reached by one command), then Cancel twice: for the
    // dialog the button may open and for this one. Keys still reach the dialog when the button
    // disabled itself and the focus with it.
    std::vector<SurveyRun> pushed;
    std::set<std::string> dialogsPushed;
    for (const auto& [c, dialog] : opens) {
        if (WantsAName(dialog) || !dialogsPushed.insert(dialog).second || listed.count(dialog) == 0) continue;
        for (const ListedControl& b : listed.at(dialog))
            if (b.kind == "PUSHBUTTON" && b.id != 1 && b.id != 2)
                pushed.push_back({c, Program(c, "<@" + std::to_string(b.id) + "><PUSH>\n#OPT(CR)\n<ESC>\n#OPT(CR)\n<ESC>")});
    }
    EXPECT_GT(pushed.size(), 150u);
    RunAll(pushed, dir.path, dir.File("survey.mod"));
    for (const SurveyRun& r : pushed) {
        SCOPED_TRACE("command " + std::to_string(r.command) + ", dialog " + opens[r.command] + ", a button pushed");
        ExpectEnded(r);
        EXPECT_EQ(r.out.find("Unable to set focus to control"), std::string::npos) << Said(r);
        EXPECT_EQ(r.out.find("Invalid Program File Command"), std::string::npos) << Said(r);
        EXPECT_TRUE(UnansweredDialogs(r.err).empty()) << "Cancel did not reach the dialog\n" << Said(r);
    }
}

}  // namespace dialog_survey

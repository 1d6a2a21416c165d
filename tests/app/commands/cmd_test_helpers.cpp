/*
 * Gives a test a temporary folder that serves as current folder and TEMP, and starts and stops the
 * program inside the test process. CmdStartProgram writes its ini file into that folder, so the
 * CmdTestFolder must be created first and outlive the run. Current folder and TEMP belong to the
 * whole process, so tests using them cannot run side by side in threads.
 */
#include "tests/app/commands/cmd_test_helpers.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "core/msg/message_output.h"
#include "app/shutdown.h"
#include "platform/win/win.h"

CmdTestFolder::CmdTestFolder()
{
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/tarko_cmd_XXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made != nullptr ? made : "/tmp";
    char cwd[1024];
    if (getcwd(cwd, sizeof cwd) != nullptr) oldCwd = cwd;
    if (chdir(path.c_str()) != 0) std::perror("chdir");
    setenv("TEMP", path.c_str(), 1);
}

CmdTestFolder::~CmdTestFolder()
{
    unsetenv("TEMP");
    if (!oldCwd.empty() && chdir(oldCwd.c_str()) != 0) std::perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void CmdWriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

std::string CmdReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool CmdFileExists(const std::string& path) { return std::filesystem::exists(path); }

bool CmdStartProgram(const CmdTestFolder& dir, const std::string& ini, const std::vector<std::string>& words)
{
    App_ResetSession();
    Msg_SetConsoleEcho(false);
    CmdWriteFile(dir.File("TARKO.INI"), ini);
    std::vector<const char*> argv{"tarko"};
    // These pointers borrow from words and hold only while words lives unchanged.
    for (const std::string& w : words) argv.push_back(w.c_str());
    return App_RegisterClasses() && App_InitInstance(static_cast<int32_t>(argv.size()), argv.data(), SW_SHOWMAXIMIZED);
}

void CmdStopProgram()
{
    App_DiscardModel();
    App_ResetSession();
}

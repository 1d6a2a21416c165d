// The hook check (tools/check_hooks.py): every hook entry of the tiers below the shell is reached
// from start-up in this tree, and an entry that nothing installs is named.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct HookCheckRun {
    int status = -1;
    std::string out;
};

HookCheckRun CheckHooks(const std::string& root)
{
    const std::string cmd =
        "/usr/bin/python3 '" + std::string(TARKO_SOURCE_DIR) + "/tools/check_hooks.py' '" + root + "' 2>&1";
    HookCheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(CheckHooks, StartUpInstallsEveryHookOfTheLowerTiers)
{
    const HookCheckRun r = CheckHooks(TARKO_SOURCE_DIR);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("0 hooks not installed"), std::string::npos) << r.out;
}

TEST(CheckHooks, NamesAnEntryThatOnlyItsOwnFileCalls)
{
    const fs::path root = fs::temp_directory_path() / ("tarko_hooks_" + std::to_string(::getpid()));
    fs::create_directories(root / "views");
    fs::create_directories(root / "app");
    std::ofstream(root / "views/paint.h") << "void Paint_SetDoneHook(void (*hook)());\n"
                                             "void Paint_InstallSinks();\n";
    std::ofstream(root / "views/paint.cpp") << "void Paint_SetDoneHook(void (*hook)()) {}\n"
                                               "void Paint_InstallSinks() { Paint_SetDoneHook(nullptr); }\n";
    std::ofstream(root / "app/start.cpp") << "void App_Start() {}\n";
    HookCheckRun r = CheckHooks(root.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Paint_InstallSinks (views/paint.h)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 hooks not installed"), std::string::npos) << r.out;
    // Once the shell calls the installer, the entry it calls in turn is reached as well.
    std::ofstream(root / "app/start.cpp") << "void App_Start() { Paint_InstallSinks(); }\n";
    r = CheckHooks(root.string());
    EXPECT_EQ(r.status, 0) << r.out;
    std::error_code ec;
    fs::remove_all(root, ec);
}

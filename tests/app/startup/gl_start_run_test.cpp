// The built program loads the OpenGL module from its own folder at start-up, whatever the case of
// its file name, and runs on without OpenGL when the module is not there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/startup/startup_helpers.h"

namespace {

const char* kNoModule =
    "Unable to Load OpenGL Module. Either you do not have, or have not installed this optional module.";

TEST(GlStartRun, TheModuleBesideTheProgramLoadsAndAMissingOneIsReported)
{
    TempFolder dir;
    WriteTextFile(dir.File("gl_start.prg"), "#ECHO(started)\r\n");
    TarkoRun run = RunTarko(dir.path, {"tri.mod", "-P", "gl_start.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Loading OpenGL Module..."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(kNoModule), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("started"), std::string::npos) << run.out;

    // Copies of the program: one beside the module under another case, one beside a renamed module.
    namespace fs = std::filesystem;
    TempFolder upper, renamed;
    const std::string program = std::string(TARKO_BINARY_DIR) + "/tarko";
    const std::string module = std::string(TARKO_BINARY_DIR) + "/vitrel11.so";
    fs::copy_file(program, upper.File("tarko"));
    ASSERT_EQ(link(upper.File("tarko").c_str(), renamed.File("tarko").c_str()), 0);
    fs::copy_file(module, upper.File("VITREL11.SO"));
    fs::copy_file(module, renamed.File("vitrel11.so.off"));
    for (const TempFolder* folder : {&upper, &renamed}) {
        WriteTextFile(folder->File("gl_start.prg"), "#ECHO(started)\r\n");
        run = RunBuiltProgram(folder->File("tarko"), folder->path, {"tri.mod", "-P", "gl_start.prg"});
        EXPECT_NE(run.out.find("Loading OpenGL Module..."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("started"), std::string::npos) << run.out;
        const bool missing = folder == &renamed;
        EXPECT_EQ(run.out.find(kNoModule) != std::string::npos, missing) << run.out;
        // The message is an error: a headless run reports it in its exit status.
        EXPECT_EQ(run.status, missing ? 2 : 0) << run.out << run.err;
    }
}

}  // namespace

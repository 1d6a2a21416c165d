// A program that a program file waits for (#EXECW) and that ends in failure is named in the
// messages, and a headless run's exit status is 2 after it; one that succeeds leaves it 0.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace prg_exec_status {

TEST(PrgExecStatusEndToEnd, AFailingProgramWaitedForIsAnErrorOfTheRun)
{
    const struct {
        const char* command;
        int status;
        bool named;
    } cases[] = {{"/bin/true", 0, false}, {"/bin/sh -c \\\"exit 3\\\"", 2, true}};
    for (const auto& c : cases) {
        TempFolder dir;
        std::ofstream(dir.File("wait.prg")) << "#EXECW(0, \"" << c.command << "\")\n#ECHO(after)\n";
        const TarkoRun run = RunTarko(dir.path, {"-P", "wait.prg"});
        EXPECT_EQ(run.status, c.status) << c.command << run.out << run.err;
        EXPECT_NE(run.out.find("after"), std::string::npos) << c.command << run.out;
        EXPECT_EQ(run.out.find("ended with exit status 3") != std::string::npos, c.named) << c.command << run.out;
    }
}

}  // namespace prg_exec_status

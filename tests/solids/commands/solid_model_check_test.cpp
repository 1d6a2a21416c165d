// A model with solids passes the model check as saved: the reference counters that a primitive, a
// Boolean and a STEP import write are the ones Update Database recounts (a solid edge counts its
// end points on both sides), and a rebuild changes none of them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string SOLID_CHECK_BIN = TARKO_BINARY_DIR;

TarkoRun Dbtool(const TempFolder& dir, const std::vector<std::string>& args)
{
    return RunBuiltProgram(SOLID_CHECK_BIN + "/tools/dbtool", dir.path, args);
}
}  // namespace

TEST(SolidModelCheck, SavedSolidsPassTheCheckBeforeAndAfterARebuild)
{
    const struct {
        const char* what;
        const char* program;
    } CASES[] = {
        {"block", "{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n"},
        // The block less a radial pattern of four cylinders.
        {"boolean",
         "{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n"
         "{ESP}<@14103><SP><@14201><SP><@10171>1.5<@10172>2<@14003><SP><@10501>0.25<@10503>1"
         "<@12005><PUSH><@14003><SP><@10171>1<@10172>2<@11403>4<@10503>360<OK><OK>\n"},
        {"step import", "{FIG}box.step<OK><@10002>1<OK>#OPT(Y)\n"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {xchg_test::SCRIPT, "make", dir.path}).status, 0);
        std::ofstream(dir.File("empty.txt")) << "";
        ASSERT_EQ(Dbtool(dir, {"load", "m.mod", "empty.txt"}).status, 0);
        std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n" << c.program << "{FS}\n#ECHO(made)\n";
        TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_NE(run.out.find("made"), std::string::npos) << run.out;
        const TarkoRun fresh = Dbtool(dir, {"check", "m.mod"});
        EXPECT_EQ(fresh.status, 0) << fresh.out << fresh.err;

        // File Rebuild (compacting) and saved again: still clean, no counter moved.
        std::ofstream(dir.File("rebuild.prg")) << "#DELAY(1)\n{~1023}#OPT(Y)\n{FS}\n#ECHO(rebuilt)\n";
        run = RunTarko(dir.path, {"m.mod", "-P", "rebuild.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Database Update Completed. No Errors."), std::string::npos) << run.out;
        const TarkoRun rebuilt = Dbtool(dir, {"check", "m.mod"});
        EXPECT_EQ(rebuilt.status, 0) << rebuilt.out << rebuilt.err;
    }
}

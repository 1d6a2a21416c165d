// Tools, Text headless from a program file: a view text takes its origin from the Select View
// Position dialog (X and Y in percent of the view), and List, Tools, Text shows it back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kViewText = R"($ a view text at a quarter across and three quarters down
{~1219}<@14201><ON><@11401>Corner note<OK><@11601>25<@11602>75<OK><Esc>
{~1556}<A-S><OK>
{FS}
)";

TEST(ViewTextProgram, ViewTextIsPlacedThroughTheViewPositionDialog)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Texts\"\n", dir.File("scratch.mod")), "");
    std::ofstream(dir.File("text.prg")) << kViewText;
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "text.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const size_t at = run.out.find("Text Position     (Screen)");
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_NE(line.find("X= 25."), std::string::npos) << line;
    EXPECT_NE(line.find("Y= 75."), std::string::npos) << line;
}

}  // namespace

// Element tables of a listing that the reader recognises by their kind (forces, strains) but has
// no reader for, among them titles closed by the element name in parentheses: each is named once
// with its count at the end of the read, through nasread as a user runs it, as a loss (status 2);
// a table that holds no results (a model summary) is named as a note (status 0); the tables it
// reads are not named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kUnreadNasread = std::string(TARKO_BINARY_DIR) + "/tools/nasread";
const std::string kUnreadPlate = Shared_Path("data/nastran-output/plate.f06");

std::string UnreadElementTable(const char* title)
{
    return std::string("                                 ") + title +
           "\n \n    ELEMENT        FORCE-X       FORCE-Y\n      ID.\n0       101    1.000000E+00   2.000000E+00\n";
}

}  // namespace

TEST(F06UnreadTitles, EachUnreadElementTableIsNamedOnceWithItsCount)
{
    TempFolder dir;
    const std::string head = "1    BRACKET CHECK RUN                 DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
                       "     BRACKET CHECK RUN\n"
                       "0                                                                            SUBCASE 1\n"
                       "                                             D I S P L A C E M E N T   V E C T O R\n \n"
                       "      POINT ID.   TYPE          T1             T2             T3             R1             R2"
                       "             R3\n"
                       "             1      G      1.000000E+00   0.0            0.0            0.0            0.0"
                       "            0.0\n";
    const std::string end = "                        * * * *  END OF JOB  * * * *\n";
    std::string text = head;
    for (int k = 0; k < 2; ++k)
        text += UnreadElementTable("F O R C E S   I N   B U S H   E L E M E N T S        ( C B U S H )");
    text += UnreadElementTable("S T R A I N S   I N   R O D   E L E M E N T S      ( C R O D )");
    std::ofstream(dir.File("unread.f06")) << text + end;
    const TarkoRun run = RunBuiltProgram(kUnreadNasread, dir.path, {dir.File("unread.f06"), "--values", "--messages"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("value 1 2 1 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Skipping table FORCES IN BUSH ELEMENTS (CBUSH): 2 Table(s)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Skipping table STRAINS IN ROD ELEMENTS (CROD): 1 Table(s)\n"), std::string::npos) << run.out;

    std::ofstream(dir.File("summary.f06")) << head + "                                        M O D E L   S U M M A R Y\n \n" + end;
    const TarkoRun summary = RunBuiltProgram(kUnreadNasread, dir.path, {dir.File("summary.f06"), "--messages"});
    EXPECT_EQ(summary.status, 0) << summary.out << summary.err;
    EXPECT_NE(summary.out.find("Skipping table MODEL SUMMARY: 1 Table(s)\n"), std::string::npos) << summary.out;

    // A solver's listing whose plate stresses are read: nothing of it is named.
    if (!std::filesystem::exists(kUnreadPlate)) {
        std::printf("%s\n", Shared_Needs("data/nastran-output/plate.f06", "a listing a solver wrote; not tried").c_str());
        return;
    }
    const TarkoRun plate = RunBuiltProgram(kUnreadNasread, dir.path, {kUnreadPlate, "--messages"});
    EXPECT_EQ(plate.status, 0) << plate.out << plate.err;
    EXPECT_EQ(plate.out.find("Skipping table"), std::string::npos) << plate.out;
}

// A solver message on the line right under a page header (where the title line usually stands) is
// counted as a message anywhere else on a page is; the header's title below it is no message.
TEST(F06UnreadTitles, AMessageRightUnderAPageHeaderIsCounted)
{
    TempFolder dir;
    const auto banner = [](int page) {
        return "1    BRACKET CHECK RUN                 DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     " +
               std::to_string(page) + "\n";
    };
    std::ofstream(dir.File("messages.f06"))
        << banner(1) + "     BRACKET CHECK RUN\n"
           "0                                                                            SUBCASE 1\n"
           "                                             D I S P L A C E M E N T   V E C T O R\n \n"
           "      POINT ID.   TYPE          T1             T2             T3             R1             R2"
           "             R3\n"
           "             1      G      1.000000E+00   0.0            0.0            0.0            0.0"
           "            0.0\n" +
               banner(2) + "0*** USER FATAL MESSAGE 9999, RIGHT UNDER THE PAGE HEADER\n     THE DECK IS NOT RUN\n" +
               banner(3) + "     WARNING MESSAGE TITLE\n0*** USER WARNING MESSAGE 2025, BELOW THE TITLE\n"
                           "0*** USER FATAL MESSAGE 3005, INSIDE THE PAGE\n"
                           "                        * * * *  END OF JOB  * * * *\n";
    const TarkoRun run = RunBuiltProgram(kUnreadNasread, dir.path, {dir.File("messages.f06"), "--messages"});
    EXPECT_NE(run.out.find("Solver messages: 2 Fatal Error(s), 1 Warning Message(s), 0 Information Message(s)."),
              std::string::npos)
        << run.out << run.err;
}

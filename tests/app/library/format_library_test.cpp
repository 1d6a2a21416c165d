// Report formats in their library: a format written and read back is equal; damaged entries
// (a wrong line count, an entry cut short, an unknown entity kind) give an error and leave the
// caller's record as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_entry.h"
#include "app/library.h"
#include "app/preferences.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/records/output_record.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "tests/support/shell_fixture.h"

namespace {

std::string ReadText(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FormatLibrary : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
};

TEST_F(FormatLibrary, WrittenFormatReadsBackAndDamagedEntriesChangeNothing)
{
    // Not the shipped library's name: a library missing under its own name is looked for beside
    // the program, where format.zub lies.
    const std::string lib = dir.File("formats_test.zub");
    std::snprintf(Pref_Record().ReportLib, sizeof Pref_Record().ReportLib, "%s", lib.c_str());
    OutputFormatRecord f;
    Ent_InitRecord(DBT_OUTPUT_FORMAT, &f);
    f.entityKind = DBT_NODE;
    f.title1Centered = 1;
    f.title2Blank = 1;
    std::snprintf(f.title, sizeof f.title, "Displacements");
    std::snprintf(f.line[0], OUTPUT_FORMAT_LINE_CHARS, "Set <-1> at <-2,4>");
    std::snprintf(f.line[2], OUTPUT_FORMAT_LINE_CHARS, "  Node        Total");
    std::snprintf(f.line[3], OUTPUT_FORMAT_LINE_CHARS, "<0,,n,y>  <1,6,y,n>");
    std::snprintf(f.line[6], OUTPUT_FORMAT_LINE_CHARS, "%s", std::string(132, 'x').c_str());
    WinNull_InputKeystroke(VK_RETURN, 0);  // Yes to saving into the library
    ASSERT_TRUE(Lib_WriteEntry(LIB_KIND_OUTPUT_FORMAT, &f, nullptr, 0));
    OutputFormatRecord back{};
    ASSERT_TRUE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_OUTPUT_FORMAT, &back, nullptr, nullptr, 0));
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);

    const std::string good = ReadText(lib);
    EXPECT_NE(good.find("$COM     0  7.1     Displacements"), std::string::npos) << good;
    struct Case {
        const char* name;
        std::string from, to;
        bool cut;
    };
    const Case cases[] = {
        {"six format lines", "        7,\r\nSet", "        6,\r\nSet", false},
        {"three title lines", "        2,\r\n", "        3,\r\n", false},
        {"unknown entity kind", "        0,        7,", "        0,        5,", false},
        {"entry cut short", "  Node        Total", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << good;
        if (c.cut) text.resize(at);
        else text.replace(at, c.from.size(), c.to);
        std::ofstream(lib, std::ios::binary) << text;
        OutputFormatRecord kept;
        std::memset(&kept, 0x5a, sizeof kept);
        OutputFormatRecord r = kept;
        const int32_t errors = Msg_ErrorsPrinted();
        EXPECT_FALSE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_OUTPUT_FORMAT, &r, nullptr, nullptr, 0));
        EXPECT_EQ(std::memcmp(&r, &kept, sizeof r), 0);
        EXPECT_GT(Msg_ErrorsPrinted(), errors);
    }
}

}  // namespace

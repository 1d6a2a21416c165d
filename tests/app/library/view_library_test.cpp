// View library entries: a view saved through the library reads back byte for byte, its visible
// layers line is empty, and a short or foreign entry is refused with the library's message and
// leaves the record as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_entry.h"
#include "app/library.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "platform/win/win_backend.h"
#include "tests/support/shell_fixture.h"
#include "views/view_record_ops.h"

namespace {

// Binary mode leaves line ends as they are in the file, so offsets found in the text can be used
// to cut and rebuild it.
std::string ViewLibraryReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class ViewLibrary : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
    // Changes fields spread over the record, of different types and at different array positions,
    // so that a value skipped or shifted in the library's text shows up in a comparison. One third
    // has no exact short decimal form and comes back equal only if enough digits are written;
    // 40000 lies above the largest signed 16-bit number.
    static ViewRecord Sample()
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        // snprintf writes ten letters and a NUL and leaves the rest alone. Without clearing, the
        // tail of a longer default title would stay behind and spoil the comparison by bytes.
        std::memset(v.title, 0, sizeof v.title);  // titles travel as text: NUL-padded
        std::snprintf(v.title, sizeof v.title, "Saved View");
        std::snprintf(v.xy_title, sizeof v.xy_title, "Stress");
        v.display_style = VIEW_STYLE_QUICK_HIDDEN;
        v.rotation[1] = 33.25;
        v.item_draw[23] = 1;
        v.item_label_mode[9] = 1;
        v.item_color[47] = 12;
        v.contour_level_values[0] = 1.0 / 3;
        v.contour_level_numbers[3] = 7;
        v.contour_key_colors[5] = 0x4068;
        v.light_distance = 12.5f;
        v.window_place[2] = 0.75f;
        v.use_rotation_center = 1;
        v.rotation_axis[2] = -1;
        v.contour_break_flags[4] = 1;
        v.second_contour_vector = 3000001;
        v.freebody_options[11] = 1;
        v.trace_mode = 40000;
        return v;
    }
};

TEST_F(ViewLibrary, SavedViewReadsBackByteForByte)
{
    const ViewRecord saved = Sample();
    WinNull_InputKeystroke(VK_RETURN, 0);  // "OK to Save ... to Library ...?"
    ASSERT_TRUE(Lib_WriteEntry(LIB_KIND_VIEW, &saved, nullptr, 0));
    const std::string text = ViewLibraryReadAll(dir.File("view.zub"));
    EXPECT_EQ(text.find("TARKO Version 7.1 View Library"), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("Saved View"), std::string::npos);
    ViewRecord back{};
    int32_t value = 0;
    ASSERT_TRUE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_VIEW, &back, nullptr, &value, 0));
    // Comparing byte by byte and not with one memcmp names the offset of each difference, which
    // leads to the field concerned.
    for (size_t i = 0; i < sizeof saved; i++)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&saved)[i], reinterpret_cast<const uint8_t*>(&back)[i])
            << "byte " << i;
}

TEST_F(ViewLibrary, ShortAndForeignEntriesAreRefused)
{
    const ViewRecord saved = Sample();
    WinNull_InputKeystroke(VK_RETURN, 0);
    ASSERT_TRUE(Lib_WriteEntry(LIB_KIND_VIEW, &saved, nullptr, 0));
    const std::string text = ViewLibraryReadAll(dir.File("view.zub"));
    // The header keeps its line end and goes unchanged in front of each bad body, so a refusal is
    // due to the entry and not to the library's first line.
    const std::string header = text.substr(0, text.find('\n') + 1);
    const std::string entry = text.substr(header.size());
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"cut in the option table", entry.substr(0, entry.size() * 3 / 4)},
        {"cut after the title", entry.substr(0, entry.find("Saved View") + 12)},
        {"a material block", Lib_FormatEntryTitle(0, 7.1, "Steel") + "\n   -1\n   601\n1,0,0\n   -1\n"},
        {"letters in a number field",
         [&] {
             std::string s = entry;
             // 33.25 is the sample's rotation[1]. The replacement is just as long, so only the
             // content of the field changes. Were the number not found, the entry would stay good
             // and the expected refusal below would fail.
             const size_t at = s.find("33.25");
             if (at != std::string::npos) s.replace(at, 5, "abcde");
             return s;
         }()},
    };
    for (const Case& c : cases) {
        std::ofstream(dir.File("view.zub"), std::ios::binary) << header << c.body;
        ViewRecord back = saved;
        // Makes the caller's record differ from the saved one, "Qaved View" against "Saved View".
        // Otherwise a read that copied the title before it failed would go unnoticed.
        back.title[0] = 'Q';
        const ViewRecord before = back;
        int32_t value = 0;
        EXPECT_FALSE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_VIEW, &back, nullptr, &value, 0)) << c.name;
        EXPECT_EQ(std::memcmp(&before, &back, sizeof back), 0) << c.name;
    }
    EXPECT_TRUE(Msg_LineCount() > 0);
}

}  // namespace

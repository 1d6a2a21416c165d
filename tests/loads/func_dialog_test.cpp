// The function dialog's list services: ramps and range edits of the working list, the clipboard
// text both ways (also text written by Python), and the frequency table around modes checked
// against a numpy reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/output_record.h"
#include "loads/functions/cmd/func_dialog.h"
#include "loads/functions/func_points.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win_dialog.h"
#include "tests/support/scratch_model.h"
#include "tests/support/tarko_child.h"

namespace {

using FuncDialogPts = std::vector<std::pair<double, double>>;

// These tests drive the dialog's working point list from outside: they load it, run one service on
// it, and read it back by ID. Since the list is shared state, a test clears it before each new
// load, and before a paste so that only clipboard text can account for the points found. The
// frequency table test goes another way, writing output sets to the scratch model and reading the
// points stored under the returned function ID. Python runs as a child process, once as a foreign
// source of text and once as the reference calculation.
class FuncDialogTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("funcdlg", 200); }
    void TearDown() override { CloseScratchModel(); }
    // Points go in one by one in the order given, and the insertion puts them in x order. A failed
    // ASSERT here leaves only this helper, so the calling test goes on with a short list.
    static void Fill(const FuncDialogPts& pts)
    {
        Func_ClearWorkList();
        int32_t id = 0;
        for (const auto& [x, y] : pts) ASSERT_TRUE(Func_InsertWorkPoint(x, y, &id));
    }
    // Reading by ID from 1 to the count relies on the list being numbered without gaps. A read
    // that fails is reported with its ID and the loop continues.
    static FuncDialogPts Work()
    {
        FuncDialogPts out;
        const int32_t n = Func_WorkPointCount();
        for (int32_t id = 1; id <= n; id++) {
            double x = 0, y = 0;
            EXPECT_TRUE(Func_ReadWorkPoint(id, &x, &y)) << id;
            out.emplace_back(x, y);
        }
        return out;
    }
    static FuncDialogPts FunctionPoints(int32_t f)
    {
        FuncDialogPts out;
        // The first call, with 3, can return ID 1 itself, while the later ones, with 1, step past
        // the current ID. Gaps in the numbering are therefore harmless, and an ID above ID_MAX
        // ends the walk.
        for (int32_t id = Db_NextId(0, DBT_FUNCTION_POINT, 3, f, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, DBT_FUNCTION_POINT, 1, f, id, 1)) {
            FunctionPointRecord p{};
            int32_t at = id;
            Db_Read(at, &p, f);
            out.emplace_back(p.x, p.y);
        }
        return out;
    }
};

TEST_F(FuncDialogTest, RampsAndRangeEditsOfTheWorkingList)
{
    const FuncDialogPts three{{0, 1}, {1, 2}, {2, 3}};
    struct Case {
        const char* name;
        FuncDialogPts before;
        // The edit is stored unexecuted, because the loop must first load the points it works on.
        std::function<bool()> edit;
        bool result;
        FuncDialogPts after;
    };
    // Declared ahead of the table because the lambdas capture it by reference. Its value is not
    // checked.
    int32_t last = 0;
    // In the y scaling case, factor 0 leaves y unscaled, so 2 and 3 plus 10 become 12 and 13. In
    // the x case only x = 0 is in range and becomes 0 * -1 + 5 = 5, which moves it to the end. The
    // periodic case shifts by 1 twice, one whole pass after the other: (1, 5) and (2, 6), then (2,
    // 5) and (3, 6), so (2, 6) stands before (2, 5). A ramp by 0.3 stops near 0.9 and adds no end
    // point.
    const Case cases[] = {
        {"ramp of five points",
         {},
         [&] { return Func_AddRamp(0, 0, 1, 10, 0.25, &last); },
         true,
         {{0, 0}, {0.25, 2.5}, {0.5, 5}, {0.75, 7.5}, {1, 10}}},
        {"ramp 0 to 1 by 0.1 ends at 1",
         {},
         [&] { return Func_AddRamp(0, 0, 1, 1, 0.1, &last); },
         true,
         {{0, 0},
          {0.1, 0.1},
          {0.2, 0.2},
          {0.30000000000000004, 0.30000000000000004},
          {0.4, 0.4},
          {0.5, 0.5},
          {0.6000000000000001, 0.6000000000000001},
          {0.7000000000000001, 0.7000000000000001},
          {0.8, 0.8},
          {0.9, 0.9},
          {1, 1}}},
        {"ramp whose step passes the end",
         {},
         [&] { return Func_AddRamp(0, 0, 1, 1, 0.3, &last); },
         true,
         {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {0.8999999999999999, 0.8999999999999999}}},
        {"scale y with scale 0 adds only",
         three,
         [&] { return Func_ScaleRange(0.5, 2, 1, 0, 0, 10, &last); },
         true,
         {{0, 1}, {1, 12}, {2, 13}}},
        {"scale x moves the points into x order",
         three,
         [&] { return Func_ScaleRange(0, 0, -1, 5, 1, 0, &last); },
         true,
         {{1, 2}, {2, 3}, {5, 1}}},
        {"periodic copies keep equal x in insertion order",
         {{0, 5}, {1, 6}},
         [&] { return Func_RepeatRange(0, 1, 1, 2, &last); },
         true,
         {{0, 5}, {1, 6}, {1, 5}, {2, 6}, {2, 5}, {3, 6}}},
        {"empty range leaves the list", three, [&] { return Func_ScaleRange(5, 6, 2, 0, 2, 0, &last); }, false, three},
        {"empty range to repeat", three, [&] { return Func_RepeatRange(2.5, 3, 1, 1, &last); }, false, three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.before);
        // The count is taken before the edit, so the message expected of a refused edit is the
        // next line and not one left by an earlier case.
        const int32_t lines = Msg_LineCount();
        EXPECT_EQ(c.edit(), c.result);
        if (!c.result) EXPECT_EQ(Line(lines + 1), "No entries found within specified range.");
        const FuncDialogPts got = Work();
        // Fatal on purpose, since the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.after.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_DOUBLE_EQ(got[i].first, c.after[i].first) << i;
            EXPECT_DOUBLE_EQ(got[i].second, c.after[i].second) << i;
        }
    }
    // The ramp is run again because EXPECT_DOUBLE_EQ accepts a few units in the last place and
    // would let 0.9999999999999999 pass as 1. Ten steps of 0.1 make eleven points, so the end has
    // ID 11.
    Fill({});
    ASSERT_TRUE(Func_AddRamp(0, 0, 1, 1, 0.1, &last));
    double x = 0, y = 0;
    ASSERT_TRUE(Func_ReadWorkPoint(11, &x, &y));
    EXPECT_EQ(x, 1.0);  // exactly the end, not 0.9999999999999999
    EXPECT_EQ(y, 1.0);
}

TEST_F(FuncDialogTest, ClipboardTextRoundTripsAndReadsForeignText)
{
    Fill({{1, 2}, {3, 4}});
    char* text = nullptr;
    int32_t length = 0;
    Func_FormatPointText(&text, &length);
    ASSERT_NE(text, nullptr);
    // The caller owns the returned buffer, so the text is copied by its length before the buffer
    // is freed.
    const std::string put(text, static_cast<size_t>(length));
    std::free(text);
    EXPECT_EQ(std::count(put.begin(), put.end(), '\n'), 2);
    EXPECT_EQ(std::count(put.begin(), put.end(), '\t'), 2);
    EXPECT_EQ(put.find('\r'), std::string::npos);
    EXPECT_EQ(put.back(), '\n');

    // Wide numbers: the text grows with them instead of being cut at a fixed size per line.
    Fill({{-1.2345678901234e-12, -9.87654321e+300}, {0.5, -7}});
    Func_CopyToClipboard();
    const FuncDialogPts wide = Work();
    Func_ClearWorkList();
    Func_PasteFromClipboard();
    const FuncDialogPts back = Work();
    ASSERT_EQ(back.size(), 2u);
    // The ratio is compared because the values lie near 1e-12 and 1e301, where no single absolute
    // tolerance would fit. The text need only keep about five digits.
    EXPECT_NEAR(back[0].first / wide[0].first, 1.0, 1e-5);
    EXPECT_NEAR(back[0].second / wide[0].second, 1.0, 1e-5);
    EXPECT_DOUBLE_EQ(back[1].first, 0.5);
    EXPECT_DOUBLE_EQ(back[1].second, -7);

    // Text that Python writes: x TAB y LF lines, out of x order.
    const TarkoRun py = RunBuiltProgram(
        "/usr/bin/python3", dir,
        {"-c",
         "import sys\nfor x, y in [(2.5, -1e-3), (0.125, 3e8), (1, 7)]:\n    sys.stdout.write('%r\\t%r\\n' % (x, y))"});
    ASSERT_EQ(py.status, 0) << py.err;
    ASSERT_TRUE(Win_SetClipboardText(py.out.c_str()));
    Func_ClearWorkList();
    Func_PasteFromClipboard();
    const FuncDialogPts pasted = Work();
    const FuncDialogPts want{{0.125, 3e8}, {1, 7}, {2.5, -1e-3}};
    ASSERT_EQ(pasted.size(), want.size()) << py.out;
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_DOUBLE_EQ(pasted[i].first, want[i].first);
        EXPECT_DOUBLE_EQ(pasted[i].second, want[i].second);
    }
}

TEST_F(FuncDialogTest, PointTextSkipsWhatDoesNotParse)
{
    struct Case {
        const char* name;
        std::string text;
        FuncDialogPts want;
    };
    // A lone number gets y = 0, but "1 abc" is dropped whole. The exponent may lack its letter, so
    // 1.5-3 is 0.0015, or use D, so 2D2 is 200. The text with a NUL needs its length of 8, or the
    // string would end at the NUL. In the long line, the pair after 100000 blanks lies past the
    // limit and is lost, and the next line still parses.
    const Case cases[] = {
        {"comma, blank, one number", "0,1\n2 5\n7\n", {{0, 1}, {2, 5}, {7, 0}}},
        {"CR LF and blank lines", "1\t2\r\n\r\n3\t4\r\n", {{1, 2}, {3, 4}}},
        {"Fortran exponent", "1.5-3\t2D2\n", {{1.5e-3, 200}}},
        {"words are skipped, not zero", "x\ty\nabc 1\n1 abc\n4 5\n", {{4, 5}}},
        {"nan and overflow are skipped", "nan 1\n1 inf\n1e999 2\n3 1e999\n6 6\n", {{6, 6}}},
        {"no line end at the close", "8 9", {{8, 9}}},
        {"NUL ends a line", std::string("1 2\0003 4\n", 8), {{1, 2}, {3, 4}}},
        {"a very long line is read up to its limit", std::string(100000, ' ') + "1 2\n5 6\n", {{5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FuncDialogPts got;
        // The lambda captures nothing, so the result vector reaches it through the void pointer.
        Func_ParsePointText(
            c.text.data(), static_cast<int32_t>(c.text.size()),
            [](double x, double y, void* p) {
                static_cast<FuncDialogPts*>(p)->emplace_back(x, y);
                return true;
            },
            &got);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_DOUBLE_EQ(got[i].first, c.want[i].first);
            EXPECT_DOUBLE_EQ(got[i].second, c.want[i].second);
        }
    }
}

TEST_F(FuncDialogTest, FrequencyTableMatchesNumpyReference)
{
    // Modes at 10, 20 and 45 Hz; a repeat of 20 within 1e-8 and a rigid-body mode give no band.
    const double modes[] = {0.0, 10.0, 20.0, 20.0 + 5e-9, 45.0};
    for (int32_t i = 0; i < 5; i++) {
        OutputSetRecord o{};
        o.value = modes[i];
        int32_t id = i + 1;
        ASSERT_TRUE(Db_Write(id, &o));
    }
    // Sets 1 to 5, five points per band, 8 percent to either side. The mode at 10 Hz gives x =
    // 9.2, 9.6, 10, 10.4, 10.8 with y = 0, 1, 2, 1, 0.
    const int32_t f = Func_BuildFreqTable(1, 5, 5, 8.0);
    ASSERT_EQ(f, 1);
    FunctionRecord rec{};
    int32_t at = f;
    ASSERT_TRUE(Db_Read(at, &rec));
    EXPECT_EQ(rec.funcType, FUNC_VS_FREQUENCY);
    EXPECT_STREQ(rec.title, "Modal Frequency Table");

    // repr keeps the full precision of x on its way through the text.
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir,
                                        {"-c", "import numpy as np\n"
                                               "n, s = 5, 8.0\nh = (n - 1) // 2\npts = []\n"
                                               "for f in [10.0, 20.0, 45.0]:\n"
                                               "    i = np.arange(-h, h + 1)\n"
                                               "    pts += list(zip(f + i * (f * s / 100.0 / h), h - np.abs(i)))\n"
                                               "pts.sort(key=lambda p: p[0])\n"
                                               "for x, y in pts: print(repr(float(x)), int(y))\n"});
    ASSERT_EQ(py.status, 0) << py.err;
    FuncDialogPts want;
    std::istringstream lines(py.out);
    double x = 0, y = 0;
    while (lines >> x >> y) want.emplace_back(x, y);
    const FuncDialogPts got = FunctionPoints(f);
    // Three bands of five points. The fixed count keeps an empty reference from matching an empty
    // table.
    ASSERT_EQ(want.size(), 15u);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-12) << i;
        EXPECT_EQ(got[i].second, want[i].second) << i;
    }
    // One point per mode when n is 1.
    const int32_t g = Func_BuildFreqTable(1, 5, 1, 8.0);
    // A single point has no steps to either side, so it sits on the mode itself with y = 0.
    EXPECT_EQ(FunctionPoints(g), (FuncDialogPts{{10, 0}, {20, 0}, {45, 0}}));
}

}  // namespace

// The formatted output report over a small store: sorted by a vector and cut to the top or bottom
// N, limits, stars for missing values, per-set and final summaries.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/msg/listing.h"
#include "results/output_format.h"
#include "results/output_report.h"
#include "tests/results/out_fixture.h"

namespace {

// Lists a small model of six nodes and two output sets through the formatted report and checks the
// text that comes out. SetUp stores the values and builds one format shared by the tests; each
// test copies the report options, changes a few and hands them to Report, which prints the listing
// and gives back its lines. The format is checked against both sets first, because that check
// supplies the entity kind stored in it. Both tests list set 1 alone.
class OutputReportTest : public OutTest {
protected:
    void SetUp() override
    {
        OutTest::SetUp();
        Lst_ResetReportOptions();
        List_Settings().linesPerPage = LIST_NO_PAGE_BREAKS;  // one page: the report block once
        MakeRange(DBT_NODE, 1, 6);
        // The returned numbers are asserted because the calls below name the sets as 1 and 2.
        ASSERT_EQ(Out_CreateSet(1, 4, 0.0, "Case A"), 1);
        ASSERT_EQ(Out_CreateSet(1, 4, 0.0, "Case B"), 2);
        Put(1, 1, 1, {{1, 5.0}, {2, -7.5}, {3, 2.0}, {4, 9.25}, {5, 0.5}, {6, 3.0}});
        // Vector 2 has values at nodes 1 and 4 only, so a row for another node of set 1 has a
        // missing value to show.
        Put(1, 2, 1, {{1, 1.0}, {4, 2.0}});
        Put(2, 1, 1, {{1, -1.0}, {2, 4.0}});
        std::snprintf(format.title, sizeof format.title, "Disp");
        std::snprintf(format.line[0], OUTPUT_FORMAT_LINE_CHARS, "Displacements of set <-1>");
        std::snprintf(format.line[2], OUTPUT_FORMAT_LINE_CHARS, "  Node       Total       Other");
        std::snprintf(format.line[3], OUTPUT_FORMAT_LINE_CHARS, "<0,,n> <1,6,n,n> <2,6,n,n>");
        int32_t kind = 0;
        ASSERT_TRUE(ListFmt_CheckForSets(&format, {1, 2}, &kind));
        format.entityKind = kind;
    }
    // The report's lines after the date line, without the empty ones.
    std::vector<std::string> Report(const ReportOptions& o, const std::vector<int32_t>& sets)
    {
        Msg_PrintId(MSGF_NEWLINE, 0, 20210, "--");
        // EXPECT rather than ASSERT: a fatal assertion needs a void function, and this one returns
        // the lines.
        EXPECT_TRUE(Lst_FormattedReport(o, format, sets, {1, 2, 3, 4, 5, 6}));
        std::vector<std::string> all = Lines();
        std::vector<std::string> out;
        bool started = false;
        for (const std::string& l : all) {
            // The line holding " Version " opens the listing: it and what stands before it are
            // left out, since they don't depend on the report options.
            if (l.find(" Version ") != std::string::npos) {
                started = true;
                continue;
            }
            if (started) out.push_back(l);
        }
        return out;
    }
    OutputFormatRecord format{};
};

TEST_F(OutputReportTest, TopThreeSortedWithSummaries)
{
    // This is a copy, so the changes below don't reach the shared options; the ascending order
    // expected in the heading is the default left by the reset in SetUp.
    ReportOptions o = Lst_ReportOptions();
    o.sortVector = 1;
    o.topMode = REPORT_TOP;
    o.count = 3;
    // Top 3 of the ascending sort: entries 4 to 6 (nodes 6, 1, 4); node 6 has no value in vector 2.
    const std::vector<std::string> want = {
        "Model   :                                                         Report :  Node",
        "Format  : Disp",
        "Sort By : 1..v in Ascending Order  ",
        "Includes: Top 3",
        "Output Set 1 - Case A",
        "Displacements of set    1",
        "  Node       Total       Other",
        "     6        3. *********",
        "     1        5.        1.",
        "     4      9.25        2.",
        "Output Set 1 - Case A",
        "Set    MAX/MIN Summary Table                     Set      ID        Value",
        "  v                                 Minimum        1        6           3.",
        "                                    Maximum        1        4         9.25",
        "  v                                 Minimum        1        1           1.",
        "                                    Maximum        1        4           2.",
        "Final  MAX/MIN Summary Table                     Set      ID        Value",
        "  v                                 Minimum        1        6           3.",
        "                                    Maximum        1        4         9.25",
        "  v                                 Minimum        1        1           1.",
        "                                    Maximum        1        4           2.",
    };
    // With one set listed, the final summary repeats the set's own. Node 6 takes no part in the
    // range of vector 2, whose minimum is 1 at node 1 and maximum 2 at node 4.
    EXPECT_EQ(Report(o, {1}), want);
}

// Which nodes the walk lists: the sort of set 1 by vector 1 is nodes 2, 5, 3, 6, 1, 4
// (values -7.5, 0.5, 2, 3, 5, 9.25).
TEST_F(OutputReportTest, WalksBySortOrderCountAndLimits)
{
    struct Case {
        const char* name;
        bool ascending;
        int32_t topMode, count, limitMode;
        double minimum, maximum;
        std::vector<int32_t> nodes;
    };
    // LIMIT_ABOVE reads the maximum field and LIMIT_BELOW the minimum. The count applies to nodes
    // that pass the limit: bottom 2 ascending above 1 skips nodes 2 and 5 (-7.5 and 0.5) and still
    // lists two, nodes 3 and 6. Top and bottom refer to the ascending sort even when the walk is
    // descending, so bottom 2 gives 5, then 2.
    const Case cases[] = {
        {"all ascending", true, REPORT_ALL, 0, LIMIT_NONE, 0, 0, {2, 5, 3, 6, 1, 4}},
        {"bottom 2 descending: entries 2 and 1", false, REPORT_BOTTOM, 2, LIMIT_NONE, 0, 0, {5, 2}},
        {"top 2 descending", false, REPORT_TOP, 2, LIMIT_NONE, 0, 0, {4, 1}},
        {"top 0 lists nothing", true, REPORT_TOP, 0, LIMIT_NONE, 0, 0, {}},
        {"bottom 2 ascending walks on past the limit", true, REPORT_BOTTOM, 2, LIMIT_ABOVE, 0, 1, {3, 6}},
        {"between excludes its bounds", true, REPORT_ALL, 0, LIMIT_BETWEEN, 2, 5, {6}},
        {"outside", true, REPORT_ALL, 0, LIMIT_OUTSIDE, 0, 5, {2, 4}},
        {"below", false, REPORT_ALL, 0, LIMIT_BELOW, 1, 0, {5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh history file; rows left from the case before would otherwise be
        // read as nodes of this one.
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        ReportOptions o = Lst_ReportOptions();
        o.sortVector = 1;
        o.ascending = c.ascending;
        o.topMode = c.topMode;
        o.count = c.count;
        o.limitMode = c.limitMode;
        o.minimum = c.minimum;
        o.maximum = c.maximum;
        // The summary's Maximum rows also begin with five blanks, and std::stoi would throw on
        // their blank first six characters.
        o.summaries = false;
        std::vector<int32_t> nodes;
        // A node row is known by five blanks before a one-digit ID in a field of six: "     6"
        // gives 6. The column heading has only two blanks and is passed over. A node ID of two
        // digits would be missed here.
        for (const std::string& l : Report(o, {1}))
            if (l.rfind("     ", 0) == 0) nodes.push_back(std::stoi(l.substr(0, 6)));
        EXPECT_EQ(nodes, c.nodes);
    }
}

}  // namespace

// Output formats: the field splitting and the format check with its messages, the 40-field
// limit, the entity kind from the vector IDs and from the vectors of the listed sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/records/output_record.h"
#include "results/output_format.h"
#include "tests/results/out_fixture.h"

namespace {

// Splits the text between the angle brackets of a field into code, digits and two flags. Code and
// digits are integers, and the parts may be separated by commas or blanks.
TEST(OutputFormatFields, SplitsCodeDigitsAndFlags)
{
    struct Case {
        const char* inner;
        // The width counts the brackets too: "1001" has four characters and is six wide.
        int32_t width;
        bool ok;
        int32_t code, digits;
        bool exponent, left;
    };
    // Parts left out or empty keep their defaults: digits 0, exponent on, left-justify off. In
    // "0,,n,y" the digits stay 0 while the flags become off and on. Flags may be letters, words or
    // 1 and 0.
    const Case cases[] = {
        {"1001", 6, true, 1001, 0, true, false},
        {"0,,n,y", 8, true, 0, 0, false, true},
        {"-2 6 NO YES", 13, true, -2, 6, false, true},
        {"5,4,1,0", 9, true, 5, 4, true, false},
        {"x", 3, false, 0, 0, true, false},
        {"1,2,maybe", 11, false, 1, 2, true, false},
        {"1,2.5", 7, false, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        ListFmtField f{};
        EXPECT_EQ(ListFmt_SplitField(c.inner, c.width, &f), c.ok) << c.inner;
        // For a refused field just the return value is compared; the other expected values in
        // those rows are not used.
        if (!c.ok) continue;
        EXPECT_EQ(f.code, c.code) << c.inner;
        EXPECT_EQ(f.digits, c.digits) << c.inner;
        EXPECT_EQ(f.exponent, c.exponent) << c.inner;
        EXPECT_EQ(f.leftJustify, c.left) << c.inner;
        EXPECT_EQ(f.width, c.width);
    }
}

// Helpers for formats and messages, on top of the output store fixture.
class OutputFormatTest : public OutTest {
protected:
    // Line numbers count from 1 as in the messages, while the array counts from 0. Lines not given
    // stay empty, and text longer than a line is cut.
    static OutputFormatRecord Format(std::initializer_list<std::pair<int, std::string>> lines)
    {
        OutputFormatRecord f{};
        for (const auto& [n, text] : lines) std::snprintf(f.line[n - 1], OUTPUT_FORMAT_LINE_CHARS, "%s", text.c_str());
        return f;
    }
    // Looks for the text anywhere in a printed line, so what surrounds a message does not matter.
    bool Said(const std::string& text)
    {
        for (const std::string& l : Lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// Each case gives a format, the verdict, the entity kind and, for a refusal, the message that
// names the field and line.
TEST_F(OutputFormatTest, CheckRefusesBadFormatsWithLineAndField)
{
    ASSERT_EQ(Out_CreateSet(1, 0, 0.0, "A"), 1);
    // An elemental vector whose ID alone does not settle the kind. The check has to read its
    // record in the listed set, and the neighbouring 300001 has none.
    PutKind(1, 300000, {{1, 1.0}}, DBT_ELEMENT);
    std::string forty, fortyOne;
    for (int i = 0; i < 40; i++) forty += "<1>";
    fortyOne = forty + "<1>";
    struct Case {
        const char* name;
        OutputFormatRecord format;
        bool ok;
        int32_t kind;
        const char* message;
    };
    const Case cases[] = {
        {"nodal vector field", Format({{4, "Node <0> disp <1>"}}), true, DBT_NODE, nullptr},
        {"elemental by its ID class", Format({{1, "Title <-1>"}, {5, "<3001,4>"}}), true, DBT_ELEMENT, nullptr},
        {"kind from the vector record", Format({{4, "<300000>"}}), true, DBT_ELEMENT, nullptr},
        {"a missing large vector decides nothing", Format({{4, "<300001>"}}), false, 0, "No Data Fields found"},
        {"only IDs and set values", Format({{4, "<0> <-1> <-2>"}}), false, 0, "No Data Fields found"},
        {"no data line", Format({{3, "<1>"}}), false, 0, "All Data Lines are Blank"},
        {"plain text data line counts", Format({{3, "<1>"}, {6, "text only"}}), true, DBT_NODE, nullptr},
        {"digits not below the width", Format({{4, "<0> <1,6>"}}), false, 0,
         "Invalid Significant digits, field 2, line 4."},
        {"negative digits", Format({{4, "<1,-1>"}}), false, 0, "Invalid Significant digits, field 1, line 4."},
        {"< without >", Format({{2, "a > b <1"}}), false, 0, "Unbalanced <, line 2."},
        {"< inside a field", Format({{4, "<1 <2>"}}), false, 0, "Unbalanced <, line 4."},
        {"not a number", Format({{4, "<1> <abc>"}}), false, 0, "Unable to interpret field 2, line 4."},
        {"code below -2", Format({{4, "<-3>"}}), false, 0, "Unknown field -3, line 4"},
        {"mixed kinds", Format({{4, "<1> <3001>"}}), false, 0,
         "Mixed Node and Element fields in same format. Field 2, line 4."},
        {"forty fields", Format({{4, forty}}), true, DBT_NODE, nullptr},
        {"forty-one fields", Format({{4, forty.substr(0, 60)}, {5, fortyOne.substr(60)}}), false, 0,
         "Too many fields (max=40)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history starts afresh for each case; otherwise a message from an earlier one could
        // satisfy the search.
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        // Refused formats expect the kind to remain 0.
        int32_t kind = 0;
        EXPECT_EQ(ListFmt_CheckForSets(&c.format, {1}, &kind), c.ok);
        EXPECT_EQ(kind, c.kind);
        if (c.message != nullptr) EXPECT_TRUE(Said(c.message)) << ::testing::PrintToString(Lines());
    }
}

TEST_F(OutputFormatTest, FieldsAreNumberedAcrossTheFormat)
{
    const OutputFormatRecord f = Format({{1, "Set <-1>"}, {4, "<0,,n,y> <1001>"}});
    const std::vector<ListFmtField> fields = ListFmt_Fields(&f);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].line, 1);
    EXPECT_EQ(fields[1].width, 8);
    EXPECT_TRUE(fields[1].leftJustify);
    EXPECT_EQ(fields[2].code, 1001);
    EXPECT_EQ(fields[2].width, 6);
    // The start counts from 0: the first field takes eight characters and a blank follows, so the
    // next begins at 9.
    EXPECT_EQ(fields[2].start, 9);
}

TEST_F(OutputFormatTest, FormatListingPrintsFlagsAndLines)
{
    OutputFormatRecord f = Format({{1, "Report <-1>"}, {3, "  Node  Value"}, {4, "<0> <1>"}});
    // One flag is set per title, so a mix-up of the two titles or of the two flags would change
    // the expected line.
    f.title1Centered = 1;
    f.title2Blank = 1;
    int32_t id = 4;
    ASSERT_TRUE(Db_Write(id, &f));
    Msg_PrintId(MSGF_NEWLINE, 0, 20210, "--");
    Lst_PrintOutputFormat(4);
    Lst_PrintOutputFormat(5);  // no such format: nothing
    std::vector<std::string> got;
    // The marker line printed before the listing is dropped; the remaining lines must match in
    // full. The untitled format shows as "Untitled", and its empty lines are not expected.
    for (const std::string& l : Lines())
        if (l != "--") got.push_back(l);
    const std::vector<std::string> want = {
        "Output Format 4 - Untitled",
        "Page Title 1  AutoCenter Y  DblSpace N    Page Title 2 AutoCenter N DblSpace Y",
        "Report <-1>",
        "Column Title Format",
        "  Node  Value",
        "Data Formats",
        "<0> <1>",
    };
    EXPECT_EQ(got, want);
}

}  // namespace

// The material listing against a listing written by hand for one material of each row layout,
// and function references: whole at wide columns, cut at narrow ones, never overwritten by the
// numbers of the same line.
#include "tests/editing/lists/lists_fixture.h"

#include <algorithm>

#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_materials.h"

namespace {

TEST_F(ListsTest, MaterialListingMatchesHandWrittenFile)
{
    PutMaterials();
    ToFile("materials.LST");
    Options(-1, SORT_ID, true);
    ChooseEntries({{11, 18, 1}});
    Lst_ListMaterials();
    ExpectSameLines(ReadWhole(File("materials.LST")), ReadWhole(ListsFixture("materials.LST")));
}

TEST_F(ListsTest, MaterialsByTypeDescending)
{
    PutMaterials();
    ToFile("types.LST");
    Options(-1, SORT_TYPE, false);
    ChooseEntries({{11, 18, 1}});
    Lst_ListMaterials();
    std::vector<std::string> titles;
    for (const std::string& l : SplitLines(ReadWhole(File("types.LST"))))
        if (l.rfind("Material ", 0) == 0) titles.push_back(l.substr(9, 2));
    EXPECT_EQ(titles, (std::vector<std::string>{"18", "17", "16", "15", "14", "13", "12", "11"}));
}

TEST_F(ListsTest, FunctionReferencesKeepTheirWholeLength)
{
    PutFunction(12345678, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    PutFunction(6, "");
    const std::string whole = "12345678-ABCDEFGHIJKLMNOPQRSTUVWXY";  // 34 characters
    EXPECT_EQ(Lst_FormatFunctionRef(12345678, 160), whole);
    EXPECT_EQ(Lst_FormatFunctionRef(12345678, 40), whole);
    EXPECT_EQ(Lst_FormatFunctionRef(12345678, 12), whole.substr(0, 12));
    EXPECT_EQ(Lst_FormatFunctionRef(6, 12), std::string("6-Untitled"));
    EXPECT_EQ(Lst_FormatFunctionRef(0, 40), std::string(""));
    EXPECT_EQ(Lst_FormatFunctionRef(999, 40), std::string(""));
    // References and numbers of one line live side by side: a full number ring leaves the
    // references as they were.
    Txt_ResetRing();
    const char* a = Lst_FormatFunctionRef(12345678, 160);
    const char* b = Lst_FormatFunctionRef(6, 160);
    for (int32_t i = 0; i < 15; ++i) Txt_FormatReal(i + 0.5, 12, 6);
    EXPECT_EQ(std::string(a), whole);
    EXPECT_EQ(std::string(b), "6-Untitled");
}

}  // namespace

namespace {

// A title that fills its field without a terminating NUL prints whole and nothing beyond it.
TEST_F(ListsTest, TitleWithoutTerminatorStopsAtItsField)
{
    MaterialRecord m{};
    std::memset(m.title, 'A', sizeof m.title);
    m.reserved1954[0] = 'Z';  // the bytes after the title must not show
    ASSERT_TRUE(WriteRecord(DBT_MATERIAL, 1, 19, &m));
    ToFile("title.LST");
    ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
    Lst_Material(1, 19);
    List_End();
    const std::vector<std::string> lines = SplitLines(ReadWhole(File("title.LST")));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Material 19 - " + std::string(sizeof m.title, 'A'));
}

}  // namespace

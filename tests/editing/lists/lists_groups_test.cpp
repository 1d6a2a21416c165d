// The group listing against a listing written by hand: layer limit, coordinate clipping, rules
// with an exclusion and the evaluated members as runs; plane clipping and the section headings.
#include "tests/editing/lists/lists_fixture.h"

#include "editing/lists/lst_groups.h"

namespace {

TEST_F(ListsTest, GroupListingMatchesHandWrittenFile)
{
    Grp_EvalReset();
    Lst_GroupsReset();
    PutGroup();
    Lst_GroupOptions() = {true, true, true};
    ToFile("group.LST");
    ChooseEntries({{1, 0, 1}});
    Lst_ListGroups();
    ExpectSameLines(ReadWhole(File("group.LST")), ReadWhole(ListsFixture("group.LST")));
}

TEST_F(ListsTest, GroupPlaneClippingAndHeadings)
{
    GroupRecord g{};
    g.planeClipKind = 1;     // screen
    g.planeClipOutside = 0;  // keeps the inside: the heading names it Outside
    g.planeOn[1] = 1;
    g.planeSide[1] = 1;
    g.planeNormal[1][2] = 1.0;
    g.noRenumber = 1;
    ASSERT_TRUE(Grp_Write(2, &g));
    ToFile("planes.LST");
    ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
    Lst_GroupHeader(2);
    Lst_GroupClipping(2);
    for (int32_t code : {23, 40, 62, 85}) Lst_GroupSectionHeading(25, code);
    Lst_GroupSectionHeading(26, 10);
    Lst_GroupSectionHeading(24, 1);
    Lst_GroupHeader(99);  // a group that does not exist prints nothing
    List_End();
    const std::vector<std::string> want = {
        "",
        "Group 2 - Untitled",
        "*** Do Not Renumber ***",
        "Clipping " + std::string(70, '_'),
        "Screen Clip Outside",
        "  Plane  Origin X    Origin Y    Origin Z    Normal X    Normal Y    Normal Z",
        "   -2          0.          0.          0.          0.          0.          1.",
        "Elements Referencing Propertys",
        "",
        "Materials Matching Color of Material",
        "Contact Segments Matching Color of Contact Segment",
        "Propertys",
        "Clipping Planes",
    };
    EXPECT_EQ(SplitLines(ReadWhole(File("planes.LST"))), want);
}

}  // namespace

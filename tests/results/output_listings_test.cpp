// The unformatted output listing and the grid point force balance over a small store: the lines
// as the listing prints them, the statistics against numpy, the force rows in a cylindrical system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "results/output_listings.h"
#include "tests/results/out_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Prints listings of a small output store into the message history and compares the lines with the
// expected text, blanks included. A test fills the store, prints a marker line, calls a listing
// and takes the history from the listing's first heading on. Loops over several listings restart
// the history after each case, because the search finds the first matching heading. The force
// balance test builds its own model, and numpy checks its numbers.
class OutputListingsTest : public OutTest {
protected:
    // Set 1 "Static" from the NASTRAN reader with a note; vector 1 total translation (7 nodes, a
    // family with 2 and 3), 2 and 3 its components, 3001 an elemental stress with one value.
    void MakeStore()
    {
        MakeRange(DBT_NODE, 1, 7);
        Make(DBT_ELEMENT, {5});
        ASSERT_EQ(Out_CreateSet(1, 4, 2.5, "Static"), 1);
        ASSERT_TRUE(Out_AppendSetNotes(1, "Load case A", false));
        // Vector 1 has its maximum 8 at node 4 and its minimum -2 at node 2, which the listing
        // names.
        Put(1, 1, 1, {{1, 1.5}, {2, -2.0}, {3, 0.25}, {4, 8.0}, {5, 3.0}, {6, -1.0}, {7, 4.0}});
        Put(1, 2, 1, {{1, 1.0}});
        Put(1, 3, 1, {{1, -4.0}});
        Put(1, 3001, 4, {{5, 12.0}});
        for (int32_t id : {1, 2, 3, 3001}) {
            OutputVectorRecord r = Vector(1, id);
            ASSERT_TRUE(Out_FinishVector(1, id, true, &r));
        }
        // The record is read again after Out_FinishVector, because it is written back whole below
        // and an older copy would lose what finishing stored in it.
        OutputVectorRecord r = Vector(1, 1);
        r.component[0] = 2;
        r.component[1] = 3;
        r.component[2] = 77;  // no such vector: not listed
        r.calc = 1;
        std::snprintf(r.title, sizeof r.title, "%s", "Total Translation");
        ASSERT_TRUE(Out_WriteVector(1, 1, &r));
    }
    std::vector<std::string> From(size_t first)
    {
        std::vector<std::string> all = Lines();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(first, all.size())), all.end());
    }
};

// The lines from the first one that holds text on (the history drops nothing after it).
std::vector<std::string> ListingFrom(const std::vector<std::string>& all, const std::string& first)
{
    // The whole line must match, and the first match counts.
    for (size_t i = 0; i < all.size(); i++)
        if (all[i] == first) return std::vector<std::string>(all.begin() + static_cast<long>(i), all.end());
    // A heading that was not printed gives an empty list, so the comparison fails with a readable
    // difference.
    return {};
}

// Lists the same set twice: one chosen vector in three columns with statistics, and every vector
// in one column without them.
TEST_F(OutputListingsTest, UnformattedListingPrintsSetVectorsValuesAndSummary)
{
    MakeStore();
    struct Case {
        const char* name;
        bool statistics, threeColumns, allVectors;
        std::vector<std::string> lines;
    };
    // The padding at the line ends belongs to the expected text.
    const std::vector<std::string> set = {
        "Output Set 1 - Static",
        "  From = KZW.Nastran           Analysis Type = 1          Value = 2.5         ",
        "Notes:",
        "Load case A",
    };
    // Component slots 0 and 1 name vectors 2 and 3. Slot 2 refers to vector 77, which does not
    // exist, and gets no line.
    const std::vector<std::string> v1 = {
        "  Output Vector 1 - Total Translation           (Model Vector 1)",
        "    Maximum      Node ID = 4         Value = 8.          ",
        "    Minimum      Node ID = 2         Value = -2.         ",
        "    Type = Displacement             Calc = Y  Component Dir = N  Centroid = Y",
        "    Component  0         2 - v",
        "    Component  1         3 - v",
    };
    // Statistics as numpy gives them: sum 13.75, mean 1.9642857, sum of squares 96.3125, std (ddof 1) 3.3986167.
    const std::vector<std::string> stats1 = {
        "    Sum = 13.75          Number of Entries = 7          Average = 1.96429     ",
        "    Sum of Squares = 96.3125        Standard Deviation = 3.39862     ",
    };
    // Seven values fill two rows of three and start a third, which is padded with blanks.
    const std::vector<std::string> three = {
        "            1          1.5           2          -2.           3         0.25",
        "            4           8.           5           3.           6          -1.",
        "            7           4.                                                  ",
    };
    // Puts the blocks together in printing order.
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // For the one-column case the start of the value list is enough, since the remaining lines are
    // counted instead.
    const std::vector<std::string> oneColumnHead = {"            1          1.5", "            2          -2."};
    const Case cases[] = {
        {"vector 1 only, three columns, statistics", true, true, false,
         join({set,
               v1,
               three,
               stats1,
               {"  Displacement Summary", "    Maximum Value           8.  Output Vector 1 - Total Translation",
                "    Minimum Value          -2.  Output Vector 1 - Total Translation"}})},
        {"every vector, one column", false, false, true, join({set, v1, oneColumnHead})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnformattedOutputOptions o = Lst_DefaultUnformattedOptions();
        o.listStatistics = c.statistics;
        o.threeColumns = c.threeColumns;
        o.allVectors = c.allVectors;
        // Set in both cases, though with all vectors requested it does not narrow the listing.
        o.chosenVector = 1;
        Msg_PrintId(MSGF_NEWLINE, 0, 20210, "--");
        ASSERT_TRUE(Lst_ListUnformattedOutput({1}, &o));
        const std::vector<std::string> got = ListingFrom(Lines(), "Output Set 1 - Static");
        if (c.allVectors) {
            // The size is asserted first, because the next line copies that many entries and would
            // run past the end of a shorter listing.
            ASSERT_GE(got.size(), c.lines.size());
            EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(c.lines.size())), c.lines);
            // Seven one-column lines for vector 1, then vectors 2, 3 and 3001, and both summaries.
            int ones = 0;
            // A one-column value line is 26 characters long. Seven lines for vector 1 and one each
            // for 2, 3 and 3001 make ten.
            for (const std::string& l : got) ones += l.size() == 26 ? 1 : 0;
            EXPECT_EQ(ones, 10);
            // The stress summary comes last. Vector 3001 has one value, so its minimum is 12 as
            // well.
            EXPECT_EQ(got.back(), "    Minimum Value          12.  Output Vector 3001 - v");
            // The displacement summary spans vectors 1 to 3, so its minimum is -4 from vector 3
            // and not -2 from vector 1.
            EXPECT_NE(std::find(got.begin(), got.end(), "    Minimum Value          -4.  Output Vector 3 - v"),
                      got.end());
        } else {
            EXPECT_EQ(got, c.lines);
        }
        // Both cases begin with the same set heading, so the old lines must go before the next
        // listing is searched.
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
    }
}

// The call still succeeds for a vector the set lacks. With the set data switched off as well, the
// heading is what remains.
TEST_F(OutputListingsTest, ASetWithoutTheChosenVectorPrintsOnlyItsSetLines)
{
    MakeStore();
    UnformattedOutputOptions o = Lst_DefaultUnformattedOptions();
    o.allVectors = false;
    o.chosenVector = 999;
    o.listSetData = false;
    Msg_PrintId(MSGF_NEWLINE, 0, 20210, "--");
    ASSERT_TRUE(Lst_ListUnformattedOutput({1}, &o));
    EXPECT_EQ(ListingFrom(Lines(), "Output Set 1 - Static"), std::vector<std::string>{"Output Set 1 - Static"});
}

// Queries the values of one entity, in one set or in all sets, optionally limited to one output
// category.
TEST_F(OutputListingsTest, QueryListsTheEntitysValuesByKindAndCategory)
{
    MakeStore();
    // The second set has an empty title and shows as "Untitled".
    ASSERT_EQ(Out_CreateSet(1, 4, 0.0, ""), 2);
    Put(2, 3001, 4, {{5, -1.0}});
    struct Case {
        const char* name;
        int32_t category;
        bool all;
        int32_t kind, entity;
        std::vector<std::string> lines;
    };
    // Category 0 lets everything through. Category 4 admits stresses, of which node 1 has none,
    // yet its headings are printed. Over all sets, the entity heading is repeated for each set.
    const Case cases[] = {
        {"node 1 in set 1, any output",
         0,
         false,
         DBT_NODE,
         1,
         {"Node 1", "  Output Set 1 - Static", "    Output Vector 1        - Total Translation         = 1.5",
          "    Output Vector 2        - v                         = 1.",
          "    Output Vector 3        - v                         = -4."}},
        {"node 1, stresses only: headings alone", 4, false, DBT_NODE, 1, {"Node 1", "  Output Set 1 - Static"}},
        {"element 5 over all sets",
         0,
         true,
         DBT_ELEMENT,
         5,
         {"Element 5", "  Output Set 1 - Static", "    Output Vector 3001     - v                         = 12.",
          "Element 5", "  Output Set 2 - Untitled", "    Output Vector 3001     - v                         = -1."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Msg_PrintId(MSGF_NEWLINE, 0, 20210, "--");
        ASSERT_TRUE(Lst_ListOutputQuery(c.category, c.all, 1, c.kind, c.entity));
        EXPECT_EQ(ListingFrom(Lines(), c.lines.front()), c.lines);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
    }
}

// Node 1 at (0, 2, 0) in element 10 at its second position and in a rigid element; the listing
// in the global cylindrical system 1; numpy turns the global values into that system.
TEST_F(OutputListingsTest, ForceBalanceRowsInACylindricalSystem)
{
    NodeRecord n{};
    // Node 1 lies at 90 degrees, so the local radial direction is global Y and the tangential one
    // is global -X. The element force (3, -4, 5) must be listed as (-4, -3, 5).
    n.x = 0, n.y = 2, n.z = 0;
    ASSERT_TRUE(ScratchModelTest::Put(DBT_NODE, SET_MAIN, 1, &n));
    n.x = 1, n.y = 0;
    ASSERT_TRUE(ScratchModelTest::Put(DBT_NODE, SET_MAIN, 3, &n));
    ElementRecord e{};
    // Node 1 is the second node of the element, so its share of the balance comes from the vectors
    // for the second position.
    e.node[0] = 3;
    e.node[1] = 1;
    ASSERT_TRUE(ScratchModelTest::Put(DBT_ELEMENT, SET_MAIN, 10, &e));
    // The same record is stored again as a rigid element with the same nodes. Its values of 99
    // must not show up as a row.
    e.topology = TOPO_RIGID;
    ASSERT_TRUE(ScratchModelTest::Put(DBT_ELEMENT, SET_MAIN, 11, &e));
    ASSERT_EQ(Out_CreateSet(1, 4, 0.0, "Loads"), 1);
    // Set 2 gets no vectors, to bring out the message for a set without balance data.
    ASSERT_EQ(Out_CreateSet(1, 4, 0.0, "No balance"), 2);
    const double elem[6] = {3, -4, 5, 0.5, 1.5, -2};
    for (int k = 0; k < 6; k++) {
        // IDs from 85010 on hold the six components for the second position, those from 85000 on
        // for the first.
        PutKind(1, 85010 + k, {{10, elem[k]}, {11, 99.0}}, DBT_ELEMENT);
        PutKind(1, 85000 + k, {{11, 99.0}}, DBT_ELEMENT);  // node 3's corner: not chosen
    }
    // Three force and three moment components; the IDs are not consecutive, as 175 is left out.
    const int32_t applied[6] = {172, 173, 174, 176, 177, 178};
    for (int k = 0; k < 6; k++) Put(1, applied[k], 0, {{1, k == 0 ? -3.0 : 0.0}});
    // The X forces of the two rows, 3 and -3, would sum to 0, so a listed total of 7 can come from
    // the stored vector alone. The other components have no total vector and are expected as 0.
    Put(1, 162, 0, {{1, 7.0}});  // total as stored, not the sum of the rows
    Msg_PrintId(MSGF_NEWLINE, 0, 20210, "--");
    Lst_ListForceBalance({1, 2}, {1}, 1);
    const std::vector<std::string> got = ListingFrom(Lines(), "Output Set 1 - Loads");
    // Set heading, title, column heads, three rows and the message for set 2. The size is asserted
    // because the entries are used by index below.
    ASSERT_EQ(got.size(), 7u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[1], "                               GRID POINT FORCE BALANCE - CSys 1");
    EXPECT_EQ(got[3].substr(0, 23), "       1        Elem 10");
    EXPECT_EQ(got[4].substr(0, 23), "       1   Applied Load");
    EXPECT_EQ(got[5].substr(0, 23), "       1    ** TOTAL **");
    EXPECT_NE(got[6].find("No Grid Point Force Balance Data exists for Output Set 2."), std::string::npos);

    // The temporary streams close at the end of each statement, so both files are complete when
    // python starts.
    std::ofstream(dir + "/rows.txt") << got[3] << "\n" << got[4] << "\n" << got[5] << "\n";
    // Values begin after the label, at character 24. Forces and moments are turned separately by
    // the same matrix; the rows are multiplied by its transpose because each row is a vector. The
    // stored total (7, 0, 0) becomes (0, -7, 0).
    std::ofstream(dir + "/check.py")
        << "import numpy as np, sys\n"
           "t = np.arctan2(2.0, 0.0)\n"
           "R = np.array([[np.cos(t), np.sin(t), 0], [-np.sin(t), np.cos(t), 0], [0, 0, 1]])\n"
           "rows = [l[24:].split() for l in open('rows.txt')]\n"
           "got = np.array([[float(x) for x in r] for r in rows])\n"
           "g = np.array([[3, -4, 5, 0.5, 1.5, -2], [-3, 0, 0, 0, 0, 0], [7, 0, 0, 0, 0, 0]])\n"
           "want = np.hstack([g[:, :3] @ R.T, g[:, 3:] @ R.T])\n"
           "ok = np.allclose(got, want, atol=1e-6)\n"
           "print(got, want, ok)\n"
           "sys.exit(0 if ok else 1)\n";
    // Run in the test folder, since the script opens rows.txt by its bare name. The exit status
    // carries the verdict, and the printed arrays explain a failure.
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir, {"check.py"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

}  // namespace

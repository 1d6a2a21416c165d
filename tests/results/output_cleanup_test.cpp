// Output set cleanup: empty and unfinished vectors, references to missing entities, calc flags,
// family, end-pair and corner links, and a second run that changes nothing.
#include <cstring>

#include "results/output_cleanup.h"
#include "results/output_ids.h"
#include "tests/results/out_fixture.h"

namespace {

// Copies just the first eight component slots, so a whole slot list can be compared in one check.
// The record has more slots: a change to slot 9, say, does not show here and has to be read from
// the record itself.
std::vector<int32_t> Slots(const OutputVectorRecord& r) { return std::vector<int32_t>(r.component, r.component + 8); }

}  // namespace

TEST_F(OutTest, CleanupFinishesDeletesAndWarnsOnce)
{
    MakeRange(DBT_NODE, 1, 400);
    int32_t set = Out_CreateSet(0, OSRC_ABAQUS, 0, "s");
    Put(set, 2, 1, {{1, 1}, {500, 2}});  // node 500 is not in the model
    // A second vector with a missing node, so that the count of one below proves a warning per set
    // and not per vector.
    Put(set, 3, 1, {{2, 1}, {450, 2}});
    // Asserted because the later check that vector 4 is gone would also pass if it had never been
    // made.
    ASSERT_NE(Out_FindOrCreateVector(set, 4, 1, "never filled"), 0);
    ASSERT_TRUE(Out_RunCleanup(set, true, true, true));

    EXPECT_FALSE(Out_VectorExists(set, 4));
    OutputVectorRecord r = Vector(set, 2);
    // The range is taken over missing entities too: the largest value, 2, sits on node 500,
    // outside nodes 1 to 400.
    EXPECT_EQ(r.maxValue, 2.0f);
    EXPECT_EQ(r.maxId, 500);
    EXPECT_EQ(r.calc, 0);
    // Nothing above puts vector 1; the cleanup makes it from components 2 and 3.
    EXPECT_EQ(Vector(set, 1).calc, 1);  // the total is flagged as calculated
    std::vector<std::string> lines = Lines();
    int warned = 0;
    for (const std::string& l : lines)
        if (l == "Output Set 1 contains output that references entities that do not exist in your model.") warned++;
    EXPECT_EQ(warned, 1);
    // Being the very first message, this also holds set creation and filling to logging nothing.
    EXPECT_EQ(lines.front(), "Beginning Cleanup of Output Set 1...");
    EXPECT_EQ(lines.back(), "Cleanup of Output Set 1 is Complete.");
    // Values for entities missing from the model stay.
    EXPECT_EQ(Value(set, 2, 500), 2.0);
}

TEST_F(OutTest, CleanupTwiceChangesNothing)
{
    MakeRange(DBT_NODE, 1, 3);
    MakeRange(DBT_ELEMENT, 1, 3);
    int32_t set = Out_CreateSet(0, OSRC_KZW_NASTRAN, 0, "s");
    Put(set, 2, 1, {{1, 1}, {2, 4}});
    Put(set, 3, 1, {{1, 2}});
    for (int32_t v : {7020, 7021, 7023}) Put(set, v, 4, {{1, 5}, {2, -3}});
    Put(set, 3000, 3, {{1, 5}});
    Put(set, 3002, 3, {{1, 6}});
    Put(set, 60010, 4, {{3, 1}});
    ASSERT_TRUE(Out_RunCleanup(set, true, true, true));

    // State of the set's vectors after a run: records[i] holds the raw bytes of the vector ids[i].
    // The entity values are not part of it.
    struct Snapshot {
        std::vector<int32_t> ids;
        std::vector<std::vector<uint8_t>> records;
    };
    auto take = [&] {
        Snapshot s;
        s.ids = VectorIds(set);
        for (int32_t id : s.ids) {
            OutputVectorRecord r = Vector(set, id);
            // Comparing bytes covers every field of the record, including ones added later,
            // without naming them here.
            s.records.emplace_back((uint8_t*)&r, (uint8_t*)&r + sizeof r);
        }
        return s;
    };
    Snapshot first = take();
    // Read after the first run, so it is the second run alone that must leave the counter as it
    // is.
    const int32_t counter = Db_Header()->highestOutputSet;
    ASSERT_TRUE(Out_RunCleanup(set, true, true, true));
    Snapshot second = take();
    EXPECT_EQ(first.ids, second.ids);
    EXPECT_EQ(first.records, second.records);
    EXPECT_EQ(Db_Header()->highestOutputSet, counter);
}

TEST_F(OutTest, EndPairsFollowTheSourceProgram)
{
    // A source program and the layout it must give the complete pair 3000 and 3002.
    struct Case {
        int32_t source;
        uint8_t layout;
    };
    for (const Case& c :
         {Case{OSRC_ABAQUS, 2}, Case{OSRC_KZW_NASTRAN, 3}, Case{OSRC_ANSYS, 3}, Case{OSRC_BRANTOR, 2}}) {
        SCOPED_TRACE(c.source);
        int32_t set = Out_CreateSet(0, c.source, 0, "s");
        Put(set, 3000, 3, {{1, 1}});
        Put(set, 3002, 3, {{1, 1}});
        Put(set, 3001, 3, {{1, 1}});  // its partner 3003 is missing
        Put(set, 3036, 3, {{1, 1}});  // group 0: never keeps the sign
        Put(set, 3037, 3, {{1, 1}});
        Put(set, 3163, 3, {{1, 1}});  // a single vector
        ASSERT_TRUE(Out_LinkStandardComponents(set));
        // Both ends carry the same list with the lower ID first, so the pair can be found from
        // either end.
        for (int32_t v : {3000, 3002}) {
            EXPECT_EQ(Vector(set, v).compLayout, c.layout);
            EXPECT_EQ(Slots(Vector(set, v)), (std::vector<int32_t>{3000, 3002, 0, 0, 0, 0, 0, 0}));
        }
        // With 3003 missing, the vector fills the second slot itself, so the list names no vector
        // that does not exist.
        EXPECT_EQ(Slots(Vector(set, 3001)), (std::vector<int32_t>{3001, 3001, 0, 0, 0, 0, 0, 0}));
        // Layout 2 holds here even for the sources that give 3000 and 3002 layout 3.
        EXPECT_EQ(Vector(set, 3036).compLayout, 2);
        EXPECT_EQ(Slots(Vector(set, 3037)), (std::vector<int32_t>{3036, 3037, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Vector(set, 3163).compLayout, 2);
        EXPECT_EQ(Slots(Vector(set, 3163)), (std::vector<int32_t>{3163, 3163, 0, 0, 0, 0, 0, 0}));
    }
}

// Models of version 7.0 leave four end-pair families unlinked; every other pair is linked as in
// this version.
TEST_F(OutTest, SevenZeroLinksLeaveFourEndPairFamilies)
{
    for (bool links70 : {true, false}) {
        SCOPED_TRACE(links70);
        const int32_t set = Out_CreateSet(0, OSRC_ABAQUS, 0, "s");
        // Three pairs: 3360 with 3370, 3403 with 3413, and 3438 with 3442. The last is the
        // control, linked under both settings.
        for (int32_t v : {3360, 3370, 3403, 3413, 3438, 3442}) Put(set, v, 3, {{1, 1}});
        Out_SetLinks70(links70);
        ASSERT_TRUE(Out_LinkStandardComponents(set));
        // The switch takes no set ID, so it would carry over to later link calls if it were not
        // put back.
        Out_SetLinks70(false);
        const std::vector<int32_t> none(8, 0);
        // An unlinked family keeps eight zeros; it is not linked to itself as an end without a
        // partner is.
        EXPECT_EQ(Slots(Vector(set, 3360)), links70 ? none : (std::vector<int32_t>{3360, 3370, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Slots(Vector(set, 3413)), links70 ? none : (std::vector<int32_t>{3403, 3413, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Slots(Vector(set, 3438)), (std::vector<int32_t>{3438, 3442, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(OutTest, FamilyAndCornerLinks)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    for (int32_t v : {1000002, 1000003, 1000004, 1000001}) Put(set, v, 1, {{1, 1}});
    Put(set, 7020, 4, {{1, 1}});  // no corner vectors
    Put(set, 6036, 4, {{1, 1}});
    Put(set, 150000, 4, {{1, 1}});                               // corner 2 of 6036
    Put(set, Out_LayerBase(1) + 20, 4, {{1, 1}});                // ply 1 at the centroid
    Put(set, Out_PlateCornerLayerBase(3, 1) + 20, 4, {{1, 1}});  // and at corner 3
    Put(set, 60031, 4, {{1, 1}});
    Put(set, Out_SolidCornerId(8, 60031), 4, {{1, 1}});
    Put(set, 60040, 6, {{1, 1}});  // no corners at all
    // The record is changed after Put and before linking, so there are nonzero slots that the link
    // pass could wrongly clear.
    OutputVectorRecord keep = Vector(set, 60040);
    keep.component[0] = 1234;  // as a reader may have left it
    keep.component[9] = 77;
    ASSERT_TRUE(Out_WriteVector(set, 60040, &keep));
    ASSERT_TRUE(Out_LinkStandardComponents(set));

    EXPECT_EQ(Slots(Vector(set, 1000001)), (std::vector<int32_t>{1000002, 1000003, 1000004, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Vector(set, 1000001).compLayout, 1);
    // A component names itself in its own position and leaves the rest zero: 1000002 is in the
    // first slot, 1000004 in the third.
    EXPECT_EQ(Slots(Vector(set, 1000002)), (std::vector<int32_t>{1000002, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slots(Vector(set, 1000004)), (std::vector<int32_t>{0, 0, 1000004, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Vector(set, 1000004).compLayout, 1);

    EXPECT_EQ(Slots(Vector(set, 7020)), (std::vector<int32_t>(8, 0)));
    EXPECT_EQ(Vector(set, 7020).compLayout, 0);
    // Corner n goes into slot n - 1 and absent corners stay zero: corner 2 is at index 1, corner 3
    // at index 2, corner 8 at index 7.
    EXPECT_EQ(Slots(Vector(set, 6036)), (std::vector<int32_t>{0, 150000, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slots(Vector(set, Out_LayerBase(1) + 20)),
              (std::vector<int32_t>{0, 0, Out_PlateCornerLayerBase(3, 1) + 20, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slots(Vector(set, 60031)), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, Out_SolidCornerId(8, 60031)}));
    // Eight corner IDs of which none exists: the record keeps what it had.
    EXPECT_EQ(Vector(set, 60040).component[0], 1234);
    EXPECT_EQ(Vector(set, 60040).component[9], 77);

    // Direct calls: a missing vector fails, -1 ends the check of the slots.
    const int32_t comps[8] = {3, -1, 999, 0, 0, 0, 0, 0};
    EXPECT_FALSE(Out_LinkComponents(1, set, 0, 5, comps));
    // Entries are offsets from the base 1000000: 3 becomes 1000003, -1 becomes the vector itself,
    // 1000002, and 0 stays 0. 999 becomes 1000999, which does not exist, yet the call succeeds
    // because the check stopped at the -1 before it.
    EXPECT_TRUE(Out_LinkComponents(1, set, 1000000, 2, comps));
    EXPECT_EQ(Slots(Vector(set, 1000002)), (std::vector<int32_t>{1000003, 1000002, 1000999, 0, 0, 0, 0, 0}));
}

TEST_F(OutTest, CalcFlagsOfStandardDerivedIds)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    const int32_t flagged[] = {1,
                               68,
                               1501,
                               3110,
                               6020,
                               56033,
                               7026,
                               Out_LayerBase(2) + 90,
                               60016,
                               70016 + 200,
                               80013,
                               88000,
                               Out_PlateCornerLayerBase(4, -1) + 71,
                               100001 + 150000};
    // The last entry has the offset 26 on ply 4. With no vector on ply 3 the walk ends before
    // reaching it, so it stays unflagged.
    const int32_t plain[] = {2, 3000, 7020, Out_LayerBase(2) + 20, 60010, 80010, Out_LayerBase(4) + 26};
    // All vectors get the same type and value, so the flag can depend on nothing but the IDs and
    // which of them are present.
    for (int32_t v : flagged) Put(set, v, 4, {{1, 1}});
    for (int32_t v : plain) Put(set, v, 4, {{1, 1}});
    Put(set, Out_LayerBase(1) + 71, 4, {{1, 1}});  // plies 1 and 2 present, ply 3 missing ends the walk
    Put(set, Out_LayerBase(2) + 26, 4, {{1, 1}});
    Put(set, 2000068, 4, {{1, 1}});
    ASSERT_TRUE(Out_FlagStandardVectors(set));
    for (int32_t v : flagged) EXPECT_EQ(Vector(set, v).calc, 1) << v;
    for (int32_t v : plain) EXPECT_EQ(Vector(set, v).calc, 0) << v;
    // 2000068 is 68 raised by 2000000, and it is flagged just as 68 is.
    EXPECT_EQ(Vector(set, 2000068).calc, 1);
}

// ID lists: bit sets with exclusion marks, ranges and their evaluation, order lists, sort lists
// and ID tables, on a real model database.
#include <cstring>

#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "tests/core/lists/lists_fixture.h"

namespace {

using IdListIds = std::vector<int32_t>;

// Runs the ID list operations against a scratch model and checks both their results and the
// records they leave. Bit sets hold members and exclusion marks, ranges hold selection steps that
// are evaluated in order, and order, sort and table lists hold one entity per record. The tests
// fill a list through its own calls or by writing records, convert or change it, and read it back
// with Members for bit sets or Used for record IDs. Several operations need a scratch set, which
// must be empty again afterwards.
class IdListTest : public ListsTest {};

IdBitsRecord Bits(int32_t set, int32_t k)
{
    IdBitsRecord r;
    // Record k covers the 16 IDs from (k - 1) * 16 upwards, with the lowest ID in the highest bit.
    ListsTest::Get(DBT_ID_BITS, set, k, &r);
    return r;
}

TEST_F(IdListTest, BitsOfFifteenAndSixteenLieInTwoRecords)
{
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 15));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 16));
    // ID 15 is the last of record 1 and takes the lowest bit; ID 16 is the first of record 2 and
    // takes the highest.
    EXPECT_EQ(Bits(1, 1).member, 0x0001);
    EXPECT_EQ(Bits(1, 2).member, 0x8000);
    EXPECT_EQ(Used(DBT_ID_BITS, 1), (IdListIds{1, 2}));
    EXPECT_EQ(Members(DBT_ID_BITS, 1), (IdListIds{15, 16}));
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, 1, 16));
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, 1, 17));
}

TEST_F(IdListTest, ExclusionMarkLastsUntilCounted)
{
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 20));
    ASSERT_TRUE(IdList_Exclude(DBT_ID_BITS, 1, 20));
    EXPECT_TRUE(IdList_Add(DBT_ID_BITS, 1, 20));  // refused, but no failure
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, 1, 20));
    EXPECT_TRUE(IdList_Remove(DBT_ID_BITS, 1, 20));
    // Record 2 starts at ID 16, so ID 20 sits four places below the top bit.
    EXPECT_EQ(Bits(1, 2).exclude, 0x8000 >> 4);  // the mark stays after a remove

    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 21));
    // Counting has a side effect: it clears the exclusion marks. That is why adding 20 is refused
    // before this line and works after it.
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, 1, DBT_NODE, false), 1);
    EXPECT_EQ(Bits(1, 2).exclude, 0);
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 20));
    EXPECT_EQ(Members(DBT_ID_BITS, 1), (IdListIds{20, 21}));
}

TEST_F(IdListTest, RemovingLastMemberDeletesOnlyAnUnmarkedRecord)
{
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 33));      // record 3
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 49));      // record 4
    ASSERT_TRUE(IdList_Exclude(DBT_ID_BITS, 1, 50));  // record 4 carries a mark
    ASSERT_TRUE(IdList_Remove(DBT_ID_BITS, 1, 33));
    ASSERT_TRUE(IdList_Remove(DBT_ID_BITS, 1, 49));
    // Record 3 became empty and was deleted. Record 4 has no members left either, but deleting it
    // would lose the mark on 50.
    EXPECT_EQ(Used(DBT_ID_BITS, 1), (IdListIds{4}));
    EXPECT_FALSE(IdList_Remove(DBT_ID_BITS, 1, 100));  // no record there
}

TEST_F(IdListTest, WalkNeverReturnsIdZeroNorTheReservationMarker)
{
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 0));
    // Adding ID 0 reports success, yet the walk passes over it and returns the end value at once.
    EXPECT_EQ(IdList_Next(DBT_ID_BITS, 1, -1), ID_NONE_UP);
    ASSERT_TRUE(IdList_Reserve(DBT_ID_BITS, 1));
    EXPECT_EQ(IdList_Next(DBT_ID_BITS, 1, -1), ID_NONE_UP);
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 99999999));
    // 99999999 is a valid member, so the end value must lie above it; the loop in Members relies
    // on this to stop.
    EXPECT_EQ(Members(DBT_ID_BITS, 1), (IdListIds{99999999}));
}

TEST_F(IdListTest, ReservedEmptyListHoldsItsSetUntilCounted)
{
    ASSERT_TRUE(IdList_Reserve(DBT_ID_BITS, 1));
    // With a first argument of 1 the call returns a free set. The reservation makes set 1 look
    // taken although the list has no members.
    EXPECT_EQ(Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1), 2);
    // Counting an empty reserved list gives up its reservation, so set 1 is free again. A caller
    // that still needs the set must not count it before adding to it.
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, 1, DBT_NODE, false), 0);
    EXPECT_EQ(Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1), 1);
    EXPECT_TRUE(Used(DBT_ID_BITS, 1).empty());
}

TEST_F(IdListTest, CountPrintsTheSelection)
{
    for (int32_t id : {3, 4, 5}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 2, id));
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, 2, DBT_NODE, true), 3);
    EXPECT_NE(LastLine().find("3 "), std::string::npos) << LastLine();
    EXPECT_NE(LastLine().find("Selected..."), std::string::npos) << LastLine();
}

TEST_F(IdListTest, SetOperationsKeepExclusionMarks)
{
    for (int32_t id : {1, 2, 3, 40}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, id));
    ASSERT_TRUE(IdList_Exclude(DBT_ID_BITS, 2, 2));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 2, 7));
    // Source first, target second. The mark on 2 in the target keeps that ID out, while 1, 3 and
    // 40 join 7.
    ASSERT_TRUE(IdList_AddList(DBT_ID_BITS, 1, 2));
    EXPECT_EQ(Members(DBT_ID_BITS, 2), (IdListIds{1, 3, 7, 40}));

    ASSERT_TRUE(IdList_Assign(DBT_ID_BITS, 1, 3));
    EXPECT_EQ(Members(DBT_ID_BITS, 3), (IdListIds{1, 2, 3, 40}));
    ASSERT_TRUE(IdList_Assign(DBT_ID_BITS, 3, 3));  // onto itself: nothing lost
    EXPECT_EQ(Members(DBT_ID_BITS, 3), (IdListIds{1, 2, 3, 40}));

    EXPECT_EQ(IdList_FirstCommon(DBT_ID_BITS, 2, 3), 1);
    // Here the first set is the one changed, the reverse of the order in IdList_AddList: {1, 2, 3,
    // 40} without {1, 3, 7, 40} leaves 2.
    ASSERT_TRUE(IdList_Subtract(DBT_ID_BITS, 3, 2));
    EXPECT_EQ(Members(DBT_ID_BITS, 3), (IdListIds{2}));
    EXPECT_EQ(IdList_FirstCommon(DBT_ID_BITS, 2, 3), 0);

    Make(DBT_NODE, {5, 6, 900});
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 4, DBT_NODE));
    EXPECT_EQ(Members(DBT_ID_BITS, 4), (IdListIds{5, 6, 900}));
}

std::vector<IdRangeRecord> Ranges(int32_t type, int32_t set)
{
    std::vector<IdRangeRecord> out;
    // Records come in rising ID order, so an index into the result equals the record ID less one
    // only while the IDs run from 1 without gaps.
    for (int32_t id : ListsTest::Used(type, set)) {
        IdRangeRecord r;
        ListsTest::Get(type, set, id, &r);
        out.push_back(r);
    }
    return out;
}

TEST_F(IdListTest, BitSetsBecomeRunsOfRanges)
{
    for (int32_t id : {2, 3, 4, 9, 15, 16}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, id));
    ASSERT_TRUE(IdList_Exclude(DBT_ID_BITS, 1, 10));
    ASSERT_TRUE(IdList_Exclude(DBT_ID_BITS, 1, 11));
    ASSERT_TRUE(IdList_ToRanges(DBT_ID_BITS, 1, DBT_ID_RANGES, 1, IDRANGE_ADD));
    auto r = Ranges(DBT_ID_RANGES, 1);
    // The marks on 10 and 11 produce no range here. IDs 15 and 16 lie in different bit records but
    // still form a single range.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].from, 2);
    EXPECT_EQ(r[0].to, 4);
    EXPECT_EQ(r[1].from, 9);
    EXPECT_EQ(r[1].to, 0);  // a run of one
    EXPECT_EQ(r[2].from, 15);
    EXPECT_EQ(r[2].to, 16);
    EXPECT_EQ(r[2].step, 1);

    ASSERT_TRUE(IdList_ToSignedRanges(DBT_ID_BITS, 1, DBT_ID_RANGES, 2));
    r = Ranges(DBT_ID_RANGES, 2);
    // The signed form also writes the marks, as ranges with the exclude mode, placed in ID order
    // between 9 and 15.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].from, 9);
    EXPECT_EQ(r[1].mode, IDRANGE_ADD);
    EXPECT_EQ(r[2].from, 10);
    EXPECT_EQ(r[2].to, 11);
    EXPECT_EQ(r[2].mode, IDRANGE_EXCLUDE);

    ASSERT_TRUE(IdList_ClearRangeMarks(DBT_ID_RANGES, 2));
    // Clearing marks keeps the range and weakens its mode: the IDs are still taken out at that
    // step, but a later range may add them again.
    EXPECT_EQ(Ranges(DBT_ID_RANGES, 2)[2].mode, IDRANGE_REMOVE);

    // Appending with a negative ID continues after the last record.
    IdRangeRecord extra{50, 0, 1, IDRANGE_ADD, 7};
    int32_t at = -1;
    ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, 2, &at, &extra));
    EXPECT_EQ(at, 5);
    // The caller passed 7 in this field; the stored record has 0.
    EXPECT_EQ(Ranges(DBT_ID_RANGES, 2)[4].reserved, 0);
}

struct EvalCase {
    const char* name;
    std::vector<IdRangeRecord> ranges;
    IdListIds order;  // the selected IDs in entry order
};

class EvalTest : public ListsTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(EvalTest, RangesSelectExistingNodesInEntryOrder)
{
    Make(DBT_NODE, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    int32_t id = -1;
    for (const IdRangeRecord& r : GetParam().ranges) {
        // Append writes the new record's ID back into its argument. Without the reset, the next
        // range would ask for that same ID instead of a place at the end.
        id = -1;
        ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, 1, &id, &r));
    }
    ASSERT_TRUE(IdList_RangesToOrder(DBT_NODE, DBT_ID_RANGES, 1, 5, 6));
    IdListIds got;
    for (int32_t e : Used(DBT_ID_ORDER, 5)) {
        IdOrderEntryRecord rec;
        Get(DBT_ID_ORDER, 5, e, &rec);
        got.push_back(rec.entity);
    }
    EXPECT_EQ(got, GetParam().order);
    EXPECT_TRUE(Used(DBT_ID_ORDER, 6).empty());  // the scratch set is gone

    // Evaluates the same ranges into a sequence list. Scratch set 6 can be used again because the
    // first call left it empty.
    ASSERT_TRUE(IdList_RangesToSequence(DBT_NODE, DBT_ID_RANGES, 1, 7, 6));
    IdListIds seq;
    for (int32_t e : Used(DBT_ID_SEQUENCE, 7)) {
        IdSequenceRecord rec;
        Get(DBT_ID_SEQUENCE, 7, e, &rec);
        seq.push_back(rec.entity);
    }
    EXPECT_EQ(seq, GetParam().order);
}

// Exclude and remove differ once an ID is added again. After an exclude, 5 stays out for good;
// after a remove, the third range adds it as a new entry behind 10. IDs that already have an entry
// keep their place. The step counts from the range's start, so 1 to 10 by 3 gives 1, 4, 7, 10, and
// IDs without a node are skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvalTest,
    ::testing::Values(EvalCase{"single", {{5, 0, 1, IDRANGE_ADD, 0}}, {5}},
                      EvalCase{"stepped", {{1, 10, 3, IDRANGE_ADD, 0}}, {1, 4, 7, 10}},
                      EvalCase{"excludeHolds",
                               {{1, 10, 1, IDRANGE_ADD, 0}, {5, 0, 1, IDRANGE_EXCLUDE, 0}, {1, 10, 1, IDRANGE_ADD, 0}},
                               {1, 2, 3, 4, 6, 7, 8, 9, 10}},
                      EvalCase{"removeThenAdd",
                               {{1, 10, 1, IDRANGE_ADD, 0}, {5, 0, 1, IDRANGE_REMOVE, 0}, {1, 10, 1, IDRANGE_ADD, 0}},
                               {1, 2, 3, 4, 6, 7, 8, 9, 10, 5}},
                      EvalCase{"reverseOrder", {{8, 9, 1, IDRANGE_ADD, 0}, {2, 3, 1, IDRANGE_ADD, 0}}, {8, 9, 2, 3}},
                      EvalCase{"missingSkipped", {{9, 20, 1, IDRANGE_ADD, 0}}, {9, 10}}),
    [](const ::testing::TestParamInfo<EvalCase>& i) { return std::string(i.param.name); });

TEST_F(IdListTest, ExcludedIdKeepsNoEntryNumber)
{
    Make(DBT_NODE, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    IdRangeRecord r[] = {{1, 10, 1, IDRANGE_ADD, 0}, {5, 0, 1, IDRANGE_EXCLUDE, 0}, {1, 10, 1, IDRANGE_ADD, 0}};
    for (const auto& x : r) {
        int32_t id = -1;
        ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, 1, &id, &x));
    }
    ASSERT_TRUE(IdList_EvalRanges(DBT_NODE, DBT_ID_RANGES, 1, 3, nullptr));
    EXPECT_EQ(IdList_OrderOf(3, 4), 4);
    // The numbers are not closed up: 5 loses its number, and 6 still has the one it got in the
    // first range.
    EXPECT_EQ(IdList_OrderOf(3, 6), 6);
    EXPECT_EQ(IdList_OrderOf(3, 5), ID_NONE_UP);
}

TEST_F(IdListTest, CoordinateSystemZeroGoesToTheCallersSlot)
{
    Make(DBT_CSYS, {3, 4});
    IdRangeRecord r{0, 4, 1, IDRANGE_ADD, 0};
    int32_t id = -1;
    ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, 1, &id, &r));
    // Receives the entry for coordinate system 0, which cannot be stored as a record.
    IdOrderRecord slot;
    ASSERT_TRUE(IdList_EvalRanges(DBT_CSYS, DBT_ID_RANGES, 1, 2, &slot));
    EXPECT_EQ(slot.entry, 1);
    EXPECT_EQ(slot.present, 1);
    // Systems 1 and 2 were not created above but still count as existing. With 0 as entry 1, they
    // take entries 2 and 3, and the stored systems 3 and 4 follow.
    EXPECT_EQ(IdList_OrderOf(2, 1), 2);
    EXPECT_EQ(IdList_OrderOf(2, 2), 3);
    EXPECT_EQ(IdList_OrderOf(2, 3), 4);
    EXPECT_EQ(IdList_OrderOf(2, 4), 5);
    // Without a slot the database refuses ID 0 and the evaluation fails.
    EXPECT_FALSE(IdList_EvalRanges(DBT_CSYS, DBT_ID_RANGES, 1, 2, nullptr));
}

TEST_F(IdListTest, OrderListsAndBitSetsConvert)
{
    for (int32_t id : {30, 10, 20}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, id));
    ASSERT_TRUE(IdList_BitsToOrder(4, DBT_ID_BITS, 1));
    IdOrderEntryRecord e;
    Get(DBT_ID_ORDER, 4, 1, &e);
    // A bit set does not remember the order of adding, so 30, 10, 20 comes out in rising order.
    EXPECT_EQ(e.entity, 10);
    Get(DBT_ID_ORDER, 4, 3, &e);
    EXPECT_EQ(e.entity, 30);
    ASSERT_TRUE(IdList_OrderToBits(4, DBT_ID_BITS, 2, true));
    EXPECT_EQ(Members(DBT_ID_BITS, 2), (IdListIds{10, 20, 30}));
}

struct SortEntry {
    float k1;
    int32_t k2;
    int32_t entity;
};

// The parameter is passed to IdList_SetSortInPlace, so each test runs once with either way of
// sorting.
class SortTest : public ListsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SortTest, SortsByFirstThenSecondKeyAndRenumbers)
{
    IdList_SetSortInPlace(GetParam());
    const SortEntry in[] = {{1.0f, 2, 100}, {1.0f, 1, 200}, {0.5f, 9, 300}};
    for (int32_t i = 0; i < 3; ++i) {
        IdSortRecord r{};
        // The key fields are raw bytes that can hold a float or an integer, so the values are
        // copied bit for bit and not converted.
        memcpy(r.key1, &in[i].k1, 4);
        memcpy(r.key2, &in[i].k2, 4);
        r.entity = in[i].entity;
        r.carried[3] = in[i].entity + 1;
        ASSERT_TRUE(Put(DBT_ID_SORT, 1, i + 1, &r));
    }
    IdList_Sort(DBT_ID_SORT, 1, true, true, false, true, nullptr);
    int32_t entry = -1;
    // The lowest first key, 0.5, puts 300 first. The entries 200 and 100 tie at 1.0, and their
    // second keys 1 and 2 decide.
    EXPECT_EQ(IdList_NextSortEntry(DBT_ID_SORT, 1, &entry, true), 300);
    EXPECT_EQ(IdList_NextSortEntry(DBT_ID_SORT, 1, &entry, true), 200);
    float k1 = 0;
    int32_t k2 = 0;
    EXPECT_EQ(IdList_NextSortEntryKeys(DBT_ID_SORT, 1, &entry, &k1, &k2, true), 100);
    EXPECT_EQ(entry, 3);
    EXPECT_EQ(k1, 1.0f);
    EXPECT_EQ(k2, 2);
    IdSortRecord last;
    Get(DBT_ID_SORT, 1, 3, &last);
    EXPECT_EQ(last.carried[3], 101);  // the caller's values travel with their entry
    EXPECT_EQ(IdList_NextSortEntry(DBT_ID_SORT, 1, &entry, true), ID_NONE_UP);
    // -1 starts a walk from either end; with the last argument false it goes backwards, so the
    // last entry, 100, comes first.
    entry = -1;
    EXPECT_EQ(IdList_NextSortEntry(DBT_ID_SORT, 1, &entry, false), 100);
}

TEST_P(SortTest, IntegerKeysOfALargeListComeOutAscending)
{
    IdList_SetSortInPlace(GetParam());
    const int32_t n = GetParam() ? 60 : 500;
    for (int32_t i = 1; i <= n; ++i) {
        IdSortRecord r{};
        // Scatters the keys over -50 to 50; i = 1 gives 41 - 50 = -9. With 500 entries keys must
        // repeat, so the check below allows equal neighbours.
        int32_t k = (i * 7919) % 101 - 50;
        memcpy(r.key1, &k, 4);
        r.entity = i;
        ASSERT_TRUE(Put(DBT_ID_SORT, 2, i, &r));
    }
    IdList_Sort(DBT_ID_SORT, 2, false, false, false, true, nullptr);
    int32_t prev = -1000;
    for (int32_t i = 1; i <= n; ++i) {
        IdSortRecord r;
        ASSERT_TRUE(Get(DBT_ID_SORT, 2, i, &r));
        int32_t k;
        memcpy(&k, r.key1, 4);
        EXPECT_LE(prev, k) << "entry " << i;
        prev = k;
    }
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndInPlace, SortTest, ::testing::Values(false, true));

TEST_F(IdListTest, SortInMemoryRenumbersFromOneAndHandsBackTheBlock)
{
    for (int32_t i = 4; i <= 6; ++i) {
        IdSortRecord r{};
        // Keys fall as IDs rise: entries 4, 5, 6 get 6, 5, 4, so entity 6 must come out first.
        int32_t k = 10 - i;
        memcpy(r.key1, &k, 4);
        r.entity = i;
        ASSERT_TRUE(Put(DBT_ID_SORT, 1, i, &r));
    }
    // A dummy that is not null; the sort has to overwrite it, and it must not be dereferenced
    // before that.
    IdSortBlock* block = reinterpret_cast<IdSortBlock*>(1);
    IdList_Sort(DBT_ID_SORT, 1, false, false, false, false, &block);
    EXPECT_EQ(Used(DBT_ID_SORT, 1), (IdListIds{1, 2, 3}));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count, 3);
    IdSortRecord first;
    // The first sorted record starts 32 bytes into the slots, not at their beginning.
    memcpy(&first, block->slots + 32, sizeof first);
    EXPECT_EQ(first.entity, 6);
    // A block that is handed back belongs to the caller, who has to free it with this call. For an
    // empty list the pointer is set to null instead.
    IdList_FreeSortBlock(block);

    IdList_Sort(DBT_ID_SORT, 9, false, false, false, false, &block);  // an empty list
    EXPECT_EQ(block, nullptr);
}

TEST_F(IdListTest, SortListFromBitsAndKeySetters)
{
    for (int32_t id : {8, 3}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, id));
    ASSERT_TRUE(IdList_ToSortList(DBT_ID_SORT, DBT_ID_BITS, 1, 2));
    ASSERT_TRUE(IdList_SetKeysMixed(DBT_ID_SORT, 2, 1, 5, 2.5f));
    // Setting keys changes an existing entry; entry 9 does not exist, so the call fails.
    EXPECT_FALSE(IdList_SetKeysInt(DBT_ID_SORT, 2, 9, 1, 1));
    IdSortRecord r;
    ASSERT_TRUE(Get(DBT_ID_SORT, 2, 1, &r));
    EXPECT_EQ(r.entity, 3);
    int32_t k1;
    float k2;
    memcpy(&k1, r.key1, 4);
    memcpy(&k2, r.key2, 4);
    EXPECT_EQ(k1, 5);
    EXPECT_EQ(k2, 2.5f);
}

TEST_F(IdListTest, NodeRangesBecomeTableRowsFillingGaps)
{
    Make(DBT_NODE, {11, 12, 13, 20});
    IdTableRecord old{};
    old.node = 99;
    ASSERT_TRUE(Put(DBT_ID_TABLE, 4, 2, &old));  // row 2 is taken
    IdRangeRecord r[] = {{20, 0, 1, IDRANGE_ADD, 0}, {11, 13, 1, IDRANGE_ADD, 0}};
    for (const auto& x : r) {
        int32_t id = -1;
        ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, 1, &id, &x));
    }
    const uint8_t dof[6] = {1, 1, 1, 0, 0, 0};
    ASSERT_TRUE(IdList_NodeRangesToTable(DBT_ID_RANGES, 1, 4, 0.5, dof));
    // The nodes follow range order, 20, 11, 12, 13, and go to the free rows 1, 3, 4 and 5. Row 2
    // keeps node 99.
    EXPECT_EQ(Used(DBT_ID_TABLE, 4), (IdListIds{1, 2, 3, 4, 5}));
    IdTableRecord t;
    Get(DBT_ID_TABLE, 4, 1, &t);
    EXPECT_EQ(t.node, 20);
    EXPECT_EQ(t.factor, 0.5);
    EXPECT_EQ(t.dof[2], 1);
    Get(DBT_ID_TABLE, 4, 3, &t);
    EXPECT_EQ(t.node, 11);
    EXPECT_TRUE(Used(DBT_ID_ORDER, 1).empty());  // both temporary order sets are gone
    EXPECT_TRUE(Used(DBT_ID_ORDER, 2).empty());

    ASSERT_TRUE(IdList_TableToBits(4, DBT_ID_BITS, 1, true));
    EXPECT_EQ(Members(DBT_ID_BITS, 1), (IdListIds{11, 12, 13, 20, 99}));
    ASSERT_TRUE(IdList_TableToRanges(4, DBT_ID_RANGES, 8));
    EXPECT_EQ(Ranges(DBT_ID_RANGES, 8).size(), 5u);  // one range per row, no merging
}

}  // namespace

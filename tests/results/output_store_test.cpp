// The output store: set numbering and notes, vector creation by ID class, value storage (the
// float-ID pairs included), ranges with and without values, data-set numbers and active IDs.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/model_header.h"
#include "results/output_bulk.h"
#include "results/output_ids.h"
#include "tests/results/out_fixture.h"

namespace {

// Drives the output store through its calls and reads the records and values back from the model.
// The tests share one path: a set is created, a vector in it yields a data set number, values are
// written under that number by entity ID, and finishing the vector works out its range. A return
// of 0 from a creating call means that nothing was created. Floats that mark an unset range are
// compared by their bits, which this helper copies out with memcpy.
uint32_t Bits(float f)
{
    uint32_t b;
    memcpy(&b, &f, 4);
    return b;
}

}  // namespace

TEST_F(OutTest, SetsAreNumberedFromTheHighestAndBecomeActive)
{
    // The source and analysis codes are kept as given, while the title is cut to its first 25
    // characters.
    EXPECT_EQ(Out_CreateSet(1, OSRC_ABAQUS, 2.5, "a title longer than twenty-five characters"), 1);
    OutputSetRecord s;
    ASSERT_TRUE(Out_ReadSet(1, &s));
    EXPECT_EQ(s.sourceCode, OSRC_ABAQUS);
    EXPECT_EQ(s.analysisType, 1);
    EXPECT_EQ(s.value, 2.5);
    EXPECT_STREQ(s.title, "a title longer than twent");
    for (int i = 2; i <= 7; i++) EXPECT_EQ(Out_CreateSet(0, 1, 0, "x"), i);
    // Only set 7 is left after this. The next set is 8: neither the freed number 1 nor the count
    // of sets plus one is used.
    for (int32_t id = 1; id <= 6; id++) ASSERT_TRUE(Db_Delete(DBT_OUTPUT_SET, id, 1));
    EXPECT_EQ(Out_CreateSet(0, 1, 0, "next"), 8);
    EXPECT_EQ(Db_Header()->activeId[DBT_OUTPUT_SET], 8);

    ASSERT_TRUE(Out_UpdateSet(8, 9.0, "new"));
    ASSERT_TRUE(Out_ReadSet(8, &s));
    EXPECT_EQ(s.value, 9.0);
    EXPECT_STREQ(s.title, "new");
    // Updating a set that doesn't exist fails instead of creating it.
    EXPECT_FALSE(Out_UpdateSet(99, 1.0, "none"));
}

TEST_F(OutTest, NotesKeepRoomAndCarryTheSourceAndDate)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    std::string long250(250, 'n');
    // Text that doesn't fit is not a failure: 258 is over the limit, so the notes stay empty and
    // the call still returns true.
    ASSERT_TRUE(Out_AppendSetNotes(set, long250.c_str(), false));  // 0 + 250 + 8 is not below 256
    OutputSetRecord s;
    ASSERT_TRUE(Out_ReadSet(set, &s));
    EXPECT_STREQ(s.notes, "");

    ASSERT_TRUE(Out_AppendSetNotes(set, "results.dat", true));
    ASSERT_TRUE(Out_ReadSet(set, &s));
    std::string notes = s.notes;
    ASSERT_EQ(notes.rfind("From: results.dat\r\nDate : ", 0), 0u) << notes;
    // Only the length of the date line is compared, as its text follows the clock; the sample date
    // has the same fixed width of 24 characters.
    EXPECT_EQ(notes.size(), strlen("From: results.dat\r\nDate : Wed Dec 16 21:28:56 2026\r\n"));
    EXPECT_EQ(notes.substr(notes.size() - 2), "\r\n");

    // A text that no longer fits is dropped while the date line still fits; nothing overflows.
    std::string fill(200, 'f');
    // The notes hold 52 characters by now, 19 in the source line and 33 in the date line. 52 + 200
    // + 8 is 260, too long for the text, but another date line brings them only to 85.
    ASSERT_TRUE(Out_AppendSetNotes(set, fill.c_str(), true));
    ASSERT_TRUE(Out_ReadSet(set, &s));
    EXPECT_LT(strlen(s.notes), 256u);
    EXPECT_EQ(std::string(s.notes).find(fill), std::string::npos);
    EXPECT_FALSE(Out_AppendSetNotes(999, "x", true));
}

TEST_F(OutTest, VectorClassesAtTheirBoundaries)
{
    struct Case {
        int32_t id, vclass, kind;
        uint8_t centroid;
    };
    // The rows stand on both sides of each change of class. From 1000000 to 3999999 the class is
    // the remainder after division by 1000000, so 3002999 falls into 2999 and is nodal like it;
    // from 4000000 on the ID is its own class again. Kind 0 means that the class fixes no entity
    // kind.
    const Case cases[] = {
        {1, 1, 7, 1},
        {2999, 2999, 7, 1},
        {3000, 3000, 8, 1},
        {4999, 4999, 8, 1},
        {5000, 5000, 8, 0},
        {5999, 5999, 8, 0},
        {6000, 6000, 8, 1},
        {69999, 69999, 8, 1},
        {70000, 70000, 8, 0},
        {79999, 79999, 8, 0},
        {80000, 80000, 8, 1},
        {84999, 84999, 8, 1},
        {85000, 85000, 8, 0},
        {86999, 86999, 8, 0},
        {87000, 87000, 8, 1},
        {94999, 94999, 8, 1},
        {95000, 95000, 8, 0},
        {99999, 99999, 8, 0},
        {100000, 100000, 8, 0},
        {100220, 100220, 8, 0},
        {299999, 299999, 8, 0},
        {300000, 300000, 0, 1},
        {1000000, 0, 0, 1},
        {1000003, 3, 7, 1},
        {3999999, 999999, 0, 1},
        {3002999, 2999, 7, 1},
        {4000000, 4000000, 0, 1},
        {4000003, 4000003, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Out_VectorClass(c.id), c.vclass);
        // Kind and centroid flag are looked up by class, not by ID: 1000003 has to be reduced to 3
        // first to come out as nodal.
        EXPECT_EQ(Out_ClassEntityKind(c.vclass), c.kind);
        EXPECT_EQ(Out_ClassCentroid(c.vclass), c.centroid);
    }

    int32_t set = Out_CreateSet(0, 1, 0, "s");
    // Fixed classes create with their kind; others only with a stated kind.
    EXPECT_NE(Out_FindOrCreateVector(set, 1000003, 1, "Z"), 0);
    EXPECT_EQ(Vector(set, 1000003).entityKind, 7);
    EXPECT_EQ(Vector(set, 1000003).centroid, 1);
    // The class of 4000003 has no fixed kind and this call has no way to state one, so no vector
    // is made.
    EXPECT_EQ(Out_FindOrCreateVector(set, 4000003, 1, "none"), 0);
    EXPECT_EQ(Out_FindOrCreateVector(set, 300001, 0, "none"), 0);
    EXPECT_FALSE(Out_VectorExists(set, 300001));
    // The same ID that was just refused is accepted once its kind is stated.
    EXPECT_NE(Out_CreateVectorOfKind(set, 300001, 0, 7, "nodal"), 0);
    EXPECT_EQ(Vector(set, 300001).entityKind, 7);
    EXPECT_EQ(Vector(set, 300001).centroid, 1);
    // Where the class fixes the kind, a stated kind is overruled: 61 is nodal though 8 is passed,
    // and 100220 below is elemental though 7 is passed.
    EXPECT_NE(Out_CreateVectorOfKind(set, 61, 4, 8, "class decides"), 0);
    EXPECT_EQ(Vector(set, 61).entityKind, 7);
    EXPECT_NE(Out_CreateVectorOfKind(set, 100220, 4, 7, "corner"), 0);
    EXPECT_EQ(Vector(set, 100220).entityKind, 8);
    EXPECT_EQ(Vector(set, 100220).centroid, 0);
    // Kinds other than nodes and elements key nothing; IDs outside 1..99999999 do not exist.
    EXPECT_EQ(Out_CreateVectorOfKind(set, 300002, 0, 9, "bad kind"), 0);
    // The two calls are one step outside each end of the ID range.
    EXPECT_EQ(Out_CreateVectorOfKind(set, 0, 0, 7, "zero"), 0);
    EXPECT_EQ(Out_CreateVectorOfKind(set, 100000000, 0, 7, "too big"), 0);
}

TEST_F(OutTest, FindOrCreateKeepsTheFirstRecordAndTheActiveVector)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    int32_t ds = Out_FindOrCreateVector(set, 2, OTYPE_DISPLACEMENT, "T1 Translation");
    ASSERT_NE(ds, 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_OUTPUT_VECTOR], 2);
    ASSERT_NE(Out_FindOrCreateVector(set, 3, OTYPE_DISPLACEMENT, "T2"), 0);
    // Finding an existing vector returns its data set number and ignores the type and title
    // passed. It doesn't make the vector active either: 3, the last one created, stays active.
    EXPECT_EQ(Out_FindOrCreateVector(set, 2, OTYPE_STRESS, "other title"), ds);
    EXPECT_EQ(Db_Header()->activeId[DBT_OUTPUT_VECTOR], 3);
    OutputVectorRecord r = Vector(set, 2);
    EXPECT_STREQ(r.title, "T1 Translation");
    EXPECT_EQ(r.outputType, OTYPE_DISPLACEMENT);
    EXPECT_EQ(r.calc, 0);
    EXPECT_EQ(Bits(r.maxValue), OUTPUT_UNSET_MAX_BITS);
    EXPECT_EQ(Bits(r.minValue), OUTPUT_UNSET_MIN_BITS);
    EXPECT_EQ(Bits(r.absMax), OUTPUT_UNSET_MAX_BITS);
    EXPECT_EQ(Out_GetVectorDataSet(set, 2), ds);
    EXPECT_EQ(Out_GetVectorDataSet(set, 1000002), 0);  // no class reduction here
}

TEST_F(OutTest, DataSetNumbersSkipSetsThatHoldValues)
{
    // Values left in data sets 1 and 2 (for instance by a model whose counter was reset).
    const float one = 1;
    const int32_t five = 5;
    // The pairs go straight to data set numbers that no vector was given, so the header's counter
    // doesn't know that they are taken.
    ASSERT_TRUE(Out_PutIdValuePairs(1, 1, &five, &one));
    ASSERT_TRUE(Out_PutIdValuePairs(1, 2, &five, &one));
    EXPECT_EQ(Out_NextDataSet(), 3);
    // Number 3 holds no values yet, so it is the counter kept in the header, not the stored
    // values, that stops it from being given again.
    EXPECT_EQ(Out_NextDataSet(), 4);  // never handed out twice
    EXPECT_EQ(Db_Header()->highestOutputSet, 4);
    // With the counter at the largest ID there is no number left, and the call returns 0 instead
    // of wrapping round.
    Db_Header()->highestOutputSet = ID_MAX;
    EXPECT_EQ(Out_NextDataSet(), 0);
}

TEST_F(OutTest, ValuesAreStoredAsFloats)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    int32_t a = Out_FindOrCreateVector(set, 2, 1, "a"), b = Out_FindOrCreateVector(set, 3, 1, "b");
    int32_t c = Out_FindOrCreateVector(set, 4, 1, "c");
    const int32_t ds[3] = {a, 0, c};
    const double v[3] = {1.5, 2.5, 0.1};
    // A data set number of 0 skips its value: 2.5 is stored nowhere, and vector 3 still reads as
    // NaN at entity 17.
    ASSERT_TRUE(Out_PutEntityValues(3, 17, ds, v));
    EXPECT_EQ(Value(set, 2, 17), 1.5);
    EXPECT_TRUE(std::isnan(Value(set, 3, 17)));
    // The value comes back as the float nearest to 0.1, which differs from the double 0.1.
    EXPECT_EQ(Value(set, 4, 17), (double)0.1f);

    const double run[3] = {1e300, -1e300, 4.0};
    // The three values go to the consecutive IDs 10, 11 and 12 of one data set.
    ASSERT_TRUE(Out_PutValueRange(3, 10, b, run));
    EXPECT_EQ(Value(set, 3, 10), INFINITY);
    EXPECT_EQ(Value(set, 3, 11), -INFINITY);
    EXPECT_EQ(Value(set, 3, 12), 4.0);
    // A run past the last ID stops there and says so.
    EXPECT_FALSE(Out_PutValueRange(3, ID_MAX - 1, b, run));
    EXPECT_EQ(Value(set, 3, ID_MAX), -INFINITY);
}

// Doubles become the floats they round to; beyond the float range, infinities of their sign (also
// those the hardware would round down to the largest float); NaN stays NaN and a zero keeps its
// sign. One entity's values in many vectors, in a batch and one by one, store the same.
TEST_F(OutTest, ValuesBeyondTheFloatRangeBecomeInfinitiesOfTheirSign)
{
    // The next double above FLT_MAX: ordinary rounding to nearest would bring it back to FLT_MAX,
    // so it shows that the limit is tested on the double.
    const double justAbove = std::nextafter((double)FLT_MAX, INFINITY);
    // Small values aren't refused but become zero with their sign. 7e-46 lies just under half of
    // the smallest float, about 1.4e-45, and so rounds down to 0.
    const struct {
        double in;
        float want;
    } cases[] = {{0.1, 0.1f},           {-0.0, -0.0f},        {(double)FLT_MAX, FLT_MAX}, {-(double)FLT_MAX, -FLT_MAX},
                 {justAbove, INFINITY}, {-justAbove, -INFINITY}, {1e300, INFINITY},       {-1e300, -INFINITY},
                 {INFINITY, INFINITY},  {-INFINITY, -INFINITY}, {1e-300, 0.0f},           {-1e-300, -0.0f},
                 {NAN, NAN},            {3.0, 3.0f},           {-2.5e38, -2.5e38f},      {7e-46, 0.0f}};
    constexpr int32_t N = (int32_t)(sizeof cases / sizeof cases[0]);
    const int32_t set = Out_CreateSet(0, 1, 0, "s");
    int32_t batched[N], single[N];
    double values[N];
    for (int32_t k = 0; k < N; k++) {
        // The two groups use separate vectors, IDs 2 to 17 and 100 to 115, so that the batched and
        // the single writes can't overwrite each other.
        batched[k] = Out_FindOrCreateVector(set, 2 + k, 1, "b");
        single[k] = Out_FindOrCreateVector(set, 100 + k, 1, "s");
        values[k] = cases[k].in;
    }
    {
        OutBulkScope bulk;
        for (int32_t id = 1; id <= 3; id++) ASSERT_TRUE(Out_PutEntityValues(N, id, batched, values));
        // The batch is ended, and its result checked, before any value is read back.
        ASSERT_TRUE(bulk.End());
    }
    ASSERT_TRUE(Out_PutEntityValues(N, 2, single, values));
    for (int32_t k = 0; k < N; k++) {
        SCOPED_TRACE(cases[k].in);
        const float narrowed = Out_NarrowValue(cases[k].in);
        // NaN equals nothing, itself included, so it is compared by isnan and kept out of the
        // equality checks below.
        EXPECT_EQ(std::isnan(narrowed), std::isnan(cases[k].want));
        if (!std::isnan(cases[k].want)) {
            EXPECT_EQ(narrowed, cases[k].want);
            // 0.0 == -0.0 holds, so a lost sign would pass the check above.
            EXPECT_EQ(std::signbit(narrowed), std::signbit(cases[k].want));
        }
        for (int32_t ds : {batched[k], single[k]}) {
            float stored = 0;
            ASSERT_TRUE(Out_GetValue(ds, 2, &stored));
            // Comparing bytes covers NaN and the sign of zero as well; entity 2 is the one written
            // both ways.
            EXPECT_EQ(memcmp(&stored, &narrowed, sizeof stored), 0) << "data set " << ds;
        }
    }
}

TEST_F(OutTest, FloatPairsCarryOnlyIdsThatAFloatHoldsExactly)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    int32_t ds = Out_CreateVectorOfKind(set, 300000, 0, 8, "pairs");
    const float ok[6] = {2.5f, 7.0f, 3.0f, 8.0f, 16777216.0f, 9.0f};
    // The array alternates ID and value, so six floats make three pairs.
    ASSERT_TRUE(Out_PutValuePairs(3, ds, ok));
    EXPECT_EQ(Value(set, 300000, 3), 8.0);  // 2.5 rounds away from zero to 3, then replaced
    EXPECT_EQ(Value(set, 300000, 16777216), 9.0);

    // 16777217 arrives as 16777216.0 or 16777218.0: the call is refused before anything is written.
    const float beyond[4] = {40.0f, 1.0f, 16777218.0f, 2.0f};
    // The error flag and count are taken before the refused call, so that the checks below measure
    // that call alone.
    const bool before = Msg_ErrorOccurred();
    const int32_t errors = Msg_ErrorsPrinted();
    EXPECT_FALSE(Out_PutValuePairs(2, ds, beyond));
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
    // The pair for ID 40 is valid by itself and comes first, yet it isn't stored: one bad ID
    // refuses the whole call.
    EXPECT_TRUE(std::isnan(Value(set, 300000, 40)));
    EXPECT_TRUE(Msg_ErrorOccurred());
    EXPECT_FALSE(before);
    EXPECT_NE(Lines().back().find("16777218"), std::string::npos) << Lines().back();
    const float nan[2] = {NAN, 1.0f};
    EXPECT_FALSE(Out_PutValuePairs(1, ds, nan));

    // The integer form carries every ID.
    const int32_t ids[2] = {16777217, 99999999};
    const float vals[2] = {5.0f, 6.0f};
    // 16777217 is the first integer that a float can't hold. Passed as an integer it keeps its own
    // value, and the 9.0 at 16777216 isn't overwritten.
    ASSERT_TRUE(Out_PutIdValuePairs(2, ds, ids, vals));
    EXPECT_EQ(Value(set, 300000, 16777217), 5.0);
    EXPECT_EQ(Value(set, 300000, 16777216), 9.0);
    EXPECT_EQ(Value(set, 300000, 99999999), 6.0);
}

TEST_F(OutTest, FinishSetsTheRangeWithUndefinedValuesTakingPart)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    struct Case {
        std::vector<std::pair<int32_t, double>> values;
        double max, min, absMax;
        int32_t maxId, minId;
    };
    const double U = OUTPUT_UNDEFINED;
    // Each row gives maximum, minimum, largest magnitude, and the IDs of the maximum and minimum.
    // In the first row 5 at ID 3 and -5 at ID 2 share the magnitude 5. In the third the undefined
    // value at ID 2 becomes both the maximum and the largest magnitude.
    const Case cases[] = {
        {{{1, 3}, {2, -5}, {3, 5}}, 5, -5, 5, 3, 2},
        {{{1, 2}, {4, 2}, {9, -1}, {12, -1}}, 2, -1, 2, 1, 9},  // ties keep the lowest ID
        {{{1, 1}, {2, U}, {3, -2}}, U, -2, U, 2, 3},            // 9.99e30 is an ordinary value
        {{{5, -U}}, -U, -U, U, 5, 5},                           // even alone at the unset mark
        {{{3, NAN}, {4, -7}}, -7, -7, 7, 4, 4},                 // a NaN takes no part
    };
    int32_t id = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        Put(set, id, 4, c.values);
        OutputVectorRecord r = Vector(set, id);
        ASSERT_TRUE(Out_FinishVector(set, id, true, &r));
        // The record is read again, so the checks below see what was stored in the model and not
        // just what the call put into r.
        r = Vector(set, id);
        // The range is kept in floats, so the expected doubles are narrowed before they are
        // compared.
        EXPECT_EQ(r.maxValue, (float)c.max);
        EXPECT_EQ(r.minValue, (float)c.min);
        EXPECT_EQ(r.absMax, (float)c.absMax);
        EXPECT_EQ(r.maxId, c.maxId);
        EXPECT_EQ(r.minId, c.minId);
        id++;
    }

    // Without values the range stays unset, the IDs stay, and the absolute maximum becomes +9.99e30.
    ASSERT_NE(Out_FindOrCreateVector(set, 3100, 4, "empty"), 0);
    OutputVectorRecord r = Vector(set, 3100);
    // A made-up ID, set only in the local record, shows whether the call leaves the IDs alone when
    // it finds no values.
    r.maxId = 77;
    ASSERT_TRUE(Out_FinishVector(set, 3100, false, &r));
    EXPECT_EQ(Bits(r.maxValue), OUTPUT_UNSET_MAX_BITS);
    EXPECT_EQ(Bits(r.minValue), OUTPUT_UNSET_MIN_BITS);
    EXPECT_EQ(Bits(r.absMax), OUTPUT_UNSET_MIN_BITS);
    EXPECT_EQ(r.maxId, 77);
    // Without store the record in the model is not touched.
    EXPECT_EQ(Vector(set, 3100).maxId, 0);
    EXPECT_EQ(Bits(Vector(set, 3100).absMax), OUTPUT_UNSET_MAX_BITS);
}

TEST_F(OutTest, VectorFlagsAndPlySplitting)
{
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    ASSERT_NE(Out_FindOrCreateVector(set, 1000001, 1, "t"), 0);
    // The vector is addressed as number plus offset, 1 + 1000000. With offset 0 the next call
    // means vector 1, which doesn't exist: it fails and doesn't create it.
    EXPECT_TRUE(Out_SetVectorFlag(set, 1, 1000000, 1));
    EXPECT_EQ(Vector(set, 1000001).calc, 1);
    EXPECT_FALSE(Out_SetVectorFlag(set, 1, 0, 1));
    EXPECT_FALSE(Out_VectorExists(set, 1));

    struct Case {
        int32_t id, layer, base;
    };
    // Each layer has a block of 200 IDs starting at 7400 + 200 * layer, so layers -2 and -1 start
    // at 7000 and 7200. For 7820 the block is 7800, layer 2, and the remaining 20 gives base 7020.
    // 7199 and 7200 are the two sides of a block boundary.
    const Case cases[] = {{7820, 2, 7020},  {7250, -1, 7050}, {7020, -2, 7020}, {7199, -2, 7199},
                          {7200, -1, 7000}, {7400, 0, 7000},  {7599, 0, 7199},  {43599, 180, 7199}};
    for (const Case& c : cases) {
        // Neither starting value is expected in any row, so an output left unset would show.
        int32_t layer = 99, base = 0;
        Out_SplitPlyVectorId(c.id, &layer, &base);
        EXPECT_EQ(layer, c.layer) << c.id;
        EXPECT_EQ(base, c.base) << c.id;
        // Putting layer and base together again must give the ID back: 43400 + 199 is 43599.
        EXPECT_EQ(Out_LayerBase(layer) + (base - 7000), c.id);
    }
}

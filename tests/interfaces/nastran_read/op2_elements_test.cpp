// OUTPUT2 element result blocks: each layout family decodes its words into the catalogue's vectors
// (plates with and without corners, solids, bars with stations, beams, rods, springs, gaps, shear
// panels, strain energy), and damaged or unknown tables are reported and passed over.
#include <cmath>

#include "core/db/db_typed.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "entities/properties/opt_setup.h"
#include "interfaces/nastran/nas_result_ids.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

// The value of word w of the entry of element e: distinct for every pair.
float WordValue(int32_t e, int32_t w) { return (float)e * 1000.0f + (float)w + 0.5f; }

// Entries of width words for the elements, every word its WordValue.
std::vector<uint32_t> Entries(const std::vector<int32_t>& elements, int32_t width, int32_t device = 1)
{
    std::vector<uint32_t> d;
    for (int32_t e : elements) {
        d.push_back((uint32_t)(e * 10 + device));
        for (int32_t w = 1; w < width; w++) d.push_back(Op2Writer::F(WordValue(e, w)));
    }
    return d;
}

// An element table header: approach 1 (statics), the table code, the element type, subcase 1.
std::vector<uint32_t> ElementIdent(int32_t tableCode, int32_t type, int32_t width, int32_t stressCode = 0,
                                   int32_t format = 1, int32_t approach = 1)
{
    std::vector<uint32_t> id = Op2Writer::Ident(approach, tableCode, 1, 0, 0, 0, format, width);
    id[2] = (uint32_t)type;
    id[10] = (uint32_t)stressCode;
    return id;
}

// The vector ID the catalogue gives a key at a layer and corner.
int32_t Vec(int32_t key, int32_t layer = NAS_NO_LAYER, int32_t corner = NAS_NO_CORNER)
{
    return Nas_ElementVectorId(key, layer, corner);
}

bool PrintedSince(int32_t lines, const std::string& text)
{
    char buf[1024];
    for (int32_t n = lines + 1; n <= Msg_LineCount(); n++)
        if (Msg_ReadHistoryLine(n, buf) && std::string(buf).find(text) != std::string::npos) return true;
    return false;
}

int32_t VectorCount(int32_t set)
{
    int32_t n = 0;
    for (int32_t v = Out_FirstVectorFrom(set, 1); v > 0 && v != ID_NONE_UP; v = Out_FirstVectorFrom(set, v + 1)) n++;
    return n;
}

constexpr int32_t B = OP2_LAYER_BOTTOM, M = OP2_LAYER_MID, T = OP2_LAYER_TOP, NL = OP2_NO_LAYER, NC = OP2_NO_CORNER;

struct WordCheck {
    int32_t word;
    int32_t key;
    int32_t layer;
    int32_t corner;
};

struct LayoutCase {
    const char* name;
    const char* block;
    int32_t tableCode;
    int32_t type;
    int32_t width;
    int32_t stressCode;
    // Vectors of the set after the read: the table's own and those the set's finishing derives
    // from them (mean, maximum shear and von Mises of plates and solids). A plate's fourth
    // corner has no fibre distance vectors: the output store refuses their IDs.
    int32_t vectors;
    std::vector<WordCheck> checks;
};

}  // namespace

TEST_F(Op2ReadTest, EveryLayoutFamilyStoresItsWordsInTheCatalogueVectors)
{
    const std::vector<LayoutCase> cases = {
        {"CQUAD4 stress",
         "OES1X",
         5,
         33,
         17,
         0,
         20,
         {{1, 6044, NL, NC},
          {2, 7020, B, NC},
          {7, 7027, B, NC},
          {9, 6043, NL, NC},
          {10, 7020, T, NC},
          {15, 7027, T, NC}}},
        {"CQUAD4 strain, fibres, von Mises",
         "OSTR1",
         5,
         33,
         17,
         5,
         20,
         {{1, 6044, NL, NC}, {2, 7065, B, NC}, {8, 7077, B, NC}, {16, 7077, T, NC}}},
        {"CQUAD4 strain, curvatures, max shear",
         "OSTR1",
         5,
         33,
         17,
         0,
         16,
         {{2, 7065, M, NC}, {8, 7076, M, NC}, {10, 6070, NL, NC}, {16, 6076, NL, NC}}},
        {"CQUAD4 corners stress",
         "OES1X",
         5,
         144,
         87,
         0,
         98,
         {{3, 6044, NL, NC},
          {4, 7020, B, NC},
          {20, 100008, B, 0},
          {21, 7020, B, 0},
          {28, 100007, T, 0},
          {29, 7020, T, 0},
          {72, 7020, B, 3},
          {85, 7027, T, 3}}},
        {"CQUAD8 corners force", "OEF1X", 4, 64, 47, 0, 40, {{3, 7006, NL, NC}, {12, 7006, NL, 0}, {46, 7015, NL, 3}}},
        {"CTRIA6 corners strain fibres",
         "OSTR1",
         5,
         75,
         70,
         4,
         80,
         {{3, 6044, NL, NC}, {54, 100008, B, 2}, {69, 7076, T, 2}}},
        {"CTRIA3 force", "OEF1X", 4, 74, 9, 0, 8, {{1, 7006, NL, NC}, {8, 7015, NL, NC}}},
        {"bending plate force", "OEF1X", 4, 6, 6, 0, 5, {{1, 7011, NL, NC}}},
        {"membrane stress", "OES1X", 5, 9, 8, 0, 9, {{1, 7020, M, NC}, {6, 7027, M, NC}}},
        {"CHEXA stress",
         "OES1X",
         5,
         67,
         193,
         0,
         189,
         {{5, 60010, NL, NC}, {24, 60027, NL, NC}, {26, 60010, NL, 0}, {173, 60010, NL, 7}, {192, 60027, NL, 7}}},
        {"CTETRA strain",
         "OSTR1",
         5,
         39,
         109,
         0,
         105,
         {{5, 60050, NL, NC}, {68, 60050, NL, 2}, {89, 60050, NL, 4}, {108, 60070, NL, 4}}},
        {"CPENTA stress", "OES1X", 5, 68, 151, 0, 147, {{68, 60010, NL, 2}, {89, 60010, NL, 4}, {131, 60010, NL, 6}}},
        {"CTRIAX6 stress",
         "OES1X",
         5,
         53,
         33,
         0,
         28,
         {{2, 6028, NL, NC}, {8, 6035, NL, NC}, {10, 100010, NL, 0}, {32, 100017, NL, 2}}},
        {"CTRIARG stress", "OES1X", 5, 36, 5, 0, 4, {{1, 6028, NL, NC}, {4, 6031, NL, NC}}},
        {"CBAR stress", "OES1X", 5, 34, 16, 0, 15, {{1, 3075, NL, NC}, {5, 3107, NL, NC}, {15, 3114, NL, NC}}},
        {"CBAR strain", "OSTR1", 5, 34, 16, 0, 15, {{5, 3460, NL, NC}, {15, 3467, NL, NC}}},
        {"CBEAM stress end B",
         "OES1X",
         5,
         2,
         111,
         0,
         14,
         {{3, 3139, NL, NC}, {10, 3169, NL, NC}, {103, 3151, NL, NC}, {108, 3167, NL, NC}}},
        {"CBEAM force", "OEF1X", 4, 2, 100, 0, 14, {{3, 3014, NL, NC}, {9, 3026, NL, NC}, {99, 3027, NL, NC}}},
        {"CBEND force", "OEF1X", 4, 69, 15, 0, 12, {{2, 3014, NL, NC}, {14, 3025, NL, NC}}},
        {"CROD force", "OEF1X", 4, 1, 3, 0, 2, {{1, 3036, NL, NC}, {2, 3038, NL, NC}}},
        {"CONROD stress", "OES1X", 5, 10, 5, 0, 4, {{1, 3183, NL, NC}, {4, 3187, NL, NC}}},
        {"CTUBE strain", "OSTR1", 5, 3, 5, 0, 4, {{1, 3184, NL, NC}, {4, 3437, NL, NC}}},
        {"CELAS2 force", "OEF1X", 4, 12, 2, 0, 1, {{1, 3028, NL, NC}}},
        {"CDAMP2 force", "OEF1X", 4, 21, 2, 0, 1, {{1, 3028, NL, NC}}},
        {"CELAS1 strain", "OSTR1", 5, 11, 2, 0, 1, {{1, 3468, NL, NC}}},
        {"CGAP force", "OEF1X", 4, 38, 9, 0, 8, {{1, 3226, NL, NC}, {8, 3234, NL, NC}}},
        {"CSHEAR force", "OEF1X", 4, 4, 17, 0, 17, {{1, 6001, NL, NC}, {9, 6011, NL, NC}, {16, 6018, NL, NC}}},
        {"CSHEAR stress", "OES1X", 5, 4, 4, 0, 3, {{1, 6019, NL, NC}, {3, 6021, NL, NC}}},
    };
    const std::vector<int32_t> elements = {7, 12, 40};
    // The model holds the elements the tables name, so that every derived vector gets values.
    for (int32_t e : elements) {
        ElementRecord r{};
        ASSERT_TRUE(Db_Write(e, &r));
    }
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Op2Writer w;
        w.Start();
        w.BeginBlock(c.block);
        w.Pair(ElementIdent(c.tableCode, c.type, c.width, c.stressCode), Entries(elements, c.width));
        w.EndBlock();
        const int32_t before = SetCount();
        const int32_t lines = Msg_LineCount();
        Read(w);
        ASSERT_EQ(SetCount(), before + 1);
        const int32_t set = before + 1;
        EXPECT_FALSE(PrintedSince(lines, "Skipping Elemental"));
        EXPECT_EQ(VectorCount(set), c.vectors);
        for (const WordCheck& k : c.checks) {
            const int32_t v = Vec(k.key, k.layer, k.corner);
            for (int32_t e : elements)
                EXPECT_EQ(Value(set, v, e), WordValue(e, k.word)) << "word " << k.word << " vector " << v;
        }
    }
}

TEST(Op2ResultIds, SolidCornerOrderAndUnknownKeys)
{
    const int32_t tetra[] = {0, 1, 2, 4}, wedge[] = {0, 1, 2, 4, 5, 6};
    for (int32_t k = 0; k < 4; k++) EXPECT_EQ(Nas_SolidCornerCode(4, k), tetra[k]);
    for (int32_t k = 0; k < 6; k++) EXPECT_EQ(Nas_SolidCornerCode(6, k), wedge[k]);
    EXPECT_EQ(Nas_SolidCornerCode(8, 7), 7);
    EXPECT_EQ(Nas_SolidCornerCode(4, 4), -1);
    EXPECT_EQ(Nas_SolidCornerCode(5, 0), -1);
    EXPECT_EQ(Nas_ElementVectorId(12345, NAS_NO_LAYER, NAS_NO_CORNER), 0);
    char title[80];
    EXPECT_EQ(Nas_ElementVectorId(60010, NAS_NO_LAYER, 4, title, (int32_t)sizeof title), 60010 + 10000 + 200 * 4);
    EXPECT_STREQ(title, "SolidC5 X Normal Stress");
}

TEST_F(Op2ReadTest, PlateVectorsCarryTheCatalogueTitles)
{
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1X");
    w.Pair(ElementIdent(5, 144, 87), Entries({5}, 87));
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    const int32_t set = before + 1;
    EXPECT_EQ(VectorTitle(set, Vec(7020, B)), "Plate Bot X Normal Stress");
    EXPECT_EQ(VectorTitle(set, Vec(7020, T, 1)), "PltC2 Top X Normal Stress");
    EXPECT_EQ(VectorTitle(set, Vec(100008, B, 0)), "PltC1 Bottom Fiber");
}

TEST_F(Op2ReadTest, BarStationsAndBeamMarginsAreStoredByTheirRules)
{
    // Bar with stations: entries at 0.0 go to end A, at 1.0 to end B, others nowhere.
    std::vector<uint32_t> bars;
    const float stations[][2] = {{7, 0.0f}, {7, 1.0f}, {8, 0.5f}, {9, 1.0f}};
    for (const auto& st : stations) {
        const int32_t e = (int32_t)st[0];
        bars.push_back((uint32_t)(e * 10 + 1));
        bars.push_back(Op2Writer::F(st[1]));
        for (int32_t k = 2; k < 10; k++) bars.push_back(Op2Writer::F(WordValue(e, k) + 100.0f * st[1]));
    }
    // Beam stress: the end-A margins of element 3 are empty or tiny and take end B's.
    std::vector<uint32_t> beams = Entries({3, 4}, 111);
    beams[9] = Op2Writer::F(0.0f);
    beams[10] = Op2Writer::F(2e-16f);
    beams[111 + 9] = Op2Writer::F(1e-15f);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1X");
    w.Pair(ElementIdent(5, 100, 10), bars);
    w.Pair(ElementIdent(5, 2, 111), beams);
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    const int32_t set = before + 1;
    EXPECT_EQ(Value(set, Vec(3075), 7), WordValue(7, 2));
    EXPECT_EQ(Value(set, Vec(3083), 7), WordValue(7, 2) + 100.0f);
    EXPECT_EQ(Value(set, Vec(3108), 9), WordValue(9, 6) + 100.0f);
    EXPECT_TRUE(std::isnan(Value(set, Vec(3075), 9)));
    EXPECT_TRUE(std::isnan(Value(set, Vec(3075), 8)));
    EXPECT_TRUE(std::isnan(Value(set, Vec(3083), 8)));
    EXPECT_EQ(Value(set, Vec(3168), 3), WordValue(3, 109));
    EXPECT_EQ(Value(set, Vec(3169), 3), WordValue(3, 110));
    EXPECT_EQ(Value(set, Vec(3168), 4), 1e-15f);
    EXPECT_EQ(Value(set, Vec(3169), 4), WordValue(4, 10));
    OutputVectorRecord r;
    ASSERT_TRUE(Out_ReadVector(set, Vec(3083), &r));
    EXPECT_EQ(r.maxId, 9);
    EXPECT_EQ(r.minId, 7);
}

TEST_F(Op2ReadTest, StrainEnergyLeavesOutOnlyTheRecordsLastEntry)
{
    // 30000 entries of 4 words come in two pieces; only the very last entry is a total.
    std::vector<int32_t> elements = Op2Grids(1, 30000);
    Op2Writer w;
    w.Start();
    w.BeginBlock("ONRGY1");
    w.Pair(ElementIdent(18, 33, 4), Entries(elements, 4));
    w.Pair(Op2Writer::Ident(1, 18, 2, 0, 0, 0, 1, 4), Entries({5, 6, 7}, 4));
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    const int32_t set = before + 1;
    for (int32_t e : {1, 24999, 25000, 25001, 29999}) EXPECT_EQ(Value(set, 80000, e), WordValue(e, 1)) << e;
    EXPECT_EQ(Value(set, 80002, 25000), WordValue(25000, 3));
    EXPECT_TRUE(std::isnan(Value(set, 80000, 30000)));
    ASSERT_EQ(SetCount(), before + 2);
    EXPECT_EQ(Value(before + 2, 80001, 6), WordValue(6, 2));
    EXPECT_TRUE(std::isnan(Value(before + 2, 80001, 7)));
    EXPECT_EQ(VectorTitle(set, 80000), "Strain Energy");
}

TEST_F(Op2ReadTest, DamagedAndUnknownElementTablesAreReportedAndPassedOver)
{
    struct Bad {
        const char* name;
        std::vector<uint32_t> ident;
        std::vector<uint32_t> data;
        const char* message;  // null: passed over without a message
    };
    std::vector<uint32_t> ragged = Entries({4, 5}, 17);
    ragged.pop_back();
    std::vector<uint32_t> complexDevice0 = ElementIdent(1005, 10, 5, 0, 2);
    complexDevice0[0] = 10;
    const std::vector<Bad> bad = {
        {"corner width in a plain plate table", ElementIdent(5, 33, 87), Entries({4}, 87),
         "Skipping Elemental Data Block (EType=33, OType=5, Set=1, Stride=87 )"},
        {"unknown element code 250", ElementIdent(5, 250, 17), Entries({4}, 17), "EType=250,"},
        {"unmapped element code 5", ElementIdent(5, 5, 17), Entries({4}, 17), "EType=5,"},
        {"negative element code", ElementIdent(5, -3, 17), Entries({4}, 17), "EType=-3,"},
        {"centre-only solid", ElementIdent(5, 39, 21), Entries({4}, 21), "Stride=21 "},
        {"record not whole entries", ElementIdent(5, 33, 17), ragged, "Stride=17 "},
        {"damper stress", ElementIdent(5, 21, 2), Entries({4}, 2), "EType=21,"},
        {"unknown table code", ElementIdent(77, 33, 17), Entries({4}, 17), "OType=77,"},
        {"zero width", ElementIdent(5, 33, 0), Entries({4}, 17), "Stride=0 "},
        {"complex stress of device 0", complexDevice0, Entries({4}, 5), nullptr},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        Op2Writer w;
        w.Start();
        w.BeginBlock("OES1X");
        w.Pair(b.ident, b.data);
        // The table after it is still read.
        w.Pair(ElementIdent(5, 1, 5), Entries({9}, 5));
        w.EndBlock();
        const int32_t before = SetCount();
        const int32_t lines = Msg_LineCount();
        Read(w);
        const int32_t set = before + 1;
        if (b.message) EXPECT_TRUE(PrintedSince(lines, b.message));
        else EXPECT_FALSE(PrintedSince(lines, "Skipping Elemental"));
        EXPECT_EQ(VectorCount(set), 4);
        EXPECT_EQ(Value(set, 3183, 9), WordValue(9, 1));
    }
}

TEST_F(Op2ReadTest, ElementWordsLoseTheirDeviceCodeAndEmptyIdsAreDropped)
{
    std::vector<uint32_t> d = Entries({4}, 5);
    d[0] = 1234567;
    std::vector<uint32_t> more = Entries({0, 6}, 5);
    more[0] = 7;  // element 0, device 7
    more[1] = Op2Writer::F(std::nanf(""));
    more[5 + 1] = Op2Writer::F(-0.0f);
    d.insert(d.end(), more.begin(), more.end());
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1X");
    w.Pair(ElementIdent(5, 1, 5), d);
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    const int32_t set = before + 1;
    EXPECT_EQ(Value(set, 3183, 123456), WordValue(4, 1));
    EXPECT_TRUE(std::isnan(Value(set, 3183, 0)));
    EXPECT_EQ(Value(set, 3183, 6), 0.0f);
    EXPECT_FALSE(std::signbit(Value(set, 3183, 6)));
    EXPECT_EQ(Value(set, 3185, 6), WordValue(6, 2));
}

TEST_F(Op2ReadTest, ComplexPairsKeepTheirSecondPartOnlyOutsideRandomBlocks)
{
    // Magnitude and phase (format 3), in an ordinary and an RMS block, and a complex table of
    // no complex form (format 0), whose second parts must not overwrite the first.
    struct Case {
        const char* block;
        int32_t format;
    };
    for (const Case& c : {Case{"OES1X", 3}, Case{"OESRMS1", 3}, Case{"OES1X", 0}}) {
        SCOPED_TRACE(testing::Message() << c.block << " " << c.format);
        Op2Writer w;
        w.Start();
        w.BeginBlock(c.block);
        w.Pair(ElementIdent(1005, 10, 5, 0, c.format), Entries({4}, 5));
        w.EndBlock();
        const int32_t before = SetCount();
        Read(w);
        const int32_t set = before + 1;
        const bool random = std::string(c.block) != "OES1X" || c.format == 0;
        EXPECT_EQ(VectorCount(set), random ? 2 : 4);
        EXPECT_EQ(Value(set, 3183, 4), WordValue(4, 1));
        EXPECT_EQ(Value(set, 3186, 4), WordValue(4, 3));
        if (!random) {
            EXPECT_EQ(Value(set, 3186 + OP2_MAG_PHASE_OFFSET, 4), WordValue(4, 4));
        }
    }
}

TEST_F(Op2ReadTest, DesignHistoryBlockGivesOnePointPerCycleAndIsReadToItsEnd)
{
    // Two functions already in the model: the history follows them.
    for (int32_t id : {1, 4}) {
        FunctionRecord f;
        Ent_InitRecord(DBT_FUNCTION, &f);
        ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, id, &f));
    }
    const int32_t cycles = 6;
    Op2Writer w;
    w.Start();
    w.BeginBlock("HISADD");
    for (int32_t c = 1; c <= cycles; c++) {
        std::vector<uint32_t> rec = {(uint32_t)c, 0, 0, 0, Op2Writer::F(100.0f - c), Op2Writer::F(0.5f * c), 0};
        for (int32_t v = 0; v < 3; v++) rec.push_back(Op2Writer::F(10.0f * (v + 1) + c));
        w.Table(rec);
    }
    w.EndBlock();
    // A block after the history is still found and read.
    w.BeginBlock("OES1X");
    w.Pair(ElementIdent(5, 1, 5), Entries({9}, 5));
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    auto title = [](int32_t id) {
        FunctionRecord f;
        int32_t at = id;
        return Db_Read(at, &f) ? std::string(f.title) : std::string("<none>");
    };
    auto point = [](int32_t function, int32_t key) {
        FunctionPointRecord p{-1, -1};
        int32_t at = key;
        Db_Read(at, &p, function);
        return p;
    };
    EXPECT_EQ(title(5), "Design Objective");
    EXPECT_EQ(title(6), "Max Value of Constraint");
    char expected[64];
    Prop_DesignVariableName("V2", expected, sizeof expected);
    EXPECT_EQ(title(8), expected);
    EXPECT_EQ(title(10), "<none>");
    for (int32_t f = 5; f <= 9; f++) {
        int32_t points = 0, key = 0;
        FunctionPointRecord p;
        while (Db_ReadNext(&key, &p, f)) points++;
        EXPECT_EQ(points, cycles) << "function " << f;
    }
    EXPECT_EQ(point(5, 1).x, 0.0);
    EXPECT_EQ(point(5, 1).y, 99.0);
    EXPECT_EQ(point(6, 6).x, 5.0);
    EXPECT_EQ(point(6, 6).y, 3.0);
    EXPECT_EQ(point(9, 4).y, 34.0);
    EXPECT_EQ(Value(before + 1, 3183, 9), WordValue(9, 1));
}

namespace {

// A ply stress or strain table of layered CQUAD4 (type 95): one entry per element and ply.
std::vector<uint32_t> PlyEntries(const std::vector<int32_t>& elements, int32_t plies)
{
    std::vector<uint32_t> d;
    for (int32_t e : elements)
        for (int32_t p = 1; p <= plies; p++) {
            d.push_back((uint32_t)(e * 10 + 1));
            d.push_back((uint32_t)p);
            for (int32_t w = 2; w < 11; w++) d.push_back(Op2Writer::F(WordValue(e, w) + 0.25f * p));
        }
    return d;
}

}  // namespace

TEST_F(Op2ReadTest, LaminatePliesGetVectorsOfTheirOwn)
{
    std::vector<uint32_t> failure;
    for (int32_t p = 1; p <= 3; p++) {
        std::vector<uint32_t> entry = Entries({8}, 9);
        entry[3] = (uint32_t)p;
        entry[6] = Op2Writer::F(p == 2 ? 1e-20f : 0.75f);
        failure.insert(failure.end(), entry.begin(), entry.end());
    }
    std::vector<uint32_t> badPly = PlyEntries({9}, 1);
    badPly[1] = 100000;
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1C");
    w.Pair(ElementIdent(5, 95, 11), PlyEntries({7, 8}, 3));
    w.Pair(ElementIdent(5, 33, 11), PlyEntries({9}, 1));  // not a layered plate
    w.EndBlock();
    w.BeginBlock("OEFIT");
    w.Pair(ElementIdent(5, 33, 9), failure);  // failure indices: any element type
    w.EndBlock();
    w.BeginBlock("OSTR1C");
    w.Pair(ElementIdent(5, 97, 11), badPly);
    w.EndBlock();
    const int32_t before = SetCount();
    const int32_t lines = Msg_LineCount();
    Read(w);
    const int32_t set = before + 1;
    for (int32_t p = 1; p <= 3; p++) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Value(set, Vec(7020, p), 7), WordValue(7, 2) + 0.25f * p);
        EXPECT_EQ(Value(set, Vec(7024, p), 8), WordValue(8, 6) + 0.25f * p);
        EXPECT_EQ(Value(set, Vec(7027, p), 8), WordValue(8, 9) + 0.25f * p);
        EXPECT_EQ(Value(set, Vec(7090, p), 8), WordValue(8, 4));
        EXPECT_EQ(Value(set, Vec(7091, p), 8), p == 2 ? 0.0f : 0.75f);
    }
    EXPECT_TRUE(std::isnan(Value(set, Vec(7020, 1), 9)));
    EXPECT_TRUE(PrintedSince(lines, "EType=33, OType=5, Set=1, Stride=11 )"));
    EXPECT_TRUE(PrintedSince(lines, "EType=97,"));
}

TEST_F(Op2ReadTest, NonlinearBlocksFollowTheAnswerAndLinearTablesAfterThemAreRead)
{
    // Nonlinear plate (type 90, 25 words) and rod (type 89) tables, then linear ones.
    for (int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        Op2_PresetNonlinearAnswer(answer);
        Op2Writer w;
        w.Start();
        w.BeginBlock("OES1X");  // before any nonlinear table: read
        w.Pair(ElementIdent(5, 33, 17), Entries({3}, 17));
        w.EndBlock();
        w.BeginBlock("OESNLXR");
        w.Pair(ElementIdent(5, 90, 25), Entries({4}, 25));
        w.Pair(ElementIdent(5, 89, 7), Entries({5}, 7));
        w.EndBlock();
        // After it (in a block of another name: the same block again would be a later design
        // cycle of the case): the plate and the bar are read.
        w.BeginBlock("OES1");
        w.Pair(ElementIdent(5, 33, 17), Entries({6}, 17));
        w.Pair(ElementIdent(5, 34, 16), Entries({7}, 16));
        w.EndBlock();
        w.BeginBlock("OESCP");
        w.Pair(ElementIdent(5, 95, 11), PlyEntries({8}, 2));
        w.EndBlock();
        const int32_t before = SetCount();
        const int32_t lines = Msg_LineCount();
        Read(w);
        Op2_PresetNonlinearAnswer(-1);
        const int32_t set = before + 1;
        EXPECT_EQ(Value(set, Vec(7020, B), 3), WordValue(3, 2));
        EXPECT_EQ(Value(set, Vec(3075), 7), WordValue(7, 1));
        EXPECT_EQ(Value(set, Vec(7020, B), 6), WordValue(6, 2));
        EXPECT_FALSE(PrintedSince(lines, "Skipping Elemental"));
        if (answer == 1) {
            EXPECT_EQ(Value(set, Vec(6044), 4), WordValue(4, 1));
            EXPECT_EQ(Value(set, Vec(7033, B), 4), WordValue(4, 6));
            EXPECT_EQ(Value(set, Vec(7068, T), 4), WordValue(4, 24));
            EXPECT_EQ(Value(set, Vec(3434), 5), WordValue(5, 3));
            EXPECT_EQ(Value(set, Vec(7020, 2), 8), WordValue(8, 2) + 0.5f);
        } else {
            EXPECT_TRUE(std::isnan(Value(set, Vec(6044), 4)));
            EXPECT_TRUE(std::isnan(Value(set, Vec(3434), 5)));
            EXPECT_TRUE(std::isnan(Value(set, Vec(7020, 2), 8)));
        }
    }
}

TEST_F(Op2ReadTest, NonlinearPointGroupsStoreCornersAndCentroidAverages)
{
    // Type 201: four groups of 11 words mapped to corners 0, 1, 3, 2, and their average.
    Op2_PresetNonlinearAnswer(1);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OESNLXD");
    w.Pair(ElementIdent(5, 201, 46), Entries({4}, 46));
    w.Pair(ElementIdent(5, 93, 146), Entries({5}, 146));
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    Op2_PresetNonlinearAnswer(-1);
    const int32_t set = before + 1;
    EXPECT_EQ(Value(set, Vec(7020, NL, 0), 4), WordValue(4, 3));
    EXPECT_EQ(Value(set, Vec(7020, NL, 3), 4), WordValue(4, 25));
    EXPECT_EQ(Value(set, Vec(7068, NL, 2), 4), WordValue(4, 45));
    const float mean = (WordValue(4, 3) + WordValue(4, 14) + WordValue(4, 25) + WordValue(4, 36)) / 4.0f;
    EXPECT_FLOAT_EQ(Value(set, Vec(7020), 4), mean);
    // Nonlinear hexahedron: 16-word groups from word 2, corner codes 0 to 7.
    EXPECT_EQ(Value(set, Vec(60010), 5), WordValue(5, 3));
    EXPECT_EQ(Value(set, Vec(60055, NL, 7), 5), WordValue(5, 2 + 16 * 8 + 15));
}

TEST_F(Op2ReadTest, HeatTransferElementOutputIsChosenByEntryWidth)
{
    // IDENT word 23 marks a transient case as heat transfer; the element type plays no part.
    struct Heat {
        int32_t width;
        int32_t word;
        int32_t key;
    };
    const Heat cases[] = {{8, 3, 80030}, {8, 7, 80034}, {9, 3, 80010}, {9, 8, 80022}, {10, 8, 80022}};
    for (const Heat& h : cases) {
        SCOPED_TRACE(h.width);
        std::vector<uint32_t> ident = ElementIdent(4, 107, h.width, 0, 1, 6);
        ident[4] = Op2Writer::F(0.5f);
        ident[22] = 1;
        Op2Writer w;
        w.Start();
        w.BeginBlock("OEF1X");
        w.Pair(ident, Entries({3}, h.width));
        w.EndBlock();
        const int32_t before = SetCount();
        Read(w);
        EXPECT_EQ(Value(before + 1, h.key, 3), WordValue(3, h.word));
    }
    std::vector<uint32_t> ident = ElementIdent(4, 107, 11, 0, 1, 6);
    ident[4] = Op2Writer::F(0.5f);
    ident[22] = 1;
    Op2Writer w;
    w.Start();
    w.BeginBlock("OEF1X");
    w.Pair(ident, Entries({3}, 11));
    w.EndBlock();
    const int32_t lines = Msg_LineCount();
    // Its only table passed over: the set it opened holds nothing and the file gives none.
    const int32_t before = SetCount();
    EXPECT_EQ(Op2_ReadFile(Save(w, "wide.op2").c_str(), 0), 0);
    EXPECT_EQ(SetCount(), before);
    EXPECT_TRUE(PrintedSince(lines, "EType=107, OType=4, Set=1, Stride=11 )"));
}

TEST_F(Op2ReadTest, OneDialectTakesTheStrainFormFromItsOwnHeaderWords)
{
    // Program code 26: IDENT words 47 (von Mises) and 48 (fibre form) replace word 11's bits.
    struct Form {
        int32_t code;
        int32_t word11, word47, word48;
        int32_t key;  // the key of word 8
        int32_t layer;
    };
    const Form forms[] = {{26, 0, 1, 1, 7077, B}, {26, 5, 0, 0, 7076, M}, {0, 5, 0, 0, 7077, B}, {0, 0, 1, 1, 7076, M}};
    for (const Form& f : forms) {
        SCOPED_TRACE(testing::Message() << f.code << " " << f.word11 << " " << f.word47);
        std::vector<uint32_t> ident = ElementIdent(5, 33, 17, f.word11);
        ident[46] = (uint32_t)f.word47;
        ident[47] = (uint32_t)f.word48;
        Op2Writer w;
        w.Start();
        w.BeginBlock("OSTR1");
        w.Pair(ident, Entries({3}, 17));
        w.EndBlock();
        const int32_t before = SetCount();
        Read(w, f.code);
        EXPECT_EQ(Value(before + 1, Vec(f.key, f.layer), 3), WordValue(3, 8));
    }
}

// An element file cut inside its second table, wherever the cut falls: the read is refused, and
// the set the whole first table gave is taken back with its values.
TEST_F(Op2ReadTest, TruncatedElementFilesLeaveNoSet)
{
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1X");
    w.Pair(ElementIdent(5, 1, 5), Entries({9}, 5));
    w.Pair(ElementIdent(5, 67, 193), Entries({4, 5}, 193));
    w.EndBlock();
    w.Finish();
    const std::string whole = w.out;
    for (size_t cut : {whole.size() - 13, whole.size() - 500, whole.size() - 1600, whole.size() / 2}) {
        SCOPED_TRACE(cut);
        Op2Writer part;
        part.out = whole.substr(0, cut);
        part.finished = true;  // the cut file as it is
        const int32_t before = SetCount();
        const std::string path = Save(part, "results.op2");
        EXPECT_EQ(Op2_ReadFile(path.c_str(), 0), 0);
        EXPECT_EQ(SetCount(), before);
    }
}

TEST_F(Op2ReadTest, PowerSpectralSolidTablesKeepTheFirstPartOfEachPair)
{
    Op2Writer w;
    w.Start();
    w.BeginBlock("OESPSD1");
    std::vector<uint32_t> ident = ElementIdent(1005, 67, 121, 0, 3, 5);  // magnitude and phase
    ident[4] = Op2Writer::F(10.0f);
    w.Pair(ident, Entries({6}, 121));
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    const int32_t set = before + 1;
    // Centre group from word 4, corner 8 (code 7) from word 4 + 13 x 8.
    EXPECT_EQ(Value(set, Vec(60010), 6), WordValue(6, 5));
    EXPECT_EQ(Value(set, Vec(60015, NL, 7), 6), WordValue(6, 4 + 13 * 8 + 6));
    for (int32_t v = Out_FirstVectorFrom(set, 1); v > 0 && v != ID_NONE_UP; v = Out_FirstVectorFrom(set, v + 1))
        EXPECT_LT(v, OP2_MAG_PHASE_OFFSET) << "a second part was stored as vector " << v;
}

// One table of one case in blocks of two names (OES1, then OES1A, as older solvers write both):
// the second holds the same elements with other values and goes to a set of its own, titled with
// its block's name, so that neither overwrites the other; a table of another element type in a
// block of a third name holds other elements and shares the case's set.
TEST_F(Op2ReadTest, OneTableInTwoBlocksOfACaseKeepsEachInItsOwnSet)
{
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1");
    w.Pair(ElementIdent(5, 33, 17), Entries({3, 4}, 17));
    w.EndBlock();
    std::vector<uint32_t> again = Entries({3, 4}, 17);
    for (size_t k = 0; k < again.size(); k++)
        if (k % 17 != 0) again[k] = Op2Writer::F(-WordValue(k < 17 ? 3 : 4, static_cast<int32_t>(k % 17)));
    w.BeginBlock("OES1A");
    w.Pair(ElementIdent(5, 33, 17), again);
    w.EndBlock();
    w.BeginBlock("OES1X");
    w.Pair(ElementIdent(5, 34, 16), Entries({7}, 16));
    w.EndBlock();
    const int32_t before = SetCount();
    Read(w);
    ASSERT_EQ(SetCount(), before + 2);
    const int32_t first = before + 1, second = before + 2;
    for (int32_t e : {3, 4}) {
        EXPECT_EQ(Value(first, Vec(7020, B), e), WordValue(e, 2)) << e;
        EXPECT_EQ(Value(second, Vec(7020, B), e), -WordValue(e, 2)) << e;
    }
    OutputSetRecord r{};
    ASSERT_TRUE(Out_ReadSet(second, &r));
    EXPECT_NE(std::string(r.title).find("OES1A"), std::string::npos) << r.title;
    EXPECT_EQ(Value(first, Vec(3075), 7), WordValue(7, 1));
    EXPECT_TRUE(std::isnan(Value(second, Vec(3075), 7)));
}

// The Brantor results reader on hand-written .4 files over the frame model: every block kind into
// its vectors (nodal values turned from output systems, beam end values and combined stresses,
// plate, axisymmetric and solid blocks), modal titles and frequencies, a DECRDN code that ends
// only its block, results of elements not in the model, and files without results.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/analysis_codes.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "interfaces/brantor/brantor_results.h"
#include "results/output_ids.h"
#include "results/output_store.h"
#include "tests/interfaces/brantor/brt_fixture.h"
#include "tests/results/out_both_ways.h"
#include "tests/support/output_lookup.h"

namespace {

// One line of columns: each text right-justified in its width (left-justified for a negative width).
std::string Row(std::initializer_list<std::pair<std::string, int>> cols)
{
    // Text longer than its width is kept whole and pushes the later columns to the right, so
    // callers must pass cells that fit. For example {"8", 6} gives five blanks and the 8, and
    // {"ELELOADS", -16} gives the word followed by eight blanks.
    std::string out;
    for (const auto& [text, width] : cols) {
        std::string cell = text;
        const int w = width < 0 ? -width : width;
        if (static_cast<int>(cell.size()) < w)
            cell = width < 0 ? cell + std::string(w - cell.size(), ' ') : std::string(w - cell.size(), ' ') + cell;
        out += cell;
    }
    return out + "\n";
}

// The two kind digits land in columns 33 and 34, after 16 + 4 + 4 + 4 + 4 characters. The tests
// below expect kind 1 in the stress vectors and kind 2 in the force vectors. Row ends the line, so
// whatever a caller appends becomes the title line of the first case.
std::string Header(int cases, int modes, int triKind, int quadKind)
{
    return Row({{"ELELOADS", -16},
                {std::to_string(cases), 4},
                {std::to_string(modes), 4},
                {"0", 4},
                {"0", 1},
                {"0", 1},
                {"0", 1},
                {"0", 1},
                {std::to_string(triKind), 1},
                {std::to_string(quadKind), 1}});
}

// Gives five significant digits, 12.5 as 1.2500E+01. A negative value such as -4.0000E+01 takes 11
// characters, which still fits the narrowest column used for it, 12.
std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.4E", v);
    return b;
}

class BrtResultsTest : public BrtModelTest {
protected:
    bool ReadResults(const std::string& text)
    {
        const std::string path = dir + "/model.4";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        // The flag goes in as 1 and must come back as 0, also from a read that returns false.
        uint8_t quiet = 1;
        const bool read = Brt_ReadResults(&quiet, path.c_str());
        EXPECT_EQ(quiet, 0);
        return read;
    }
    // The tests expect NaN for a value that was never stored, so absence is checked with isnan and
    // not against 0.
    static float V(int32_t set, int32_t vector, int32_t entity) { return OutputLookup::Value(set, vector, entity); }
};

// One case with a block of every kind, results of elements not in the model among them.
std::string EveryBlockKindFile()
{
    std::string f = "preamble line\n" + Header(1, 0, 1, 2) + " Static case one\n";
    f += "ALOADS\n" + Row({{"8", 6}, {"1.5", 11}, {"-2.", 11}, {"0.", 11}, {"0.", 11}, {"0.", 11}, {"3.", 11}}) +
         "-99\n";
    // One sub-header line follows the block name, which may carry text of its own. The digit after
    // the node is the first component of the row: 1 starts the translations, 4 the rotations, so
    // 0.03 in the second row is the third rotation and is expected in vector 8.
    f += "DISP sub-header\n sub\n" + Row({{" K", 2}, {"9", 9}, {"1", 1}, {"0.5", 20}, {"0.25", 20}, {"-1.", 20}}) +
         Row({{" K", 2}, {"9", 9}, {"4", 1}, {"0.01", 20}, {"0.02", 20}, {"0.03", 20}}) + "-99\n";
    // Builds one line of a beam group. An empty ID marks the second line of the element named
    // above it. Row adds a newline to each piece, so pop_back and substr take it off again until
    // the line is complete.
    const auto beam = [](const std::string& id, std::initializer_list<double> v) {
        std::string out = Row({{id, 4}, {"", 4}});
        out.pop_back();
        int k = 0;
        // The first value is 12 wide and the later ones 13. The Row call runs before the argument
        // of substr is evaluated, so k is already 1 there for the first value and the cut matches
        // the width just used.
        for (double x : v) out += Row({{Num(x), k++ == 0 ? 12 : 13}}).substr(0, k == 1 ? 12 : 13);
        return out + "\n";
    };
    f += "BEAMLDS\n" + beam("1", {10., 1., 2., 3., 4.}) + beam("", {5., 6., 7., 8., 9.}) + "-99\n";
    // Elements 99 and 98 are not in the model. 99 comes first because the message is expected to
    // name only the first such element.
    f += "BEAMSTS\n" + beam("5", {100., 1., 2., 30., -40., 7., 8., 9.}) + beam("", {50., 1., 2., 3., 4., 5., 6., 7.}) +
         beam("99", {1., 0., 0., 0., 0., 0., 0., 0.}) + beam("", {1., 0., 0., 0., 0., 0., 0., 0.}) +
         beam("98", {1., 0., 0., 0., 0., 0., 0., 0.}) + beam("", {1., 0., 0., 0., 0., 0., 0., 0.}) + "-99\n";
    f += "TPLTSTS\n" + Row({{"11", 4}, {"", 4}, {"", 4}, {"1.", 15}, {"2.", 15}, {"3.", 15}, {"4.", 15}}) +
         Row({{"", 4}, {"", 4}, {"", 4}, {"5.", 15}, {"6.", 15}, {"7.", 15}, {"8.", 15}}) + "-99\n";
    f += "RPLTSTS\n" + Row({{"12", 4}, {"", 4}, {"", 4}, {"11.", 15}, {"12.", 15}, {"13.", 15}, {"14.", 15}}) +
         Row({{"", 4}, {"", 4}, {"", 4}, {"15.", 15}, {"16.", 15}, {"17.", 15}, {"18.", 15}}) + "-99\n";
    f += "CUBESTS\n" + Row({{"20", 4}, {"", 16}, {"1.", 18}, {"2.", 17}, {"3.", 17}}) +
         Row({{"", 20}, {"4.", 18}, {"5.", 17}, {"6.", 17}}) + "-99\n";
    // Four lines of two corners with three values each. The first component holds the number of
    // the corner in file order, 2 * line and 2 * line + 1, so a stored value tells which file
    // corner it came from.
    std::string corners;
    for (int line = 0; line < 4; ++line)
        corners += Row({{line == 0 ? "22" : "", 6},
                        {"", 4},
                        {"", 4},
                        {std::to_string(2 * line) + ".", 11},
                        {"0.", 11},
                        {"0.", 11},
                        {std::to_string(2 * line + 1) + ".", 11},
                        {"0.", 11},
                        {"0.", 11}});
    std::string missing;
    for (int line = 0; line < 4; ++line)
        missing += Row({{line == 0 ? "77" : "", 6}, {"", 4}, {"", 4}, {"9.", 11}, {"9.", 11}, {"9.", 11}});
    // The group of the unknown element 77 stands before the one of element 22, so the reader must
    // pass over exactly its four lines to find the next group.
    f += "CUBEGLD\n" + missing + corners + "-99\n";
    f += "EQCHKV\n" + Row({{"2", 6}, {"0.5", 11}}) + "-99\nENDCASE\n";
    return f;
}

TEST_F(BrtResultsTest, EveryBlockKindReadsIntoItsVectors)
{
    const std::string f = EveryBlockKindFile();
    ASSERT_TRUE(ReadResults(f));
    EXPECT_EQ(OutputLookup::SetTitle(1), "Static case one");
    EXPECT_FLOAT_EQ(V(1, 42, 8), 1.5f);
    EXPECT_FLOAT_EQ(V(1, 48, 8), 3.0f);
    EXPECT_FLOAT_EQ(V(1, 2, 9), 0.5f);
    EXPECT_FLOAT_EQ(V(1, 4, 9), -1.0f);
    EXPECT_FLOAT_EQ(V(1, 8, 9), 0.03f);
    EXPECT_FLOAT_EQ(V(1, 3023, 1), 10.0f);
    EXPECT_FLOAT_EQ(V(1, 3017, 1), 9.0f);
    EXPECT_FLOAT_EQ(V(1, 3022, 1), -10.0f);  // End A axial: the negated End B one without -880
    EXPECT_FLOAT_EQ(V(1, 3024, 1), -5.0f);
    EXPECT_FLOAT_EQ(V(1, 3170, 5), 100.0f);
    EXPECT_FLOAT_EQ(V(1, 3164, 5), 100.0f + 30.0f + 40.0f);  // a + |b2| + |b3| for a beam
    EXPECT_FLOAT_EQ(V(1, 3165, 5), 100.0f - 70.0f);
    // Maximum shear from the combined stress 170 and the first value of the second line, 50:
    // sqrt(85^2 + 50^2) is about 98.6.
    EXPECT_NEAR(V(1, 3202, 5), std::sqrt(170.0 * 170.0 / 4 + 50.0 * 50.0), 1e-3);
    EXPECT_FLOAT_EQ(V(1, 3170, 99), 1.0f);  // stored by ID all the same
    EXPECT_FLOAT_EQ(V(1, 7020, 11), 1.0f);
    EXPECT_FLOAT_EQ(V(1, 7224, 11), 8.0f);
    EXPECT_FLOAT_EQ(V(1, 6028, 12), 11.0f);  // the model has an axisymmetric property
    EXPECT_FLOAT_EQ(V(1, 6033, 12), 18.0f);
    EXPECT_FLOAT_EQ(V(1, 60010, 20), 1.0f);
    EXPECT_FLOAT_EQ(V(1, 60015, 20), 6.0f);
    // Tetra4: file corners 0, 1, 2, 6 go to slots 0, 2, 1, 4.
    EXPECT_FLOAT_EQ(V(1, 70000, 22), 0.0f);
    // The vector is 70000 + 200 * slot, so file corner 1 in slot 2 is at 70400 and file corner 6
    // in slot 4 at 70800.
    EXPECT_FLOAT_EQ(V(1, 70000 + 400, 22), 1.0f);
    EXPECT_FLOAT_EQ(V(1, 70000 + 200, 22), 2.0f);
    EXPECT_FLOAT_EQ(V(1, 70000 + 800, 22), 6.0f);
    // Unlike the beam and plate results of unknown elements, solid corner values are not stored by
    // ID.
    EXPECT_TRUE(std::isnan(V(1, 70000, 77)));
    EXPECT_FLOAT_EQ(V(1, 52, 2), 0.5f);
    const std::string m = Messages();
    EXPECT_NE(m.find("Results of Element(s) not in the model stored by ID only, first 99."), std::string::npos) << m;
    EXPECT_EQ(m.find("first 98."), std::string::npos) << m;
    EXPECT_NE(m.find("first 77."), std::string::npos) << m;
}

TEST_F(BrtResultsTest, AReadValueByValueOrThroughTheBatchStoresTheSameRecords)
{
    const std::string f = EveryBlockKindFile();
    // The lambda writes and reads the whole file again on each call. The lower bound of 20 keeps
    // the comparison from passing on next to nothing.
    EXPECT_GT(OutBoth_ExpectSameRecords([&] { return ReadResults(f); }), 20u);
}

TEST_F(BrtResultsTest, ModalCasesTitledByModeAndFrequency)
{
    std::string f = Header(2, 1, 0, 0) + " title\n";
    for (int mode = 1; mode <= 2; ++mode) {
        // In a modal file the sub-header carries the mode number and the frequency, here 12.5 and
        // 25. The set title is built from these two and not from the title lines, which the checks
        // below confirm.
        f += "DISP\n" + Row({{std::to_string(mode), 3}, {Num(12.5 * mode), 17}}) +
             Row({{" K", 2}, {"2", 9}, {"1", 1}, {"1.", 20}, {"0.", 20}, {"0.", 20}}) + "-99\nENDCASE\n title 2\n";
    }
    ASSERT_TRUE(ReadResults(f));
    EXPECT_EQ(OutputLookup::SetTitle(1), "Mode 1 12.5 Hz");
    EXPECT_EQ(OutputLookup::SetTitle(2), "Mode 2 25. Hz");
    EXPECT_DOUBLE_EQ(OutputLookup::Set(2).value, 25.0);
    EXPECT_EQ(OutputLookup::Set(2).analysisType, ATYPE_MODES);
}

TEST_F(BrtResultsTest, InvalidDecrdnEndsOnlyItsBlock)
{
    std::string f = Header(1, 0, 0, 0) + "\n";
    // Code Q in the second row is invalid. Its node 3 and the valid row of node 4 after it are
    // both dropped, since reading resumes behind the -99, while node 2 from before it stays
    // stored.
    f += "DISP\n sub\n" + Row({{" K", 2}, {"2", 9}, {"1", 1}, {"1.", 20}, {"0.", 20}, {"0.", 20}}) +
         Row({{" Q", 2}, {"3", 9}, {"1", 1}, {"1.", 20}, {"0.", 20}, {"0.", 20}}) +
         Row({{" K", 2}, {"4", 9}, {"1", 1}, {"1.", 20}, {"0.", 20}, {"0.", 20}}) + "-99\n";
    f += "ALOADS\n" + Row({{"5", 6}, {"7.", 11}});  // the file ends inside the block
    ASSERT_TRUE(ReadResults(f));
    EXPECT_EQ(OutputLookup::SetTitle(1), "Output Case 1");
    EXPECT_FLOAT_EQ(V(1, 2, 2), 1.0f);
    EXPECT_TRUE(std::isnan(V(1, 2, 3)));
    EXPECT_TRUE(std::isnan(V(1, 2, 4)));
    EXPECT_FLOAT_EQ(V(1, 42, 5), 7.0f);
    EXPECT_NE(Messages().find("Invalid DECRDN Format Q."), std::string::npos) << Messages();
}

TEST_F(BrtResultsTest, FileWithoutHeaderCreatesNothing)
{
    EXPECT_FALSE(ReadResults("DISP\n sub\n K        2 1     1.\n-99\n"));
    EXPECT_NE(Messages().find("No Output Data Found in File"), std::string::npos) << Messages();
    EXPECT_EQ(OutputLookup::SetTitle(1), "<none>");
}

// A plate value group: fields 3 to 6 of two lines, the element in the first (wide columns).
std::string PlateGroup(const std::string& element, double first, bool wide)
{
    const int w = wide ? 5 : 4;
    std::string out;
    for (int line = 0; line < 2; ++line) {
        // As a named variable the list keeps its array alive through the iteration, so Row can
        // still read it. With first = 21 the two lines hold 21 to 24 and 25 to 28.
        std::initializer_list<std::pair<std::string, int>> cols = {{line == 0 ? element : "", w},
                                                                   {"", w},
                                                                   {"", w},
                                                                   {Num(first + 4 * line), 15},
                                                                   {Num(first + 4 * line + 1), 15},
                                                                   {Num(first + 4 * line + 2), 15},
                                                                   {Num(first + 4 * line + 3), 15}};
        out += Row(cols);
    }
    return out;
}

TEST_F(BrtResultsTest, PlateCornerFormsStoreCornersAndTheirMean)
{
    std::string f = Header(1, 0, 1, 2) + " Corners\n";
    // The element stands in the first corner group only; the empty ID in the next groups continues
    // it. Corner c adds 50000 * (c - 1) to the vector of corner 1, so corner 3 is at + 100000 and
    // corner 4 at + 150000.
    f += "TPLTCORN\n" + PlateGroup("11", 1., true) + PlateGroup("", 11., true) + PlateGroup("", 21., true) + "-99\n";
    f += "QPLTCORN\n" + PlateGroup("10", 0., true) + PlateGroup("", 10., true) + PlateGroup("", 20., true) +
         PlateGroup("", 30., true) + "-99\nENDCASE\n";
    ASSERT_TRUE(ReadResults(f));
    // Triangle stresses: corner 1 top X normal 1, corner 3 bottom XY shear 21 + 6; the mean of the three.
    EXPECT_FLOAT_EQ(V(1, 100220, 11), 1.0f);
    EXPECT_FLOAT_EQ(V(1, 100623 + 100000, 11), 27.0f);
    EXPECT_FLOAT_EQ(V(1, 7020, 11), 11.0f);
    // Quadrilateral forces: corner 4 YZ force 30 + 7, the whole-plate X force the mean 15.
    EXPECT_FLOAT_EQ(V(1, 100410 + 150000, 10), 37.0f);
    EXPECT_FLOAT_EQ(V(1, 7206, 10), 15.0f);
    // The mean of the four YZ forces 7, 17, 27 and 37.
    EXPECT_FLOAT_EQ(V(1, 7210, 10), 22.0f);
    EXPECT_EQ(OutputLookup::VectorTitle(1, 100407 + 50000), "PltC2 Y Force");
}

// The frame with a two-ply laminate on element 30.
class BrtLaminateResultsTest : public BrtResultsTest {
protected:
    void CompleteModel() override
    {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_LAMINATE;
        p.material = 1;
        // The two nonzero material slots make two plies, so a third result group for this element
        // has no ply to go to.
        p.materialSlot[0] = p.materialSlot[1] = 1;
        ASSERT_TRUE(Db_Write(30, &p));
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_LAMINATE;
        e.topology = TOPO_QUAD4;
        e.property = 30;
        e.node[0] = 2;
        e.node[1] = 9;
        e.node[2] = 10;
        e.node[3] = 8;
        ASSERT_TRUE(Db_Write(30, &e));
    }
};

TEST_F(BrtLaminateResultsTest, LaminateGroupsGoToTheirPlies)
{
    std::string f = Header(1, 0, 1, 1) + " Plies\n";
    // Repeated groups of one laminate element are its plies in order. Ply p adds 200 * p to the
    // base vector: the last value of the second group, 101 + 7 = 108, goes to 7424 + 400.
    f += "TPLTSTS\n" + PlateGroup("30", 1., false) + PlateGroup("30", 101., false) + PlateGroup("30", 201., false) +
         PlateGroup("11", 5., false) + PlateGroup("88", 7., false) + "-99\n";
    f += "TPLTCORN\n" + PlateGroup("11", 1., true) + PlateGroup("", 11., true) + PlateGroup("", 21., true) + "-99\n";
    f += "ENDCASE\n";
    ASSERT_TRUE(ReadResults(f));
    EXPECT_FLOAT_EQ(V(1, 7450 + 200, 30), 1.0f);   // ply 1 top X normal
    EXPECT_FLOAT_EQ(V(1, 7424 + 400, 30), 108.0f);  // ply 2 YZ shear
    EXPECT_EQ(OutputLookup::VectorTitle(1, 7450 + 400), "Lam 2+Z X Normal Stress");
    EXPECT_TRUE(std::isnan(V(1, 7020, 30)));
    EXPECT_FLOAT_EQ(V(1, 7020, 11), 5.0f);  // a plate in a model with laminates
    EXPECT_FLOAT_EQ(V(1, 7020, 88), 7.0f);  // not in the model: stored by ID
    // Element 11 is a plain plate, yet its corner block is skipped too, because the model contains
    // laminates.
    EXPECT_TRUE(std::isnan(V(1, 100220, 11)));
    const std::string m = Messages();
    EXPECT_NE(m.find("Output Skipped for Nonexistent Ply 3, for Element 30."), std::string::npos) << m;
    EXPECT_NE(m.find("Corner stresses not supported for laminates."), std::string::npos) << m;
    EXPECT_NE(m.find("not in the model stored by ID only, first 88."), std::string::npos) << m;
}

}  // namespace

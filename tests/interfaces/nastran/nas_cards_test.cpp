// Material, property and static load cards of the deck writer: goldens by field setting, the
// material-use conversions, load combinations with free set numbers, pressure faces, bad values,
// and the cross-reference check of the independent card reader.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "tests/interfaces/nastran/nas_deck_helpers.h"

namespace {

// Tests store records in the model database, run the writer, then compare the resulting text. The
// base fixture has already stored a small model, so card counts include its entries: an untouched
// model gives one MAT1, one PROD with ID 1, one PSHELL with ID 4 and one PSOLID with ID 5. A test
// that stores property 4 therefore replaces a record, while one that stores property 40 adds a
// second PROD.
class NasCardsTest : public NasDeckTest {
protected:
    // Writes a whole deck with no load set and no constraint set selected, which the last two
    // zeros stand for. The file name holds the code and the setting but not the analysis, so a
    // second call with the same pair overwrites the first deck. The result of the writer is not
    // looked at here; a test that cares about it calls the writer itself.
    std::string Write(int code, int setting, int analysis = 1)
    {
        const std::string deck = dir + "/c" + std::to_string(code) + "_" + std::to_string(setting) + ".nas";
        Nas_WriteDeckFile(deck.c_str(), analysis, code, setting, 0, 0);
        return ReadText(deck);
    }
    // A failed ASSERT in a void helper leaves only the helper. It marks the test as failed, but
    // the calling test body runs on with the record not stored.
    static void PutProperty(int32_t id, const PropertyRecord& p)
    {
        int32_t key = id;
        ASSERT_TRUE(Db_WriteBytes(DBT_PROPERTY, key, const_cast<PropertyRecord*>(&p), 0));
    }
    static void PutMaterial(int32_t id, const MaterialRecord& m)
    {
        int32_t key = id;
        ASSERT_TRUE(Db_WriteBytes(DBT_MATERIAL, key, const_cast<MaterialRecord*>(&m), 0));
    }
    // Writes what the body does between an opened state (static analysis) and deck file.
    template <typename F> std::string Capture(int32_t code, int32_t setting, F body)
    {
        // Analysis 1 is fixed here, so a body that needs another analysis sets analysisType in the
        // writer state itself before it calls a card writer.
        return CaptureFor(1, code, setting, body);
    }
    // All three directions are switched on even where the component is zero. Force(6, 0, 0, 0) is
    // thus a complete load record whose vector has no length, not a record without directions.
    static LoadRecord Force(int32_t node, double fx, double fy, double fz)
    {
        LoadRecord r{};
        r.kind = 1;
        r.entity = node;
        r.dir[0] = r.dir[1] = r.dir[2] = 1;
        r.value[0] = fx;
        r.value[1] = fy;
        r.value[2] = fz;
        return r;
    }
    // The face number travels in dir[0], which is a direction switch in a force record. With
    // option[0] left at zero, value[0] is the one pressure for the whole face; tests that want a
    // pressure per corner set option[0] to 1 and fill value[1] onwards.
    static LoadRecord Pressure(int32_t elem, int face, double p)
    {
        LoadRecord r{};
        r.kind = 42;
        r.entity = elem;
        r.dir[0] = static_cast<uint8_t>(face);
        r.value[0] = p;
        return r;
    }
};

// The data fields of a card of small fields (8 columns, continuation lines joined).
std::vector<std::string> SmallFields(const std::string& card)
{
    std::vector<std::string> out;
    size_t pos = 0;
    // The loop normally ends at the break, after the last line has been cut up. The test on pos
    // still admits pos equal to the size, so an empty card or one that ends in a newline gives one
    // empty last line, which adds no fields.
    while (pos <= card.size()) {
        const size_t end = card.find('\n', pos);
        const std::string line = card.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Columns 0 to 7 hold the card name or the continuation mark and columns 72 to 79 the mark
        // that leads to the next line, so neither becomes a field. A full line gives eight fields,
        // and index 8 of the result is the first field of the second line. A short last line gives
        // only the fields it reaches, so trailing blanks that were not written do not appear in
        // the result.
        for (size_t c = 8; c < 72 && c < line.size(); c += 8) {
            std::string f = line.substr(c, 8);
            // A blank field must stay in the list as an empty string, or later fields would move
            // up. For eight blanks the first search returns npos and the erase empties the string;
            // the second search also returns npos, npos + 1 wraps to 0, and erasing from 0 does
            // nothing more.
            f.erase(0, f.find_first_not_of(' '));
            f.erase(f.find_last_not_of(' ') + 1);
            out.push_back(f);
        }
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

}  // namespace

// Setting 0 gives fields of 8 columns and setting 2 fields of 16, four to a line, with a star
// after the card name and at the start of the continuation. Whole cards are compared, blanks
// included, so a value that moves by one column fails. The gap after 210000. is a field left blank
// between the modulus and the 0.3.
TEST_F(NasCardsTest, MaterialAndPropertyGoldensBySetting)
{
    struct Case {
        int setting;
        const char* card;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, "MAT1", "MAT1           1 210000.             0.3  7.8E-9      0.      0."},
        {2, "MAT1",
         "MAT1*                  1         210000.                             0.3\n"
         "*                 7.8E-9              0.              0."},
        {0, "PROD", "PROD           1       1     2.5      0.      0.      0."},
        {0, "PSHELL", "PSHELL         4       1     0.5       1               1              0."},
        {0, "PSOLID", "PSOLID         5       1       0"},
        {2, "PSOLID", "PSOLID*                5               1               0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " setting " + std::to_string(c.setting));
        const auto cards = Cards(Lines(Write(0, c.setting)), c.card);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0], c.text);
    }
}

// The expected lists run in card order, not in record order. For the shell, value[10] comes before
// the material in slot 1, and the two fibre distances change places: value[9] is written before
// value[8]. The eleventh field, the coupling material, is what makes the second line necessary.
TEST_F(NasCardsTest, PlatePropertiesAndLaminatePlies)
{
    PropertyRecord p{};
    p.propType = ELEM_PLATE;
    p.material = 1;
    p.materialSlot[0] = -1;  // no bending material
    p.materialSlot[1] = 0;   // shear material = MID
    p.materialSlot[2] = -1;  // coupling material = MID: a second line
    p.value[0] = 0.25;
    p.value[10] = 1.5;
    p.value[8] = 0.02;   // top fibre: Z2
    p.value[9] = -0.05;  // bottom fibre: Z1
    // Property 4 is the plate of the fixture. Storing under the same ID replaces it, which is why
    // one PSHELL is expected below.
    PutProperty(4, p);
    PropertyRecord lam{};
    lam.propType = ELEM_LAMINATE;
    lam.value[1] = 0.0;
    // Thickness and angle of a ply lie side by side from value[10] on: ply 1 uses 10 and 11, ply 2
    // uses 12 and 13, ply 3 uses 14 and 15. The materials count from slot 0. The plies get
    // thicknesses 0.125, 0.25 and 0.375 and angles 0, 45 and 90, all different, so a swapped ply
    // would show.
    for (int ply = 1; ply <= 3; ++ply) {
        lam.materialSlot[ply - 1] = 1;
        lam.value[8 + 2 * ply] = 0.125 * ply;
        lam.value[9 + 2 * ply] = 45.0 * (ply - 1);
    }
    lam.optionA = 3;
    PutProperty(20, lam);
    const auto lines = Lines(Write(0, 0));
    const auto shell = Cards(lines, "PSHELL");
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(SmallFields(shell[0]),
              (std::vector<std::string>{"4", "1", "0.25", "", "1.5", "1", "", "0.", "-0.05", "0.02", "1"}));
    const auto pcomp = Cards(lines, "PCOMP");
    ASSERT_EQ(pcomp.size(), 1u);
    EXPECT_EQ(SmallFields(pcomp[0]),
              (std::vector<std::string>{"20", "",    "0.", "",     "TSAI", "",    "",  "",      "1",   "0.125",
                                        "0.", "YES", "1",  "0.25", "45.",  "YES", "1", "0.375", "90.", "YES"}));
    // A ply takes four fields, so two fit on a line. The card has its header line, a line for
    // plies 1 and 2 and a line for ply 3, joined by two newlines.
    EXPECT_EQ(std::count(pcomp[0].begin(), pcomp[0].end(), '\n'), 2);  // three plies: two ply lines
}

// The card form is decided by the elements that use the material, not by its type alone. Plate
// property 30 has the lower ID and settles the form as MAT8; solid property 31 then asks for
// something else and gets only a message.
TEST_F(NasCardsTest, NonIsotropicMaterialsFollowTheirElements)
{
    // A 3D orthotropic material used by a plate is written as MAT8 with its message; a second use
    // by a solid is a conflict that keeps the first decision.
    MaterialRecord m{};
    m.matlType = MATL_ORTHO_3D;
    m.value[0] = 100.0;
    m.value[1] = 50.0;
    m.value[2] = 25.0;
    m.value[3] = 10.0;
    m.value[6] = 0.3;
    std::snprintf(m.title, sizeof m.title, "Ortho");
    PutMaterial(7, m);
    PropertyRecord plate{};
    plate.propType = ELEM_PLATE;
    plate.material = 7;
    plate.value[0] = 1.0;
    PutProperty(30, plate);
    const auto lines = Lines(Write(0, 0));
    EXPECT_EQ(Cards(lines, "MAT8").size(), 1u);
    EXPECT_EQ(Cards(lines, "MAT3").size(), 0u);
    EXPECT_NE(Messages().find("converted to 2D Orthotropic"), std::string::npos);

    PropertyRecord solid{};
    solid.propType = ELEM_SOLID;
    solid.material = 7;
    PutProperty(31, solid);
    // The messages are reset and a new history file is made before the second deck, because the
    // text looked for next belongs to the run in which both properties use material 7.
    Msg_Reset();
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
    const auto again = Lines(Write(0, 0));
    EXPECT_EQ(Cards(again, "MAT8").size(), 1u);
    EXPECT_NE(Messages().find("multiple, incompatible element types"), std::string::npos);
}

// Set 1 holds gravity, a spin and a force at once, which cannot all stand under its own number.
// The gravity goes to set 4, the spin and the force to set 5, and LOAD 1 adds both with factor 1.
// Set 2 is empty and writes no load, yet its number counts as taken.
TEST_F(NasCardsTest, GravityWithOtherLoadsGoesUnderALoadCombinationOfFreeSets)
{
    LoadSetRecord ls{};
    ls.accelBodyLoad = 1;
    ls.accel[2] = -9810.0;
    ls.velocityBodyLoad = 1;
    ls.rotVelocity[2] = 2.0;
    std::snprintf(ls.title, sizeof ls.title, "Spin");
    PutLoadSet(1, ls);
    PutLoad(1, 1, Force(4, 10.0, 0.0, 0.0));
    // Sets 2 and 3 exist: the combination must not reuse their numbers.
    LoadSetRecord other{};
    PutLoadSet(2, other);
    PutLoadSet(3, other);
    PutLoad(3, 1, Force(5, 0.0, 1.0, 0.0));
    const std::string deck = dir + "/grav.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 1, 0));
    const auto lines = Lines(ReadText(deck));
    const auto load = Cards(lines, "LOAD");
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(SmallFields(load[0]), (std::vector<std::string>{"1", "1.", "1.", "4", "1.", "5"}));
    const auto grav = Cards(lines, "GRAV");
    ASSERT_EQ(grav.size(), 1u);
    // The acceleration is written with scale 1 and the full vector, so -9810 stands in the
    // direction field and not in the scale.
    EXPECT_EQ(SmallFields(grav[0]), (std::vector<std::string>{"4", "0", "1.", "0.", "0.", "-9810."}));
    const auto rforce = Cards(lines, "RFORCE");
    ASSERT_EQ(rforce.size(), 1u);
    // The angular velocity of 2 is written unchanged as the scale, with the Z axis as a unit
    // vector. Angular acceleration is treated differently: it is divided by two pi.
    EXPECT_EQ(SmallFields(rforce[0]), (std::vector<std::string>{"5", "0", "0", "2.", "0.", "0.", "1."}));
    const auto force = Cards(lines, "FORCE");
    ASSERT_EQ(force.size(), 2u);
    EXPECT_EQ(SmallFields(force[0])[0], "5");
    // The force of set 3 is in the deck although the case selects set 1, and it keeps its own set
    // number.
    EXPECT_EQ(SmallFields(force[1])[0], "3");
    EXPECT_EQ(CrossReference(deck), "");
}

// PLOAD4 identifies a face of a solid by two corners on a diagonal. Face 3, for example, has the
// corners 61, 62, 66 and 65 and is named by 61 and 66. Two neighbouring corners would lie on an
// edge shared by two faces and would not tell which is meant.
TEST_F(NasCardsTest, PressureOnEachBrickFaceNamesTwoOppositeCornersOfThatFace)
{
    // Brick element 12: corner slots 0..7 hold nodes 61..68.
    LoadSetRecord ls{};
    PutLoadSet(1, ls);
    // The face number also serves as the record number of the load, so the cards are expected in
    // face order and can be matched by index.
    for (int face = 1; face <= 6; ++face) PutLoad(1, face, Pressure(12, face, 2.5));
    const std::string deck = dir + "/p.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 1, 0));
    const auto cards = Cards(Lines(ReadText(deck)), "PLOAD4");
    ASSERT_EQ(cards.size(), 6u);
    const std::pair<std::string, std::string> expect[6] = {{"61", "63"}, {"65", "67"}, {"61", "66"},
                                                           {"62", "67"}, {"63", "68"}, {"61", "68"}};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE("face " + std::to_string(f + 1));
        // Fields 3 to 5 are the places for pressures at the other corners. The two face corners
        // therefore come at indices 6 and 7.
        const auto fields = SmallFields(cards[f]);
        ASSERT_GE(fields.size(), 8u);
        EXPECT_EQ(fields[1], "12");
        EXPECT_EQ(fields[2], "2.5");
        EXPECT_EQ(fields[6], expect[f].first);
        EXPECT_EQ(fields[7], expect[f].second);
    }
}

// Three of the four bad or empty inputs show a different outcome. A force with a NaN component is
// dropped whole, its good Y component included, and reported. A force of zero length is dropped. A
// property with an unknown material is still written, with the material field blank, and reported.
TEST_F(NasCardsTest, BadValuesAndDanglingReferencesAreReportedAndTheDeckGoesOn)
{
    LoadSetRecord ls{};
    PutLoadSet(1, ls);
    PutLoad(1, 1, Force(4, std::nan(""), 1.0, 0.0));
    PutLoad(1, 2, Force(5, 1.0, 0.0, 0.0));
    PutLoad(1, 3, Force(6, 0.0, 0.0, 0.0));  // zero-length: nothing to write
    PropertyRecord p{};
    p.propType = ELEM_ROD;
    p.material = 77;  // no such material
    p.value[0] = 1.0;
    PutProperty(40, p);
    const std::string deck = dir + "/bad.nas";
    // The error flag stays set once raised, so it is cleared before the call; otherwise an earlier
    // message could satisfy the check after it.
    Msg_SetErrorOccurred(false);
    // The writer returns true although errors were reported. The return value alone does not say
    // that the model was written without loss; the error flag does.
    EXPECT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 1, 0));
    EXPECT_TRUE(Msg_ErrorOccurred());
    const std::string text = ReadText(deck);
    const auto lines = Lines(text);
    const auto force = Cards(lines, "FORCE");
    ASSERT_EQ(force.size(), 1u);
    EXPECT_EQ(SmallFields(force[0])[1], "5");
    EXPECT_EQ(text.find("nan"), std::string::npos);
    const auto prod = Cards(lines, "PROD");
    ASSERT_EQ(prod.size(), 2u);
    // Index 1 is correct because the rod of the fixture has the lower ID and comes first. The
    // blank field keeps its place, so the area does not slide into the material column.
    EXPECT_EQ(SmallFields(prod[1])[1], "");  // the dangling material left out
    const std::string msgs = Messages();
    EXPECT_NE(msgs.find("Material 77 does not exist"), std::string::npos) << msgs;
    EXPECT_NE(msgs.find("not a number"), std::string::npos) << msgs;
    EXPECT_NE(text.find("ENDDATA"), std::string::npos);
}

// A number that could not be formatted leaves the formatter's overrun mark in its place: the
// line is not written, the card is named with its ID, and the deck is marked incomplete.
TEST_F(NasCardsTest, ALineWithAnUnformattedFieldIsNotWritten)
{
    bool damaged = false;
    const std::string text = Capture(0, 0, [&] {
        // An undamaged line goes through first, so the test also shows that only the lines with
        // the mark are held back and not the output around them.
        Nas_Printf("%s", "CONM1          5       1       0      1.\n");
        Nas_Printf("PBAR    %8s%8s\n", "3", TXT_RING_OVERRUN);
        // This line is in free format, with commas. The card name and the ID for the message must
        // be found here too, where the ID ends at a comma and not at a column.
        Nas_Printf("%s", (std::string("PBEAM,4,1,") + TXT_RING_OVERRUN + "\n").c_str());
        // The flag is copied inside the body because it belongs to the writer state, which is open
        // while the body runs.
        damaged = Nas_State()->deckDamaged != 0;
    });
    EXPECT_NE(text.find("CONM1"), std::string::npos) << text;
    EXPECT_EQ(text.find("PBAR"), std::string::npos) << text;
    EXPECT_EQ(text.find("PBEAM"), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_TRUE(damaged);
    const std::string msgs = Messages();
    EXPECT_NE(msgs.find("A field of card PBAR 3 could not be formatted"), std::string::npos) << msgs;
    EXPECT_NE(msgs.find("A field of card PBEAM 4 could not be formatted"), std::string::npos) << msgs;
}

// A rod between two nodes has the axial stiffness E * A / length. The writer has to choose a
// modulus and an area whose product gives back 1234.5 for the distance between nodes 1 and 7, so
// the test checks the product and not the two numbers.
TEST_F(NasCardsTest, SpringWrittenAsRodKeepsItsStiffness)
{
    PropertyRecord p{};
    p.propType = ELEM_SPRING;
    p.value[0] = 1234.5;
    p.optionB = 1;  // axial
    PutProperty(50, p);
    ElementRecord e{};
    e.elemType = ELEM_SPRING;
    e.topology = TOPO_LINE2;
    e.property = 50;
    e.node[0] = 1;
    e.node[1] = 7;
    int32_t key = 60;
    ASSERT_TRUE(Db_Write(key, &e));
    // The large fields of this setting matter for the tolerance: 1234.5 * 1e-8 is about 0.000012,
    // finer than a number in an eight-column field could carry through the product.
    const auto lines = Lines(Write(0, 3));
    double len = 0.0;
    {
        double a[3], b[3];
        NasFixtureNode(1, &a[0], &a[1], &a[2]);
        NasFixtureNode(7, &b[0], &b[1], &b[2]);
        len = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    }
    // Large fields: the generated MAT1 and PROD are the ones with the highest IDs.
    double E = 0.0, A = 0.0;
    // The value is overwritten on each pass, so the last card wins, which is the generated one
    // with the highest ID. In a large-field card the ID fills columns 8 to 23 and the modulus
    // columns 24 to 39.
    for (const std::string& c : Cards(lines, "MAT1")) {
        SCOPED_TRACE(c);
        E = std::stod(c.substr(24, 16));
    }
    // The area is one field further on than the modulus above, as the property ID and the material
    // ID come before it: columns 40 to 55.
    for (const std::string& c : Cards(lines, "PROD")) A = std::stod(c.substr(40, 16));
    EXPECT_NEAR(E * A / len, 1234.5, 1234.5 * 1e-8);
}

// Dialect, analysis and method together choose the card: EIGRL, EIGR, EIGB or EIGC. The norm adds
// MASS for 0, MAX for 1 and POINT for 2, and only POINT uses the node and freedom. A range of 0 to
// 0 leaves both limits blank, and zero desired roots leaves that field blank.
TEST_F(NasCardsTest, EigenvalueCardsByDialectAndMethod)
{
    struct Case {
        int32_t code, analysis, method, norm, desired;
        double from, to;
        const char* text;
    } cases[] = {
        {0, 2, 6, 0, 10, 0.0, 0.0, "EIGRL          1                      10       0                    MASS"},
        {35, 2, 6, 0, 10, 0.0, 0.0, "EIGRL          1                      10                            MASS"},
        {26, 2, 6, 0, 10, 0.0, 0.0, "EIGRL          1                      10       0"},
        {0, 2, 6, 1, 0, 1.5, 200.0, "EIGRL          1     1.5    200.               0                     MAX"},
        {0, 2, 4, 0, 5, 1.0, 50.0,
         "EIGR           1     HOU      1.     50.               5                +IG    1\n"
         "+IG    1    MASS"},
        {0, 7, 2, 1, 3, 0.0, 0.0,
         "EIGB           1     INV                       4       3                +IG    1\n"
         "+IG    1     MAX"},
        {24, 2, 1, 0, 8, 1.0, 50.0, "EIGR           1     LAN                               8    MASS"},
        {13, 2, 2, 2, 0, 0.0, 0.0, "EIGC           1     INV   POINT      12       3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t change = 0;
        // The state is opened anew for each case and closed after the output file, so settings of
        // one case do not reach the next. The fields are set after this call because they live in
        // the state it opens.
        Nas_BeginState(c.analysis, c.code, &change, false);
        NastranWriterState* s = Nas_State();
        s->eigenMethod = c.method;
        s->normMethod = c.norm;
        s->normNode = 12;
        s->normDof = 3;
        s->rootsDesired = c.desired;
        // The estimate is the same in all cases but is expected only with the inverse method on
        // EIGB, where the 4 stands before the 3 desired roots. The Householder card, HOU, leaves
        // that field blank.
        s->rootsEstimated = 4;
        s->freqFrom = c.from;
        s->freqTo = c.to;
        const std::string path = dir + "/eig.txt";
        ASSERT_TRUE(OutFile_Open(path.c_str(), false));
        Nas_WriteEigenMethod();
        OutFile_Close();
        Nas_EndState();
        std::string text = ReadText(path);
        // The lines are joined with a newline between them and none at the end, so a card with a
        // continuation can be compared with one literal.
        std::string out;
        for (const std::string& l : Lines(text)) out += (out.empty() ? "" : "\n") + l;
        EXPECT_EQ(out, c.text);
    }
}

// Set 1 has nothing but gravity and set 2 nothing but a force, so neither needs a combination.
// Both are written although only set 1 is selected, and the empty result of the cross-reference
// check says that each ID the deck refers to is defined in it.
TEST_F(NasCardsTest, NormalModesDeckDefinesItsMethodAndEveryLoadSet)
{
    LoadSetRecord ls{};
    ls.accelBodyLoad = 1;
    ls.accel[1] = -9.81;
    PutLoadSet(1, ls);
    PutLoadSet(2, LoadSetRecord{});
    PutLoad(2, 1, Force(4, 1.0, 2.0, 3.0));
    const std::string deck = dir + "/modes.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 2, 0, 0, 1, 0));
    const auto lines = Lines(ReadText(deck));
    EXPECT_EQ(Cards(lines, "EIGRL").size(), 1u);
    EXPECT_EQ(Cards(lines, "GRAV").size(), 1u);  // gravity alone: under the set's own ID, no LOAD
    EXPECT_EQ(Cards(lines, "LOAD").size(), 0u);
    EXPECT_EQ(CrossReference(deck), "");
}

// The kind selects the card and the order of the pairs. For function 4 kind 2 writes 200 before
// 0.001, exchanging the columns, while kind 9 keeps them as stored. A function without points
// still gives a table holding only ENDT, and that is no error; a function of an unsuitable type
// gives no table and an error.
TEST_F(NasCardsTest, FunctionTablesByKindAndFieldSetting)
{
    PutFunction(3, FUNC_VS_TIME, {{0.0, 0.0}, {1.0, 2.5}, {2.0, 1.0}});
    PutFunction(4, FUNC_VS_STRESS, {{0.001, 200.0}, {0.01, 250.0}});
    PutFunction(5, FUNC_VS_TEMPERATURE, {{20.0, 1.0}});
    PutFunction(6, FUNC_VS_TIME, {});
    struct Case {
        int32_t setting, func, kind;
        const char* text;
    } cases[] = {
        {0, 3, 0,
         "TABLED2        3      0.                                                +       \n"
         "+             0.      0.      1.     2.5      2.      1.    ENDT"},
        {2, 3, 0,
         "TABLED2*               3              0.                                \n"
         "*                                                                       *       \n"
         "*                     0.              0.              1.             2.5\n"
         "*                     2.              1.            ENDT"},
        {0, 4, 2,
         "TABLES1        4                                                        +       \n"
         "+           200.   1.E-3    250.    0.01    ENDT"},
        {0, 4, 9,
         "TABLES1        4                                                        +       \n"
         "+          1.E-3    200.    0.01    250.    ENDT"},
        {0, 5, 0, ""},  // a temperature function is no load table
        {0, 6, 10,
         "TABLED1        6                                                        +       \n+           ENDT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.func) + " kind " + std::to_string(c.kind));
        Msg_SetErrorOccurred(false);
        // Each Capture starts with no table noted as written. That lets function 3 be written
        // again in the second case, while the repeated call inside one body adds nothing.
        const std::string text = Capture(0, c.setting, [&] {
            Nas_WriteFunctionTable(c.func, c.kind, nullptr, 0);
            Nas_WriteFunctionTable(c.func, c.kind, nullptr, 0);  // named twice: written once
        });
        EXPECT_EQ(text, c.text);
        // An empty expected text doubles as the mark for an expected error: the flag has to be set
        // in just those cases that write nothing.
        EXPECT_EQ(Msg_ErrorOccurred(), c.text[0] == '\0');
    }
}

// Two materials share one stress-strain curve and one temperature curve. The cards that belong to
// a material, MATS1 and MATT1, appear twice, the tables they point to once; a repeated table would
// define the same ID twice.
TEST_F(NasCardsTest, PlasticAndTemperatureDependentMaterialsWriteTheirTablesOnce)
{
    PutFunction(8, FUNC_STRESS_VS_STRAIN, {{0.0, 0.0}, {0.002, 400.0}, {0.1, 500.0}});
    PutFunction(9, FUNC_VS_TEMPERATURE, {{20.0, 1.0}, {400.0, 0.8}});
    for (int32_t id : {2, 3}) {
        MaterialRecord m{};
        m.matlType = MATL_ISOTROPIC;
        m.value[0] = 200000.0;
        m.value[6] = 0.3;
        m.intSetting[2] = 2;  // plastic curve
        m.function[5] = 8;
        PutMaterial(id, m);
        MaterialFunctionRecord f{};
        f.function[0] = 9;  // E versus temperature
        // The function record is stored under the ID of its material, and that shared number is
        // what ties the two together.
        int32_t key = id;
        ASSERT_TRUE(Db_Write(key, &f));
    }
    const std::string deck = dir + "/plastic.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 10, 0, 0, 0, 0));
    const auto lines = Lines(ReadText(deck));
    const auto mats1 = Cards(lines, "MATS1");
    ASSERT_EQ(mats1.size(), 2u);
    EXPECT_EQ(SmallFields(mats1[0]), (std::vector<std::string>{"2", "8", "PLASTIC", "", "1", "1", "0."}));
    EXPECT_EQ(Cards(lines, "TABLES1").size(), 1u);
    EXPECT_EQ(Cards(lines, "MATT1").size(), 2u);
    ASSERT_EQ(Cards(lines, "TABLEM2").size(), 1u);
    EXPECT_EQ(SmallFields(Cards(lines, "MATT1")[0])[1], "9");
}

// The numbers form a chain. The force on node 4 is FORCE set 102, LSEQ links it to excitation 101,
// TLOAD1 102 applies excitation 101 through table 2, and DLOAD 1 adds TLOAD1 102 and 104. The
// force with function 1 gets its own TLOAD1, since one such card can name just one table.
TEST_F(NasCardsTest, TransientForceWithoutFunctionGoesThroughTheConstantTable)
{
    // Function 1 exists: the constant table must take another ID.
    PutFunction(1, FUNC_VS_TIME, {{0.0, 0.0}, {1.0, 1.0}});
    LoadSetRecord ls{};
    ls.dynFormulation = 1;  // direct
    PutLoadSet(1, ls);
    PutLoad(1, 1, Force(4, 10.0, 0.0, 0.0));
    LoadRecord timed = Force(5, 0.0, -2.0, 0.0);
    timed.function[0] = 1;
    PutLoad(1, 2, timed);
    const std::string deck = dir + "/tr.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 3, 0, 0, 1, 0));
    const auto lines = Lines(ReadText(deck));
    const auto lseq = Cards(lines, "LSEQ");
    ASSERT_EQ(lseq.size(), 2u);
    EXPECT_EQ(SmallFields(lseq[0]), (std::vector<std::string>{"1", "101", "102"}));
    const auto tload = Cards(lines, "TLOAD1");
    ASSERT_EQ(tload.size(), 2u);
    EXPECT_EQ(SmallFields(tload[0]), (std::vector<std::string>{"102", "101", "", "", "2"}));
    EXPECT_EQ(SmallFields(tload[1]), (std::vector<std::string>{"104", "103", "", "", "1"}));
    const auto force = Cards(lines, "FORCE");
    ASSERT_EQ(force.size(), 2u);
    EXPECT_EQ(SmallFields(force[0])[0], "102");
    const auto dload = Cards(lines, "DLOAD");
    ASSERT_EQ(dload.size(), 1u);
    EXPECT_EQ(SmallFields(dload[0]), (std::vector<std::string>{"1", "1.", "1.", "102", "1.", "104"}));
    const auto tables = Cards(lines, "TABLED2");
    // Function 1 is needed by the timed force and table 2 by the force without a function. Had the
    // constant table taken ID 1, two tables would share a number and the first force would follow
    // the wrong curve.
    ASSERT_EQ(tables.size(), 2u);  // function 1 and the constant table 2, each once
    EXPECT_EQ(SmallFields(tables[1])[0], "2");
}

TEST_F(NasCardsTest, CosmicBrickPressureCornersTurnIntoTheElementLikePload4)
{
    // PLOAD4 on a solid face pushes into the element; the PLOAD of the COSMIC dialect names the
    // face corners in the order whose right-hand normal points into the element, for every face.
    // Brick element 12 made a real box: corners 61..64 below, 65..68 above, counterclockwise.
    const double box[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}};
    // Each node is read before it is written back, so only the coordinates change and the rest of
    // the record is kept.
    for (int k = 0; k < 8; ++k) {
        NodeRecord n{};
        int32_t key = 61 + k;
        ASSERT_TRUE(Db_Read(key, &n));
        n.x = box[k][0];
        n.y = box[k][1];
        n.z = box[k][2];
        ASSERT_TRUE(Db_Write(key, &n));
    }
    LoadSetRecord ls{};
    PutLoadSet(1, ls);
    for (int face = 1; face <= 6; ++face) PutLoad(1, face, Pressure(12, face, 1.0));
    const std::string deck = dir + "/cosmic.nas";
    Nas_WriteDeckFile(deck.c_str(), 1, 14, 0, 1, 0);
    const auto cards = Cards(Lines(ReadText(deck)), "PLOAD");
    ASSERT_EQ(cards.size(), 6u);
    // Turns a node ID into its corner of the box. Only 61 to 68 are valid, as the ID minus 61 is
    // used directly as an index.
    auto at = [&](int id, double* p) {
        for (int k = 0; k < 3; ++k) p[k] = box[id - 61][k];
    };
    // The mean of the eight corners is the middle of the box, (1, 0.5, 1.5). It lies inside, so
    // the way from a face to it points into the element.
    double centre[3] = {0, 0, 0};
    for (int id = 61; id <= 68; ++id) {
        double p[3];
        at(id, p);
        for (int k = 0; k < 3; ++k) centre[k] += p[k] / 8.0;
    }
    for (const std::string& card : cards) {
        SCOPED_TRACE(card);
        const auto f = SmallFields(card);
        ASSERT_GE(f.size(), 6u);
        double a[3], b[3], c[3], d[3];
        at(std::stoi(f[2]), a);
        at(std::stoi(f[3]), b);
        at(std::stoi(f[4]), c);
        at(std::stoi(f[5]), d);
        // Normal from the diagonals of the quadrilateral, and the way into the element.
        const double u[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double v[3] = {d[0] - b[0], d[1] - b[1], d[2] - b[2]};
        // For the bottom face named 61, 62, 63, 64 the diagonals are (2, 1, 0) and (-2, 1, 0) and
        // their cross product is (0, 0, 4). The way in is (0, 0, 1.5), so the product is 6 and the
        // order is right. Starting at another corner of the same circuit leaves the sign alone;
        // running round the other way turns it negative.
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double in[3] = {centre[0] - (a[0] + c[0]) / 2, centre[1] - (a[1] + c[1]) / 2,
                              centre[2] - (a[2] + c[2]) / 2};
        EXPECT_GT(n[0] * in[0] + n[1] * in[1] + n[2] * in[2], 0.0);
    }
}

// PBEND wants the mean radius and the wall, not the two diameters. The radius is (10 + 8) / 4 =
// 4.5 and the wall (10 - 8) / 2 = 1. The blank fields in both lists are part of the check, since
// they hold the later values in their columns.
TEST_F(NasCardsTest, CurvedTubeAndFrictionFieldPositions)
{
    PropertyRecord tube{};
    tube.propType = ELEM_CURVED_TUBE;
    tube.material = 1;
    tube.value[0] = 10.0;  // outer diameter
    tube.value[1] = 8.0;   // inner diameter
    tube.value[7] = 0.5;   // NSM
    tube.value[17] = 100.0;
    PutProperty(60, tube);
    PropertyRecord slide{};
    slide.propType = ELEM_SLIDE_LINE;
    slide.value[1] = 1000.0;
    slide.value[4] = 0.2;
    PutProperty(61, slide);
    const auto lines = Lines(Write(0, 0));
    const auto pbend = Cards(lines, "PBEND");
    ASSERT_EQ(pbend.size(), 1u);
    EXPECT_EQ(SmallFields(pbend[0]), (std::vector<std::string>{"60", "1", "1", "4.5", "1.", "", "100.", "", "0.5"}));
    const auto bfric = Cards(lines, "BFRIC");
    ASSERT_EQ(bfric.size(), 1u);
    EXPECT_EQ(SmallFields(bfric[0]), (std::vector<std::string>{"61", "1000.", "", "0.2"}));
}

// A slide line in a dialect without slide-line cards is named as skipped, with its ID.
TEST_F(NasCardsTest, SlideLineOfADialectWithoutItsCardsIsNamed)
{
    PropertyRecord slide{};
    slide.propType = ELEM_SLIDE_LINE;
    PutProperty(61, slide);
    ElementRecord e{};
    e.elemType = ELEM_SLIDE_LINE;
    e.property = 61;
    int32_t key = 950;
    ASSERT_TRUE(Db_Write(key, &e));
    // Only the message matters here, so the deck text is dropped. The message gives a range of
    // IDs, which for a single element has the same number at both ends.
    Write(PROG_ZYT_NASTRAN, 0);
    EXPECT_NE(Messages().find("Element(s), 950 to 950: not written (the dialect has no slide line cards)"),
              std::string::npos)
        << Messages();
}

// The acceleration of 6.283185 is two pi, which becomes 1 in revolutions. It is the ninth field,
// the first of the second line, after a blank eighth. The velocity scale is 0, yet the axis must
// still be written as 0, 0, 1, because the acceleration turns about the same axis.
TEST_F(NasCardsTest, RotationalAccelerationBecomesRevolutionsOnTheSecondRforceLine)
{
    LoadSetRecord ls{};
    // This switch covers the angular acceleration as well as the linear one; the angular velocity
    // has a switch of its own, velocityBodyLoad.
    ls.accelBodyLoad = 1;
    ls.rotAccel[2] = 6.283185307179586;
    PutLoadSet(1, ls);
    const std::string deck = dir + "/racc.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 1, 0));
    const auto rforce = Cards(Lines(ReadText(deck)), "RFORCE");
    ASSERT_EQ(rforce.size(), 1u);
    EXPECT_EQ(SmallFields(rforce[0]), (std::vector<std::string>{"1", "0", "0", "0.", "0.", "0.", "1.", "", "1."}));
    // Dialects without the field report it and, with no angular velocity, write no RFORCE.
    Msg_SetErrorOccurred(false);
    const std::string zyt = dir + "/racc_zyt.nas";
    Nas_WriteDeckFile(zyt.c_str(), 1, 1, 0, 1, 0);
    EXPECT_TRUE(Cards(Lines(ReadText(zyt)), "RFORCE").empty());
    EXPECT_NE(Messages().find("Rotational Acceleration not Supported"), std::string::npos);
}

// The solver applies an SPCD only on a freedom the selected SPC set holds: a moved freedom the set
// leaves free goes into the set's SPC entries of the deck, named as a note; the model's constraints
// stay as they were. Without a selected set they are named as lost.
TEST_F(NasCardsTest, EnforcedDisplacementOnAFreeFreedomIsHeldByTheSelectedSet)
{
    ConstraintSetRecord cs{};
    int32_t key = 5;
    ASSERT_TRUE(Db_Write(key, &cs));
    NodalConstraintRecord nc{};
    nc.dof[0] = 1;  // X fixed only
    key = 4;
    ASSERT_TRUE(Db_Write(key, &nc, 5));
    // The counts are taken before the deck is written, to show afterwards that the added SPC entry
    // exists only in the deck and not in the model.
    const int before1 = Db_CountRecords(DBT_CONSTRAINT, 1), before5 = Db_CountRecords(DBT_CONSTRAINT, 5);
    LoadSetRecord ls{};
    PutLoadSet(1, ls);
    LoadRecord d{};
    d.kind = 3;
    d.entity = 4;
    d.dir[0] = d.dir[1] = 1;
    d.value[0] = 0.5;    // X: fixed in set 5
    d.value[1] = -0.25;  // Y: free in set 5
    PutLoad(1, 1, d);
    const std::string deck = dir + "/spcd.nas";
    Msg_SetErrorOccurred(false);
    EXPECT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 1, 5));
    const auto lines = Lines(ReadText(deck));
    const auto spcd = Cards(lines, "SPCD");
    ASSERT_EQ(spcd.size(), 2u);
    // Entry 1 is the Y motion, as the cards follow the order of the directions: load set, node,
    // component, value.
    EXPECT_EQ(SmallFields(spcd[1]), (std::vector<std::string>{"1", "4", "2", "-0.25"}));
    std::vector<std::vector<std::string>> set5;
    // Other constraint sets are written too, so the cards are filtered by set number. The entry
    // for component 1 comes from the model and the one for component 2 was added for the moved
    // freedom. Both carry zero, because the motion itself is given by SPCD.
    for (const std::string& spc : Cards(lines, "SPC"))
        if (SmallFields(spc)[0] == "5") set5.push_back(SmallFields(spc));
    EXPECT_EQ(set5, (std::vector<std::vector<std::string>>{{"5", "4", "1", "0."}, {"5", "4", "2", "0."}}));
    const std::string msgs = Messages();
    EXPECT_NE(msgs.find("1 freedom(s) with an enforced motion that Constraint Set 5 leaves free are held by its SPC"),
              std::string::npos)
        << msgs;
    EXPECT_FALSE(Msg_ErrorOccurred()) << msgs;  // a note: the deck solves what the model means
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT, 1), before1);
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT, 5), before5);

    // A case that selects no constraint set has no SPC set to hold them in: named as lost.
    Db_Header()->activeId[DBT_CONSTRAINT_SET] = 0;
    // The active set and the argument are now both zero. Without an SPC set there is nothing to
    // hold either freedom, so the message counts two, where the deck before named only Y. The
    // error flag was seen to be clear just above, so a set flag now comes from this deck.
    Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 1, 0);
    EXPECT_EQ(ReadText(deck).find("SPC = "), std::string::npos);
    EXPECT_NE(Messages().find("Load Set 1 gives an enforced motion to 2 freedom(s) in a case that selects no "
                              "Constraint Set: the solver applies none of them."),
              std::string::npos)
        << Messages();
    EXPECT_TRUE(Msg_ErrorOccurred());
}

// Frequency cards by input type and dialect, and the FREQ list of a frequency function: small
// fields put seven values on the first line; without any frequency card message 10727 follows.
TEST_F(NasCardsTest, FrequencyCardsByInputTypeAndDialect)
{
    // Only the abscissas 10 to 80 are frequencies and reach the card; the ordinate 1 does not
    // appear. Eight values are one more than the first line takes, so the continuation is tested
    // as well.
    std::vector<std::pair<double, double>> eight;
    for (int i = 1; i <= 8; ++i) eight.push_back({10.0 * i, 1.0});
    PutFunction(7, FUNC_VS_FREQUENCY, eight);
    // The expected numbers are derived from the input. FREQ1 gets a step: from 10 to 110 with no
    // count becomes one step of 100, and from 0 to 10 with 2 becomes steps of 5. FREQ4 gets its
    // spread as a fraction, 10 becoming 0.1. The two FREQ3 dialects differ in field order, and the
    // second has no cluster value.
    struct Case {
        const char* name;
        int32_t code;
        uint8_t type, log;
        int32_t count;
        double lo, hi, spread;
        int32_t function;
        const char* text;
        bool error;
    } cases[] = {
        {"FREQ1, no increments", PROG_KZW_NASTRAN, 1, 0, 0, 10.0, 110.0, 0.0, 0,
         "FREQ1          5     10.    100.       1", false},
        {"FREQ2", PROG_KZW_NASTRAN, 1, 1, 20, 1.0, 1000.0, 0.0, 0, "FREQ2          5      1.   1000.      20", false},
        {"FREQ3, first dialect", PROG_KZW_NASTRAN, 2, 0, 5, 1.0, 100.0, 2.0, 0,
         "FREQ3          5      1.    100.  LINEAR       5      2.", false},
        {"FREQ3, other dialect", PROG_ZYT_NASTRAN, 2, 1, 5, 1.0, 100.0, 0.0, 0,
         "FREQ3          5      1.    100.       5     LOG", false},
        {"FREQ4", PROG_KZW_NASTRAN, 3, 0, 3, 0.0, 50.0, 10.0, 0, "FREQ4          5      0.     50.     0.1       3",
         false},
        {"FREQ4 in a dialect without it", PROG_VYR_NASTRAN, 3, 0, 3, 0.0, 50.0, 10.0, 0, "", true},
        {"function only", PROG_KZW_NASTRAN, 0, 0, 0, 0.0, 0.0, 0.0, 7,
         "FREQ           7     10.     20.     30.     40.     50.     60.     70.+       \n+            80.", false},
        {"FREQ1 and function", PROG_KZW_NASTRAN, 1, 0, 2, 0.0, 10.0, 0.0, 7,
         "FREQ1          5      0.      5.       2\n"
         "FREQ           5     10.     20.     30.     40.     50.     60.     70.+       \n+            80.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSetRecord ls{};
        ls.freqInputType = c.type;
        ls.freqLogInterpolation = c.log;
        ls.freqPerMode = c.count;
        ls.freqMin = c.lo;
        ls.freqMax = c.hi;
        ls.freqCluster = c.spread;
        ls.freqFunction = c.function;
        // Set 5 is overwritten in each case. Its number is the ID of the cards, except when the
        // function stands alone: then FREQ carries the function's ID, 7. Beside a FREQ1 it takes
        // 5, so that both belong to one selected set.
        PutLoadSet(5, ls);
        Msg_SetErrorOccurred(false);
        const std::string text = Capture(c.code, 0, [&] {
            Nas_State()->analysisType = ATYPE_FREQUENCY;
            Nas_WriteFrequencies(5);
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Msg_ErrorOccurred(), c.error);
    }
}

// A displacement and a velocity on the same node give one TIC line per component with both values;
// an empty initial-condition set is reported.
TEST_F(NasCardsTest, InitialConditionsCarryDisplacementAndVelocityTogether)
{
    PutLoadSet(3, LoadSetRecord{});
    LoadRecord u = Force(4, 0.5, 0.0, 0.0);
    u.kind = 3;
    // The displacement is limited to X, while the velocity keeps all three directions. Component 1
    // then has both values, component 2 has a blank displacement before its 3, and component 3
    // gets no line because its velocity is zero.
    u.dir[1] = u.dir[2] = 0;
    LoadRecord v = Force(4, 2.0, 3.0, 0.0);
    v.kind = 5;
    PutLoad(3, 1, u);
    PutLoad(3, 2, v);
    // The first number is the set ID on the cards, the second the load set that supplies the
    // values.
    const std::string text = Capture(0, 0, [&] { Nas_WriteInitialConditions(1, 3); });
    EXPECT_EQ(text, "TIC            1       4       1     0.5      2.\n"
                    "TIC            1       4       2              3.");
    PutLoadSet(6, LoadSetRecord{});
    Msg_SetErrorOccurred(false);
    EXPECT_EQ(Capture(0, 0, [&] { Nas_WriteInitialConditions(1, 6); }), "");
    EXPECT_TRUE(Msg_ErrorOccurred());
    EXPECT_NE(Messages().find("Initial Conditions were selected, but none were found in Load Set 6."),
              std::string::npos);
}

// A frequency-response deck names its frequency set in the case control and defines it in the
// bulk data beside the dynamic loads.
TEST_F(NasCardsTest, FrequencyDeckDefinesTheFrequenciesItAsksFor)
{
    // The range of 1 to 101 in 10 steps gives the increment (101 - 1) / 10 = 10, which is the
    // third number on the expected FREQ1 card.
    LoadSetRecord ls{};
    ls.dynFormulation = 1;
    ls.freqInputType = 1;
    ls.freqPerMode = 10;
    ls.freqMin = 1.0;
    ls.freqMax = 101.0;
    PutLoadSet(2, ls);
    PutLoad(2, 1, Force(4, 1.0, 0.0, 0.0));
    const std::string deck = dir + "/freq.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), ATYPE_FREQUENCY, 0, 0, 2, 0));
    const std::string text = ReadText(deck);
    const auto lines = Lines(text);
    // The raw text is searched, line end included, so that a set number such as 20 could not pass
    // for 2.
    EXPECT_NE(text.find("  FREQUENCY = 2\r\n"), std::string::npos) << text;
    const auto freq = Cards(lines, "FREQ1");
    ASSERT_EQ(freq.size(), 1u) << text;
    EXPECT_EQ(freq[0], "FREQ1          2      1.     10.      10");
    EXPECT_EQ(Cards(lines, "DLOAD").size(), 1u) << text;
    EXPECT_EQ(CrossReference(deck), "");
}

// A pressure on an edge of an axisymmetric quad is a PLOADX1 on the edge's corners in the dialects
// that have the card, and a reported, unwritten load in the others.
TEST_F(NasCardsTest, AxisymmetricEdgePressureByDialect)
{
    ElementRecord e{};
    e.elemType = ELEM_AXISYMMETRIC;
    e.topology = TOPO_QUAD4;
    e.property = 1;
    const int32_t nodes[4] = {1, 2, 3, 4};
    std::copy(nodes, nodes + 4, e.node);
    int32_t key = 900;
    ASSERT_TRUE(Db_Write(key, &e));
    PutLoadSet(8, LoadSetRecord{});
    // Faces 3 to 6 of the quad are its edges. Face 4 is the second edge, between corners 2 and 3;
    // face 6 is the fourth, which wraps round from corner 4 to corner 1. Using faces 4 and 6 tests
    // both an ordinary edge and the wrap.
    PutLoad(8, 1, Pressure(900, 4, 2.5));
    PutLoad(8, 2, Pressure(900, 6, 1.5));
    Msg_SetErrorOccurred(false);
    EXPECT_EQ(Capture(PROG_KZW_NASTRAN, 0, [&] { Nas_WriteElementLoads(8, 8); }),
              "PLOADX1        8     900     2.5               2       3\n"
              "PLOADX1        8     900     1.5               4       1");
    EXPECT_FALSE(Msg_ErrorOccurred());
    EXPECT_EQ(Capture(PROG_ZYT_NASTRAN, 0, [&] { Nas_WriteElementLoads(8, 8); }), "");
    EXPECT_TRUE(Msg_ErrorOccurred());
}

// Element loads by element kind and dialect: a distributed beam load, shear and plate pressures
// (corner pressures averaged where the card has one value, the bottom face negated), solid faces,
// and a plate edge that no card can carry.
TEST_F(NasCardsTest, ElementLoadCardsByKindAndDialect)
{
    // Nodes are numbered from the element ID: element 94 gets 941, 942 and so on, so a node in the
    // expected text shows at once which slot it came from. All slots of the tetrahedron are
    // filled, and 944 must not turn up, since slot 3 is not a corner of it.
    const auto put = [](int32_t id, int32_t type, int32_t topo, int32_t nodes) {
        ElementRecord e{};
        e.elemType = type;
        e.topology = topo;
        e.property = 1;
        for (int32_t k = 0; k < nodes; ++k) e.node[k] = id * 10 + k + 1;
        int32_t key = id;
        ASSERT_TRUE(Db_Write(key, &e));
    };
    put(91, ELEM_BAR, TOPO_LINE2, 2);
    put(92, ELEM_SHEAR, TOPO_QUAD4, 4);
    put(93, ELEM_PLATE, TOPO_TRIA3, 3);
    put(94, ELEM_SOLID, TOPO_TETRA4, 8);  // the apex is in the fifth slot
    put(95, ELEM_SOLID, TOPO_BRICK8, 8);
    PutLoadSet(8, LoadSetRecord{});
    LoadRecord beam{};
    beam.kind = 41;
    beam.entity = 91;
    beam.dir[0] = 2;
    beam.value[0] = 3.0;
    beam.value[1] = 4.0;
    PutLoad(8, 1, beam);
    // The corner pressures 1, 2, 3 and 6 have the mean 3, which is the single value of the PLOAD2
    // card.
    LoadRecord shear = Pressure(92, 1, 1.0);
    shear.option[0] = 1;
    shear.value[1] = 2.0;
    shear.value[2] = 3.0;
    shear.value[3] = 6.0;
    PutLoad(8, 2, shear);
    // Face 2 is the bottom, so the signs turn. PLOAD4 takes the corners as -1, -2, -3 with 0 in
    // the unused fourth place. Where only PLOAD2 is written, the mean is taken over three corners,
    // not four: -(1 + 2 + 3) / 3 = -2.
    LoadRecord plate = Pressure(93, 2, 1.0);
    plate.option[0] = 1;
    plate.value[1] = 2.0;
    plate.value[2] = 3.0;
    PutLoad(8, 3, plate);
    // Face 3 of the tetrahedron has the corners 942, 943 and 945. PLOAD4 names one corner on the
    // face, 942, and then the corner off it, 941, unlike a brick, where both named corners lie on
    // the face.
    PutLoad(8, 4, Pressure(94, 3, 5.0));
    PutLoad(8, 5, Pressure(95, 2, 7.0));
    // This is the pressure on a plate edge. No expected deck contains it, and it is the reason why
    // the error flag must be set in each case.
    PutLoad(8, 6, Pressure(93, 4, 9.0));
    struct Case {
        int32_t code;
        int32_t cosmicSolid;
        const char* deck;
    };
    const Case cases[] = {
        {PROG_KZW_NASTRAN, 0,
         "PLOAD1         8      91     FYE      FR      0.      3.      1.      4.\n"
         "PLOAD2         8      3.      92\n"
         "PLOAD4         8      93     -1.     -2.     -3.      0.\n"
         "PLOAD4         8      94      5.                             942     941\n"
         "PLOAD4         8      95      7.                             955     957"},
        {PROG_GENESIS, 0,
         "PLOAD1         8      91     FYE      FR      0.      3.      1.      4.\n"
         "PLOAD2         8      3.      92\n"
         "PLOAD2         8     -2.      93\n"
         "PLOAD4         8      94      5.                             942     941\n"
         "PLOAD4         8      95      7.                             955     957"},
        {PROG_COSMIC_NASTRAN, 0,
         "PLOAD1         8      91     FYE      FR      0.      3.      1.      4.\n"
         "PLOAD2         8      3.      92\n"
         "PLOAD4         8      93     -1.     -2.     -3.      0.\n"
         "PLOAD          8      5.     943     942     945\n"
         "PLOAD          8      7.     955     958     957     956"},
        {PROG_COSMIC_NASTRAN, 2,
         "PLOAD1         8      91     FYE      FR      0.      3.      1.      4.\n"
         "PLOAD2         8      3.      92\n"
         "PLOAD4         8      93     -1.     -2.     -3.      0.\n"
         "PLOAD          8      5.     943     942     945\n"
         "PLOAD3         8     -7.      95     955     957"},
    };
    for (const Case& k : cases) {
        Msg_SetErrorOccurred(false);
        EXPECT_EQ(Capture(k.code, 0,
                          [&] {
                              // Set inside the body, since Capture opens a fresh state. The value
                              // 2 turns the brick's PLOAD into a PLOAD3 with the sign reversed;
                              // the tetrahedron keeps its PLOAD.
                              Nas_State()->cosmicSolidType = k.cosmicSolid;
                              Nas_WriteElementLoads(8, 8);
                          }),
                  k.deck)
            << k.code;
        EXPECT_TRUE(Msg_ErrorOccurred()) << k.code;
    }
}

// Nonlinear forces: the four NOLIN forms with velocity-dependent components, the other dialect's
// words and split card, and the modal formulation's extra points with their transfer functions.
TEST_F(NasCardsTest, NonlinearForcesByRelationshipDialectAndFormulation)
{
    PutFunction(9, FUNC_DIMENSIONLESS, {{0.0, 0.0}, {1.0, 5.0}});
    // Builds one record for each form: relation 0 reads a table, relation 1 multiplies by a second
    // freedom, relation 2 raises to a power. The freedom GJ is component 3 of node 2 taken by its
    // velocity, which the first dialect writes as 3 + 10 = 13.
    auto nolin = [](int32_t rel, double scale, double power) {
        LoadRecord r{};
        r.kind = 12;
        r.relationship = rel;
        r.entity = 1;
        r.entity2 = 2;
        r.dir[0] = 1;
        r.dir[1] = 3;
        r.option[0] = 1;  // GJ by its velocity
        r.value[0] = scale;
        r.value[1] = power;
        if (rel == 0) r.function[0] = 9;
        if (rel == 1) {
            r.entity3 = 3;
            r.dir[2] = 2;
        }
        return r;
    };
    PutLoadSet(4, LoadSetRecord{});
    PutLoad(4, 1, nolin(0, 2.0, 0.0));
    PutLoad(4, 2, nolin(1, 3.0, 0.0));
    PutLoad(4, 3, nolin(2, 4.0, 2.0));
    const std::string text = Capture(PROG_KZW_NASTRAN, 0, [&] { Nas_WriteNonlinearLoads(4, 4); });
    const auto lines = Lines(text);
    EXPECT_NE(text.find("NOLIN1         4       1       1      2.       2      13       9"), std::string::npos) << text;
    EXPECT_NE(text.find("NOLIN2         4       1       1      3.       2      13       3       2"), std::string::npos)
        << text;
    EXPECT_NE(text.find("NOLIN3         4       1       1      4.       2      13      2."), std::string::npos) << text;
    EXPECT_NE(text.find("TABLED2        9"), std::string::npos) << text;  // the NOLIN1 table

    const std::string vyr = Capture(PROG_VYR_NASTRAN, 0, [&] { Nas_WriteNonlinearLoads(4, 4); });
    // This dialect keeps component 3 and adds the word VELO in a field of its own. With the extra
    // words the second freedom no longer fits on the line, so it follows on a continuation with
    // its own word DISP.
    EXPECT_NE(vyr.find("NOLIN2         4       1       1      3.       2       3    VELO       *+"), std::string::npos)
        << vyr;
    EXPECT_NE(vyr.find("       3       2    DISP"), std::string::npos) << vyr;

    LoadSetRecord modal{};
    modal.dynFormulation = 2;
    PutLoadSet(5, modal);
    PutLoad(5, 1, nolin(2, 4.0, 2.0));
    const std::string m = Capture(PROG_KZW_NASTRAN, 0, [&] { Nas_WriteNonlinearLoads(5, 5); });
    const auto ml = Lines(m);
    // In modal form the card does not name nodes 1 and 2. Two extra points stand in for them and
    // the TF cards tie the points to the structure. An extra point has no component, so the
    // expected fields are 0 and, for the velocity, 0 + 10 = 10.
    EXPECT_EQ(Cards(ml, "EPOINT").size(), 2u) << m;
    EXPECT_EQ(Cards(ml, "TF").size(), 3u) << m;
    // The card names the two extra points, the second with its velocity component.
    const auto card = Cards(ml, "NOLIN3");
    ASSERT_EQ(card.size(), 1u) << m;
    EXPECT_NE(card[0].find("       0      4."), std::string::npos) << card[0];
    EXPECT_NE(card[0].find("      10      2."), std::string::npos) << card[0];
}

// A response spectrum of a normal-modes deck: the combination PARAMs, the DLOAD with the scale,
// the selection card of the spectrum function and a TABLED1 per spectrum it names.
TEST_F(NasCardsTest, ResponseSpectrumApplication)
{
    PutFunction(21, FUNC_VS_FREQUENCY, {{1.0, 0.5}, {10.0, 2.0}});
    PutFunction(22, FUNC_VS_FREQUENCY, {{1.0, 0.25}, {10.0, 1.0}});
    // The points of this function are not a curve: each abscissa is the ID of a spectrum function
    // and each ordinate its damping. They become the pairs 21, 0.02 and 22, 0.05 on the selection
    // card. Tables are due for functions 21 and 22, not for 30 itself.
    PutFunction(30, FUNC_FUNCTION_VS_CRIT_DAMP, {{21.0, 0.02}, {22.0, 0.05}});
    const std::string text = Capture(PROG_KZW_NASTRAN, 0, [&] {
        NastranWriterState* s = Nas_State();
        s->analysisType = ATYPE_MODES;
        s->modalCombination = 1;
        s->closeness = 1.0;
        s->spectrumScale = 9.81;
        s->spectrumKind = 1;
        s->spectrumFuncId = 30;
        Nas_WriteResponseSpectrum();
    });
    const auto lines = Lines(text);
    ASSERT_GE(lines.size(), 5u) << text;
    EXPECT_EQ(lines[0], "PARAM,SCRSPEC,0");
    EXPECT_EQ(lines[1], "PARAM,OPTION,SRSS");
    EXPECT_EQ(lines[2], "DLOAD,1,1.0,9.81,1");
    EXPECT_EQ(lines[3], "DTI,SPECSEL,0");
    // A closeness value was set, but with the SRSS combination it must not be written.
    EXPECT_EQ(text.find("PARAM,CLOSE"), std::string::npos) << text;
    const auto dti = Cards(lines, "DTI");
    // One card is expected although two lines begin with DTI: the header checked above is in free
    // format and is not counted among the cards here.
    ASSERT_EQ(dti.size(), 1u) << text;
    EXPECT_EQ(dti[0], "DTI      SPECSEL       1               A      21    0.02      22    0.05");
    EXPECT_EQ(Cards(lines, "TABLED1").size(), 2u) << text;
}

// A hyperelastic material as MATHP (coefficients by order, test-data tables with TABD after TAB4)
// and a creep law on a nonlinear static deck of the first dialect.
TEST_F(NasCardsTest, HyperelasticAndCreepMaterials)
{
    MaterialRecord h{};
    h.matlType = MATL_HYPERELASTIC;
    // The slots run row by row while the card runs by order, so the expected numbers look shuffled
    // but are not. The second-order line, for example, reads 69, 65, 60 and then 80. All five
    // orders are written, although intSetting[0] is 2.
    for (int k = 59; k <= 83; ++k) h.value[k] = k;  // each coefficient names its slot
    h.value[49] = 1.5;
    h.intSetting[0] = 2;
    h.intSetting[1] = 1;
    h.function[0] = 41;
    // Function index 4 belongs to the volumetric test data. It lands in the fifth field of the
    // last line, behind three blank fields for the tables that are not given.
    h.function[4] = 45;
    PutMaterial(40, h);
    PutFunction(41, FUNC_VS_STRESS, {{0.0, 0.0}, {1.0, 2.0}});
    PutFunction(45, FUNC_VS_STRESS, {{0.0, 0.0}, {1.0, 3.0}});
    MaterialRecord c{};
    c.matlType = MATL_ISOTROPIC;
    c.value[0] = 200000.0;
    c.intSetting[5] = 1;  // creep law
    c.intSetting[6] = 1;
    c.intSetting[7] = 1;
    c.intSetting[8] = 2;
    c.intSetting[9] = 0;
    c.value[91] = 20.0;
    c.value[92] = 0.5;
    // The seven creep constants in slots 93 to 99 get the values 1 to 7, so their order on the
    // second CREEP line can be read off directly.
    for (int k = 93; k <= 99; ++k) c.value[k] = k - 92;
    PutMaterial(50, c);
    const std::string text = Capture(PROG_KZW_NASTRAN, 0, [&] {
        Nas_State()->analysisType = ATYPE_NL_STATIC;
        Nas_WriteMaterials();
    });
    const std::string mathp = "MATHP         40     64.     59.     79.     1.5      0.      0.      0.+       \n"
                              "+                      2       1                                        +       \n"
                              "+            69.     65.     60.     80.                                +       \n"
                              "+            73.     70.     66.     61.     81.                        +       \n"
                              "+            76.     74.     71.     67.     62.     82.                +       \n"
                              "+            78.     77.     75.     72.     68.     63.     83.        +       \n"
                              "+             41                              45";
    EXPECT_NE(text.find(mathp), std::string::npos) << text;
    EXPECT_NE(text.find("TABLES1       41"), std::string::npos) << text;
    EXPECT_NE(text.find("TABLES1       45"), std::string::npos) << text;
    const std::string creep = "CREEP         50     20.     0.5   CRLAW                                +       \n"
                              "+            231      1.      2.      3.      4.      5.      6.      7.";
    EXPECT_NE(text.find(creep), std::string::npos) << text;
    // Outside nonlinear statics no CREEP is written.
    const std::string linear = Capture(PROG_KZW_NASTRAN, 0, [&] { Nas_WriteMaterials(); });
    EXPECT_EQ(linear.find("CREEP"), std::string::npos);
}

// Keyword decks of fixture models against their goldens (fixed clock, the test program's caption),
// each also passed by the independent keyword reader: the frame of a beam, a plate, a brick and a
// tetrahedron with curves, forces, prescribed motion, gravity, initial velocities, constraints,
// history sets and damping; an orthotropic shell with material axes; the control cards of the
// analysis types; one card per library material; and the bad input the deck must survive.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/lsdyna/lsd_deck_fixture.h"
#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const DYNA_FRAME =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
    "property 1 ROD 1 2.5\n"
    "property 2 BEAM 1 100 833.3 833.3 0 1406\n"
    "property 3 PLATE 1 0.5\n"
    "property 4 SOLID 1\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
    "node 4 0 1 0\nnode 5 1 1 0\nnode 6 1 2 0\nnode 7 0 2 0\n"
    "node 8 0 0 5\nnode 9 1 0 5\nnode 12 1 1 5\nnode 13 0 1 5\n"
    "node 14 0 0 6\nnode 15 1 0 6\nnode 16 1 1 6\nnode 17 0.125 1.5 -6.25\n"
    "node 18 3 0 0\n"
    "element 1 ROD Line2 1 1 2\n"
    "element 2 BEAM Line2 2 2 3 orient=0,1,0\n"
    "element 3 PLATE Quad4 3 4 5 6 7\n"
    "element 4 PLATE Tria3 3 5 6 7\n"
    "element 5 SOLID Brick8 4 8 9 12 13 14 15 16 17\n"
    "element 6 SOLID Tetra4 4 8 9 12 14\n"
    "element 7 ROD Line2 1 3 18\n"
    "constraintset 1 title=\"Base\"\n"
    "constraint 1 1 111111\nconstraint 1 4 110000\n"
    "loadset 1 title=\"Wind\"\nload 1 force 3 10 - -\nload 1 force 3 5 0 -2.5\nload 1 moment 17 - 3 -\n"
    "load 1 displacement 18 0 - 0.25\n"
    "loadset 2 title=\"Start\"\n";

class DynaFrameDeck : public DynaDeckTest {
protected:
    std::string ModelText() override { return DYNA_FRAME; }
    void AddFrameRecords()
    {
        AddFunction(5, "Pulse", {{0, 0}, {0.5, 1}, {1, 0}});
        AddFunction(7, "One point", {{0, 1}});
        // A force on node 2 naming the pulse, and one naming the function of a single point.
        LoadRecord f{};
        f.entity = 2;
        f.kind = LOAD_FORCE;
        f.dir[1] = 1;
        f.value[1] = -4;
        f.function[0] = 5;
        ASSERT_TRUE(Db_Write(10, &f, 1));
        f.function[0] = 7;
        f.value[1] = -8;
        ASSERT_TRUE(Db_Write(11, &f, 1));
        // Gravity in the load set, initial velocities in set 2.
        LoadSetRecord set{};
        ASSERT_TRUE(Db_Read(1, &set));
        set.accelBodyLoad = 1;
        set.accel[2] = -9810;
        ASSERT_TRUE(Db_Write(1, &set));
        LoadRecord v{};
        v.kind = LOAD_VELOCITY;
        v.dir[0] = v.dir[2] = 1;
        v.value[0] = 1.0;
        v.value[2] = 2.0;
        for (int32_t node : {8, 9}) {
            v.entity = node;
            ASSERT_TRUE(Db_Write(node, &v, 2));
        }
        v.entity = 9;
        v.value[0] = 1.0005;  // within the merge tolerance: the first value stays, no message
        ASSERT_TRUE(Db_Write(20, &v, 2));
        // Pressures on the plate and on a brick face, and a line load on the second rod.
        LoadRecord p{};
        p.kind = LOAD_PRESSURE;
        p.entity = 3;
        p.dir[0] = 1;
        p.value[0] = 2.5;
        ASSERT_TRUE(Db_Write(12, &p, 1));
        p.entity = 5;
        p.value[0] = 4;
        ASSERT_TRUE(Db_Write(13, &p, 1));
        LoadRecord d{};
        d.kind = LOAD_DISTRIBUTED;
        d.entity = 7;
        d.dir[0] = 2;
        d.value[0] = 3;
        d.value[1] = 5;  // not uniform: the mean is written, with 10667
        ASSERT_TRUE(Db_Write(14, &d, 1));
        // A contact pair: the top face of the brick against the plate, with an automatic contact
        // property and a box around the slave side.
        ContactSegmentRecord top{};
        top.outputType = 8;
        std::snprintf(top.title, sizeof top.title, "Brick top");
        ASSERT_TRUE(Db_Write(1, &top));
        ContactSegmentEntry entry{8, 5, 2, 0, {}};
        ASSERT_TRUE(Db_Write(1, &entry, 1));
        ContactSegmentRecord plate{};
        plate.outputType = 8;
        plate.boxMin[0] = -1;
        plate.boxMax[0] = plate.boxMax[1] = plate.boxMax[2] = 3;
        std::snprintf(plate.title, sizeof plate.title, "Plate");
        ASSERT_TRUE(Db_Write(2, &plate));
        entry = ContactSegmentEntry{8, 3, 1, 0, {}};
        ASSERT_TRUE(Db_Write(1, &entry, 2));
        PropertyRecord cp{};
        cp.propType = ELEM_CONTACT_PAIR;
        cp.value[0] = 0.2;  // static friction
        cp.value[30] = 1;   // automatic contact
        ASSERT_TRUE(Db_Write(6, &cp));
        ElementRecord pair{};
        pair.elemType = ELEM_CONTACT_PAIR;
        pair.topology = TOPO_CONTACT;
        pair.property = 6;
        pair.masterSegment = 1;
        pair.slaveSegment = 2;
        ASSERT_TRUE(Db_Write(8, &pair));
    }
};

TEST_F(DynaFrameDeck, FrameDeckMatchesItsGoldenAndTheIndependentReader)
{
    AddFrameRecords();
    DynaWriteOptions o;
    Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
    o.initialSetId = 2;
    o.historyInterval = 0.001;
    o.printInterval = 0.002;
    o.massDampingOn = 1;
    o.massDamping = 0.05;
    std::snprintf(o.deckTitle, sizeof o.deckTitle, "Frame");
    const std::string deck = Deck(&o);
    Compare(deck, "frame.dyn");
    EXPECT_EQ(Judge(deck), "");
    const std::string messages = Messages();
    // The one-point function has no curve and no card names it.
    EXPECT_NE(messages.find("Less than 2 Pairs input for Function 7"), std::string::npos) << messages;
    EXPECT_NE(messages.find("names Function 7, which has no curve"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("Multiple Displacements"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Averaging load on Element 7"), std::string::npos) << messages;
}

TEST_F(DynaFrameDeck, SkippedCommentsAndAnEmptyTitle)
{
    DynaWriterHooks hooks{};
    hooks.skipComments = [] { return true; };
    Dyna_InstallHooks(hooks);
    DynaWriteOptions o;
    Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
    const std::string deck = Deck(&o);
    EXPECT_EQ(deck.rfind("*KEYWORD\n*TITLE\n\n*CONTROL_SOLUTION\n", 0), 0u) << deck;
    EXPECT_EQ(deck.find("\n$"), std::string::npos) << deck;
}

// The control cards of the analysis types and of the implicit options.
TEST_F(DynaFrameDeck, ControlCardsOfTheAnalysisTypes)
{
    struct Row {
        int32_t type;
        bool implicit, springback, nonlinear;
        const char* cards;
    };
    const Row rows[] = {
        {ATYPE_EXPLICIT, false, false, false, "*CONTROL_SOLUTION\n0\n*CONTROL_TERMINATION\n1.\n*DEFINE_CURVE"},
        {ATYPE_SS_HEAT, false, false, false, "*CONTROL_SOLUTION\n1\n*CONTROL_TERMINATION\n1.\n*DEFINE_CURVE"},
        {ATYPE_TRANSIENT_HEAT, false, false, false, "*CONTROL_SOLUTION\n1\n*CONTROL_TERMINATION\n1.\n*DEFINE_CURVE"},
        {ATYPE_EXPLICIT, true, false, false,
         "*CONTROL_SOLUTION\n0\n*CONTROL_TERMINATION\n1.\n*CONTROL_IMPLICIT_GENERAL\n 1, 0.,\n*DEFINE_CURVE"},
        {ATYPE_EXPLICIT, false, true, false,
         "*CONTROL_SOLUTION\n0\n*CONTROL_TERMINATION\n1.\n*CONTROL_IMPLICIT_GENERAL\n 2, 0.1,\n*DEFINE_CURVE"},
        {ATYPE_EXPLICIT, false, true, true,
         "*CONTROL_SOLUTION\n0\n*CONTROL_TERMINATION\n1.\n*CONTROL_IMPLICIT_GENERAL\n 2, 0.02,  , 40,\n"
         "*CONTROL_IMPLICIT_NONLINEAR\n 2, 11, 25, 0.001, 0.001, , 0.9\n\n*DEFINE_CURVE"},
    };
    for (const Row& r : rows) {
        LoadSetRecord set{};
        ASSERT_TRUE(Db_Read(1, &set));
        set.nlSolutionType = r.nonlinear ? 1 : 0;
        set.nlTimeIncrement = 0.02;
        set.nlMaxIterations = 25;
        set.nlIncrements = 40;
        ASSERT_TRUE(Db_Write(1, &set));
        DynaWriteOptions o;
        Dyna_ResetOptions(&o, r.type);
        o.implicitSolver = r.implicit;
        o.springback = r.springback;
        const std::string deck = Deck(&o);
        const size_t at = deck.find("*CONTROL_SOLUTION");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(deck.substr(at, std::strlen(r.cards)), r.cards) << "type " << r.type;
    }
}

// An orthotropic shell with its material axes in a rectangular system, and a material copy for
// the second property that shares the material.
class DynaOrthotropicDeck : public DynaDeckTest {
protected:
    std::string ModelText() override
    {
        return "csys 3 rect 1 2 3 0 0 30\n"
               "material 1 E=70000 nu=0.3 rho=2.7e-09\n"
               "property 1 PLATE 1 1.5\nproperty 2 PLATE 1 2.5\nproperty 3 SOLID 1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
               "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
               "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 2 5 6 7 8\n"
               "element 3 SOLID Brick8 3 1 2 3 4 5 6 7 8\n";
    }
};

TEST_F(DynaOrthotropicDeck, AxesAndMaterialCopiesMatchTheGolden)
{
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(1, &m));
    m.matlType = MATL_ORTHO_3D;
    const double values[] = {140000, 10000, 10000, 5000, 3500, 5000, 0.3, 0.45, 0.3};
    for (int32_t k = 0; k < 9; ++k) m.value[k] = values[k];
    m.value[49] = 1.6e-9;
    ASSERT_TRUE(Db_Write(1, &m));
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(3, &p));
    p.csys = 3;
    ASSERT_TRUE(Db_Write(3, &p));
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(1, &e));
    e.orient[0] = 30;
    e.materialAngleSet = 1;
    ASSERT_TRUE(Db_Write(1, &e));
    DynaWriteOptions o;
    Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
    const std::string deck = Deck(&o);
    Compare(deck, "orthotropic.dyn");
    EXPECT_EQ(Judge(deck), "");
    // A 2D orthotropic material (no E3) has no minor ratios: 13533 names it.
    m.matlType = MATL_ORTHO_2D;
    m.value[2] = 0;
    ASSERT_TRUE(Db_Write(1, &m));
    Deck(&o);
    EXPECT_NE(Messages().find("Nonlinear/Thermal Dependence Properties not supported for Material 1."),
              std::string::npos);
}

// One card per library material: materials 1, 2, ... of the sub-types below, every value slot k
// holding k + 0.5, every integer slot k holding k and no functions.
class DynaLibraryDeck : public DynaDeckTest {
protected:
    std::string ModelText() override { return "node 1 0 0 0\n"; }
};

TEST_F(DynaLibraryDeck, EveryLibrarySubTypeWritesItsCard)
{
    const int32_t subTypes[] = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,  21,  22,
                                24, 25, 26, 27, 28, 30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 51, 52, 53, 54,  57,  58,
                                59, 61, 62, 63, 64, 65, 66, 67, 68, 70, 71, 75, 81, 83, 86, 88, 90, 96, 100, 103, 126,
                                4,  23, 29, 32, 41, 60, 69, 72, 73, 74, 76, 77, 78, 79, 87, 50, 0,  127};
    int32_t id = 0;
    for (int32_t sub : subTypes) {
        MaterialRecord m{};
        m.matlType = MATL_OTHER;
        m.librarySubType = sub;
        for (int32_t k = 0; k < MATL_VALUES; ++k) m.value[k] = k + 0.5;
        for (int32_t k = 0; k < MATL_INT_SETTINGS; ++k) m.intSetting[k] = k;
        std::snprintf(m.title, sizeof m.title, "Library %d", sub);
        ASSERT_TRUE(Db_Write(++id, &m));
    }
    DynaWriteOptions o;
    Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
    const std::string deck = Deck(&o);
    Compare(deck, "library.dyn");
    EXPECT_EQ(Judge(deck), "");
    const std::string messages = Messages();
    // The last three sub-types have no card.
    const int32_t last = id;
    for (int32_t k = 0; k < 3; ++k) {
        const std::string text = "OTHER Material Type " + std::to_string(subTypes[last - 3 + k]) + ", Material ID " +
                                 std::to_string(last - 2 + k) + " Not Supported";
        EXPECT_NE(messages.find(text), std::string::npos) << text << "\n" << messages;
    }
    EXPECT_EQ(messages.find("OTHER Material Type 4,"), std::string::npos) << messages;
}

// Bad input: a node that is not a number, a missing property and material, unsupported material
// kinds, more than 8 temperatures and a function with more points than a card holds. The deck goes
// on to its end and the model's records are byte-equal before and after.
class DynaBadInputDeck : public DynaDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=210000 nu=0.3\nmaterial 2 E=1\nmaterial 3 E=2\n"
               "property 1 PLATE 1 1.0\nproperty 2 PLATE 2 1.0\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
               "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 2 1 2 3 4\n"
               "loadset 1\nload 1 force 2 1 - -\n";
    }
    static std::vector<uint8_t> Records()
    {
        std::vector<uint8_t> out;
        for (int32_t type : {DBT_NODE, DBT_ELEMENT, DBT_PROPERTY, DBT_MATERIAL, DBT_FUNCTION, DBT_LOAD_SET})
            for (int32_t id : Db_Ids(type)) {
                std::vector<uint8_t> r(static_cast<size_t>(Db_RecordSize(type)));
                Db_ReadBytes(type, id, r.data(), static_cast<int32_t>(r.size()));
                out.insert(out.end(), r.begin(), r.end());
            }
        for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
            LoadRecord l;
            Db_Read(id, &l, 1);
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&l);
            out.insert(out.end(), b, b + sizeof l);
        }
        return out;
    }
};

TEST_F(DynaBadInputDeck, TheDeckGoesOnAndTheModelStaysAsItWas)
{
    NodeRecord n{};
    ASSERT_TRUE(Db_Read(3, &n));
    n.y = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(Db_Write(3, &n));
    // Material 2: hyperelastic; material 3: E along a function of 12 temperatures.
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(2, &m));
    m.matlType = MATL_HYPERELASTIC;
    ASSERT_TRUE(Db_Write(2, &m));
    std::vector<std::pair<double, double>> temps;
    for (int32_t k = 0; k < 12; ++k) temps.push_back({20.0 * k, 1.0 - 0.01 * k});
    AddFunction(9, "E of T", temps);
    MaterialFunctionRecord f{};
    f.function[0] = 9;
    ASSERT_TRUE(Db_WriteAs(DBT_MATERIAL_FUNCTIONS, 3, &f));
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(2, &p));
    p.material = 3;
    ASSERT_TRUE(Db_Write(2, &p));
    // An element naming a property that does not exist.
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(1, &e));
    e.property = 77;
    ASSERT_TRUE(Db_Write(3, &e));
    const std::vector<uint8_t> before = Records();
    DynaWriteOptions o;
    Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("*END\n"), std::string::npos);
    EXPECT_EQ(deck.find("nan"), std::string::npos) << deck;
    const std::string messages = Messages();
    for (const char* text : {"Node 3 has a coordinate that is not a number", "Hyperelastic Material 2 Not Supported",
                             "Functions for Material 3 contain too many values. Exporting maximum number (8 total)."})
        EXPECT_NE(messages.find(text), std::string::npos) << text << "\n" << messages;
    const size_t thermal = deck.find("*MAT_ELASTIC_PLASTIC_THERMAL");
    ASSERT_NE(thermal, std::string::npos);
    EXPECT_EQ(Records(), before);
}

}  // namespace

namespace {

// A deck that cannot be written is reported, is not complete (so no solver starts on it), and the
// expansions of the blocks are gone again.
TEST_F(DynaFrameDeck, AFailedWriteIsReportedAndTheDeckIsNotComplete)
{
    TempFolder dir;
    const std::string full = FullDevicePath(dir.path);
    TEST_SKIP_WITHOUT_FULL_DEVICE(full);
    DynaWriteOptions o;
    Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
    EXPECT_FALSE(Dyna_WriteDeckFile(full.c_str(), false, &o));
    EXPECT_NE(Messages().find("Error Writing File " + full), std::string::npos) << Messages();
    EXPECT_TRUE(IsFullDevice(full)) << "the device was replaced";
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l;
        ASSERT_TRUE(Db_Read(id, &l, 1));
        EXPECT_EQ(l.expanded, 0) << "load " << id;
    }
}

}  // namespace

namespace {

// Beam sections by shape: integrated sections where the shape and its orientation allow them,
// the resultant section (with 11178 and 11179) where not, and a tapered property reported.
class DynaBeamDeck : public DynaDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=210000 nu=0.3\nproperty 1 BEAM 1 12 30 40 0 50\n"
               "node 1 0 0 0\nnode 2 1 0 0\nelement 1 BEAM Line2 1 1 2 orient=0,1,0\n";
    }
};

TEST_F(DynaBeamDeck, ShapesChooseTheirSection)
{
    struct Row {
        uint8_t shape, tapered;
        double orientation;
        const char* section;
        const char* message;
    };
    const Row rows[] = {
        {1, 0, 0, "*SECTION_BEAM\n 1, 1, 1., 2, 0\n 4., 4., 3., 3.\n", nullptr},
        {2, 0, 1,
         "*SECTION_BEAM\n 1, 1, 1., -1, 2\n 3., 3., 4., 4.\n*INTEGRATION_BEAM\n 1, 0, 0.0, 5\n 3., 0.5, 4., 0.5\n",
         nullptr},
        {9, 0, 0,
         "*SECTION_BEAM\n 1, 1, 1., -1, 2\n 4., 4., 3., 3.\n*INTEGRATION_BEAM\n 1, 0, 0.0, 1\n 4., 1., 3., 0.5\n",
         nullptr},
        {4, 1, 0, "*SECTION_BEAM\n 1, 2\n 12., 40., 30., 50., 12.\n", "Writing Resultant Beam for Property 1."},
    };
    for (const Row& r : rows) {
        PropertyRecord p{};
        ASSERT_TRUE(Db_Read(1, &p));
        p.optionB = r.shape;
        p.optionA = r.tapered;
        p.value[50] = r.orientation;
        const double dims[6] = {3, 4, 4, 1, 1, 0.5};
        for (int32_t k = 0; k < 6; ++k) p.value[40 + k] = dims[k];
        ASSERT_TRUE(Db_Write(1, &p));
        ElementRecord e{};
        ASSERT_TRUE(Db_Read(1, &e));
        e.formulation = 1;  // the first formulation: ELFORM 1, an integrated beam
        ASSERT_TRUE(Db_Write(1, &e));
        DynaWriteOptions o;
        Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
        const std::string deck = Deck(&o);
        const size_t at = deck.find("*SECTION_BEAM");
        ASSERT_NE(at, std::string::npos) << deck;
        EXPECT_EQ(deck.substr(at, std::strlen(r.section)), r.section) << "shape " << int(r.shape);
        if (r.message != nullptr) EXPECT_NE(Messages().find(r.message), std::string::npos) << Messages();
        if (r.tapered) EXPECT_NE(Messages().find("Tapered Beam Property 1"), std::string::npos) << Messages();
        EXPECT_EQ(Judge(deck), "") << "shape " << int(r.shape);
    }
}

}  // namespace

namespace {

// Initial velocities with a body velocity in the initial set: one revolution per time unit for
// the whole model (the nodal velocities are then skipped), or no rotation, which moves the nodal
// velocities onto the parts of the elements at their nodes.
TEST_F(DynaFrameDeck, BodyVelocitiesAndPartVelocities)
{
    struct Row {
        double revolutions;
        const char* cards;
        const char* message;
    };
    const Row rows[] = {
        {1.0, "*INITIAL_VELOCITY_GENERATION\n 0, , 6.283, 0., 0., 0.\n 0., 0., 0., 0., 0., 1.\n",
         "Initial Body Angular Velocities Active for entire Model."},
        {0.0, "*INITIAL_VELOCITY_GENERATION\n 4, 2, 0., 1., 0., 2.\n 0., 0., 0., 0., 0., 0.\n",
         "Intial Body Velocity Active. Initial Nodal Velocities will be written as Part Velocities."},
    };
    AddFrameRecords();
    for (const Row& r : rows) {
        LoadSetRecord set{};
        ASSERT_TRUE(Db_Read(2, &set));
        set.velocityBodyLoad = 1;
        set.rotVelocity[2] = r.revolutions;
        ASSERT_TRUE(Db_Write(2, &set));
        DynaWriteOptions o;
        Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
        o.initialSetId = 2;
        const std::string deck = Deck(&o);
        EXPECT_NE(deck.find(r.cards), std::string::npos) << deck;
        EXPECT_EQ(deck.find("*INITIAL_VELOCITY_NODE"), std::string::npos) << deck;
        EXPECT_NE(Messages().find(r.message), std::string::npos) << Messages();
        EXPECT_EQ(Judge(deck), "");
    }
}

}  // namespace

namespace {

// Contact segments of nodes and of properties: a node list and a part, a master given by nodes
// (13547, written as a single-surface contact), and a single-surface contact of one segment.
class DynaContactDeck : public DynaDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 SOLID 1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
               "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
               "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 SOLID Brick8 2 1 2 3 4 5 6 7 8\n";
    }
    static void Segment(int32_t id, int32_t outputType, int32_t entityType, std::vector<int32_t> entities)
    {
        ContactSegmentRecord c{};
        c.outputType = outputType;
        std::snprintf(c.title, sizeof c.title, "Segment %d", id);
        ASSERT_TRUE(Db_Write(id, &c));
        int32_t k = 0;
        for (int32_t e : entities) {
            ContactSegmentEntry entry{entityType, e, 0, 0, {}};
            ASSERT_TRUE(Db_Write(++k, &entry, id));
        }
    }
    static void Pair(int32_t id, int32_t property, int32_t master, int32_t slave)
    {
        ElementRecord pair{};
        pair.elemType = ELEM_CONTACT_PAIR;
        pair.topology = TOPO_CONTACT;
        pair.property = property;
        pair.masterSegment = master;
        pair.slaveSegment = slave;
        ASSERT_TRUE(Db_Write(id, &pair));
    }
};

TEST_F(DynaContactDeck, NodeAndPropertySegments)
{
    Segment(1, 7, 7, {5, 6, 7, 8});
    Segment(2, 11, 11, {1});
    PropertyRecord cp{};
    cp.propType = ELEM_CONTACT_PAIR;
    cp.value[30] = 2;  // a plain contact: SURFACE_TO_SURFACE and its variants
    ASSERT_TRUE(Db_Write(3, &cp));
    Pair(3, 3, 2, 1);  // master the plate's part 1, slave the nodes: NODES_TO_SURFACE
    Pair(4, 3, 1, 2);  // master given by nodes: reported, written as a single-surface contact
    Pair(5, 3, 2, 2);  // one segment on both sides: single surface, master 0
    DynaWriteOptions o;
    Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
    const std::string deck = Deck(&o);
    for (const char* text :
         {"*SET_NODE_LIST\n 1\n5,6,7,8\n", "*CONTACT_NODES_TO_SURFACE\n 1, 1, 4, 3, ,  , 0, 0\n",
          "*CONTACT_SINGLE_SURFACE\n 1, 1, 3, , ,  , 0, 0\n", "*CONTACT_SINGLE_SURFACE\n 1, 0, 3, , ,  , 0, 0\n"})
        EXPECT_NE(deck.find(text), std::string::npos) << text << "\n" << deck;
    EXPECT_NE(Messages().find("Master Segment in Contact Pair cannot be defined by Nodes."), std::string::npos)
        << Messages();
    EXPECT_EQ(Judge(deck), "");
}

}  // namespace

// MARC decks of fixture models against their goldens (fixed clock, the test program's caption),
// each also passed by the independent reader's lint: a frame of rod, beams, plates and solids with
// sections, orientations, springs, masses and tying; one block per kind of material with work
// hardening, temperature and strain-rate data; and two history steps with loads and contact.
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/lists/id_list_records.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/marc/marc_deck_fixture.h"

namespace {

// Writes three small models out as whole MARC decks and holds each against a stored golden and the
// independent lint. A fixture class supplies the model text, the base class builds and opens that
// model before the test body runs, and the test then changes records in the open model. Those
// changes must be finished before Deck is called, since the deck is written from the model as it
// stands then; messages are read after it. The extra searches in the deck text still judge it when
// TARKO_MARC_WRITE_GOLDEN is set, because Compare then rewrites the golden from the very deck it
// checks.
const char* const MARC_FRAME =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
    "material 2 E=10000 nu=0.25 rho=1.5e-09 title=\"Fibre\"\n"
    "property 1 ROD 1 2.5\n"
    "property 2 BEAM 1 100 833.3 833.3 0 1406\n"
    "property 3 PLATE 1 0.5\n"
    "property 4 SOLID 2\n"
    "property 5 DOF_SPRING 0 1000 2.5\n"
    "property 6 MASS 0\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
    "node 4 0 1 0\nnode 5 1 1 0\nnode 6 1 2 0\nnode 7 0 2 0\n"
    "node 8 0 0 5\nnode 9 1 0 5\nnode 12 1 1 5\nnode 13 0 1 5\n"
    "node 14 0 0 6\nnode 15 1 0 6\nnode 16 1 1 6\nnode 17 0 1 6\n"
    "node 18 3 0 0\nnode 19 4 0 0\n"
    "element 1 ROD Line2 1 1 2\n"
    "element 2 BEAM Line2 2 2 3 orient=0,1,0\n"
    "element 3 BEAM Line2 2 3 18 orient=0,0,1\n"
    "element 4 PLATE Quad4 3 4 5 6 7\n"
    "element 5 PLATE Tria3 3 5 6 7\n"
    "element 6 SOLID Brick8 4 8 9 12 13 14 15 16 17\n"
    "element 7 SOLID Tetra4 4 8 9 12 14\n"
    "element 8 DOF_SPRING Line2 5 18 19\n"
    "element 9 MASS Point1 6 19\n"
    "constraintset 1 title=\"Base\"\n"
    "constraint 1 1 111111\nconstraint 1 4 110000\n"
    "loadset 1 title=\"Wind\"\nload 1 force 3 10 - -\nload 1 force 3 5 0 -2.5\nload 1 moment 17 - 3 -\n"
    "load 1 displacement 18 0 - 0.25\n"
    "loadset 2 title=\"Gust\"\nload 2 force 19 - -7 -\n";

class MarcFrameDeck : public MarcDeckTest {
protected:
    std::string ModelText() override { return MARC_FRAME; }
    // Each record that the text already made is read, changed and written back, so what the text
    // gave it is kept. The ASSERT macros leave only this function when they fail: the calling test
    // goes on and would then fail on its golden as well.
    void AddFrameRecords()
    {
        // An orthotropic solid material, a material angle on the quadrilateral, the spring's DOFs,
        // the masses, and a rigid element tying nodes 12 and 13 to node 9 in all six DOFs.
        MaterialRecord m{};
        // Material 2 is the one the solids use through property 4. Its text line can only describe
        // an isotropic material, so the type and the further moduli and ratios are set here.
        ASSERT_TRUE(Db_Read(2, &m));
        m.matlType = MATL_ORTHO_3D;
        m.value[1] = 8000;
        m.value[2] = 6000;
        m.value[7] = 0.2;
        m.value[8] = 0.15;
        m.value[4] = 3000;
        m.value[5] = 2500;
        ASSERT_TRUE(Db_Write(2, &m));
        ElementRecord e{};
        ASSERT_TRUE(Db_Read(4, &e));
        // The angle sits in the first orientation slot and is marked as given by a flag of its
        // own; both are set together.
        e.materialAngleSet = 1;
        e.orient[0] = 30;
        ASSERT_TRUE(Db_Write(4, &e));
        PropertyRecord p{};
        ASSERT_TRUE(Db_Read(5, &p));
        p.optionC = 1;
        p.optionD = 2;
        ASSERT_TRUE(Db_Write(5, &p));
        // The same variable now takes property 6. The read has to come before the two mass values
        // are set, or they would be written together with the spring's data.
        ASSERT_TRUE(Db_Read(6, &p));
        p.value[7] = 0.5;
        p.value[12] = 0.25;
        ASSERT_TRUE(Db_Write(6, &p));
        ElementRecord rigid{};
        rigid.elemType = ELEM_RIGID;
        rigid.topology = TOPO_RIGID;
        rigid.node[0] = 9;
        // 41 is not a node but the ID of the list holding the tied nodes; the two records written
        // under parent 41 below make up that list.
        rigid.nodeListA = 41;
        for (int32_t d = 0; d < 6; ++d) rigid.releaseA[d] = 1;
        // The model text ends at element 9, so 10 is free and no element of the text is replaced.
        ASSERT_TRUE(Db_Write(10, &rigid));
        // The loop counter is the record's place in the list, not a node: place 1 holds node 12
        // and place 2 holds node 13.
        for (int32_t k : {1, 2}) {
            IdTableRecord t{};
            t.node = k == 1 ? 12 : 13;
            t.factor = 1;
            ASSERT_TRUE(Db_Write(k, &t, 41));
        }
    }
};

// Elements 2 and 3 share property 2 but have different orientation vectors, which one property set
// cannot carry. Properties 1 to 6 are taken, so element 3 is expected in a set of its own named
// PR7.
TEST_F(MarcFrameDeck, FrameOfLinesShellsAndSolids)
{
    AddFrameRecords();
    MarcWriteOptions o = Options(ATYPE_STATIC);
    std::strcpy(o.title, "Frame");
    // The model part of the deck takes load set 1 and the history step below takes load set 2, so
    // loads written in the wrong part show up as a difference from the golden.
    o.modelLoads = 1;
    o.modelLoadSet = 1;
    o.shellIntPoints = 5;
    o.followerForce = 1;
    // Option 6 must come out as the pair 3, 1 on the FOLLOW FOR card, which is checked below.
    o.followerOption = 6;
    o.plasticity = 1;
    o.plasticityProcedure = 3;
    o.outputDestination = 2;
    o.outDisplacement = o.outReactions = 1;
    const std::string deck = Deck(&o, {[](MarcWriteOptions* s) {
                                           s->stepLoads = 1;
                                           s->stepLoadSet = 2;
                                       }});
    Compare(deck, "frame.dat");
    EXPECT_EQ(Lint(deck), "");
    // The beams of one property with two orientations: the second under the next free ID.
    EXPECT_NE(deck.find("DEFINE, ELEMENT, SET, PR7\n3,\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("FOLLOW FOR, 3, 1\n"), std::string::npos);
    // The orthotropic solid's axes: the global ones of its built-in system, a complete line.
    EXPECT_NE(deck.find("3D ANISO, 0.0, 1., 0., 0., 0., 1., 0.\nPR4\n"), std::string::npos) << deck;
    // Each node of list 41 gives two lines, its own number after the 100 and then node 9 of the
    // rigid element. Node 12 comes before node 13, as in the list.
    EXPECT_NE(deck.find("TYING\n\n 100, 12,\n 9,\n 100, 13,\n 9,\n"), std::string::npos);
}

// Elements use only materials 1 to 3. The others are named by no property, yet they are expected
// in the deck or in the messages too. Where the text says E=1, the test puts in the real type and
// data afterwards.
const char* const MARC_MATERIALS =
    "material 1 E=200000 nu=0.3 rho=7.8e-09 title=\"Plastic\"\n"
    "material 2 E=70000 G=26000 rho=2.7e-09 title=\"Bilinear\"\n"
    "material 3 E=150000 nu=0.2 title=\"Ortho\"\n"
    "material 4 E=1 title=\"Aniso\"\n"
    "material 5 E=1 title=\"Rubber\"\n"
    "material 6 E=1 title=\"Ogden\"\n"
    "material 7 E=1 title=\"Foam\"\n"
    "material 8 E=1 title=\"Unknown\"\n"
    "material 9 E=1 title=\"Zero E1\"\n"
    "material 10 E=30000 nu=0.2 title=\"Soil\"\n"
    "material 11 E=1000 nu=0.4 title=\"Elastic NL\"\n"
    "property 1 SOLID 1\nproperty 2 SOLID 2\nproperty 3 SOLID 3\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 0 1 0\nnode 4 0 0 1\nnode 5 1 1 1\n"
    "element 1 SOLID Tetra4 1 1 2 3 4\nelement 2 SOLID Tetra4 2 2 3 4 5\nelement 3 SOLID Tetra4 3 1 3 4 5\n";

class MarcMaterialDeck : public MarcDeckTest {
protected:
    std::string ModelText() override { return MARC_MATERIALS; }
    // Changes one material in place. The record must exist already: if the read fails, the edit is
    // not called and nothing is written, but the test itself carries on.
    static void Edit(int32_t id, const std::function<void(MaterialRecord&)>& edit)
    {
        MaterialRecord m{};
        ASSERT_TRUE(Db_Read(id, &m));
        edit(m);
        ASSERT_TRUE(Db_Write(id, &m));
    }
};

TEST_F(MarcMaterialDeck, EveryKindOfMaterial)
{
    // Pairs of strain and stress for material 1, whose yield stress is set to 250 below. The first
    // point, 100, lies under it and drops out; 300, 400 and 450 stay. With the yield point itself
    // that makes the 4 points expected on the WORK HARD card.
    AddFunction(20, FUNC_STRESS_VS_STRAIN, {{0.0005, 100}, {0.002, 300}, {0.01, 400}, {0.05, 450}});
    // Functions 21 and 22 both run over temperature but differ in scale: 21 holds factors near 1,
    // while 22 holds moduli, starting at the 70000 that material 2 has in the text.
    AddFunction(21, FUNC_VS_TEMPERATURE, {{20, 1}, {200, 0.8}});
    AddFunction(22, FUNC_VS_TEMPERATURE, {{20, 70000}, {300, 60000}});
    AddFunction(23, FUNC_VS_TEMPERATURE, {{20, 0.15}, {300, 0.18}});
    AddFunction(24, FUNC_VS_STRAIN_RATE, {{0.001, 1}, {1, 1.2}});
    Edit(1, [](MaterialRecord& m) {
        m.intSetting[2] = 2;  // plastic
        m.intSetting[3] = 1;  // kinematic
        m.value[85] = 250;
        m.function[5] = 20;
    });
    Edit(2, [](MaterialRecord& m) {
        m.intSetting[2] = 3;  // bi-linear
        m.value[84] = 700;
        m.value[85] = 150;
        m.function[9] = 21;
    });
    // Functions of the elastic constants live in a second record that has the material's ID but a
    // record type of its own, hence Db_WriteAs. A plain edit of the material does not reach them.
    MaterialFunctionRecord f{};
    f.function[0] = 22;
    ASSERT_TRUE(Db_WriteAs(DBT_MATERIAL_FUNCTIONS, 2, &f));
    Edit(3, [](MaterialRecord& m) {
        m.matlType = MATL_ORTHO_3D;
        m.value[1] = 12000;
        m.value[2] = 9000;
        m.value[8] = 0.3;
    });
    // A second zeroed record is used, as writing f again would also give material 3 the modulus
    // function 22 in slot 0.
    MaterialFunctionRecord g{};
    // Slot 8 goes with value[8], the ratio set just above, and the message about Poisson ratio 13
    // of material 3 stems from this function.
    g.function[8] = 23;
    ASSERT_TRUE(Db_WriteAs(DBT_MATERIAL_FUNCTIONS, 3, &g));
    Edit(4, [](MaterialRecord& m) {
        m.matlType = MATL_ANISO_3D;
        // Slots 9 to 29 are the 21 independent terms of a symmetric 6 by 6 matrix. Each gets a
        // different number, 900 to 2900, so two terms swapped in the deck cannot go unseen.
        for (int32_t k = 9; k <= 29; ++k) m.value[k] = k * 100;
    });
    Edit(5, [](MaterialRecord& m) {
        m.matlType = MATL_HYPERELASTIC;
        m.value[64] = 0.5;
        m.value[59] = 0.1;
    });
    Edit(6, [](MaterialRecord& m) {
        m.matlType = MATL_OTHER;
        m.librarySubType = 300;
        m.intSetting[0] = 12;
        // Each slot holds its own index, so a number in the deck tells which slot it was read
        // from. Twelve terms are asked for; term 11 must pair 150 with 160, ten slots apart.
        for (int32_t k = 130; k <= 169; ++k) m.value[k] = k;
    });
    Edit(7, [](MaterialRecord& m) {
        m.matlType = MATL_OTHER;
        m.librarySubType = 301;
        m.intSetting[0] = 2;
        for (int32_t k = 130; k <= 189; ++k) m.value[k] = k;
    });
    Edit(8, [](MaterialRecord& m) {
        m.matlType = MATL_OTHER;
        // A subtype the writer does not know. It must be reported by number and material ID, and
        // the deck must still be finished and pass the lint.
        m.librarySubType = 77;
    });
    Edit(9, [](MaterialRecord& m) {
        m.matlType = MATL_ORTHO_2D;
        // The ratio 31 follows from 13 as nu13 * E3 / E1. Material 3 has 0.3 * 9000 / 150000 =
        // 0.018; with E1 = 0 there is no such quotient, so 0.33 has to stand.
        m.value[0] = 0;
        m.value[2] = 5;
        m.value[8] = 0.33;
    });
    Edit(10, [](MaterialRecord& m) {
        m.intSetting[2] = 2;
        m.intSetting[4] = 2;  // Mohr-Coulomb
        m.value[85] = 40;
        m.value[89] = 30;
        // The slot that holds a temperature function for material 2 holds one over strain rate
        // here.
        m.function[9] = 24;
    });
    Edit(11, [](MaterialRecord& m) { m.intSetting[2] = 1; });
    MarcWriteOptions o = Options(ATYPE_STATIC);
    // The text defines no constraint set, so the model part is told not to write one.
    o.modelConstraints = 0;
    const std::string deck = Deck(&o);
    Compare(deck, "materials.dat");
    EXPECT_EQ(Lint(deck), "");
    const std::string messages = Messages();
    EXPECT_NE(messages.find("OTHER Material Type 77, Material ID 8 Not Supported by Translator."), std::string::npos)
        << messages;
    EXPECT_NE(messages.find("Nonlinear Material Type specified for Material 11"), std::string::npos);
    EXPECT_NE(messages.find("Poisson Ratio 13 Temp Data Converted to 31 Temp Data for Material 3"), std::string::npos);
    // The Ogden model's eleventh and twelfth terms come from the second row of ten.
    EXPECT_NE(deck.find("\n150., 160.\n151., 161.\n"), std::string::npos) << deck;
    // Material 2 is bi-linear: the 700 of value[84] is expected just as given, not worked out anew
    // from E.
    EXPECT_NE(deck.find("WORK HARD\n 1,\n 700., 0.0\n"), std::string::npos);
    // Three points above the yield stress, and E1 = 0 keeps the third Poisson's ratio as given.
    EXPECT_NE(deck.find("WORK HARD, DATA\n 4, , 1\n 250., 0.0\n"), std::string::npos);
    EXPECT_NE(deck.find("ORTHOTROPIC\n 1,\n 9,\n0., 1., 5., 0., 0., 0.33\n"), std::string::npos);
}

// Nodes 5 to 8 and 9 to 12 lie at the same places but are separate, so the two bricks share no
// node and only the contact data added by the test joins them.
const char* const MARC_TWO_STEPS =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
    "property 1 SOLID 1\nproperty 2 PLOT_ONLY 0\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
    "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
    "node 9 0 0 1\nnode 10 1 0 1\nnode 11 1 1 1\nnode 12 0 1 1\n"
    "node 13 0 0 2\nnode 14 1 0 2\nnode 15 1 1 2\nnode 16 0 1 2\n"
    "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
    "element 2 SOLID Brick8 1 9 10 11 12 13 14 15 16\n"
    "constraintset 1 title=\"Floor\"\n"
    "constraint 1 1 111000\nconstraint 1 2 111000\nconstraint 1 3 111000\nconstraint 1 4 111000\n"
    "loadset 1 title=\"Press\"\nload 1 force 13 - - -100\nload 1 force 14 - - -100\n"
    "loadset 2 title=\"Lift\"\nload 2 displacement 15 - - 0.1\nload 2 temperature 16 80\n";

class MarcHistoryDeck : public MarcDeckTest {
protected:
    std::string ModelText() override { return MARC_TWO_STEPS; }
    void AddContact()
    {
        // The top face of the lower brick and the bottom face of the upper one, a pressure on the
        // upper brick's top face and gravity in the first load set.
        for (int32_t seg : {1, 2}) {
            ContactSegmentRecord s{};
            s.outputType = 8;
            std::snprintf(s.title, sizeof s.title, "%s", seg == 1 ? "Lower" : "Upper");
            ASSERT_TRUE(Db_Write(seg, &s));
            ContactSegmentEntry entry{};
            entry.entityType = 8;
            entry.entity = seg;
            entry.side = seg == 1 ? 2 : 1;
            // The entry is stored under its segment as parent, so both segments can have an entry
            // numbered 1.
            ASSERT_TRUE(Db_Write(1, &entry, seg));
        }
        PropertyRecord contact{};
        contact.propType = ELEM_PLOT_ONLY;
        contact.value[0] = 0.2;
        contact.value[69] = 2;
        contact.value[70] = 0.01;
        contact.value[74] = 0.5;
        // Property 3 is free in the text; the test names it as contactProperty, and the two IDs
        // must stay the same.
        ASSERT_TRUE(Db_Write(3, &contact));
        LoadRecord p{};
        p.entity = 2;
        p.kind = LOAD_PRESSURE;
        // For a pressure the first dir slot holds a face number, not a mark for a direction. Face
        // 2 is the top of the upper brick.
        p.dir[0] = 2;
        p.value[0] = 5;
        // Loads 1 and 2 of this set are the forces on nodes 13 and 14, so the pressure takes ID 3.
        ASSERT_TRUE(Db_Write(3, &p, 1));
        LoadSetRecord set{};
        // Read first, so that the set keeps the title from the text.
        ASSERT_TRUE(Db_Read(1, &set));
        set.accelBodyLoad = 1;
        set.accel[2] = -9810;
        set.nlSolutionType = 1;
        set.nlIncrements = 4;
        set.nlMaxIterations = 25;
        ASSERT_TRUE(Db_Write(1, &set));
    }
};

TEST_F(MarcHistoryDeck, TwoStepsWithLoadsAndContact)
{
    AddContact();
    MarcWriteOptions o = Options(ATYPE_STATIC);
    o.contactProperty = 3;
    o.outStrain = 1;
    // Two steps are queued, one for each load set, and the empty queue then answers Cancel. Only
    // the second step asks for constraints.
    const std::string deck = Deck(&o, {[](MarcWriteOptions* s) {
                                           s->stepLoads = 1;
                                           s->stepLoadSet = 1;
                                           s->method = 1;
                                           s->convergence = 3;  // absolute force residuals
                                           s->convergenceTolerance = 0.01;
                                           s->maxRecycles = 8;
                                       },
                                       [](MarcWriteOptions* s) {
                                           s->stepLoads = 1;
                                           s->stepLoadSet = 2;
                                           s->stepConstraints = 1;
                                           s->stepConstraintSet = 1;
                                           s->solver = 2;
                                       }});
    Compare(deck, "two_steps.dat");
    EXPECT_EQ(Lint(deck), "");
    EXPECT_NE(deck.find("CONTROL\n , 8, , 0, 1, 1\n , , , , 0.01\n"), std::string::npos) << deck;
    // 0.25 is one over the four increments of load set 1 and 25 is that set's iteration limit, so
    // these come from the load set record and not from the step's options.
    EXPECT_NE(deck.find("AUTO INCREMENT\n 0.25, 25, 8,\n"), std::string::npos);
    // Cancel after the second step: exactly one CONTINUE between and one after.
    size_t continues = 0;
    // The search goes on one character past the last hit; starting at the hit itself would find it
    // again without end.
    for (size_t at = deck.find("CONTINUE"); at != std::string::npos; at = deck.find("CONTINUE", at + 1)) ++continues;
    EXPECT_EQ(continues, 2u);
}

}  // namespace

// The LS-DYNA state database read into a model and output sets: both byte orders, with and
// without a numbering section, a family whose blocks run across files, results over a model that
// already exists.
#include "tests/interfaces/lsdyna/lsd_fixture.h"

namespace {

struct DynaFamilyCase {
    const char* name;
    const char* options;
};

TEST_F(DynaReadTest, FamiliesReadIntoTheModelAndOneSetPerState)
{
    const DynaFamilyCase cases[] = {
        {"native", R"({"endian": "<"})"},
        {"swapped", R"({"endian": ">"})"},
        {"numbering10", R"({"endian": "<", "numbering": 10})"},
        {"numbering16 swapped", R"({"endian": ">", "numbering": 16})"},
        {"block across files", R"({"endian": ">", "numbering": 10, "split": [1000, 2500, 777]})"},
        {"deletion words", R"({"deletion": 2, "temperature": 2})"},
    };
    for (const DynaFamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("dyna", 6000);
        EXPECT_EQ(Read(Write(c.options)), 1);
        const DynaExpected e = Expected();
        EXPECT_EQ(Count(DBT_NODE), 24);
        EXPECT_EQ(Count(DBT_ELEMENT), 7);
        EXPECT_EQ(Count(DBT_MATERIAL), 4);
        EXPECT_EQ(Count(DBT_PROPERTY), 6);  // two materials for each of solids, beams and shells
        const std::vector<int32_t> sets = Sets();
        ASSERT_EQ(sets.size(), 3u);
        EXPECT_EQ(SetTitle(sets[0]), "Step 1 Time 0.001");
        EXPECT_EQ(Set(sets[2]).sourceCode, DYNA_PROGRAM);
        EXPECT_NEAR(Set(sets[1]).value, 0.002, 1e-9);
        ExpectValues(e, FirstSets(3));
        // The nodes sit at the geometry's coordinates under the database's IDs.
        NodeRecord n;
        ASSERT_TRUE(Db_Read(e.ids.at("node")[5], &n));
        EXPECT_DOUBLE_EQ(n.x, 1.5);
        EXPECT_DOUBLE_EQ(n.y, 1.5);
        // Degenerate solids collapse; the shell with N3 = N4 is a triangle.
        const std::vector<int32_t>& solid = e.ids.at("solid");
        ElementRecord el;
        ASSERT_TRUE(Db_Read(solid[0], &el));
        EXPECT_EQ(el.topology, TOPO_BRICK8);
        EXPECT_EQ(el.layer, 0);
        ASSERT_TRUE(Db_Read(solid[1], &el));
        EXPECT_EQ(el.topology, TOPO_TETRA4);
        EXPECT_EQ(el.node[3], 0);
        ASSERT_TRUE(Db_Read(solid[2], &el));
        EXPECT_EQ(el.topology, TOPO_WEDGE6);
        EXPECT_EQ(el.layer, 1);
        ASSERT_TRUE(Db_Read(e.ids.at("shell")[1], &el));
        EXPECT_EQ(el.topology, TOPO_TRIA3);
        EXPECT_EQ(el.node[3], 0);
        ASSERT_TRUE(Db_Read(e.ids.at("beam")[0], &el));
        EXPECT_EQ(el.topology, TOPO_LINE2);
        EXPECT_EQ(el.orientNode, e.ids.at("node")[1]);
        EXPECT_EQ(VectorTitle(sets[0], 7220), "Plate Mid X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7420), "Plate Bot X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7020), "Plate Top X Normal Stress");
        EXPECT_EQ(VectorTitle(sets[0], 7465), "Plate Bot X Normal Strain");
        EXPECT_EQ(VectorTitle(sets[0], 7065), "Plate Top X Normal Strain");
        EXPECT_EQ(VectorTitle(sets[0], 7011), "Plate X Bend Moment");
        EXPECT_EQ(VectorTitle(sets[0], 2), "T1 Translation");
    }
}

TEST_F(DynaReadTest, NumberingSectionTitlesMaterialsAndMovesSharedIds)
{
    Read(Write(R"({"numbering": 16})"));
    const DynaExpected e = Expected();
    EXPECT_EQ(e.ids.at("beam")[0], 202);  // the solid's 10, moved above the highest ID
    ElementRecord el;
    EXPECT_TRUE(Db_Read(202, &el));
    EXPECT_TRUE(Db_Read(10, &el));
    EXPECT_EQ(el.topology, TOPO_BRICK8);
    std::vector<std::string> titles;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        ASSERT_TRUE(Db_Read(id, &m));
        titles.push_back(m.title);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"DYNA Material 7", "DYNA Material 8", "DYNA Material 9", "DYNA Material 11"}));
}

TEST_F(DynaReadTest, ModelOnlyReadsNoStatesAndResultsOverAModelBuildNothing)
{
    const std::string path = Write("{}");
    Read(path, true);
    EXPECT_EQ(Count(DBT_NODE), 24);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    Read(path, false);
    EXPECT_EQ(Count(DBT_NODE), 24);
    EXPECT_EQ(Count(DBT_MATERIAL), 4);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 3);
    ExpectValues(Expected(), FirstSets(3));
}

TEST_F(DynaReadTest, FivePointsGiveLaminatePlies)
{
    Read(Write(R"({"points": 5})"));
    const std::vector<int32_t> sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(VectorTitle(sets[0], 7620), "Lam Ply1 X Normal Stress");
    EXPECT_EQ(VectorTitle(sets[0], 7820), "Lam Ply2 X Normal Stress");
    EXPECT_EQ(VectorTitle(sets[0], 8420), "Lam Ply5 X Normal Stress");
    ExpectValues(Expected(), FirstSets(3));
}

}  // namespace

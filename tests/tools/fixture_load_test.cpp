// The fixture loader in process: what each kind of line stores, and a table of refused lines
// with the line and reason each gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "tests/support/scratch_model.h"
#include "tools/fixture/fixture.h"

namespace {

class FixtureLoad : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("fixture", 200); }
    void TearDown() override { CloseScratchModel(); }

    static bool Load(const std::string& text, FixtureError* e) { return Fixture_Load(text.data(), text.size(), e); }
};

const char* const kBase = "material 1 E=200 nu=0.25 title=\"M\"\n"
                          "property 1 PLATE 1 2.0\n"
                          "property 2 SOLID 1\n"
                          "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                          "loadset 1\nconstraintset 1\n";  // lines 1 to 9

TEST_F(FixtureLoad, StoresThroughTheStoresWithDefaultsAndCounters)
{
    FixtureError e;
    ASSERT_TRUE(Load(std::string(kBase) + "element 7 PLATE Quad8 1 1 2 3 4 0 0 0 0\n"  // midside nodes left out
                                          "load 1 force 3 - 5.5 -\n"
                                          "load 1 moment 3 1 2 3\n"
                                          "constraint 1 1 110001\n",
                     &e))
        << e.line << ": " << e.reason;
    ElementRecord el;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 7, &el));
    EXPECT_EQ(el.elemType, ELEM_PLATE_PARABOLIC) << "the store gives the type the order of its topology";
    EXPECT_EQ(el.topology, TOPO_QUAD8);
    EXPECT_EQ(el.node[3], 4);
    EXPECT_EQ(el.node[4], 0);
    EXPECT_EQ(el.layer, Db_Header()->activeId[DBT_LAYER]);
    NodeRecord n3;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 3, &n3));
    EXPECT_EQ(n3.refCount[0], 2);  // two loads
    EXPECT_EQ(n3.refCount[1], 1);  // one element
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 1, &p));
    EXPECT_EQ(p.refCount[1], 1);
    EXPECT_EQ(p.value[0], 2.0);
    MaterialRecord m;
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 1, &m));
    EXPECT_EQ(m.refCount, 2);
    EXPECT_EQ(m.value[1], 200.0) << "E2 derived from E";
    LoadRecord l;
    ASSERT_TRUE(Get(DBT_LOAD, 1, 1, &l));
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.entity, 3);
    EXPECT_EQ(l.dir[0], 0);
    EXPECT_EQ(l.dir[1], 1);
    EXPECT_EQ(l.value[1], 5.5);
    ASSERT_TRUE(Get(DBT_LOAD, 1, 2, &l));
    EXPECT_EQ(l.kind, 2);
    NodalConstraintRecord c;
    ASSERT_TRUE(Get(DBT_CONSTRAINT, 1, 1, &c));
    const uint8_t mask[6] = {1, 1, 0, 0, 0, 1};
    EXPECT_EQ(memcmp(c.dof, mask, 6), 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 1);
}

TEST_F(FixtureLoad, RefusesBadLinesWithLineAndReason)
{
    struct Case {
        const char* line;
        const char* reason;  // a part of the reason
    } cases[] = {
        {"nodes 5 0 0 0", "unknown keyword 'nodes'"},
        {"node 5 0 0", "missing Z"},
        {"node 5 0 0 0 0 7", "unexpected field '7'"},
        {"node 0 0 0 0", "node ID '0' is not a whole number"},
        {"node 100000000 0 0 0", "node ID"},
        {"node 5 nan 0 0", "X 'nan' is not a finite number"},
        {"node 5 0 inf 0", "Y 'inf'"},
        {"node 5 0 0 1e16", "Z '1e16'"},
        {"node 5 0x10 0 0", "X '0x10'"},
        {"node 5 0 0 0 9", "coordinate system 9 is not defined"},
        {"node 4 0 0 0", "node 4 is defined twice"},
        {"node 5 0 0 0 foo=1", "unknown option 'foo'"},
        {"x=1 node", "line starts with an option"},
        {"material 1 E=1", "material 1 is defined twice"},
        {"material 2 E=1 E=2", "option 'E' given twice"},
        {"material 2 title=\"twenty-six characters long\"", "title longer than 25"},
        {"material 2 title=\"open", "unterminated quote"},
        {"property 3 PLATE 9", "material 9 is not defined"},
        {"property 3 WIDGET 1", "unknown element type 'WIDGET'"},
        {"element 1 PLATE Quad4 1 1 2 3", "3 nodes given, topology Quad4 takes 4"},
        {"element 1 PLATE Quad4 1 1 2 3 4 5", "more than 4 nodes"},
        {"element 1 PLATE Quad4 1 1 2 3 9", "node 9 is not defined"},
        {"element 1 PLATE Quad4 1 1 2 3 3", "node 3 is named twice"},
        {"element 1 PLATE Quad4 1 1 2 0 4", "corner node 3 of the element is 0"},
        {"element 1 PLATE Quad4 5 1 2 3 4", "property 5 is not defined"},
        {"element 1 PLATE Quad4 2 1 2 3 4", "property 2 is of type SOLID, not PLATE"},
        {"element 1 PLATE Brick8 1 1 2 3 4 1 2 3 4", "does not take topology Brick8"},
        {"element 1 RIGID Rigid 0 1", "does not take topology Rigid"},
        {"element 1 PLATE Hexagon 1 1 2 3 4", "unknown topology 'Hexagon'"},
        {"element 1 PLOT_PLANAR Quad4 1 1 2 3 4", "names no property: give 0"},
        {"element 1 BEAM Line2 1 1 2 orient=0,1", "orient takes three numbers"},
        {"load 2 force 1 1 0 0", "load set 2 is not defined"},
        {"load 1 force 9 1 0 0", "node 9 is not defined"},
        {"load 1 force 1 - - -", "at least one component"},
        {"load 1 pressure 1 1", "unknown load kind 'pressure'"},
        {"load 1 force 1 1 x 0", "'x' is neither '-' nor a finite number"},
        {"constraint 1 1 1110", "not six digits"},
        {"constraint 1 1 000000", "fixes no freedom"},
        {"constraint 2 1 111000", "constraint set 2 is not defined"},
        {"line 1 1 2", "point 1 is not defined"},
        {"surface 1 3 1 2 3", "curve 1 is not defined"},
        {"surface 1 9 1 2 3", "surface kind"},
        {"surface 1 0", "lacks edge curves"},
        {"volume 1 0 1 2 3 4 5 6", "surface 1 is not defined"},
        {"volume 1 7 1", "volume kind"},
        {"csys 2 rect 0 0 0 0 0 0", "coordinate system ID '2'"},
        {"csys 3 polar 0 0 0 0 0 0", "unknown coordinate system kind 'polar'"},
        {"csys 3 rect 0 0 0 0 0 0 ref=3", "coordinate system 3 is not defined"},
        {"title this title is far longer than forty-three characters", "title longer than 43"},
        {"node 5 0 0 0\001", "Z '0"},  // a control character glued to a number
        {"view 1 rot=0,90", "rot '0,90' is not three angles"},
        {"view 1 rot=0,90,1,2", "is not three angles"},
        {"view 1 constraints=4", "constraint set 4 is not defined"},
        {"view 1 draw=7,90", "draw '7,90' is not a list of whole numbers from 0 to 89"},
        {"view 1 labels=7", "not a list of item:mode pairs"},
        {"view 1 scale=0", "scale must be above 0"},
        {"view 1 output=1", "output set 1 is not defined"},
        {"view 1 contourstyle=1", "a deformed or contour style needs output=SET"},
        {"view 1 contourstyle=7", "contourstyle '7' is not a whole number from 0 to 6"},
        {"outputset 2", "output set 2 is not the next output set ID"},
        {"outputvector 1 1 1 nodal", "output set 1 is not defined"},
        {"outputvalue 1 1 1 0.5", "output vector 1 of output set 1 is not defined"},
        {"outputset 1\noutputvector 1 1 9 nodal", "output type"},
        {"outputset 1\noutputvector 1 1 1 corner", "entity kind 'corner' is neither 'nodal' nor 'elemental'"},
        {"outputset 1\noutputvector 1 1 1 nodal\noutputvector 1 1 1 nodal", "exists in output set 1 already"},
        {"outputset 1\noutputvector 1 1 1 nodal\noutputvalue 1 1 9 0.5", "node 9 is not defined"},
        {"outputset 1\noutputvector 1 7033 4 elemental\noutputvalue 1 7033 9 0.5", "element 9 is not defined"},
        {"outputset 1\noutputvector 1 1 1 elemental", "output vector 1 is not elemental by its ID class"},
        {"outputset 1\noutputvector 1 1 1 nodal\noutputvalue 1 1 1 0.5\noutputvalue 1 1 1 1", "a value at 1 already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CloseScratchModel();
        OpenScratchModel("fixture", 200);
        FixtureError e;
        EXPECT_FALSE(Load(std::string(kBase) + "# comment line\n" + c.line + "\n", &e));
        // Cases of several lines fail on their last.
        const std::string text = c.line;
        EXPECT_EQ(e.line, 11 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
        EXPECT_NE(std::string(e.reason).find(c.reason), std::string::npos) << e.reason;
    }
}

TEST_F(FixtureLoad, NewModelDefaultsGiveEntitiesTheProgramsColoursNotBlack)
{
    Fixture_SetNewModelDefaults();
    FixtureError e;
    ASSERT_TRUE(Load(std::string(kBase) + "constraint 1 2 111000\n", &e)) << e.line << ": " << e.reason;
    NodeRecord n;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 1, &n));
    EXPECT_EQ(n.color, 46);
    NodalConstraintRecord c;
    ASSERT_TRUE(Get(DBT_CONSTRAINT, 1, 2, &c));
    EXPECT_EQ(c.color, 120);
}

// A model of a fixture facets its solids as a model of File > New does (faceting left at 0 made a
// sphere take minutes), unless a `facet` line says otherwise; a negative quality is refused.
TEST_F(FixtureLoad, NewModelDefaultsGiveFileNewsFacetQualityUnlessAFacetLineSetsIt)
{
    Fixture_SetNewModelDefaults();
    EXPECT_EQ(ModelHeader_FacetQuality(Db_Header()), 0.5);
    FixtureError e;
    ASSERT_TRUE(Load("facet 0.125\n", &e)) << e.line << ": " << e.reason;
    EXPECT_EQ(ModelHeader_FacetQuality(Db_Header()), 0.125);
    EXPECT_FALSE(Load("facet -1\n", &e));
    EXPECT_NE(std::string(e.reason).find("negative"), std::string::npos) << e.reason;
}

TEST_F(FixtureLoad, ViewLineStoresOrientationSetsItemsAndCentre)
{
    FixtureError e;
    ASSERT_TRUE(Load(std::string(kBase) + "view 2 title=\"Side\" rot=-90,0,0 constraints=1 draw=7,20 hide=32 "
                                          "viewcolor=7 labels=7:1,20:2 scale=0.5\n",
                     &e))
        << e.line << ": " << e.reason;
    ViewRecord v;
    ASSERT_TRUE(Get(DBT_VIEW, SET_MAIN, 2, &v));
    EXPECT_STREQ(v.title, "Side");
    EXPECT_EQ(v.rotation[0], -90.0);
    EXPECT_EQ(v.constraint_set, 1);
    EXPECT_EQ(v.item_draw[7], 1);
    EXPECT_EQ(v.item_draw[20], 1);
    EXPECT_EQ(v.item_draw[32], 0);
    EXPECT_EQ(v.item_color_mode[7], 1);
    EXPECT_EQ(v.item_label_mode[20], 2);
    EXPECT_EQ(v.scale, 0.5);
    EXPECT_DOUBLE_EQ(v.center[0], 0.5) << "centred on the nodes 0 to 1";
    EXPECT_DOUBLE_EQ(v.center[1], 0.5);
}

TEST_F(FixtureLoad, ReadsCrLfQuotesCommentsAndBinaryJunk)
{
    FixtureError e;
    EXPECT_TRUE(Load("title \"A # quoted  title\" # comment\r\n\r\n   \t\r\nnode 1 1e3 -2.5 0\r\n", &e)) << e.reason;
    EXPECT_STREQ(Db_Header()->title, "A # quoted  title");
    const char junk[] = "node 2 0 0 0\nnode 3 \0 0 0\n";
    EXPECT_FALSE(Fixture_Load(junk, sizeof junk - 1, &e));
    EXPECT_EQ(e.line, 2);
    EXPECT_NE(std::string(e.reason).find("NUL"), std::string::npos);
    EXPECT_FALSE(Load(std::string(5000, 'x') + "\n", &e));
    EXPECT_NE(std::string(e.reason).find("longer than 4096"), std::string::npos);
}

}  // namespace

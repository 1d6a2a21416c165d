// The listings of coordinate systems, constraints, contact segments, functions, layers and
// variables against listings written by hand, with the records that test their edge cases: a
// system listed in its own and in another system, constraints without freedoms and equations
// without selected nodes left out, entries of every kind, function IDs as values, titles that
// fill their field.
#include "tests/editing/lists/lists_fixture.h"
#include "tests/editing/lists/lists_records.h"

#include "core/command_ids.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/function_record.h"
#include "core/records/layer_record.h"
#include "core/records/point_record.h"
#include "core/records/variable_record.h"
#include "core/records/view_record.h"
#include "editing/lists/cmd/lst_views.h"
#include "editing/lists/lst_texts.h"
#include "core/records/text_record.h"
#include "editing/lists/lst_volumes.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_commands.h"
#include "editing/lists/lst_model.h"
#include "editing/lists/cmd/lst_model_info.h"
#include "editing/lists/cmd/lst_commands.h"
#include "core/model_header.h"
#include "views/workplane.h"

namespace {

void PutSystems()
{
    CsysRecord c;
    ASSERT_TRUE(ReadRecord(DBT_CSYS, 3, &c));
    c.color = 5;
    c.layer = 1;
    for (int32_t i = 0; i < 7; ++i) c.refCount[i] = i + 1;
    ASSERT_TRUE(WriteRecord(DBT_CSYS, 1, 3, &c));
    CsysRecord r{};
    r.kind = CSYS_RECT;
    r.origin[0] = 1.0;
    r.origin[1] = 2.0;
    r.origin[2] = 3.0;
    r.angles[2] = 90.0;
    r.color = 6;
    r.layer = 2;
    ASSERT_TRUE(WriteRecord(DBT_CSYS, 1, 4, &r));
}

TEST_F(ListsTest, CoordinateSystemsInTheirOwnAndInAListingSystem)
{
    PutSystems();
    ToFile("csys.LST");
    Options(-1, SORT_ID, true);
    ChooseEntries({{3, 4, 1}});
    Lst_ListCoordSys();
    Options(3, SORT_ID, true);
    ChooseEntries({{4, 0, 1}});
    Lst_ListCoordSys();
    ExpectSameLines(ReadWhole(File("csys.LST")), ReadWhole(ListsFixture("csys.LST")));
}

TEST_F(ListsTest, CoordinateSystemsByDescendingX)
{
    PutSystems();
    ToFile("csys_x.LST");
    Options(-1, SORT_X, false);
    ChooseEntries({{3, 4, 1}});
    Lst_ListCoordSys();
    std::vector<std::string> titles;
    for (const std::string& l : SplitLines(ReadWhole(File("csys_x.LST"))))
        if (l.rfind("Coordinate System ", 0) == 0) titles.push_back(l);
    EXPECT_EQ(titles, (std::vector<std::string>{"Coordinate System 4 - Untitled", "Coordinate System 3 - Cyl"}));
}

TEST_F(ListsTest, ConstraintListingMatchesHandWrittenFile)
{
    PutConstraints();
    for (int32_t list = 1; list <= 5; ++list) Db_DeleteSet(DBT_ID_BITS, list);
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LST_CON_SETS, 1));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LST_CON_SETS, 2));  // no such set: nothing to list
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, LST_CON_NODES, DBT_NODE));
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, LST_CON_POINTS, DBT_POINT));
    ToFile("constraints.LST");
    Lst_ListConstraints(CONSTRAINT_MASK_NODAL | CONSTRAINT_MASK_POINT | CONSTRAINT_MASK_CURVE |
                        CONSTRAINT_MASK_SURFACE | CONSTRAINT_MASK_EQUATION);
    ExpectSameLines(ReadWhole(File("constraints.LST")), ReadWhole(ListsFixture("constraints.LST")));
}

// A contact segment with entries of every kind, a function of IDs, one without points, every
// layer and every variable, appended to one file.
TEST_F(ListsTest, SegmentFunctionLayerAndVariableListingsMatchHandWrittenFile)
{
    ContactSegmentRecord s{};
    s.outputType = DBT_NODE;
    s.color = 30;
    s.layer = 1;
    std::snprintf(s.title, sizeof s.title, "Slide");
    ASSERT_TRUE(WriteRecord(DBT_CONTACT_SEGMENT, 1, 1, &s));
    const ContactSegmentEntry entries[] = {
        {DBT_CURVE, 12, 0, 0, {}}, {DBT_SURFACE, 3, 1, 0, {}}, {DBT_ELEMENT, 2, 3, 0, {}},
        {DBT_NODE, 5, 0, 0, {}},   {99, 1, 0, 0, {}},          {DBT_PROPERTY, 4, 0, 0, {}},
    };
    for (int32_t i = 0; i < 6; ++i) ASSERT_TRUE(WriteRecord(DBT_CONTACT_ENTRY, 1, i + 1, &entries[i]));

    FunctionRecord f{};
    f.refCount[0] = 3;
    f.refCount[1] = 1;
    f.refCount[2] = 2;
    f.funcType = 15;
    std::snprintf(f.title, sizeof f.title, "Table");
    ASSERT_TRUE(WriteRecord(DBT_FUNCTION, 1, 7, &f));
    FunctionPointRecord pts[] = {{1.0, 5.0}, {2.0, 0.0}, {3.5, 12.9}};
    for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(WriteRecord(DBT_FUNCTION_POINT, 7, i + 1, &pts[i]));
    f = FunctionRecord{};
    f.funcType = 1;
    ASSERT_TRUE(WriteRecord(DBT_FUNCTION, 1, 8, &f));

    DeleteAll(DBT_LAYER, 1);
    LayerRecord l{};
    std::snprintf(l.title, sizeof l.title, "Default");
    l.color = 7;
    ASSERT_TRUE(WriteRecord(DBT_LAYER, 1, 1, &l));
    std::memset(l.title, 'L', sizeof l.title);  // fills its field without a NUL
    l.color = 9;
    ASSERT_TRUE(WriteRecord(DBT_LAYER, 1, 2, &l));

    DeleteAll(DBT_VARIABLE, 1);
    VariableRecord v{};
    v.value = 2.5;
    std::snprintf(v.name, sizeof v.name, "LEN");
    std::snprintf(v.definition, sizeof v.definition, "2.5");
    ASSERT_TRUE(WriteRecord(DBT_VARIABLE, 1, 100, &v));
    v = VariableRecord{};
    v.value = 5.0;
    std::snprintf(v.name, sizeof v.name, "W");
    std::snprintf(v.definition, sizeof v.definition, "LEN*2");
    ASSERT_TRUE(WriteRecord(DBT_VARIABLE, 1, 200, &v));

    ToFile("tables.LST");
    Options(-1, SORT_ID, false);
    ChooseEntries({{1, 0, 1}});
    Lst_ListContactSegments();
    EXPECT_EQ(Lst_SortOptions().ascending, 1);
    ChooseEntries({{7, 8, 1}});
    Lst_ListFunctions(0);
    Lst_ListFunctions(7);
    ASSERT_EQ(Lst_LayersCmd(), 0);
    ASSERT_EQ(Lst_VariablesCmd(), 0);
    ExpectSameLines(ReadWhole(File("tables.LST")), ReadWhole(ListsFixture("tables.LST")));
}

}  // namespace

namespace {

// Model Info from header values set by hand: every row kind, a type without records, nine open
// windows, the extents. The two size lines depend on the database and are checked by their numbers.
TEST_F(ListsTest, ModelInfoMatchesHandWrittenFile)
{
    ModelHeader* h = Db_Header();
    const int32_t types[] = {9, 3, 4, 5, 53, 21, 7, 8, 10, 11, 12, 17, 22, 24, 28, 31};
    for (int32_t t : types) {
        h->lowestId[t] = ID_NONE_UP;
        h->highestId[t] = 0;
        h->recordCount[t] = 0;
        h->nextFreeId[t] = 1;
        h->activeId[t] = 0;
        h->defaultColor[t] = 0;
    }
    h->lowestId[DBT_NODE] = 1;
    h->highestId[DBT_NODE] = 13;
    h->recordCount[DBT_NODE] = 13;
    h->nextFreeId[DBT_NODE] = 14;
    h->defaultColor[DBT_NODE] = 46;
    h->lowestId[DBT_CSYS] = 3;
    h->highestId[DBT_CSYS] = 3;
    h->recordCount[DBT_CSYS] = 1;
    h->nextFreeId[DBT_CSYS] = 4;
    h->activeId[DBT_CSYS] = 3;
    h->defaultColor[DBT_CSYS] = 120;
    h->activeId[DBT_LOAD_SET] = 1;
    h->defaultColor[DBT_LOAD_SET] = 99;  // load sets show no colour
    const double extents[6] = {-5.0, 10.0, 0.0, 10.0, 0.0, 10.0};
    std::memcpy(h->extents, extents, sizeof extents);
    for (int32_t w = 0; w < 20; ++w) h->windowViews[w] = w < 9 ? 101 + w : 0;
    WorkplaneState* wp = Pick_Workplane();
    const double origin[3] = {0.0, 0.0, 0.0}, normal[3] = {0.0, 0.0, 1.0}, xAxis[3] = {1.0, 0.0, 0.0};
    std::memcpy(wp->origin, origin, sizeof origin);
    std::memcpy(wp->normal, normal, sizeof normal);
    std::memcpy(wp->x_axis, xAxis, sizeof xAxis);
    wp->x_grid = 0.5;
    wp->y_grid = 0.25;
    wp->snap_angle = 15.0;
    ToFile("info.LST");
    ASSERT_EQ(Lst_ModelInfoCmd(), 0);
    std::vector<std::string> got = SplitLines(ReadWhole(File("info.LST")));
    ASSERT_GE(got.size(), 5u);
    int32_t inUse = 0, perBlock = 0, maxBlocks = 0;
    Db_CacheCounters(&inUse, &perBlock, &maxBlocks);
    EXPECT_EQ(got[3], "Model Size        " + std::to_string(Db_DataSize()) + " bytes");
    EXPECT_EQ(got[4], "Cache Size        " + std::to_string(inUse) + " Pages of " + std::to_string(perBlock) +
                          " Blocks each. Max of " + std::to_string(maxBlocks) + " Pages.");
    got.erase(got.begin() + 3, got.begin() + 5);
    std::string joined;
    for (size_t i = 1; i < got.size(); ++i) joined += "\r\n" + got[i];  // got[0]: the opening break
    ExpectSameLines(joined + "\r\n", ReadWhole(ListsFixture("model_info.LST")));
    Workplane_Reset();
}

}  // namespace

namespace {

// View 2 "Front" with its settings dump, and without it: the title alone; view 3 does not exist.
TEST_F(ListsTest, ViewListingTitlesAndDetailedDump)
{
    LayerRecord l{};
    std::snprintf(l.title, sizeof l.title, "Default");
    l.color = 7;
    ASSERT_TRUE(WriteRecord(DBT_LAYER, 1, 1, &l));
    ViewRecord v{};
    std::snprintf(v.title, sizeof v.title, "Front");
    v.window_place[2] = 0.5f;
    v.window_place[3] = 0.25f;
    v.window_titlebar = 1;
    v.window_border = 2;
    v.background_color = 12;
    v.display_style = 6;
    v.deform_style = 2;
    v.contour_style = 9;
    v.constraint_set = -1;
    v.group = 4;
    v.output_set = 1;
    v.scale = 1.5;
    v.contour_level_count = 1;
    v.contour_level_numbers[0] = 3;
    v.contour_level_values[0] = 2.5;
    v.contour_key_colors[5] = 120;
    std::snprintf(v.xy_title, sizeof v.xy_title, "Disp");
    v.xy_curve_factor[0] = 2.0f;
    v.function_id = 5;
    v.show_all_layers = 1;
    v.section_contour_mode = 1;
    v.section_normal[2] = 1.0;
    v.item_draw[9] = 1;  // "Element" in the option table
    v.item_label_mode[9] = 5;
    v.item_color_mode[9] = 3;
    v.item_color[9] = 30000;
    ASSERT_TRUE(WriteRecord(DBT_VIEW, 1, 2, &v));
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 2, 1));
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 2, 3));  // no such layer: not listed
    ToFile("views.LST");
    ChooseEntries({{2, 3, 1}});
    Lst_ListViews(false);
    Lst_ListViews(true);
    ExpectSameLines(ReadWhole(File("views.LST")), ReadWhole(ListsFixture("views.LST")));
}

}  // namespace

namespace {

// A brick with a reversed face and a mesh property, a tetra without faces 5 and 6, a volume of
// an unknown kind without faces.
TEST_F(ListsTest, VolumeListingMatchesHandWrittenFile)
{
    VolumeRecord v{};
    v.kind = 0;
    for (int32_t i = 0; i < 6; ++i) v.surface[i] = i + 1;
    v.faceOrient[0][0] = 1;
    v.color = 5;
    v.layer = 1;
    ASSERT_TRUE(WriteRecord(DBT_VOLUME, 1, 1, &v));
    SolidVolumeEntry e{DBT_VOLUME, 2};
    ASSERT_TRUE(WriteRecord(DBT_SOLID_VOLUME, 1, 1, &e));
    v = VolumeRecord{};
    v.kind = 3;
    for (int32_t i = 0; i < 4; ++i) v.surface[i] = i + 7;
    v.faceOrient[3][2] = 1;
    v.color = 5;
    v.layer = 1;
    ASSERT_TRUE(WriteRecord(DBT_VOLUME, 1, 2, &v));
    e = SolidVolumeEntry{DBT_VOLUME, 0};  // no property: no property line
    ASSERT_TRUE(WriteRecord(DBT_SOLID_VOLUME, 1, 2, &e));
    v = VolumeRecord{};
    v.kind = 7;
    v.color = 5;
    v.layer = 1;
    ASSERT_TRUE(WriteRecord(DBT_VOLUME, 1, 3, &v));
    ToFile("volumes.LST");
    Options(-1, SORT_ID, true);
    ChooseEntries({{1, 3, 1}});
    Lst_ListVolumes();
    ExpectSameLines(ReadWhole(File("volumes.LST")), ReadWhole(ListsFixture("volumes.LST")));
}

}  // namespace

namespace {

bool TestFontFace(int32_t font, char* face, int32_t faceSize, int32_t* points)
{
    std::snprintf(face, static_cast<size_t>(faceSize), "Sans");
    *points = 8 + font;
    return true;
}

// A model text with two lines (CR LF), a screen text with a line of 200 characters, and a text
// that only has a pointer.
TEST_F(ListsTest, TextListingMatchesHandWrittenFile)
{
    TextRecord t{};
    t.modelText = 1;
    t.origin[0] = 1.0;
    t.pointer[2] = 2.5;
    t.justifyH = TEXT_JUSTIFY_LEFT;
    t.justifyV = TEXT_VJUSTIFY_BOTTOM;
    t.allViews = 1;
    t.drawPointer = 1;
    std::snprintf(t.text, sizeof t.text, "First line\r\nSecond");
    t.layer = 1;
    t.font = 2;
    t.textColor = 7;
    t.borderColor = 8;
    t.backgroundColor = 9;
    ASSERT_TRUE(WriteRecord(DBT_TEXT, 1, 1, &t));
    t = TextRecord{};
    t.origin[0] = 50.0;
    t.origin[1] = 25.0;
    t.justifyH = 5;  // unknown: empty
    t.view = 3;
    std::memset(t.text, 'x', 200);
    t.layer = 1;
    ASSERT_TRUE(WriteRecord(DBT_TEXT, 1, 2, &t));
    t = TextRecord{};
    t.drawPointer = 1;
    t.layer = 1;
    ASSERT_TRUE(WriteRecord(DBT_TEXT, 1, 3, &t));
    Lst_SetFontFaceHook(TestFontFace);
    ToFile("texts.LST");
    ChooseEntries({{1, 3, 1}});
    Lst_ListTexts();
    Lst_SetFontFaceHook(nullptr);
    ExpectSameLines(ReadWhole(File("texts.LST")), ReadWhole(ListsFixture("texts.LST")));
}

}  // namespace

namespace {

// The List menu rows without a selection run headless to the listing file: Model Info on the row
// that keeps its older handler name, Layers and Variables.
TEST_F(ListsTest, MenuRowsWithoutSelectionListToTheFile)
{
    ToFile("rows.LST");
    for (int32_t id : {CMD_LIST_MODEL_INFO, CMD_LIST_TOOLS_LAYERS, CMD_LIST_TOOLS_VARIABLE})
        EXPECT_TRUE(Lst_RunMenuCommand(id, 0)) << id;
    std::vector<std::string> heads;
    for (const std::string& l : SplitLines(ReadWhole(File("rows.LST"))))
        if (l == "Filenames" || l.rfind("   Layer ", 0) == 0 || l.rfind(" Variable ", 0) == 0)
            heads.push_back(l.substr(0, 9));
    ASSERT_FALSE(heads.empty());
    EXPECT_EQ(heads.front(), "Filenames");
    EXPECT_EQ(heads.back(), " Variable");
    EXPECT_FALSE(Lst_RunMenuCommand(CMD_LIST_OUTPUT_QUERY, 0));  // the output query is not a listing of this menu yet
}

}  // namespace

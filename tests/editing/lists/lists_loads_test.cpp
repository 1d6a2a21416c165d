// The load listing against a listing written by hand (loads on nodes, elements and a point, body
// loads and analysis options, temperatures), the lines of single kinds whose layout turns on
// flags and modes, the kind table, and an abort in the middle.
#include "tests/editing/lists/lists_fixture.h"
#include "tests/editing/lists/lists_records.h"

#include <algorithm>

#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/point_record.h"
#include "editing/delete/del_commands.h"
#include "editing/lists/lst_loads.h"
#include "loads/loads_hooks.h"

namespace {

// Lists 1 to 6 as the command leaves them with "Select All": set 1 and every entity.
void ChooseEverything()
{
    // Clears more lists than are filled below, so that nothing left in 1 to 11 from an earlier
    // selection can affect the listing.
    for (int32_t list = 1; list <= 11; ++list) Db_DeleteSet(DBT_ID_BITS, list);
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, LST_LOAD_SETS, 1));
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, LST_LOAD_NODES, DBT_NODE));
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, LST_LOAD_ELEMENTS, DBT_ELEMENT));
    // Takes in the points that exist at this moment, so the tests call PutLoads first; otherwise
    // its point would not be selected and the loads on it would be left out.
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, LST_LOAD_POINTS, DBT_POINT));
}

TEST_F(ListsTest, LoadListingMatchesHandWrittenFile)
{
    PutLoads();
    ChooseEverything();
    ToFile("loads.LST");
    Lst_ListLoads(LOAD_MASK_ALL);
    ExpectSameLines(ReadWhole(File("loads.LST")), ReadWhole(ListsFixture("loads.LST")));
}

// Options that are not chosen and entities that are not selected leave their loads out.
TEST_F(ListsTest, LoadListingFollowsOptionsAndSelection)
{
    PutLoads();
    ChooseEverything();
    ASSERT_TRUE(IdList_Remove(DBT_ID_BITS, LST_LOAD_NODES, 4));
    ToFile("forces.LST");
    // This mask lets through the force and moment loads, on nodes and on points alike, as the
    // titles expected below show.
    Lst_ListLoads(0x10);
    const std::vector<std::string> lines = SplitLines(ReadWhole(File("forces.LST")));
    std::vector<std::string> titles;
    std::vector<int32_t> ids;
    for (const std::string& l : lines) {
        // The title of each kind names its entity type in the form "(on Node)", which tells it
        // from the other lines.
        if (l.find("(on ") != std::string::npos) titles.push_back(l);
        // A load line starts with its entity ID right-aligned in nine columns. Lines of nine
        // characters or fewer cannot be one and give an empty field.
        const std::string id = l.size() > 9 ? l.substr(0, 9) : "";
        const size_t digits = id.find_first_not_of(' ');
        // After the leading blanks only digits may follow, so "        7" is taken and a piece of
        // a heading is not. This also keeps text away from std::stoi, which would throw on it.
        if (digits != std::string::npos && id.find_first_not_of("0123456789", digits) == std::string::npos)
            ids.push_back(std::stoi(id));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Nodal Forces (on Node)", "Nodal Moments (on Node)",
                                                "Nodal Forces (on Point)"}));
    // The IDs are collected across the three sections in the order printed, so 1 appears once for
    // each line that carries it. Node 4, taken out of the selection above, must not appear.
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 7, 1, 1}));
}

// A stop asked for in the middle of a kind ends the listing after that line and closes the file.
TEST_F(ListsTest, LoadListingStopsAndClosesTheFile)
{
    PutLoads();
    ChooseEverything();
    ToFile("stopped.LST");
    // Static so that the lambda can count without a capture, as a plain function pointer requires.
    // It is set to 0 separately because a static keeps its value when the test is repeated in one
    // process.
    static int32_t s_checks;
    s_checks = 0;
    // The hook answers no to the first two checks and yes from the third on, which falls after the
    // first load line. Where the listing makes its checks therefore decides the line count
    // expected below.
    List_SetAbortHooks([] { return ++s_checks > 2; }, nullptr);
    Lst_ListLoads(0x10);
    // The stop has to go through the normal end of a listing; otherwise the file would stay open
    // and could not be read back in full.
    EXPECT_FALSE(List_Active());
    const std::vector<std::string> lines = SplitLines(ReadWhole(File("stopped.LST")));
    // The opening break, the set line, the title and the header, and node 3's line only.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back().substr(0, 9), "        3");
}

TEST_F(ListsTest, LoadKindTable)
{
    // The numbers expected for one load kind: its title, its column header and the type of entity
    // it sits on. For an unknown kind the three zeros are only fillers and are not compared.
    struct Case {
        int32_t kind;
        bool known;
        int32_t title, header, entityType;
    };
    // Kinds may share title and header and differ in the entity alone, as 1 on nodes and 81 on
    // points do. Kind 12 is known but has header 0. The unknown kinds 48, 102, 154 and 194 come
    // right after the known 47, 101, 153 and 193, which pins the upper end of those runs.
    const Case cases[] = {
        {1, true, 20397, 26740, DBT_NODE},
        {3, true, 20398, 26741, DBT_NODE},
        {12, true, 21643, 0, DBT_NODE},
        {18, true, 22699, 26746, DBT_NODE},
        {43, true, 20402, 26743, DBT_ELEMENT},
        {47, true, 21277, 26745, DBT_ELEMENT},
        {81, true, 20397, 26740, DBT_POINT},
        {91, true, 21273, 26745, DBT_POINT},
        {92, true, 22694, 26742, DBT_POINT},
        {101, true, 22703, 26742, DBT_POINT},
        {122, true, 21932, 26740, DBT_CURVE},
        {162, true, 21938, 26740, DBT_SURFACE},
        {135, true, 21936, 26744, DBT_CURVE},
        {175, true, 21940, 26744, DBT_SURFACE},
        {139, true, 20402, 26743, DBT_CURVE},
        {153, true, 22703, 26742, DBT_CURVE},
        {193, true, 22703, 26742, DBT_SURFACE},
        {0, false, 0, 0, 0},
        {23, false, 0, 0, 0},
        {48, false, 0, 0, 0},
        {102, false, 0, 0, 0},
        {154, false, 0, 0, 0},
        {194, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a value that was never set shows up as a mismatch.
        int32_t title = -1, header = -1, type = -1;
        EXPECT_EQ(Lst_LoadKindInfo(c.kind, &title, &header, &type), c.known) << "kind " << c.kind;
        if (!c.known) {
            // An unknown kind must leave the caller's title as it was.
            EXPECT_EQ(title, -1) << "kind " << c.kind;
            continue;
        }
        EXPECT_EQ(title, c.title) << "kind " << c.kind;
        EXPECT_EQ(header, c.header) << "kind " << c.kind;
        EXPECT_EQ(type, c.entityType) << "kind " << c.kind;
    }
}

// The lines of one load whose layout depends on its flags, modes and the thermal-mode preference.
TEST_F(ListsTest, LoadLinesOfSingleKinds)
{
    // Function 5 has to exist with a title, because the varying pressure case expects it as
    // "5-Ramp".
    FunctionRecord f{};
    std::snprintf(f.title, sizeof f.title, "Ramp");
    ASSERT_TRUE(WriteRecord(DBT_FUNCTION, 1, 5, &f));
    // The change of letter stands where the line is expected to break: 100 times a, then 50 times
    // b.
    const std::string eq150 = std::string(100, 'a') + std::string(50, 'b');
    const std::string eq139(139, 'c');
    // One load and the lines it should give. A geometry load uses the whole record; for a plain
    // load only its inner load part is written, and the rest of g is ignored.
    struct Case {
        const char* what;
        int32_t thermOnly;
        GeometryLoadRecord g;
        bool geometry;
        std::vector<std::string> lines;
    };
    // Builds a zeroed record around a load on entity 7 and lets the case change only what it is
    // about. The 7, 3 and 1 passed here are the first three columns of the expected lines.
    auto load = [](int32_t kind, auto&& edit) {
        GeometryLoadRecord g{};
        g.load = Load(kind, 7, 3, 1);
        edit(g);
        return g;
    };
    std::vector<Case> cases;
    // Function 5 is set and exists, yet the line must end after the value with no "5-Ramp" in it.
    cases.push_back({"steam quality keeps its function column empty",
                     0,
                     load(16,
                          [](GeometryLoadRecord& g) {
                              g.load.value[0] = 0.5;
                              g.load.function[0] = 5;
                          }),
                     false,
                     {"        7     3        1             0.5          "}});
    // The periodic option and the phase of 90 are set, but with ThermOnly 0 no phase line may
    // follow. The next case has the same load with ThermOnly 2 and expects it.
    cases.push_back({"periodic heat flux outside thermal mode",
                     0,
                     load(10,
                          [](GeometryLoadRecord& g) {
                              g.load.value[0] = 4.0;
                              g.load.option[1] = 1;
                              g.load.value[4] = 90.0;
                          }),
                     false,
                     {"        7     3        1             4.           "}});
    cases.push_back(
        {"periodic heat flux in thermal mode",
         2,
         load(10,
              [](GeometryLoadRecord& g) {
                  g.load.value[0] = 4.0;
                  g.load.option[1] = 1;
                  g.load.value[4] = 90.0;
              }),
         false,
         {"        7     3        1             4.           ", "        Periodic Load       Phase: 90.         "}});
    // Option 2 selects "Proportional", entity2 becomes the sensor node, and values 1 and 2 become
    // the least and greatest temperature. The main line still shows value 0, which is left at 0.
    cases.push_back({"proportional thermostat has no factor line",
                     2,
                     load(11,
                          [](GeometryLoadRecord& g) {
                              g.load.option[2] = 2;
                              g.load.entity2 = 9;
                              g.load.value[1] = 10.0;
                              g.load.value[2] = 30.0;
                          }),
                     false,
                     {"        7     3        1             0.           ",
                      "Thermostat Load     Type: Proportional    Sensor Node   9",
                      "  Min Temperature 10.            Max Temperature 30.         "}});
    // The 2 in dir[0] comes out in the fourth column and value 0 after it. The 300 in value 2
    // appears in none of the expected lines.
    cases.push_back({"radiation enclosure without shading",
                     0,
                     load(46,
                          [](GeometryLoadRecord& g) {
                              g.load.dir[0] = 2;
                              g.load.option[0] = 1;
                              g.load.value[0] = 0.8;
                              g.load.value[2] = 300.0;
                          }),
                     false,
                     {"        7     3        1        2          0.8                                    ",
                      "        Enclosure    No Shading"}});
    // The first value shares the main line, the other three get a line each in the same column,
    // and the function comes last on a line of its own. Values 1 to 4 differ so that a wrong order
    // would show.
    cases.push_back({"varying pressure adds three values and the functions line",
                     0,
                     load(42,
                          [](GeometryLoadRecord& g) {
                              g.load.dir[0] = 3;
                              g.load.option[0] = 1;
                              g.load.value[0] = 1.0;
                              g.load.value[1] = 2.0;
                              g.load.value[2] = 3.0;
                              g.load.value[3] = 4.0;
                              g.load.function[0] = 5;
                          }),
                     false,
                     {"        7     3        1        3          1.                      0.          ",
                      "                                           2.          ",
                      "                                           3.          ",
                      "                                           4.          ",
                      "                                           5-Ramp                                 "}});
    // The lambda captures by reference to reach the equation text. The copy brings no NUL with it;
    // the zeroed record ends the string. Only dir[2] is set, so the first two components stay
    // blank and the third prints 1.
    cases.push_back({"an equation of 150 characters takes two lines",
                     0,
                     load(122,
                          [&](GeometryLoadRecord& g) {
                              g.load.dir[2] = 1;
                              g.load.value[2] = 1.0;
                              g.multMethod = LOAD_MULT_EQUATION;
                              std::memcpy(g.equation, eq150.data(), eq150.size());
                          }),
                     true,
                     {"        7     3        1        0                               1.         0.",
                      "          Multiply By: Equation ", "              " + eq150.substr(0, 100),
                      "              " + eq150.substr(100)}});
    // Together with the case above this shows that the break is not simply made at 100: 139
    // characters stay whole, while 150 are split into 100 and 50.
    cases.push_back({"an equation of 139 characters takes one",
                     0,
                     load(122,
                          [&](GeometryLoadRecord& g) {
                              g.load.dir[2] = 1;
                              g.load.value[2] = 1.0;
                              g.multMethod = LOAD_MULT_EQUATION;
                              std::memcpy(g.equation, eq139.data(), eq139.size());
                          }),
                     true,
                     {"        7     3        1        0                               1.         0.",
                      "          Multiply By: Equation ", "              " + eq139}});
    // The field holds 160 characters, printed as 100 and 60. A read past its end could pick up the
    // bytes of multFunction as text; as a number the same value is expected after "Equation",
    // 0x41414141 being 1094795585.
    cases.push_back({"an equation filling its field without a NUL stops at the field",
                     0,
                     load(122,
                          [&](GeometryLoadRecord& g) {
                              g.load.dir[2] = 1;
                              g.multMethod = LOAD_MULT_EQUATION;
                              std::memset(g.equation, 'e', sizeof g.equation);
                              g.multFunction = 0x41414141;  // "AAAA" must not show
                              g.multMethod = LOAD_MULT_EQUATION;
                          }),
                     true,
                     {"        7     3        1        0                               0.         0.",
                      "          Multiply By: Equation 1094795585", "              " + std::string(100, 'e'),
                      "              " + std::string(60, 'e')}});
    // Only the second point is given an X of 1 and a value of 2, so the two lines also show that
    // corner and cornerValue are read with the same index.
    cases.push_back({"interpolated heat flux on a curve has two points",
                     0,
                     load(134,
                          [](GeometryLoadRecord& g) {
                              g.multMethod = LOAD_MULT_INTERPOLATION;
                              g.corner[1][0] = 1.0;
                              g.cornerValue[1] = 2.0;
                          }),
                     true,
                     {"        7     3        1             0.           ", "          Multiply By: Interpolation ",
                      "              X = 0.            Y = 0.            Z = 0.            VAL = 0.          ",
                      "              X = 1.            Y = 0.            Z = 0.            VAL = 2.          "}});
    // The same method as on the curve, but kind 174 must print four points, even though they are
    // alike and zero.
    cases.push_back({"on a surface four",
                     0,
                     load(174, [](GeometryLoadRecord& g) { g.multMethod = LOAD_MULT_INTERPOLATION; }),
                     true,
                     {"        7     3        1             0.           ", "          Multiply By: Interpolation ",
                      "              X = 0.            Y = 0.            Z = 0.            VAL = 0.          ",
                      "              X = 0.            Y = 0.            Z = 0.            VAL = 0.          ",
                      "              X = 0.            Y = 0.            Z = 0.            VAL = 0.          ",
                      "              X = 0.            Y = 0.            Z = 0.            VAL = 0.          "}});
    // The curve is named on its own line by dirEntity. Because dir[0] is set, the first component
    // prints its value of 0 instead of staying blank.
    cases.push_back({"direction along a curve names it",
                     0,
                     load(121,
                          [](GeometryLoadRecord& g) {
                              g.load.dir[0] = 1;
                              g.dirMethod = LOAD_DIR_CURVE;
                              g.dirEntity = 12;
                          }),
                     true,
                     {"        7     3        1        0         0.                               0.",
                      "          Direction: Along Curve 12"}});
    // Numbers the output files from kind1.LST on, so that no case reads lines written by another.
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, since the table mixes 0 and 2 and a value left from the case before
        // would change the thermal lines.
        Loads_Settings().ThermOnly = c.thermOnly;
        const int32_t type = c.geometry ? DBT_GEOM_LOAD : DBT_LOAD;
        // Set 1 is emptied of plain and geometry loads alike, so that it holds just the load of
        // this case.
        Db_DeleteSet(DBT_LOAD, 1);
        Db_DeleteSet(DBT_GEOM_LOAD, 1);
        if (c.geometry) PutGeometryLoad(1, c.g);
        else PutLoad(1, c.g.load);
        // List 20 is the selection handed to Lst_LoadKindLines below. It holds entity 7 alone, the
        // one the load helper puts its loads on.
        Db_DeleteSet(DBT_ID_BITS, 20);
        ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 20, 7));
        const std::string name = "kind" + std::to_string(++n) + ".LST";
        ToFile(name);
        // The lines of a kind are asked for directly, without Lst_ListLoads, so the test has to
        // open and end the listing itself.
        ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
        EXPECT_TRUE(Lst_LoadKindLines(type, c.g.load.kind, 1, 20));
        List_End();
        std::vector<std::string> lines = SplitLines(ReadWhole(File(name)));
        // Erasing the first element of an empty vector is undefined, so an empty file must stop
        // the test here.
        ASSERT_GE(lines.size(), 1u);
        lines.erase(lines.begin());  // the break that opens every listing file
        EXPECT_EQ(lines, c.lines);
    }
    // The preference outlives the loop, so it goes back to 0 for the tests that follow.
    Loads_Settings().ThermOnly = 0;
}

}  // namespace

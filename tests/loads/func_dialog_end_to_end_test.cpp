// The built program plays Model > Function... from a program file: points by an equation over a
// variable, single values added by More and by OK (once each), and a periodic repetition, then
// the last function retitled through Modify > Edit; the saved functions hold exactly those points
// and the equation's variable its last value.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/records/function_record.h"
#include "core/records/variable_record.h"
#include "tests/loads/load_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kFunctions = R"($ an equation, single values, a periodic repetition, the last one edited
{MU}<@11407>Doubled<@14003><ON><@11401>0<@11402>2*!x<@11403>2<@11405>1<OK>
<ESC>
{MU}<@11407>Single<@11401>1<@11402>5<@12505><PUSH><@11401>3<@11402>7<OK>
<ESC>
{MU}<@11407>Once<@11401>4<@11402>8<@12505><PUSH><OK>
<ESC>
{MU}<@11407>Periodic<@11401>0<@11402>5<@12505><PUSH><@11401>1<@11402>6<@12505><PUSH><@14006><ON><@11401>0<@11402>1<@11403>1<@11404>2<@12505><PUSH><OK>
<ESC>
{ODC}<OK><@11407>Renamed<OK>
{ODC}<OK><@11407>Not kept<ESC>
{FS}
#ECHO(functions done)
)";

using Pts = std::vector<std::pair<double, double>>;

Pts Points(int32_t f)
{
    Pts out;
    for (int32_t id : LoadTest::Ids(DBT_FUNCTION_POINT, f)) {
        FunctionPointRecord p{};
        EXPECT_TRUE(ScratchModelTest::Get(DBT_FUNCTION_POINT, f, id, &p));
        out.emplace_back(p.x, p.y);
    }
    return out;
}

}  // namespace

TEST(FuncDialogEndToEnd, EquationSingleValuesAndPeriodicCopies)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    std::ofstream(dir.File("functions.prg")) << kFunctions;
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "functions.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("functions done"), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    EXPECT_EQ(LoadTest::Ids(DBT_FUNCTION, SET_MAIN), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Points(1), (Pts{{0, 0}, {1, 2}, {2, 4}}));
    EXPECT_EQ(Points(2), (Pts{{1, 5}, {3, 7}}));
    EXPECT_EQ(Points(3), (Pts{{4, 8}}));
    EXPECT_EQ(Points(4), (Pts{{0, 5}, {1, 6}, {1, 5}, {2, 6}, {2, 5}, {3, 6}}));
    FunctionRecord f;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_FUNCTION, SET_MAIN, 4, &f));
    EXPECT_STREQ(f.title, "Renamed");  // Modify > Edit > Function... on the highest ID; Escape kept nothing
    bool found = false;
    for (int32_t id : LoadTest::Ids(DBT_VARIABLE, SET_MAIN)) {
        VariableRecord v;
        ASSERT_TRUE(ScratchModelTest::Get(DBT_VARIABLE, SET_MAIN, id, &v));
        if (std::string(v.name) != "x") continue;
        found = true;
        EXPECT_EQ(v.value, 3.0);
    }
    EXPECT_TRUE(found);
    ModelDirect_Reset();
    Cfb_Reset();
}

TEST(FuncDialogEndToEnd, SaveToTheLibraryThenLoadIntoANewFunction)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    // Save... writes the ramp to the library and leaves no function in the model; Escape ends
    // that dialog. Load... in a new dialog takes the entry back, and OK stores it.
    std::ofstream(dir.File("library.prg"))
        << "{MU}<@11407>Lib Ramp<@19000><~1><@14002><ON><@11401>0<@11402>0<@11403>2<@11404>4<@11405>1"
           "<@12505><PUSH><@12509><PUSH><A-Y><ESC>\n"
           "{MU}<@12507><PUSH><@19101><~0><OK><OK>\n<ESC>\n{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "library.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ifstream lib(dir.File("function.zub"));
    const std::string text((std::istreambuf_iterator<char>(lib)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Lib Ramp"), std::string::npos) << text;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    // The new function takes the model's next ID, which the function saved for a moment used.
    EXPECT_EQ(LoadTest::Ids(DBT_FUNCTION, SET_MAIN), (std::vector<int32_t>{2}));
    FunctionRecord f;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_FUNCTION, SET_MAIN, 2, &f));
    EXPECT_STREQ(f.title, "Lib Ramp");
    EXPECT_EQ(f.funcType, FUNC_VS_TIME);
    EXPECT_EQ(Points(2), (Pts{{0, 0}, {1, 2}, {2, 4}}));
    EXPECT_TRUE(LoadTest::Ids(DBT_FUNCTION_POINT, 1).empty());
    ModelDirect_Reset();
    Cfb_Reset();
}

// The built program plays Model > Load > From Output... from a program file: displacements of an
// output set on every node become enforced displacements of the active set, each component
// flagged only where its vector has a value and equal to the stored value; nodes without any
// value are reported and get no load; face 7 of a pressure and a nodal vector offered for an
// elemental load type are refused.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/records/load_record.h"
#include "tests/loads/load_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kResults = R"(outputset 1 title="Static"
outputvector 1 2 1 nodal title="T1 Translation"
outputvector 1 3 1 nodal title="T2 Translation"
outputvector 1 4 1 nodal title="T3 Translation"
outputvalue 1 2 1 0.1
outputvalue 1 2 2 0.2
outputvalue 1 2 3 0.3
outputvalue 1 3 2 -0.5
outputvalue 1 4 3 0.001
)";

const char* kFromOutput = R"($ displacements on all nodes, then face 7 and a nodal vector refused for pressures
{MDO}<@13003><ON><OK><@19516>2<@19517>3<@19518>4<OK>
{MDO}<@13006><ON><OK><@11710>7<@19516>2<OK><CR><@11710>1<OK><CR><ESC>
{FS}
#ECHO(from output done)
)";

}  // namespace

TEST(LoadFromOutputEndToEnd, DisplacementsBecomeEnforcedDisplacementsWhereTheyHaveValues)
{
    TempFolder dir;
    std::ifstream frame(FixtureModelPath("beam_frame.txt"));
    const std::string text((std::istreambuf_iterator<char>(frame)), std::istreambuf_iterator<char>());
    ASSERT_EQ(BuildModelFromText(text + kResults, dir.File("frame.mod")), "");
    std::ofstream(dir.File("output.prg")) << kFromOutput;
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "output.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the refusal is printed as an error
    EXPECT_NE(run.out.find("from output done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Output Vector 2 contains data at Nodes. You must select an Output Vector with data at "
                           "Elements for this load type."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Specified Value 7 is not within Allowable Range ( 1 to 6 )."), std::string::npos);
    for (int32_t node = 4; node <= 11; node++)
        EXPECT_NE(run.out.find("No Output Data found for Node " + std::to_string(node) + "."), std::string::npos);
    EXPECT_EQ(run.out.find("No Output Data found for Node 1."), std::string::npos);

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    EXPECT_EQ(LoadTest::Ids(DBT_LOAD, 1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    struct Want {
        int32_t node;
        uint8_t flags[3];
        float values[3];
    };
    const Want want[] = {
        {1, {1, 0, 0}, {0.1f, 0, 0}}, {2, {1, 1, 0}, {0.2f, -0.5f, 0}}, {3, {1, 0, 1}, {0.3f, 0, 0.001f}}};
    for (int32_t i = 0; i < 3; i++) {
        SCOPED_TRACE(want[i].node);
        LoadRecord r;
        ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD, 1, 4 + i, &r));
        EXPECT_EQ(r.kind, 3);
        EXPECT_EQ(r.entity, want[i].node);
        EXPECT_EQ(r.csys, 0);
        for (int32_t c = 0; c < 3; c++) {
            EXPECT_EQ(r.dir[c], want[i].flags[c]) << c;
            EXPECT_EQ(r.value[c], static_cast<double>(want[i].values[c])) << c;
        }
    }
    const RefCounters saved = LoadTest::ReadCounters();
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_EQ(LoadTest::ReadCounters(), saved);
    ModelDirect_Reset();
    Cfb_Reset();
}

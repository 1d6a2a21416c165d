// End to end with an outside solver: the fixture cantilever (four bricks, clamped at one end, a
// tip load down along Z) is solved by CalculiX; its displacements enter the model through the
// output store and the cleanup a results reader runs. The built program then chooses the output
// set and the deformation vector in View Select, shows the view deformed and as arrows, and saves
// both pictures: it exits with status 0 and each bitmap equals its reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/gdi/dib.h"
#include "results/output_cleanup.h"
#include "results/output_ids.h"
#include "results/output_store.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/ccx_deck.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Solves the open model and stores the translations as vectors 2 to 4 of a new output set;
// the cleanup adds the total (vector 1) with its component links.
void SolveAndStore(const std::string& dir)
{
    std::vector<CcxLoad> loads;
    for (int32_t node = 17; node <= 20; node++) loads.push_back({node, 3, -250.0});
    std::vector<CcxSupport> supports;
    for (int32_t node = 1; node <= 4; node++) supports.push_back({node, 1, 3});
    ASSERT_TRUE(Ccx_WriteDeck(dir, "cantilever", loads, supports));
    const CcxResults r = Ccx_Run(dir, "cantilever");
    ASSERT_EQ(r.displacement.size(), 20u) << r.log;
    // The tip goes down and the clamped end stays.
    EXPECT_LT(r.displacement.at(17)[2], -0.1);
    EXPECT_EQ(r.displacement.at(1)[2], 0.0);

    const int32_t set = Out_CreateSet(1, 0, 0.0, "CalculiX static");
    ASSERT_GT(set, 0);
    const char* titles[3] = {"T1 Translation", "T2 Translation", "T3 Translation"};
    for (int32_t c = 0; c < 3; c++) {
        const int32_t data = Out_FindOrCreateVector(set, 2 + c, 1, titles[c]);
        ASSERT_GT(data, 0);
        std::vector<int32_t> ids;
        std::vector<float> values;
        for (const auto& [node, u] : r.displacement) ids.push_back(node), values.push_back(static_cast<float>(u[c]));
        ASSERT_TRUE(Out_PutIdValuePairs(static_cast<int32_t>(ids.size()), data, ids.data(), values.data()));
        OutputVectorRecord v;
        ASSERT_TRUE(Out_ReadVector(set, 2 + c, &v));
        ASSERT_TRUE(Out_FinishVector(set, 2 + c, true, &v));
    }
    ASSERT_TRUE(Out_RunCleanup(set, true, true, true));
    OutputVectorRecord total;
    ASSERT_TRUE(Out_ReadVector(set, 1, &total));
    EXPECT_GT(total.absMax, 0.1f);
}

}  // namespace

TEST(CantileverEndToEnd, SolvedByCalculixShownDeformedAndAsArrows)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    TempFolder dir;
    const std::string mod = dir.File("cantilever.mod");
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", mod), "");
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
    SolveAndStore(dir.path);
    ASSERT_TRUE(ModelDirect_Save());
    ModelDirect_Reset();
    if (HasFatalFailure()) return;

    // A new view as a copy of the fixture's view 1; View Select: Post Data chooses the first output
    // set and its first vector (the total translation) for the deformation, then the Deform style;
    // a second pass picks the Arrow style. Post Data's OK is pressed by its ID, as its hot key
    // letter is also the one of its "Output Set" label.
    const std::string program = "{VN}<A-C><@19000>1<OK>\n"
                                "{~2004}<@12003><PUSH><@19002><~0><@19004><~0><@1><PUSH><@14102><ON><OK>\n"
                                "{FCS}<@1152>deformed.bmp<OK>#OPT(N)\n"
                                "{~2004}<@14105><ON><OK>\n"
                                "{FCS}<@1152>arrows.bmp<OK>#OPT(N)\n"
                                "#ECHO(cantilever done)\n";
    std::ofstream(dir.File("post.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"cantilever.mod", "-P", "post.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("cantilever done"), std::string::npos) << run.out;
    for (const char* name : {"deformed", "arrows"}) {
        SCOPED_TRACE(name);
        DibPicture pic;
        ASSERT_TRUE(Dib_ReadFile(dir.File(std::string(name) + ".bmp").c_str(), &pic));
        ExpectPicture(pic.px, pic.width, pic.height, std::string("cantilever_") + name + ".png");
    }
}

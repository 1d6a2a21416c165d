// The built program chooses what a view shows from a program file without a display: View Select
// with the deformed and contour styles and, through its data dialogs, the output set, deformation
// and contour vectors and the curves of an XY plot; the saved model holds the choices.
#include <cstring>
#include <fstream>

#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "results/output_store.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"

namespace {

// Four nodes and two output sets, each with displacement vector 1 and a nodal vector 7033; view 1
// shows the model alone.
bool WriteModel(const std::string& path)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Create(path.c_str(), &s)) return false;
    for (int32_t id = 1; id <= 4; id++) {
        NodeRecord n{};
        n.x = id;
        n.y = id % 2;
        if (!ScratchModelTest::Put(DBT_NODE, SET_MAIN, id, &n)) return false;
    }
    for (int32_t set = 1; set <= 2; set++) {
        if (Out_CreateSet(0, OSRC_THIS_PROGRAM, set, "Case") != set) return false;
        for (int32_t vector : {1, 7033}) {
            const int32_t data = Out_CreateVectorOfKind(set, vector, OTYPE_DISPLACEMENT, OUT_KIND_NODAL, "Total");
            if (data == 0) return false;
            for (int32_t id = 1; id <= 4; id++) {
                const float value = static_cast<float>(set * id);
                if (!Out_PutIdValuePairs(1, data, &id, &value)) return false;
            }
            OutputVectorRecord r;
            if (!Out_ReadVector(set, vector, &r) || !Out_FinishVector(set, vector, true, &r)) return false;
        }
    }
    ViewRecord v;
    View_InitDefault(&v, 0);
    std::strcpy(v.title, "Post");
    if (!ScratchModelTest::Put(DBT_VIEW, SET_MAIN, 1, &v)) return false;
    Db_Header()->windowViews[0] = 1;
    const bool saved = ModelDirect_Close(true);
    ModelDirect_Reset();
    Cfb_Reset();
    return saved;
}

bool ViewPostProgramReadView(const std::string& path, ViewRecord* v)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return false;
    const bool ok = ScratchModelTest::Get(DBT_VIEW, SET_MAIN, Db_Header()->windowViews[0], v);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

}  // namespace

TEST(ViewPostProgram, ViewSelectChoosesSetVectorsAndCurves)
{
    TempFolder dir;
    ASSERT_TRUE(WriteModel(dir.File("post.mod")));
    // Deform and Contour, then Deformed and Contour Data...: set 2, vectors 1 and 7033
    std::ofstream(dir.File("post.prg")) << "{~2004}<@14102><ON><@14202><ON><@12003><PUSH>"
                                        << "<@19002>2<@19004>1<@19005>7033<OK><OK>\n{FS}\n#ECHO(post done)\n";
    TarkoRun run = RunTarko(dir.path, {"post.mod", "-P", "post.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("post done"), std::string::npos) << run.out;
    ViewRecord v;
    ASSERT_TRUE(ViewPostProgramReadView(dir.File("post.mod"), &v));
    EXPECT_EQ(v.deform_style, DEFORM_STYLE_DEFORM);
    EXPECT_EQ(v.contour_style, CONTOUR_STYLE_CONTOUR);
    EXPECT_EQ(v.output_set, 2);
    EXPECT_EQ(v.deform_vector, 1);
    EXPECT_EQ(v.contour_vector, 7033);

    // XY vs ID with curves 1 and 2 chosen in XY Data...; the second curve stored on OK
    std::ofstream(dir.File("xy.prg")) << "{~2004}<@14101><ON><@14201><ON><@14007><ON><@12002><PUSH>"
                                      << "<@19002>1<@19004>7033<@14102><ON><@19002>2<@19004>1<OK><OK>\n"
                                      << "{FS}\n#ECHO(xy done)\n";
    run = RunTarko(dir.path, {"post.mod", "-P", "xy.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("xy done"), std::string::npos) << run.out;
    ASSERT_TRUE(ViewPostProgramReadView(dir.File("post.mod"), &v));
    EXPECT_EQ(v.display_style, VIEW_STYLE_XY_VS_ID);
    EXPECT_EQ(v.xy_output_set[0], 1);
    EXPECT_EQ(v.xy_vector[0], 7033);
    EXPECT_EQ(v.xy_output_set[1], 2);
    EXPECT_EQ(v.xy_vector[1], 1);
}

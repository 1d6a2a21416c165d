// The built program plays the view dialogs from a program file on the 2x2x2 brick block: align to
// a global system, typed angles in View Rotate, Magnify by 2, a typed pan and Autoscale Visible,
// each reaching the saved view; the view is saved as a bitmap after each step and every bitmap
// equals its reference.
#include <cmath>
#include <fstream>

#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "platform/gdi/dib.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"

namespace {

// The program-file lines that save the active view as a bitmap.
std::string SavePicture(const char* name) { return std::string("{FCS}<@1152>") + name + ".bmp<OK>#OPT(N)\n"; }

void ExpectSavedPictures(const TempFolder& dir, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        SCOPED_TRACE(name);
        DibPicture bmp;
        ASSERT_TRUE(Dib_ReadFile(dir.File(std::string(name) + ".bmp").c_str(), &bmp));
        ExpectPicture(bmp.px, bmp.width, bmp.height, std::string("view_orient_") + name + ".png");
    }
}

bool ViewDialogsProgramReadFrontView(const std::string& path, ViewRecord* v)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return false;
    const int32_t id = Db_Header()->windowViews[0];
    const bool ok = ScratchModelTest::Get(DBT_VIEW, SET_MAIN, id, v);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

}  // namespace

TEST(ViewDialogsProgram, AlignRotateMagnifyPanAndAutoscaleVisible)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("brick_2x2x2.txt", dir.File("block.mod")), "");
    std::ofstream(dir.File("orient.prg"))
        << "{VN}<OK>\n{~2016}\n{~2012}<OK>\n"
        << SavePicture("aligned") << "{~2009}<@11401>190<@11402>20<@11403>30<OK>\n"
        << SavePicture("rotated") << "{~2017}<@10501>2<OK>\n"
        << SavePicture("magnified") << "{~2020}<@11601>40<@11602>50<@11603>60<@11604>50<OK>\n"
        << SavePicture("panned") << "{FS}\n#ECHO(orient done)\n";
    TarkoRun run = RunTarko(dir.path, {"block.mod", "-P", "orient.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("orient done"), std::string::npos) << run.out;
    ViewRecord v;
    ASSERT_TRUE(ViewDialogsProgramReadFrontView(dir.File("block.mod"), &v));
    EXPECT_NEAR(v.rotation[0], -170.0, 1e-9);
    EXPECT_NEAR(v.rotation[1], 20.0, 1e-9);
    EXPECT_NEAR(v.rotation[2], 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(v.scale, 2.0);
    // The pan moved the centre away from where Magnify left it (saved for UnZoom).
    double moved = 0;
    for (int32_t k = 0; k < 3; k++) moved += std::fabs(v.center[k] - v.saved_center[k]);
    EXPECT_GT(moved, 1e-3);

    std::ofstream(dir.File("fit.prg")) << "{~2035}\n" << SavePicture("fitted") << "{FS}\n#ECHO(fit done)\n";
    run = RunTarko(dir.path, {"block.mod", "-P", "fit.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("fit done"), std::string::npos) << run.out;
    ViewRecord fitted;
    ASSERT_TRUE(ViewDialogsProgramReadFrontView(dir.File("block.mod"), &fitted));
    EXPECT_NE(fitted.scale, 2.0);
    for (int32_t k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(fitted.rotation[k], v.rotation[k]);
    ExpectSavedPictures(dir, {"aligned", "rotated", "magnified", "panned", "fitted"});
}

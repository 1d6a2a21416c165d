// The built program's pictures show the model and the user's choices as they are: a contoured plate
// half deleted from a program file is drawn, when Delete ends, as View Redraw draws it afterwards,
// a contour range typed into View Options sets the band edges of the saved picture, the saved
// desktop holds the view's picture, Autoscale fits what a script made, and what a script deletes
// leaves the picture when it ends.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "platform/gdi/dib.h"
#include "tests/support/animated_plate.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"

namespace {

size_t DifferingPixels(const DibPicture& a, const DibPicture& b)
{
    if (a.width != b.width || a.height != b.height || a.px.size() != b.px.size()) return SIZE_MAX;
    size_t differ = 0;
    for (size_t i = 0; i < a.px.size(); i++) differ += (a.px[i] & 0xFFFFFF) != (b.px[i] & 0xFFFFFF);
    return differ;
}

// The animated plate held still and contoured by its X displacement.
std::string StillContouredPlate()
{
    std::string t = AnimatedPlate("contour=2 contourstyle=1");
    const std::string animate = "deformstyle=2";
    t.replace(t.rfind(animate), animate.size(), "deformstyle=0");
    return t;
}

}  // namespace

TEST(ViewPictureState, DeletedElementsLeaveThePictureWhenDeleteEnds)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(StillContouredPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("edit.prg"), std::ios::binary)
        << "{VN}<A-C><@19000>1<OK>\r\n"
        << "{FCS}<@1152>before.bmp<OK>#OPT(N)\r\n"
        << "{~1609}<@11701>1<@11702>8<OK>#OPT(Y)\r\n"
        << "{FCS}<@1152>deleted.bmp<OK>#OPT(N)\r\n"
        << "{~2001}\r\n"
        << "{FCS}<@1152>redrawn.bmp<OK>#OPT(N)\r\n"
        << "#ECHO(pictures saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "edit.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("pictures saved"), std::string::npos) << run.out;
    DibPicture before, deleted, redrawn;
    ASSERT_TRUE(Dib_ReadFile(dir.File("before.bmp").c_str(), &before));
    ASSERT_TRUE(Dib_ReadFile(dir.File("deleted.bmp").c_str(), &deleted));
    ASSERT_TRUE(Dib_ReadFile(dir.File("redrawn.bmp").c_str(), &redrawn));
    EXPECT_EQ(DifferingPixels(deleted, redrawn), 0u) << "the view after Delete is not the redrawn view";
    EXPECT_GT(DifferingPixels(before, redrawn), before.px.size() / 50) << "half the plate is gone";
}

// View Options "Contour/Criteria Levels" set to "Max Min" from 5 to 15 on the plate whose value is
// x / 5 (0 to 20): the plate left of x = 25 is in the lowest band, right of x = 75 in the highest,
// and between them the 16 bands change colour where the value crosses 5 + k 10 / 16, within a
// pixel and a half of where the value's x falls in the picture.
TEST(ViewPictureState, TypedContourRangeSetsTheBandEdges)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(StillContouredPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("range.prg"), std::ios::binary)
        << "{VN}<A-C><@19000>1<OK>\r\n"
        << "{~2006}<@14003><SP><@18000><~9><@18501><~2><@10501>5<@10502>15<OK>\r\n"
        << "{FCS}<@1152>range.bmp<OK>#OPT(N)\r\n"
        << "#ECHO(picture saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "range.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("picture saved"), std::string::npos) << run.out;
    DibPicture pic;
    ASSERT_TRUE(Dib_ReadFile(dir.File("range.bmp").c_str(), &pic));
    // A row through the plate's top elements (away from the element edges at 25, 50 and 75).
    const int32_t y = pic.height * 2 / 5;
    std::vector<uint32_t> row(pic.px.begin() + static_cast<size_t>(y) * pic.width,
                              pic.px.begin() + static_cast<size_t>(y + 1) * pic.width);
    auto colour = [&](int32_t x) { return row[x] & 0xFFFFFF; };
    const uint32_t white = 0xFFFFFF, black = 0;
    // The plate spans the longest run of pixels that are neither background nor element edges,
    // element edges counted as part of the run; the legend lies apart from it on the right.
    int32_t left = -1, right = -1, bestLeft = -1, bestRight = -2;
    for (int32_t x = 0; x <= pic.width; x++) {
        const bool in = x < pic.width && colour(x) != black;
        if (in && left < 0) left = x;
        if (in) right = x;
        if (!in && left >= 0) {
            if (right - left > bestRight - bestLeft) bestLeft = left, bestRight = right;
            left = -1;
        }
    }
    ASSERT_GT(bestRight - bestLeft, pic.width / 3) << "no plate in the row";
    std::vector<double> edges;  // picture x of each change of colour inside the plate
    // The plate's first two columns hold the axis and the node markers.
    uint32_t last = colour(bestLeft + 2);
    for (int32_t x = bestLeft + 3; x <= bestRight; x++) {
        const uint32_t c = colour(x);
        if (c == white || c == last) continue;
        edges.push_back(x);
        last = c;
    }
    std::string at;
    for (double e : edges) at += " " + std::to_string(static_cast<int>(e));
    ASSERT_EQ(edges.size(), 15u) << "16 bands between 5 and 15:" << at << " from " << bestLeft << " to " << bestRight;
    const double pixelsPerUnit = (bestRight + 1 - bestLeft) / 100.0;
    for (int32_t k = 1; k <= 15; k++) {
        const double value = 5.0 + k * 10.0 / 16.0;
        EXPECT_NEAR(edges[k - 1], bestLeft + 5.0 * value * pixelsPerUnit, 1.5) << "edge " << k;
    }
}

// File Picture Save Desktop writes the screen in full colour: the view window's picture (as File
// Picture Save writes it) stands in it pixel for pixel.
TEST(ViewPictureState, SavedDesktopHoldsTheViewPicture)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(StillContouredPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("desk.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                          << "{FCS}<@1152>view.bmp<OK>#OPT(N)\r\n"
                                                          << "{~1011}<@1152>desk.bmp<OK>#OPT(N)\r\n"
                                                          << "#ECHO(pictures saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "desk.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("pictures saved"), std::string::npos) << run.out;
    DibPicture view, desk;
    ASSERT_TRUE(Dib_ReadFile(dir.File("view.bmp").c_str(), &view));
    ASSERT_TRUE(Dib_ReadFile(dir.File("desk.bmp").c_str(), &desk));
    ASSERT_GE(desk.bitCount, 24) << "the desktop is saved in " << desk.bitCount << " bits";
    ASSERT_GE(desk.width, view.width);
    ASSERT_GE(desk.height, view.height);
    auto at = [](const DibPicture& p, int32_t x, int32_t y) {
        return p.px[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF;
    };
    bool found = false;
    for (int32_t oy = 0; oy + view.height <= desk.height && !found; oy++)
        for (int32_t ox = 0; ox + view.width <= desk.width && !found; ox++) {
            bool same = true;
            for (int32_t y = 0; y < view.height && same; y += 7)
                for (int32_t x = 0; x < view.width && same; x += 5) same = at(desk, ox + x, oy + y) == at(view, x, y);
            found = same;
        }
    EXPECT_TRUE(found) << "the view's picture is not on the saved desktop";
}

// View Autoscale fits what a script made: nodes a script stores far from the plate take the model's
// extents with them, so the view is centred between the plate and them, without a regeneration.
TEST(ViewPictureState, AutoscaleFitsNodesAScriptMade)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(StillContouredPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("far.bas")) << "Sub Main\n"
                                          "    For i = 0 To 4\n"
                                          "        r = zub_NodeCreate(i + 1001, 0, 1, 0, 0, 5000 + i * 100, 7000, 0)\n"
                                          "    Next\n"
                                          "End Sub\n";
    std::ofstream(dir.File("fit.prg"), std::ios::binary) << "#RUN(" << dir.File("far.bas") << ")\r\n"
                                                         << "{~2016}\r\n{FS}\r\n#ECHO(fitted)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "fit.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("fitted"), std::string::npos) << run.out;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    ViewRecord v{};
    const bool read = Db_Header() != nullptr && ScratchModelTest::Get(DBT_VIEW, SET_MAIN, Db_Header()->windowViews[0], &v);
    ModelDirect_Reset();
    Cfb_Reset();
    ASSERT_TRUE(read);
    EXPECT_NEAR(v.center[0], 2700.0, 1.0) << "the view is not centred on the plate and the script's nodes";
    EXPECT_NEAR(v.center[1], 3500.0, 1.0);
}

// A script run from a program file, outside any command, that deletes elements leaves the views as
// View Redraw draws them afterwards.
TEST(ViewPictureState, ElementsAScriptDeletesLeaveThePictureWhenItEnds)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(StillContouredPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("del.bas")) << "Sub Main\n"
                                          "    For i = 1 To 8\n"
                                          "        r = zub_DeleteEntSingle(i, 8)\n"
                                          "    Next\n"
                                          "End Sub\n";
    std::ofstream(dir.File("del.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                         << "#RUN(" << dir.File("del.bas") << ")\r\n"
                                                         << "{FCS}<@1152>deleted.bmp<OK>#OPT(N)\r\n"
                                                         << "{~2001}\r\n{FCS}<@1152>redrawn.bmp<OK>#OPT(N)\r\n"
                                                         << "#ECHO(pictures saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "del.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("pictures saved"), std::string::npos) << run.out;
    DibPicture deleted, redrawn;
    ASSERT_TRUE(Dib_ReadFile(dir.File("deleted.bmp").c_str(), &deleted));
    ASSERT_TRUE(Dib_ReadFile(dir.File("redrawn.bmp").c_str(), &redrawn));
    EXPECT_EQ(DifferingPixels(deleted, redrawn), 0u) << "the view after the script is not the redrawn view";
}

// The built program shows the model as it is after an edit that removes what a view draws: a
// contoured plate half deleted from a program file is drawn, when Delete ends, as View Redraw
// draws it afterwards, and no longer as before the delete.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/gdi/dib.h"
#include "tests/support/animated_plate.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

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

TEST(ViewEditRedraw, DeletedElementsLeaveThePictureWhenDeleteEnds)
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

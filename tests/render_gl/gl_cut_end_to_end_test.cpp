// The built program cuts a rendered block live from a program file: a Section Cut view is
// rendered, Dynamic Cutting Plane is opened three times with the plane at z = 10, 20 and 30, a
// bitmap saved after each; numpy finds the cut at a higher level in each, and the legend and the
// titles in every one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A block of 4 x 4 x 4 hexahedra (40 on a side) with the nodal field f = z; view 1 shows its
// section cut, the plane's normal along Z (toward the viewer).
std::string Block()
{
    return GlE2e_BrickBlock(false, [](int, int, int k) { return 10.0 * k; }) +
           "view 1 title=\"Cut\" output=1 contour=1000 contourstyle=5\n";
}

// Each picture: the cut faces the viewer, so its place shows in its colour: the field's level at
// the plane, uniform over the cut. The contour colours run from magenta (low) through blue, cyan,
// green and yellow to red (high), so the median hue of the cut's pixels (saturated: not black,
// white or grey) falls as the plane moves up.
const char* kGlCutEndToEndCheck = R"(
import colorsys, numpy as np
from PIL import Image
hues = []
for name in ('cut1.bmp', 'cut2.bmp', 'cut3.bmp'):
    im = np.asarray(Image.open(name).convert('RGB')).astype(float) / 255
    h, w, _ = im.shape
    sat = (im.max(axis=2) - im.min(axis=2)) > 0.25
    # The legend's coloured values along the right edge and the titles at the bottom left go over
    # each frame of the cut, as over a full picture.
    assert sat[:, int(w * 0.9):].sum() > 100, (name, 'no legend')
    assert (im[int(h * 0.9):, : int(w * 0.25)].max(axis=2) > 0.5).sum() > 40, (name, 'no titles')
    im = im[:, : int(w * 0.85)]
    px = im.reshape(-1, 3)
    px = px[(px.max(axis=1) - px.min(axis=1)) > 0.25]
    assert len(px) > 50, (name, len(px))
    hues.append(float(np.median([colorsys.rgb_to_hsv(*p)[0] * 360 for p in px[::7]])))
print(hues)
assert hues[0] > hues[1] + 5 and hues[1] > hues[2] + 5, hues
)";

}  // namespace

TEST(GlCutEndToEnd, DynamicCuttingPlaneMovesTheCutInTheSavedPictures)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromText(Block(), dir.File("block.mod")), "");
    // A new window on a copy of view 1, Render and Solid; three openings of the dynamic cut, the
    // plane typed at z = 10, 20 and 30 (the value field 10501, applied as the focus moves on to
    // the scroll bar 20001), each followed by a bitmap.
    std::ofstream(dir.File("gl_cut.prg"), std::ios::binary)
        << "{VN}<A-C><@19000>1<OK>\r\n{~2239}\r\n{~2233}\r\n"
           "{~2061}<@10501>10<@20001><OK>\r\n{FCS}<@1152>cut1.bmp<OK>#OPT(N)\r\n"
           "{~2061}<@10501>20<@20001><OK>\r\n{FCS}<@1152>cut2.bmp<OK>#OPT(N)\r\n"
           "{~2061}<@10501>30<@20001><OK>\r\n{FCS}<@1152>cut3.bmp<OK>#OPT(N)\r\n"
           "#ECHO(cuts saved)\r\n";
    std::ofstream(dir.File("check.py")) << kGlCutEndToEndCheck;
    const TarkoRun run = RunTarko(dir.path, {"block.mod", "-P", "gl_cut.prg"}, temp.path, GlE2e_RunOptions());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("cuts saved"), std::string::npos) << run.out;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

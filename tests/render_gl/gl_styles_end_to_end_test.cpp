// The built program turns "Render" on for a brick block from a program file, steps through the
// quick model styles, saves a bitmap of each and exits cleanly; every bitmap shows the block and
// the filled style's picture differs from the line styles' (seen from the top, Wireframe and
// Hidden show the same lines).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Render on, then Wireframe, Hidden and Solid, each saved as a bitmap.
const char* kGlStylesEndToEndProgram = "{~2239}\r\n"
                                       "{~2231}\r\n{FCS}<@1152>wire.bmp<OK>#OPT(N)\r\n"
                                       "{~2232}\r\n{FCS}<@1152>hidden.bmp<OK>#OPT(N)\r\n"
                                       "{~2233}\r\n{FCS}<@1152>solid.bmp<OK>#OPT(N)\r\n"
                                       "#ECHO(styles saved)\r\n";

// Per bitmap: the share of pixels unlike the corner (the background), and a digest.
const char* kGlStylesEndToEndCheck = R"(
from PIL import Image
import hashlib
for name in ('wire.bmp', 'hidden.bmp', 'solid.bmp'):
    im = Image.open(name).convert('RGB')
    px = im.load()
    w, h = im.size
    bg = px[0, 0]
    drawn = sum(1 for y in range(0, h, 2) for x in range(0, w, 2) if px[x, y] != bg)
    print(name, drawn / ((w // 2) * (h // 2)), hashlib.md5(im.tobytes()).hexdigest())
)";

}  // namespace

TEST(GlStylesEndToEnd, RenderedStylesAreSavedAndTheProgramExitsClean)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("brick_2x2x2.txt", dir.File("block.mod")), "");
    std::ofstream(dir.File("gl_styles.prg"), std::ios::binary) << kGlStylesEndToEndProgram;
    std::ofstream(dir.File("check.py")) << kGlStylesEndToEndCheck;
    // In sanitizer builds the leak check is off for this child: Mesa's renderer state lives until the
    // process ends and is allocated from the OpenGL module, unloaded by then, so no suppression by
    // library name can match it. Every other check of the sanitizers stays on.
    TarkoRunOptions options;
    options.env.push_back({"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"});
    options.env.push_back({"LP_NUM_THREADS", "0"});
    const TarkoRun run = RunTarko(dir.path, {"block.mod", "-P", "gl_styles.prg"}, temp.path, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("styles saved"), std::string::npos) << run.out;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    ASSERT_EQ(check.status, 0) << check.err;
    std::istringstream in(check.out);
    std::string name, digest;
    double drawn = 0;
    std::map<std::string, std::pair<double, std::string>> got;
    while (in >> name >> drawn >> digest) got[name] = {drawn, digest};
    ASSERT_EQ(got.size(), 3u) << check.out;
    for (const auto& [file, d] : got) EXPECT_GT(d.first, 0.001) << file << " shows no model";
    EXPECT_GT(got["solid.bmp"].first, 10 * got["wire.bmp"].first) << check.out;  // filled, not lines
    EXPECT_NE(got["solid.bmp"].second, got["hidden.bmp"].second);
}

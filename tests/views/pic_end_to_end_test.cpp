// The built program saves the active view from a program file as a bitmap, a Windows metafile, a
// placeable metafile and a JPEG: PIL reads the bitmap, the JPEG stays close to it, the placeable
// header holds the client size scaled to 16000 with its checksum, our metafile player and the
// outside converter draw the metafiles close to the bitmap, and no temporary file is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kProgram =
    "{FCS}<@1152>view.bmp<OK>#OPT(N)\r\n"
    "{FCS}<@1152>view.wmf<@1136><DOWN><OK>\r\n"
    "{FCS}<@1152>placed.wmf<@1136><DOWN><DOWN><OK>\r\n"
    "{FCS}<@1152>view.jpg<@1136><DOWN><DOWN><DOWN><OK>\r\n"
    "#ECHO(pictures saved)\r\n";

// Checks run by the outside readers; each prints "ok" or what failed.
const char* kCheck = R"(
import struct, sys
from PIL import Image, ImageChops, ImageStat
bmp = Image.open('view.bmp').convert('RGB')
w, h = bmp.size
jpg = Image.open('view.jpg').convert('RGB')
assert jpg.size == bmp.size, ('jpeg size', jpg.size)
jd = sum(ImageStat.Stat(ImageChops.difference(jpg, bmp)).mean) / 3
assert jd < 4, ('jpeg differs', jd)
data = open('placed.wmf', 'rb').read()
key, hmf, l, t, r, b, inch, res, check = struct.unpack('<IHhhhhHIH', data[:22])
x = 0
for word in struct.unpack('<10H', data[:20]):
    x ^= word
s = 16000 // max(w, h)
assert (key, hmf, l, t, r, b, inch, res) == (0x9AC6CDD7, 0, 0, 0, w * s, h * s, 1400, 0), (r, b, w, h)
assert check == x, ('checksum', check, x)
mtype, hsize, ver, size = struct.unpack('<HHHI', data[22:32])
assert hsize == 9 and len(data) == 22 + 2 * size, ('metafile header', hsize, size, len(data))
plain = open('view.wmf', 'rb').read()
assert plain == data[22:], 'the placeable file holds the same metafile'
# The outside converter's picture of the placeable metafile, against the bitmap at 1/16.
drawn = Image.open('placed.png').convert('L').resize(bmp.size)
grey = bmp.convert('L')
small = (max(1, w // 16), max(1, h // 16))
d = ImageStat.Stat(ImageChops.difference(grey.resize(small, Image.BOX), drawn.resize(small, Image.BOX))).mean[0]
empty = ImageStat.Stat(ImageChops.difference(grey.resize(small, Image.BOX), Image.new('L', small, 0))).mean[0]
assert d < 0.6 * empty, ('converter picture differs', d, empty)
print('ok')
)";

}  // namespace

TEST(PicEndToEnd, ProgramFileSavesBitmapMetafilesAndJpeg)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("pic.prg"), std::ios::binary) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "pic.prg"}, temp.path);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("pictures saved"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // The temporary metafile and bitmap are gone.
    EXPECT_TRUE(std::filesystem::is_empty(temp.path));

    const TarkoRun png = RunBuiltProgram("/usr/bin/wmf2gd", dir.path,
                                         {"--maxwidth=2000", "--maxheight=2000", "--maxpect", "-o", "placed.png", "placed.wmf"});
    ASSERT_EQ(png.status, 0) << png.err;
    std::ofstream(dir.File("check.py")) << kCheck;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(check.out, "ok\n") << check.out << check.err;

    // Our player draws the plain metafile onto a raster of the window's size like the bitmap.
    DibPicture bmp;
    ASSERT_TRUE(Dib_ReadFile(dir.File("view.bmp").c_str(), &bmp));
    HMETAFILE mf = GetMetaFile(dir.File("view.wmf").c_str());
    ASSERT_NE(mf, nullptr);
    HDC dc = Dc_CreateRaster(bmp.width, bmp.height);
    // The metafile sets its window extent; the player's viewport is the whole raster.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, bmp.width, bmp.height, nullptr);
    ASSERT_TRUE(PlayMetaFile(dc, mf));
    int w = 0, h = 0;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    ASSERT_EQ(w, bmp.width);
    ASSERT_EQ(h, bmp.height);
    size_t differ = 0;
    for (size_t i = 0; i < bmp.px.size(); i++) differ += (px[i] & 0xFFFFFF) != (bmp.px[i] & 0xFFFFFF);
    // Scaled text and the one-pixel frame come out slightly apart; the drawing itself matches.
    EXPECT_LT(differ, bmp.px.size() / 20) << differ << " of " << bmp.px.size();
    DeleteMetaFile(mf);
    DeleteDC(dc);
}

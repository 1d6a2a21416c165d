// The built program prints from a program file into print files: the active view as a bitmap
// (as it is, and with black and white swapped) and drawn again at printer resolution, a
// run-length bitmap made by ImageMagick, a placeable metafile, the messages, the desktop and the
// layout of two view windows. The pages are read back as PNG files and judged against the
// pictures they came from; a truncated bitmap prints nothing and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPicPrintEndToEndProgram =
    "{FCS}<@1152>view.bmp<OK>#OPT(N)\r\n"
    "{FCS}<@1152>placed.wmf<@1136><DOWN><DOWN><OK>\r\n"
    "{~1007}<@12500><PUSH><@13004><OFF><OK><@14001><ON><@14101><ON><@13001><ON><OK><@1152>screen.prt<OK>\r\n"
    "{~1007}<@14002><ON><@14101><ON><@13001><ON><OK><@1152>printer.prt<OK>\r\n"
    "{~1007}<@14002><ON><@14101><ON><@13001><ON><OK><@1152>again.prt<OK>\r\n"
    "{~1007}<@14001><ON><@14103><ON><@13001><ON><OK><@1152>rle.prt<OK><@1152>rle8.bmp<OK>\r\n"
    "{~1007}<@14002><ON><@14103><ON><@13001><ON><OK><@1152>meta.prt<OK><@1152>placed.wmf<OK>\r\n"
    "{~1007}<@14105><ON><@13001><ON><OK><@1152>msgs.prt<OK>\r\n"
    "{~1007}<@14001><ON><@14102><ON><@13001><ON><OK><@1152>desk.prt<OK>\r\n"
    "{~1007}<@12500><PUSH><@13004><ON><OK><@14001><ON><@14101><ON><@13001><ON><OK><@1152>swap.prt<OK>\r\n"
    "{VN}<A-C><@19000>1<OK>\r\n"
    "{~1007}<@14002><ON><@14104><ON><@13001><ON><OK><@1152>layout.prt<OK>\r\n"
    "#ECHO(printed)\r\n";

// Each page is the printable area of a US letter page at 600 dpi. The picture is found as the box of what is not
// white, and compared at a small size with the picture it was made from.
const char* kPicPrintEndToEndCheck = R"(
import numpy as np
from PIL import Image
def page(name):
    im = Image.open(name + '.prt-001.png').convert('RGB')
    assert im.size == (4900, 6400), (name, im.size)
    return im
def inked(im):
    a = np.asarray(im.convert('L'))
    ys, xs = np.nonzero(a < 250)
    assert len(xs) > 0, 'blank page'
    return im.crop((xs.min(), ys.min(), xs.max() + 1, ys.max() + 1))
def close(a, b, bound, what):
    size = (64, 64)
    x = np.asarray(a.convert('RGB').resize(size, Image.BOX), dtype=float)
    y = np.asarray(b.convert('RGB').resize(size, Image.BOX), dtype=float)
    d = np.abs(x - y).mean()
    assert d < bound, (what, d)
view = Image.open('view.bmp')
w, h = view.size
screen = inked(page('screen'))
assert abs(screen.size[0] / screen.size[1] - w / h) < 0.02, ('aspect', screen.size, view.size)
close(screen, view, 6, 'screen print')
printer = page('printer')
assert np.array_equal(np.asarray(printer), np.asarray(page('again'))), 'printing twice differs'
drawn = inked(printer)
assert abs(drawn.size[0] / drawn.size[1] - w / h) < 0.05, ('printer aspect', drawn.size, view.size)
import struct
assert struct.unpack('<HI', open('rle8.bmp', 'rb').read()[28:34]) == (8, 1), 'ImageMagick wrote no RLE8 bitmap'
close(inked(page('rle')), Image.open('rle8.bmp'), 6, 'run-length bitmap')
inked(page('meta'))
text = np.asarray(page('msgs').convert('L'))
assert (text < 128).sum() > 200, 'no text on the messages page'
desk = inked(page('desk'))
assert desk.size[0] > desk.size[1], ('the desktop is wider than high', desk.size)
# Swap Black and White: the view's black background comes out white.
dark = lambda name: (np.asarray(page(name).convert('L')) < 64).sum()
assert dark('screen') > 10 * dark('swap'), ('swapped page still dark', dark('screen'), dark('swap'))
layout = page('layout')
inked(layout)
assert not np.array_equal(np.asarray(layout), np.asarray(printer)), 'the layout page shows one view only'
print('ok')
)";

}  // namespace

TEST(PicPrintEndToEnd, ProgramFilePrintsViewsFilesAndMessagesToPages)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    // An 8-bit run-length bitmap as another program writes it.
    const TarkoRun magick =
        RunBuiltProgram("/usr/bin/convert", dir.path,
                        {"-size", "120x80", "gradient:red-blue", "-colors", "16", "-compress", "RLE", "BMP3:rle8.bmp"});
    ASSERT_EQ(magick.status, 0) << magick.err;
    std::ofstream(dir.File("print.prg"), std::ios::binary) << kPicPrintEndToEndProgram;
    TarkoRunOptions options;
    options.env = {{"TMPDIR", temp.path}};
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "print.prg"}, temp.path, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("printed"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // The temporary copy of the placeable metafile is gone.
    EXPECT_TRUE(std::filesystem::is_empty(temp.path));
    std::ofstream(dir.File("check.py")) << kPicPrintEndToEndCheck;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(check.out, "ok\n") << check.out << check.err;
}

// A bitmap cut short, and a metafile that is neither kind: each gives its message and no page.
TEST(PicPrintEndToEnd, DamagedFilesPrintNothing)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    const TarkoRun magick =
        RunBuiltProgram("/usr/bin/convert", dir.path,
                        {"-size", "64x48", "gradient:red-blue", "-colors", "16", "-compress", "RLE", "BMP3:whole.bmp"});
    ASSERT_EQ(magick.status, 0) << magick.err;
    const auto size = std::filesystem::file_size(dir.File("whole.bmp"));
    std::filesystem::copy_file(dir.File("whole.bmp"), dir.File("cut.bmp"));
    std::filesystem::resize_file(dir.File("cut.bmp"), size / 2);
    std::ofstream(dir.File("bad.wmf"), std::ios::binary) << std::string(64, 'x');
    std::ofstream(dir.File("bad.prg"), std::ios::binary)
        << "{~1007}<@14001><ON><@14103><ON><@13001><ON><OK><@1152>cut.prt<OK><@1152>cut.bmp<OK>#OPT(PUSH)\r\n"
           "{~1007}<@14002><ON><@14103><ON><@13001><ON><OK><@1152>bad.prt<OK><@1152>bad.wmf<OK>#OPT(PUSH)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "bad.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("cut.bmp is not a valid Bitmap."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("bad.wmf is not a valid Metafile, or it could not be loaded."), std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("cut.prt-001.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.prt-001.png")));
}

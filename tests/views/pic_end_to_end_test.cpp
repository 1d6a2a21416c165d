// The built program saves the active view from a program file as a bitmap, a Windows metafile, a
// placeable metafile and a JPEG: PIL reads the bitmap, the JPEG stays close to it, the placeable
// header holds the client size scaled to 16000 with its checksum, our metafile player and the
// outside converter draw the metafiles close to the bitmap, and no temporary file is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "tests/support/animated_plate.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kProgram = "{FCS}<@1152>view.bmp<OK>#OPT(N)\r\n"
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
# The outside converter's picture of the placeable metafile, against the bitmap at 1/16. The
# converter draws text bolder, and the rulers' labels are a good part of this picture.
drawn = Image.open('placed.png').convert('L').resize(bmp.size)
grey = bmp.convert('L')
small = (max(1, w // 16), max(1, h // 16))
d = ImageStat.Stat(ImageChops.difference(grey.resize(small, Image.BOX), drawn.resize(small, Image.BOX))).mean[0]
empty = ImageStat.Stat(ImageChops.difference(grey.resize(small, Image.BOX), Image.new('L', small, 0))).mean[0]
assert d < 0.75 * empty, ('converter picture differs', d, empty)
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

    const TarkoRun png =
        RunBuiltProgram("/usr/bin/wmf2gd", dir.path,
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

// A copy of the animated view in a new window is drawn frame by frame; saved as an animation
// bitmap file its frames carry the numbers 1 to n and the count n, and as a series each frame is
// a bitmap of its own, the frames showing different pictures.
TEST(PicEndToEnd, AnimatedViewSavesFramesAsAnimationFileAndSeries)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(AnimatedPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("anim.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                             "{FCS}<@1152>frames.bmp<OK>\r\n"
                                                             "{FCS}<@1152>ser.bmp<@1136><DOWN><OK>\r\n"
                                                             "#ECHO(frames saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "anim.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("frames saved"), std::string::npos) << run.out;

    std::ifstream in(dir.File("frames.bmp"), std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    int frames = 0;
    while (at + 14 <= file.size()) {
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, file.data() + at, sizeof fh);
        EXPECT_EQ(fh.bfType, BMP_TYPE_AN);
        EXPECT_EQ(fh.bfReserved1, frames + 1);
        frames++;
        ASSERT_GT(uint32_t(fh.bfSize), 14u);
        at += fh.bfSize;
    }
    EXPECT_EQ(at, file.size());
    ASSERT_GE(frames, 2);
    std::vector<std::vector<uint32_t>> pictures;
    for (int i = 0; i < frames; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "ser%04d%d.bmp", 0, i);  // 1-digit count: "ser" + "0000" + i
        DibPicture pic;
        ASSERT_TRUE(Dib_ReadFile(dir.File(name).c_str(), &pic)) << name;
        pictures.push_back(pic.px);
        BITMAPFILEHEADER fh;
        std::ifstream(dir.File(name), std::ios::binary).read(reinterpret_cast<char*>(&fh), sizeof fh);
        EXPECT_EQ(fh.bfReserved2, 0);
    }
    EXPECT_NE(pictures.front(), pictures.back());
}

// The Animation Control dialog from a program file: Slower twice from 100 stores 150, the next
// opening starts from it and Faster stores 125, and Cancel after typing 900 keeps 125; the view
// it was copied from keeps its own delay.
TEST(PicEndToEnd, AnimationControlStoresTheDelayAndCancelRestoresIt)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(AnimatedPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("control.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                                "{~2007}<@10501>100<A-S><A-S><OK>\r\n"
                                                                "{~2007}<A-F><OK>\r\n"
                                                                "{~2007}<@10501>900<Esc>\r\n"
                                                                "{FS}\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "control.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    std::vector<int32_t> delays;
    for (int32_t id = 1; id <= 4; id++) {
        ViewRecord v;
        int32_t key = id;
        if (Db_Read(key, &v)) delays.push_back(static_cast<uint16_t>(v.anim_delay));
    }
    ModelDirect_Reset();
    Cfb_Reset();
    // View 1 of the fixture, the start-up view and the copy made by the program.
    ASSERT_EQ(delays.size(), 3u);
    EXPECT_NE(delays[0], 125);
    EXPECT_EQ(delays[2], 125) << delays[0] << " " << delays[1];
}

// An Animate-MultiSet view through GDI has a frame for each of its output sets, as many as
// there are (six here, beyond the view's default frame count).
TEST(PicEndToEnd, MultiSetViewSavesAFrameForEverySet)
{
    TempFolder dir;
    std::string text = AnimatedPlate();
    text.replace(text.rfind("deformstyle=2"), 13, "deformstyle=3");
    std::string sets;
    char line[120];
    for (int set = 2; set <= 6; set++) {
        std::snprintf(line, sizeof line, "outputset %d title=\"Static %d\"\n", set, set);
        sets += line;
        for (int vector = 1; vector <= 2; vector++) {
            std::snprintf(line, sizeof line, "outputvector %d %d 1 nodal title=\"V%d\"\n", set, vector, vector);
            sets += line;
            for (int n = 1; n <= 25; n++) {
                std::snprintf(line, sizeof line, "outputvalue %d %d %d %g\n", set, vector, n, 5.0 * set * ((n - 1) % 5));
                sets += line;
            }
        }
    }
    text.insert(text.rfind("view 1 "), sets);
    ASSERT_EQ(BuildModelFromText(text, dir.File("sets.mod")), "");
    std::ofstream(dir.File("anim.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                             "{FCS}<@1152>ser.bmp<@1136><DOWN><OK>\r\n"
                                                             "#ECHO(frames saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"sets.mod", "-P", "anim.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* name : {"ser00000.bmp", "ser00005.bmp"})
        EXPECT_TRUE(std::ifstream(dir.File(name)).good()) << name << " missing";
    EXPECT_FALSE(std::ifstream(dir.File("ser00006.bmp")).good()) << "a frame beyond the last set";
}

// Saved as AVI, the chooser is followed by the Video Compression dialog, whose OK button has no
// hot key: the program's next line answers it (Motion JPEG), the run ends with status 0 and
// ffprobe finds one video stream holding the animation's frames at the window's size.
TEST(PicEndToEnd, AnimatedViewSavesAnAviThroughTheCompressionDialog)
{
    if (!std::ifstream("/usr/bin/ffprobe").good()) GTEST_SKIP() << "ffmpeg is not installed (tools/setup.sh)";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(AnimatedPlate(), dir.File("plate.mod")), "");
    std::ofstream(dir.File("avi.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                            "{FCS}<@1152>seq.bmp<@1136><DOWN><OK>\r\n"
                                                            "{FCS}<@1152>movie.avi<@1136><DOWN><DOWN><OK>\r\n"
                                                            "<@23952><SP><OK>\r\n"
                                                            "#ECHO(video saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "avi.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("video saved"), std::string::npos) << run.out;

    // The series' frames give the size of the video and its count: the view's animation runs
    // there and back, so the video holds each frame but the last twice.
    int frames = 0;
    DibPicture pic;
    for (;; frames++) {
        char name[32];
        std::snprintf(name, sizeof name, "seq0000%d.bmp", frames);
        DibPicture p;
        if (!Dib_ReadFile(dir.File(name).c_str(), &p)) break;
        if (frames == 0) pic = p;
    }
    ASSERT_GE(frames, 2);
    const TarkoRun probe = RunBuiltProgram("/usr/bin/ffprobe", dir.path,
                                           {"-v", "error", "-count_frames", "-show_entries",
                                            "stream=codec_type,codec_name,nb_read_frames,width,height", "-of",
                                            "csv=p=0", dir.File("movie.avi")});
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_EQ(probe.out, "mjpeg,video," + std::to_string(pic.width) + "," + std::to_string(pic.height) + "," +
                             std::to_string(2 * frames - 1) + "\n");
}

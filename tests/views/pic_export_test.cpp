// Picture export: placeable headers, series names, colour adjustments, the headers of bitmap and
// animation bitmap files, and files judged by outside readers (PIL and ImageMagick for bitmaps,
// ffprobe and ffmpeg for AVI videos, full frames and Motion JPEG).
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "tests/support/tarko_child.h"
#include "views/pic_export.h"
#include "views/view_settings.h"

namespace {

// Exports small generated bitmaps and checks the results in memory and on disk. Bands and Frames
// make the source pictures, and Pixels and PicExportRgb turn them into the raw RGB bytes that the
// outside decoders also deliver, so pictures can be compared byte by byte. Files go to a temporary
// folder, are written by the Pic_ functions and are then read back by the test itself, by the DIB
// reader or by an outside program. The video tests are skipped where ffprobe is not installed.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A bitmap of four colour bands (black, white, red, blue) with a white diagonal line.
HBITMAP Bands(int w, int h, COLORREF tint = RGB(255, 0, 0))
{
    // Compatible with a window's raster (a memory context alone would give a one-bit bitmap).
    HDC screen = Dc_CreateRaster(1, 1);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    const COLORREF colors[4] = {RGB(0, 0, 0), RGB(255, 255, 255), tint, RGB(0, 0, 255)};
    // Multiplying before dividing makes neighbouring bands share an edge and the last one end at
    // the width: for 37 pixels the edges are 0, 9, 18, 27 and 37.
    for (int i = 0; i < 4; i++) Dc_FillSolid(dc, i * w / 4, 0, (i + 1) * w / 4, h, colors[i]);
    Dc_SolidLine(dc, 0, 0, w, h, RGB(255, 255, 255));
    // The bitmap has to leave the context before it is handed out, since GDI does not delete a
    // bitmap that is still selected. The caller owns it and frees it with DeleteObject.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

std::vector<uint32_t> Pixels(HBITMAP bmp)
{
    BITMAP bm{};
    GetObject(bmp, sizeof bm, &bm);
    // One 32-bit value per pixel is assumed here and in the byte count below, so a one-bit bitmap
    // must not be passed in.
    std::vector<uint32_t> px(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    GetBitmapBits(bmp, static_cast<LONG>(px.size() * 4), px.data());
    return px;
}

// Raw RGB bytes of a picture as an outside reader decodes it ("pil" or "magick").
std::vector<uint8_t> OutsideRgb(const TempFolder& dir, const std::string& file, const std::string& reader)
{
    // The reader's name is part of the output name, so both readers can decode the same file
    // without overwriting each other.
    const std::string out = dir.File(file + "." + reader + ".rgb");
    TarkoRun run;
    if (reader == "pil") {
        run = RunBuiltProgram("/usr/bin/python3", dir.path,
                              {"-c",
                               "import sys; from PIL import Image; "
                               "open(sys.argv[2],'wb').write(Image.open(sys.argv[1]).convert('RGB').tobytes())",
                               dir.File(file), out});
    } else {
        run = RunBuiltProgram("/usr/bin/convert", dir.path, {dir.File(file), "-depth", "8", "rgb:" + out});
    }
    // ASSERT_ macros need a void function, so a failed run is only noted and the function goes on;
    // if no output was made, ReadAll returns an empty vector and the caller's comparison fails as
    // well.
    EXPECT_EQ(run.status, 0) << reader << " " << file << "\n" << run.err;
    return ReadAll(out);
}

std::vector<uint8_t> PicExportRgb(const std::vector<uint32_t>& px)
{
    std::vector<uint8_t> rgb;
    for (uint32_t c : px) {
        // Red is the lowest byte of a pixel, and the top byte is dropped: 0x00204080 becomes 0x80,
        // 0x40, 0x20.
        rgb.push_back(static_cast<uint8_t>(c & 0xFF));
        rgb.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
        rgb.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
    }
    return rgb;
}

// Window, drawing, settings and message state are global, so they are reset before each test. The
// full-disk test reads the count of printed errors, which must not include those of an earlier
// test.
class PicExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win_Reset();
        Dc_Reset();
        View_ResetSettings();
        Msg_Reset();
    }
    void TearDown() override { Dc_Reset(); }
};

TEST_F(PicExport, PlaceableHeaderScalesTheLargerSideTo16000)
{
    struct Case {
        int32_t w, h, right, bottom;
    } cases[] = {
        {400, 300, 16000, 12000}, {300, 300, 15900, 15900}, {300, 400, 12000, 16000}, {1241, 917, 14892, 11004}};
    for (const Case& c : cases) {
        const PLACEABLEMETAHEADER h = Pic_PlaceableHeader(c.w, c.h);
        EXPECT_EQ(h.key, PLACEABLE_KEY);
        EXPECT_EQ(h.left, 0);
        EXPECT_EQ(h.top, 0);
        EXPECT_EQ(h.right, c.right) << c.w << "x" << c.h;
        EXPECT_EQ(h.bottom, c.bottom) << c.w << "x" << c.h;
        EXPECT_EQ(h.inch, 1400);
        // The header is 22 bytes, or 11 words, and the last word is the XOR of the ten before it.
        // The copy depends on the structure being packed without padding.
        uint16_t words[11];
        std::memcpy(words, &h, sizeof words);
        uint16_t x = 0;
        for (int i = 0; i < 10; i++) x ^= words[i];
        EXPECT_EQ(words[10], x);
    }
}

TEST_F(PicExport, SeriesNamesKeepEightCharactersWithTheFrameNumber)
{
    struct Case {
        const char* base;
        int32_t index, count;
        // The number fills the name up to eight characters but has at least as many digits as the
        // count, and the base is cut to make room: with 12 frames LONGNAME keeps six letters, with
        // 999 "frames" keeps five. Four-digit counts get no name. The dot in the folder "a.b" must
        // not be taken for the start of the extension.
        const char* name;  // null: no name
    } cases[] = {
        {"/data/ANIM.BMP", 0, 12, "/data/ANIM0000.BMP"},
        {"/data/ANIM.BMP", 11, 12, "/data/ANIM0011.BMP"},
        {"LONGNAME.BMP", 0, 12, "LONGNA00.BMP"},
        {"LONGNAME.BMP", 11, 12, "LONGNA11.BMP"},
        {"a.b/x.bmp", 5, 9, "a.b/x0000005.bmp"},
        {"frames", 120, 999, "frame120"},
        {"ANIM.BMP", 0, 1000, nullptr},
        {"ANIM.BMP", 1000, 999, nullptr},
    };
    for (const Case& c : cases) {
        char out[260] = "";
        const bool ok = Pic_SeriesName(c.base, c.index, c.count, out, sizeof out);
        EXPECT_EQ(ok, c.name != nullptr) << c.base << " " << c.index;
        if (c.name) {
            EXPECT_STREQ(out, c.name);
        }
    }
}

TEST_F(PicExport, MonochromeAndSwapRewriteTheColourTable)
{
    HBITMAP bmp = Bands(16, 8);
    PicDib plain;
    ASSERT_TRUE(Pic_BitmapToDibDepth(bmp, 0, false, 8, &plain));
    ASSERT_EQ(Pic_DibColorCount(plain.data()), 256);
    EXPECT_EQ(Pic_DibColorTableSize(plain.data()), 1024);
    struct Case {
        bool swap, mono;
        uint8_t entry0, entryLast;  // grey level of entries 0 and 255 (all three channels)
    } cases[] = {{false, true, 0, 255}, {true, true, 255, 0}};
    for (const Case& c : cases) {
        PicDib dib = plain;
        Pic_AdjustDibColors(&dib, c.swap, c.mono);
        const RGBQUAD* t = reinterpret_cast<const RGBQUAD*>(dib.data() + 40);
        for (int i : {0, 1, 128, 255}) {
            // Monochrome leaves two values in the table: entry 0 takes one and the other sampled
            // entries take the opposite one, whatever colour they had. The swap exchanges the two.
            const uint8_t want = i == 0 ? c.entry0 : c.entryLast;
            EXPECT_EQ(t[i].rgbRed, want) << i;
            EXPECT_EQ(t[i].rgbGreen, want) << i;
            EXPECT_EQ(t[i].rgbBlue, want) << i;
        }
        // The pixels start after the 40-byte header and 256 * 4 = 1024 bytes of table. They must
        // stay as they were, because only the table is rewritten.
        EXPECT_TRUE(std::equal(dib.begin() + 40 + 1024, dib.end(), plain.begin() + 40 + 1024));
    }
    // Swap alone exchanges only pure black and pure white.
    PicDib swapped = plain;
    Pic_AdjustDibColors(&swapped, true, false);
    const RGBQUAD* a = reinterpret_cast<const RGBQUAD*>(plain.data() + 40);
    const RGBQUAD* b = reinterpret_cast<const RGBQUAD*>(swapped.data() + 40);
    for (int i = 0; i < 256; i++) {
        const bool black = a[i].rgbRed == 0 && a[i].rgbGreen == 0 && a[i].rgbBlue == 0;
        const bool white = a[i].rgbRed == 255 && a[i].rgbGreen == 255 && a[i].rgbBlue == 255;
        // An entry has to be wholly black or wholly white to change; pure red (255, 0, 0) keeps
        // its red of 255.
        const uint8_t r = black ? 255 : white ? 0 : a[i].rgbRed;
        EXPECT_EQ(b[i].rgbRed, r) << i;
    }
    // A 24-bit DIB has no table and is left as it is.
    PicDib full;
    ASSERT_TRUE(Pic_BitmapToDibDepth(bmp, 0, false, 24, &full));
    PicDib same = full;
    Pic_AdjustDibColors(&same, true, true);
    EXPECT_EQ(same, full);
    DeleteObject(bmp);
}

TEST_F(PicExport, BitmapFilesAreReadByOutsideReaders)
{
    TempFolder dir;
    HBITMAP bmp = Bands(37, 21);  // odd sizes exercise row padding and run ends
    const std::vector<uint8_t> source = PicExportRgb(Pixels(bmp));
    HBITMAP mono = CreateBitmap(37, 21, 1, 1, nullptr);
    {
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, mono);
        // A bitmap created without initial bits has undefined contents, so it is painted
        // completely: white first, then the left 18 of 37 columns black.
        PatBlt(dc, 0, 0, 37, 21, WHITENESS);
        Dc_FillSolid(dc, 0, 0, 18, 21, RGB(0, 0, 0));
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    struct Case {
        const char* file;
        HBITMAP bitmap;
        int32_t depth;
        bool compress;
        DWORD compression;
        bool exact;  // the colours survive the depth (24 bits, black and white)
    } cases[] = {
        {"full.bmp", bmp, 24, true, BI_RGB, true},  // 24 bits are never compressed
        {"rle8.bmp", bmp, 8, true, BI_RLE8, false},   {"rle4.bmp", bmp, 4, true, BI_RLE4, false},
        {"plain8.bmp", bmp, 8, false, BI_RGB, false}, {"mono.bmp", mono, 1, true, BI_RGB, true},
    };
    for (const Case& c : cases) {
        PicDib dib;
        ASSERT_TRUE(Pic_BitmapToDibDepth(c.bitmap, 0, c.compress, c.depth, &dib)) << c.file;
        BITMAPINFOHEADER h;
        std::memcpy(&h, dib.data(), sizeof h);
        EXPECT_EQ(h.biBitCount, c.depth) << c.file;
        EXPECT_EQ(h.biCompression, c.compression) << c.file;
        // This also requires biSizeImage to be filled in for uncompressed pictures, where the
        // format itself would allow zero.
        EXPECT_EQ(dib.size(), 40u + Pic_DibColorTableSize(&h) + h.biSizeImage) << c.file;
        ASSERT_TRUE(Pic_WriteDib(dir.File(c.file).c_str(), dib, 0, 0, nullptr));
        const std::vector<uint8_t> file = ReadAll(dir.File(c.file));
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, file.data(), sizeof fh);
        EXPECT_EQ(fh.bfType, BMP_TYPE_BM);
        EXPECT_EQ(fh.bfReserved1, 0);
        EXPECT_EQ(fh.bfReserved2, 0);
        EXPECT_EQ(uint32_t(fh.bfSize), file.size());
        // The pixel offset moves with the colour table: 14 + 40 + 1024 = 1078 for 8 bits, and 54
        // for 24 bits, which have no table.
        EXPECT_EQ(uint32_t(fh.bfOffBits), 14u + 40u + Pic_DibColorTableSize(&h));

        DibPicture ours;
        ASSERT_TRUE(Dib_ReadFile(dir.File(c.file).c_str(), &ours)) << c.file;
        const std::vector<uint8_t> want = PicExportRgb(ours.px);
        // At 8 and 4 bits the colours may be reduced, so there the outside readers are held
        // against our own reader instead of the source. The mono picture is left out because the
        // source bytes belong to the other bitmap.
        if (c.exact && c.bitmap == bmp) {
            EXPECT_EQ(want, source) << c.file;
        }
        for (const char* reader : {"pil", "magick"})
            EXPECT_EQ(OutsideRgb(dir, c.file, reader), want) << reader << " " << c.file;
    }
    DeleteObject(bmp);
    DeleteObject(mono);
}

// Owns its bitmaps and deletes them in the destructor, so it must not be copied. View only lends a
// pointer into the vector: the Frames object has to outlive the PicFrames, and the vector must not
// change meanwhile.
struct Frames {
    std::vector<HBITMAP> bitmaps;
    Frames(int n, int w, int h)
    {
        // The third band differs from frame to frame, (0, 200, 90) in frame 0 and (120, 110, 90)
        // in frame 3, so frames in the wrong order are noticed.
        for (int i = 0; i < n; i++) bitmaps.push_back(Bands(w, h, RGB(40 * i, 200 - 30 * i, 90)));
    }
    ~Frames()
    {
        for (HBITMAP b : bitmaps) DeleteObject(b);
    }
    PicFrames View(bool fullCycle) const
    {
        PicFrames f{};
        f.frames = bitmaps.data();
        f.count = static_cast<int32_t>(bitmaps.size());
        f.fullCycle = fullCycle;
        return f;
    }
};

TEST_F(PicExport, AnimationFileNumbersItsFramesAndSeriesStopsAtADeclinedFile)
{
    TempFolder dir;
    Frames frames(4, 20, 10);
    const std::string anim = dir.File("anim.bmp");
    ASSERT_TRUE(Pic_WriteFrames(anim.c_str(), frames.View(false), false));
    const std::vector<uint8_t> file = ReadAll(anim);
    size_t at = 0;
    for (int n = 1; n <= 4; n++) {
        // Each frame is a complete bitmap with its own file header, and bfSize leads to the next
        // one. The check keeps the two header copies inside the file.
        ASSERT_LE(at + 14 + 40, file.size());
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, file.data() + at, sizeof fh);
        BITMAPINFOHEADER h;
        std::memcpy(&h, file.data() + at + 14, sizeof h);
        EXPECT_EQ(fh.bfType, BMP_TYPE_AN) << n;
        EXPECT_EQ(fh.bfReserved1, n);
        EXPECT_EQ(fh.bfReserved2, 4);
        EXPECT_EQ(uint32_t(fh.bfOffBits), 14u + 40u + Pic_DibColorTableSize(&h));
        EXPECT_EQ(h.biWidth, 20);
        at += fh.bfSize;
    }
    EXPECT_EQ(at, file.size());

    // Frame 1 of the series exists and the question is answered No: frame 0 is written, the
    // existing file is kept and the series ends there.
    std::ofstream(dir.File("SER00001.BMP")) << "keep";
    const std::string series = dir.File("SER.BMP");
    // Stopping at the declined file still counts as success, as frame 0 was written.
    EXPECT_TRUE(Pic_WriteFrames(series.c_str(), frames.View(false), true));
    DibPicture pic;
    EXPECT_TRUE(Dib_ReadFile(dir.File("SER00000.BMP").c_str(), &pic));
    EXPECT_EQ(ReadAll(dir.File("SER00001.BMP")).size(), 4u);
    EXPECT_FALSE(std::ifstream(dir.File("SER00002.BMP")).good());
}

// ffprobe's count of frames and the stream's rate, codec and size.
std::string Probe(const TempFolder& dir, const std::string& file)
{
    // With -count_frames ffprobe decodes the stream and counts, so the number does not rest on the
    // file's headers. The fields come out in ffprobe's own order and not as asked for: codec name,
    // type, width, height, rate, count.
    const TarkoRun run = RunBuiltProgram("/usr/bin/ffprobe", dir.path,
                                         {"-v", "error", "-count_frames", "-select_streams", "v", "-show_entries",
                                          "stream=codec_type,codec_name,r_frame_rate,nb_read_frames,width,height",
                                          "-of", "csv=p=0", dir.File(file)});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// The frames ffmpeg decodes, as raw RGB.
std::vector<uint8_t> Decoded(const TempFolder& dir, const std::string& file)
{
    const std::string out = dir.File(file + ".rgb");
    // The rgb24 output has the same layout as PicExportRgb, with the frames one after the other
    // and no header between them.
    const TarkoRun run =
        RunBuiltProgram("/usr/bin/ffmpeg", dir.path,
                        {"-v", "error", "-y", "-i", dir.File(file), "-f", "rawvideo", "-pix_fmt", "rgb24", out});
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadAll(out);
}

TEST_F(PicExport, AviVideosHoldEveryFrameAtFifteenASecond)
{
    if (!std::ifstream("/usr/bin/ffprobe").good()) GTEST_SKIP() << "ffmpeg is not installed (tools/setup.sh)";
    TempFolder dir;
    const int w = 32, h = 16;
    Frames frames(3, w, h);
    std::vector<std::vector<uint8_t>> rgb;
    for (HBITMAP b : frames.bitmaps) rgb.push_back(PicExportRgb(Pixels(b)));
    struct Case {
        const char* file;
        int32_t mode;
        bool fullCycle;
        const char* probe;
        // A full cycle runs to the last frame and back without repeating it, so 3 frames give 2 *
        // 3 - 1 = 5 samples.
        std::vector<int> order;
    } cases[] = {
        {"full.avi", 0, false, "rawvideo,video,32,16,15/1,3\n", {0, 1, 2}},
        {"cycle.avi", 0, true, "rawvideo,video,32,16,15/1,5\n", {0, 1, 2, 1, 0}},
        {"mjpeg.avi", 1, true, "mjpeg,video,32,16,15/1,5\n", {0, 1, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Pic_WriteAvi(dir.File(c.file).c_str(), frames.View(c.fullCycle), c.mode)) << c.file;
        EXPECT_EQ(Probe(dir, c.file), c.probe);
        const std::vector<uint8_t> got = Decoded(dir, c.file);
        const size_t frameBytes = static_cast<size_t>(w) * h * 3;
        // The loop below indexes by this size, so a short result must end the test here: one frame
        // is 32 * 16 * 3 = 1536 bytes, and five are 7680.
        ASSERT_EQ(got.size(), frameBytes * c.order.size()) << c.file;
        for (size_t i = 0; i < c.order.size(); i++) {
            const std::vector<uint8_t>& want = rgb[static_cast<size_t>(c.order[i])];
            double sum = 0;
            for (size_t k = 0; k < frameBytes; k++) sum += std::abs(int(got[i * frameBytes + k]) - int(want[k]));
            // Full frames decode exactly; Motion JPEG within a small mean error.
            EXPECT_LE(sum / frameBytes, c.mode == 0 ? 0.0 : 6.0) << c.file << " sample " << i;
        }
    }
}

// A disk that fills up while the frames are written: the video stops at that frame, and what is
// left is a video that ffprobe opens with the frames written before it, counted in its headers.
TEST_F(PicExport, AviStopsAtAFullDiskAndStaysReadable)
{
    if (!std::ifstream("/usr/bin/ffprobe").good()) GTEST_SKIP() << "ffmpeg is not installed (tools/setup.sh)";
    TempFolder dir;
    const int w = 64, h = 48;  // 9216 bytes a frame
    Frames frames(8, w, h);
    const std::string path = dir.File("full.avi");
    // The size limit holds for a whole process, so the writing is done in a child and the parent
    // can go on creating files of any size.
    const pid_t pid = fork();
    if (pid == 0) {
        // The file may not grow past about three frames: writes beyond fail as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        // Three frames take 27648 bytes and leave 2352 for headers and the like; a fourth would
        // need 36864. With SIGXFSZ ignored, the write returns an error instead of ending the
        // process.
        rlimit limit{30000, 30000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The result is true as soon as some frames were written, so the failure shows only in the
        // count of printed errors.
        const bool some = Pic_WriteAvi(path.c_str(), frames.View(false), 0);
        // _exit skips destructors and exit handlers, so the child does not clean up what the
        // parent still uses. The exit status is its only answer.
        _exit(some && Msg_ErrorsPrinted() > 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "some frames written and the failure reported";
    const std::string probe = Probe(dir, "full.avi");
    int written = 0;
    ASSERT_EQ(std::sscanf(probe.c_str(), "rawvideo,video,64,48,15/1,%d", &written), 1) << probe;
    EXPECT_GE(written, 1);
    EXPECT_LT(written, 8);
    // The main header's total frames and the stream's length match what was written.
    const std::vector<uint8_t> file = ReadAll(path);
    ASSERT_GT(file.size(), 200u);
    uint32_t total = 0, length = 0;
    // RIFF header 12, list header 12 and chunk header 8 bytes make 32, and the total frames are
    // the fifth 32-bit field, at offset 16.
    std::memcpy(&total, file.data() + 32 + 16, 4);    // "avih" data starts at 32
    // The 56 bytes of "avih" data end at 88; a list header of 12 and a chunk header of 8 lead to
    // 108. The length field lies 32 bytes into the stream header.
    std::memcpy(&length, file.data() + 108 + 32, 4);  // "strh" data starts at 108
    EXPECT_EQ(total, static_cast<uint32_t>(written));
    EXPECT_EQ(length, static_cast<uint32_t>(written));
}

}  // namespace

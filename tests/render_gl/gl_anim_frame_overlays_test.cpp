// The frames of an animated, contoured OpenGL view hold what the OpenGL still picture of the same
// view holds, in every display style and the animated styles that step through output sets: its
// contour bands (beside a section cut too), its legend, its titles, its workplane with its rulers,
// and every frame (Free Edge and Free Face, which draw lines, also with an isosurface or a section
// cut). The still, the saved series and the AVI (decoded by ffmpeg) are each mapped back through
// the still's legend along a row across the plate: the first frame (factor 1, or the first output
// set, the still's deformation) gives the still's band in every column but at the band edges, also
// for a contour that is not linear across an element. Every animation ends well within the test's
// time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/animated_plate.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

uint32_t AfPixel(const DibPicture& p, int32_t x, int32_t y) { return p.px[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF; }

int32_t AfDistance(uint32_t a, uint32_t b)
{
    int32_t d = 0;
    for (int32_t s = 0; s < 24; s += 8) d += std::abs(static_cast<int32_t>((a >> s) & 0xFF) - static_cast<int32_t>((b >> s) & 0xFF));
    return d;
}

// The legend: the right-most column of the picture holding ten or more runs of eight or more
// pixels of one colour other than the background, and those colours from top to bottom.
struct AfLegend {
    int32_t column = -1;
    std::vector<uint32_t> bands;
};

AfLegend AfFindLegend(const DibPicture& p)
{
    const uint32_t background = AfPixel(p, 0, 0);
    for (int32_t x = p.width - 1; x >= 0; x--) {
        AfLegend l;
        for (int32_t y = 0; y < p.height;) {
            const uint32_t c = AfPixel(p, x, y);
            int32_t run = 1;
            while (y + run < p.height && AfPixel(p, x, y + run) == c) run++;
            if (run >= 8 && c != background && c != 0xFFFFFF) l.bands.push_back(c);
            y += run;
        }
        if (l.bands.size() >= 10) {
            l.column = x;
            return l;
        }
    }
    return {};
}

// The band of the legend nearest a colour, -1 when none is near (an edge, a label, the background).
int32_t AfBand(const AfLegend& l, uint32_t c, int32_t tolerance)
{
    int32_t best = -1, bestDistance = tolerance + 1;
    for (size_t b = 0; b < l.bands.size(); b++) {
        const int32_t d = AfDistance(l.bands[b], c);
        if (d < bestDistance) best = static_cast<int32_t>(b), bestDistance = d;
    }
    return best;
}

// The bands along row y, left of the legend.
std::vector<int32_t> AfRow(const DibPicture& p, const AfLegend& l, int32_t y, int32_t tolerance)
{
    std::vector<int32_t> row;
    for (int32_t x = 0; x < l.column - 40 && x < p.width; x++) row.push_back(AfBand(l, AfPixel(p, x, y), tolerance));
    return row;
}

// Pixels other than the background in the bottom left corner (a quarter wide, a tenth high), where
// the titles stand.
long AfTitlePixels(const DibPicture& p)
{
    long n = 0;
    const uint32_t background = AfPixel(p, 0, 0);
    for (int32_t y = p.height * 9 / 10; y < p.height; y++)
        for (int32_t x = 0; x < p.width / 4; x++) n += AfDistance(AfPixel(p, x, y), background) > 120;
    return n;
}

struct AfStyle {
    const char* name;
    int deformStyle;     // 2 Animate, 3 Animate-MultiSet, 5 Trace
    std::string options;  // the view's display and contour styles
    int bands;           // the least legend bands the still's plate row runs through; 0: the frames
                         // are judged by their legend, titles, rulers and motion alone
    int setWithoutDeformation = 0;  // the output set (2 or 3) that lacks the deformation vector
    bool productContour = false;    // contoured by x*y/100 (vector 3 of set 1), which no element
                                    // holds linearly: each quad's split into triangles shows
};

// The plate with two more output sets (twice and three times the first's displacements), its view
// animated in the given style.
std::string AfPlate(const AfStyle& s, int deformStyle)
{
    std::string t = AnimatedPlate(s.options);
    const std::string animate = "deformstyle=2";
    t.replace(t.rfind(animate), animate.size(), "deformstyle=" + std::to_string(deformStyle));
    std::string sets;
    char line[120];
    for (int set = 2; set <= 3; set++) {
        std::snprintf(line, sizeof line, "outputset %d title=\"Static %d\"\n", set, set);
        sets += line;
        const bool deformation = set != s.setWithoutDeformation;
        std::snprintf(line, sizeof line, "outputvector %d 1 1 nodal title=\"Total Translation\"\n", set);
        if (deformation) sets += line;
        std::snprintf(line, sizeof line, "outputvector %d 2 1 nodal title=\"T1 Translation\"\n", set);
        sets += line;
        for (int n = 1; n <= 25; n++) {
            const double x = 5.0 * set * ((n - 1) % 5);
            std::snprintf(line, sizeof line, "outputvalue %d 1 %d %g\n", set, n, x);
            if (deformation) sets += line;
            std::snprintf(line, sizeof line, "outputvalue %d 2 %d %g\n", set, n, x);
            sets += line;
        }
    }
    if (s.productContour) {
        sets += "outputvector 1 3 0 nodal title=\"XY\"\n";
        for (int n = 1; n <= 25; n++) {
            std::snprintf(line, sizeof line, "outputvalue 1 3 %d %g\n", n, 25.0 * ((n - 1) % 5) * 25.0 * ((n - 1) / 5) / 100);
            sets += line;
        }
    }
    t.insert(t.rfind("view 1 "), sets);
    return t;
}

// Pixels of the left quarter of the picture above its titles (the workplane's Y ruler, its labels
// and the plate's fixed left edge) other than the background, and those that differ in another.
void AfLeftQuarter(const DibPicture& still, const DibPicture& frame, long* drawn, long* differing)
{
    *drawn = *differing = 0;
    const uint32_t background = AfPixel(still, 0, 0);
    for (int32_t y = 0; y < still.height * 85 / 100 && y < frame.height; y++)
        for (int32_t x = 0; x < still.width / 4 && x < frame.width; x++) {
            *drawn += AfDistance(AfPixel(still, x, y), background) > 60;
            *differing += AfDistance(AfPixel(still, x, y), AfPixel(frame, x, y)) > 60;
        }
}

// Pixels of the plate's part of the picture (left of the legend) that differ between two frames.
long AfDiffering(const DibPicture& a, const DibPicture& b, int32_t legendColumn)
{
    long n = 0;
    for (int32_t y = 0; y < a.height * 9 / 10 && y < b.height; y++)
        for (int32_t x = 0; x < legendColumn - 40 && x < b.width; x++) n += AfPixel(a, x, y) != AfPixel(b, x, y);
    return n;
}

}  // namespace

TEST(GlAnimFrameOverlays, EveryStylesFramesHoldTheStillsContoursLegendAndTitles)
{
    if (!std::ifstream("/usr/bin/ffmpeg").good()) GTEST_SKIP() << "ffmpeg is not installed (tools/setup.sh)";
    const std::string contour = "contour=2 contourstyle=1 style=", cut = " section=50,50,0,1,0,0";
    const AfStyle styles[] = {
        {"Draw Model", 2, contour + "0", 12},
        {"Features", 2, contour + "1", 12},
        {"Quick Hidden", 2, contour + "2", 12},
        {"Full Hidden", 2, contour + "3", 12},
        {"Features, a contour not linear across an element", 2, "contour=3 contourstyle=1 style=1", 6, 0, true},
        {"Free Edge", 2, contour + "4", 0},
        {"Free Face", 2, contour + "5", 0},
        {"Quick Hidden, Section Cut", 2, "contour=2 contourstyle=5 style=2" + cut, 6},
        {"Quick Hidden, IsoSurface", 2, "contour=2 contourstyle=4 style=2", 0},
        {"Free Edge, IsoSurface", 2, "contour=2 contourstyle=4 style=4", 0},
        {"Free Edge, Section Cut", 2, "contour=2 contourstyle=5 style=4" + cut, 0},
        {"Draw Model, Section Cut", 2, "contour=2 contourstyle=5 style=0" + cut, 6},
        // The multi-set styles walk the output sets the model holds, never every number up to the
        // final set's default.
        {"Animate-MultiSet, Free Edge", 3, contour + "4", 0},
        {"Animate-MultiSet, Free Face", 3, contour + "5", 0},
        {"Animate-MultiSet, Draw Model, IsoSurface", 3, "contour=2 contourstyle=4 style=0", 0},
        {"Animate-MultiSet, Draw Model, Section Cut", 3, "contour=2 contourstyle=5 style=0" + cut, 6},
        // A set without the deformation has no frame: the frames are those of sets 1 and 3.
        {"Animate-MultiSet, Quick Hidden, a set without the deformation", 3, contour + "2", 0, 2},
        {"Trace, Draw Model", 5, contour + "0", 0},
        {"Trace, Draw Model, Section Cut", 5, "contour=2 contourstyle=5 style=0" + cut, 6},
        {"Trace, Free Edge", 5, contour + "4", 0},
        {"Trace, Free Face, Criteria", 5, "contour=2 contourstyle=2 style=5", 0},
    };
    // One row's judgement; a row that fails fatally ends itself, not the rows after it.
    auto judge = [](const AfStyle& s) {
        TempFolder dir, temp;
        ASSERT_EQ(BuildModelFromText(AfPlate(s, s.deformStyle), dir.File("anim.mod")), "");
        ASSERT_EQ(BuildModelFromText(AfPlate(s, 1), dir.File("still.mod")), "");
        std::ofstream(dir.File("still.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n{~2239}\r\n"
                                                                  "{FCS}<@1152>still.bmp<OK>#OPT(N)\r\n"
                                                                  "#ECHO(still saved)\r\n";
        std::ofstream(dir.File("anim.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n{~2239}\r\n"
                                                                 "{FCS}<@1152>seq.bmp<@1136><DOWN><OK>\r\n"
                                                                 "{FCS}<@1152>movie.avi<@1136><DOWN><DOWN><OK>\r\n"
                                                                 "<@23952><SP><OK>\r\n#ECHO(frames saved)\r\n";
        // Each run takes about a second: one that has not ended in fifteen walks far beyond the
        // output sets there are.
        TarkoRunOptions options = GlE2e_RunOptions();
        options.limitSeconds = 15;
        const TarkoRun stillRun = RunTarko(dir.path, {"still.mod", "-P", "still.prg"}, temp.path, options);
        ASSERT_EQ(stillRun.status, 0) << stillRun.out << stillRun.err;
        const TarkoRun animRun = RunTarko(dir.path, {"anim.mod", "-P", "anim.prg"}, temp.path, options);
        ASSERT_NE(animRun.status, 128 + 9) << "the animation did not end in " << options.limitSeconds << " s";
        ASSERT_EQ(animRun.status, 0) << animRun.out << animRun.err;
        const TarkoRun decode = RunBuiltProgram("/usr/bin/ffmpeg", dir.path,
                                                {"-v", "error", "-i", "movie.avi", "-frames:v", "1", "avi0.bmp"});
        ASSERT_EQ(decode.status, 0) << decode.err;

        DibPicture picture, series, video;
        ASSERT_TRUE(Dib_ReadFile(dir.File("still.bmp").c_str(), &picture));
        ASSERT_TRUE(Dib_ReadFile(dir.File("seq00000.bmp").c_str(), &series)) << animRun.out;
        ASSERT_TRUE(Dib_ReadFile(dir.File("avi0.bmp").c_str(), &video));
        ASSERT_EQ(series.width, picture.width);
        ASSERT_EQ(video.width, picture.width);
        const AfLegend legend = AfFindLegend(picture);
        ASSERT_GE(legend.column, 0) << "the still has no legend";
        // The series frame's legend is the still's, colour for colour; the video's maps back to it.
        const AfLegend seriesLegend = AfFindLegend(series);
        EXPECT_EQ(seriesLegend.column, legend.column) << "the frame has no legend where the still has it";
        EXPECT_EQ(seriesLegend.bands, legend.bands);
        // Each band of the video's legend column, in the still's order: runs of six or more pixels.
        std::vector<int32_t> videoBands;
        for (int32_t y = 0, run = 0, last = -1; y < video.height; y++) {
            // A few columns inside the boxes' right edge, which the video's compression blurs.
            const int32_t b = AfBand(legend, AfPixel(video, legend.column - 5, y), 60);
            run = b == last ? run + 1 : 1;
            last = b;
            if (b >= 0 && run == 6) videoBands.push_back(b);
        }
        std::vector<int32_t> order;
        for (size_t b = 0; b < legend.bands.size(); b++) order.push_back(static_cast<int32_t>(b));
        EXPECT_EQ(videoBands, order) << "the video's legend does not map back to the still's";

        // The titles: about as much text in the corner as the still's.
        const long titles = AfTitlePixels(picture);
        EXPECT_GT(titles, 100) << "the still has no titles";
        EXPECT_GT(AfTitlePixels(series), titles / 2) << "the frame has no titles";
        EXPECT_GT(AfTitlePixels(video), titles / 2) << "the video's frame has no titles";
        // The workplane's Y ruler and its labels, left of the plate: the first frame's are the still's.
        long drawn = 0, differing = 0;
        AfLeftQuarter(picture, series, &drawn, &differing);
        EXPECT_GT(drawn, 1000) << "the still shows no rulers";
        EXPECT_LE(differing, drawn / 50) << "of " << drawn << " pixels of the rulers and the plate's edge";
        // The first frame of an Animate view is the still, pixel for pixel, above the titles but for
        // the node marks (which the still's faces cover in the hidden-line styles): a few hundred.
        if (s.deformStyle == 2) {
            long off = 0;
            for (int32_t y = 0; y < picture.height * 9 / 10 && y < series.height; y++)
                for (int32_t x = 0; x < picture.width; x++)
                    off += AfDistance(AfPixel(picture, x, y), AfPixel(series, x, y)) > 60;
            EXPECT_LE(off, 400) << "pixels of the first frame differ from the still's";
        }
        if (s.bands == 0) {
            // Every frame is saved, and the frames move as the deformation does.
            DibPicture last;
            const char* lastName = s.deformStyle == 2                ? "seq00003.bmp"
                                   : s.setWithoutDeformation != 0 ? "seq00001.bmp"
                                                                  : "seq00002.bmp";
            ASSERT_TRUE(Dib_ReadFile(dir.File(lastName).c_str(), &last)) << animRun.out;
            EXPECT_GT(AfDiffering(series, last, legend.column), 100) << "the frames do not move";
            if (s.setWithoutDeformation != 0) {
                EXPECT_FALSE(std::ifstream(dir.File("seq00002.bmp")).good()) << "a frame of the set without it";
                // The last frame is set 3's, contoured as the first is, not left empty.
                const std::vector<int32_t> row = AfRow(last, legend, last.height * 2 / 5, 200);
                EXPECT_GT(std::count_if(row.begin(), row.end(), [](int32_t b) { return b >= 0; }), last.width / 6)
                    << "the last frame holds no contoured plate";
            }
            return;
        }

        // The bands across the plate, two fifths of the way down: each pixel's nearest band (the
        // styles that shade the contours smoothly lie between bands; the background, the edges and
        // the labels near none).
        const int32_t y = picture.height * 2 / 5;
        const std::vector<int32_t> want = AfRow(picture, legend, y, 200), fromSeries = AfRow(series, legend, y, 200),
                                   fromVideo = AfRow(video, legend, y, 200);
        int32_t columns = 0, seriesOff = 0, videoOff = 0;
        std::vector<bool> seen(legend.bands.size(), false);
        for (size_t x = 0; x < want.size(); x++) {
            if (want[x] < 0) continue;
            columns++;
            seen[static_cast<size_t>(want[x])] = true;
            // A column next to a band edge of the still may take either band.
            const bool edge = (x > 0 && want[x - 1] != want[x]) || (x + 1 < want.size() && want[x + 1] != want[x]);
            if (edge) continue;
            if (s.deformStyle == 2) {
                seriesOff += fromSeries[x] != want[x];
                videoOff += fromVideo[x] != want[x];
            } else {
                // The levels of the styles that step through sets span every set: the first frame
                // holds other bands than the still's, but holds contours where the still does.
                seriesOff += fromSeries[x] < 0;
                videoOff += fromVideo[x] < 0;
            }
        }
        ASSERT_GT(columns, picture.width / (s.bands >= 12 ? 3 : 6)) << "the still shows no contoured plate";
        EXPECT_GE(std::count(seen.begin(), seen.end(), true), s.bands) << "the plate does not run through the legend";
        EXPECT_LE(seriesOff, s.deformStyle == 2 ? 0 : columns / 50) << "of " << columns << " contoured columns";
        EXPECT_LE(videoOff, columns / 50) << "of " << columns << " contoured columns";
    };
    for (const AfStyle& s : styles) {
        SCOPED_TRACE(s.name);
        judge(s);
    }
}

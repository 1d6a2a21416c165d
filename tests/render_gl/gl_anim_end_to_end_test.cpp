// The built program animates a rendered view from a program file: a copy of an animated view is
// switched to Render, its frames saved as a bitmap series and as an AVI; ffprobe counts the
// video's frames and the series shows the plate stretching frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "tests/support/animated_plate.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Columns the plate covers in a picture: the first and last column holding a pixel other than
// the corner's (the background); -1 when there is none.
std::pair<int, int> Span(const DibPicture& p)
{
    int first = -1, last = -1;
    for (int x = 0; x < p.width; x++)
        for (int y = 0; y < p.height; y++)
            if ((p.px[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF) != (p.px[0] & 0xFFFFFF)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

}  // namespace

TEST(GlAnimEndToEnd, RenderedAnimationSavesSeriesAndAvi)
{
    if (!std::ifstream("/usr/bin/ffprobe").good()) GTEST_SKIP() << "ffmpeg is not installed (tools/setup.sh)";
    TempFolder dir, temp;
    // Without the workplane, which stands still where the plate's edge passes it.
    ASSERT_EQ(BuildModelFromText(AnimatedPlate("hide=45,34"), dir.File("plate.mod")), "");
    std::ofstream(dir.File("gl_anim.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                                "{~2239}\r\n{~2233}\r\n"
                                                                "{FCS}<@1152>seq.bmp<@1136><DOWN><OK>\r\n"
                                                                "{FCS}<@1152>movie.avi<@1136><DOWN><DOWN><OK>\r\n"
                                                                "<@23952><SP><OK>\r\n"
                                                                "#ECHO(video saved)\r\n";
    // The rendering child runs without the leak check and without renderer threads in sanitizer
    // builds (Mesa's state belongs to the unloaded module by the time it would be reported).
    TarkoRunOptions options;
    options.env.push_back({"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"});
    options.env.push_back({"LP_NUM_THREADS", "0"});
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "gl_anim.prg"}, temp.path, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("video saved"), std::string::npos) << run.out;

    std::vector<DibPicture> frames;
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "seq0000%zu.bmp", frames.size());
        DibPicture p;
        if (!Dib_ReadFile(dir.File(name).c_str(), &p)) break;
        frames.push_back(p);
    }
    ASSERT_EQ(frames.size(), 4u);
    // Mode 0 runs the factor from 1 down to -1: the plate's right edge moves left frame by frame.
    int previous = 1 << 30;
    for (size_t i = 0; i < frames.size(); i++) {
        const auto span = Span(frames[i]);
        ASSERT_GE(span.first, 0) << "frame " << i << " is empty";
        EXPECT_LT(span.second, previous) << "frame " << i;
        previous = span.second;
    }
    const TarkoRun probe = RunBuiltProgram("/usr/bin/ffprobe", dir.path,
                                           {"-v", "error", "-count_frames", "-show_entries",
                                            "stream=codec_type,codec_name,nb_read_frames,width,height", "-of",
                                            "csv=p=0", dir.File("movie.avi")});
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_EQ(probe.out, "mjpeg,video," + std::to_string(frames[0].width) + "," + std::to_string(frames[0].height) +
                             "," + std::to_string(2 * frames.size() - 1) + "\n");
}

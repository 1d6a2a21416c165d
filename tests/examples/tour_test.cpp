// The README's first run: examples/tour.prg played headless by the built program in a folder of
// its own (the checkout's examples/ and tools/ linked into it), as tools/run.sh plays it from the
// top of the checkout. It must end with status 0, print the mesh and the solved tip deflection
// near the expected figure and beam theory, leave both decks, and write PNG pictures of the right
// size that match their references and of which the contour is filled with the scale's colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/png_io.h"
#include "tests/support/tarko_child.h"

namespace {

// The figure after `label` in text, NAN when it is not there.
double TourFigure(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    if (at == std::string::npos) return NAN;
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

struct TourPicture {
    std::vector<uint32_t> px;
    int width = 0, height = 0;
};

// Pixels of a strong colour (channels far apart): the contour's fill and the scale, not the grey,
// white and black of text and background.
size_t TourColouredPixels(const TourPicture& p, std::set<uint32_t>* colours)
{
    size_t n = 0;
    for (uint32_t c : p.px) {
        const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        if (std::max({r, g, b}) - std::min({r, g, b}) < 128) continue;
        ++n;
        colours->insert(c & 0xFFFFFF);
    }
    return n;
}

// Pixels whose channels differ from the reference's by more than fuzz.
size_t TourDifferingPixels(const TourPicture& got, const TourPicture& want, int fuzz)
{
    size_t n = 0;
    for (size_t i = 0; i < got.px.size() && i < want.px.size(); i++)
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>((got.px[i] >> s) & 0xFF) - static_cast<int>((want.px[i] >> s) & 0xFF)) >
                fuzz) {
                ++n;
                break;
            }
    return n;
}

TEST(Tour, PlaysTheWholeAnalysisAndDrawsItsResults)
{
    for (const char* tool : {"ccx", "convert"}) {
        const std::string probe = std::string("command -v ") + tool + " > /dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) GTEST_SKIP() << tool << " not installed";
    }
    TempFolder dir;
    for (const char* sub : {"examples", "tools"})
        std::filesystem::create_directory_symlink(std::string(TARKO_SOURCE_DIR) + "/" + sub, dir.File(sub));
    const TarkoRun run = RunTarko(dir.path, {"-P", "examples/tour.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Tour finished"), std::string::npos) << run.out;

    // The summary: the mesh's counts, then the tip's deflection along Y from CalculiX's solve,
    // which lies within a few per cent of beam theory with shear (the holes on the middle line
    // take little stiffness) and, run to run, within rounding of the figure found once.
    EXPECT_NE(run.out.find("tour: plate meshed: 425 nodes, 373 elements"), std::string::npos) << run.out;
    const double tip = TourFigure(run.out, "along Y ");
    const double beam = TourFigure(run.out, "beam theory ");
    // NASTRAN-95 on the same mesh (its COSMIC deck): 0.49363 at the loaded corner.
    EXPECT_NEAR(tip, 0.4953, 0.002) << run.out;
    EXPECT_NEAR(beam, 0.4910, 0.0001) << run.out;
    EXPECT_NEAR(tip / beam, 1.0, 0.03) << run.out;
    EXPECT_GT(TourFigure(run.out, "largest displacement "), tip) << run.out;

    const std::string out = dir.File("build/tour/");
    for (const char* deck : {"plate.nas", "plate.inp"}) EXPECT_TRUE(std::filesystem::exists(out + deck)) << deck;

    TourPicture pics[2];
    const char* names[2] = {"deformed", "contour"};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(names[k]);
        TourPicture& p = pics[k];
        ASSERT_TRUE(Png_Read((out + names[k] + ".png").c_str(), &p.px, &p.width, &p.height));
        EXPECT_EQ(p.width, 1241);
        EXPECT_EQ(p.height, 917);
        TourPicture want;
        const std::string ref = std::string(TARKO_SOURCE_DIR) + "/tests/examples/tour_" + names[k] + ".png";
        ASSERT_TRUE(Png_Read(ref.c_str(), &want.px, &want.width, &want.height)) << ref;
        ASSERT_EQ(want.px.size(), p.px.size());
        // A few pixels may move with the last digit of a coordinate; the drawing may not.
        EXPECT_LT(TourDifferingPixels(p, want, 48), p.px.size() / 200);
    }
    // The contour fills the plate with many of the scale's colours; the deformed shape is lines.
    std::set<uint32_t> contourColours, deformedColours;
    const size_t contour = TourColouredPixels(pics[1], &contourColours);
    const size_t deformed = TourColouredPixels(pics[0], &deformedColours);
    EXPECT_GT(contour, 60000u);
    EXPECT_GE(contourColours.size(), 12u);
    EXPECT_GT(contour, 2 * deformed);
}

}  // namespace

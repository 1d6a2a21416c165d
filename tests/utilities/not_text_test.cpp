// The text utilities and the menu compiler refuse an input that is no text (a NUL byte) at its
// first block, with status 2 and the offset of the byte, writing nothing: a GiB of zeros is
// neither read through nor copied, and the program stays small while it refuses it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/peak_run.h"
#include "tests/support/tarko_child.h"

namespace {

std::string NotTextProgram(const std::string& name) { return std::string(TARKO_BINARY_DIR) + "/utilities/" + name; }

std::string NotTextBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(NotText, EveryTextProgramRefusesNulBytesAtTheFirstBlockAndWritesNothing)
{
    TempFolder dir;
    // A GiB of zeros, sparse (no disk used), and random bytes: both hold a NUL in their first block.
    std::ofstream(dir.File("zeros.dat")).close();
    ASSERT_EQ(truncate(dir.File("zeros.dat").c_str(), int64_t(1) << 30), 0);
    std::string noise(100000, '\0');
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (char& c : noise) c = static_cast<char>(random() % 255 + 1);
    noise[70000] = '\0';  // in the second block: the first one is copied, then the output is dropped
    std::ofstream(dir.File("noise.dat"), std::ios::binary) << noise;
    std::ofstream(dir.File("length.txt")) << "80\n";
    for (const char* program : {"fixrec", "fortcc", "crlfconv", "menucomp"}) {
        for (const char* input : {"zeros.dat", "noise.dat"}) {
            SCOPED_TRACE(std::string(program) + " " + input + " (seed " + std::to_string(seed) + ")");
            std::ofstream(dir.File("out.txt")) << "old bytes\n";
            const PeakRun r = RunWithPeak(NotTextProgram(program), {input, "out.txt"}, dir.path,
                                          std::string(program) == "fixrec" ? dir.File("length.txt") : "");
            EXPECT_EQ(r.status, 2) << r.said;
            // The menu compiler names the line, the others the offset.
            const bool zeros = std::string(input) == "zeros.dat";
            const std::string says = std::string(program) == "menucomp"
                                         ? std::string("Unable to compile ") + input + ": line "
                                         : std::string("The file ") + input + " is not text (a NUL byte at " +
                                               (zeros ? "offset 0)" : "offset 70000)");
            EXPECT_NE(r.said.find(says), std::string::npos) << r.said;
            EXPECT_EQ(NotTextBytes(dir.File("out.txt")), "old bytes\n");
            EXPECT_LT(r.peakMegabytes, PEAK_RUN_LIMIT_MB);
            for (const auto& e : std::filesystem::directory_iterator(dir.path))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    }
}

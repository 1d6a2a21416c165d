// enginetool --load of what is no part file (empty, random bytes, a GiB of zeros): the engine's
// message in its words, exit 1, and the zeros refused at their first block without reading them in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "tests/support/peak_run.h"
#include "tests/support/tarko_child.h"

TEST(EngineToolRefusals, WhatIsNoPartIsRefusedInWordsAndAtItsFirstBlock)
{
    TempFolder dir;
    std::ofstream(dir.File("empty.x_t")).close();
    std::string noise(200000, '\0');
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (char& c : noise) c = static_cast<char>(random());
    std::ofstream(dir.File("noise.x_t"), std::ios::binary) << noise;
    std::ofstream(dir.File("zeros.x_t")).close();
    ASSERT_EQ(truncate(dir.File("zeros.x_t").c_str(), int64_t(1) << 30), 0);  // sparse: no disk used
    for (const char* part : {"empty.x_t", "noise.x_t", "zeros.x_t"}) {
        SCOPED_TRACE(std::string(part) + " (seed " + std::to_string(seed) + ")");
        const PeakRun r = RunWithPeak(TARKO_ENGINETOOL, {TARKO_PARAENGINE, "--load", part}, dir.path);
        EXPECT_EQ(r.status, 1) << r.said;
        EXPECT_NE(r.said.find(std::string("enginetool: error: Unable to Load Solid from ") + part), std::string::npos)
            << r.said;
        EXPECT_EQ(r.said.find("flags 0x"), std::string::npos) << r.said;
        EXPECT_LT(r.peakMegabytes, PEAK_RUN_LIMIT_MB);
    }
}

// Generator round trips: each family's JSON description becomes a stream (tools/rqlgen.py), the
// dump prints its records back through the streaming loop and through the tree walk, and the
// generator compares the dump with the description.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/listener/rql_test_util.h"

namespace {

int RunCommand(const std::string& cmd) { return std::system(cmd.c_str()); }

}  // namespace

TEST(RqlRoundTrip, EveryFamilyReadsBackItsFields)
{
    const char* families[] = {"main_road",       "aux_info",   "assembly",    "assoc_attr", "design_groups",
                              "environment",     "appearance", "tessellated", "wireframe",  "primitives",
                              "user_attributes", "views",      "crlf_pcdata"};
    const std::string gen = std::string("/usr/bin/python3 ") + TARKO_SOURCE_DIR + "/tools/rqlgen.py";
    const std::string stream = "/tmp/tarko_rql_rt_" + std::to_string(getpid()) + ".rql";
    const std::string dumpPath = stream + ".dump";
    for (const char* family : families) {
        const std::string json = std::string(TARKO_FIXTURES) + "/rql/" + family + ".json";
        ASSERT_EQ(RunCommand(gen + " " + json + " " + stream), 0) << family;
        for (int flags : {0, static_cast<int>(RQL_DUMP_TREE)}) {
            FILE* out = std::fopen(dumpPath.c_str(), "w");
            ASSERT_NE(out, nullptr);
            int result = Rql_DumpFile(stream.c_str(), flags, out);
            std::fclose(out);
            EXPECT_EQ(result, 0) << family << (flags ? " (tree)" : " (streaming)");
            EXPECT_EQ(RunCommand(gen + " --compare " + json + " " + dumpPath), 0)
                << family << (flags ? " (tree)" : " (streaming)");
        }
    }
    std::remove(stream.c_str());
    std::remove(dumpPath.c_str());
}

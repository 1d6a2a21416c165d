// The dbtool developer program: create, fill and dump a model file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

std::string RunTool(const std::string& cmd, int* status)
{
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    *status = pclose(p);
    return out;
}

}  // namespace

TEST(DbTool, CreatesFillsAndDumpsAModel)
{
    std::string tool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    struct stat st;
    if (stat(tool.c_str(), &st) != 0) GTEST_SKIP() << "dbtool is not built";
    char tmpl[] = "/tmp/tarko_dbtool_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string model = std::string(tmpl) + "/m.mod";
    int status = 0;
    RunTool(tool + " create " + model, &status);
    ASSERT_EQ(status, 0);
    RunTool(tool + " fill " + model + " nodes 1000", &status);
    ASSERT_EQ(status, 0);
    RunTool(tool + " fill " + model + " elements 500", &status);
    ASSERT_EQ(status, 0);
    RunTool(tool + " fill " + model + " nodes 10", &status);
    ASSERT_EQ(status, 0);
    std::string out = RunTool(tool + " dump " + model, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("version 7.1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("type 7: 1010 records (main set: IDs 1 to 1010, next free 1011)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("type 8: 500 records"), std::string::npos) << out;
    EXPECT_NE(out.find("set nodes 2 (0 free)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("page nodes 49 (0 free)\n"), std::string::npos) << out;  // 19 of nodes, 30 of elements
    // save: through a scratch copy, one record changed, saved back; the model keeps every record.
    std::string env = std::string("TEMP='") + tmpl + "' ";
    RunTool(env + tool + " save " + model, &status);
    EXPECT_EQ(status, 0);
    out = RunTool(tool + " dump " + model, &status);
    EXPECT_NE(out.find("type 7: 1010 records (main set: IDs 1 to 1010, next free 1011)\n"), std::string::npos) << out;
    RunTool(env + tool + " save " + tmpl + "/missing.mod", &status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    // Bad requests are refused with a usage line or a message, never a crash.
    for (const std::string& bad :
         {std::string(" fill ") + model + " bricks 3", std::string(" fill ") + model + " nodes -4",
          std::string(" dump ") + tmpl + "/missing.mod", std::string(" frobnicate")}) {
        RunTool(tool + bad, &status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << bad;
    }
    std::string cmd = std::string("rm -rf '") + tmpl + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
}

// A save killed at any moment: dbtool saves a large model through its scratch copy and is killed
// (SIGKILL) at a spread of points in time; the model file always opens whole, with the record
// either before or after the change.
#include "tests/core/model/model_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include "core/records/node_record.h"

extern char** environ;

namespace {

double Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

pid_t Start(const std::string& tool, const std::string& cmd, const std::string& model)
{
    const char* argv[] = {tool.c_str(), cmd.c_str(), model.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

int Finish(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

}  // namespace

class KillSaveTest : public ModelTest {};

TEST_F(KillSaveTest, PreviousModelAlwaysOpensIntact)
{
    const std::string tool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    struct stat st;
    if (stat(tool.c_str(), &st) != 0) GTEST_SKIP() << "dbtool is not built";
    const std::string model = dir + "/big.mod";
    const int32_t count = 150000;
    {
        const char* argv[] = {tool.c_str(), "create", model.c_str(), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        ASSERT_EQ(Finish(pid), 0);
        std::string n = std::to_string(count);
        const char* fill[] = {tool.c_str(), "fill", model.c_str(), "nodes", n.c_str(), nullptr};
        ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr, const_cast<char**>(fill), environ), 0);
        ASSERT_EQ(Finish(pid), 0);
    }
    // One whole save, to learn how long it takes.
    double t0 = Now();
    pid_t pid = Start(tool, "save", model);
    ASSERT_GT(pid, 0);
    int status = Finish(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const double full = Now() - t0;

    auto check = [&](int32_t round, double* x) {
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(model.c_str(), &s)) << "round " << round;
        EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], count) << round;
        int32_t bad = 0;
        EXPECT_TRUE(Db_ValidateDirectory(&bad)) << round;
        NodeRecord n;
        int32_t id = 1;
        ASSERT_TRUE(Db_Read(id, &n)) << round;
        *x = n.x;
        id = count;
        EXPECT_TRUE(Db_Read(id, &n)) << round;
        ModelDirect_Close(false);
        Db_RegisterAllRecordSizes();
    };
    double x = 0;
    check(0, &x);
    const int32_t rounds = 16;
    int32_t completed = 0;
    for (int32_t r = 0; r < rounds; r++) {
        double before = x;
        pid = Start(tool, "save", model);
        ASSERT_GT(pid, 0);
        double wait = full * (0.1 + 1.0 * r / rounds);
        timespec ts{(time_t)wait, (long)((wait - (time_t)wait) * 1e9)};
        nanosleep(&ts, nullptr);
        kill(pid, SIGKILL);
        status = Finish(pid);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) completed++;
        check(r + 1, &x);
        EXPECT_TRUE(x == before || x == before + 1.0) << "round " << r << ": " << before << " -> " << x;
        // What a killed run leaves behind (its scratch copy, its half-written new file) is its own
        // and is cleared here so the folder stays small.
        if (system(("rm -f '" + TempDir() + "'/* '" + model + "'.*.sav").c_str()) != 0) ADD_FAILURE();
    }
    EXPECT_LT(completed, rounds);  // most runs were killed under way
}

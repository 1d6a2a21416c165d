/*
 * Gives each drawing test its own output folder, runs outside programs and compares pictures with
 * stored references. Gdi_Run keeps a program's output in the test's folder, and
 * Gdi_ExpectMatchesReference puts a picture there when it differs too much.
 */
#include "tests/platform/gdi/gdi_test_util.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gdi/png_io.h"

extern char** environ;

std::string Gdi_TestDir()
{
    // One folder per test: the tests of this program may run at the same time in several processes.
    std::string dir = std::string(TARKO_BINARY_DIR) + "/gdi_test_out";
    // The result is ignored because the folder may exist already; files from earlier runs stay
    // until they are overwritten.
    mkdir(dir.c_str(), 0755);
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, and the shared parent folder is returned.
    if (t) {
        dir += std::string("/") + t->test_suite_name() + "." + t->name();
        mkdir(dir.c_str(), 0755);
    }
    return dir;
}

int Gdi_Run(const std::vector<std::string>& argv, std::string* out)
{
    std::string log = Gdi_TestDir() + "/run.log";
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the spawn call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The order matters: descriptor 1 must already be the log when it is copied to 2, so that
    // errors land there too.
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid;
    // args[0] is used as a path as it stands, with no PATH search.
    int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    // Waiting first ensures that the program has ended before its log is read.
    waitpid(pid, &status, 0);
    if (out) {
        out->clear();
        FILE* f = fopen(log.c_str(), "rb");
        if (f) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
            fclose(f);
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Gdi_DiffFraction(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int level)
{
    // Pictures that cannot be compared count as wholly different, which also keeps the division
    // below from having a zero divisor.
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t bad = 0;
    for (size_t i = 0; i < a.size(); i++) {
        for (int s = 0; s < 24; s += 8) {
            int d = (int)((a[i] >> s) & 0xFF) - (int)((b[i] >> s) & 0xFF);
            if (d > level || d < -level) {
                bad++;
                // A pixel counts once, however many channels differ. With level 48, 100 against
                // 148 still passes and 100 against 149 does not.
                break;
            }
        }
    }
    return (double)bad / (double)a.size();
}

void Gdi_ExpectMatchesReference(HDC hdc, const char* name, double maxFraction)
{
    int w, h;
    const uint32_t* px = Dc_Pixels(hdc, &w, &h);
    ASSERT_NE(px, nullptr);
    std::string ref = std::string(TARKO_FIXTURES) + "/gdi/" + name;
    const char* upd = getenv("TARKO_UPDATE_REFERENCES");
    if (upd && upd[0] == '1') {
        ASSERT_TRUE(Png_Write(ref.c_str(), px, w, h));
        return;
    }
    std::vector<uint32_t> want;
    int rw = 0, rh = 0;
    ASSERT_TRUE(Png_Read(ref.c_str(), &want, &rw, &rh)) << "missing reference " << ref;
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    std::vector<uint32_t> got(px, px + (size_t)w * h);
    double f = Gdi_DiffFraction(got, want, 48);
    if (f > maxFraction) {
        std::string out = Gdi_TestDir() + "/" + name;
        Png_Write(out.c_str(), px, w, h);
        ADD_FAILURE() << name << ": " << f * 100 << "% of pixels differ; picture written to " << out;
    }
}

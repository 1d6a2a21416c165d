// The XDB reader hand-off: a test ini names a small script as the service; the script records
// its arguments and the assignment file's line. A missing database, a No, an empty service
// setting, paths that would split the service's parameters and a service that cannot start.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "interfaces/nastran/xdb_handoff.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

std::string g_ini;
std::string g_deckText;

bool UserString(int32_t, char* out)
{
    std::snprintf(out, 260, "%s", g_ini.c_str());
    return !g_ini.empty();
}
bool TakeDeckText(char* out)
{
    if (g_deckText.empty()) return false;
    std::snprintf(out, 260, "%s", g_deckText.c_str());
    g_deckText.clear();
    return true;
}

class XdbHandoffTest : public F06ReadTest {
protected:
    void SetUp() override
    {
        F06ReadTest::SetUp();
        g_deckText.clear();
        // assignment files are left for the service: keep them in the test's folder
        const char* tmp = std::getenv("TMPDIR");
        savedTmp = tmp != nullptr ? tmp : "";
        setenv("TMPDIR", dir.c_str(), 1);
        Xdb_InstallHooks({UserString, TakeDeckText});
        script = File("service.sh");
        std::ofstream(script) << "#!/bin/sh\n{ echo \"$#|$1\"; cat \"${1#ASG=}\"; } > \"" << File("seen.txt")
                              << ".part\"\n"
                              << "mv \"" << File("seen.txt") << ".part\" \"" << File("seen.txt") << "\"\n";
        chmod(script.c_str(), 0755);
        g_ini = File("shell.ini");
        WriteIni(script);
    }
    void TearDown() override
    {
        Xdb_ResetHooks();
        if (savedTmp.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", savedTmp.c_str(), 1);
        F06ReadTest::TearDown();
    }
    void WriteIni(const std::string& service) const
    {
        std::ofstream(g_ini) << "[StartProcess]\nXDB2ZUB=" << service << "\nXDBASG=SCRATCH=YES\n";
    }
    // What the service saw; empty when it did not run within a few seconds.
    std::string Seen(int32_t waitMs = 5000) const
    {
        for (int32_t t = 0; t < waitMs; t += 20) {
            std::ifstream in(File("seen.txt"));
            if (in) {
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }
    static void AnswerYes()
    {
        Win_Reset();
        WinNull_InputKeystroke('Y', 0);
    }
    std::string script, savedTmp;
};

TEST_F(XdbHandoffTest, ServiceGetsTheAssignmentFileAsItsOneArgument)
{
    Write("job.dat", "deck\n");
    Write("job.xdb", "db");
    AnswerYes();
    Xdb_StartReader(File("job.f06").c_str());
    const std::string seen = Seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.substr(0, 6), "1|ASG=");
    EXPECT_NE(seen.find(dir + "/ASG"), std::string::npos) << seen;
    // one line, ended as the shared output file ends lines
    EXPECT_NE(seen.find("\nSCRATCH=YES DAT=" + File("job.dat") + " XDB=" + File("job.xdb") + "\r\n"), std::string::npos)
        << seen;
    EXPECT_FALSE(Printed("Unable to Start XDB Reader Service"));
}

// The command line's deck text is used once, before the deck beside the database.
TEST_F(XdbHandoffTest, CommandLineDeckTextWinsOnce)
{
    Write("job.xdb", "db");
    Write("other.bdf", "deck\n");
    g_deckText = File("other.bdf");
    AnswerYes();
    Xdb_StartReader(File("job.op2").c_str());
    EXPECT_NE(Seen().find(" DAT=" + File("other.bdf") + " "), std::string::npos);
    EXPECT_TRUE(g_deckText.empty());
}

TEST_F(XdbHandoffTest, NothingHappensOrTheRefusalIsSaid)
{
    struct Case {
        const char* name;
        bool database, answerYes, emptyService, badService;
        const char* deckName;
        bool refused;
    } cases[] = {
        {"no database", false, true, false, false, "job", false},
        {"answered No", true, false, false, false, "job", false},
        {"empty service", true, true, true, false, "job", false},
        {"blank in the path", true, true, false, false, "my job", true},
        {"service missing", true, true, false, true, "job", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(File("seen.txt").c_str());
        const std::string base = File(c.deckName);
        Write(std::string(c.deckName) + ".dat", "deck\n");
        if (c.database) Write(std::string(c.deckName) + ".xdb", "db");
        else unlink((base + ".xdb").c_str());
        WriteIni(c.emptyService ? "" : c.badService ? File("no_such_service") : script);
        Win_Reset();
        if (c.answerYes) WinNull_InputKeystroke('Y', 0);
        else WinNull_InputKeystroke('N', 0);
        const int32_t before = CountPrinted("Unable to Start XDB Reader Service");
        Xdb_StartReader((base + ".f06").c_str());
        EXPECT_EQ(CountPrinted("Unable to Start XDB Reader Service"), before + (c.refused ? 1 : 0));
        EXPECT_TRUE(Seen(300).empty());
    }
}

}  // namespace

// Neutral-file mode never replaces a neutral file it did not read: a lone neutral file, or one newer
// than the model, that a run without a display could not read (its read options dialog or its
// question unanswered) is kept whole, and the save writes the model to a new name and says so;
// -NEUREAD reads it without asking, and the save writes it back whole. An older neutral file is
// replaced by the model, as in every run of this mode.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/startup/neutral_start_nodes.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string NeutralStartText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The nodes of the neutral file at path.
int NeutralNodes(const std::string& path) { return NeutralStartNodeCount(NeutralStartText(path)); }

void NeutralStartSetAge(const std::string& path, int secondsAgo)
{
    const time_t t = std::time(nullptr) - secondsAgo;
    struct timeval times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

}  // namespace

TEST(NeutralStart, NoStartReplacesANeutralFileItDidNotRead)
{
    const std::string neutool = std::string(TARKO_BINARY_DIR) + "/tools/neutool";
    const struct {
        const char* name;
        const char* model;    // fixture of the model file beside it, "" for none
        int neutralAge;       // seconds, against the model's 100
        const char* mode;     // -NEU (nobody answers) or -NEUREAD
        bool kept;            // the neutral file is left byte for byte
        int nodesAfter;       // in m.neu after the save
    } cases[] = {
        {"lone, nobody answers", "", 0, "-NEU", true, 25},
        {"lone, read unasked", "", 0, "-NEUREAD", false, 25},
        {"newer, nobody answers", "cantilever.txt", 0, "-NEU", true, 25},
        {"newer, read unasked", "cantilever.txt", 0, "-NEUREAD", false, 25},
        {"older, replaced by the model", "cantilever.txt", 200, "-NEU", false, 20},
        {"older, never read, even unasked", "cantilever.txt", 200, "-NEUREAD", false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
        ASSERT_EQ(RunBuiltProgram(neutool, dir.path, {"write", "plate.mod", "m.neu"}).status, 0);
        ASSERT_EQ(NeutralNodes(dir.File("m.neu")), 25);
        std::filesystem::remove(dir.File("plate.mod"));
        const std::string before = NeutralStartText(dir.File("m.neu"));
        if (c.model[0] != '\0') {
            ASSERT_EQ(BuildModelFromFixture(c.model, dir.File("m.mod")), "");
            NeutralStartSetAge(dir.File("m.mod"), 100);
        }
        NeutralStartSetAge(dir.File("m.neu"), c.neutralAge);
        std::ofstream(dir.File("save.prg")) << "{FS}\n#ECHO(saved)\n";
        const TarkoRun run = RunTarko(dir.path, {c.mode, "m.mod", "-P", "save.prg"});
        EXPECT_NE(run.out.find("saved"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(NeutralNodes(dir.File("m.neu")), c.nodesAfter) << run.out;
        if (c.kept) {
            EXPECT_EQ(NeutralStartText(dir.File("m.neu")), before) << run.out;
            EXPECT_NE(run.out.find("m.neu was not read: it is kept, and the model is written to "), std::string::npos)
                << run.out;
            EXPECT_TRUE(std::filesystem::exists(dir.File("m000.neu")));
            // Alone it stays alone: no model file appears beside it to take its place next time.
            if (c.model[0] == '\0') EXPECT_FALSE(std::filesystem::exists(dir.File("m.mod")));
        } else {
            EXPECT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(run.out.find("was not read"), std::string::npos) << run.out;
            EXPECT_FALSE(std::filesystem::exists(dir.File("m000.neu")));
        }
    }
}

// The tier check (tools/check_tiers.py with tools/layers.txt): passes a tree that keeps the tiers,
// and names file, line and both folders for each include that breaks them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kSource = TARKO_SOURCE_DIR;
const std::string kGoodTree = std::string(TARKO_FIXTURES) + "/tiers";

// A run's outcome: status is the script's exit code, and stays or becomes -1 when the pipe could
// not be opened or the command did not exit normally. No test expects -1, so such a run fails its
// case.
struct CheckRun {
    int status = -1;
    std::string out;
};

CheckRun CheckTiers(const std::string& root, const std::string& layers = kSource + "/tools/layers.txt")
{
    // The command goes through a shell, so the single quotes keep paths with spaces whole; a path
    // must hold no single quote itself. Standard error joins the same pipe, which lets the tests
    // look for error messages in out.
    std::string cmd =
        "/usr/bin/python3 '" + kSource + "/tools/check_tiers.py' '" + root + "' --layers '" + layers + "' 2>&1";
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // A line longer than 511 characters arrives in pieces, which appending joins again.
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    // pclose gives a wait status, not an exit code: an exit with 1 must be unpacked before it can
    // be compared with 1.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A fresh copy of the good fixture tree to plant includes in.
fs::path CopyOfGoodTree(const std::string& name)
{
    // The process id keeps test processes running at once apart, and name keeps the trees within
    // one process apart.
    fs::path d = fs::temp_directory_path() / ("tarko_tiers_" + std::to_string(getpid()) + "_" + name);
    // A tree left under the same name must go first, since the copy below fails on files that
    // already exist.
    fs::remove_all(d);
    fs::copy(kGoodTree, d, fs::copy_options::recursive);
    return d;
}

TEST(CheckTiers, GoodTreePasses)
{
    CheckRun r = CheckTiers(kGoodTree);
    EXPECT_EQ(r.status, 0) << r.out;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the output begins with this text.
    EXPECT_EQ(r.out.rfind("tiers: clean (", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(CheckTiers, PlantedIncludeIsNamedWithFileLineAndFolders)
{
    struct Case {
        const char* file;
        const char* include;
        const char* expect;
    };
    const Case cases[] = {
        {"core/planted.cpp", "\"app/shell.h\"", "core/planted.cpp:3: core may not include app (\"app/shell.h\")"},
        {"core/records/planted.h", "\"input/dialog.h\"",
         "core/records/planted.h:3: core may not include input (\"input/dialog.h\")"},
        {"platform/gdi/planted.cpp", "\"core/db.h\"",
         "platform/gdi/planted.cpp:3: platform may not include core (\"core/db.h\")"},
        {"views/planted.cpp", "\"app/shell.h\"", "views/planted.cpp:3: views may not include app (\"app/shell.h\")"},
        {"input/planted.cpp", "<app/shell.h>", "input/planted.cpp:3: input may not include app (\"app/shell.h\")"},
        {"input/planted.h", "\"../app/shell.h\"", "input/planted.h:3: input may not include app (\"../app/shell.h\")"},
        {"tools/planted.cpp", "\"app/shell.h\"", "tools/planted.cpp:3: tools may not include app (\"app/shell.h\")"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // With a new tree for each case, an earlier planted file cannot add to the count of
        // breaks.
        fs::path root = CopyOfGoodTree("plant" + std::to_string(n++));
        {
            // The inner scope closes the stream, so the text is on disk before the script reads
            // it.
            std::ofstream f(root / c.file);
            f << "// planted\n#include \"platform/geom_types.h\"\n#include " << c.include << "\n";
        }
        CheckRun r = CheckTiers(root.string());
        EXPECT_EQ(r.status, 1) << r.out;
        // Exactly the one break, then the summary line.
        EXPECT_EQ(r.out.rfind(std::string(c.expect) + "\ntiers: 1 include against the order in 1 file (", 0), 0u)
            << r.out;
        fs::remove_all(root);
    }
}

// A listed sub-folder is a tier of its own: its parent may not include it unless told, it may
// include its parent, and an unlisted sub-folder still belongs to its parent.
TEST(CheckTiers, ListedSubFolderIsATierOfItsOwn)
{
    fs::path root = CopyOfGoodTree("subfolder");
    fs::create_directories(root / "views" / "cmd");
    fs::create_directories(root / "views" / "draw");
    {
        std::ofstream(root / "views" / "cmd" / "menu.h") << "#include \"views/dialog_base.h\"\n";
        std::ofstream(root / "views" / "dialog_base.h") << "#include \"views/draw/pen.h\"\n";
        std::ofstream(root / "views" / "draw" / "pen.h") << "#include \"platform/geom_types.h\"\n";
        std::ofstream(root / "views" / "planted.cpp") << "// planted\n\n#include \"views/cmd/menu.h\"\n";
        std::ifstream in(kSource + "/tools/layers.txt");
        std::ofstream out(root / "layers.txt");
        out << in.rdbuf();  // its */cmd pattern names views/cmd
    }
    CheckRun r = CheckTiers(root.string(), (root / "layers.txt").string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.rfind("views/planted.cpp:3: views may not include views/cmd (\"views/cmd/menu.h\")\n"
                          "tiers: 1 include against the order in 1 file (",
                          0),
              0u)
        << r.out;
    // With the one offender gone, the includes that remain must pass: views/cmd to views, views to
    // the unlisted views/draw, and views/draw to platform.
    fs::remove(root / "views" / "planted.cpp");
    r = CheckTiers(root.string(), (root / "layers.txt").string());
    EXPECT_EQ(r.status, 0) << r.out;
    fs::remove_all(root);
}

TEST(CheckTiers, BadTierFileIsAnErrorNotAPass)
{
    fs::path root = CopyOfGoodTree("badfile");
    // In order: a group that is never defined, a folder with two lines, an allowed name without a
    // line of its own, and a line without the colon.
    const std::pair<const char*, const char*> cases[] = {
        {"core : core @nosuch\n", "unknown group @nosuch"},
        {"core : core\ncore : platform\n", "folder core listed twice"},
        {"core : core app\n", "app is no listed folder"},
        {"core core platform\n", "expected \"folders : allowed ...\""},
    };
    for (const auto& [text, expect] : cases) {
        SCOPED_TRACE(text);
        {
            // Opening the stream empties the file, so the cases can share one tree.
            std::ofstream f(root / "layers.txt");
            f << text;
        }
        CheckRun r = CheckTiers(root.string(), (root / "layers.txt").string());
        // Status 2 sets an unusable tier file apart from status 1, which reports includes that
        // break the order.
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(expect), std::string::npos) << r.out;
    }
    CheckRun missing = CheckTiers(root.string(), (root / "nosuch.txt").string());
    EXPECT_EQ(missing.status, 2) << missing.out;
    fs::remove_all(root);
}

}  // namespace

// The built converters run as a user or the main program runs them: the round trips of both
// layouts, the command lines, the refusals and bad input (exit status 2, no output file, the input
// untouched), and the main program opening a 7.0 model through modconv_70.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string BIN = TARKO_BINARY_DIR;

std::string ConvBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted, so that a test sees every file a run left.
std::vector<std::string> ConvFiles(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A converter run in folder; scratch files go to a TEMP folder of their own.
TarkoRun Conv(const std::string& program, const std::string& folder, const std::vector<std::string>& args)
{
    std::filesystem::create_directories(folder + "/.temp");
    return RunBuiltProgram(BIN + "/" + program, folder, args, folder + "/.temp");
}

// dbtool's dump without the lines that name the file or the time of the save.
std::string ConvDump(const std::string& folder, const std::string& model, const char* what = nullptr)
{
    std::vector<std::string> args = {"dump", model};
    if (what != nullptr) args.push_back(what);
    const TarkoRun r = RunBuiltProgram(BIN + "/tools/dbtool", folder, args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string out;
    size_t at = 0;
    while (at < r.out.size()) {
        size_t end = r.out.find('\n', at);
        if (end == std::string::npos) end = r.out.size();
        const std::string line = r.out.substr(at, end - at);
        // The next free ID is a hint the database keeps for each type; the fixture loader sets it
        // past the highest ID, the neutral reader's writes leave the lowest free one.
        const size_t hint = line.find(", next free ");
        if (line.rfind("model ", 0) != 0 && line.rfind("saved ", 0) != 0) out += line.substr(0, hint) + "\n";
        at = end + 1;
    }
    return out;
}

// A model of every kind the fixture text holds.
const char* CONV_EXTRA = "point 901 0 0 0\npoint 902 1 0 0\npoint 903 1 1 0\npoint 904 0 1 0\npoint 905 0.5 0.5 0\n"
                         "line 901 901 902 mesh=4 bias=1.5\nline 902 902 903\nline 903 903 904\nline 904 904 901\n"
                         "arc 905 905 901 902 903\n"
                         "surface 901 3 901 902 903 904\n"
                         "group 7 title=Everything\n"
                         "outputset 1 title=Static\noutputvector 1 1 1 nodal title=Total\n"
                         "outputvalue 1 1 1 0.5\noutputvalue 1 1 2 1.5\n"
                         "loadset 1\nload 1 force 25 10 - -\nload 1 force 24 0 5 -\n"
                         "constraintset 1\nconstraint 1 1 111000\nconstraint 1 21 111111\n";

std::string EveryKind(const TempFolder& dir, const std::string& name)
{
    const std::string text = ConvBytes(FixtureModelPath("plate_4x4.txt")) + CONV_EXTRA;
    return BuildModelFromText(text, dir.File(name));
}

TEST(Converters, CurrentModelRoundTripKeepsEveryRecord)
{
    TempFolder dir;
    ASSERT_EQ(EveryKind(dir, "m.mod"), "");
    const std::string before = ConvBytes(dir.File("m.mod"));
    const TarkoRun out = Conv("modconv_71", dir.path, {"m.mod"});
    ASSERT_EQ(out.status, 0) << out.out << out.err;
    EXPECT_EQ(ConvBytes(dir.File("m.mod")), before);  // the input is only read
    EXPECT_NE(out.out.find("Converted m.mod to m.neu."), std::string::npos) << out.out;
    std::filesystem::create_directories(dir.File("back"));
    std::filesystem::copy_file(dir.File("m.neu"), dir.File("back/m.neu"));
    const TarkoRun in = Conv("modconv_71", dir.File("back"), {"m.neu"});
    ASSERT_EQ(in.status, 0) << in.out << in.err;
    EXPECT_EQ(in.err.find("headless: no input left"), std::string::npos) << in.err;
    EXPECT_EQ(ConvDump(dir.path, "m.mod"), ConvDump(dir.File("back"), "m.mod"));
    EXPECT_EQ(ConvDump(dir.path, "m.mod", "--entities"), ConvDump(dir.File("back"), "m.mod", "--entities"));
    EXPECT_EQ(ConvFiles(dir.File("back")), (std::vector<std::string>{".temp", "m.mod", "m.neu"}));
    // The outputs have the permissions of any file made under the run's mask, as the main
    // program's saves have, not the private ones of a temporary file.
    const mode_t mask = umask(0);
    umask(mask);
    const auto perms = [&](const std::string& p) {
        return static_cast<mode_t>(std::filesystem::status(p).permissions()) & 0777;
    };
    EXPECT_EQ(perms(dir.File("m.neu")), 0666 & ~mask);
    EXPECT_EQ(perms(dir.File("back/m.mod")), 0666 & ~mask);
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("back/.temp")));
}

// One command line, what it ends with and the files it leaves.
struct ConvCase {
    const char* program;
    std::vector<std::string> args;
    // "neutral NAME": m.mod written as neutral file NAME ("neutral-only": and removed); "rename NAME";
    // "keep NAME": a file that stands for an output written before
    const char* setup;
    int status;
    const char* printed;             // a line of standard output, or null
    std::vector<std::string> files;  // the folder afterwards, sorted (".temp" always there)
};

void ConvSetUp(const TempFolder& dir, const std::string& setup)
{
    const size_t blank = setup.find(' ');
    if (blank == std::string::npos) return;
    const std::string what = setup.substr(0, blank), name = setup.substr(blank + 1);
    if (what == "neutral" || what == "neutral-only") {
        ASSERT_EQ(RunBuiltProgram(BIN + "/tools/neutool", dir.path, {"write", "m.mod", name}).status, 0);
        if (what == "neutral-only") std::filesystem::remove(dir.File("m.mod"));
    } else if (what == "rename") {
        std::filesystem::rename(dir.File("m.mod"), dir.File(name));
    } else if (what == "keep") {
        std::ofstream(dir.File(name), std::ios::binary) << "kept";
    }
}

TEST(Converters, CommandLines)
{
    const std::string longName = std::string(300, 'a') + ".mod";
    const std::vector<ConvCase> cases = {
        {"modconv_71",
         {"MODEL.NEU"},
         "neutral MODEL.NEU",
         0,
         "Converted MODEL.NEU to MODEL.mod.",
         {".temp", "MODEL.NEU", "MODEL.mod", "m.mod"}},
        {"modconv_71",
         {"m.old.mod"},
         "rename m.old.mod",
         0,
         "Converted m.old.mod to m.old.neu.",
         {".temp", "m.old.mod", "m.old.neu"}},
        {"modconv_71", {"-foo", "x", "m.mod"}, "", 0, "Converted m.mod to m.neu.", {".temp", "m.mod", "m.neu"}},
        {"modconv_71", {"/hwnd", "0", "m"}, "rename m", 0, "Converted m to m.neu.", {".temp", "m", "m.neu"}},
        {"modconv_71", {"m.mod", "-DIG"}, "", 0, "Converted m.mod to m.neu.", {".temp", "m.mod", "m.neu"}},
        {"modconv_71", {"-dig", "10", "m.mod"}, "", 0, "Converted m.mod to m.neu.", {".temp", "m.mod", "m.neu"}},
        {"modconv_71", {"missing.mod"}, "", 2, "Unable to Open File missing.mod: No such file or directory.", {".temp", "m.mod"}},
        {"modconv_71", {"missing.neu"}, "", 2, "Unable to Open File missing.neu: No such file or directory.", {".temp", "m.mod"}},
        {"modconv_71", {"m.neu"}, "neutral m.neu", 2, "Unable to Open File m.mod: File exists.", {".temp", "m.mod", "m.neu"}},
        {"modconv_71", {"m.mod"}, "keep m.neu", 2, "Unable to Open File m.neu: File exists.", {".temp", "m.mod", "m.neu"}},
        {"modconv_70", {"m.mod"}, "", 2, "Invalid Version 7 Model Database (7.1).", {".temp", "m.mod"}},
        // A newer neutral file: the question is answered No without a user, and no model is
        // written (one of the blocks before the question would be an empty model).
        {"modconv_70",
         {"m.neu"},
         "neutral-only m.neu",
         2,
         "Conversion of m.neu did not complete. Nothing was written.",
         {".temp", "m.neu"}},
        {"modconv_71", {longName}, "", 2, "Unable to Open File aaaa", {".temp", "m.mod"}},
        {"modconv_71", {}, "", 1, nullptr, {".temp", "m.mod"}},
    };
    for (const ConvCase& c : cases) {
        TempFolder dir;
        ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m.mod")), "");
        ConvSetUp(dir, c.setup);
        const std::string label = std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0].substr(0, 40));
        const std::string kept = ConvBytes(dir.File("m.neu"));
        const TarkoRun r = Conv(c.program, dir.path, c.args);
        EXPECT_EQ(r.status, c.status) << label << "\n" << r.out << r.err;
        if (c.printed != nullptr) EXPECT_NE(r.out.find(c.printed), std::string::npos) << label << "\n" << r.out;
        EXPECT_EQ(ConvFiles(dir.path), c.files) << label;
        EXPECT_TRUE(std::filesystem::is_empty(dir.File(".temp"))) << label;
        if (c.status != 0) EXPECT_EQ(ConvBytes(dir.File("m.neu")), kept) << label;  // an existing output stays
    }
}

// The nodes of a neutral file's node block.
int32_t ConvNeutralNodes(const std::string& path)
{
    std::istringstream in(ConvBytes(path));
    std::string line;
    bool inNodes = false, blockStart = false;
    int32_t nodes = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "   -1") {
            if (inNodes) return nodes;
            blockStart = true;
            continue;
        }
        if (blockStart) inNodes = line == "   403";
        else if (inNodes) ++nodes;
        blockStart = false;
    }
    return -1;
}

// Two models whose names differ only after their first dot, converted at the same time: each gets
// its own neutral file, with its own nodes.
TEST(Converters, ModelsNamedAlikeConvertedAtOnceKeepTheirOwnNeutralFiles)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("a.mod")), "");
    ASSERT_EQ(BuildModelFromFixture("brick_2x2x2.txt", dir.File("a.b.mod")), "");
    const int32_t plate = 25, brick = 27;
    TarkoRun runs[2];
    std::thread first([&] { runs[0] = Conv("modconv_71", dir.path, {"a.mod"}); });
    std::thread second([&] { runs[1] = Conv("modconv_71", dir.path, {"a.b.mod"}); });
    first.join();
    second.join();
    EXPECT_EQ(runs[0].status, 0) << runs[0].out << runs[0].err;
    EXPECT_EQ(runs[1].status, 0) << runs[1].out << runs[1].err;
    EXPECT_NE(runs[1].out.find("Converted a.b.mod to a.b.neu."), std::string::npos) << runs[1].out;
    EXPECT_EQ(ConvNeutralNodes(dir.File("a.neu")), plate);
    EXPECT_EQ(ConvNeutralNodes(dir.File("a.b.neu")), brick);
    EXPECT_EQ(ConvFiles(dir.path), (std::vector<std::string>{".temp", "a.b.mod", "a.b.neu", "a.mod", "a.neu"}));
}

TEST(Converters, DigitsAndPathsThatLookLikeOptionsOrNeutralFolders)
{
    TempFolder dir;
    std::filesystem::create_directories(dir.File("x.neu.d"));
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("x.neu.d/m.mod")), "");
    // An absolute path begins with "/": a file name, not an option; the folder's ".neu" does not
    // choose the direction.
    const TarkoRun r = Conv("modconv_71", dir.path, {"/dig", "10", dir.File("x.neu.d/m.mod")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string ten = ConvBytes(dir.File("x.neu.d/m.neu"));
    EXPECT_NE(ten.find("282692.3077"), std::string::npos);
    std::filesystem::remove(dir.File("x.neu.d/m.neu"));
    ASSERT_EQ(Conv("modconv_71", dir.path, {"x.neu.d/m.mod"}).status, 0);
    const std::string eight = ConvBytes(dir.File("x.neu.d/m.neu"));
    EXPECT_NE(eight.find("282692.31,"), std::string::npos);
    EXPECT_EQ(eight.find("282692.3077"), std::string::npos);
}

// Neutral files that lie or break off: the run ends with the reader's message and status 2, and
// leaves no model file.
struct ConvBadFile {
    const char* label;
    std::vector<const char*> programs;
    std::string text;
    const char* printed;
};

TEST(Converters, BadNeutralFilesLeaveNoModel)
{
    const std::string head = "   -1\n   100\n\n7.,\n   -1\n";
    std::string thermal70 = head + "   -1\n   734\n1,3,\n";
    for (int32_t line = 0; line < 52; ++line) thermal70 += "0,0,0,0,0,0,0,0,0,0,\n";
    thermal70 += "   -1\n";
    const std::vector<ConvBadFile> cases = {
        {"unknown block",
         {"modconv_71", "modconv_70"},
         head + "   -1\n   777\n1,2,3,\n   -1\n",
         "Unknown Neutral File Packet Type 777. Information Skipped."},
        {"thermal block of 7.1 to 7.0",
         {"modconv_70"},
         head + "   -1\n   735\n1,1,\n   -1\n",
         "Unknown Neutral File Packet Type 735. Information Skipped."},
        {"7.0 thermal block to 7.1", {"modconv_71"}, thermal70, "Unknown Neutral File Packet Type 734."},
        {"7.0 thermal record cut short",
         {"modconv_70"},
         head + "   -1\n   734\n1,3,\n0,0,\n   -1\n",
         "Block 734 ends inside the record of ID 3. The record was skipped."},
    };
    for (const ConvBadFile& c : cases) {
        for (const char* program : c.programs) {
            TempFolder dir;
            std::ofstream(dir.File("bad.neu"), std::ios::binary) << c.text;
            const TarkoRun r = Conv(program, dir.path, {"bad.neu"});
            EXPECT_EQ(r.status, 2) << c.label << " " << program << "\n" << r.out << r.err;
            EXPECT_NE(r.out.find(c.printed), std::string::npos) << c.label << " " << program << "\n" << r.out;
            EXPECT_NE(r.out.find("Errors have Occurred."), std::string::npos) << c.label << "\n" << r.out;
            EXPECT_EQ(ConvFiles(dir.path), (std::vector<std::string>{".temp", "bad.neu"})) << c.label << " " << program;
            EXPECT_TRUE(std::filesystem::is_empty(dir.File(".temp"))) << c.label;
            EXPECT_EQ(ConvBytes(dir.File("bad.neu")), c.text) << c.label;
        }
    }
}

// The display options of old neutral files carry no model values: they are passed over with
// their note, and the model is converted.
TEST(Converters, OldDisplayOptionsAreANote)
{
    const std::string text = "   -1\n   100\n\n7.,\n   -1\n   -1\n   9\n1,\n   -1\n";
    for (const char* program : {"modconv_71", "modconv_70"}) {
        TempFolder dir;
        std::ofstream(dir.File("old.neu"), std::ios::binary) << text;
        const TarkoRun r = Conv(program, dir.path, {"old.neu"});
        EXPECT_EQ(r.status, 0) << program << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("Display, Window and Post Options can not be converted."), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Errors have Occurred."), std::string::npos) << r.out;
        EXPECT_TRUE(std::filesystem::exists(dir.File("old.mod"))) << program;
    }
}

// A binary neutral file that breaks off inside a block is reported, not taken as read whole.
TEST(Converters, TruncatedBinaryFileIsAnError)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m.mod")), "");
    ASSERT_EQ(RunBuiltProgram(BIN + "/tools/neutool", dir.path, {"write", "m.mod", "full.neu", "-b"}).status, 0);
    const std::string bytes = ConvBytes(dir.File("full.neu"));
    ASSERT_GT(bytes.size(), 3000u);
    std::ofstream(dir.File("cut.neu"), std::ios::binary) << bytes.substr(0, 3000);
    std::filesystem::remove(dir.File("m.mod"));
    const TarkoRun whole = Conv("modconv_71", dir.path, {"full.neu"});
    EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
    const TarkoRun cut = Conv("modconv_71", dir.path, {"cut.neu"});
    EXPECT_EQ(cut.status, 2) << cut.out << cut.err;
    EXPECT_NE(cut.out.find("Error Reading File cut.neu: the file ends inside a block."), std::string::npos) << cut.out;
    EXPECT_EQ(ConvFiles(dir.path), (std::vector<std::string>{".temp", "cut.neu", "full.mod", "full.neu"}));
}

TEST(Converters, CorruptModelsLeaveNoNeutralFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("m.mod")), "");
    std::string bytes = ConvBytes(dir.File("m.mod"));
    // The model storage's data cut short: the directory names pages that are not there.
    ASSERT_GT(bytes.size(), 4096u);
    std::ofstream(dir.File("cut.mod"), std::ios::binary) << bytes.substr(0, bytes.size() - 2048);
    std::ofstream(dir.File("junk.mod"), std::ios::binary) << std::string(3000, 'x');
    // A model header stream shorter than the header: the streams rebuilt into a new compound file.
    const std::string cfb = BIN + "/tools/cfbtool";
    std::filesystem::create_directories(dir.File("tree/Mod00000"));
    for (const char* stream : {"DBInfo", "DBDir", "DBData"}) {
        const TarkoRun cat = RunBuiltProgram(cfb, dir.path, {"cat", "m.mod", std::string("Mod00000/") + stream});
        ASSERT_EQ(cat.status, 0) << cat.err;
        const std::string bytes = std::string(stream) == "DBInfo" ? cat.out.substr(0, 100) : cat.out;
        std::ofstream(dir.File(std::string("tree/Mod00000/") + stream), std::ios::binary) << bytes;
    }
    ASSERT_EQ(RunBuiltProgram(cfb, dir.path, {"create", "short.mod", "tree"}).status, 0);
    std::filesystem::remove_all(dir.File("tree"));
    const TarkoRun shortInfo = Conv("modconv_71", dir.path, {"short.mod"});
    EXPECT_EQ(shortInfo.status, 2) << shortInfo.out << shortInfo.err;
    EXPECT_NE(shortInfo.out.find("Unable to Load Database Information 1."), std::string::npos) << shortInfo.out;
    std::filesystem::remove(dir.File("short.mod"));
    // A file that begins with the version of 7.0 but holds no model storage.
    const double seven = 7.0;
    std::ofstream(dir.File("flat70.mod"), std::ios::binary)
        << std::string(reinterpret_cast<const char*>(&seven), sizeof seven) << std::string(100, 'x');
    const TarkoRun flat = Conv("modconv_70", dir.path, {"flat70.mod"});
    EXPECT_EQ(flat.status, 2) << flat.out << flat.err;
    EXPECT_NE(flat.out.find("Unable to Open File flat70.mod: "), std::string::npos) << flat.out;
    std::filesystem::remove(dir.File("flat70.mod"));
    for (const char* name : {"cut.mod", "junk.mod"}) {
        const std::string before = ConvBytes(dir.File(name));
        const TarkoRun r = Conv("modconv_71", dir.path, {name});
        EXPECT_EQ(r.status, 2) << name << "\n" << r.out << r.err;
        EXPECT_EQ(ConvBytes(dir.File(name)), before);
    }
    EXPECT_EQ(ConvFiles(dir.path), (std::vector<std::string>{".temp", "cut.mod", "junk.mod", "m.mod"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.File(".temp")));
}

}  // namespace

namespace {

// Solids travel as stored, in both layouts: no engine is loaded on the way in, and the body is
// copied from its stream on the way out.
TEST(Converters, SolidBodiesWithoutEngines)
{
    for (const char* program : {"modconv_71", "modconv_70"}) {
        SCOPED_TRACE(program);
        TempFolder dir;
        const std::string version = std::string(program) == "modconv_70" ? "7.," : "7.1,";
        // The length counts the body as stored, with line feeds; the text form ends its lines in CR LF.
        const std::string body = "first body line\n\nbytes \x01\x7f\xff end";
        const std::string text =
            "   -1\r\n   100\r\n<NULL>\r\n" + version +
            "\r\n   -1\r\n   -1\r\n   573\r\n9,0,0,0,0,39,0,\r\n"
            ">>> Begin Solid Transmit >>>\r\nT\r\n" +
            std::to_string(body.size()) +
            ",\r\nfirst body line\r\n\r\nbytes \x01\x7f\xff end\r\n<<< End Solid Transmit <<<\r\n   -1\r\n";
        std::filesystem::create_directories(dir.File("a"));
        std::filesystem::create_directories(dir.File("b"));
        std::ofstream(dir.File("a/s.neu"), std::ios::binary) << text;
        const TarkoRun in = Conv(program, dir.File("a"), {"s.neu"});
        ASSERT_EQ(in.status, 0) << in.out << in.err;
        EXPECT_EQ(in.out.find("Solids Module"), std::string::npos) << in.out;
        std::filesystem::copy_file(dir.File("a/s.mod"), dir.File("b/s.mod"));
        const TarkoRun out = Conv(program, dir.File("b"), {"s.mod"});
        ASSERT_EQ(out.status, 0) << out.out << out.err;
        const std::string written = ConvBytes(dir.File("b/s.neu"));
        const size_t at = written.find("   573\r\n");
        ASSERT_NE(at, std::string::npos) << written;
        const std::string solids = text.substr(text.find("   573\r\n"));
        EXPECT_EQ(written.substr(at, solids.size()), solids);
    }
}

}  // namespace

namespace {

// A file read whole into a model whose references do not all hold: the check after the read
// reports them, and the model is written, as the main program's import keeps it.
TEST(Converters, DanglingReferencesAreReportedAndTheModelKept)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelWithDanglingProperty(dir.File("m.mod")), "");
    for (const char* version : {"7.1", "7.0"}) {
        SCOPED_TRACE(version);
        const std::string sub = std::string("v") + version;
        std::filesystem::create_directories(dir.File(sub));
        ASSERT_EQ(
            RunBuiltProgram(BIN + "/tools/neutool", dir.path, {"write", "m.mod", sub + "/m.neu", "-v", version}).status,
            0);
        const TarkoRun r = Conv(std::string(version) == "7.0" ? "modconv_70" : "modconv_71", dir.File(sub), {"m.neu"});
        // Said as errors, they end the run with status 2, as they do through the main program.
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE(r.out.find("Property 1 Does Not Exist. Referenced by 2 Elements (1, 2)."), std::string::npos) << r.out;
        EXPECT_TRUE(std::filesystem::exists(dir.File(sub + "/m.mod")));
    }
}

}  // namespace

namespace {

// What the converters' reader passes over silently, reads with today's readers, or never hands on.
TEST(Converters, OldestLayoutsAndResultsNames)
{
    const std::string head = "   -1\n   100\n\n7.,\n   -1\n";
    const std::string node = "1,0,0,1,46,0,0,0,0,0,0,1.,2.,3.,0,\n";
    struct Case {
        const char* label;
        const char* name;
        std::string text;
        const char* nodes;  // the entity dump's node line, or null for none
        bool notText = false;  // refused at its first block, which is no text
    };
    std::string oldest = head;
    for (int id : {1, 2, 4, 5, 7, 8, 101, 102}) oldest += "   -1\n" + std::to_string(id) + "\n1,2,3,\n   -1\n";
    const std::vector<Case> cases = {
        {"oldest layouts", "old.neu", oldest, nullptr},
        {"old node block", "nodes.neu", head + "   -1\n     3\n" + node + "   -1\n", "node 1 "},
        // A results file's head under a neutral file's name is never handed to the results
        // reader; its zero bytes are no text, so the neutral reader refuses it at once.
        {"results name", "r.tno.neu", "1234ZUB" + std::string(64, '\0') + "\n" + head, nullptr, true},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::ofstream(dir.File(c.name), std::ios::binary) << c.text;
        const TarkoRun r = Conv("modconv_71", dir.path, {c.name});
        if (c.notText) {
            EXPECT_NE(r.status, 0) << c.label << "\n" << r.out << r.err;
            EXPECT_NE(r.out.find("Not a text file"), std::string::npos) << c.label << "\n" << r.out;
            EXPECT_EQ(r.out.find("Translated"), std::string::npos) << c.label << "\n" << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.label << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.find("Unknown"), std::string::npos) << c.label << "\n" << r.out;
        std::string model = c.name;
        model = model.substr(0, model.rfind('.')) + ".mod";  // "r.tno.neu" gives "r.tno.mod"
        if (c.nodes == nullptr) EXPECT_EQ(r.out.find("Translated"), std::string::npos) << c.label << "\n" << r.out;
        EXPECT_EQ(r.out.find("Import Aborted"), std::string::npos) << c.label << "\n" << r.out;
        const std::string dump = ConvDump(dir.path, model, "--entities");
        if (c.nodes != nullptr) EXPECT_NE(dump.find(c.nodes), std::string::npos) << c.label << "\n" << dump;
        // Nothing but the header: no records of any type.
        else EXPECT_EQ(ConvDump(dir.path, model).find("type "), std::string::npos) << c.label;
    }
}

}  // namespace

// Every results reader refuses a file that is not its own: a text, an empty file, a real file cut
// inside its first records, and a file that does not exist (NASTRAN: an OUTPUT2 file and a listing). resread exits 2 with the reader's
// message, and the model it read into keeps its entities and output store as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/abq_fil_writer.h"
#include "tests/support/ans44_fixture.h"
#include "tests/support/ans5_fixture.h"
#include "tests/interfaces/sap4/sap_frame.h"
#include "tests/interfaces/sap4/sap_results_frame.h"
#include "tests/support/fixture_model.h"
#include "tests/support/op2_writer.h"
#include "tests/support/tarko_child.h"
#include "tests/support/two_set_results.h"

namespace {

const std::string kDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
const std::string kPlate = std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/models/plate_4x4.txt";

// A real file of each reader's layout, written whole.
bool WriteAbaqus(const std::string& path)
{
    AbqFilWriter w;
    w.Record(1921, {AbqFilWriter::A("6.14"), AbqFilWriter::A("28-Dec-2"), AbqFilWriter::A("026"),
                    AbqFilWriter::A("        "), AbqFilWriter::I(16), AbqFilWriter::I(25)});
    w.Record(2000, {AbqFilWriter::D(1.0), AbqFilWriter::D(1.0), AbqFilWriter::D(0.0), AbqFilWriter::D(0.0),
                    AbqFilWriter::I(1), AbqFilWriter::I(1), AbqFilWriter::I(1)});
    for (int32_t n = 1; n <= 25; n++) w.Values(101, {0.0, 0.0, 0.1 * n}, n);
    w.Record(2001, {});
    return w.Save(path);
}

bool WriteAnsys5(const std::string& path)
{
    Ans5Fixture f;
    f.dofCodes = {1, 2, 3};
    for (int32_t n = 1; n <= 25; n++) f.nodeIds.push_back(n);
    Ans5Fixture::Set s;
    for (int32_t n = 1; n <= 25; n++) s.nodal.push_back({0, 0, 0.5 * n});
    f.sets.push_back(s);
    return f.Save(path);
}

bool WriteAnsys44(const std::string& path)
{
    Ans44Fixture f;
    f.Header(0, 25, 3, 0);
    std::vector<std::vector<double>> rows;
    for (int32_t n = 1; n <= 25; n++) rows.push_back({0, 0, -1.0 * n});
    f.Displacements(1, 2, 1.0, rows, 3);
    return f.SaveInternal(path);
}

bool WriteOutput2(const std::string& path)
{
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    std::vector<uint32_t> data;
    for (int32_t g = 1; g <= 25; g++) {
        data.push_back(static_cast<uint32_t>(g * 10 + 1));
        data.push_back(1);
        for (int32_t c = 0; c < 6; c++) data.push_back(Op2Writer::F(0.01f * static_cast<float>(g + c)));
    }
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8, "TITLE"), data);
    w.EndBlock();
    return w.Save(path);
}

bool WriteListing(const std::string& path)
{
    std::filesystem::copy_file(std::string(TARKO_FIXTURES) + "/nastran/static_sort1.f06", path);
    return true;
}

struct Reader {
    const char* word;  // resread's name of the reader
    const char* extension;
    bool (*write)(const std::string&);
    const char* refusal;  // the reader's message on a file of another kind
};

const Reader READERS[] = {
    {"abaqus", ".fil", WriteAbaqus, "is not a valid ABAQUS Results File."},
    {"ansys5", ".rst", WriteAnsys5, "is not a valid ANSYS Results File."},
    {"ansys44", ".dat", WriteAnsys44, "is not a valid ANSYS postprocessing file."},
    {"nastran", ".op2", WriteOutput2, "Unable to recognize OUTPUT2 file format."},
    {"nastran", ".f06", WriteListing, "is not a valid NASTRAN Listing."},
};

std::string ModelState(const TempFolder& dir)
{
    return RunBuiltProgram(kDbtool, dir.path, {"dump", "plate.mod", "--entities"}).out +
           RunBuiltProgram(kDbtool, dir.path, {"output", "plate.mod", "--values"}).out;
}

}  // namespace

TEST(ResreadRefusals, EveryReaderRefusesAFileThatIsNotItsOwn)
{
    for (const Reader& r : READERS) {
        SCOPED_TRACE(r.word);
        TempFolder dir;
        ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
        const std::string ext = r.extension;
        // The whole file reads: it is the reader's own.
        ASSERT_TRUE(r.write(dir.File("whole" + ext)));
        {
            TempFolder scratch;
            ASSERT_EQ(RunBuiltProgram(kDbtool, scratch.path, {"load", "plate.mod", kPlate}).status, 0);
            const TarkoRun whole =
                RunBuiltProgram(kResread, scratch.path, {r.word, dir.File("whole" + ext), "--model", "plate.mod"});
            EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
            EXPECT_NE(whole.out.find("set 1 "), std::string::npos) << whole.out;
        }
        std::ofstream(dir.File("junk" + ext)) << "This is a text file.\nIt holds no results.\n";
        std::ofstream(dir.File("empty" + ext)) << "";
        const auto size = std::filesystem::file_size(dir.File("whole" + ext));
        std::filesystem::copy_file(dir.File("whole" + ext), dir.File("cut" + ext));
        std::filesystem::resize_file(dir.File("cut" + ext), size < 40 ? size / 2 : 20);
        const std::string before = ModelState(dir);
        struct Case {
            std::string file;
            const char* message;
        } cases[] = {{"junk" + ext, r.refusal},
                     {"empty" + ext, r.refusal},
                     {"cut" + ext, nullptr},
                     {"missing" + ext, "Unable to Open File"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            const TarkoRun run = RunBuiltProgram(kResread, dir.path, {r.word, c.file, "--model", "plate.mod"});
            EXPECT_EQ(run.status, 2) << run.out << run.err;
            EXPECT_NE(run.err.find("cannot read " + c.file), std::string::npos) << run.err;
            if (c.message) EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err;
            EXPECT_EQ(ModelState(dir), before);
        }
    }
}

namespace {

// Every reader resread offers, with the extension its files have.
struct AnyReader {
    const char* word;
    const char* extension;
};

const AnyReader ALL_READERS[] = {
    {"nastran", ".f06"}, {"nastran", ".op2"}, {"abaqus", ".fil"},  {"ansys5", ".rst"},   {"ansys44", ".dat"},
    {"unv", ".unv"},     {"sap4", ".011"},    {"pondrel", ".pnd"}, {"olmid", ".res"},    {"algor", ".do"},
    {"lumbra", ".dis"},  {"tovel", ".prt"},   {"brantor", ".out"},
};

}  // namespace

// What is not a file of the reader's kind is refused by every reader: a missing name, a folder and
// a FIFO at once by their kind (a FIFO with no writer would block an open for ever), and an empty,
// a text and a zero-filled file by the reader's own message. resread exits 2 naming the file, and
// the model keeps its entities and output store as they were.
TEST(ResreadRefusals, EveryReaderRefusesWhatIsNotAFileOfItsKind)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
    const std::string before = ModelState(dir);
    for (const AnyReader& r : ALL_READERS) {
        SCOPED_TRACE(std::string(r.word) + " " + r.extension);
        const std::string ext = r.extension;
        std::filesystem::create_directory(dir.File("folder" + ext));
        ASSERT_EQ(mkfifo(dir.File("fifo" + ext).c_str(), 0600), 0);
        std::ofstream(dir.File("empty" + ext)) << "";
        std::ofstream(dir.File("text" + ext)) << "This is a text file.\nIt holds no results.\nNone at all.\nNo.\n";
        std::ofstream(dir.File("zero" + ext)) << std::string(4096, '\0');
        struct Case {
            std::string file;
            bool byKind;  // refused by what the path names, before any open
        } cases[] = {{"missing" + ext, true}, {"folder" + ext, true}, {"fifo" + ext, true},
                     {"empty" + ext, false},  {"text" + ext, false},  {"zero" + ext, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            TarkoRunOptions limit;
            limit.limitSeconds = 20;
            const TarkoRun run =
                RunBuiltProgram(kResread, dir.path, {r.word, c.file, "--model", "plate.mod"}, "", limit);
            EXPECT_EQ(run.status, 2) << run.out << run.err;
            EXPECT_NE(run.err.find("cannot read " + c.file), std::string::npos) << run.err;
            // The reader's own message, in a box: a refusal is never silent.
            EXPECT_NE(run.err.find("message box"), std::string::npos) << run.err;
            if (c.byKind) EXPECT_NE(run.err.find("Unable to Open File"), std::string::npos) << run.err;
            EXPECT_EQ(ModelState(dir), before);
        }
    }
}

// The scratch model of a run without --model lives in TMPDIR and is gone afterwards; one left by a
// run that was killed outright (empty, or a model cut short) is removed by the next run, while a
// whole model under such a name is a user's and stays; a model that --model names and that did
// not exist is not left behind when the file is refused.
TEST(ResreadRefusals, ARefusalOrAKilledRunLeavesNoModelBehind)
{
    TempFolder dir, temp;
    std::ofstream(dir.File("text.f06")) << "This is a text file.\n";
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string whole = bytesOf(dir.File("plate.mod"));
    ASSERT_GT(whole.size(), 4096u);
    // Processes that have ended: their numbers name stale scratch models.
    std::vector<pid_t> gone;
    for (int k = 0; k < 3; ++k) {
        const pid_t p = fork();
        if (p == 0) _exit(0);
        ASSERT_GT(p, 0);
        waitpid(p, nullptr, 0);
        gone.push_back(p);
    }
    const std::string empty = temp.File("resread_" + std::to_string(gone[0]) + ".mod");
    const std::string cut = temp.File("resread_" + std::to_string(gone[1]) + ".mod");
    const std::string users = temp.File("resread_" + std::to_string(gone[2]) + ".mod");
    std::ofstream(empty) << "";
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::ofstream(users, std::ios::binary) << whole;
    const std::string foreign = temp.File("resread_notes.mod");
    std::ofstream(foreign) << "not a scratch model";
    TarkoRunOptions env;
    env.env = {{"TMPDIR", temp.path}};
    const TarkoRun scratchRun = RunBuiltProgram(kResread, dir.path, {"nastran", "text.f06"}, "", env);
    EXPECT_EQ(scratchRun.status, 2) << scratchRun.err;
    EXPECT_FALSE(std::filesystem::exists(empty));
    EXPECT_FALSE(std::filesystem::exists(cut));
    EXPECT_EQ(bytesOf(users), whole);
    EXPECT_TRUE(std::filesystem::exists(foreign));
    size_t left = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp.path))
        left += e.path() != foreign && e.path() != users ? 1 : 0;
    EXPECT_EQ(left, 0u);
    const TarkoRun named = RunBuiltProgram(kResread, dir.path, {"nastran", "text.f06", "--model", "new.mod"}, "", env);
    EXPECT_EQ(named.status, 2) << named.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.mod")));
}

// neutool read refuses what is not a neutral file, a FIFO at once, and makes no model for it.
TEST(ResreadRefusals, NeutoolReadRefusesWhatIsNotANeutralFile)
{
    const std::string neutool = std::string(TARKO_BINARY_DIR) + "/tools/neutool";
    TempFolder dir;
    std::filesystem::create_directory(dir.File("folder.neu"));
    ASSERT_EQ(mkfifo(dir.File("fifo.neu").c_str(), 0600), 0);
    std::ofstream(dir.File("empty.neu")) << "";
    std::ofstream(dir.File("text.neu")) << "This is a text file.\nIt holds no model.\n";
    std::string noise(4096, '\0');
    for (size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<char>((k * 2654435761u) >> 13);
    std::ofstream(dir.File("random.neu"), std::ios::binary) << noise;
    for (const char* name : {"missing.neu", "folder.neu", "fifo.neu", "empty.neu", "text.neu", "random.neu"}) {
        SCOPED_TRACE(name);
        TarkoRunOptions limit;
        limit.limitSeconds = 20;
        const TarkoRun run = RunBuiltProgram(neutool, dir.path, {"read", "new.mod", name}, "", limit);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.err.find(std::string("neutool: cannot read ") + name), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("new.mod")));
    }
}

namespace {

struct CutReader {
    const char* word;
    const char* extension;
    bool (*write)(const std::string&);
    bool sapFrame;  // the model is the SAP4 frame the file's groups match (else the 4 x 4 plate)
};

}  // namespace

// Files of two sets cut at a dozen points past their middle: the reader either reads what it finds
// as a shorter file (cut where a record ends) or reports the failure, and then the output store is as it was before the read,
// whatever the reader had made before the cut (it is removed and resread says so) or never
// committed. A set found after a failure is a fault.
TEST(ResreadRefusals, AReadCutPartWayLeavesTheOutputAsItWas)
{
    const CutReader readers[] = {
        {"abaqus", ".fil", WriteAbaqusTwo, false}, {"ansys5", ".rst", WriteAnsys5Two, false},
        {"ansys44", ".dat", WriteAnsys44Two, false}, {"nastran", ".op2", WriteOutput2Two, false},
        {"sap4", ".011", WriteSapTwo, true},
    };
    for (const CutReader& r : readers) {
        SCOPED_TRACE(r.word);
        TempFolder dir;
        if (r.sapFrame) ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("plate.mod")), "");
        else ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
        const std::string ext = r.extension;
        ASSERT_TRUE(r.write(dir.File("whole" + ext)));
        // A set already in the model stays as it is through every failed read.
        ASSERT_EQ(RunBuiltProgram(kResread, dir.path, {r.word, "whole" + ext, "--model", "plate.mod"}).status, 0);
        const std::string before = ModelState(dir);
        ASSERT_NE(before.find("set 2 "), std::string::npos) << before;
        const auto size = std::filesystem::file_size(dir.File("whole" + ext));
        int32_t refused = 0, removed = 0;
        for (uintmax_t cut = size / 2; cut < size; cut += (size - size / 2) / 12 + 1) {
            SCOPED_TRACE(cut);
            std::filesystem::copy_file(dir.File("whole" + ext), dir.File("cut" + ext),
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::resize_file(dir.File("cut" + ext), cut);
            const TarkoRun run = RunBuiltProgram(kResread, dir.path, {r.word, "cut" + ext, "--model", "plate.mod"});
            const std::string after = ModelState(dir);
            if (run.status == 0) {
                // Cut where a record ends, after a whole set: a shorter file of the reader's kind,
                // read as such. The model goes back to the state the next cut starts from.
                EXPECT_NE(after.find("set 3 "), std::string::npos) << run.out << run.err;
                std::filesystem::remove(dir.File("plate.mod"));
                if (r.sapFrame) ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("plate.mod")), "");
                else ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
                ASSERT_EQ(RunBuiltProgram(kResread, dir.path, {r.word, "whole" + ext, "--model", "plate.mod"}).status,
                          0);
                ASSERT_EQ(ModelState(dir), before);
                continue;
            }
            ++refused;
            EXPECT_EQ(run.status, 2) << run.out << run.err;
            EXPECT_NE(run.err.find("cannot read cut" + ext), std::string::npos) << run.err;
            EXPECT_EQ(run.out.find("set 3 "), std::string::npos) << run.out;
            EXPECT_EQ(after, before);
            if (run.err.find("output set(s) read before the failure removed") != std::string::npos) ++removed;
        }
        EXPECT_GT(refused, 0);
        // SAP4 makes its sets as it goes and resread takes them back (the OUTPUT2 reader takes
        // back its own before it returns).
        if (std::string(r.word) == "sap4") EXPECT_GT(removed, 0);
    }
}

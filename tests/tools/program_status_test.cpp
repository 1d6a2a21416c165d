// The separate programs end by the one rule of the main program: 0 when nothing went wrong, 2
// after an error they said (a loss named, a file refused) or else a failure's own code, each with the
// line that says why; a refused input leaves no output. Each program runs twice, on a good input
// and on a bad one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string PROGRAMS_BIN = TARKO_BINARY_DIR;

void PsWrite(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A neutral file of a small model, with a packet of a kind no reader knows after its header.
std::string NeutralWithUnknownPacket(const std::string& neutral)
{
    const size_t at = neutral.find("   -1\r\n   405");
    if (at == std::string::npos) return "";
    return neutral.substr(0, at) + "   -1\r\n  9999\r\n1,2,3,\r\n   -1\r\n" + neutral.substr(at);
}

TEST(ProgramStatus, EachProgramEndsByWhatItSaid)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    ASSERT_EQ(RunBuiltProgram(PROGRAMS_BIN + "/tools/neutool", dir.path, {"write", "cant.mod", "cant.neu"}).status, 0);
    std::ifstream in(dir.File("cant.neu"), std::ios::binary);
    const std::string neutral((std::istreambuf_iterator<char>(in)), {});
    const std::string unknown = NeutralWithUnknownPacket(neutral);
    ASSERT_FALSE(unknown.empty());
    PsWrite(dir.File("unknown.neu"), unknown);
    PsWrite(dir.File("notes.txt"), "This is a text file.\nIt holds no model.\n");
    PsWrite(dir.File("nul.dat"), std::string("a\0b", 3));
    PsWrite(dir.File("cr.txt"), "one\rtwo\r");
    std::filesystem::create_directory(dir.File("temp"));
    const std::string legacyWriter = std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {legacyWriter, "60", dir.File("old.mod"), "--size", "7=72", "7:1:1-3"}).status,
              0);

    struct Row {
        const char* name;
        std::string line;    // a shell line run in the folder
        int status;
        const char* said;    // a line of its output or errors
        const char* noFile;  // an output that must not be there afterwards, or null
    };
    const std::string u = PROGRAMS_BIN + "/utilities/", t = PROGRAMS_BIN + "/tools/";
    const std::vector<Row> rows = {
        {"legacydb of a model of its version", t + "legacydb dump 60 old.mod", 0, "version 6", nullptr},
        {"legacydb of a version written with more", t + "legacydb dump 60x old.mod", 2, "usage: legacydb", nullptr},
        {"legacydb of a version it does not take", t + "legacydb dump 70 old.mod", 2, "usage: legacydb", nullptr},
        {"legacydb of a text", t + "legacydb dump 60 notes.txt", 2, "Invalid Version 6 Model Database", nullptr},
        {"neutool read of a neutral file", "cp cant.mod a.mod && " + t + "neutool read a.mod cant.neu", 0,
         "Node(s) Translated.", nullptr},
        {"neutool read that skips a packet", "cp cant.mod b.mod && " + t + "neutool read b.mod unknown.neu", 2,
         "Unknown Neutral File Packet Type 9999. Information Skipped.", nullptr},
        {"neutool read of a text", "cp cant.mod c.mod && " + t + "neutool read c.mod notes.txt", 2,
         "File notes.txt is not a valid Neutral File.", nullptr},
        {"modconv_71 of a neutral file", "mkdir -p v && cp cant.neu v/m.neu && cd v && " + PROGRAMS_BIN + "/modconv_71 m.neu", 0,
         "Converted m.neu to m.mod.", nullptr},
        {"modconv_71 of a text", "mkdir -p w && cp notes.txt w/t.neu && cd w && " + PROGRAMS_BIN + "/modconv_71 t.neu", 2,
         "Conversion of t.neu did not complete. Nothing was written.", "w/t.mod"},
        {"modconv_60 of an old model", PROGRAMS_BIN + "/modconv_60 old.mod && test -s old.neu", 0,
         "Output Vector(s) Translated.", nullptr},
        {"modconv_60 of a text", "cp notes.txt notes.mod && " + PROGRAMS_BIN + "/modconv_60 notes.mod", 2,
         "Invalid Version 6 Model Database", "notes.neu"},
        {"fixrec of records", "printf '4\\n' | " + u + "fixrec cr.txt fix.txt", 0, "Converting cr.txt", nullptr},
        {"fixrec of no text", "printf '4\\n' | " + u + "fixrec nul.dat fix2.txt", 2,
         "The file nul.dat is not text (a NUL byte at offset 1): it is not converted", "fix2.txt"},
        {"crlfconv of a text", u + "crlfconv cr.txt crlf.txt", 0, "Converting cr.txt", nullptr},
        {"crlfconv of no text", u + "crlfconv nul.dat crlf2.txt", 2, "is not text", "crlf2.txt"},
        {"fortcc of a text", u + "fortcc cr.txt ftn.txt", 0, "Converting cr.txt", nullptr},
        {"fortcc of no text", u + "fortcc nul.dat ftn2.txt", 2, "is not text", "ftn2.txt"},
        {"dbtool load of a fixture", t + "dbtool load d.mod " + TARKO_FIXTURES + "/models/cantilever.txt", 0, "",
         nullptr},
        {"dbtool load of a text", t + "dbtool load e.mod notes.txt", 2, "unknown keyword 'This'", nullptr},
        {"meshqa of a text", t + "meshqa notes.txt", 2, "it is not a mesh file", nullptr},
        {"geomtool sample of a model without curves", t + "geomtool sample cant.mod curves 4 c.msh", 2,
         "geomtool: the model holds no curve to sample: c.msh not written", "c.msh"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TarkoRun run = RunBuiltProgram("/bin/sh", dir.path, {"-c", row.line}, dir.File("temp"));
        const std::string said = run.out + run.err;
        EXPECT_EQ(run.status, row.status) << said;
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        if (row.status == 0) EXPECT_EQ(said.find("Errors have Occurred"), std::string::npos) << said;
        if (row.noFile != nullptr) EXPECT_FALSE(std::filesystem::exists(dir.File(row.noFile))) << row.noFile;
    }
}

}  // namespace

// Contact segments given on surfaces reach the ABAQUS deck: two plates meshed and named in two
// segments from a program file, then exported; each segment's surface definition lists the faces
// of the elements on its surface, and the model saved after the export holds the segments as they
// were made (dbtool's dump and the entries equal, the expansion's entries gone).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/contact_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Two 10 x 10 plates one above the other, each meshed 2 x 2.
const char* kPlates = R"(title "Contact plates"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.002
point 1 0 0 0
point 2 10 0 0
point 3 10 10 0
point 4 0 10 0
point 5 0 0 1
point 6 10 0 1
point 7 10 10 1
point 8 0 10 1
line 1 1 2 mesh=2 bias=1
line 2 2 3 mesh=2 bias=1
line 3 3 4 mesh=2 bias=1
line 4 4 1 mesh=2 bias=1
line 5 5 6 mesh=2 bias=1
line 6 6 7 mesh=2 bias=1
line 7 7 8 mesh=2 bias=1
line 8 8 5 mesh=2 bias=1
surface 1 0 1 2 3 4
surface 2 0 5 6 7 8
)";

// Mesh both surfaces; segment 1 on surface 1 and segment 2 on surface 2, element faces (the
// command repeats: the second segment goes into the dialog it opens again).
const char* kMake = "{SGF}<@11701>1<@11702>2<OK><@19507>1<@14002><ON><@14103><ON><@13002><ON><OK>\r\n"
                    "{~1295}<@11503>1<@14201><ON><@14102><ON><@11053>1<@12505><PUSH><OK>\r\n"
                    "<@11503>1<@14201><ON><@14102><ON><@11053>2<@12505><PUSH><OK>\r\n<Esc>\r\n"
                    "{FS}\r\n#ECHO(made)\r\n";
const char* kExport = "{FTM}<@14016><SP><OK>\ndeck.inp<OK>\n<OK>\n<Esc>\n{FS}\n#ECHO(exported)\n";

std::string ReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::string text;
    for (char c : s.str())
        if (c != '\r') text += c;
    return text;
}

// dbtool's dump without the lines a save always changes (time, journal stamp) and the storage
// statistics (scratch lists of any command leave free pages behind).
std::string ModelDump(const std::string& folder)
{
    const TarkoRun run =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", folder, {"dump", "plates.mod"});
    std::istringstream in(run.out);
    std::string out, line;
    while (std::getline(in, line)) {
        bool keep = true;
        for (const char* skip : {"saved ", "journal stamp ", "set nodes ", "page nodes ", "data stream "})
            if (line.rfind(skip, 0) == 0) keep = false;
        if (keep) out += line + "\n";
    }
    return run.status == 0 ? out : "dbtool failed: " + run.err;
}

// Every entry of both segments: set, ID, entity type, entity, face.
std::vector<std::vector<int32_t>> Entries(const std::string& model)
{
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    std::vector<std::vector<int32_t>> out;
    if (!ModelDirect_Open(model.c_str(), &s)) return out;
    for (int32_t segment : {1, 2})
        for (int32_t id : Db_Ids(DBT_CONTACT_ENTRY, segment)) {
            ContactSegmentEntry e{};
            int32_t key = id;
            if (Db_Read(key, &e, segment)) out.push_back({segment, id, e.entityType, e.entity, e.side});
        }
    ModelDirect_Reset();
    return out;
}

}  // namespace

TEST(AbqContactProgram, SegmentsOnSurfacesReachTheDeckAndTheModelStaysAsItWas)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kPlates, dir.File("plates.mod")), "");
    std::ofstream(dir.File("make.prg"), std::ios::binary) << kMake;
    const TarkoRun made = RunTarko(dir.path, {"plates.mod", "-P", "make.prg"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    ASSERT_NE(made.out.find("made"), std::string::npos) << made.out;
    const std::string before = ModelDump(dir.path);
    const std::vector<std::vector<int32_t>> entriesBefore = Entries(dir.File("plates.mod"));
    ASSERT_EQ(entriesBefore.size(), 2u);  // one surface entry per segment

    std::ofstream(dir.File("export.prg"), std::ios::binary) << kExport;
    const TarkoRun run = RunTarko(dir.path, {"plates.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out;

    const std::string deck = ReadText(dir.File("deck.inp"));
    for (const char* surface : {"*SURFACE DEFINITION, NAME=CS1\n", "*SURFACE DEFINITION, NAME=CS2\n"}) {
        const size_t at = deck.find(surface);
        ASSERT_NE(at, std::string::npos) << deck;
        // The four quads of the plate, each by its face.
        std::istringstream rows(deck.substr(at + std::string(surface).size()));
        std::string row;
        int faces = 0;
        while (std::getline(rows, row) && !row.empty() && row[0] != '*')
            faces += row.find(", SPOS") != std::string::npos;
        EXPECT_EQ(faces, 4) << surface << deck.substr(at, 200);
    }
    EXPECT_EQ(ModelDump(dir.path), before);
    EXPECT_EQ(Entries(dir.File("plates.mod")), entriesBefore);
}

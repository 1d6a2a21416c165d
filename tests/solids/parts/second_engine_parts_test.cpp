// Part files of the second engine through File > Import > Geometry: two files read one after the
// other give two solids (the program IDs a file carries never take an existing solid's place), and
// a file whose checksum is right but whose shape section is crafted is refused at once. Embed Face
// parts a block of either engine alike.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
const std::string SECOND_ENGINE_PARTS_BIN = TARKO_BINARY_DIR;

std::string SecondEnginePartsSlurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The container's section checksum (64-bit FNV-1a) as the part file writes it.
std::string SectionSum(const std::string& section)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : section) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

// The part file with its shape section replaced by edit(section), the checksum made to match.
std::string Crafted(const std::string& part, const std::string& from, const std::string& to)
{
    const size_t brep = part.find("BREP=");
    const size_t lineEnd = part.find('\n', brep);
    const size_t size = std::stoul(part.substr(brep + 5));
    std::string section = part.substr(lineEnd + 1, size);
    section.replace(section.find(from), from.size(), to);
    return part.substr(0, brep) + "BREP=" + std::to_string(section.size()) + ";SUM=" + SectionSum(section) + ";" +
           part.substr(lineEnd, 1) + section + part.substr(lineEnd + 1 + size);
}

std::vector<std::string> SolidLines(const TempFolder& dir, const std::string& model)
{
    const TarkoRun dump =
        RunBuiltProgram(SECOND_ENGINE_PARTS_BIN + "/tools/dbtool", dir.path, {"dump", model, "--solids"});
    std::vector<std::string> out;
    std::istringstream lines(dump.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("solid ", 0) == 0) out.push_back(line);
    return out;
}
}  // namespace

TEST(SecondEngineParts, TwoFilesGiveTwoSolidsAndACraftedOneIsRefusedAtOnce)
{
    TempFolder dir;
    const std::string tool = SECOND_ENGINE_PARTS_BIN + "/tools/enginetool";
    const std::string engine = SECOND_ENGINE_PARTS_BIN + "/libacisengine.so";
    ASSERT_EQ(RunBuiltProgram(tool, dir.path, {engine, "block", "1", "2", "3", "--save", "b.sat"}).status, 0);
    ASSERT_EQ(RunBuiltProgram(tool, dir.path, {engine, "block", "4", "5", "6", "--save", "c.sat"}).status, 0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(
        RunBuiltProgram(SECOND_ENGINE_PARTS_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("two.prg")) << "#DELAY(1)\n"
                                          "{FIG}b.sat<OK><@10002>1<OK>#OPT(Y)\n"
                                          "{FIG}c.sat<OK><@10002>1<OK>#OPT(Y)\n"
                                          "{FS}\n#ECHO(imported)\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "two.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(SolidLines(dir, "m.mod"), (std::vector<std::string>{"solid 1 engine 1 layer 1 title \"b\"",
                                                                  "solid 2 engine 1 layer 1 title \"c\""}));

    // Table counts far beyond the section: the kit's reader would run for minutes on each.
    const std::string good = SecondEnginePartsSlurp(dir.File("b.sat"));
    const struct {
        const char* name;
        std::string part;
    } CRAFTED[] = {
        {"curve2ds", Crafted(good, "Curve2ds 24", "Curve2ds 2000000000")},
        {"locations", Crafted(good, "Locations 0", "Locations 2000000000")},
        {"count on the next line", Crafted(good, "Curve2ds 24", "Curve2ds\n  2000000000")},
    };
    for (const auto& c : CRAFTED) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.File("crafted.sat"), std::ios::binary) << c.part;
        std::ofstream(dir.File("crafted.prg")) << "#DELAY(1)\n{FIG}crafted.sat<OK><@10002>1<OK>#OPT(Y)#OPT(OK)\n"
                                                  "#ECHO(refused)\n";
        TarkoRunOptions limit;
        limit.limitSeconds = 30;  // far below the reader's own limit for a child that runs on
        run = RunTarko(dir.path, {"m.mod", "-P", "crafted.prg"}, "", limit);
        EXPECT_NE(run.status, 128 + 9) << "killed at the limit: " << run.out;
        EXPECT_NE(run.out.find("Unable to read ACIS file."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("refused"), std::string::npos) << run.out;
        EXPECT_EQ(SolidLines(dir, "m.mod").size(), 2u) << "the model keeps its solids";
    }
}

// Geometry, Solid, Embed Face with an offset of -2 on a face of a 10 mm block: the block parts into
// itself and the 2 mm layer under that face, in the second engine as in the first.
TEST(SecondEngineParts, EmbedFacePartsABlockAsTheFirstEngineDoes)
{
    std::vector<std::string> dumps;
    for (const char* engine : {"paraengine", "acisengine"}) {
        SCOPED_TRACE(engine);
        TempFolder dir;
        ASSERT_EQ(RunBuiltProgram(SECOND_ENGINE_PARTS_BIN + "/tools/enginetool", dir.path,
                                  {SECOND_ENGINE_PARTS_BIN + "/lib" + engine + ".so", "block", "10", "10", "10",
                                   "--model", "b.mod"})
                      .status,
                  0);
        const std::vector<std::string> before = SolidLines(dir, "b.mod");
        ASSERT_EQ(before.size(), 1u);
        std::ofstream(dir.File("embed.prg")) << "#DELAY(1)\n{~1144}<@11701>1<OK><@14003><SP><OK><@11001>-2<OK>\n"
                                                "{FS}\n#ECHO(embedded)\n";
        const TarkoRun run = RunTarko(dir.path, {"b.mod", "-P", "embed.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        EXPECT_EQ(SolidLines(dir, "b.mod").size(), 2u) << run.out;
        const TarkoRun dump =
            RunBuiltProgram(SECOND_ENGINE_PARTS_BIN + "/tools/dbtool", dir.path, {"dump", "b.mod", "--solids"});
        std::istringstream lines(dump.out);
        int faces = 0;
        for (std::string line; std::getline(lines, line);) faces += line.rfind("face ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(faces, 12);
        // Points, curves and surfaces of the two pieces, as the record counts show them.
        const std::string counts =
            RunBuiltProgram(SECOND_ENGINE_PARTS_BIN + "/tools/dbtool", dir.path, {"dump", "b.mod"}).out;
        std::string kept;
        std::istringstream rows(counts);
        for (std::string row; std::getline(rows, row);)
            if (row.rfind("type 3:", 0) == 0 || row.rfind("type 4:", 0) == 0 || row.rfind("type 5:", 0) == 0)
                kept += row.substr(0, row.find(" records")) + "\n";
        dumps.push_back(kept);
    }
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[1], dumps[0]);
    EXPECT_EQ(dumps[0], "type 3: 16\ntype 4: 24\ntype 5: 12\n");
}

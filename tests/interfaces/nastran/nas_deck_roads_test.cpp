// The two roads to a deck give the same deck: nasdeck and File, Export of the program (each
// dialog confirmed as it opens) write the fixture cantilever byte for byte alike in every
// dialect, but for the date line; nasdeck names every error it counts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string WithoutDateLine(const std::string& path)
{
    std::ifstream in(path);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("$   Date ", 0) != 0) out += line + "\n";
    return out;
}

std::string Nasdeck() { return std::string(TARKO_BINARY_DIR) + "/tools/nasdeck"; }

}  // namespace

TEST(NasDeckRoads, NasdeckAndExportWriteTheSameDeckInEveryDialect)
{
    struct Dialect {
        const char* name;
        int code;
        const char* translate;  // the Translate dialog's choice
        int oks;                // the dialogs that follow the file dialog
    };
    const Dialect dialects[] = {
        {"KZW", 0, "<@14001><SP><@19000>K", 1},  {"ZYT", 1, "<@14001><SP><@19000>Z", 3},
        {"VYR", 13, "<@14001><SP><@19000>V", 3}, {"COSMIC", 14, "<@14001><SP><@19000>C", 3},
        {"ME", 22, "<@14001><SP><@19000>M", 3},  {"GENESIS", 24, "<@14024><SP>", 3},
        {"JEL", 26, "<@14001><SP><@19000>J", 1}, {"NE", 35, "<@14001><SP><@19000>N", 1},
    };
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    for (const Dialect& d : dialects) {
        SCOPED_TRACE(d.name);
        const std::string deck = std::string("cant") + std::to_string(d.code) + ".nas";
        std::string program = std::string("{FTM}") + d.translate + "<OK>\n" + deck + "<OK>\n";
        for (int i = 0; i < d.oks; ++i) program += "<OK>\n";
        std::ofstream(dir.File("export.prg")) << program << "#ECHO(exported)\n";
        const TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "export.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string exported = WithoutDateLine(dir.File(deck));
        ASSERT_NE(exported.find("ENDDATA"), std::string::npos) << exported;
        // nasdeck overwrites the exported deck with its own.
        const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"cant.mod", deck, std::to_string(d.code)});
        EXPECT_EQ(tool.status, 0) << tool.err;
        EXPECT_EQ(WithoutDateLine(dir.File(deck)), exported);
    }
    // The COSMIC solver's words: the solution by name and plain output requests.
    const std::string cosmic = WithoutDateLine(dir.File("cant14.nas"));
    EXPECT_NE(cosmic.find("\nSOL STATICS\r"), std::string::npos) << cosmic;
    EXPECT_EQ(cosmic.find("CORNER"), std::string::npos) << cosmic;
    EXPECT_NE(cosmic.find("$   From Model : " + dir.File("cant.mod")), std::string::npos) << cosmic;
}

// A model the dialect cannot hold wholly: nasdeck prints the writer's error, exits 2, and the
// deck is still written to its end.
TEST(NasDeckRoads, NasdeckPrintsTheErrorsItCounts)
{
    TempFolder dir;
    std::ofstream(dir.File("tube.txt")) << "material 1 E=210000 nu=0.3\nproperty 1 TUBE 1 2.0 1.5\n"
                                           "property 2 ROD 1 2.0\nnode 1 0 0 0\nnode 2 1 0 0\n"
                                           "element 7 TUBE Line2 1 1 2 orient=0,0,1\nelement 8 ROD Line2 2 1 2\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("tube.txt"), dir.File("tube.mod")), "");
    const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"tube.mod", "tube.dat", "24"});
    EXPECT_EQ(tool.status, 2);
    EXPECT_NE(tool.err.find("nasdeck: Element Type not supported by Translator for Element 7."), std::string::npos)
        << tool.err;
    std::ifstream in(dir.File("tube.dat"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("ENDDATA"), std::string::npos);
}

// A warning in the error colour (laminates written with default orientations) is listed, raises no
// "Errors have Occurred" (once it did, beside a status of 0) and leaves the status of the run 0:
// the deck is complete.
TEST(NasDeckRoads, AWarningLeavesTheStatusZero)
{
    TempFolder dir;
    std::ofstream(dir.File("lam.txt")) << "material 1 E=210000 nu=0.3\nproperty 1 LAMINATE 1\nnode 1 0 0 0\n"
                                          "node 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                          "element 1 LAMINATE Quad4 1 1 2 3 4\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("lam.txt"), dir.File("lam.mod")), "");
    const char* warning =
        "1 Laminate Elements were written with default orientations. Usually laminates require a specified orientation.";
    const TarkoRun tool = RunBuiltProgram(Nasdeck(), dir.path, {"lam.mod", "lam.dat"});
    EXPECT_EQ(tool.status, 0) << tool.err;
    EXPECT_NE(tool.err.find(std::string("nasdeck: warning: ") + warning), std::string::npos) << tool.err;

    // What a user types: the Translate dialog, the file dialog and "NASTRAN Analysis Control", each
    // with its OK; #OPT(Y) answers "OK to Overwrite" when the deck
    // is there already and does nothing in a fresh folder. The second run is the same steps again
    // in the same folder, over the deck the first one wrote.
    std::ofstream(dir.File("export.prg"))
        << "{FTM}<@14001><SP><@19000>K<OK>\nlam.nas<OK>\n#OPT(Y)\n<OK>\n#ECHO(exported)\n";
    for (const char* pass : {"fresh folder", "deck already there"}) {
        SCOPED_TRACE(pass);
        const TarkoRun run = RunTarko(dir.path, {"lam.mod", "-P", "export.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find(warning), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Errors have Occurred. Check Message Window."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
        EXPECT_NE(WithoutDateLine(dir.File("lam.nas")).find("ENDDATA"), std::string::npos);
    }
}

// The command line, the hand-over file and the classification of start-up files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/win/win.h"
#include "tests/app/startup/startup_helpers.h"

namespace {

// Both results of one parse, kept together so that a test can check either from a single call.
struct Parsed {
    StartupRequest req;
    CommandLineOptions opt;
};

// Fills in the defaults before parsing, so a field that no switch touches keeps its default. The
// program name takes index 0, as in a real argv, and the pointers stay valid during the parse
// because words is this function's own copy.
Parsed Parse(std::vector<std::string> words)
{
    Parsed p;
    App_DefaultStartup(&p.req, &p.opt);
    std::vector<const char*> argv{"tarko"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    App_ParseCommandLine(static_cast<int32_t>(argv.size()), argv.data(), &p.req, &p.opt);
    return p;
}

TEST(CommandLine, OptionsTakeTheirArgumentsInAnyCaseWithEitherPrefix)
{
    // The list mixes switches with and without arguments: -pp takes two words (16 and res.fil),
    // while -r, /NoSpl, -neu, -nomenu and -trans take none. The unknown switch is dropped without
    // swallowing the next word, so "model" still names the model.
    Parsed p = Parse({"/p",      "run.prg", "-n",  "in.neu", "-Sca",     "2.5",   "-pp",    "16",
                      "res.fil", "-RC",     "3",   "-pd",    "job",      "-r",    "/NoSpl", "-neu",
                      "-nomenu", "-trans",  "-ML", "12",     "-unknown", "model", "/Kzw"});
    EXPECT_STREQ(p.req.programFile, "run.prg");
    EXPECT_STREQ(p.req.neutralFile, "in.neu");
    EXPECT_STREQ(p.req.scaleText, "2.5");
    EXPECT_EQ(p.req.resultsFormat, 16);
    EXPECT_STREQ(p.req.resultsFile, "res.fil");
    EXPECT_EQ(p.req.returnCode, 3);
    EXPECT_STREQ(p.opt.description, "job");
    EXPECT_TRUE(p.opt.readOnly);
    EXPECT_TRUE(p.opt.noSplash);
    EXPECT_TRUE(p.opt.neutralMode);
    EXPECT_TRUE(p.opt.noMenu);
    EXPECT_TRUE(p.opt.translatorOnly);
    EXPECT_TRUE(p.opt.kzwEdition);
    EXPECT_FALSE(Parse({"model"}).opt.kzwEdition);
    EXPECT_EQ(p.opt.messageLines, 12);
    EXPECT_STREQ(p.req.modelFile, "model");
    EXPECT_EQ(p.req.startupProgram, -1);
}

TEST(CommandLine, AbsolutePathIsAModelNotAnOption)
{
    // A leading slash makes a switch only if the word is a known one; otherwise it is a path. An
    // unknown word with a dash is dropped instead, and a closing /p without its argument is not
    // taken as a model either.
    Parsed p = Parse({"/data/models/wing.mod", "/R"});
    EXPECT_STREQ(p.req.modelFile, "/data/models/wing.mod");
    EXPECT_TRUE(p.opt.readOnly);
    EXPECT_STREQ(Parse({"-nosuchoption", "/p"}).req.modelFile, "");
}

TEST(CommandLine, GeometryKindCountsEvenWithoutItsFile)
{
    // The last switch sets the kind to 2 although no word follows it, and the file name from -sat
    // stays in place.
    Parsed p = Parse({"-sat", "part.sat", "-xmt"});
    EXPECT_EQ(p.req.geometryKind, 2);
    EXPECT_STREQ(p.req.geometryFile, "part.sat");
    EXPECT_EQ(Parse({"-IGES", "a.igs"}).req.geometryKind, 3);
    EXPECT_EQ(Parse({"-D", "a.dxf"}).req.geometryKind, 0);
}

TEST(CommandLine, LastModelWordCountsAndLongWordsAreCut)
{
    EXPECT_STREQ(Parse({"one", "two"}).req.modelFile, "two");
    // 400 characters are cut to 259, and the 23 digits given to -SCA are cut to the first 19.
    std::string longWord(400, 'x');
    Parsed p = Parse({longWord});
    EXPECT_EQ(std::string(p.req.modelFile).size(), 259u);
    EXPECT_STREQ(Parse({"-SCA", "12345678901234567890123"}).req.scaleText, "1234567890123456789");
}

TEST(CommandLine, WindowPlacement)
{
    // The reset comes before the screen is measured, so the expected sizes and the parser's start
    // from the same state.
    Win_Reset();
    const int32_t sw = Win_GetSystemMetrics(SM_CXSCREEN), sh = Win_GetSystemMetrics(SM_CYSCREEN);
    // -SR with one number: left edge, the work area's top, full width and height.
    Parsed p = Parse({"-SR", "0"});
    EXPECT_TRUE(p.opt.placed);
    EXPECT_EQ(p.opt.x, 0);
    EXPECT_EQ(p.opt.y, 0);
    EXPECT_EQ(p.opt.w, sw);
    EXPECT_EQ(p.opt.h, sh);
    // A model name after it is consumed as the top edge (read as 0), so no model is named.
    p = Parse({"-SR", "0", "model.mod"});
    EXPECT_EQ(p.opt.y, 0);
    EXPECT_STREQ(p.req.modelFile, "");
    // Four numbers are read in the order left, top, width, height.
    p = Parse({"-SR", "10", "20", "300", "200"});
    EXPECT_EQ(p.opt.x, 10);
    EXPECT_EQ(p.opt.y, 20);
    EXPECT_EQ(p.opt.w, 300);
    EXPECT_EQ(p.opt.h, 200);
    // -SY gives just the top edge. The height is what remains below it: on a screen 768 high, 768
    // - 100 = 668.
    p = Parse({"-SY", "100"});
    EXPECT_TRUE(p.opt.placed);
    EXPECT_EQ(p.opt.y, 100);
    EXPECT_EQ(p.opt.h, sh - 100);
    EXPECT_EQ(p.opt.w, sw);
    EXPECT_FALSE(Parse({"model"}).opt.placed);
}

TEST(CommandLine, HandOverFileIsReadAndDeleted)
{
    TempFolder dir;
    const std::string file = dir.File("handover.txt");
    // One value per line: model, results format, results file, description. The quotes and the CR
    // LF endings are not part of the values.
    WriteTextFile(file, "\"/data/job/model.mod\"\r\n16\r\n\"/data/job/model.fil\"\r\n\"static run\"\r\n");
    Parsed p = Parse({"-PF", file});
    EXPECT_STREQ(p.req.modelFile, "/data/job/model.mod");
    EXPECT_EQ(p.req.resultsFormat, 16);
    EXPECT_STREQ(p.req.resultsFile, "/data/job/model.fil");
    EXPECT_STREQ(p.opt.description, "static run");
    // Parsing removes the file, so a hand-over can be used once.
    EXPECT_FALSE(FileExists(file));
    // A hand-over file that cannot be opened is ignored.
    p = Parse({"-PF", dir.File("missing.txt"), "other"});
    // The missing file's name is still consumed as the argument of -PF, so "other" becomes the
    // model and the format keeps its default of -1.
    EXPECT_STREQ(p.req.modelFile, "other");
    EXPECT_EQ(p.req.resultsFormat, -1);
}

TEST(CommandLine, StartFileKinds)
{
    // A kind of -7 marks names that must be left unclassified. It is no result of the classifier
    // but the value put in beforehand. ".nas" is among them because nothing stands before the dot.
    struct Case {
        const char* name;
        int32_t kind;
    } cases[] = {
        {"a.neu", 2}, {"job.INP", 3}, {"b.ans", 4}, {"b.cdb", 4},      {"deck.nas", 5}, {"x.dat", 5}, {"x.NID", 5},
        {"x.blk", 5}, {"x.bdf", 5},   {".nas", -7}, {"model.mod", -7}, {"model", -7},   {"", -7},
    };
    for (const Case& c : cases) {
        // Set afresh for each name, so a kind left by the previous name cannot hide a call that
        // writes nothing.
        int32_t kind = -7;
        App_ClassifyStartFile(c.name, &kind);
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

}  // namespace

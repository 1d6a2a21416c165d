// Solids of a model file end to end: enginetool writes a model whose solids keep their bodies in
// streams; the built program opens it headless, loads the engine and the bodies, and saves. With
// the engine library absent, the solids' records and streams come through open and save unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

TarkoRun MakeModel(const TempFolder& dir, const char* model, int solids, const char* engine = TARKO_PARAENGINE)
{
    return RunBuiltProgram(TARKO_ENGINETOOL, dir.path,
                           {engine, "block", "10", "20", "30", "--model", model, "--solids", std::to_string(solids)});
}

std::string Dump(const TempFolder& dir, const char* model)
{
    const TarkoRun d = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", model});
    std::string kept;
    std::istringstream in(d.out);
    for (std::string line; std::getline(in, line);)
        for (const char* t : {"type 3:", "type 4:", "type 5:", "type 39:", "type 53:"})
            if (line.rfind(t, 0) == 0) kept += line + "\n";
    return kept;
}

// The streams of a model, as olefile reads them: name and bytes.
std::string Streams(const TempFolder& dir, const char* model)
{
    const TarkoRun r = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {"-c",
         std::string("import olefile, hashlib\no = olefile.OleFileIO('") + model +
             "')\nfor s in sorted('/'.join(p) for p in o.listdir()):\n"
             "    if s.endswith(('.x_t', '.sat')): print(s, hashlib.sha1(o.openstream(s).read()).hexdigest())\n"});
    return r.out;
}

TEST(EngineModel, ProgramLoadsTheBodyAndSavesItsRecords)
{
    TempFolder dir;
    ASSERT_EQ(MakeModel(dir, "m.mod", 1).status, 0);
    std::ofstream(dir.File("open_save.prg")) << "{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "open_save.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Loading 1 Part(s)..."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Unable to Load"), std::string::npos) << run.out;
    EXPECT_EQ(Dump(dir, "m.mod"), "type 3: 8 records (main set: IDs 1 to 8, next free 9)\n"
                                  "type 4: 12 records (main set: IDs 1 to 12, next free 13)\n"
                                  "type 5: 6 records (main set: IDs 1 to 6, next free 7)\n"
                                  "type 39: 1 records (main set: IDs 1 to 1, next free 2)\n"
                                  "type 53: 1 records (main set: IDs 1 to 1, next free 2)\n");
    EXPECT_NE(Streams(dir, "m.mod").find("1.x_t "), std::string::npos);
}

// The second engine keeps its solids' bodies in streams too: opened, saved and opened again, the
// records keep their IDs.
TEST(EngineModel, SecondEngineOpensSavesAndReopens)
{
    TempFolder dir;
    ASSERT_EQ(MakeModel(dir, "m.mod", 1, TARKO_ACISENGINE).status, 0);
    const std::string records = Dump(dir, "m.mod");
    ASSERT_NE(records.find("type 5: 6 records"), std::string::npos) << records;
    ASSERT_NE(Streams(dir, "m.mod").find("1.sat "), std::string::npos);
    std::ofstream(dir.File("open_save.prg")) << "{FS}\n";
    for (int pass = 0; pass < 2; ++pass) {
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "open_save.prg"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Loading 1 Part(s)..."), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Unable to Load"), std::string::npos) << run.out;
        EXPECT_EQ(Dump(dir, "m.mod"), records) << "pass " << pass;
        EXPECT_NE(Streams(dir, "m.mod").find("1.sat "), std::string::npos);
    }
}

TEST(EngineModel, SolidsSurviveWhenTheEngineCannotBeLoaded)
{
    TempFolder dir;
    ASSERT_EQ(MakeModel(dir, "m.mod", 2).status, 0);
    const std::string records = Dump(dir, "m.mod"), streams = Streams(dir, "m.mod");
    ASSERT_NE(streams.find("2.x_t "), std::string::npos) << streams;
    // The program alone in a folder of its own: no engine library beside it.
    ASSERT_EQ(system(("mkdir " + dir.File("bin") + " && cp " + TARKO_BINARY_DIR + "/tarko " + dir.File("bin")).c_str()),
              0);
    std::ofstream(dir.File("open_save.prg")) << "{FS}\n";
    const TarkoRun run = RunBuiltProgram(dir.File("bin/tarko"), dir.path, {"m.mod", "-P", "open_save.prg"});
    EXPECT_NE(run.out.find("Unable to Load Solids Module."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Saving Database..."), std::string::npos) << run.out;
    EXPECT_EQ(Dump(dir, "m.mod"), records);
    EXPECT_EQ(Streams(dir, "m.mod"), streams);
}

}  // namespace

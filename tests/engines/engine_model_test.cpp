// Solids of a model file end to end: enginetool writes a model whose solids keep their bodies in
// streams; the built program opens it headless, loads the engine and the bodies, and saves. With
// the engine library absent, the solids' records and streams come through open and save unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/cfb/cfb.h"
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

// Models saved by earlier builds kept the body streams in the file's root storage, beside the
// model's own storage: the program loads them from there and saves them where they belong.
TEST(EngineModel, BodyStreamOfAnEarlierBuildIsFoundAndMovedHome)
{
    TempFolder dir;
    ASSERT_EQ(MakeModel(dir, "m.mod", 1).status, 0);
    {
        CfbStorage *root = nullptr, *model = nullptr;
        CfbStream *from = nullptr, *to = nullptr;
        ASSERT_EQ(Cfb_OpenFile(dir.File("m.mod").c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
        ASSERT_EQ(Cfb_OpenStorage(root, "Mod00000", &model), CFB_OK);
        ASSERT_EQ(Cfb_OpenStream(model, "1.x_t", &from), CFB_OK);
        uint64_t size = 0;
        ASSERT_EQ(Cfb_GetStreamSize(from, &size), CFB_OK);
        std::string bytes(size, '\0');
        size_t got = 0;
        ASSERT_EQ(Cfb_ReadStream(from, 0, bytes.data(), bytes.size(), &got), CFB_OK);
        Cfb_CloseStream(from);
        ASSERT_EQ(Cfb_CreateStream(root, "1.x_t", &to), CFB_OK);
        ASSERT_EQ(Cfb_WriteStream(to, 0, bytes.data(), got), CFB_OK);
        Cfb_CloseStream(to);
        ASSERT_EQ(Cfb_DestroyElement(model, "1.x_t"), CFB_OK);
        Cfb_CloseStorage(model);
        Cfb_CloseStorage(root);
    }
    ASSERT_EQ(Streams(dir, "m.mod").rfind("1.x_t ", 0), 0u) << Streams(dir, "m.mod");
    std::ofstream(dir.File("open_save.prg")) << "{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "open_save.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Unable to Load"), std::string::npos) << run.out;
    const std::string after = Streams(dir, "m.mod");
    EXPECT_EQ(after.rfind("Mod00000/1.x_t ", 0), 0u) << after;
    EXPECT_EQ(after.find("\n1.x_t "), std::string::npos) << after;
}

// A neutral file carries the block's body: written by the engine, read into a new model, loaded
// into the engine and faceted, so that the solid is drawn and measured as the original was.
TEST(EngineModel, NeutralFileBringsTheBodyBackIntoTheEngine)
{
    TempFolder dir;
    ASSERT_EQ(MakeModel(dir, "m.mod", 1).status, 0);
    std::ofstream(dir.File("round.prg")) << "{~1039}\nblock.neu<OK>\n<OK>\n{FN}\n"
                                            "{~1035}\nblock.neu<OK>\n<@11401>0<OK>\n"
                                            "{~1720}1<OK>\n#OPT(N)\n{FA}copy.mod<OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "round.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Unable to Load"), std::string::npos) << run.out;
    // Tools > Mass Properties > Solid Properties on the body read back.
    const size_t at = run.out.find("Volume =");
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_NEAR(std::stod(run.out.substr(at + 8)), 6000.0, 1e-6) << run.out.substr(at, 40);

    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "copy.mod", "--solids"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::ofstream(dir.File("copy.solids")) << dump.out;
    int faces = 0, facets = 0;
    std::istringstream in(dump.out);
    for (std::string line; std::getline(in, line);) {
        faces += line.rfind("face ", 0) == 0;
        facets += line.rfind("facet ", 0) == 0;
    }
    EXPECT_EQ(faces, 6) << dump.out;
    EXPECT_GT(facets, 6) << dump.out;
    const TarkoRun volume = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/solids/parts/solid_volumes.py", dir.File("copy.solids")});
    const size_t bar = volume.out.rfind('|');
    ASSERT_NE(bar, std::string::npos) << volume.out << volume.err;
    EXPECT_NEAR(std::stod(volume.out.substr(bar + 1)), 6000.0, 1e-6 * 6000) << volume.out;
}

}  // namespace

// Part files through the File menu in program files, and solids that survive a session without
// the engines: bodies exported as an assembly, imported with names, layers and their facets, the
// model opened and saved by a program without engine libraries, and opened again with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
// Drives the built programs as child processes in a temporary folder and judges them by exit
// status, printed text and the model files they leave behind. Two readings of a model serve as its
// fingerprint: the solids' names, layers and volumes, and a hash of each stored body stream. Each
// test takes these once after an import, then runs further sessions on the model and expects the
// same text again. The steps build on one another's files, so their order matters.
const std::string PART_FILES_END_TO_END_BIN = TARKO_BINARY_DIR;

TarkoRun Tool(const TempFolder& dir, const std::string& tool, const std::vector<std::string>& args)
{
    return RunBuiltProgram(PART_FILES_END_TO_END_BIN + "/tools/" + tool, dir.path, args);
}
TarkoRun Python(const TempFolder& dir, const std::vector<std::string>& args)
{
    return RunBuiltProgram("/usr/bin/python3", dir.path, args);
}
// Dumps the model's solids to a text file beside it and lets a script turn that into one line per
// solid, such as "blk: 1|10|6000.000000000" for name, layer and volume. Exit statuses are not
// looked at here, so a failed dump shows up as text that does not match.
std::string Volumes(const TempFolder& dir, const std::string& model)
{
    const TarkoRun dump = Tool(dir, "dbtool", {"dump", model, "--solids"});
    std::ofstream(dir.File(model + ".solids")) << dump.out;
    return Python(dir,
                  {std::string(TARKO_SOURCE_DIR) + "/tests/solids/parts/solid_volumes.py", dir.File(model + ".solids")})
        .out;
}
// The body streams of a model file, name and bytes, one per line.
std::string BodyStreams(const TempFolder& dir, const std::string& model)
{
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // Python reads it. The script prints a SHA-256 digest in place of the bytes, and sorts the
    // names so that two listings can be compared as plain strings.
    std::ofstream(dir.File("streams.py"))
        << "import olefile, sys, hashlib\n"
           "o = olefile.OleFileIO(sys.argv[1])\n"
           "for e in sorted(o.listdir()):\n"
           "    if len(e) == 2 and e[0] == 'Mod00000' and e[1].split('.')[-1] in ('x_t', 'sat'):\n"
           "        print(e[1], hashlib.sha256(o.openstream(e).read()).hexdigest())\n";
    return Python(dir, {dir.File("streams.py"), dir.File(model)}).out;
}
}  // namespace

// Follows two solids through four stages: exported as one file, imported into out.mod, saved by a
// program that has no engines, and loaded with engines once more. The readings called before and
// streams, taken after the import, are what the later stages are held to.
TEST(PartFiles, ImportedSolidsSurviveASessionWithoutEngines)
{
    TempFolder dir;
    ASSERT_EQ(
        Tool(dir, "enginetool",
             {PART_FILES_END_TO_END_BIN + "/libparaengine.so", "block", "10", "20", "30", "--save", dir.File("b.x_t")})
            .status,
        0);
    ASSERT_EQ(
        Tool(dir, "enginetool",
             {PART_FILES_END_TO_END_BIN + "/libparaengine.so", "cylinder", "5", "10", "--save", dir.File("c.x_t")})
            .status,
        0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(Tool(dir, "dbtool", {"load", "empty.mod", "empty.txt"}).status, 0);
    // Both models start as copies, which leaves empty.mod untouched for the single-solid import
    // further down.
    std::filesystem::copy_file(dir.File("empty.mod"), dir.File("two.mod"));
    std::filesystem::copy_file(dir.File("empty.mod"), dir.File("out.mod"));

    // Two bodies read one after the other (scale 1, asked about), then written as one assembly.
    std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n"
                                           "{FIG}b.x_t<OK><@10002>1<OK>#OPT(Y)\n"
                                           "{FIG}c.x_t<OK><@10002>1<OK>#OPT(Y)\n"
                                           "{FTG}<@14001><SP><OK><@12503><SP><OK>blk.x_t<OK>\n"
                                           "#ECHO(exported)\n";
    TarkoRun run = RunTarko(dir.path, {"two.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(std::filesystem::exists(dir.File("blk.x_t"))) << run.out;

    // The assembly read through File > Import > Geometry: two bodies on layers 10 and 11.
    std::ofstream(dir.File("import_part.prg")) << "#DELAY(1)\n"
                                                  "{FIG}blk.x_t<OK><@10002>1<@10003>10<@10008><ON><OK>#OPT(Y)\n"
                                                  "{FS}\n";
    run = RunTarko(dir.path, {"out.mod", "-P", "import_part.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string before = Volumes(dir, "out.mod");
    std::istringstream lines(before);
    std::string block, cylinder;
    std::getline(lines, block);
    std::getline(lines, cylinder);
    EXPECT_EQ(block, "blk: 1|10|6000.000000000") << before;
    // This has to stop the test on a mismatch: the prefix is exactly 10 characters long, and the
    // next line cuts it off and parses the rest as a number.
    ASSERT_EQ(cylinder.rfind("blk: 2|11|", 0), 0u) << before;
    const double v = std::stod(cylinder.substr(10));
    // The true volume is 3.14159 * 25 * 10, about 785.4. The 5 percent margin is about 39.3, so
    // together with the next check the result must lie between about 746.1 and 785.4.
    EXPECT_NEAR(v, 3.14159265358979 * 25 * 10, 0.05 * 3.14159265358979 * 25 * 10) << before;
    EXPECT_LT(v, 3.14159265358979 * 25 * 10) << "a faceted cylinder lies inside the true one";
    const std::string streams = BodyStreams(dir, "out.mod");
    // Without this check, two empty listings would pass as equal streams later on.
    ASSERT_NE(streams.find("1.x_t"), std::string::npos) << streams;

    // One solid exported alone is one body: read back, it takes the bare title.
    std::filesystem::copy_file(dir.File("empty.mod"), dir.File("one.mod"));
    std::ofstream(dir.File("one.prg")) << "#DELAY(1)\n"
                                          "{FTG}<@14001><SP><OK><@11701>2<@11702>2<OK>one.x_t<OK>\n";
    run = RunTarko(dir.path, {"out.mod", "-P", "one.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ofstream(dir.File("one_in.prg")) << "#DELAY(1)\n{FIG}one.x_t<OK><@10002>1<OK>#OPT(Y)\n{FS}\n";
    run = RunTarko(dir.path, {"one.mod", "-P", "one_in.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The volume text must match the assembly's cylinder to the last digit, and the closing line
    // break leaves no room for a second solid.
    EXPECT_EQ(Volumes(dir, "one.mod"), "one|1|" + cylinder.substr(10) + "\n");

    // A program without engine libraries beside it keeps every solid and writes its streams back.
    std::filesystem::create_directory(dir.File("bare"));
    // Only the executable is copied; the engine libraries stay behind in the build folder.
    std::filesystem::copy_file(PART_FILES_END_TO_END_BIN + "/tarko", dir.File("bare/tarko"));
    std::filesystem::copy_file(dir.File("out.mod"), dir.File("out2.mod"));
    std::ofstream(dir.File("rebuild.prg")) << "#DELAY(1)\n{~1023}#OPT(N)\n{FS}\n#ECHO(rebuilt)\n";
    run = RunBuiltProgram(dir.File("bare/tarko"), dir.path, {"out2.mod", "-P", "rebuild.prg"});
    // The session ends with status 2 yet runs its script to the end: "rebuilt" is echoed after the
    // {FS} step.
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Unable to Load Solids Module."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rebuilt"), std::string::npos) << run.out;
    EXPECT_EQ(BodyStreams(dir, "out2.mod"), streams);
    EXPECT_EQ(Volumes(dir, "out2.mod"), before);

    // With the engines again, the solids load whole and save as before.
    std::ofstream(dir.File("again.prg")) << "#DELAY(1)\n{FS}\n";
    // The input is the file the engineless program wrote, so this shows that its streams can still
    // be loaded.
    run = RunTarko(dir.path, {"out2.mod", "-P", "again.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Loading 2 Part(s)..."), std::string::npos) << run.out;
    // This shorter text is also the start of "Unable to Load Solids Module.", so one search rules
    // out both messages.
    EXPECT_EQ(run.out.find("Unable to Load Solid"), std::string::npos) << run.out;
    EXPECT_EQ(Volumes(dir, "out2.mod"), before);
}

// Puts one body from each engine into the same model, reloads and saves it, then overwrites the
// second body's stream. The reading called made, taken before the damage, must still hold at the
// end, because the solid's own records outlive its unreadable stream.
TEST(PartFiles, BodiesOfBothEnginesReloadAndADamagedStreamKeepsItsSolid)
{
    TempFolder dir;
    ASSERT_EQ(
        Tool(dir, "enginetool",
             {PART_FILES_END_TO_END_BIN + "/libacisengine.so", "block", "10", "20", "30", "--save", dir.File("b.sat")})
            .status,
        0);
    ASSERT_EQ(
        Tool(dir, "enginetool",
             {PART_FILES_END_TO_END_BIN + "/libparaengine.so", "cylinder", "5", "10", "--save", dir.File("c.x_t")})
            .status,
        0);
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(Tool(dir, "dbtool", {"load", "m.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n"
                                           "{FIG}b.sat<OK><@10002>1<OK>#OPT(Y)\n"
                                           "{FIG}c.x_t<OK><@10002>1<@10003>2<OK>#OPT(Y)\n"
                                           "{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string made = Volumes(dir, "m.mod");
    // Only the block's line is spelled out, 10 * 20 * 30 = 6000; the cylinder's line is covered by
    // the later comparisons with the whole text.
    EXPECT_EQ(made.substr(0, made.find('\n')), "b|1|6000.000000000") << made;
    const std::string streams = BodyStreams(dir, "m.mod");
    // Streams are named by solid number, with the extension of the engine's own format, so these
    // two names show that each body kept its engine.
    ASSERT_NE(streams.find("1.sat"), std::string::npos) << streams;
    ASSERT_NE(streams.find("2.x_t"), std::string::npos) << streams;

    // Both bodies load from their streams (the second engine's through a scratch file) and save.
    std::ofstream(dir.File("save.prg")) << "#DELAY(1)\n{FS}\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "save.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Loading 2 Part(s)..."), std::string::npos) << run.out;
    // The dump is taken after the save, so it covers what was written back as well as what was
    // loaded.
    EXPECT_EQ(Volumes(dir, "m.mod"), made);

    // A damaged stream: that solid is reported, keeps its records, and its stream is saved as read.
    std::ofstream(dir.File("damage.py")) << "import olefile, sys\n"
                                            "o = olefile.OleFileIO(sys.argv[1], write_mode=True)\n"
                                            "n = len(o.openstream('Mod00000/2.x_t').read())\n"
                                            "o.write_stream('Mod00000/2.x_t', b'#' * n)\n"
                                            "o.close()\n";
    ASSERT_EQ(Python(dir, {dir.File("damage.py"), dir.File("m.mod")}).status, 0);
    const std::string damaged = BodyStreams(dir, "m.mod");
    // Names are sorted and 2.x_t comes last, so this takes its name, digest and line break. The
    // digest is that of the filler bytes.
    const std::string damagedLine = damaged.substr(damaged.find("2.x_t"));
    std::ofstream(dir.File("rebuild.prg")) << "#DELAY(1)\n{~1023}#OPT(N)\n{FS}\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "rebuild.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Unable to Load Solid 2 from 2.x_t."), std::string::npos) << run.out;
    const std::string after = BodyStreams(dir, "m.mod");
    // Finding the same digest after the save shows that the unreadable bytes were written back
    // unchanged, neither dropped nor rebuilt.
    EXPECT_NE(after.find(damagedLine), std::string::npos) << after;
    EXPECT_EQ(Volumes(dir, "m.mod"), made);
}

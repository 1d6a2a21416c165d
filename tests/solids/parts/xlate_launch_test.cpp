// The translator launchers with stand-in front ends (small scripts in a test program folder): the
// argument vector, the parameter record and the temporary names handed over, the log echo, what is
// read and what is left behind, the messages for missing programs and the exit codes reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/app_services.h"
#include "core/records/solid_record.h"
#include "core/settings.h"
#include "core/util/file_util.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "solids/xlate_dialog_hooks.h"
#include "solids/xlate_launch.h"
#include "tests/solids/parts/part_import_fixture.h"
#include "tests/support/scratch_model.h"
#include "tests/support/tarko_child.h"

namespace {
// The stand-ins' common head: the record's paths by offset, and the argument vector written to
// args.txt beside the script (one word a line).
const char* SCRIPT_HEAD = "#!/usr/bin/python3\n"
                          "import os, shutil, struct, sys\n"
                          "here = os.path.dirname(os.path.abspath(sys.argv[0]))\n"
                          "open(os.path.join(here, 'args.txt'), 'w').write('\\n'.join(sys.argv) + '\\n')\n"
                          "def field(rec, at): return rec[at:at + 260].split(b'\\0')[0].decode()\n"
                          "def record(): return open(sys.argv[1], 'rb').read()\n";
}  // namespace

class XlateLaunch : public PartImport {
protected:
    TempFolder programs;
    std::string scratch;
    void SetUp() override
    {
        PartImport::SetUp();  // restores the program and scratch folders when it tears down
        File_SetProgramFolder(programs.path.c_str());
        scratch = programs.File("scratch");
        std::filesystem::create_directory(scratch);
        std::snprintf(Core_Settings().DiskModelScr, sizeof Core_Settings().DiskModelScr, "%s", scratch.c_str());
    }
    void FrontEnd(const std::string& name, const std::string& body)
    {
        const std::string path = programs.File(name);
        std::ofstream(path) << SCRIPT_HEAD << body;
        chmod(path.c_str(), 0755);
    }
    std::vector<std::string> Args() const
    {
        std::ifstream in(programs.File("args.txt"));
        std::vector<std::string> words;
        for (std::string w; std::getline(in, w);) words.push_back(w);
        return words;
    }
    std::string Said(int32_t from) const
    {
        std::string all;
        for (int32_t n = from; n <= Msg_LineCount(); ++n) all += Line(n) + "\n";
        return all;
    }
    bool ScratchEmpty() const { return std::filesystem::is_empty(scratch); }
};

TEST_F(XlateLaunch, MissingProgramsGiveTheirMessagesAndNothingRuns)
{
    const std::string part = File("block.x_t");
    IgesParams iges{};
    const struct {
        const char* what;
        bool (*run)(const char*, IgesParams*);
    } cases[] = {
        {"STEP Interface is not available", [](const char* p, IgesParams*) { return Xlate_ImportStep(0, p, true); }},
        {"STEP Interface is not available", [](const char*, IgesParams*) { return Xlate_ExportStep(0, 4); }},
        {"IGES Interface is not available", [](const char* p, IgesParams*) { return Iges_ImportViaTranslator(p); }},
        {"IGES Interface is not available", [](const char*, IgesParams* i) { return Iges_ExportViaTranslator(0, i); }},
        {"VDA Interface is not available", [](const char* p, IgesParams*) { return Xlate_ImportVda(0, p, 0); }},
        {"Unigraphics Interface is not available", [](const char* p, IgesParams*) { return Xlate_ImportUg(0, p, 0); }},
        {"Pro/E Interface is not available", [](const char* p, IgesParams*) { return Xlate_ImportProE(0, p, 0); }},
        {"CATIA Interface is not available", [](const char* p, IgesParams*) { return Xlate_ImportCatia(0, p, 0); }},
        {"Solid Edge Interface is not available",
         [](const char* p, IgesParams*) { return Xlate_ImportSolidEdge(0, p, 0); }},
        {"Orvessa RQL Interface is not available", [](const char* p, IgesParams*) { return Xlate_ImportRql(0, p, 0); }},
    };
    // A file of the program's name that may not be run is no program either.
    std::ofstream(programs.File("stepconv")) << "not a program\n";
    chmod(programs.File("stepconv").c_str(), 0644);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t from = Msg_LineCount() + 1;
        EXPECT_FALSE(c.run(part.c_str(), &iges));
        EXPECT_NE(Said(from).find(c.what), std::string::npos) << Said(from);
        EXPECT_TRUE(ScratchEmpty());
        EXPECT_EQ(Solids(), 0);
    }
}

TEST_F(XlateLaunch, StepImportHandsOverTheRecordAndReadsWhatTheFrontEndWrote)
{
    // The stand-in checks the record it was given, then writes the part file and the log under
    // the names without extension it was handed.
    FrontEnd("stepconv", "r = record()\n"
                         "assert len(r) == 1080 and r[0] == 1\n"
                         "t1, t2 = struct.unpack_from('<dd', r, 1048)\n"
                         "assert t1 == 1e-8 and t2 == 1e-8, (t1, t2)\n"
                         "src, out, log = field(r, 1), field(r, 261), field(r, 521)\n"
                         "assert '.' not in os.path.basename(out) and '.' not in os.path.basename(log)\n"
                         "shutil.copy(os.environ['PART'], out + '.X_T')\n"
                         "open(log + '.LOG', 'w').write('Reading ' + os.path.basename(src) + '\\nBodies: 1\\n')\n");
    setenv("PART", File("block.x_t").c_str(), 1);
    std::ofstream(File("bracket_v2.step")) << "ISO-10303-21;\n";
    const int32_t from = Msg_LineCount() + 1;
    ASSERT_TRUE(Xlate_ImportStep(0, File("bracket_v2.step").c_str(), true)) << Said(from);
    unsetenv("PART");

    const std::vector<std::string> args = Args();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], programs.File("stepconv"));
    EXPECT_EQ(std::filesystem::path(args[1]).parent_path(), scratch);
    EXPECT_EQ(std::filesystem::path(args[1]).filename().string().substr(0, 3), "STP");
    EXPECT_NE(Said(from).find("Reading bracket_v2.step"), std::string::npos);
    EXPECT_NE(Said(from).find("Bodies: 1"), std::string::npos);
    ASSERT_EQ(Solids(), 1);
    SolidRecord s;
    ASSERT_TRUE(Get(DBT_SOLID, 1, 1, &s));
    EXPECT_STREQ(s.title, "bracket_v2");  // named after the STEP file, not the temporary part
    EXPECT_TRUE(ScratchEmpty()) << "record, log and part file are all removed";
}

TEST_F(XlateLaunch, AFrontEndThatWritesNothingLeavesNothingToRead)
{
    // A log but no part file; then a front end that fails outright. In both the log is echoed
    // where there is one, nothing is read, the scratch folder is left empty, and the failure is
    // said once as an error of the run: by the front end's own error line, else by the import.
    const struct {
        const char* body;
        const char* said;
    } cases[] = {
        {"r = record()\nopen(field(r, 521) + '.LOG', 'w').write('Reading\\nError: no entities\\n')\n",
         "Error: no entities"},
        {"sys.exit(3)\n", "Error: nothing was read from the STEP file "},
    };
    std::ofstream(File("empty.step")) << "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        FrontEnd("stepconv", c.body);
        const int32_t from = Msg_LineCount() + 1, errors = Msg_ErrorsPrinted();
        EXPECT_FALSE(Xlate_ImportStep(0, File("empty.step").c_str(), true));
        EXPECT_NE(Said(from).find(c.said), std::string::npos) << Said(from);
        EXPECT_EQ(Msg_ErrorsPrinted() - errors, 1) << Said(from);
        EXPECT_TRUE(Msg_ErrorSaidSince(errors, c.said));
        EXPECT_EQ(Solids(), 0);
        EXPECT_TRUE(ScratchEmpty());
    }
}

TEST_F(XlateLaunch, QuotedPathImportsRemoveStaleFilesAndReportProEExitCodes)
{
    // The next temporary number is learned by taking one; part files of an earlier run lie at the
    // following names and must be gone before the front end starts.
    char probe[APP_MAX_PATH];
    const uint32_t n = App_TempFileName(scratch.c_str(), "XMT", 0, probe);
    ASSERT_NE(n, 0u);
    std::remove(probe);
    FrontEnd("proeconv", "stale = [f for f in os.listdir(os.path.join(here, 'scratch')) if f.endswith('.x_t')]\n"
                         "open(os.path.join(here, 'stale.txt'), 'w').write(str(len(stale)))\n"
                         "sys.exit(int(os.environ['CODE']))\n");
    const struct {
        int exitValue;
        const char* said;
    } codes[] = {{-2, "No solids loaded from file."}, {-1, "Unable to read Pro/E part file."}, {0, nullptr}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.exitValue);
        for (uint32_t k = 0; k < 8; ++k) {
            char stale[64];
            std::snprintf(stale, sizeof stale, "/XMT%04X.x_t", (n + 1 + k) & 0xFFFFu);
            std::filesystem::copy_file(File("block.x_t"), scratch + stale,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        setenv("CODE", std::to_string(c.exitValue).c_str(), 1);
        const int32_t from = Msg_LineCount() + 1;
        EXPECT_FALSE(Xlate_ImportProE(0, File("my part.prt").c_str(), 0));
        unsetenv("CODE");
        EXPECT_EQ(Solids(), 0) << "a stale part file was read as this run's";
        std::ifstream in(programs.File("stale.txt"));
        int left = -1;
        in >> left;
        EXPECT_EQ(left, 7) << "the file at the run's own name was not removed before the run";
        if (c.said != nullptr) {
            EXPECT_NE(Said(from).find(c.said), std::string::npos) << Said(from);
            EXPECT_NE(Said(from).find(File("my part.prt")), std::string::npos);
        } else {
            EXPECT_EQ(Said(from).find("Pro/E"), std::string::npos) << Said(from);
        }
        for (const auto& e : std::filesystem::directory_iterator(scratch)) std::filesystem::remove(e.path());
    }
    const std::vector<std::string> args = Args();
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], File("my part.prt"));  // paths with blanks stay one argument each
    EXPECT_EQ(std::filesystem::path(args[2]).parent_path(), scratch);
    EXPECT_EQ(std::filesystem::path(args[2]).extension(), ".x_t");
}

TEST_F(XlateLaunch, CatiaAndRqlReadThePartAndEchoTheLog)
{
    // catiaconv leaves its log beside the part file; rqllisten gets the import scale as well.
    const char* writer = "out = sys.argv[2]\n"
                         "shutil.copy(os.environ['PART'], out)\n"
                         "open(out[:-4] + '.log', 'w').write('translated ' + sys.argv[1] + '\\n')\n";
    FrontEnd("catiaconv", writer);
    FrontEnd("rqllisten", writer);
    setenv("PART", File("block.x_t").c_str(), 1);
    int32_t from = Msg_LineCount() + 1;
    EXPECT_TRUE(Xlate_ImportCatia(0, File("a.CATPart").c_str(), 0));
    EXPECT_NE(Said(from).find("translated " + File("a.CATPart")), std::string::npos) << Said(from);
    EXPECT_EQ(Solids(), 1);
    EXPECT_TRUE(ScratchEmpty());

    Xlate_SetImportScale(39.37);
    from = Msg_LineCount() + 1;
    EXPECT_TRUE(Xlate_ImportRql(0, File("a.rql").c_str(), 0));
    unsetenv("PART");
    const std::vector<std::string> args = Args();
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[3], "39.370000");
    EXPECT_EQ(Said(from).find("translated"), std::string::npos) << "only CATIA's log is echoed";
    EXPECT_EQ(Solids(), 2);
    for (const auto& e : std::filesystem::directory_iterator(scratch))
        EXPECT_NE(e.path().extension(), ".x_t") << e.path();
}

TEST_F(XlateLaunch, TheNamesAFrontEndIsHandedStayReservedWhileItRuns)
{
    // Each name made from a reservation (its number with another extension, or none) keeps that
    // reservation's empty file in place while the front end runs, so a second process taking
    // temporary names in the same folder cannot be given the same number; all are gone after.
    const char* held = "def held(p):\n"
                       "    stem = os.path.splitext(p)[0] if os.path.basename(p).count('.') else p\n"
                       "    return os.path.exists(stem + '.TMP')\n"
                       "def report(names):\n"
                       "    open(os.path.join(here, 'held.txt'), 'w').write(' '.join(str(held(n)) for n in names))\n";
    const struct {
        const char* program;
        const char* body;
        bool (*run)(const char*);
    } cases[] = {
        {"stepconv", "r = record()\nreport([field(r, 261), field(r, 521)])\n",
         [](const char* p) { return Xlate_ImportStep(0, p, true); }},
        {"igesconv", "r = record()\nreport([field(r, 261), field(r, 521)])\n",
         [](const char* p) { return Iges_ImportViaTranslator(p); }},
        {"proeconv", "report([sys.argv[2]])\n", [](const char* p) { return Xlate_ImportProE(0, p, 0); }},
        {"vdaconv", "r = record()\nreport([field(r, 261), field(r, 521)])\n",
         [](const char* p) { return Xlate_ImportVda(0, p, 0); }},
    };
    std::ofstream(File("in.dat")) << "x\n";
    XlateDialogHooks ok{};
    ok.editOptions = [](int32_t, void*) { return true; };  // each options dialog closed with OK
    Xlate_InstallDialogHooks(ok);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        FrontEnd(c.program, std::string(held) + c.body);
        std::filesystem::remove(programs.File("held.txt"));
        c.run(File("in.dat").c_str());
        std::ifstream in(programs.File("held.txt"));
        std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(said.empty()) << "the front end did not run";
        EXPECT_EQ(said.find("False"), std::string::npos) << said;
        EXPECT_TRUE(ScratchEmpty());
    }
    XlateDialogHooks none{};
    none.editOptions = [](int32_t, void*) { return false; };  // as with no dialog installed
    Xlate_InstallDialogHooks(none);
}

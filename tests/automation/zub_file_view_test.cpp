// The File and view-option script functions: outside programs start from argument vectors, bad
// paths and codes answer 0, a results file cut part-way answers 0 and leaves the output as it was,
// a gmsh deck reads with meshio's counts, the neutral file round trips;
// view settings land in their record fields (read back from the saved file by olefile) and
// out-of-range values leave the record alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/zub_file_cmds.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "platform/win/win_backend.h"
#include "tests/automation/script_fixture.h"
#include "tests/support/two_set_results.h"

namespace {

class FileFunctions : public ScriptTest {
protected:
    void SetUp() override { OpenScriptModel("zubfile"); }
    // The answer a call prints (a refused call says why on a line before it).
    std::string One(const std::string& expr) { return Run("Print " + expr + "\n").back(); }
};

TEST(ZubCommandLine, SplitsAtBlanksWithQuotesGrouping)
{
    struct Case {
        const char* line;
        bool ok;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", true, {}},
        {"  -a   b ", true, {"-a", "b"}},
        {"\"a b\" c", true, {"a b", "c"}},
        {"x\"y z\"w", true, {"xy zw"}},
        {"\"\"", true, {""}},
        {"a;b | c", true, {"a;b", "|", "c"}},
        {"\"open", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> w;
        EXPECT_EQ(Zub_SplitCommandLine(c.line, &w), c.ok) << c.line;
        if (c.ok) EXPECT_EQ(w, c.words) << c.line;
    }
}

TEST(ZubNastranDialect, KnownCodesOnlyMapToPrograms)
{
    const int32_t known[] = {4, 11, 13, 14, 22, 26, 31};
    for (int32_t code : known) EXPECT_GE(Zub_NastranDialect(code), 0) << code;
    for (int32_t code : {-1, 0, 5, 30, 32, 1000}) EXPECT_EQ(Zub_NastranDialect(code), -1) << code;
}

// Shell characters reach the program as plain text, and the call returns after the program ended.
TEST_F(FileFunctions, ExecWaitStartsFromAnArgumentVectorAndWaits)
{
    EXPECT_EQ(One("zub_FileExecWait(\"touch\", \"\"\"a b.txt\"\" x;y $(rm) \")"), "-1");
    for (const char* f : {"a b.txt", "x;y", "$(rm)"}) EXPECT_TRUE(std::filesystem::exists(dir + "/" + f)) << f;
    EXPECT_EQ(One("zub_FileExecWait(\"no-such-program-zub\", \"\")"), "0");
    EXPECT_EQ(One("zub_FileExecWait(\"touch\", \"\"\"open\")"), "0");
    EXPECT_EQ(One("zub_FileExecWait(\"sleep\", \"0.2\")"), "-1");
}

// A script run from a script shares the program's thread; a compile error answers 0.
TEST_F(FileFunctions, ScriptRunAnswersByTheInnerRunsOutcome)
{
    std::ofstream(dir + "/inner.bas") << "Print \"inner ran\"\n";
    std::ofstream(dir + "/broken.bas") << "Print (\n";
    const std::vector<std::string> lines =
        Run("Print zub_FileScriptRun(\"inner.bas\")\nPrint zub_FileScriptRun(\"broken.bas\")\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "inner ran");
    EXPECT_EQ(lines[1], "-1");
    EXPECT_EQ(lines.back(), "0");
}

// A deck writer answers -1 only for a deck written to its end: a cancelled file choice gives 0.
TEST_F(FileFunctions, DeckWritersAnswerByTheirOutcome)
{
    NodeRecord n{};
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 1, &n));
    n.x = 1.0;
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 2, &n));
    // An element: a model of nodes alone gets no deck.
    ElementRecord e{};
    e.elemType = ELEM_PLOT_ONLY;
    e.topology = TOPO_LINE2;
    e.node[0] = 1;
    e.node[1] = 2;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
    WinNull_Reset();
    EXPECT_EQ(Run("Print zub_FileNastranWrite(4, 1); \" \"; zub_FileNastranWrite(5, 1)\n").back(), "0 0");
    WinNull_Reset();
    WinNull_InputText((dir + "/deck.bdf").c_str());
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);  // the Analysis Control dialog's OK
    EXPECT_EQ(Run("Print zub_FileNastranWrite(4, 1)\n").back(), "-1");
    EXPECT_TRUE(std::filesystem::exists(dir + "/deck.bdf"));
}

// The LS-DYNA writer the same way: 0 after a cancelled file choice, -1 for a deck written to its end.
TEST_F(FileFunctions, DynaWriteAnswersByItsOutcome)
{
    NodeRecord n{};
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 1, &n));
    unsetenv("LSDYNA_EXE");
    WinNull_Reset();
    EXPECT_EQ(Run("Print zub_FileDynaWrite(9)\n").back(), "0");
    WinNull_Reset();
    WinNull_InputText((dir + "/deck.dyn").c_str());
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);  // dialog 389's OK
    EXPECT_EQ(Run("Print zub_FileDynaWrite(9)\n").back(), "-1");
    EXPECT_TRUE(std::filesystem::exists(dir + "/deck.dyn"));
}

TEST_F(FileFunctions, BadPathsAndCodesAnswerZero)
{
    const std::string longName(170, 'n');
    const std::vector<std::string> lines = Run("Print zub_FileNeutralRead(\"missing.neu\")\n"
                                               "Print zub_FileNastranRead(\"missing.bdf\", 4)\n"
                                               "Print zub_FileNeutralWrite(\"" +
                                               longName +
                                               "\")\n"
                                               "Print zub_FilePictSave(\"p.bmp\", 5)\n"
                                               "Print zub_FilePictSave(\"p.bmp\", 1)\n"
                                               "Print zub_FileScriptRun(\"missing.bas\")\n");
    // Each answers no after one line that names the function and the cause.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "zub_FileNeutralRead refused the call: missing.neu not found.", "0",
                         "zub_FileNastranRead refused the call: missing.bdf not found.", "0",
                         "zub_FileNeutralWrite refused the call: a file name longer than 159 characters.", "0",
                         "zub_FilePictSave refused the call: 5 is no picture kind (1 to 4).", "0",
                         "zub_FilePictSave refused the call: no view window is open.", "0",
                         "zub_FileScriptRun refused the call: missing.bas not found.", "0"}));
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + longName.substr(0, 159)));
    // A text of another kind, an empty file and a folder are no neutral file and no deck.
    std::ofstream(dir + "/text.neu") << "This is a text file.\nIt holds no model.\n";
    std::ofstream(dir + "/text.bdf") << "This is a text file.\nIt holds no model.\n";
    std::ofstream(dir + "/empty.neu") << "";
    std::filesystem::create_directory(dir + "/folder.bdf");
    std::vector<std::string> answers;  // the readers' messages come between the answers
    for (const std::string& line :
         Run("Print zub_FileNeutralRead(\"text.neu\")\nPrint zub_FileNastranRead(\"text.bdf\", 4)\n"
             "Print zub_FileNeutralRead(\"empty.neu\")\nPrint zub_FileNastranRead(\"folder.bdf\", 4)\n"))
        if (line == "0" || line == "-1") answers.push_back(line);
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/p.bmp"));  // no view window in the test process
}

// A gmsh deck of a meshed box: the counts equal meshio's; an unknown dialect reads nothing; a
// neutral write and read into a fresh model give the same counts.
TEST_F(FileFunctions, GmshDeckReadsWithMeshioCountsAndNeutralRoundTrips)
{
    const std::string geo = dir + "/box.geo", bdf = dir + "/box.bdf";
    std::ofstream(geo) << "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 3};\nMesh.MeshSizeMax = 0.8;\n";
    ASSERT_EQ(std::system(("gmsh -3 -format bdf -o " + bdf + " " + geo + " > /dev/null 2>&1").c_str()), 0);
    const std::string counts = dir + "/counts.txt";
    // meshio wants the bulk data section marked, gmsh writes the cards alone.
    ASSERT_EQ(std::system(("(echo 'BEGIN BULK'; cat " + bdf + ") > " + dir + "/meshio.bdf").c_str()), 0);
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import meshio,sys; m=meshio.read(sys.argv[1]); "
                           "print(len(m.points), sum(len(c.data) for c in m.cells))\" " +
                           dir + "/meshio.bdf > " + counts)
                              .c_str()),
              0);
    std::string nodes, elems;
    std::ifstream(counts) >> nodes >> elems;

    EXPECT_EQ(Run("Print zub_FileNastranRead(\"box.bdf\", 5); \" \"; zub_InfoNumber(7)\n").back(), "0 0");
    // The reader reports the gmsh cards it cannot place (no properties) before the answer.
    EXPECT_EQ(Run("Print zub_FileNastranRead(\"box.bdf\", 4)\n").back(), "-1");
    const std::vector<std::string> lines =
        Run("Print zub_InfoNumber(7); \" \"; zub_InfoNumber(8)\nPrint zub_FileNeutralWrite(\"box.neu\")\n");
    EXPECT_EQ(lines.front(), nodes + " " + elems);
    EXPECT_EQ(lines.back(), "-1");
    ASSERT_TRUE(std::filesystem::exists(dir + "/box.neu"));

    const std::string neu = dir + "/box.neu";
    const std::string keep = dir + "_keep.neu";  // outside the folder the close removes
    std::filesystem::copy_file(neu, keep);
    CloseScratchModel();
    OpenScriptModel("zubfile2");
    std::filesystem::copy_file(keep, dir + "/box.neu");
    std::filesystem::remove(keep);
    EXPECT_EQ(
        Run("Print zub_FileNeutralRead(\"box.neu\"); \" \"; zub_InfoNumber(7); \" \"; zub_InfoNumber(8)\n").back(),
        "-1 " + nodes + " " + elems);
}

class ViewOptions : public ScriptTest {
protected:
    ViewRecord base{};
    void SetUp() override
    {
        OpenScriptModel("zubview");
        std::strcpy(base.title, "Default XY View");
        base.scale = 2;
        base.aspect_ratio = 1;
        base.shrink_percent = 20;
        base.curve_error = 0.5f;
        base.anim_frames = 8;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &base));
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 2, &base));
        OutputSetRecord set{};
        ASSERT_TRUE(Put(DBT_OUTPUT_SET, SET_MAIN, 3, &set));
        OutputVectorRecord vec{};
        vec.entityKind = DBT_NODE;
        ASSERT_TRUE(Put(DBT_OUTPUT_VECTOR, 3, 1, &vec));
    }
    ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
};

// Each call with its answer and the record field (by offset and width) it must leave holding value.
TEST_F(ViewOptions, SettingsLandInTheirFieldsAndRefusalsLeaveTheRecord)
{
    struct Case {
        const char* call;
        const char* answer;
        size_t offset;
        int width;
        double value;
    };
    const Case cases[] = {
        {"zub_ViewSetDisplayMode(1, 10)", "-1", offsetof(ViewRecord, display_style), 4, 10},
        {"zub_ViewSetDisplayMode(1, 11)", "0", offsetof(ViewRecord, display_style), 4, 10},
        {"zub_ViewSetDeformMode(1, 5)", "-1", offsetof(ViewRecord, deform_style), 4, 5},
        {"zub_ViewSetContourMode(1, 7)", "0", offsetof(ViewRecord, contour_style), 4, 0},
        {"zub_ViewSetContourMode(1, 1)", "-1", offsetof(ViewRecord, contour_style), 4, 1},
        {"zub_ViewSetRenderMode(1, 1)", "-1", offsetof(ViewRecord, render_mode), 1, 1},
        {"zub_ViewSetShrinkFactor(1, 100)", "-1", offsetof(ViewRecord, shrink_percent), -4, 100},
        {"zub_ViewSetShrinkFactor(1, 100.5)", "0", offsetof(ViewRecord, shrink_percent), -4, 100},
        {"zub_ViewSetCurveError(1, 0)", "0", offsetof(ViewRecord, curve_error), -4, 0.5},
        {"zub_ViewSetCurveError(1, 30)", "-1", offsetof(ViewRecord, curve_error), -4, 30},
        {"zub_ViewSetPerspectiveDistance(1, -1)", "0", offsetof(ViewRecord, perspective_distance), -4, 0},
        {"zub_ViewSetAmbientLight(1, 40)", "-1", offsetof(ViewRecord, ambient_percent), -4, 40},
        {"zub_ViewSetLoadVectorLength(1, 0.005)", "0", offsetof(ViewRecord, load_vector_length), -4, 0},
        {"zub_ViewSetOtherVectorLength(1, 1000)", "-1", offsetof(ViewRecord, other_vector_length), -4, 1000},
        {"zub_ViewSetAspectRatio(1, 1.5)", "-1", offsetof(ViewRecord, aspect_ratio), -8, 1.5},
        {"zub_ViewSetDeformedRelativeScale(1, 12.5)", "-1", offsetof(ViewRecord, deform_relative_percent), -4, 12.5},
        {"zub_ViewSetDeformedAbsoluteScale(1, 3)", "-1", offsetof(ViewRecord, deform_absolute_scale), -4, 3},
        {"zub_ViewSetVectorLabelTopPercent(1, 101)", "0", offsetof(ViewRecord, vector_label_top_percent), -4, 0},
        {"zub_ViewSetSurfaceDivisions(1, 254)", "-1", offsetof(ViewRecord, surface_divisions), 1, 254},
        {"zub_ViewSetSurfaceDivisions(1, 255)", "0", offsetof(ViewRecord, surface_divisions), 1, 254},
        {"zub_ViewSetAnimationFrames(1, 1)", "0", offsetof(ViewRecord, anim_frames), 2, 8},
        {"zub_ViewSetAnimationFrames(1, 65535)", "-1", offsetof(ViewRecord, anim_frames), 2, 65535},
        {"zub_ViewSetAnimationDelay(1, 65536)", "0", offsetof(ViewRecord, anim_delay), 2, 0},
        {"zub_ViewSetContourLabelFreq(1, 3)", "-1", offsetof(ViewRecord, contour_label_freq), 2, 3},
        {"zub_ViewSetFunctionDisplay(1, 4)", "0", offsetof(ViewRecord, function_id), 4, 0},
        {"zub_ViewSetOutputSetID(1, 9)", "0", offsetof(ViewRecord, output_set), 4, 0},
        {"zub_ViewSetDeformVectorID(1, 1)", "0", offsetof(ViewRecord, deform_vector), 4, 0},  // no set shown
        {"zub_ViewSetOutputSetID(1, 3)", "-1", offsetof(ViewRecord, output_set), 4, 3},
        {"zub_ViewSetDeformVectorID(1, 2)", "0", offsetof(ViewRecord, deform_vector), 4, 0},
        {"zub_ViewSetContourVectorID(1, 1)", "-1", offsetof(ViewRecord, contour_vector), 4, 1},
        {"zub_ViewSetXYSetID(1, 10, 3)", "0", offsetof(ViewRecord, xy_output_set) + 36, 4, 0},
        {"zub_ViewSetXYSetID(1, 2, 3)", "-1", offsetof(ViewRecord, xy_output_set) + 4, 4, 3},
        {"zub_ViewSetXYVectorID(1, 2, 1)", "-1", offsetof(ViewRecord, xy_vector) + 4, 4, 1},
        {"zub_ViewSetXYVectorID(1, 3, 1)", "0", offsetof(ViewRecord, xy_vector) + 8, 4, 0},
        {"zub_ViewSetXYEntityID(1, 2, 6)", "0", offsetof(ViewRecord, xy_entity) + 4, 4, 0},   // element only
        {"zub_ViewSetXYEntityID(1, 2, 5)", "-1", offsetof(ViewRecord, xy_entity) + 4, 4, 5},  // node of a nodal vector
        {"zub_ViewSetXYSetRange(1, 10, 3, 3)", "0", offsetof(ViewRecord, xy_first_set), 4, 0},
        {"zub_ViewSetXYSetRange(1, 3, 3, 3)", "-1", offsetof(ViewRecord, xy_last_set), 4, 3},
        {"zub_ViewZoomByFactor(1, 0)", "0", offsetof(ViewRecord, scale), -8, 2},
        {"zub_ViewZoomByFactor(1, 1.5)", "-1", offsetof(ViewRecord, scale), -8, 3},
        {"zub_ViewRotateByAngle(1, 10, 20, 30)", "-1", offsetof(ViewRecord, rotation) + 16, -8, 30},
        {"zub_ViewSetDisplayMode(7, 1)", "0", offsetof(ViewRecord, display_style), 4, 10},
    };
    NodeRecord n{};
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 5, &n));
    ElementRecord e{};
    e.topology = TOPO_POINT1;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 6, &e));
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("Print ") + c.call + "\n").at(0), c.answer) << c.call;
        const ViewRecord v = View(1);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v) + c.offset;
        double got = 0;
        switch (c.width) {
        case 1: got = *p; break;
        case 2: {
            uint16_t w;
            std::memcpy(&w, p, 2);
            got = w;
            break;
        }
        case 4: {
            int32_t w;
            std::memcpy(&w, p, 4);
            got = w;
            break;
        }
        case -4: {
            float w;
            std::memcpy(&w, p, 4);
            got = w;
            break;
        }
        case -8: {
            double w;
            std::memcpy(&w, p, 8);
            got = w;
            break;
        }
        }
        EXPECT_NEAR(got, c.value, 1e-6) << c.call;
    }
    // The other view was never touched.
    const ViewRecord other = View(2);
    EXPECT_EQ(std::memcmp(&other, &base, sizeof base), 0);

    // An independent reader of the saved model file finds the settings at their record offsets:
    // view records (type 22, set 1) from the data pages.
    const int32_t size = Db_RecordSize(DBT_VIEW), perPage = Db_RecordsPerPage(DBT_VIEW);
    ASSERT_TRUE(ModelDirect_Save());
    std::ofstream(dir + "/views.py") << R"(import struct, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
data = ole.openstream(['Mod00000', 'DBData']).read()
size, per = int(sys.argv[2]), int(sys.argv[3])
for off in range(0, len(data) - 4095, 4096):
    page = data[off:off + 4096]
    setno, first, t = struct.unpack_from('<i', page, 4)[0], struct.unpack_from('<i', page, 8)[0], page[16]
    if t != 22 or setno != 1:
        continue
    bits = struct.unpack_from('<64H', page, 20)
    for s in range(per):
        if bits[s // 16] & (0x8000 >> (s % 16)) and first + s == 1:
            r = page[148 + size * s:148 + size * (s + 1)]
            print(struct.unpack_from('<i', r, 28)[0], struct.unpack_from('<i', r, 36)[0],
                  struct.unpack_from('<f', r, 272)[0], struct.unpack_from('<d', r, 96)[0],
                  struct.unpack_from('<H', r, 320)[0], r[1108], r[1304], struct.unpack_from('<d', r, 88)[0],
                  struct.unpack_from('<i', r, 160)[0], struct.unpack_from('<i', r, 1244)[0])
)";
    const std::string out = dir + "/views.txt";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + dir + "/views.py " + dir + "/model.mod " + std::to_string(size) + " " +
                           std::to_string(perPage) + " > " + out)
                              .c_str()),
              0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "10 1 100.0 1.5 65535 254 1 3.0 3 3");
}

TEST_F(ViewOptions, ItemModesFollowTheirRangesAndLabelsAllSkipsFourItems)
{
    const std::vector<std::string> lines = Run(
        "Print zub_ViewToggleDraw(1, 7, -1); \" \"; zub_ViewToggleDraw(1, 7, 1); \" \"; zub_ViewToggleDraw(1, 76, -1)\n"
        "Print zub_ViewSetLabelMode(1, 9, 6); \" \"; zub_ViewSetLabelMode(1, 9, 7); \" \"; zub_ViewSetLabelMode(1, 13, 0)\n"
        "Print zub_ViewSetColorMode(1, 80, 1); \" \"; zub_ViewSetColorMode(1, 80, 2); \" \"; zub_ViewSetColorMode(1, 49, 9)\n"
        "Print zub_ViewSetLabelMode(1, 6, 2); \" \"; zub_ViewToggleDraw(9, 7, -1); \" \"; zub_ViewSetLabelMode(1, 90, 0)\n"
        "Print zub_ViewLabelsAllOn(1); \" \"; zub_ViewLabelsAllOff(9)\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 0 0", "-1 0 0", "-1 0 -1", "-1 0 0", "-1 0"}));
    const ViewRecord v = View(1);
    EXPECT_EQ(v.item_draw[7], 1);
    EXPECT_EQ(v.item_color_mode[80], 1);
    EXPECT_EQ(v.item_color_mode[49], 9);
    EXPECT_EQ(v.item_label_mode[6], 2);   // kept by labels all on
    EXPECT_EQ(v.item_label_mode[9], 1);   // set from 6
    EXPECT_EQ(v.item_label_mode[13], 1);  // set although its own function refuses it
    EXPECT_EQ(v.item_label_mode[10], 0);
    EXPECT_EQ(v.item_label_mode[0], 0);
}

}  // namespace

namespace {

TEST_F(FileFunctions, DynaDatabaseReadAsModelThenWithItsStates)
{
    const std::string cmd = "/usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) +
                            "/tests/interfaces/lsdyna/d3plot_writer.py " + dir + " '{\"states\": 2}'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The reader's own lines come first; the script's answer is the last line.
    EXPECT_EQ(Run("Print zub_FileDynaRead(\"nothing/d3thdt\")\n").back(), "0");
    EXPECT_EQ(Run("Print zub_FileDynaRead(\"d3plot\"); \" \"; zub_InfoNumber(7); \" \"; zub_InfoNumber(28)\n").back(),
              "-1 24 0");
    EXPECT_EQ(Run("Print zub_FileDynaPost(\"d3plot\"); \" \"; zub_InfoNumber(8); \" \"; zub_InfoNumber(28)\n").back(),
              "-1 7 2");
}

}  // namespace

// The script functions that read results answer 0 for a file cut part-way, and the output sets
// the reader made before the cut are taken back: the model's output is as it was.
TEST_F(FileFunctions, ResultsReadsCutPartWayLeaveTheOutputAsItWas)
{
    for (int32_t n = 1; n <= 25; n++) {
        NodeRecord node{};
        node.x = n;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, n, &node));
    }
    ASSERT_TRUE(WriteAbaqusTwo(dir + "/whole.fil"));
    EXPECT_EQ(Run("Print zub_FileAbaqusPost(\"whole.fil\")\n").back(), "-1");
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2);
    const auto size = std::filesystem::file_size(dir + "/whole.fil");
    std::filesystem::copy_file(dir + "/whole.fil", dir + "/cut.fil");
    std::filesystem::resize_file(dir + "/cut.fil", size * 3 / 4);
    const int32_t from = Msg_LineCount();
    std::vector<std::string> answers;
    for (const std::string& line : Run("Print zub_FileAbaqusPost(\"cut.fil\")\n"))
        if (line == "0" || line == "-1") answers.push_back(line);
    EXPECT_EQ(answers, (std::vector<std::string>{"0"}));
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2);
    bool said = false;
    for (int32_t i = from + 1; i <= Msg_LineCount(); i++)
        said = said || Line(i).find("The read did not complete") != std::string::npos;
    EXPECT_TRUE(said);
}

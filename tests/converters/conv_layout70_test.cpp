// The 7.0 layout in process: a model of this version's layout written as a 7.0 model and read
// back loses only what 7.0 records cannot hold, and the status dialog shows the last four lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "converters/current/conv_layout70.h"
#include "converters/current/conv_program.h"
#include "converters/current/conv_records70.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/records/material_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "tests/support/tarko_child.h"
#include "tests/support/fixture_model.h"

namespace {

using ConvRecords = std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<uint8_t>>;

ConvRecords ConvAll(const std::vector<int32_t>& types)
{
    ConvRecords all;
    for (int32_t t : types) {
        for (int32_t set = Db_NextSet(0, t, DB_SEEK_AT_OR_AFTER, 1); set >= 1 && set <= ID_MAX;
             set = Db_NextSet(0, t, DB_SEEK_NEXT, set))
            for (int32_t id = Db_NextId(0, t, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= ID_MAX;
                 id = Db_NextId(0, t, DB_SEEK_NEXT, set, id, 1)) {
                std::vector<uint8_t> rec(static_cast<size_t>(Db_RecordSize(t)));
                int32_t rid = id;
                if (Db_AccessRecord(DB_OP_READ, t, DB_SEEK_NONE, set, &rid, rec.data(), DB_ALL_RECORD))
                    all[{t, set, id}] = rec;
            }
    }
    return all;
}

TEST(ConvLayout70, SevenZeroModelKeepsWhatItsRecordsHold)
{
    TempFolder dir;
    ModelDirect_Reset();
    Conv70_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Create(dir.File("now.mod").c_str(), &settings));
    ViewRecord view{};
    std::snprintf(view.title, sizeof view.title, "%s", "Front");
    view.use_rotation_center = 1;
    view.rotation_center[1] = 2.5;
    ASSERT_TRUE(Db_Write(3, &view));
    BoundaryRecord b{};
    b.mappingSurface = 4;
    for (int32_t i = 0; i < 200; ++i) b.curve[i] = 10 + i, b.curveFlags[i] = static_cast<uint8_t>(i % 3);
    b.mappingKind = BND_MAP_SURFACE;
    b.planeNormal[2] = 1;
    b.planeOffset = -7.5;
    ASSERT_TRUE(Db_Write(5, &b));
    MaterialFunctionRecord mf{};
    mf.function[0] = 4;
    mf.function[59] = 5;
    mf.function[65] = 6;
    ASSERT_TRUE(Db_Write(1, &mf));
    BoundarySurfaceEntry extra{9};
    ASSERT_TRUE(Db_Write(1, &extra, 5));
    ASSERT_TRUE(Db_WriteBytes(7, 12, std::vector<uint8_t>(Db_RecordSize(7), 1).data(), 0));  // a node
    ASSERT_TRUE(ModelDirect_Save());

    ASSERT_TRUE(Conv70_SaveAs70(dir.File("old.mod").c_str()));
    EXPECT_EQ(Db_ReadStorageVersion(dir.File("old.mod").c_str()), 7.0);
    ASSERT_TRUE(Conv70_OpenAsCurrent(dir.File("old.mod").c_str(), dir.File("back.mod").c_str()));
    const ConvRecords back = ConvAll({7, 22, 32, 34, 48});

    // A table of what the 7.0 records lost, and what they kept.
    ViewRecord v{};
    std::memcpy(&v, back.at({22, 1, 3}).data(), sizeof v);
    EXPECT_STREQ(v.title, "Front");
    EXPECT_EQ(v.use_rotation_center, 0);
    EXPECT_EQ(v.rotation_center[1], 0.0);
    BoundaryRecord bb{};
    std::memcpy(&bb, back.at({32, 1, 5}).data(), sizeof bb);
    EXPECT_EQ(bb.mappingSurface, 4);
    EXPECT_EQ(bb.curve[149], 159);
    EXPECT_EQ(bb.curveFlags[149], 149 % 3);
    EXPECT_EQ(bb.curve[150], 0);
    EXPECT_EQ(bb.mappingKind, BND_MAP_SURFACE);
    EXPECT_EQ(bb.planeNormal[2], 1.0);
    EXPECT_EQ(bb.planeOffset, -7.5);
    MaterialFunctionRecord m{};
    std::memcpy(&m, back.at({34, 1, 1}).data(), sizeof m);
    EXPECT_EQ(m.function[0], 4);
    EXPECT_EQ(m.function[59], 5);
    EXPECT_EQ(m.function[65], 0);
    EXPECT_EQ(back.count({48, 5, 1}), 0u);
    EXPECT_EQ(back.at({7, 1, 12}), std::vector<uint8_t>(Db_RecordSize(7), 1));
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
}

// In a model of 7.0 record sizes (the one modconv_70 reads a neutral file into) a record struct of
// this version's layout reads zeros past the shorter record: the slots a 7.0 material function
// record lacks held whatever was in memory, and Update Database counted a function they happened
// to name, a counter the 7.0 model then held for references it did not.
TEST(ConvLayout70, AShorterRecordReadsAsZerosPastItsEnd)
{
    TempFolder dir;
    ModelDirect_Reset();
    Conv70_Reset();
    Conv70_RegisterRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Create(dir.File("old.mod").c_str(), &settings));
    ASSERT_EQ(Db_RecordSize(DBT_MATERIAL_FUNCTIONS), static_cast<int32_t>(sizeof(MaterialFunctionRecord70)));
    MaterialFunctionRecord70 old{};
    old.function[9] = 2;
    old.function[59] = 3;
    ASSERT_TRUE(Db_WriteBytes(DBT_MATERIAL_FUNCTIONS, 1, &old, DB_ALL_RECORD));
    MaterialFunctionRecord read;
    std::memset(&read, 1, sizeof read);
    int32_t id = 1;
    ASSERT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_MATERIAL_FUNCTIONS, DB_SEEK_NONE, SET_MAIN, &id, &read,
                                static_cast<int32_t>(sizeof read)));
    EXPECT_EQ(read.function[9], 2);
    EXPECT_EQ(read.function[59], 3);
    for (int32_t s = 60; s < 70; ++s) EXPECT_EQ(read.function[s], 0) << "slot " << s;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
}

// The model a 7.0 neutral file is read into holds its boundaries whole in this version's layout,
// as the neutral reader writes them: the 7.0 model written from it keeps their curve flags, mapping
// and plane (a 7.0-sized slot kept only the start of the record, and the copy read the rest past
// its end), and curves past the 150 a 7.0 record holds are named.
TEST(ConvLayout70, TheModelA70NeutralFileIsReadIntoKeepsBoundariesWhole)
{
    TempFolder dir;
    ModelDirect_Reset();
    Conv70_Reset();
    Conv70_RegisterScratchRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Create(dir.File("scratch.mod").c_str(), &settings));
    ASSERT_EQ(Db_RecordSize(DBT_MATERIAL_FUNCTIONS), static_cast<int32_t>(sizeof(MaterialFunctionRecord70)));
    for (int32_t curves : {150, 151}) {
        SCOPED_TRACE(curves);
        BoundaryRecord b{};
        b.mappingSurface = 4;
        for (int32_t i = 0; i < curves; ++i) b.curve[i] = 10 + i, b.curveFlags[i] = static_cast<uint8_t>(1 + i % 3);
        b.mappingKind = BND_MAP_SURFACE;
        b.planeNormal[2] = 1;
        b.planeOffset = -7.5;
        ASSERT_TRUE(Db_Write(curves, &b));
    }
    ASSERT_TRUE(ModelDirect_Save());
    const int32_t errors = Msg_ErrorsPrinted();
    ASSERT_TRUE(Conv70_SaveAs70(dir.File("old.mod").c_str()));
    EXPECT_TRUE(Msg_ErrorSaidSince(errors, "1 Boundar(ies) hold more curves than the 150 a 7.0 record holds"));
    ASSERT_TRUE(Conv70_OpenAsCurrent(dir.File("old.mod").c_str(), dir.File("back.mod").c_str()));
    const ConvRecords back = ConvAll({32});
    for (int32_t curves : {150, 151}) {
        SCOPED_TRACE(curves);
        BoundaryRecord bb{};
        std::memcpy(&bb, back.at({32, 1, curves}).data(), sizeof bb);
        EXPECT_EQ(bb.mappingSurface, 4);
        EXPECT_EQ(bb.curve[149], 159);
        EXPECT_EQ(bb.curveFlags[0], 1);
        EXPECT_EQ(bb.curveFlags[149], 1 + 149 % 3);
        EXPECT_EQ(bb.curve[150], 0);
        EXPECT_EQ(bb.mappingKind, BND_MAP_SURFACE);
        EXPECT_EQ(bb.planeNormal[2], 1.0);
        EXPECT_EQ(bb.planeOffset, -7.5);
    }
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
}

TEST(ConvStatus, ShowsTheLastFourLinesNewestAtTheBottom)
{
    Conv_StatusReset();
    Conv_StatusText(0, 0, "before the dialog");  // nothing: no dialog yet
    ASSERT_TRUE(Conv_ShowStatus());
    const HWND dlg = Conv_StatusWindow();
    ASSERT_NE(dlg, 0);
    char caption[80] = "";
    Win_GetWindowText(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Model Database to Neutral File Conversion");
    for (int32_t i = 1; i <= 5; ++i) Conv_StatusText(0, 0, "line %d", i);
    Conv_StatusText(0, 0, nullptr);
    Conv_StatusText(0, 0, std::string(300, 'x').c_str());
    const char* expected[4] = {"line 4", "line 5", " ", nullptr};
    for (int32_t i = 0; i < 4; ++i) {
        char text[200] = "";
        Win_GetDlgItemText(dlg, 30000 + i, text, sizeof text);
        if (expected[i] != nullptr) EXPECT_STREQ(text, expected[i]) << i;
        else EXPECT_EQ(std::string(text), std::string(160, 'x'));
    }
    Conv_StatusReset();
}

}  // namespace

namespace {

// The type-22 records of a model file, opened in process.
ConvRecords ConvViewsOf(const std::string& path)
{
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    EXPECT_TRUE(ModelDirect_Open(path.c_str(), &settings)) << path;
    ConvRecords views = ConvAll({22});
    ModelDirect_Reset();
    return views;
}

// A view read by the converter is the view the main program's import makes of the same file: both
// start from the main program's defaults where the file says nothing.
TEST(ConvViews, ReadAsTheMainProgramReadsThem)
{
    TempFolder dir;
    const std::string bin = TARKO_BINARY_DIR;
    ASSERT_EQ(RunBuiltProgram(bin + "/tools/dbtool", dir.path,
                              {"load", "p.mod", std::string(TARKO_FIXTURES) + "/models/plate_4x4.txt"})
                  .status,
              0);
    std::ofstream(dir.File("save.prg"), std::ios::binary) << "{FA}v.mod<OK>\r\n";
    ASSERT_EQ(RunTarko(dir.path, {"-NOSPL", "p.mod", "-P", "save.prg"}).status, 0);
    // An old layout leaves most view fields to the reader's defaults.
    ASSERT_EQ(RunBuiltProgram(bin + "/tools/neutool", dir.path, {"write", "v.mod", "v.neu", "-v", "4.1"}).status, 0);
    std::ofstream(dir.File("import.prg"), std::ios::binary)
        << "{FN}\r\n{~1035}\r\nv.neu<OK>\r\n<@11401>0<OK>\r\n{FA}t.mod<OK>\r\n";
    const TarkoRun imported = RunTarko(dir.path, {"-NOSPL", "-P", "import.prg"});
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    std::filesystem::create_directories(dir.File("b"));
    std::filesystem::copy_file(dir.File("v.neu"), dir.File("b/v.neu"));
    ASSERT_EQ(RunBuiltProgram(bin + "/modconv_71", dir.File("b"), {"v.neu"}).status, 0);
    const ConvRecords main = ConvViewsOf(dir.File("t.mod"));
    const ConvRecords conv = ConvViewsOf(dir.File("b/v.mod"));
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main, conv);
}

}  // namespace

namespace {

int32_t g_convWritesLeft = 0;

// Fails every write to a model file once the allowance is spent (the neutral file is written
// through the C library, which this hook does not see).
bool ConvFailModelWrites(int32_t op, const char* path, uint64_t, size_t)
{
    if (op == CFB_IO_READ || path == nullptr || std::strstr(path, ".neu") != nullptr) return true;
    return g_convWritesLeft-- > 0;
}

// A model file that cannot be written whole: the run says so, ends with status 1 and leaves
// neither a model file nor its scratch files, whichever write fails.
TEST(ConvFailures, AFailedModelWriteLeavesNoModel)
{
    for (int32_t layout : {CONV_LAYOUT_71, CONV_LAYOUT_70}) {
        for (int32_t allowance : {0, 3, 12}) {
            SCOPED_TRACE(std::to_string(layout) + " " + std::to_string(allowance));
            TempFolder dir;
            std::filesystem::create_directories(dir.File(".temp"));
            const std::string bin = TARKO_BINARY_DIR;
            ASSERT_EQ(RunBuiltProgram(bin + "/tools/dbtool", dir.path,
                                      {"load", "p.mod", std::string(TARKO_FIXTURES) + "/models/plate_4x4.txt"})
                          .status,
                      0);
            ASSERT_EQ(
                RunBuiltProgram(bin + "/tools/neutool", dir.path, {"write", "p.mod", "p.neu", "-v", "7.0"}).status, 0);
            std::filesystem::remove(dir.File("p.mod"));
            setenv("TEMP", dir.File(".temp").c_str(), 1);
            ModelDirect_Reset();
            g_convWritesLeft = allowance;
            Cfb_SetIoHook(ConvFailModelWrites);
            std::string path = dir.File("p.neu");
            char* argv[] = {const_cast<char*>("modconv"), path.data(), nullptr};
            const int32_t status = Conv_WinMain(2, argv, layout);
            Cfb_SetIoHook(nullptr);
            ModelDirect_Reset();
            Db_RegisterAllRecordSizes();
            Conv70_Reset();
            Conv_StatusReset();
            EXPECT_EQ(status, 1);
            EXPECT_FALSE(std::filesystem::exists(dir.File("p.mod")));
            EXPECT_TRUE(std::filesystem::is_empty(dir.File(".temp")));
            size_t files = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file();
            EXPECT_EQ(files, 1u);  // the neutral file alone
        }
    }
}

}  // namespace

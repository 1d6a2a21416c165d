// The no-pick layer is a setting of the model: a new model starts with the construction layer
// (9999) as its no-pick layer, and what Layer Management chooses is saved with the model and comes
// back when the model is opened again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/model_header.h"
#include "tests/support/tarko_child.h"

namespace {

// The no-pick layer stored in the header of a saved model; -1 when the model cannot be opened.
int32_t StoredNoPickLayer(const std::string& path)
{
    DbCacheSettings settings;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    int32_t layer = -1;
    if (ModelDirect_Open(path.c_str(), &settings)) layer = Db_Header()->noPickLayer;
    ModelDirect_Close(false);
    ModelDirect_Reset();
    return layer;
}

TEST(NoPickLayerRun, NewModelsSkipTheConstructionLayerAndTheChoiceIsSaved)
{
    TempFolder dir;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    std::ofstream(dir.File("save.prg")) << "{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"-NOSPL", "m.mod", "-P", "save.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(StoredNoPickLayer(dir.File("m.mod")), 9999);

    // Layer Management: no-pick layer 1, saved; opened again and saved unchanged, it stays.
    std::ofstream(dir.File("layer.prg")) << "{~2032}<@19001>1<OK>\n{FS}\n";
    run = RunTarko(dir.path, {"-NOSPL", "m.mod", "-P", "layer.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(StoredNoPickLayer(dir.File("m.mod")), 1) << run.out << run.err;
    run = RunTarko(dir.path, {"-NOSPL", "m.mod", "-P", "save.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(StoredNoPickLayer(dir.File("m.mod")), 1);

    // "None", the list's entry 0, clears it.
    std::ofstream(dir.File("none.prg")) << "{~2032}<@19001>0<OK>\n{FS}\n";
    run = RunTarko(dir.path, {"-NOSPL", "m.mod", "-P", "none.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(StoredNoPickLayer(dir.File("m.mod")), 0) << run.out << run.err;
}

}  // namespace

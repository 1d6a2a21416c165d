// A model made by dbtool load starts from the header File > New gives: the active IDs (layer 1),
// default kinds and colours, the default line length, the mesh and faceting settings; the program
// then accepts what it accepts in a new model of its own (a constraint equation on the active
// layer, the default mesh size).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

std::vector<uint8_t> HeaderOf(const std::string& path)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    std::vector<uint8_t> bytes;
    if (!ModelDirect_Open(path.c_str(), &settings)) return bytes;
    const uint8_t* h = reinterpret_cast<const uint8_t*>(Db_Header());
    bytes.assign(h, h + sizeof(ModelHeader));
    ModelDirect_Reset();
    return bytes;
}

TEST(FixtureNewModel, LoadedModelHasTheHeaderSettingsOfFileNew)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\nnode 2 1 0 0\n", dir.File("f.mod")), "");
    std::ofstream(dir.File("save.prg")) << "{FS}\n";
    const TarkoRun made = RunTarko(dir.path, {"-NOSPL", "-P", "save.prg", "new.mod"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;

    const std::vector<uint8_t> loaded = HeaderOf(dir.File("f.mod"));
    const std::vector<uint8_t> fresh = HeaderOf(dir.File("new.mod"));
    ASSERT_EQ(loaded.size(), sizeof(ModelHeader));
    ASSERT_EQ(fresh.size(), sizeof(ModelHeader));
    // Every setting: the whole header but the database's statistics (the ID figures and record
    // counts, which the program's construction layer moves), the extents and last position, the
    // open windows, the page counts and the save time. The workplane, snap and display block and
    // the solids' hatch counts and geometry scale stay as the database leaves them in a loaded model.
    struct Range {
        const char* what;
        size_t from, to;
    };
    const Range kept[] = {
        {"statistics", offsetof(ModelHeader, highestId), offsetof(ModelHeader, activeId)},
        {"workplane and display", offsetof(ModelHeader, displayInput), offsetof(ModelHeader, lastPosition)},
        {"last position", offsetof(ModelHeader, lastPosition), offsetof(ModelHeader, elementOffsetMark)},
        {"extents", offsetof(ModelHeader, extents), offsetof(ModelHeader, display4418)},
        {"windows", offsetof(ModelHeader, windowViews), offsetof(ModelHeader, notRebuilt)},
        {"hatch counts", MODEL_HEADER_HATCH_COUNTS, MODEL_HEADER_HATCH_COUNTS + 4},
        {"geometry scale", MODEL_HEADER_GEOM_SCALE, MODEL_HEADER_GEOM_SCALE + sizeof(double)},
        {"pages and save time", offsetof(ModelHeader, setNodeCount), sizeof(ModelHeader)},
    };
    for (size_t i = 0; i < sizeof(ModelHeader); ++i) {
        const Range* in = nullptr;
        for (const Range& r : kept)
            if (i >= r.from && i < r.to) in = &r;
        if (in == nullptr) EXPECT_EQ(loaded[i], fresh[i]) << "setting byte " << i;
    }
    int32_t layer;
    std::memcpy(&layer, loaded.data() + offsetof(ModelHeader, activeId) + 4 * DBT_LAYER, sizeof layer);
    EXPECT_EQ(layer, 1);
}

// Mesh > Mesh Control > Default Size on a loaded model: the dialog offers File > New's size and
// minimum count of elements, and takes the size 2 (the minimum count was 0, which the dialog
// refused).
TEST(FixtureNewModel, DefaultMeshSizeIsAcceptedOnALoadedModel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\n", dir.File("f.mod")), "");
    std::ofstream(dir.File("size.prg")) << "{~1329}<@10501>2<OK>\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "size.prg", "f.mod"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("not within Allowable Range"), std::string::npos) << run.out;
    const std::vector<uint8_t> header = HeaderOf(dir.File("f.mod"));
    ASSERT_EQ(header.size(), sizeof(ModelHeader));
    double size = 0;
    int32_t minimum = 0;
    std::memcpy(&size, header.data() + 4576, sizeof size);
    std::memcpy(&minimum, header.data() + 4628, sizeof minimum);
    EXPECT_EQ(size, 2.0);
    EXPECT_EQ(minimum, 1);
}

TEST(FixtureNewModel, ConstraintEquationIsAcceptedOnALoadedModel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\nnode 2 1 0 0\n", dir.File("f.mod")), "");
    std::ofstream(dir.File("eq.prg")) << "{MTS}<@11500>1<@11401>Supports<OK>\n"
                                         "{MTE}<@11101>1<@13003><ON><@12001><PUSH><@10501>-1<@11101>2<@12001><PUSH>"
                                         "<OK><Esc>\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "eq.prg", "f.mod"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Constraint Equation 1 Created."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("not within Allowable Range"), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(dir.File("f.mod").c_str(), &settings));
    ConstraintEquationRecord e{};
    ASSERT_TRUE(Db_Read(1, &e, 1));
    EXPECT_EQ(e.layer, 1);
    ModelDirect_Reset();
}

}  // namespace

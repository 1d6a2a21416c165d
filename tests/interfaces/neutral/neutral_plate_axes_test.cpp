// A NASTRAN-95 listing of plates (t01301a of the demonstration corpus: CQUAD4 forces and stresses
// in the axes of each element's first edge) read into an empty model by the built program and
// written as a neutral file; the file read into another empty model by another run: every vector
// keeps the axes of its plate components, and an axes code the file gives that this program has
// no plate axes for is named with its count and ends the read with status 2. A file written for a
// version whose second flag is a flag names the plate vectors whose axes it cannot hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/settings.h"
#include "platform/cfb/cfb.h"
#include "results/output_store.h"
#include "tests/interfaces/neutral/neutral_fixture.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kDemo = Shared_Path("data/nastran95-demo/t01301a.out");
const std::string kDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

using AxesMap = std::map<std::pair<int32_t, int32_t>, int32_t>;

// The plate axes of every output vector of a saved model, by set and vector ID.
AxesMap SavedAxes(const TempFolder& dir, const std::string& model)
{
    AxesMap axes;
    Model_Reset();
    Cfb_Reset();
    Msg_Reset();
    Core_ResetSettings();
    Db_RegisterAllRecordSizes();
    setenv("TEMP", dir.path.c_str(), 1);
    Model_SetTitle(dir.File(model).c_str(), false);
    EXPECT_TRUE(Model_Open()) << model;
    for (int32_t set : Db_Ids(DBT_OUTPUT_SET, SET_MAIN))
        for (int32_t v : Db_Ids(DBT_OUTPUT_VECTOR, set)) {
            OutputVectorRecord r{};
            if (Out_ReadVector(set, v, &r)) axes[{set, v}] = r.plateAxes;
        }
    Model_Reset();
    Cfb_Reset();
    Msg_Reset();
    return axes;
}

// Reads the neutral file name into a new empty model of its own run and saves it as model.
TarkoRun ReadNeutral(const TempFolder& dir, const std::string& name, const std::string& model)
{
    EXPECT_EQ(RunBuiltProgram(kDbtool, dir.path, {"create", model}).status, 0);
    std::ofstream(dir.File("read.prg"), std::ios::binary)
        << "{~1035}\n" << name << "<OK>\n<@11401>0<OK>\n{FS}\n#ECHO(neutral read done)\n";
    return RunTarko(dir.path, {model, "-P", "read.prg"});
}

TEST(NeutralPlateAxes, ListingAxesSurviveANeutralRoundTrip)
{
    if (!std::filesystem::exists(kDemo)) GTEST_SKIP() << Shared_Needs("data/nastran95-demo/t01301a.out", "a NASTRAN-95 demonstration listing");
    TempFolder dir;
    std::filesystem::copy_file(kDemo, dir.File("t01301a.out"));
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"create", "listing.mod"}).status, 0);
    // The listing read as COSMIC NASTRAN's, the sixth dialect of the import dialog's list.
    std::ofstream(dir.File("write.prg"), std::ios::binary)
        << "#DELAY(1)\n{FIR}<@19000><DOWN><DOWN><DOWN><DOWN><DOWN><OK>t01301a.out<OK>\n{FS}\n{~1039}\nplates.neu<OK>\n<OK>\n#ECHO(neutral written)\n";
    const TarkoRun write = RunTarko(dir.path, {"listing.mod", "-P", "write.prg"});
    ASSERT_EQ(write.status, 0) << write.out << write.err;
    ASSERT_NE(write.out.find("neutral written"), std::string::npos) << write.out;

    const TarkoRun read = ReadNeutral(dir, "plates.neu", "copy.mod");
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    ASSERT_NE(read.out.find("neutral read done"), std::string::npos) << read.out;

    const AxesMap listing = SavedAxes(dir, "listing.mod");
    // Components of stresses and forces in the first edge's axes; translations and principal
    // stresses in none.
    const std::pair<int32_t, int32_t> kinds[] = {{7020, OUT_PLATE_AXES_FIRST_EDGE}, {7423, OUT_PLATE_AXES_FIRST_EDGE},
                                                 {7206, OUT_PLATE_AXES_FIRST_EDGE}, {7026, OUT_PLATE_AXES_ELEMENT},
                                                 {2, OUT_PLATE_AXES_ELEMENT}};
    ASSERT_EQ(listing.size(), 30u);
    for (auto [vector, axes] : kinds) EXPECT_EQ(listing.at({1, vector}), axes) << vector;
    EXPECT_EQ(SavedAxes(dir, "copy.mod"), listing);

    // The same file with the stress vector 7020 giving an axes code of no plate axes: named with
    // its count, the vector read as in the element axes, every other vector as written.
    std::ifstream in(dir.File("plates.neu"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "1,7020,1,\r\n";
    const size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 2000);
    size_t line = at;
    for (int k = 0; k < 6; ++k) line = text.find("\r\n", line) + 2;  // the vector's seventh line
    const size_t comma = text.find(',', line);
    const size_t next = text.find(',', comma + 1);
    ASSERT_EQ(text.substr(comma + 1, next - comma - 1), "256") << text.substr(line, 40);
    text.replace(comma + 1, next - comma - 1, "2816");
    std::ofstream(dir.File("odd.neu"), std::ios::binary) << text;
    const TarkoRun odd = ReadNeutral(dir, "odd.neu", "odd.mod");
    EXPECT_EQ(odd.status, 2) << odd.out << odd.err;
    EXPECT_NE(odd.out.find("1 Output Vector(s) give an axes code this program has no plate axes for"),
              std::string::npos)
        << odd.out;
    AxesMap expected = listing;
    expected[{1, 7020}] = OUT_PLATE_AXES_ELEMENT;
    EXPECT_EQ(SavedAxes(dir, "odd.mod"), expected);
}

class NeutralPlateAxesWrite : public NeutralTest {};

TEST_F(NeutralPlateAxesWrite, AVersionWithoutRoomForTheAxesNamesTheirVectors)
{
    const struct {
        double version;
        uint8_t readBack;
        bool named;
    } cases[] = {{7.1, OUT_PLATE_AXES_MATERIAL, false}, {4.1, OUT_PLATE_AXES_MATERIAL, false},
                 {4.0, OUT_PLATE_AXES_ELEMENT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        FreshModel();
        const int32_t set = Out_CreateSet(1, 14, 0.0, "Static");
        ASSERT_EQ(set, 1);
        const int32_t data = Out_CreateVectorOfKind(set, 7020, 4, OUT_KIND_ELEMENTAL, "Plate Top X Normal Stress");
        ASSERT_NE(data, 0);
        const int32_t ids[] = {1, 2};
        const float values[] = {1.5f, -2.5f};
        ASSERT_TRUE(Out_PutIdValuePairs(2, data, ids, values));
        OutputVectorRecord r{};
        ASSERT_TRUE(Out_ReadVector(set, 7020, &r));
        r.plateAxes = OUT_PLATE_AXES_MATERIAL;
        ASSERT_TRUE(Out_WriteVector(set, 7020, &r));
        const int32_t losses = Msg_ClassCount(MSGC_LOSS);
        const std::string path = File("axes" + std::to_string(c.version) + ".neu");
        ASSERT_TRUE(Write(path, c.version, false));
        EXPECT_EQ(Printed("1 Output Vector(s) of plate components in other axes than the element axes"), c.named);
        EXPECT_EQ(Msg_ClassCount(MSGC_LOSS) - losses, c.named ? 1 : 0);
        FreshModel();
        ASSERT_TRUE(Read(path));
        OutputVectorRecord back{};
        ASSERT_TRUE(Out_ReadVector(1, 7020, &back));
        EXPECT_EQ(back.plateAxes, c.readBack);
        float v = 0;
        EXPECT_TRUE(Out_GetValue(back.dataSet, 2, &v));
        EXPECT_FLOAT_EQ(v, -2.5f);
    }
}

}  // namespace

// Face areas and solid mass properties through a stand-in engine: solid faces are measured and
// summed, other surfaces reported; a failed evaluation reports and creates nothing; the mass
// element carries density x volume, a density of 0 makes the node alone.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/check/check_tools.h"
#include "platform/cfb/cfb.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "tests/support/fixture_model.h"

namespace {

// A function-level static gives the log callback, a plain function without a context argument, a
// place to write. The text outlives a test, so SetUp clears it.
std::string& Printed()
{
    static std::string text;
    return text;
}
// Ends each message with a newline so that the tests can search the whole log as one text. The
// null check is needed because building a std::string from a null pointer is undefined.
void KeepLines(const char*, const char* text)
{
    if (text != nullptr) Printed() += std::string(text) + "\n";
}

// Handle 9 differs from the rest so that a total shows which handles were passed: 9 and 4 together
// give 3.5.
double FaceArea(int32_t face, int32_t) { return face == 9 ? 2.5 : 1.0; }
// Evaluates body 3 alone and leaves the outputs untouched for others. The inertia entries run from
// 1 to 9, all different, so a value found in a property reveals the entry it came from.
bool MassProp(int32_t body, double* volume, double cg[3], double* inertia, double* area)
{
    if (body != 3) return false;
    *volume = 8;
    cg[0] = 1, cg[1] = 2, cg[2] = 3;
    for (int i = 0; i < 9; ++i) inertia[i] = i + 1;
    *area = 24;
    return true;
}

// Writes the record as raw bytes of its exact size. The cast is there because Db_WriteBytes takes
// a pointer to non-const data.
template <typename T> bool CheckToolsPut(int32_t type, int32_t id, const T& r)
{
    return Db_WriteBytes(type, id, const_cast<T*>(&r), sizeof r);
}
template <typename T> bool CheckToolsGet(int32_t type, int32_t id, T* out)
{
    std::memset(out, 0, sizeof *out);
    return Db_ReadAs(type, id, out);
}

class CheckToolsTest : public ::testing::Test {
protected:
    std::string dir;
    // Registered by address, so it is a member and not a local of SetUp. TearDown resets the
    // engines before the fixture is destroyed.
    SolidEngine engine{};

    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Kernel_ResetEngines();
        Db_RegisterAllRecordSizes();
        std::string tmpl = "/tmp/tarko_checktools_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        ASSERT_EQ(BuildModelFromText("material 1 E=1 nu=0.3 rho=0.5\n", dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
        // Hooked up only after the model is open, so messages from the setup do not reach the text
        // the tests search.
        Msg_SetLogSink(KeepLines);
        Printed().clear();
        engine.areaFace = FaceArea;
        engine.massProp = MassProp;
        Kernel_RegisterEngine(0, &engine);
    }
    void TearDown() override
    {
        // Removes the callback before the other resets, so their messages are not added to the
        // text.
        Msg_SetLogSink(nullptr);
        Kernel_ResetEngines();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

TEST_F(CheckToolsTest, SolidFacesAreSummedOtherSurfacesReported)
{
    SurfaceRecord face{}, plain{};
    face.kind = SURF_SOLID_FACE;
    face.faceHandle = 9;
    plain.kind = 0;
    ASSERT_TRUE(CheckToolsPut(DBT_SURFACE, 1, face));
    // The same record is written again with only the handle changed; it stands for a second face
    // of area 1.0.
    face.faceHandle = 4;
    ASSERT_TRUE(CheckToolsPut(DBT_SURFACE, 2, face));
    ASSERT_TRUE(CheckToolsPut(DBT_SURFACE, 3, plain));
    for (int32_t id : {1, 2, 3}) IdList_Add(DBT_ID_BITS, 4, id);
    EXPECT_DOUBLE_EQ(Check_ListSurfaceAreas(4), 3.5);
    // The blanks are part of the check, since they fix the column widths of the listing.
    EXPECT_NE(Printed().find("ID        1          Area =          2.5"), std::string::npos) << Printed();
    EXPECT_NE(Printed().find("Area not available for Surface 3. It is not a solid surface."), std::string::npos);
    EXPECT_NE(Printed().find("Total Area =          3.5"), std::string::npos) << Printed();

    // Without an engine every face is "not available" and the total is 0.
    Kernel_ResetEngines();
    // Without this the lines of the first listing would still be there for the searches below.
    Printed().clear();
    EXPECT_DOUBLE_EQ(Check_ListSurfaceAreas(4), 0.0);
    EXPECT_NE(Printed().find("Area not available for Surface 1."), std::string::npos) << Printed();
    Db_DeleteSet(DBT_ID_BITS, 4);
}

TEST_F(CheckToolsTest, MassPropertiesAndTheMassElement)
{
    SolidRecord solid{};
    solid.bodyHandle = 3;
    ASSERT_TRUE(CheckToolsPut(DBT_SOLID, 1, solid));
    solid.bodyHandle = 5;  // the engine cannot evaluate this one
    ASSERT_TRUE(CheckToolsPut(DBT_SOLID, 2, solid));

    SolidMassProperties m{};
    // The failing body comes first, so the values in m used further down can come only from the
    // successful call for solid 1.
    EXPECT_FALSE(Check_PrintSolidProperties(2, &m));
    EXPECT_NE(Printed().find("Unable to compute mass properties."), std::string::npos) << Printed();
    // Fatal on failure, because the mass elements below are built from m.
    ASSERT_TRUE(Check_PrintSolidProperties(1, &m));
    EXPECT_NE(Printed().find("ID        1        Volume =           8."), std::string::npos) << Printed();
    EXPECT_NE(Printed().find("Center of Gravity =           1.           2.           3."), std::string::npos);

    // The result is an element id, so 0 says that no element was made. The node is still created,
    // at the centre of gravity (1, 2, 3), and no property is.
    EXPECT_EQ(Check_MakeMassElement(m, 0.0, 0), 0) << "density 0: the node only";
    NodeRecord n;
    ASSERT_TRUE(CheckToolsGet(DBT_NODE, 1, &n));
    EXPECT_DOUBLE_EQ(n.z, 3.0);
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 1));

    const int32_t element = Check_MakeMassElement(m, 0.5, 0);
    ASSERT_GT(element, 0);
    ElementRecord e;
    ASSERT_TRUE(CheckToolsGet(DBT_ELEMENT, element, &e));
    EXPECT_EQ(e.elemType, ELEM_MASS);
    EXPECT_EQ(e.topology, TOPO_POINT1);
    PropertyRecord p;
    ASSERT_TRUE(CheckToolsGet(DBT_PROPERTY, e.property, &p));
    // A density of 0.5 times the volume of 8 gives 4.
    EXPECT_DOUBLE_EQ(p.value[7], 4.0) << "mass = density x volume";
    // The nine inertia entries are laid out row by row, so I11 is entry 0 with value 1, I21 is
    // entry 3 with value 4 and I33 is entry 8 with value 9. Each is scaled by the density, giving
    // 0.5, 2 and 4.5.
    EXPECT_DOUBLE_EQ(p.value[1], 0.5 * 1) << "I11";
    EXPECT_DOUBLE_EQ(p.value[2], 0.5 * 4) << "I21";
    EXPECT_DOUBLE_EQ(p.value[6], 0.5 * 9) << "I33";
}

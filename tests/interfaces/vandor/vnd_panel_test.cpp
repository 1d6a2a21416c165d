// A plate and laminate panel with pressures on every face kind (golden), and the bad input the
// writer reports: coordinates that are not numbers, a file that cannot be written; the model's
// loads are the same afterwards.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <string>

#include "core/analysis_codes.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/vandor/vnd_write_fixture.h"

namespace {

class VndPanelTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        return "title \"Panel\"\nmaterial 1 E=70000 nu=0.33 rho=2.7e-09 title=\"Aluminium\"\n"
               "property 1 PLATE 1 2.0 title=\"Skin\"\nproperty 2 LAMINATE 1 title=\"Layup\"\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
               "node 7 3 0 0\nnode 8 3 1 0\n"
               "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Tria3 1 2 3 5\n"
               "element 3 LAMINATE Quad4 2 3 7 8 6\nloadset 1 title=\"Pressures\"\n";
    }
    void AddPressure(int32_t id, int32_t element, int32_t face, double value, bool corners = false)
    {
        LoadRecord r{};
        r.kind = LOAD_PRESSURE;
        r.entity = element;
        r.dir[0] = static_cast<uint8_t>(face);
        r.value[0] = value;
        if (corners) {
            r.option[0] = 1;
            for (int c = 0; c < 4; ++c) r.value[c] = value * (c + 1);
        }
        ASSERT_TRUE(Db_WriteAs(DBT_LOAD, id, &r, 1));
    }
};

TEST_F(VndPanelTest, PressuresOnEveryFaceKindMatchTheGolden)
{
    // Plies in slots 1, 2 and 4 of the laminate.
    Edit<PropertyRecord>(DBT_PROPERTY, 2, [](PropertyRecord& p) {
        for (int i : {1, 2, 4}) {
            p.materialSlot[i - 1] = 1;
            p.value[8 + 2 * i] = 0.25 * i;
            p.value[9 + 2 * i] = 45.0 * (i - 1);
        }
    });
    int32_t id = 1;
    for (int face = 1; face <= 6; ++face) AddPressure(id++, 1, face, 10.0 * face);
    for (int face = 1; face <= 5; ++face) AddPressure(id++, 2, face, face + 0.5);
    AddPressure(id++, 2, 5, 100.0);  // summed with the earlier load on that face
    AddPressure(id++, 3, 1, 1.0, true);
    const std::string text = Write(ATYPE_STATIC, {1});
    ExpectGolden(text, "panel_static.gfm");
    // Face 5 of the triangle is Vandor face 4, holding both loads.
    EXPECT_TRUE(Has(text, "PEL,2,105.5,4\n")) << text;
    // The corner values 1, 2, 3, 4 averaged.
    EXPECT_TRUE(Has(text, "PEL,3,2.5,6\n")) << text;
    EXPECT_TRUE(Has(Messages(), "Corner Pressures on Element 3 Not Supported by Translator.")) << Messages();
    EXPECT_TRUE(Has(text, "RCONST,2,2,1,1,1.75\n")) << text;
    EXPECT_TRUE(Has(text, "RCONST,2,2,12,3,1.,1,135.\n")) << text;
}

// A node whose coordinates are not numbers is reported and left out with its elements; nothing
// that is not a number reaches the file.
TEST_F(VndPanelTest, CoordinatesThatAreNotNumbersAreReported)
{
    Edit<NodeRecord>(DBT_NODE, 7, [](NodeRecord& n) { n.x = std::numeric_limits<double>::quiet_NaN(); });
    const std::string text = Write(ATYPE_STATIC);
    EXPECT_FALSE(Has(text, "ND        7 ")) << text;
    EXPECT_FALSE(Has(text, "EL,3,")) << text;
    EXPECT_TRUE(Has(text, "EL,2,SF,0,4 2 3 5 5\n")) << text;
    EXPECT_FALSE(Has(text, "nan")) << text;
    EXPECT_TRUE(Has(Messages(), "Node 7 skipped: its coordinates are not numbers.")) << Messages();
    EXPECT_TRUE(Has(Messages(), "Element 3 skipped: it names a node")) << Messages();
}

// A file that cannot be written to its end (the process may write only 256 bytes to a file) is
// reported, and the model's loads stay as they were.
TEST_F(VndPanelTest, AFailedWriteIsReported)
{
    AddPressure(1, 1, 1, 5.0);
    const int32_t before = Db_CountRecords(DBT_LOAD, 1);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Write(ATYPE_STATIC, {1});
    setrlimit(RLIMIT_FSIZE, &saved);
    // The message history is a file as well, cut short by the same limit: the error flag tells.
    EXPECT_TRUE(Msg_ErrorOccurred());
    // The deck cut short is not left under its name.
    EXPECT_FALSE(std::filesystem::exists(VndAnswers().path));
    EXPECT_EQ(Db_CountRecords(DBT_LOAD, 1), before);
}

}  // namespace

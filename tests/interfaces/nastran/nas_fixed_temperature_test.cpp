// Fixed and ambient temperatures of heat-transfer decks, written by nasdeck from a saved model: in a
// transient run a temperature on a time function is TEMPBC under that function's TLOAD1 and one
// without is SPC set 1; every point held fixed starts at its temperature at time 0 in the initial
// conditions; one ambient temperature and function make one scalar point. In a steady run the
// function is reported and the temperature is an SPC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/model_header.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "tests/interfaces/nastran/nas_deck_helpers.h"
#include "tests/support/tarko_child.h"

namespace {

class NasFixedTemperature : public NasDeckTest {
protected:
    // Load set 1: node 1 at 100 on time function 5 (0.5 at time 0), node 2 at 50 without one, and
    // two radiation loads to space with the ambient 300 on function 5, a flux on node 3; saved
    // for nasdeck.
    void SaveHeatModel()
    {
        MaterialRecord m{};
        int32_t key = 1;
        ASSERT_TRUE(Db_Read(key, &m));
        m.value[42] = 45.0;  // conductivity
        ASSERT_TRUE(Db_Write(key, &m));
        PutFunction(5, FUNC_VS_TIME, {{1.0, 1.0}, {2.0, 1.5}});
        PutLoadSet(1, LoadSetRecord{});
        Db_Header()->activeId[DBT_LOAD_SET] = 1;  // the load and initial set the dialog shows
        for (const auto& [node, t, fn] :
             std::vector<std::tuple<int32_t, double, int32_t>>{{1, 100.0, 5}, {2, 50.0, 0}}) {
            TemperatureRecord r{};
            r.temperature = t;
            r.phase = -1.0;
            r.function = fn;
            key = node;
            ASSERT_TRUE(Db_Write(key, &r, 1));
        }
        for (int32_t id : {1, 2}) {
            LoadRecord space{};
            space.kind = 46;
            space.entity = 12;
            space.dir[0] = static_cast<uint8_t>(id);
            space.value[0] = 0.9;
            space.value[2] = 300.0;
            space.value[3] = 1.0;
            space.function[2] = 5;
            space.function[3] = id == 2 ? 5 : 0;  // the second one's view factor follows the function too
            PutLoad(1, id, space);
        }
        LoadRecord flux{};  // a nodal heat flux on the same function, so that the case's load has a card
        flux.kind = 10;
        flux.entity = 3;
        flux.value[0] = 3.0;
        flux.function[0] = 5;
        PutLoad(1, 3, flux);
        ASSERT_TRUE(ModelDirect_Close(true));
    }
    TarkoRun Nasdeck(const std::string& deck, const char* analysis)
    {
        return RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir,
                               {"model.mod", deck, "0", "0", analysis});
    }
};

TEST_F(NasFixedTemperature, TransientDeckHoldsTimedTemperaturesByTempbcAndStartsThemAtTimeZero)
{
    SaveHeatModel();
    const TarkoRun tool = Nasdeck("trans.nas", "21");
    const std::string text = ReadText(dir + "/trans.nas");
    const auto lines = Lines(text);
    ASSERT_EQ(Cards(lines, "TLOAD1").size(), 1u) << text << tool.err;
    const std::string tl = Cards(lines, "TLOAD1")[0].substr(8, 8);
    // Node 1, the one ambient point of both radiation loads and the control point of the second
    // follow function 5.
    const auto tempbc = Cards(lines, "TEMPBC");
    ASSERT_EQ(tempbc.size(), 3u) << text;
    const auto spoint = Cards(lines, "SPOINT");
    ASSERT_EQ(spoint.size(), 2u) << text;
    const std::string sp = spoint[0].substr(8, 8), control = spoint[1].substr(8, 8);
    const auto radbc = Cards(lines, "RADBC");
    ASSERT_EQ(radbc.size(), 2u) << text;
    EXPECT_EQ(radbc[0].substr(0, 32), "RADBC   " + sp + "      1.        ") << text;
    EXPECT_EQ(radbc[1].substr(0, 32), "RADBC   " + sp + "      1." + control) << text;
    EXPECT_EQ(tempbc[0], "TEMPBC  " + tl + "    TRAN    300." + sp) << text;
    EXPECT_EQ(tempbc[1], "TEMPBC  " + tl + "    TRAN      1." + control) << text;
    EXPECT_EQ(tempbc[2], "TEMPBC  " + tl + "    TRAN    100.       1") << text;
    EXPECT_EQ(Cards(lines, "SPC"), std::vector<std::string>{"SPC            1       2       1     50."}) << text;
    // Initial conditions: node 1 at 100 x 0.5, node 2 at 50, the ambient point at 300 x 0.5 and
    // the control point at 1 x 0.5.
    const auto temps = Cards(lines, "TEMP");
    for (const std::string& want :
         {std::string("TEMP           2       1     50."), std::string("TEMP           2       2     50."),
          "TEMP           2" + sp + "    150.", "TEMP           2" + control + "     0.5"})
        EXPECT_NE(std::find(temps.begin(), temps.end(), want), temps.end()) << want << "\n" << text;
    EXPECT_EQ(text.find("$ SPC = 1"), std::string::npos) << text;
    EXPECT_EQ(CrossReference(dir + "/trans.nas"), "") << text;
}

TEST_F(NasFixedTemperature, SteadyDeckReportsTheTimeFunctionAndFixesBySpc)
{
    SaveHeatModel();
    const TarkoRun tool = Nasdeck("steady.nas", "20");
    EXPECT_NE(tool.err.find("Time Varying Loads and Constraints are not supported in Steady State Analysis."),
              std::string::npos)
        << tool.err;
    const std::string text = ReadText(dir + "/steady.nas");
    const auto lines = Lines(text);
    EXPECT_TRUE(Cards(lines, "TEMPBC").empty()) << text;
    EXPECT_EQ(Cards(lines, "SPC").size(), 3u) << text;  // nodes 1 and 2 and the one ambient point
    EXPECT_EQ(CrossReference(dir + "/steady.nas"), "") << text;
}

}  // namespace

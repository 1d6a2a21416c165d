// The LS-DYNA database reader's test fixture: a scratch model, families written by the Python
// fixture writer (d3plot_writer.py) with the values it expects, reads through Dyna_ReadResults
// with preset dialog choices, and look-ups of what the read stored.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "interfaces/lsdyna/lsd_results.h"
#include "results/output_store.h"
#include "tests/support/output_lookup.h"
#include "tests/support/scratch_model.h"

struct DynaExpected {
    std::map<std::string, std::vector<int32_t>> ids;
    struct Value {
        int32_t state, vector, entity;
        double value;
    };
    std::vector<Value> values;
};

class DynaReadTest : public ScratchModelTest, protected OutputLookup {
protected:
    void SetUp() override
    {
        OpenScratchModel("dyna", 6000);
        Dyna_DefaultChoices(&choices);
        Dyna_PresetChoices(&choices);
    }
    void TearDown() override
    {
        Dyna_PresetChoices(nullptr);
        CloseScratchModel();
    }

    // Writes a family with the writer's options into a folder of its own; the base file's path.
    std::string Write(const std::string& json, const std::string& name = "d3plot")
    {
        const std::string folder = dir + "/fam" + std::to_string(++families);
        const std::string cmd = "mkdir -p " + folder + " && /usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) +
                                "/tests/interfaces/lsdyna/d3plot_writer.py " + folder + " '" + json + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        lastFolder = folder;
        return folder + "/" + name;
    }
    DynaExpected Expected() const
    {
        DynaExpected e;
        std::ifstream in(lastFolder + "/expected.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream is(line);
            std::string tag;
            is >> tag;
            if (tag == "ids") {
                std::string kind;
                is >> kind;
                int32_t id;
                while (is >> id) e.ids[kind].push_back(id);
            } else if (tag == "value") {
                DynaExpected::Value v;
                is >> v.state >> v.vector >> v.entity >> v.value;
                e.values.push_back(v);
            }
        }
        return e;
    }
    int32_t Read(const std::string& path, bool modelOnly = false)
    {
        Dyna_PresetChoices(&choices);
        return Dyna_ReadResults(0, path.c_str(), modelOnly);
    }
    static std::vector<int32_t> Sets()
    {
        std::vector<int32_t> sets;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) sets.push_back(id);
        return sets;
    }
    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
    static int32_t LinesWith(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) n++;
        return n;
    }
    // Every expected value of the states kept (state index -> output set, in order).
    void ExpectValues(const DynaExpected& e, const std::map<int32_t, int32_t>& setOfState)
    {
        int32_t checked = 0;
        for (const DynaExpected::Value& v : e.values) {
            const auto it = setOfState.find(v.state);
            if (it == setOfState.end()) continue;
            const float got = Value(it->second, v.vector, v.entity);
            ASSERT_NEAR(got, v.value, 1e-6 * (1 + std::fabs(v.value)))
                << "state " << v.state << " vector " << v.vector << " entity " << v.entity;
            checked++;
        }
        EXPECT_GT(checked, 0);
    }
    static std::map<int32_t, int32_t> FirstSets(int32_t states)
    {
        std::map<int32_t, int32_t> m;
        const std::vector<int32_t> sets = Sets();
        for (int32_t s = 0; s < states && s < (int32_t)sets.size(); s++) m[s] = sets[(size_t)s];
        return m;
    }

    DynaResultsChoices choices{};
    int32_t families = 0;
    std::string lastFolder;
};

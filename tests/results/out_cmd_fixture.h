// Shared pieces of the output command tests: nodes and elements with positions, and a numpy
// script run on data the test wrote, its output read back as "key id value ..." lines.
#pragma once
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "tests/results/out_fixture.h"
#include "tests/support/tarko_child.h"

class OutCmdTest : public OutTest {
public:
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        std::memset(&n, 0, sizeof n);
        n.x = x;
        n.y = y;
        n.z = z;
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &n));
    }
    static void Element(int32_t id, int32_t type, int32_t topology, const std::vector<int32_t>& nodes)
    {
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        e.elemType = type;
        e.topology = topology;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &e));
    }
    // Every value of a vector as id -> value.
    static std::map<int32_t, double> Values(int32_t set, int32_t vectorId)
    {
        std::map<int32_t, double> out;
        const int32_t ds = Out_GetVectorDataSet(set, vectorId);
        int32_t id = 0;
        float v = 0;
        while (ds != 0 && Out_NextValue(ds, &id, &v)) out[id] = v;
        return out;
    }
    // Runs script with /usr/bin/python3 in dir; its standard output as lines of words.
    static std::vector<std::vector<std::string>> Numpy(const TempFolder& dir, const std::string& script)
    {
        std::ofstream(dir.File("check.py")) << "import numpy as np\n" << script;
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::vector<std::string>> lines;
        std::istringstream in(run.out);
        for (std::string l; std::getline(in, l);) {
            std::istringstream w(l);
            std::vector<std::string> words;
            for (std::string s; w >> s;) words.push_back(s);
            if (!words.empty()) lines.push_back(words);
        }
        return lines;
    }
};

inline bool OutNear(double got, double want) { return std::fabs(got - want) <= 1e-5 * std::fmax(1.0, std::fabs(want)); }

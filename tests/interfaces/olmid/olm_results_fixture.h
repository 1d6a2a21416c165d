// The Olmid results reader tests' fixture: a scratch model of nodes and elements written record by
// record, results files composed line by line in the file's fixed columns, read through the
// reader's entry with preset answers, and look-ups of what the read stored.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/line_reader.h"
#include "interfaces/olmid/olmid_results.h"
#include "tests/support/output_lookup.h"
#include "tests/support/scratch_model.h"

// Gives the reader tests a scratch model, a way to compose a results file from strings, and the
// read itself. Tests put nodes and elements, join the text pieces below, and pass the text to
// ReadText, which saves it in the scratch directory and runs Olm_ReadResults on it. The preset
// answers, the text reader and the message lines are shared state outside the fixture object, so
// the first two are reset around each test.
class OlmResultsTest : public ScratchModelTest, protected OutputLookup {
protected:
    void SetUp() override
    {
        OpenScratchModel("olmres", 4000);
        Olm_ResetAnswers();
        // Answer 1 serves the reader's questions unless a test presets another answer for a
        // particular one.
        Olm_PresetDefaultAnswer(1);
    }
    void TearDown() override
    {
        // Answers and reader state would otherwise carry over into the next test of the process.
        Olm_ResetAnswers();
        Txt_ResetReader();
        CloseScratchModel();
    }

    std::string SaveText(const std::string& text, const std::string& name = "job.res")
    {
        // Binary mode keeps the bytes as composed, which matters to the tests that cut a file at a
        // given length.
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    bool ReadText(const std::string& text) { return Olm_ReadResults(SaveText(text).c_str()); }

    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
    // Counts message lines, not occurrences, and over the messages held so far, so a test with
    // several reads sees the lines of the earlier ones too.
    static int32_t LinesWith(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) n++;
        return n;
    }
    static void PutNode(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void PutElement(int32_t id, int32_t type, int32_t topology, const std::vector<int32_t>& nodes,
                           int32_t nodeList = 0)
    {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        e.nodeListA = nodeList;
        // Nodes past the twentieth are ignored; positions not given keep their initial value.
        for (size_t i = 0; i < nodes.size() && i < 20; i++) e.node[i] = nodes[i];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    static void PutNodes(int32_t count)
    {
        // Node n sits at x = n, so neighbours are exactly 1 apart and all lie on one line.
        for (int32_t n = 1; n <= count; n++) PutNode(n, n, 0, 0);
    }

    // Fixed-column fields of the file.
    static std::string I6(long v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%6ld", v);
        return b;
    }
    static std::string E12(double v)
    {
        char b[32];
        // A negative number fills the field: -1.5 becomes -1.50000E+00, twelve characters, so
        // neighbouring fields may touch and must be split by column.
        std::snprintf(b, sizeof b, "%12.5E", v);
        return b;
    }
    static std::string A12(const char* s)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%12s", s);
        return b;
    }
    static std::string Header() { return "Olmid NEUTRAL RESULTS FILE\n"; }
    static std::string Veri(long nodes, long elements)
    {
        return "VERI MODEL " + std::to_string(0) + " " + std::to_string(nodes) + " NODES 0 " +
               std::to_string(elements) + " ELEMENTS\n";
    }
    static std::string Step(long step, long iteration, double time, long mode, double frequency, long kind)
    {
        // The order is step, iteration, time, mode, frequency, two fillers and the kind.
        return "STEP\n" + I6(step) + I6(iteration) + E12(time) + I6(mode) + E12(frequency) + I6(0) + E12(0) + I6(kind) +
               "\n";
    }
    static std::string Elda(long stations, long number, long type, const std::vector<int32_t>& nodes)
    {
        std::string s = "ELDA  " + I6(stations) + I6(number) + I6(type) + "\n";
        for (size_t k = 0; k < nodes.size(); ++k) {
            // Thirteen numbers of six columns make 78 characters; the fourteenth starts a new
            // line.
            if (k > 0 && k % 13 == 0) s += "\n";
            s += I6(nodes[k]);
        }
        return nodes.empty() ? s : s + "\n";
    }
    static std::string Resu(long perStation, const char* header, const std::vector<std::vector<double>>& rows,
                            bool uniform = false)
    {
        // The stated count is independent of the rows, so a test can make the two disagree.
        std::string s = "RESU  " + I6(perStation) + (uniform ? "  UNIFORM" : "") + "\n" + header + "\n";
        for (const auto& row : rows) {
            for (double v : row) s += E12(v);
            s += "\n";
        }
        return s;
    }
};

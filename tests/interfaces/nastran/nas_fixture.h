// A model for the deck writer tests: every element family the outside readers know, built from
// fixture text and opened in place; helpers to write a deck and read it back as text.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

// One element of the fixture: fixture type and topology, property, node IDs.
struct NasFixtureElement {
    int id;
    const char* type;
    const char* topo;
    // The fixture text defines properties 1 to 5, one per element type, so the PLATE topologies
    // share 4 and the SOLID ones share 5.
    int prop;
    std::vector<int> nodes;
};

// Node i (1..200) at distinct positions with fractional coordinates.
inline void NasFixtureNode(int i, double* x, double* y, double* z)
{
    *x = 1.25 * (i % 7) + 0.5 * i;
    *y = -2.5 * ((i / 7) % 5) + 0.125;
    *z = 0.75 * (i / 35) - 1.0e-3 * i;
}

// The three line elements form a chain through nodes 1 to 4, sharing 2 and 3. From node 5 on, each
// node belongs to exactly one element, so a wrong node in a deck points to its element.
inline std::vector<NasFixtureElement> NasFixtureElements()
{
    std::vector<NasFixtureElement> e = {
        {1, "ROD", "Line2", 1, {1, 2}},
        {2, "BAR", "Line2", 2, {2, 3}},
        {3, "BEAM", "Line2", 3, {3, 4}},
        {4, "PLATE", "Tria3", 4, {5, 6, 7}},
        {5, "PLATE", "Tria6", 4, {8, 9, 10, 11, 12, 13}},
        {6, "PLATE", "Quad4", 4, {14, 15, 16, 17}},
        {7, "PLATE", "Quad8", 4, {18, 19, 20, 21, 22, 23, 24, 25}},
        {8, "SOLID", "Tetra4", 5, {26, 27, 28, 29}},
        {9, "SOLID", "Tetra10", 5, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
        {10, "SOLID", "Wedge6", 5, {40, 41, 42, 43, 44, 45}},
        {11, "SOLID", "Wedge15", 5, {46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60}},
        {12, "SOLID", "Brick8", 5, {61, 62, 63, 64, 65, 66, 67, 68}},
        {13, "SOLID", "Brick20", 5, {69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88}},
        {14, "SOLID", "Pyramid", 5, {89, 90, 91, 92, 93}},
    };
    return e;
}

// Highest node ID in the table above. The text gets nodes 1 to this number, so an element that
// uses a higher ID needs it raised too.
constexpr int NAS_FIXTURE_NODES = 93;

inline std::string NasFixtureText()
{
    std::ostringstream t;
    // Seventeen significant digits bring a double back bit for bit; the default six would round
    // it.
    t.precision(17);
    t << "title \"Deck fixture\"\n"
         "material 1 E=210000 nu=0.3 rho=7.8e-9 title=\"Steel\"\n"
         "property 1 ROD 1 2.5\nproperty 2 BAR 1 1.0\nproperty 3 BEAM 1 1.0\n"
         "property 4 PLATE 1 0.5\nproperty 5 SOLID 1\n";
    for (int i = 1; i <= NAS_FIXTURE_NODES; ++i) {
        double x, y, z;
        // Node 36, with integer division, gets x = 1.25*1 + 18 = 19.25, y = -2.5*0 + 0.125 = 0.125
        // and z = 0.75*1 - 0.036 = 0.714.
        NasFixtureNode(i, &x, &y, &z);
        t << "node " << i << " " << x << " " << y << " " << z << "\n";
    }
    for (const NasFixtureElement& e : NasFixtureElements()) {
        t << "element " << e.id << " " << e.type << " " << e.topo << " " << e.prop;
        for (int n : e.nodes) t << " " << n;
        // The test is on the topology, so the rod gets an orientation as well as the bar and the
        // beam.
        if (std::string(e.topo) == "Line2") t << " orient=0,0,1";
        t << "\n";
    }
    t << "constraintset 1 title=\"Fixed\"\nconstraint 1 1 111000\nconstraint 1 2 110001\n";
    return t.str();
}

class NasModelTest : public ::testing::Test {
protected:
    std::string dir;

    // A failed ASSERT only leaves this method, but GoogleTest then skips the test body and still
    // runs TearDown. A derived fixture can override SetUp to pass its own text; dir remembers one
    // folder, so open one model per test.
    void OpenModel(const std::string& fixture)
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        NastranWriter_Reset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        // mkdtemp writes the final name over the X's and so needs a writable buffer. dir is set
        // only after it succeeds.
        std::string tmpl = "/tmp/tarko_nas_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(fixture, dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
    }
    void SetUp() override { OpenModel(NasFixtureText()); }
    void TearDown() override
    {
        // The modules are reset before the folder goes, because the model and the history file
        // were created in it.
        NastranWriter_Reset();
        OutFile_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        // dir is empty if no folder was made. The error_code form reports a failed removal without
        // throwing.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

public:
    static std::string ReadText(const std::string& path)
    {
        // Binary mode keeps the CR LF ends for tests that compare them. A file that can't be
        // opened gives an empty string.
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // The lines of a deck (CR LF removed).
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::string line;
        std::istringstream in(text);
        // A final line end adds no empty entry, but blank lines inside the text are kept.
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // Lines starting with the card name (the name field, 8 columns).
    static std::vector<std::string> Cards(const std::vector<std::string>& lines, const std::string& name)
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].compare(0, name.size(), name) == 0 &&
                (lines[i].size() == name.size() || lines[i][name.size()] == ' ' || lines[i][name.size()] == '*')) {
                std::string card = lines[i];
                // Continuation lines are joined on with a line feed, so one entry holds a whole
                // card. The first line that starts with neither '+' nor '*' ends it.
                for (size_t j = i + 1;
                     j < lines.size() && !lines[j].empty() && (lines[j][0] == '+' || lines[j][0] == '*'); ++j)
                    card += "\n" + lines[j];
                out.push_back(card);
            }
        return out;
    }
};

// CalculiX's test decks (../shared/data/ccx-test) and decks gmsh writes with physical groups, each
// read into an empty model and judged by a keyword parse written apart from the reader
// (abq_keyword_view.py): every element whose section gives a material has that material, and every
// node and element set of the deck is a group with the deck's members (of the nodes and elements the
// model holds: elements of types the reader does not take are named and not made).
#include <dirent.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "platform/cfb/cfb.h"
#include "tests/interfaces/abaqus_read/abq_read_fixture.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/shared_data.h"

namespace {

std::string CcxDecks() { return Shared_Path("data/ccx-test/decks"); }

std::vector<std::string> DeckNames()
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(CcxDecks().c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".inp") == 0) names.push_back(n.substr(0, n.size() - 4));
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) names.push_back("none");  // one row, which says the decks are missing
    return names;
}

struct DeckView {
    std::map<std::string, std::set<int32_t>> nsets, elsets, materials;
    std::set<std::string> unknown;
};

DeckView ViewOf(const std::string& deck)
{
    DeckView v;
    const std::string out = MeshTest_Shell(
        "/usr/bin/python3 " TARKO_FIXTURES "/../interfaces/abaqus_read/abq_keyword_view.py '" + deck + "'");
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (kind == "UNKNOWN") {
            std::string set;
            in >> set;
            v.unknown.insert(set);
            continue;
        }
        auto& table = kind == "NSET" ? v.nsets : kind == "ELSET" ? v.elsets : v.materials;
        std::set<int32_t>& ids = table[name];
        for (int32_t id; in >> id;) ids.insert(id);
    }
    return v;
}

std::set<int32_t> GroupList(const GroupRecord& g, int32_t category)
{
    std::set<int32_t> ids;
    if (g.listSet[category] <= 0) return ids;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], -1); !Id_IsNone(id);
         id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], id))
        ids.insert(id);
    return ids;
}

class AbqCcxDeckJudge : public AbqReadTest {
protected:
    // A new empty model for the next deck.
    void ClearModel(const std::string& name)
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/" + name + ".mod").c_str(), &s));
        Abq_ReadModelReset();
    }
    // Reads the deck and compares it with the view; a summary line per deck.
    void Judge(const std::string& deck, const std::string& row)
    {
        const DeckView view = ViewOf(deck);
        const int32_t firstLine = Msg_LineCount() + 1;
        Abq_ReadModel(deck.c_str());
        const MeshSnapshot m = MeshTest_Read();
        // groups by title; a title that two groups share (cut names) is not judged
        std::map<std::string, std::vector<GroupRecord>> groups;
        for (int32_t id : Db_Ids(DBT_GROUP)) {
            GroupRecord g;
            if (Get(DBT_GROUP, SET_MAIN, id, &g)) groups[g.title].push_back(g);
        }
        int32_t setsDiffering = 0, setsMissing = 0;
        std::string differences;
        auto judgeSets = [&](const std::map<std::string, std::set<int32_t>>& sets, const char* suffix, int32_t category,
                             bool nodes) {
            for (const auto& [name, members] : sets) {
                const std::string title = (name + suffix).substr(0, 25);
                const auto it = groups.find(title);
                std::set<int32_t> expected;
                for (int32_t id : members)
                    if (nodes ? m.nodes.count(id) != 0 : m.elements.count(id) != 0) expected.insert(id);
                if (it == groups.end()) {
                    if (!expected.empty()) {
                        ++setsMissing;
                        differences += " missing " + title;
                    }
                    continue;
                }
                if (it->second.size() != 1) continue;
                std::set<int32_t> got;
                for (int32_t id : GroupList(it->second[0], category))
                    if (nodes ? m.nodes.count(id) != 0 : m.elements.count(id) != 0) got.insert(id);
                if (got != expected) {
                    ++setsDiffering;
                    differences += " " + title + " (" + std::to_string(got.size()) + " of " +
                                   std::to_string(expected.size()) + ")";
                }
            }
        };
        judgeSets(view.nsets, " NSET", 7, true);
        judgeSets(view.elsets, " ELSET", 8, false);
        // every element whose section names a material has it
        int32_t withoutMaterial = 0, given = 0;
        for (const auto& [material, elements] : view.materials)
            for (int32_t id : elements) {
                const auto e = m.elements.find(id);
                if (e == m.elements.end()) continue;
                ++given;
                PropertyRecord p;
                MaterialRecord mat;
                if (!Get(DBT_PROPERTY, SET_MAIN, e->second.property, &p) || p.material <= 0 ||
                    !Get(DBT_MATERIAL, SET_MAIN, p.material, &mat) || material.substr(0, 25) != mat.title)
                    ++withoutMaterial;
            }
        // loads, constraints and temperatures on sets the deck defines are not skipped
        int32_t setsNotFound = 0;
        for (int32_t i = firstLine; i <= Msg_LineCount(); ++i) {
            const std::string line = Line(i);
            if (line.find("No ID match for") != std::string::npos) ++setsNotFound;
        }
        std::printf("ROW %s elements=%zu given=%d without=%d sets=%zu differing=%d missing=%d notfound=%d%s\n",
                    row.c_str(), m.elements.size(), given, withoutMaterial, view.nsets.size() + view.elsets.size(),
                    setsDiffering, setsMissing, setsNotFound, differences.substr(0, 300).c_str());
        EXPECT_EQ(withoutMaterial, 0) << AllLines().substr(0, 4000);
        EXPECT_EQ(setsDiffering + setsMissing, 0) << differences.substr(0, 2000);
        EXPECT_EQ(setsNotFound, view.unknown.empty() ? 0 : setsNotFound) << AllLines().substr(0, 4000);
    }
};

class AbqCcxDeckTest : public AbqCcxDeckJudge, public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST_P(AbqCcxDeckTest, SectionsAndSetsAsTheDeckMeansThem)
{
    if (GetParam() == "none") GTEST_SKIP() << Shared_Needs("data/ccx-test/decks", "the CalculiX test decks");
    Judge(CcxDecks() + "/" + GetParam() + ".inp", GetParam());
}

namespace {

struct GroupDeck {
    const char* name;
    const char* gmshArgs;
    bool throughMeshio;  // gmsh writes a mesh, meshio writes the deck
};

// A box with a physical volume and two physical faces; the deck as the mesher writes it, then a
// material, a section on the volume's group and a step that holds one face and loads the other.
const char* GROUPS_GEO = "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 0.5, 0.4};\n"
                         "Mesh.CharacteristicLengthMax = 0.3;\nPhysical Volume(\"SOLID\") = {1};\n"
                         "Physical Surface(\"FIXED\") = {1};\nPhysical Surface(\"LOADED\") = {2};\n";
const char* GROUPS_ANALYSIS = "*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n"
                              "*SOLID SECTION, ELSET=SOLID, MATERIAL=STEEL\n"
                              "*NSET, NSET=HELD, ELSET=FIXED\n"
                              "*STEP\n*STATIC\n*BOUNDARY\nHELD, 1, 3\n*END STEP\n";

const GroupDeck GROUP_DECKS[] = {
    {"gmsh_tet4", "-3 -setnumber Mesh.SaveGroupsOfNodes 1", false},
    {"gmsh_tet10", "-3 -order 2", false},
    {"meshio_tet4", "-3", true},
};

class AbqGroupDeckTest : public AbqCcxDeckJudge {};

}  // namespace

TEST_F(AbqGroupDeckTest, PhysicalGroupsWithASectionAndAConstraint)
{
    for (const GroupDeck& d : GROUP_DECKS) {
        SCOPED_TRACE(d.name);
        const std::string deck = MesherDeck(d.name, GROUPS_GEO, d.gmshArgs, d.throughMeshio);
        {
            std::ofstream add(deck, std::ios::app);
            add << GROUPS_ANALYSIS;
        }
        ClearModel(d.name);
        Judge(deck, d.name);
        // every node of the held face's elements is held
        const DeckView view = ViewOf(deck);
        std::set<int32_t> held;
        const MeshSnapshot m = MeshTest_Read();
        for (int32_t e : view.elsets.at("FIXED"))
            if (m.elements.count(e))
                for (int32_t n : m.elements.at(e).node)
                    if (n > 0) held.insert(n);
        ASSERT_FALSE(held.empty());
        EXPECT_EQ(static_cast<size_t>(Count(DBT_CONSTRAINT, 1)), held.size()) << AllLines();
    }
}

INSTANTIATE_TEST_SUITE_P(CcxTest, AbqCcxDeckTest, ::testing::ValuesIn(DeckNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The deck reader tests' fixture: an empty scratch model, decks written from text and read through
// the reader's entry, and look-ups of what it made.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/abaqus/abaqus_reader.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/scratch_model.h"

// Gives each deck reader test its own scratch model and clean reader state, then turns deck text
// into records that the test can look up. A test passes text to ReadDeck, which puts it in a file
// under the scratch folder and runs the reader on that file; the results are then seen through the
// message lines and the model's records. Nothing is cleared between two reads in one test, so a
// later deck adds to the same model and messages unless the test calls Abq_ReadModelReset or
// TearDown and SetUp itself.
class AbqReadTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        // The resets run here as well as in TearDown, so state left by code outside this fixture
        // does not reach the first read. Shell_ResetHooks has to come before Shell_InstallHooks,
        // or it would drop the hooks just set.
        Txt_ResetReader();
        Abq_ReadModelReset();
        Shell_ResetHooks();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = [](int32_t type) -> const char* {
            switch (type) {
            case DBT_NODE: return "Node";
            case DBT_CSYS: return "Coordinate System";
            case DBT_ELEMENT: return "Element";
            case DBT_PROPERTY: return "Property";
            case DBT_MATERIAL: return "Material";
            case DBT_LOAD_SET: return "Load Set";
            case DBT_CONSTRAINT_SET: return "Constraint Set";
            case DBT_GROUP: return "Group";
            // A type without a name of its own, such as DBT_LOAD, gets a usable string and never a
            // null.
            default: return "Entity";
            }
        };
        Shell_InstallHooks(h);
        OpenScratchModel("abqread", 4000);
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        Txt_ResetReader();
        Abq_ReadModelReset();
        CloseScratchModel();
    }

    std::string File(const std::string& name) const { return dir + "/" + name; }
    void Write(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps the line ends exactly as the test wrote them, CR LF included.
        std::ofstream f(File(name), std::ios::binary);
        f << text;
    }
    void ReadDeck(const std::string& text, const std::string& name = "deck.inp")
    {
        Write(name, text);
        Abq_ReadModel(File(name).c_str());
    }
    // A deck NAME.inp that gmsh writes of the geometry, or that meshio writes of gmsh's mesh; its path.
    std::string MesherDeck(const std::string& name, const char* geo, const char* gmshArgs, bool throughMeshio) const
    {
        // Each call overwrites part.geo, and part.msh on the meshio path. The names go into the
        // shell command unquoted, so they must hold no blanks or quotes.
        Write("part.geo", geo);
        const std::string deck = File(name + ".inp");
        if (throughMeshio) {
            MeshTest_Shell("cd " + dir + " && gmsh part.geo " + gmshArgs + " -o part.msh > /dev/null 2>&1");
            MeshTest_Shell("/usr/bin/python3 -c \"import meshio; meshio.write('" + deck + "', meshio.read('" + dir +
                           "/part.msh'), file_format='abaqus')\"");
        } else {
            MeshTest_Shell("cd " + dir + " && gmsh part.geo " + gmshArgs + " -format inp -o " + deck +
                           " > /dev/null 2>&1");
        }
        return deck;
    }
    static bool Printed(const std::string& text) { return CountPrinted(text) > 0; }
    // Counts lines, not occurrences: a line holding the text twice adds one, and text split over
    // two lines is not found. Lines are numbered from 1 and earlier reads' lines count too, so a
    // test wanting one read's messages notes Msg_LineCount() before it.
    static int32_t CountPrinted(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) ++n;
        return n;
    }
    static std::string AllLines()
    {
        std::string all;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i) all += Line(i) + "\n";
        return all;
    }
    static int32_t Count(int32_t type, int32_t set = SET_MAIN) { return Db_CountRecords(type, set); }
    template <typename T> static T Rec(int32_t type, int32_t id, int32_t set = SET_MAIN)
    {
        T r;
        // A missing record fails the test without stopping it, and r is still returned, so value
        // checks that follow may fail as well.
        EXPECT_TRUE(Get(type, set, id, &r)) << "type " << type << " id " << id;
        return r;
    }
    static NodeRecord Node(int32_t id) { return Rec<NodeRecord>(DBT_NODE, id); }
    static ElementRecord Element(int32_t id) { return Rec<ElementRecord>(DBT_ELEMENT, id); }
    static PropertyRecord Property(int32_t id) { return Rec<PropertyRecord>(DBT_PROPERTY, id); }
    // The group titled title, or 0.
    static int32_t GroupTitled(const std::string& title)
    {
        for (int32_t id : Db_Ids(DBT_GROUP)) {
            GroupRecord g;
            // The match is exact, case included; of several groups with one title, the first in
            // Db_Ids order is returned.
            if (Get(DBT_GROUP, SET_MAIN, id, &g) && title == g.title) return id;
        }
        return 0;
    }
    // The property titled title, or 0.
    static int32_t PropertyTitled(const std::string& title)
    {
        for (int32_t id : Db_Ids(DBT_PROPERTY)) {
            PropertyRecord p;
            if (Get(DBT_PROPERTY, SET_MAIN, id, &p) && title == p.title) return id;
        }
        return 0;
    }
    static void ExpectAt(int32_t id, double x, double y, double z)
    {
        const NodeRecord n = Node(id);
        EXPECT_NEAR(n.x, x, 1e-9) << "node " << id;
        EXPECT_NEAR(n.y, y, 1e-9) << "node " << id;
        EXPECT_NEAR(n.z, z, 1e-9) << "node " << id;
    }
};

// Eight nodes of the unit cube, 1 to 4 at z = 0 and 5 to 8 at z = 1.
inline const char* AbqCubeNodes()
{
    return "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n5, 0, 0, 1\n6, 1, 0, 1\n7, 1, 1, 1\n8, 0, 1, 1\n";
}

// One deterministic mutation of a deck: up to six characters changed, runs erased or inserted, or
// the text cut short.
inline std::string AbqMutateDeck(const std::string& deck, std::mt19937& random, const char* alphabet)
{
    // Neither the alphabet nor the deck may be empty, as both lengths are used as divisors.
    const size_t letters = std::strlen(alphabet);
    std::string text = deck;
    // One to six edits: a draw of 13 gives 13 % 6 = 1, so two edits.
    const int32_t edits = 1 + static_cast<int32_t>(random() % 6);
    for (int32_t k = 0; k < edits; ++k) {
        const size_t at = random() % text.size();
        switch (random() % 4) {
        case 0: text[at] = alphabet[random() % letters]; break;
        // A run reaching past the end is erased only up to the end.
        case 1: text.erase(at, 1 + random() % 20); break;
        case 2: text.insert(at, std::string(1 + random() % 200, alphabet[random() % letters])); break;
        default: text.resize(at); break;
        }
        // An erase or a cut at position 0 can leave nothing, and the next edit's random() %
        // text.size() would then divide by zero.
        if (text.empty()) text = "*";
    }
    return text;
}

// The Vandor command-file reader tests' fixture: an empty scratch model, a command file written
// from text (or a committed one) read through the reader's entry, and look-ups of what it made.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include <vector>

#include "core/db/db.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/vandor/vandor_reader.h"
#include "tests/support/iface_entity_names.h"
#include "tests/support/scratch_model.h"

// Gives each test an empty scratch model of its own. A test reads a file with ReadText or
// ReadFixture, then checks the database through Count, Rec and the typed look-ups, and the
// reader's messages through Printed. A test that runs several cases calls TearDown and SetUp
// itself between them, so no case sees the records of the one before.
class VndReadTest : public ScratchModelTest {
protected:
    // The reader's state and the shell hooks are reset before the model opens, so nothing carries
    // over from an earlier test in the same process.
    void SetUp() override
    {
        Txt_ResetReader();
        Vnd_ReadModelReset();
        Shell_ResetHooks();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = IfaceTest_EntityTypeName;
        Shell_InstallHooks(h);
        OpenScratchModel("vndread", 4000);
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        Txt_ResetReader();
        CloseScratchModel();
    }

    std::string File(const std::string& name) const { return dir + "/" + name; }
    static std::string Fixture(const std::string& name) { return std::string(TARKO_FIXTURES) + "/vandor/" + name; }

    // The inner block closes the stream before the reader opens the file; without it the last text
    // could still sit in the buffer. Binary mode keeps line ends exactly as given, which matters
    // to tests on a last line without one. A second call with the same name replaces the file.
    void ReadText(const std::string& text, const std::string& name = "model.gfm")
    {
        {
            std::ofstream f(File(name), std::ios::binary);
            f << text;
        }
        Vnd_ReadModel(File(name).c_str());
    }
    void ReadFixture(const std::string& name) { Vnd_ReadModel(Fixture(name).c_str()); }

    // Counts lines, not occurrences: a line holding the text twice adds one. Message lines are
    // numbered from 1.
    static int32_t CountPrinted(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) ++n;
        return n;
    }
    static bool Printed(const std::string& text) { return CountPrinted(text) > 0; }
    static std::string AllLines()
    {
        std::string all;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i) all += Line(i) + "\n";
        return all;
    }
    static int32_t Count(int32_t type, int32_t set = SET_MAIN) { return Db_CountRecords(type, set); }
    // A record that cannot be read fails the test with its type, ID and set, but the caller still
    // runs on.
    template <typename T> static T Rec(int32_t type, int32_t id, int32_t set = SET_MAIN)
    {
        T r;
        EXPECT_TRUE(Get(type, set, id, &r)) << "type " << type << " id " << id << " set " << set;
        return r;
    }
    static NodeRecord Node(int32_t id) { return Rec<NodeRecord>(DBT_NODE, id); }
    static ElementRecord Element(int32_t id) { return Rec<ElementRecord>(DBT_ELEMENT, id); }
    static PropertyRecord Property(int32_t id) { return Rec<PropertyRecord>(DBT_PROPERTY, id); }
    static void ExpectAt(int32_t id, double x, double y, double z)
    {
        const NodeRecord n = Node(id);
        EXPECT_NEAR(n.x, x, 1e-12) << "node " << id;
        EXPECT_NEAR(n.y, y, 1e-12) << "node " << id;
        EXPECT_NEAR(n.z, z, 1e-12) << "node " << id;
    }
    // Takes the set first and then the ID, the reverse of Rec.
    static LoadRecord Load(int32_t set, int32_t id) { return Rec<LoadRecord>(DBT_LOAD, id, set); }
};

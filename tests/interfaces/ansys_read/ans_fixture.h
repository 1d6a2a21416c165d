// The prep7 reader tests' fixture: an empty scratch model, a deck written from text and read
// through the reader's entry, and look-ups of what it made.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/ansys/ansys_reader.h"
#include "tests/support/iface_entity_names.h"
#include "tests/support/scratch_model.h"

// Runs decks held as text through the reader and lets a test look up what came of them. SetUp
// clears the line reader, the model reader and the shell hooks before it installs its own hooks
// and opens an empty model, so no state of an earlier test reaches this one. ReadDeck then writes
// the text into the scratch folder and reads that file, after which Count, Rec and ExpectAt look
// into the model and Printed searches the message lines. A test that reads several decks has to
// reopen the model and call Ans_ReadModelReset itself between them.
class AnsReadTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Txt_ResetReader();
        Ans_ReadModelReset();
        Shell_ResetHooks();
        // Value-initialised, so each hook not set below is zero rather than indeterminate.
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = IfaceTest_EntityTypeName;
        Shell_InstallHooks(h);
        OpenScratchModel("ansread", 4000);
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        Txt_ResetReader();
        CloseScratchModel();
    }

    std::string File(const std::string& name) const { return dir + "/" + name; }

    // revision 4 (4.4) or 5 (5.x)
    void ReadDeck(const std::string& text, int32_t revision = 5, const std::string& name = "deck.ans")
    {
        {
            // Binary mode keeps control bytes and line ends as the test wrote them. The inner
            // block closes the stream, and so flushes it, before the reader opens the file.
            std::ofstream f(File(name), std::ios::binary);
            f << text;
        }
        Ans_ReadModel(revision, File(name).c_str());
    }
    static bool Printed(const std::string& text) { return CountPrinted(text) > 0; }
    static int32_t CountPrinted(const std::string& text)
    {
        int32_t n = 0;
        // Message lines are numbered from 1 up to and including the count. A line that holds the
        // text twice still counts once.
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
        // A missing record fails the test but does not stop it, so the caller goes on with a
        // record that was not read.
        T r;
        EXPECT_TRUE(Get(type, set, id, &r)) << "type " << type << " id " << id;
        return r;
    }
    static NodeRecord Node(int32_t id) { return Rec<NodeRecord>(DBT_NODE, id); }
    static ElementRecord Element(int32_t id) { return Rec<ElementRecord>(DBT_ELEMENT, id); }
    static PropertyRecord Property(int32_t id) { return Rec<PropertyRecord>(DBT_PROPERTY, id); }
    static void ExpectAt(int32_t id, double x, double y, double z)
    {
        const NodeRecord n = Node(id);
        EXPECT_NEAR(n.x, x, 1e-9) << "node " << id;
        EXPECT_NEAR(n.y, y, 1e-9) << "node " << id;
        EXPECT_NEAR(n.z, z, 1e-9) << "node " << id;
    }
};

// Eight nodes of the unit cube, 1 to 4 at z = 0 and 5 to 8 at z = 1, counter-clockwise.
inline const char* CubeNodes()
{
    return "N,1,0,0,0\nN,2,1,0,0\nN,3,1,1,0\nN,4,0,1,0\n"
           "N,5,0,0,1\nN,6,1,0,1\nN,7,1,1,1\nN,8,0,1,1\n";
}

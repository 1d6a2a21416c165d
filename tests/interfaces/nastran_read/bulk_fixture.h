// The deck reader tests' fixture: an empty scratch model, a deck written from text and read through
// the reader's entry, and look-ups of the nodes and coordinate systems it made.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "core/db/db.h"
#include "core/lists/entity_store.h"
#include "core/entity_types.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_defs.h"
#include "tests/support/scratch_model.h"

// One small-field deck line: each field padded to eight columns.
inline std::string Card(std::initializer_list<const char*> fields)
{
    // Every field fills its eight columns, blank ones too, and a longer text is cut to eight. A
    // test that needs a blank field in the middle of a card must therefore pass an empty string
    // for it.
    std::string line;
    for (const char* f : fields) {
        std::string t(f);
        t.resize(8, ' ');
        line += t;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

class BulkReadTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        // The reader and the shell hooks are reset before each test as well as after it, so a test
        // does not depend on how the one before it ended.
        Txt_ResetReader();
        Nas_ReadBulkReset();
        Shell_ResetHooks();
        // The braces set every hook to zero, so those not assigned below are empty.
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = [](int32_t type) -> const char* {
            switch (type) {
            case DBT_NODE: return "Node";
            case DBT_CSYS: return "Coordinate System";
            case DBT_ELEMENT: return "Element";
            case DBT_PROPERTY: return "Property";
            case DBT_CONSTRAINT_SET: return "Constraint Set";
            case DBT_MATERIAL: return "Material";
            case DBT_LOAD_SET: return "Load Set";
            default: return "Entity";
            }
        };
        Shell_InstallHooks(h);
        OpenScratchModel("bulk", 2000);
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        Txt_ResetReader();
        CloseScratchModel();
    }

    std::string File(const std::string& name) const { return dir + "/" + name; }

    // Answers the next question: Yes (its default button) or No.
    static void Answer(bool yes) { WinNull_InputKeystroke(yes ? VK_RETURN : 'N', 0); }

    void ReadDeck(const std::string& text, const std::string& name = "deck.bdf", int32_t programCode = 0)
    {
        {
            // The inner block closes the stream, so the whole deck is on disk before the reader
            // opens it. Binary mode lets a test choose its own line ends.
            std::ofstream f(File(name), std::ios::binary);
            f << text;
        }
        Nas_ReadBulk(programCode, File(name).c_str());
    }
    static bool Printed(const std::string& text) { return PrintedSince(0, text); }
    static bool PrintedSince(int32_t from, const std::string& text)
    {
        // Message lines count from 1, and the search starts after line from. A test can keep
        // Msg_LineCount() before a second read and pass it here to see just the later messages.
        for (int32_t i = from + 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    static int32_t CountPrinted(const std::string& text)
    {
        int32_t n = 0;
        // This counts lines, not finds: a line that holds the text twice adds one.
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) ++n;
        return n;
    }
    static int32_t Count(int32_t type) { return Db_CountRecords(type); }
    static NodeRecord Node(int32_t id)
    {
        NodeRecord n;
        // A missing node marks the test as failed but does not stop it, so the caller goes on with
        // a record that was not read.
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n)) << "node " << id;
        return n;
    }
    static void ExpectAt(int32_t id, double x, double y, double z)
    {
        const NodeRecord n = Node(id);
        EXPECT_NEAR(n.x, x, 1e-9) << "node " << id;
        EXPECT_NEAR(n.y, y, 1e-9) << "node " << id;
        EXPECT_NEAR(n.z, z, 1e-9) << "node " << id;
    }
};

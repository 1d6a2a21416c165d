// The universal-file tests' fixture: an empty scratch model, files written from text and read
// through the reader's path entry, the written file as text, and the messages printed.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/line_reader.h"
#include "interfaces/unv/unv_file.h"
#include "interfaces/unv/unv_internal.h"
#include "tests/support/scratch_model.h"

// Each test starts from reset reader, output, unit and clock state and a model of its own.
// ReadText writes a file and reads it back in, WriteModel returns the bytes written for the model,
// and DatasetText cuts one dataset out of them. Dataset ends its lines with a bare newline while
// DatasetText looks for carriage return and newline, so the second does not find what the first
// builds.
class UnvTest : public ScratchModelTest {
public:
    // One dataset: head, the lines given, tail.
    static std::string Dataset(int32_t number, const std::string& body)
    {
        // The body must end in a newline, as the closing mark is appended to it directly. Number
        // 2411 gives the head "    -1\n  2411\n".
        char head[32];
        std::snprintf(head, sizeof head, "    -1\n%6d\n", number);
        return head + body + "    -1\n";
    }

protected:
    void SetUp() override
    {
        Txt_ResetReader();
        OutFile_Reset();
        Unv_ResetUnits();
        // A fixed clock gives the same time on every run, so text that depends on it can be
        // compared.
        Unv_SetClock([]() -> std::time_t { return 1700000000; });
        Shell_ResetHooks();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = [](int32_t type) -> const char* {
            switch (type) {
            case DBT_NODE: return "Node";
            case DBT_CSYS: return "Coordinate System";
            case DBT_ELEMENT: return "Element";
            default: return "Entity";
            }
        };
        Shell_InstallHooks(h);
        OpenScratchModel("unv", 4000);
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        Txt_ResetReader();
        OutFile_Reset();
        Unv_SetClock(nullptr);
        Unv_ResetUnits();
        CloseScratchModel();
    }

    // Empties what a read or a test puts into the model, for the next read.
    static void ClearModel()
    {
        // Just these four types are emptied. Messages stay, so a test that counts them after a
        // further read notes Msg_LineCount first.
        for (int32_t type : {int32_t(DBT_NODE), int32_t(DBT_ELEMENT), int32_t(DBT_CSYS), int32_t(DBT_ID_TABLE)})
            Db_DeleteAllSets(type);
    }
    std::string File(const std::string& name) const { return dir + "/" + name; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream f(File(name), std::ios::binary);
        f << text;
    }
    bool ReadText(const std::string& text, const std::string& name = "in.unv")
    {
        Write(name, text);
        return Unv_ReadFile(File(name).c_str());
    }
    std::string WriteModel(const std::string& name = "out.unv", const UnvWriteOptions* o = nullptr)
    {
        // ASSERT_TRUE would not compile in a function that returns a value. After a failed write
        // the test goes on with whatever the file holds, or "" if it cannot be opened.
        EXPECT_TRUE(Unv_WriteFile(File(name).c_str(), false, o));
        return Slurp(File(name));
    }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The text of dataset number in a written file, head and tail left out; "" when it is missing.
    static std::string DatasetText(const std::string& file, int32_t number)
    {
        char head[32];
        std::snprintf(head, sizeof head, "    -1\r\n%6d\r\n", number);
        const size_t at = file.find(head);
        if (at == std::string::npos) return "";
        const size_t from = at + std::strlen(head);
        // With the head found at 100 and 16 characters long, the body starts at 116. If no closing
        // mark follows, the length becomes huge and substr stops at the end of the file.
        return file.substr(from, file.find("    -1\r\n", from) - from);
    }
    static bool Printed(const std::string& text)
    {
        // Message lines count from 1, and the scan starts at the first, so text from an earlier
        // read in the same test also matches.
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    static NodeRecord Node(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Db_Read(id, &n)) << "node " << id;
        return n;
    }
    static ElementRecord Element(int32_t id)
    {
        ElementRecord e{};
        EXPECT_TRUE(Db_Read(id, &e)) << "element " << id;
        return e;
    }
};

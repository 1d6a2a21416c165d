// The listing reader tests' fixture: an empty scratch model, listings from tests/fixtures/nastran
// or from text, read through the reader's entry, and look-ups of the output sets, vectors and
// values the read made.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_f06.h"
#include "platform/win/win_backend.h"
#include "results/output_store.h"
#include "results/solver_messages.h"
#include "results/cmd/solver_messages_cmd.h"
#include "tests/support/scratch_model.h"

// Each test starts from reader, listing, message and shell state reset to its defaults, with an
// empty scratch model open. A test writes or names a listing, puts in any nodes and elements the
// tables refer to, calls Read, then asserts through the look-ups. These query the output store and
// the message lines afresh on each call, so they show the model as it stands at that moment.
class F06ReadTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Txt_ResetReader();
        Nas_F06Reset();
        Out_SolverMessagesReset();
        Shell_ResetHooks();
        OpenScratchModel("f06", 8000);
    }
    void TearDown() override
    {
        Nas_F06Reset();
        Shell_ResetHooks();
        Txt_ResetReader();
        CloseScratchModel();
    }

    static std::string Fixture(const std::string& name) { return std::string(TARKO_FIXTURES) + "/nastran/" + name; }
    std::string File(const std::string& name) const { return dir + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(File(name), std::ios::binary) << text;
        return File(name);
    }

    // Reads a listing unattended; the flag as the read left it.
    static uint8_t Read(const std::string& path, int32_t code = 0)
    {
        // The flag goes in as 1 and is passed by address, so a return of 0 means the read cleared
        // it.
        uint8_t unattended = 1;
        Nas_ReadF06(&unattended, code, path.c_str());
        return unattended;
    }

    // ASSERT_TRUE returns only from this helper, so a failed Put marks the test as failed but the
    // test body carries on.
    static void AddNode(int32_t id, double x, double y, double z, int32_t outCsys = 0)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z, n.outCsys = outCsys;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void AddElement(int32_t id)
    {
        ElementRecord e{};
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }

    struct SetInfo {
        std::string title;
        int32_t type;
        int32_t source;
        double value;
    };
    static std::map<int32_t, SetInfo> Sets()
    {
        std::map<int32_t, SetInfo> out;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) {
            OutputSetRecord r{};
            if (!Out_ReadSet(id, &r)) continue;
            // strnlen bounds the copy to the title field, so a title that fills it without a
            // terminator is still read correctly.
            out[id] = {std::string(r.title, strnlen(r.title, sizeof r.title)), r.analysisType, r.sourceCode, r.value};
        }
        return out;
    }
    // Every output set and vector of the model gone, for the next case of a table.
    static void DeleteOutput()
    {
        Db_DeleteAllSets(DBT_OUTPUT_VECTOR);
        // Sets() returns a map built beforehand, so deleting records does not disturb the loop.
        for (const auto& [id, s] : Sets()) {
            int32_t at = id;
            Db_Delete(DBT_OUTPUT_SET, at);
        }
    }
    static std::string VectorTitle(int32_t set, int32_t vector)
    {
        OutputVectorRecord v{};
        if (!Out_ReadVector(set, vector, &v)) return "<none>";
        return std::string(v.title, strnlen(v.title, sizeof v.title));
    }
    static int32_t VectorType(int32_t set, int32_t vector)
    {
        OutputVectorRecord v{};
        return Out_ReadVector(set, vector, &v) ? v.outputType : -1;
    }
    // The value of an entity in a vector; NaN when it has none.
    static double Value(int32_t set, int32_t vector, int32_t entity)
    {
        // Data set 0 counts as no vector. Values are held as float and widened here, so 0.1 comes
        // back as about 0.1000000015 and needs a tolerance.
        const int32_t ds = Out_GetVectorDataSet(set, vector);
        float v = 0;
        if (ds == 0 || !Out_GetValue(ds, entity, &v)) return std::nan("");
        return v;
    }
    static bool Printed(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one. Message lines are
    // numbered from 1.
    static int32_t CountPrinted(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) ++n;
        return n;
    }
};

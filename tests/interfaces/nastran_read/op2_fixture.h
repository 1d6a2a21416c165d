// The OUTPUT2 reader tests' fixture: a scratch model, files written by the test writer and read
// through the reader's entry, and look-ups of the sets, vectors and values the read made.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "interfaces/nastran/op2_internal.h"
#include "interfaces/nastran/op2_reader.h"
#include "results/output_store.h"
#include "tests/support/op2_writer.h"
#include "tests/support/output_lookup.h"
#include "tests/support/scratch_model.h"

// Displacement of grid g, component c (T1..R3): distinct for every pair.
inline float Op2TestValue(int32_t g, int32_t c, float scale = 1.0f)
{
    return scale * ((float)g + 0.125f * (float)(c + 1));
}

// A real nodal data record of 8-word entries for the grids.
inline std::vector<uint32_t> Op2RealNodal(const std::vector<int32_t>& grids, float scale = 1.0f)
{
    std::vector<uint32_t> d;
    for (int32_t g : grids) {
        d.push_back((uint32_t)(g * 10 + 1));
        d.push_back(1);
        for (int32_t c = 0; c < 6; c++) d.push_back(Op2Writer::F(Op2TestValue(g, c, scale)));
    }
    return d;
}

inline std::vector<int32_t> Op2Grids(int32_t first, int32_t count)
{
    std::vector<int32_t> g((size_t)count);
    for (int32_t i = 0; i < count; i++) g[(size_t)i] = first + i;
    return g;
}

class Op2ReadTest : public ScratchModelTest, protected OutputLookup {
protected:
    void SetUp() override { OpenScratchModel("op2", 4000); }
    void TearDown() override
    {
        Op2_Reset();
        CloseScratchModel();
    }

    std::string Save(Op2Writer& w, const std::string& name = "results.op2")
    {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(w.Save(path));
        return path;
    }
    // Writes and reads a file of dialect code.
    void Read(Op2Writer& w, int32_t code = 0, const std::string& name = "results.op2")
    {
        const std::string path = Save(w, name);
        EXPECT_NE(Op2_ReadFile(path.c_str(), code), 0);
    }
    // A damaged file: read as far as it goes, refused when its layout or header is gone.
    void ReadDamaged(Op2Writer& w, const std::string& name)
    {
        const std::string path = Save(w, name);
        Op2_ReadFile(path.c_str(), 0);
    }

    // A reader state on the file for the record layer alone (Op2_Reset closes it).
    static void OpenRaw(const std::string& path)
    {
        Op2_Reset();
        g_Op2 = new Op2ReaderState;
        g_Op2->recordBuffer.assign(OP2_RECORD_WORDS, 0);
        g_Op2->tableBuffer.assign(OP2_PIECE_WORDS, 0);
        g_Op2->io.reset(new uint8_t[OP2_IO_BYTES]);
        int64_t size = 0;
        File_Size(path.c_str(), &size);
        g_Op2->fileSize = size;
        g_Op2->file = File_Open(path.c_str(), false, true);
        ASSERT_NE(g_Op2->file, FILE_INVALID_HANDLE);
    }

    static int32_t SetCount() { return Db_Header()->recordCount[DBT_OUTPUT_SET]; }
    static bool Printed(const std::string& text)
    {
        for (int32_t n = 1; n <= Msg_LineCount(); n++)
            if (Line(n).find(text) != std::string::npos) return true;
        return false;
    }
    static void PutNode(int32_t id, double x, double y, double z, int32_t outCsys = 0)
    {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = x;
        n.y = y;
        n.z = z;
        n.outCsys = outCsys;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    // Every value of grids in the translation and rotation vectors of a real displacement set.
    static void ExpectDisplacements(int32_t set, const std::vector<int32_t>& grids, float scale = 1.0f)
    {
        static const int32_t kIds[6] = {2, 3, 4, 6, 7, 8};
        int32_t wrong = 0;
        for (int32_t g : grids)
            for (int32_t c = 0; c < 6; c++)
                if (Value(set, kIds[c], g) != Op2TestValue(g, c, scale) && ++wrong < 5)
                    ADD_FAILURE() << "set " << set << " grid " << g << " component " << c << ": "
                                  << Value(set, kIds[c], g);
        EXPECT_EQ(wrong, 0);
    }
};

// The ABAQUS results-file reader tests' fixture: a scratch model, files written by the test writer
// and read through the reader's entry with preset answers, and look-ups of the sets, vectors and
// values the read made.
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
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/util/line_reader.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "results/output_store.h"
#include "tests/support/abq_fil_writer.h"
#include "tests/support/output_lookup.h"
#include "tests/support/scratch_model.h"

class AbqFilTest : public ScratchModelTest, protected OutputLookup {
protected:
    void SetUp() override
    {
        OpenScratchModel("abqfil", 4000);
        Abq_FilResetAnswers();
        Abq_FilPresetDefaultAnswer(1);
    }
    void TearDown() override
    {
        Abq_FilResetAnswers();
        Txt_ResetReader();
        CloseScratchModel();
    }

    std::string Save(AbqFilWriter& w, const std::string& name = "job.fil")
    {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(w.Save(path));
        return path;
    }
    std::string SaveText(const std::string& text, const std::string& name = "job.fil")
    {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    bool Read(AbqFilWriter& w, bool modelMode = false) { return Abq_ReadResults(true, Save(w).c_str(), modelMode); }

    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
    static int32_t LinesWith(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) n++;
        return n;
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
    static void PutElement(int32_t id, int32_t type, int32_t topology, const std::vector<int32_t>& nodes)
    {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        for (size_t i = 0; i < nodes.size() && i < 20; i++) e.node[i] = nodes[i];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // A model with one element of a type and topology over nodes 1 to n, so that results mode reads
    // into it without building anything.
    static void PutMesh(int32_t id, int32_t type, int32_t topology, int32_t nodes)
    {
        std::vector<int32_t> ids;
        for (int32_t n = 1; n <= nodes; n++) {
            PutNode(n, n, 0, 0);
            ids.push_back(n);
        }
        PutElement(id, type, topology, ids);
    }
};

using W = AbqFilWriter;

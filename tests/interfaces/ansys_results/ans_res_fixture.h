// The ANSYS results readers' test fixture: a scratch model with nodes and elements, files written
// by the test writers and read through the readers' entries with preset answers, and look-ups of
// the sets, vectors and values the read made.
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
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/util/line_reader.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "results/output_store.h"
#include "tests/support/ans5_fixture.h"
#include "tests/support/output_lookup.h"
#include "tests/support/scratch_model.h"

// Runs each test against a fresh scratch model, with the readers' answers and state reset around
// it. A test fills the model through PutNodes or PutElement and builds an Ans5Fixture with File, S
// and Rows. Read then saves that fixture into the scratch folder and passes its path to
// Ans_ReadResults. Count and LinesWith look at what the read left behind, as record counts and
// message lines.
class AnsResTest : public ScratchModelTest, protected OutputLookup {
protected:
    void SetUp() override
    {
        OpenScratchModel("ansres", 4000);
        Ans_ResResetAnswers();
        Ans_ResPresetDefaultAnswer(1);
    }
    void TearDown() override
    {
        Ans_ReadResultsReset();
        Txt_ResetReader();
        CloseScratchModel();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // save the test goes on and still gets the path.
    std::string Save(Ans5Fixture& f, const std::string& name = "job.rst")
    {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(f.Save(path));
        return path;
    }
    // The temporary path string lives until the call returns, so its c_str() holds for the whole
    // read.
    void Read(Ans5Fixture& f) { Ans_ReadResults(true, Save(f).c_str()); }

    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
    static int32_t LinesWith(const std::string& text)
    {
        int32_t n = 0;
        // Message lines are numbered from 1, and a line holding the text twice counts once.
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) n++;
        return n;
    }
    static void PutNode(int32_t id, double x, double y, double z, int32_t outCsys = 0)
    {
        NodeRecord n;
        // Must come before the assignments below, which override the initialised values.
        Ent_InitRecord(DBT_NODE, &n);
        n.x = x;
        n.y = y;
        n.z = z;
        n.outCsys = outCsys;
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void PutElement(int32_t id, int32_t type, int32_t topology, const std::vector<int32_t>& nodes)
    {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        // Nodes past the twentieth are dropped, and unused slots keep their initialised value.
        for (size_t i = 0; i < nodes.size() && i < 20; i++) e.node[i] = nodes[i];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // Nodes 1 to n along X.
    static void PutNodes(int32_t n)
    {
        for (int32_t i = 1; i <= n; i++) PutNode(i, i, 0, 0);
    }
    // A file over nodes 1 to n (internal order = ID order) with the given DOF codes.
    static Ans5Fixture File(int32_t nodes, std::vector<int32_t> dofs = {1, 2, 3})
    {
        Ans5Fixture f;
        f.dofCodes = std::move(dofs);
        for (int32_t i = 1; i <= nodes; i++) f.nodeIds.push_back(i);
        return f;
    }
    // The set has no nodal or element results yet; the caller adds them.
    static Ans5Fixture::Set S(int32_t step, int32_t substep, double value, int32_t complexPart = 0)
    {
        Ans5Fixture::Set s;
        s.step = step;
        s.substep = substep;
        s.value = value;
        s.complexPart = complexPart;
        return s;
    }
    static std::vector<std::vector<double>> Rows(int32_t nodes, int32_t dofs, double scale)
    {
        std::vector<std::vector<double>> rows;
        for (int32_t n = 1; n <= nodes; n++) {
            std::vector<double> r;
            // Node 2, DOF 3 at scale 0.5 gives 0.5 * 23 = 11.5. With up to ten DOFs and a nonzero
            // scale no two entries match, so a swapped node or DOF shows.
            for (int32_t d = 1; d <= dofs; d++) r.push_back(scale * (10 * n + d));
            rows.push_back(r);
        }
        return rows;
    }
};

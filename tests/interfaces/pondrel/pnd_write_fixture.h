// Test fixture of the Pondrel writer tests: the frame or the plate panel built from fixture text
// and completed in process with what the text form does not carry (releases, offsets, an
// orientation node, a rigid link, a member load, a pressure), over the interfaces' common ground:
// the writer reset, a fixed clock, the prompts answered in process, and the written file's text.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "interfaces/cmd/iface_ui_services.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/pondrel/pondrel_writer.h"
#include "tests/support/iface_model_test.h"

// A frame in the XY plane: two rods, a bar, a tube and seven beams (two on an orientation node),
// two materials, a section-table and a user property, supports of three kinds, two load sets.
inline const char* const PND_FRAME =
    "title \"Pondrel frame\"\n"
    "material 1 E=29000 nu=0.3 rho=7.3e-07 alpha=6.5e-06 title=\"Steel\"\n"
    "material 2 E=10000 nu=0.33 title=\"Aluminium\"\n"
    "property 1 ROD 1 2.5 0 0 0 0.8 title=\"Rod\"\n"
    "property 2 BAR 1 10 83.3 20.8 0 50 title=\"Bar\"\n"
    "property 3 TUBE 1 4 3.5 title=\"Tube\"\n"
    "property 4 BEAM 2 12 100 50 0 5 6 7 0 3 2 title=\"Beam\"\n"
    "property 5 BEAM 1 7.65 204 17.3 0 0.3 title=\"@ST W12X26\"\n"
    "property 6 BEAM 1 1 1 1 0 1 title=\"*MYSEC\"\n"
    "node 1 0 0 0\nnode 2 0 60 0\nnode 3 0 120 0\nnode 4 120 120 0\nnode 5 240 120 0\nnode 6 240 60 0\n"
    "node 7 240 0 0\nnode 8 360 120 0\nnode 9 480 120 0\nnode 10 480 0 0\nnode 11 600 120 0\n"
    "node 12 600 0 0\nnode 13 300 300 100\n"
    "element 1 ROD Line2 1 1 2\n"
    "element 2 ROD Line2 1 2 3\n"
    "element 3 BAR Line2 2 3 4 orient=0,1,0\n"
    "element 4 TUBE Line2 3 4 5 orient=0,1,0\n"
    "element 5 BEAM Line2 4 5 6 orient=1,0,0\n"
    "element 6 BEAM Line2 4 6 7 orient=1,0,0\n"
    "element 7 BEAM Line2 4 5 8 orient=0,0,1\n"
    "element 8 BEAM Line2 5 8 9 orient=0,1,0\n"
    "element 9 BEAM Line2 4 9 10 orient=1,0,0\n"
    "element 10 BEAM Line2 6 9 11 orient=0,1,0\n"
    "element 11 BEAM Line2 6 11 12 orient=0,1,0\n"
    "constraintset 1 title=\"Feet\"\n"
    "constraint 1 1 111111\nconstraint 1 7 111000\nconstraint 1 10 011110\n"
    "loadset 1 title=\"Wind\"\n"
    "load 1 force 3 10 - -\nload 1 moment 5 - - 2\nload 1 force 8 0 -5 -\n"
    "loadset 2 title=\"Settle and heat\"\n"
    "load 2 displacement 7 - -0.1 -\nload 2 temperature 5 100\nload 2 temperature 8 100\n";
// What the frame's export names of its temperatures: members 4, 5 and 8 have one node of 5 and 8.
constexpr const char* PND_FRAME_TEMPERATURES_SKIPPED =
    "Skipping the nodal temperatures of 3 Element(s) of Load Set 2: not every node of the element has one";

// A plate panel of four quadrilaterals and two triangles on a 3 x 3 grid; three of them membranes.
inline const char* const PND_PANEL =
    "title \"Pondrel panel\"\n"
    "material 1 E=29000 nu=0.3 title=\"Steel\"\n"
    "property 1 PLATE 1 0.5 title=\"Plate\"\n"
    "property 2 MEMBRANE 1 0.25 0.25 0.3 0.3 title=\"Skin\"\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "node 7 0 20 0\nnode 8 10 20 0\nnode 9 20 20 0\n"
    "element 1 PLATE Quad4 1 1 2 5 4\n"
    "element 2 MEMBRANE Quad4 2 2 3 6 5\n"
    "element 3 MEMBRANE Quad4 2 4 5 8 7\n"
    "element 4 PLATE Tria3 1 5 6 9\n"
    "element 5 MEMBRANE Tria3 2 5 9 8\n"
    "constraintset 1 title=\"Edge\"\n"
    "constraint 1 1 111111\nconstraint 1 4 111111\nconstraint 1 7 111111\n"
    "loadset 1 title=\"Pressure\"\n";

struct PndPromptAnswers {
    std::string path;
    std::function<void(PndWriteOptions*)> options;  // what the user sets in dialog 229
    int32_t constraintSet = 1;                      // -1: Cancel
    std::vector<int32_t> loadSets;                  // chosen in the selection dialog
    int32_t dialogShown = 0;
};
inline PndPromptAnswers& PndAnswers()
{
    static PndPromptAnswers answers;
    return answers;
}

class PndWriteTest : public IfaceModelTest {
protected:
    bool skipComments = false;

    std::string ModelText() override { return PND_FRAME; }
    const char* FolderPattern() const override { return "/tmp/tarko_pndw_XXXXXX"; }
    void ResetInterface() override { PondrelWriter_Reset(); }
    void SetUpInterface() override
    {
        InstallHooks();
        PndAnswers() = PndPromptAnswers{};
        PndAnswers().path = dir + "/deck.pnd";
        IfacePromptHooks prompts{};
        prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                                bool* append) {
            std::snprintf(path, 260, "%s", PndAnswers().path.c_str());
            if (append) *append = false;
            return true;
        };
        prompts.runDialog = [](HWND, int32_t) -> intptr_t {
            ++PndAnswers().dialogShown;
            if (PndAnswers().options) PndAnswers().options(PndActiveOptions);
            return IDOK;
        };
        prompts.selectEntity = [](HWND, int32_t, int32_t, int32_t, int32_t, uint8_t) {
            return PndAnswers().constraintSet;
        };
        prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t bitsType, int32_t bitsSet, int32_t, int32_t) {
            int32_t n = 0;
            for (int32_t id : PndAnswers().loadSets) n += IdList_Add(bitsType, bitsSet, id) ? 1 : 0;
            return n;
        };
        IfacePrompt_InstallHooks(prompts);
    }
    void InstallHooks()
    {
        PndWriterHooks hooks{};
        hooks.clock = [] { return static_cast<time_t>(0); };
        hooks.skipComments = skipComments ? +[] { return true; } : +[] { return false; };
        Pnd_InstallWriterHooks(hooks);
    }
    // The program's own dialogs again in place of the stand-ins.
    void TearDownInterface() override { Iface_InstallUiServices(); }
    // The whole file for the analysis type with the given load sets chosen.
    std::string Write(int32_t analysisType, std::vector<int32_t> loadSets = {},
                      std::function<void(PndWriteOptions*)> options = nullptr)
    {
        PndAnswers().loadSets = std::move(loadSets);
        PndAnswers().options = std::move(options);
        std::remove(PndAnswers().path.c_str());
        Pnd_WriteDeck(analysisType);
        return Read(PndAnswers().path);
    }
    void Compare(const std::string& text, const std::string& golden)
    {
        const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/pondrel/golden/" + golden;
        if (std::getenv("TARKO_PND_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << Stable(text);
        EXPECT_EQ(Stable(text), Read(path)) << golden;
    }
};

// The frame completed: member releases and offsets, an orientation node on the last two beams,
// a rigid link and a member load.
class PndFrameTest : public PndWriteTest {
protected:
    void CompleteModel() override
    {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(8, &e));
        e.releaseB[4] = e.releaseB[5] = 1;
        ASSERT_TRUE(Db_Write(8, &e));
        ASSERT_TRUE(Db_Read(9, &e));
        e.offsetA[1] = 2.0;
        e.offsetB[0] = -1.5;
        ASSERT_TRUE(Db_Write(9, &e));
        for (int32_t id : {10, 11}) {
            ASSERT_TRUE(Db_Read(id, &e));
            e.orientNode = 13;
            ASSERT_TRUE(Db_Write(id, &e));
        }
        ElementRecord rigid{};
        rigid.elemType = ELEM_RIGID;
        rigid.topology = TOPO_RIGID;
        rigid.node[0] = 12;
        rigid.nodeListA = 1;
        for (int32_t k = 0; k < 3; ++k) rigid.releaseA[k] = 1;
        ASSERT_TRUE(Db_Write(20, &rigid));
        NodeListEntry entry{};
        entry.node = 10;
        ASSERT_TRUE(Db_Write(1, &entry, 1));
        entry.node = 11;
        ASSERT_TRUE(Db_Write(2, &entry, 1));
        LoadRecord l{};
        l.kind = LOAD_DISTRIBUTED;
        l.entity = 8;
        l.dir[0] = 2;
        l.value[0] = -0.5;
        l.value[1] = -0.25;
        ASSERT_TRUE(Db_Write(4, &l, 1));
    }
};

// The panel completed: a pressure on the first plate and one given per corner on the triangle.
class PndPanelTest : public PndWriteTest {
protected:
    std::string ModelText() override { return PND_PANEL; }
    void CompleteModel() override
    {
        LoadRecord l{};
        l.kind = LOAD_PRESSURE;
        l.entity = 1;
        l.dir[0] = 1;
        l.value[0] = 0.5;
        ASSERT_TRUE(Db_Write(1, &l, 1));
        l.entity = 4;
        l.option[0] = 1;
        l.value[0] = 1.0;
        l.value[1] = 2.0;
        l.value[2] = 3.0;
        ASSERT_TRUE(Db_Write(2, &l, 1));
    }
};

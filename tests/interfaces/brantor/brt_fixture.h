// Test fixture of the Brantor tests: over the interfaces' common ground, the writer and reader
// reset, a fixed clock, the prompts answered in process, the written file's text, and a
// hand-written file read into the open model.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/iface_prompts.h"
#include "tests/support/fixture_model.h"
#include "tests/support/iface_model_test.h"

// A space frame of six beams, one along each of +X, -X, +Y, -Y, +Z, -Z from the centre node, a
// tube, two plates, an axisymmetric quadrilateral, three solids (brick, wedge and tetrahedron),
// two materials, a constraint set and two load sets with forces, a moment and a displacement.
inline const char* const BRT_FRAME =
    "title \"Brantor frame\"\n"
    "material 1 E=29000000 nu=0.3 rho=0.000733 alpha=6.5e-06 title=\"Steel\"\n"
    "material 2 E=10000000 nu=0.33 title=\"Alu, 6061\"\n"
    "property 1 BEAM 1 10 100 50 0 5 6 title=\"Beam\"\n"
    "property 2 TUBE 1 4 3.5 title=\"Tube\"\n"
    "property 3 PLATE 2 0.5 title=\"Plate\"\n"
    "property 4 MEMBRANE 1 0.25 title=\"Skin\"\n"
    "property 5 SOLID 1 title=\"Solid\"\n"
    "property 6 AXISYMMETRIC 2 title=\"Axi\"\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 -10 0 0\nnode 4 0 10 0\nnode 5 0 -10 0\nnode 6 0 0 10\n"
    "node 7 0 0 -10\nnode 8 10 10 0\nnode 9 20 0 0\nnode 10 20 10 0\n"
    "node 11 20 0 10\nnode 12 30 0 10\nnode 13 30 10 10\nnode 14 20 10 10\n"
    "node 15 20 0 20\nnode 16 30 0 20\nnode 17 30 10 20\nnode 18 20 10 20\n"
    "element 1 BEAM Line2 1 1 2 orient=0,1,1\n"
    "element 2 BEAM Line2 1 1 3 orient=0,0,1\n"
    "element 3 BEAM Line2 1 1 4 orient=1,0,1\n"
    "element 4 BEAM Line2 1 1 5 orient=0,0,-1\n"
    "element 5 BEAM Line2 1 1 6 orient=0,1,0\n"
    "element 6 BEAM Line2 1 1 7 orient=1,1,0\n"
    "element 7 TUBE Line2 2 2 8\n"
    "element 10 PLATE Quad4 3 2 9 10 8\n"
    "element 11 MEMBRANE Tria3 4 4 8 10\n"
    "element 12 AXISYMMETRIC Quad4 6 9 2 8 10\n"
    "element 20 SOLID Brick8 5 11 12 13 14 15 16 17 18\n"
    "element 21 SOLID Wedge6 5 11 12 13 15 16 17\n"
    "element 22 SOLID Tetra4 5 11 12 13 15\n"
    "constraintset 1 title=\"Base\"\n"
    "constraint 1 9 111111\nconstraint 1 11 111000\n"
    "loadset 1 title=\"Wind\"\n"
    "load 1 force 8 10 - -5\nload 1 moment 2 - - 2\n"
    "loadset 2 title=\"Heat\"\n"
    "load 2 displacement 9 - -0.1 -\n";

struct BrtPromptAnswers {
    std::string path;
    std::function<void(BrtWriteOptions*)> options;  // what the user sets in dialog 106
    std::vector<int32_t> loadSets;                  // chosen in the selection dialog
    int32_t dialogShown = 0;
    int32_t questions = 0;
};
inline BrtPromptAnswers& BrtAnswers()
{
    static BrtPromptAnswers answers;
    return answers;
}

class BrtModelTest : public IfaceModelTest {
protected:
    std::string ModelText() override { return BRT_FRAME; }
    const char* FolderPattern() const override { return "/tmp/tarko_brt_XXXXXX"; }
    void ResetInterface() override
    {
        BrantorWriter_Reset();
        BrtReadState_Reset();
    }
    void SetUpInterface() override
    {
        Brt_SetWriterClock([] { return static_cast<time_t>(0); });
        BrtAnswers() = BrtPromptAnswers{};
        BrtAnswers().path = dir + "/deck.sdn";
        IfacePromptHooks prompts{};
        prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                                bool* append) {
            std::snprintf(path, 260, "%s", BrtAnswers().path.c_str());
            if (append != nullptr) *append = false;
            return true;
        };
        prompts.runDialog = [](HWND, int32_t) -> intptr_t {
            ++BrtAnswers().dialogShown;
            if (BrtAnswers().options) BrtAnswers().options(&g_BrtWrite);
            return IDOK;
        };
        prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t bitsType, int32_t bitsSet, int32_t, int32_t) {
            int32_t n = 0;
            for (int32_t id : BrtAnswers().loadSets) n += IdList_Add(bitsType, bitsSet, id) ? 1 : 0;
            return n;
        };
        IfacePrompt_InstallHooks(prompts);
    }
    std::string Write(int32_t analysisType, std::vector<int32_t> loadSets = {},
                      std::function<void(BrtWriteOptions*)> options = nullptr)
    {
        BrtAnswers().loadSets = std::move(loadSets);
        BrtAnswers().options = std::move(options);
        std::remove(BrtAnswers().path.c_str());
        uint8_t changed = 0;
        Brt_WriteDeck(analysisType, &changed);
        return Read(BrtAnswers().path);
    }
    // Puts a new empty model in place of the open one, to read a written file back into.
    void OpenEmptyModel()
    {
        ModelDirect_Reset();
        const std::string mod = dir + "/back.mod";
        ASSERT_EQ(BuildModelFromText("title \"Back\"\n", mod), "");
        OpenModelFile(mod);
    }
    // Reads text as a Brantor file into the open model; the reader's result.
    bool ReadText(const std::string& text)
    {
        const std::string path = dir + "/in.sdn";
        std::ofstream(path, std::ios::binary) << text;
        return Brt_ReadModel(path.c_str());
    }
    void Compare(const std::string& text, const std::string& golden)
    {
        const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/brantor/golden/" + golden;
        if (std::getenv("TARKO_BRT_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << Stable(text);
        EXPECT_EQ(Stable(text), Read(path)) << golden;
    }
};

// An empty model to read hand-written files into.
class BrtReadTest : public BrtModelTest {
protected:
    std::string ModelText() override { return "title \"Empty\"\n"; }
};

// Test fixture of the ALGOR writer tests: a model built from fixture text (the frame unless
// ModelText says otherwise), the writer reset, a fixed clock in UTC, the prompts answered in process
// (the file, dialog 111 through a callback on the working record, the chosen load sets, the
// renumbering question), and the written file as text. The frame is shared with the end-to-end test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/iface_prompts.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/text_file.h"

// Rods, beams (one without orientation node), a plate, a brick, a wedge and a tetrahedron on nodes
// 1 to 25 with node 24 missing; a base constraint and two load sets.
inline const char* const ALGOR_FRAME =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
    "property 1 ROD 1 2.5\n"
    "property 2 BEAM 1 100 833.3 833.3 0 1406 0 0 0 2 0\n"
    "property 3 PLATE 1 0.5\n"
    "property 4 SOLID 1\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 3 0 0\nnode 5 4 0 0\nnode 6 4 1 0\n"
    "node 7 0 1 0\nnode 8 1 1 0\nnode 9 1 2 0\nnode 10 0 2 0\n"
    "node 11 0 0 5\nnode 12 1 0 5\nnode 13 1 1 5\nnode 14 0 1 5\n"
    "node 15 0 0 6\nnode 16 1 0 6\nnode 17 1 1 6\nnode 18 0 1 6\n"
    "node 20 2 0 5\nnode 21 2 0 6\nnode 22 2 1 5\nnode 23 0.125 1.5 -6.25\nnode 25 2 1 6\n"
    "element 1 ROD Line2 1 1 2\n"
    "element 2 ROD Line2 1 2 3\n"
    "element 3 BEAM Line2 2 3 4 orient=0,1,0\n"
    "element 4 BEAM Line2 2 4 5 orient=0,0,1\n"
    "element 5 PLATE Quad4 3 7 8 9 10\n"
    "element 6 SOLID Brick8 4 11 12 13 14 15 16 17 18\n"
    "element 7 SOLID Wedge6 4 12 20 13 16 21 17\n"
    "element 8 SOLID Tetra4 4 13 20 22 25\n"
    "constraintset 1 title=\"Base\"\n"
    "constraint 1 1 111111\n"
    "loadset 1 title=\"Wind\"\nload 1 force 3 10 - -\nload 1 force 3 5 0 -2.5\nload 1 moment 25 - 3 -\n"
    "loadset 2 title=\"Down\"\nload 2 force 2 - - -1\n";

// A test fills in the answers and the hooks installed in SetUp read them, raising the two counters
// as prompts come up. With the defaults a file is chosen and the selection is confirmed with no
// load sets.
struct AlgorPromptAnswers {
    std::string path;
    std::function<void(AlgorWriteOptions*)> options;  // what the user sets in dialog 111
    std::vector<int32_t> loadSets;                    // chosen in the selection dialog
    // Only the sign counts: at zero or above the hook returns its own count of added ids, not this
    // value.
    int32_t selectResult = 0;                         // -1: the selection is cancelled
    bool fileChosen = true;
    int32_t dialogShown = 0;
    int32_t selectShown = 0;
};
// The hooks capture nothing, so they cannot see the fixture object and reach the answers through
// this one instance. As an inline function it yields the same static in each source file that
// includes the header.
inline AlgorPromptAnswers& AlgorAnswers()
{
    static AlgorPromptAnswers answers;
    return answers;
}

class AlgorWriteTest : public ::testing::Test {
protected:
    std::string dir;
    // SetUp calls this on the fully constructed object, so an override in a derived fixture
    // decides which model is built.
    virtual std::string ModelText() { return ALGOR_FRAME; }
    void SetUp() override
    {
        // The state cleared here is global and outlives a test object, so the resets come before
        // anything is built or installed.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        AlgorWriter_Reset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        Shell_ResetHooks();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = [](int32_t type) -> const char* {
            switch (type) {
            case DBT_NODE: return "Node";
            case DBT_ELEMENT: return "Element";
            case DBT_PROPERTY: return "Property";
            case DBT_MATERIAL: return "Material";
            case DBT_LOAD_SET: return "Load Set";
            case DBT_CONSTRAINT_SET: return "Constraint Set";
            default: return "Entity";
            }
        };
        Shell_InstallHooks(h);
        // With clock value 0 this gives the "Thu Jan  1 00:00:00 1970" of the title line on any
        // machine; tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        std::string tmpl = "/tmp/tarko_algor_XXXXXX";
        // mkdtemp replaces the six X in place, hence the writable string. A failed assertion ends
        // SetUp and skips the test body, but TearDown still runs; dir is set only after success,
        // so it is then still empty.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(ModelText(), dir + "/model.mod"), "");
        // The model just built is dropped and opened again from its file, with the record sizes
        // registered anew after the reset.
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
        Algor_SetClock([] { return static_cast<time_t>(0); });
        // A fresh struct drops the callback, load sets and counters of the previous test, so the
        // path has to be set after it.
        AlgorAnswers() = AlgorPromptAnswers{};
        AlgorAnswers().path = dir + "/model_algor";
        IfacePromptHooks prompts{};
        prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                                bool* append) {
            // The path is cut to 259 characters plus the terminator, and is filled in even when
            // the answer is that no file was chosen.
            std::snprintf(path, 260, "%s", AlgorAnswers().path.c_str());
            *append = false;
            return AlgorAnswers().fileChosen;
        };
        prompts.runDialog = [](HWND, int32_t id) -> intptr_t {
            // Any other dialog is cancelled without being counted.
            if (id != ALGOR_IDD_OPTIONS) return IDCANCEL;
            ++AlgorAnswers().dialogShown;
            // The callback changes the active options in place before IDOK is returned; without
            // one they stay as the dialog found them.
            if (AlgorAnswers().options) AlgorAnswers().options(AlgorActiveOptions);
            return IDOK;
        };
        prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t bitsType, int32_t bitsSet, int32_t, int32_t) {
            ++AlgorAnswers().selectShown;
            // A cancelled selection still counts as shown, but adds nothing to the list.
            if (AlgorAnswers().selectResult < 0) return -1;
            int32_t n = 0;
            // Only ids that IdList_Add accepts are counted: load sets 1 and 2 both accepted return
            // 2, an empty list returns 0.
            for (int32_t id : AlgorAnswers().loadSets) n += IdList_Add(bitsType, bitsSet, id) ? 1 : 0;
            return n;
        };
        IfacePrompt_InstallHooks(prompts);
    }
    void TearDown() override
    {
        AlgorWriter_Reset();
        OutFile_Reset();
        ModelDirect_Reset();
        Shell_ResetHooks();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    // File Export with the answers given; the file's text ("" when none was written).
    std::string Export(int32_t analysisType, std::vector<int32_t> loadSets = {},
                       std::function<void(AlgorWriteOptions*)> options = nullptr, uint8_t* changed = nullptr)
    {
        AlgorAnswers().loadSets = std::move(loadSets);
        AlgorAnswers().options = std::move(options);
        // Without this, the file of an earlier export in the same test could be read as the result
        // of this one.
        std::remove(AlgorAnswers().path.c_str());
        uint8_t own = 0;
        Algor_WriteDeck(analysisType, changed != nullptr ? changed : &own);
        return Read(AlgorAnswers().path);
    }
    // The whole file of the options given, without dialogs.
    std::string File(AlgorWriteOptions* o, bool expectComplete = true)
    {
        const std::string path = dir + "/direct_algor";
        std::remove(path.c_str());
        // EXPECT rather than ASSERT, since the function must still return a text after a mismatch.
        EXPECT_EQ(Algor_WriteDeckFile(path.c_str(), false, o), expectComplete) << Messages();
        // A deck refused on the way leaves no file.
        if (!expectComplete) EXPECT_FALSE(std::ifstream(path).good()) << Read(path);
        return Read(path);
    }
    void Compare(const std::string& text, const std::string& golden)
    {
        const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/algor/golden/" + golden;
        // With the variable set, to whatever value, the golden file is overwritten first and the
        // comparison below then reads back the same text. The temporary stream closes at the end
        // of the statement, so the text is on file before Read. Run without it to test against the
        // committed file.
        if (std::getenv("TARKO_ALGOR_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << text;
        EXPECT_EQ(text, Read(path)) << golden;
    }
    static std::string Messages() { return MessageHistoryText(); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // Reads the whole record, lets the callback change it and writes it back, so fields left alone
    // keep their values; T must be the record type stored under that id. A failed assertion leaves
    // only this helper: the test is marked failed but its caller carries on.
    template <typename T, typename F> void Edit(int32_t id, F change, int32_t set = SET_MAIN)
    {
        T r{};
        ASSERT_TRUE(Db_Read(id, &r, set)) << id;
        change(r);
        ASSERT_TRUE(Db_Write(id, &r, set));
    }
};

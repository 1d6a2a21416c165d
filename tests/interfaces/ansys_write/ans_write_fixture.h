// Test fixture of the ANSYS writer tests: a model built from fixture text, the writer's modules
// reset, a fixed clock, and helpers that write a whole deck or one card writer's text, and read a
// deck back into an empty model.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/ansys/ansys_reader.h"
#include "interfaces/ansys/ansys_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/text_file.h"

class AnsWriteTest : public ::testing::Test {
protected:
    std::string dir;
    AnsysWriterState state{};

    virtual std::string ModelText() { return ""; }
    virtual std::string ModelFixture() { return ""; }
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        AnsysWriter_Reset();
        Ans_ReadModelReset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        Shell_ResetHooks();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = [](int32_t type) -> const char* {
            switch (type) {
            case DBT_NODE: return "Node";
            case DBT_CSYS: return "Coordinate System";
            case DBT_ELEMENT: return "Element";
            case DBT_PROPERTY: return "Property";
            case DBT_MATERIAL: return "Material";
            case DBT_LOAD_SET: return "Load Set";
            case DBT_CONSTRAINT_SET: return "Constraint Set";
            default: return "Entity";
            }
        };
        Shell_InstallHooks(h);
        std::string tmpl = "/tmp/tarko_answ_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        const std::string mod = dir + "/model.mod";
        if (!ModelFixture().empty()) ASSERT_EQ(BuildModelFromFixture(ModelFixture(), mod), "");
        else ASSERT_EQ(BuildModelFromText(ModelText().empty() ? "title \"Empty\"\n" : ModelText(), mod), "");
        Open(mod);
        AnsWriterHooks hooks{};
        hooks.clock = [] { return static_cast<time_t>(0); };
        Ans_InstallWriterHooks(hooks);
        Ans_InitWriterState(&state, 0, 1, 0);
    }
    void TearDown() override
    {
        AnsysWriter_Reset();
        Ans_ReadModelReset();
        OutFile_Reset();
        ModelDirect_Reset();
        Shell_ResetHooks();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    void Open(const std::string& mod)
    {
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s)) << Messages();
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    std::string DeckPath() const { return dir + "/deck.ans"; }
    // The whole deck for the state's revision and analysis type.
    std::string Deck(bool expectComplete = true)
    {
        EXPECT_EQ(Ans_WriteDeckTo(DeckPath().c_str(), &state), expectComplete) << Messages();
        return Read(DeckPath());
    }
    // Runs card writers alone into a file and gives their text.
    template <typename F> std::string Cards(F writer)
    {
        const std::string path = dir + "/part.ans";
        AnsysActiveWriter = &state;
        EXPECT_TRUE(OutFile_Open(path.c_str(), false));
        writer();
        EXPECT_EQ(OutFile_Close(), 0);
        AnsysActiveWriter = nullptr;
        return Read(path);
    }
    // Reads the written deck into a new empty model, which stays open.
    void ReadBackIntoEmptyModel()
    {
        const std::string mod = dir + "/empty.mod";
        ASSERT_EQ(BuildModelFromText("title \"Empty\"\n", mod), "");
        Open(mod);
        Ans_ReadModel(state.revision, DeckPath().c_str());
    }
    template <typename T> static bool Get(int32_t type, int32_t id, T* r)
    {
        int32_t at = id;
        return Db_ReadAs(type, at, r);
    }
    template <typename T, typename F> void Edit(int32_t type, int32_t id, F change)
    {
        T r{};
        int32_t at = id;
        ASSERT_TRUE(Db_ReadAs(type, at, &r)) << type << " " << id;
        change(r);
        at = id;
        ASSERT_TRUE(Db_WriteAs(type, at, &r));
    }
    static std::string Messages() { return MessageHistoryText(); }
    static int32_t Count(int32_t type) { return Db_CountRecords(type); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

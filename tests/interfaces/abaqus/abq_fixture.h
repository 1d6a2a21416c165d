// Test fixture of the ABAQUS writer tests: a model built from fixture text, the writer's modules
// reset, and helpers that write a whole deck or one section writer's text.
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
#include "core/util/deck_output.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/text_file.h"

class AbqDeckTest : public ::testing::Test {
protected:
    std::string dir;
    int nodeCount = 0;

    virtual std::string ModelText() = 0;
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        AbaqusWriter_Reset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        std::string tmpl = "/tmp/tarko_abq_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(ModelText(), dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
        AbqWriterHooks hooks{};
        hooks.clock = [] { return static_cast<time_t>(0); };
        Abq_InstallHooks(hooks);
    }
    void TearDown() override
    {
        AbaqusWriter_Reset();
        OutFile_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::string& path) { return ReadTextFile(path); }
    std::string Deck(const AbqWriteOptions* o = nullptr)
    {
        const std::string path = dir + "/deck.inp";
        EXPECT_TRUE(Abq_WriteMeshDeck(path.c_str(), 1, o));
        return Read(path);
    }
    // Runs a section writer alone into a file and gives its text.
    std::string Section(void (*writer)(), AbqWriteOptions* o)
    {
        const std::string path = dir + "/part.inp";
        ActiveWriterOptions = o;
        EXPECT_TRUE(OutFile_Open(path.c_str(), false));
        writer();
        EXPECT_EQ(OutFile_Close(), 0);
        ActiveWriterOptions = nullptr;
        return Read(path);
    }
    // Reads a record, lets the test change it and writes it back.
    template <typename T, typename F> void Edit(int32_t type, int32_t set, int32_t id, F change)
    {
        T r{};
        int32_t at = id;
        ASSERT_TRUE(Db_ReadAs(type, at, &r, set)) << type << " " << id;
        change(r);
        at = id;
        ASSERT_TRUE(Db_WriteAs(type, at, &r, set));
    }
    template <typename T> void Put(int32_t type, int32_t set, int32_t id, T r)
    {
        int32_t at = id;
        ASSERT_TRUE(Db_WriteAs(type, at, &r, set)) << type << " " << id;
    }
    // Every line of the messages window so far, each ended by a line feed.
    static std::string Messages() { return MessageHistoryText(); }
    void WriteNode(int id, int outCsys)
    {
        NodeRecord n;
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &n));
        n.outCsys = outCsys;
        at = id;
        ASSERT_TRUE(Db_Write(at, &n));
    }
};

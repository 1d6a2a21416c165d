// The streams of a saved model file read back whole, for tests that compare two saves of a model.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db_format.h"
#include "core/model_header.h"
#include "platform/cfb/cfb.h"
#include "tests/support/page_checks.h"

// The bytes of one stream of the saved model's database storage.
inline std::vector<uint8_t> SavedStream_Bytes(const std::string& model, const char* name)
{
    std::vector<uint8_t> out;
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    CfbStream* s = nullptr;
    EXPECT_EQ(Cfb_OpenFile(model.c_str(), CFB_OPEN_READ, &root), CFB_OK);
    if (!root) return out;
    uint64_t size = 0;
    if (Cfb_OpenStorage(root, "Mod00000", &sub) == CFB_OK && Cfb_OpenStream(sub, name, &s) == CFB_OK &&
        Cfb_GetStreamSize(s, &size) == CFB_OK) {
        out.resize((size_t)size);
        size_t got = 0;
        EXPECT_EQ(Cfb_ReadStream(s, 0, out.data(), out.size(), &got), CFB_OK);
        EXPECT_EQ(got, out.size());
    } else {
        ADD_FAILURE() << "no stream " << name << " in " << model;
    }
    if (s) Cfb_CloseStream(s);
    if (sub) Cfb_CloseStorage(sub);
    Cfb_CloseStorage(root);
    return out;
}

// The saved model's data pages, directory and header (out[0..2]) with what two saves of one model
// may differ in blanked: the output sets' notes carry the clock's "Date : Www Mmm dd hh:mm:ss
// yyyy", the type table's remembered pages are cache positions (cleared when a model is read, and
// set by whichever blocks the cache gave), and the save time is the clock's. The file's own check
// table after the directory's page nodes is left out: it holds checks of the header and of pages
// that carry those clock fields, so two saves a second apart differ there (opening each file
// verifies it).
inline void SavedStream_Comparable(const std::string& model, std::vector<uint8_t> out[3])
{
    static const char* const kStreams[3] = {"DBData", "DBDir", "DBInfo"};
    for (int k = 0; k < 3; k++) out[k] = SavedStream_Bytes(model, kStreams[k]);
    static const char kDate[] = "Date : ";
    const size_t n = sizeof kDate - 1, stamp = 24;
    for (size_t k = 0; k + n + stamp <= out[0].size(); k++)
        if (memcmp(out[0].data() + k, kDate, n) == 0) memset(out[0].data() + k + n, 0, stamp);
    ASSERT_GE(out[1].size(), (size_t)DB_TYPE_TABLE_BYTES);
    const size_t checks = PageChecks_TableAt(out[1]);
    if (checks != std::string::npos) out[1].resize(checks);
    for (size_t t = 0; t < DB_TYPE_TABLE_BYTES / sizeof(DbTypeEntry); t++)
        memset(out[1].data() + t * sizeof(DbTypeEntry) + offsetof(DbTypeEntry, cacheBlock), 0, 4);
    ASSERT_GE(out[2].size(), offsetof(ModelHeader, saveTime) + 4);
    memset(out[2].data() + offsetof(ModelHeader, saveTime), 0, 4);
}

// Two saves' comparable streams (from SavedStream_Comparable) are the same, stream by stream.
inline void SavedStream_ExpectSame(const std::vector<uint8_t> a[3], const std::vector<uint8_t> b[3])
{
    EXPECT_TRUE(a[0] == b[0]) << "the data pages differ";
    EXPECT_TRUE(a[1] == b[1]) << "the directory differs";
    EXPECT_TRUE(a[2] == b[2]) << "the header differs";
}

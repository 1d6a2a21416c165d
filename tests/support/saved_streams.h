// The streams of a saved model file read back whole, for tests that compare two saves of a model.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cfb/cfb.h"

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

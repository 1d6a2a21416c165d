/*
 * Gives the compound-file tests reproducible bytes, whole-stream and whole-file access, and a
 * comparison with an outside reader. CfbTest_Listing computes from bytes in memory the text that
 * CfbTest_PyCheck should return for the file holding them, so the two strings can be compared
 * directly.
 */
#include "tests/platform/cfb/cfb_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

CfbTestDir::CfbTestDir()
{
    char tmpl[] = "/tmp/cfbtest.XXXXXX";
    const char* d = mkdtemp(tmpl);
    path = d ? d : "/tmp";
}

CfbTestDir::~CfbTestDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::vector<uint8_t> CfbTest_Pattern(size_t len, uint32_t seed)
{
    std::vector<uint8_t> v(len);
    // The added 1 keeps seed 0 away from state 0, which the shifts and xors below would never
    // leave. Seed 0 starts at 1, becomes 0x42021 and gives 0x21 as its first byte.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < len; i++) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v[i] = uint8_t(x);
    }
    return v;
}

std::vector<uint8_t> CfbTest_ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int CfbTest_Run(const std::string& cmd, std::string* out)
{
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    if (out) out->clear();
    // Reads to the end even when out is null, so that the command cannot block on a full pipe
    // before pclose waits for it.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        if (out) out->append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CfbTest_PutStream(CfbStorage* st, const char* name, const std::vector<uint8_t>& data)
{
    CfbStream* s = nullptr;
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_EQ(Cfb_CreateStream(st, name, &s), CFB_OK) << name;
    ASSERT_EQ(Cfb_WriteStream(s, 0, data.data(), data.size()), CFB_OK) << name;
    ASSERT_EQ(Cfb_CloseStream(s), CFB_OK);
}

std::vector<uint8_t> CfbTest_GetStream(CfbStorage* st, const char* name)
{
    CfbStream* s = nullptr;
    std::vector<uint8_t> v;
    EXPECT_EQ(Cfb_OpenStream(st, name, &s), CFB_OK) << name;
    if (!s) return v;
    uint64_t size = 0;
    EXPECT_EQ(Cfb_GetStreamSize(s, &size), CFB_OK);
    v.resize(size_t(size));
    size_t got = 0;
    EXPECT_EQ(Cfb_ReadStream(s, 0, v.data(), v.size(), &got), CFB_OK);
    EXPECT_EQ(got, v.size());
    Cfb_CloseStream(s);
    return v;
}

std::string CfbTest_Listing(const std::map<std::string, std::vector<uint8_t>>& streams)
{
    std::string out;
    // The map yields its names in sorted order, so the lines come out sorted too.
    for (auto& [name, data] : streams) {
        uint32_t c = 0xFFFFFFFFu;  // the CRC-32 zlib computes
        for (uint8_t b : data) {
            c ^= b;
            // 0u - (c & 1) is all ones when the low bit is set, so the polynomial goes in without
            // a branch. An empty stream skips this loop and prints size 0 and checksum 0.
            for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
        out += name + " " + std::to_string(data.size()) + " " + std::to_string(~c) + "\n";
    }
    return out;
}

std::string CfbTest_PyCheck(const std::string& path)
{
    std::string out;
    int rc = CfbTest_Run("/usr/bin/python3 " TARKO_FIXTURES "/cfb/cfb_check.py '" + path + "' 2>&1", &out);
    // The added text makes a failing run differ from the listing even when the printed lines are
    // right.
    if (rc != 0) out += "(exit " + std::to_string(rc) + ")";
    return out;
}

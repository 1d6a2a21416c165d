// Files of every shape we write are read the same by independent readers, and files other
// writers made are read by us.
#include "tests/platform/cfb/cfb_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Storages with 1 to 300 children, names of mixed case, length and script, some destroyed
// again: every tree is a valid red-black tree in the format's order.
TEST(CfbInterop, ManyEntriesFormValidTrees)
{
    CfbTestDir dir;
    std::string path = dir.File("many.cfb");
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    std::map<std::string, std::vector<uint8_t>> want;
    const int counts[] = {1, 2, 3, 4, 7, 8, 15, 16, 100, 300};
    const char* stems[] = {"s", "Body", "x_t", "\xc3\xa9t\xc3\xa9", "\xce\xa9mega", "Z"};
    uint32_t seed = 1;
    for (int n : counts) {
        std::string sname = "St" + std::to_string(n);
        CfbStorage* st = nullptr;
        ASSERT_EQ(Cfb_CreateStorage(root, sname.c_str(), &st), CFB_OK);
        for (int i = 0; i < n; i++) {
            std::string name = std::string(stems[i % 6]) + std::to_string(i * 37 % 1000);
            std::vector<uint8_t> data = CfbTest_Pattern(size_t(seed * 97 % 6000), seed);
            seed++;
            CfbTest_PutStream(st, name.c_str(), data);
            want[sname + "/" + name] = data;
        }
        for (int i = 0; i < n; i += 3) {  // destroy every third again
            std::string name = std::string(stems[i % 6]) + std::to_string(i * 37 % 1000);
            if (n < 4) continue;
            ASSERT_EQ(Cfb_DestroyElement(st, name.c_str()), CFB_OK);
            want.erase(sname + "/" + name);
        }
        Cfb_CloseStorage(st);
    }
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing(want));
    std::string out;
    EXPECT_EQ(CfbTest_Run("gsf list '" + path + "' >/dev/null 2>&1", &out), 0);
}

// A 20 MB stream needs more allocation-table sectors than the header lists, so the file has a
// chain of table-listing sectors; readers must find every sector through it.
TEST(CfbInterop, LargeStreamsUseTheExtendedTableList)
{
    CfbTestDir dir;
    std::string path = dir.File("large.cfb");
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    std::map<std::string, std::vector<uint8_t>> want;
    want["DBData"] = CfbTest_Pattern(20 << 20, 1);
    want["after"] = CfbTest_Pattern(3000, 2);
    CfbTest_PutStream(root, "DBData", want["DBData"]);
    CfbTest_PutStream(root, "after", want["after"]);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing(want));
    std::string out;
    ASSERT_EQ(CfbTest_Run("gsf dump '" + path + "' after 2>&1 | head -c 100000", &out), 0);
    // Reopened for writing, shrunk and written to: still whole; the space freed serves a new stream.
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    off_t before = st.st_size;
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_OpenStream(root, "DBData", &s), CFB_OK);
    ASSERT_EQ(Cfb_SetStreamSize(s, 9 << 20), CFB_OK);
    want["DBData"].resize(9 << 20);
    std::vector<uint8_t> page = CfbTest_Pattern(4096, 3);
    ASSERT_EQ(Cfb_WriteStream(s, 4096 * 1000, page.data(), page.size()), CFB_OK);
    memcpy(want["DBData"].data() + 4096 * 1000, page.data(), page.size());
    Cfb_CloseStream(s);
    want["more"] = CfbTest_Pattern(10 << 20, 4);
    CfbTest_PutStream(root, "more", want["more"]);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing(want));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_LE(st.st_size, before + 65536);
}

// A stream of several hundred MB, sized without writing every byte: reads of its far end, and
// sizes that other readers see.
TEST(CfbInterop, StreamOfSeveralHundredMegabytes)
{
    CfbTestDir dir;
    std::string path = dir.File("huge.cfb");
    const uint64_t size = 600ull << 20;
    CfbStorage* root = nullptr;
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    ASSERT_EQ(Cfb_CreateStream(root, "DBData", &s), CFB_OK);
    ASSERT_EQ(Cfb_SetStreamSize(s, size), CFB_OK);
    std::vector<uint8_t> page = CfbTest_Pattern(4096, 9);
    ASSERT_EQ(Cfb_WriteStream(s, size - 4096, page.data(), 4096), CFB_OK);
    ASSERT_EQ(Cfb_WriteStream(s, 300ull << 20, page.data(), 4096), CFB_OK);
    Cfb_CloseStream(s);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);

    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root), CFB_OK);
    ASSERT_EQ(Cfb_OpenStream(root, "DBData", &s), CFB_OK);
    uint64_t got64 = 0;
    ASSERT_EQ(Cfb_GetStreamSize(s, &got64), CFB_OK);
    EXPECT_EQ(got64, size);
    std::vector<uint8_t> buf(8192);
    size_t got = 0;
    ASSERT_EQ(Cfb_ReadStream(s, size - 8192, buf.data(), 10000, &got), CFB_OK);
    ASSERT_EQ(got, 8192u);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 4096), std::vector<uint8_t>(4096, 0));
    EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 4096, buf.end()), page);
    ASSERT_EQ(Cfb_ReadStream(s, 300ull << 20, buf.data(), 4096, &got), CFB_OK);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 4096), page);
    Cfb_CloseStream(s);
    Cfb_CloseStorage(root);
    std::string out;
    ASSERT_EQ(CfbTest_Run("gsf list '" + path + "' 2>&1", &out), 0) << out;
    EXPECT_NE(out.find(std::to_string(size)), std::string::npos) << out;
}

TEST(CfbInterop, CopyToFileCopiesEverything)
{
    CfbTestDir dir;
    std::string src = dir.File("work.scr"), dst = dir.File("model.mod");
    std::ofstream(dst) << "the old model";
    CfbStorage* root = nullptr;
    CfbStorage* mod = nullptr;
    CfbStorage* deep = nullptr;
    ASSERT_EQ(Cfb_CreateFile(src.c_str(), &root), CFB_OK);
    ASSERT_EQ(Cfb_CreateStorage(root, "Mod00000", &mod), CFB_OK);
    ASSERT_EQ(Cfb_CreateStorage(mod, "inner", &deep), CFB_OK);
    std::map<std::string, std::vector<uint8_t>> want;
    want["Mod00000/DBData"] = CfbTest_Pattern(4096 * 64, 1);
    want["Mod00000/DBInfo"] = CfbTest_Pattern(4840, 2);
    want["Mod00000/DBDir"] = CfbTest_Pattern(300, 3);
    want["Mod00000/3.x_b"] = CfbTest_Pattern(0, 4);
    want["Mod00000/inner/x"] = CfbTest_Pattern(70, 5);
    CfbTest_PutStream(mod, "DBData", want["Mod00000/DBData"]);
    CfbTest_PutStream(mod, "DBInfo", want["Mod00000/DBInfo"]);
    CfbTest_PutStream(mod, "DBDir", want["Mod00000/DBDir"]);
    CfbTest_PutStream(mod, "3.x_b", want["Mod00000/3.x_b"]);
    CfbTest_PutStream(deep, "x", want["Mod00000/inner/x"]);
    Cfb_CloseStorage(deep);
    // Copied while the source is open and has unflushed changes.
    ASSERT_EQ(Cfb_CopyToFile(root, dst.c_str()), CFB_OK);
    EXPECT_EQ(CfbTest_PyCheck(dst), CfbTest_Listing(want));
    // A target that cannot be created leaves the source as it was.
    EXPECT_EQ(Cfb_CopyToFile(root, dir.File("no/such/dir/x.mod").c_str()), CFB_E_NOTFOUND);
    Cfb_CloseStorage(mod);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    EXPECT_EQ(CfbTest_PyCheck(src), CfbTest_Listing(want));
}

// Files written by gsf (512-byte sectors) and a hand-made file with 4096-byte sectors.
TEST(CfbInterop, ReadsFilesOtherWritersMade)
{
    CfbTestDir dir;
    std::string tree = dir.File("tree");
    std::filesystem::create_directories(tree + "/sub/deeper");
    std::map<std::string, std::vector<uint8_t>> want;
    want["empty"] = {};
    want["a100"] = CfbTest_Pattern(100, 1);
    want["edge4095"] = CfbTest_Pattern(4095, 2);
    want["edge4096"] = CfbTest_Pattern(4096, 3);
    want["sub/big"] = CfbTest_Pattern(300000, 4);
    want["sub/deeper/x"] = CfbTest_Pattern(5000, 5);
    for (auto& [name, data] : want)
        std::ofstream(tree + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    std::string file = dir.File("gsf.cfb"), out;
    ASSERT_EQ(
        CfbTest_Run("cd '" + tree + "' && gsf createole '" + file + "' empty a100 edge4095 edge4096 sub 2>&1", &out), 0)
        << out;
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_OpenFile(file.c_str(), CFB_OPEN_READ, &root), CFB_OK);
    CfbStorage* sub = nullptr;
    CfbStorage* deeper = nullptr;
    ASSERT_EQ(Cfb_OpenStorage(root, "sub", &sub), CFB_OK);
    ASSERT_EQ(Cfb_OpenStorage(sub, "deeper", &deeper), CFB_OK);
    for (auto& [name, data] : want) {
        CfbStorage* holder = name.rfind("sub/deeper/", 0) == 0 ? deeper : name.rfind("sub/", 0) == 0 ? sub : root;
        std::string leaf = name.substr(name.rfind('/') + 1);
        EXPECT_EQ(CfbTest_GetStream(holder, leaf.c_str()), data) << name;
    }
    Cfb_CloseStorage(deeper);
    Cfb_CloseStorage(sub);
    Cfb_CloseStorage(root);
    // And a file of that origin changed by us stays readable by it.
    ASSERT_EQ(Cfb_OpenFile(file.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    want["added"] = CfbTest_Pattern(9000, 6);
    CfbTest_PutStream(root, "added", want["added"]);
    ASSERT_EQ(Cfb_DestroyElement(root, "a100"), CFB_OK);
    want.erase("a100");
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    EXPECT_EQ(CfbTest_PyCheck(file), CfbTest_Listing(want));
    ASSERT_EQ(CfbTest_Run("gsf list '" + file + "' 2>&1", &out), 0) << out;
    EXPECT_NE(out.find("added"), std::string::npos) << out;
}

TEST(CfbInterop, FourKilobyteSectors)
{
    CfbTestDir dir;
    std::string file = dir.File("v4.cfb"), out;
    ASSERT_EQ(CfbTest_Run("/usr/bin/python3 " TARKO_FIXTURES "/cfb/make_v4.py '" + file + "' 2>&1", &out), 0) << out;
    std::vector<uint8_t> big(5000), small(100);
    for (size_t i = 0; i < big.size(); i++) big[i] = uint8_t(i * 7 % 251);
    for (size_t i = 0; i < small.size(); i++) small[i] = uint8_t(i * 3);
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_OpenFile(file.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    EXPECT_EQ(CfbTest_GetStream(root, "big"), big);
    EXPECT_EQ(CfbTest_GetStream(root, "small"), small);
    // Written to in place: the sector size stays, and other readers agree.
    std::map<std::string, std::vector<uint8_t>> want{{"big", big}, {"small", small}};
    want["new"] = CfbTest_Pattern(20000, 1);
    want["tiny"] = CfbTest_Pattern(10, 2);
    CfbTest_PutStream(root, "new", want["new"]);
    CfbTest_PutStream(root, "tiny", want["tiny"]);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    EXPECT_EQ(CfbTest_PyCheck(file), CfbTest_Listing(want));
    ASSERT_EQ(CfbTest_Run("gsf list '" + file + "' 2>&1", &out), 0) << out;
    std::ifstream in(file, std::ios::binary);
    char head[32];
    in.read(head, 32);
    EXPECT_EQ(head[26], 4);   // major version
    EXPECT_EQ(head[30], 12);  // sector shift
}

// A 4096-byte-sector file holds 64-bit stream lengths: one past the format's largest stream is
// damage, from memory and from disk (a length of 2^64 - 120 wrapped its sector count to one and
// the first read ran past the chain).
TEST(CfbInterop, FourKilobyteSectorStreamLongerThanTheFormatAllows)
{
    CfbTestDir dir;
    std::string file = dir.File("v4.cfb"), out;
    ASSERT_EQ(CfbTest_Run("/usr/bin/python3 " TARKO_FIXTURES "/cfb/make_v4.py '" + file + "' 2>&1", &out), 0) << out;
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const char name[] = {'b', 0, 'i', 0, 'g', 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), name, name + sizeof name);
    ASSERT_NE(at, bytes.end());
    const size_t entry = size_t(at - bytes.begin());
    for (uint64_t length : {~uint64_t(0) - 119, uint64_t(1) << 45}) {
        std::vector<char> damaged = bytes;
        std::memcpy(&damaged[entry + 120], &length, 8);
        {
            std::ofstream o(file, std::ios::binary | std::ios::trunc);
            o.write(damaged.data(), std::streamsize(damaged.size()));
        }
        CfbStorage* root = nullptr;
        EXPECT_EQ(Cfb_OpenFile(file.c_str(), CFB_OPEN_READ, &root), CFB_E_CORRUPT) << length;
        EXPECT_EQ(Cfb_OpenMemory(damaged.data(), damaged.size(), &root), CFB_E_CORRUPT) << length;
    }
}

}  // namespace

namespace {

// The developer tool: create from a folder tree, list, cat; gsf reads what it made.
TEST(CfbTool, CreateListCat)
{
    std::string tool = TARKO_BINARY_DIR "/tools/cfbtool";
    if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "cfbtool not built";
    CfbTestDir dir;
    std::string tree = dir.File("tree");
    std::filesystem::create_directories(tree + "/Mod00000/inner");
    std::vector<uint8_t> data = CfbTest_Pattern(10000, 1), info = CfbTest_Pattern(4840, 2);
    std::ofstream(tree + "/Mod00000/DBData", std::ios::binary).write(reinterpret_cast<const char*>(data.data()), 10000);
    std::ofstream(tree + "/Mod00000/DBInfo", std::ios::binary).write(reinterpret_cast<const char*>(info.data()), 4840);
    std::ofstream(tree + "/Mod00000/inner/7.x_t") << "body";
    std::string file = dir.File("t.mod"), out;
    ASSERT_EQ(CfbTest_Run(tool + " create '" + file + "' '" + tree + "' 2>&1", &out), 0) << out;
    ASSERT_EQ(CfbTest_Run(tool + " list '" + file + "' 2>&1", &out), 0) << out;
    EXPECT_EQ(out, "Mod00000/inner/7.x_t\nMod00000/DBData\nMod00000/DBInfo\n");  // the format's order
    ASSERT_EQ(CfbTest_Run(tool + " cat '" + file + "' Mod00000/DBData", &out), 0);
    EXPECT_EQ(out, std::string(data.begin(), data.end()));
    ASSERT_EQ(CfbTest_Run(tool + " cat '" + file + "' Mod00000/inner/7.x_t", &out), 0);
    EXPECT_EQ(out, "body");
    EXPECT_NE(CfbTest_Run(tool + " cat '" + file + "' Mod00000/none 2>&1", &out), 0);
    EXPECT_NE(out.find("no such file, storage or stream"), std::string::npos) << out;
    EXPECT_NE(CfbTest_Run(tool + " list '" + tree + "/Mod00000/DBInfo' 2>&1", &out), 0);
    EXPECT_NE(out.find("damaged"), std::string::npos) << out;
    ASSERT_EQ(CfbTest_Run("gsf list '" + file + "' 2>&1", &out), 0) << out;
}

}  // namespace

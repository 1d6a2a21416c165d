// Writing files and reading them back: through this layer, and through independent readers.
#include "tests/platform/cfb/cfb_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

// The model file's shape: a sub-storage with small and large streams.
void CfbTest_WriteModelLike(const std::string& path, std::map<std::string, std::vector<uint8_t>>* want)
{
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    CfbStorage* mod = nullptr;
    ASSERT_EQ(Cfb_CreateStorage(root, "Mod00000", &mod), CFB_OK);
    (*want)["Mod00000/DBInfo"] = CfbTest_Pattern(4840, 1);
    (*want)["Mod00000/DBDir"] = CfbTest_Pattern(1000, 2);
    (*want)["Mod00000/DBData"] = CfbTest_Pattern(4096 * 300, 3);
    (*want)["Mod00000/12.x_b"] = CfbTest_Pattern(4095, 4);
    (*want)["Mod00000/7.x_t"] = CfbTest_Pattern(0, 5);
    (*want)["top"] = CfbTest_Pattern(77, 6);
    for (auto& [name, data] : *want) {
        bool inMod = name.rfind("Mod00000/", 0) == 0;
        CfbTest_PutStream(inMod ? mod : root, inMod ? name.c_str() + 9 : name.c_str(), data);
    }
    ASSERT_EQ(Cfb_CloseStorage(mod), CFB_OK);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
}

TEST(CfbRoundTrip, OwnReaderSeesWhatWasWritten)
{
    CfbTestDir dir;
    std::string path = dir.File("a.mod");
    std::map<std::string, std::vector<uint8_t>> want;
    CfbTest_WriteModelLike(path, &want);

    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root), CFB_OK);
    CfbStorage* mod = nullptr;
    ASSERT_EQ(Cfb_OpenStorage(root, "mod00000", &mod), CFB_OK);  // names match without regard to case
    for (auto& [name, data] : want) {
        bool inMod = name.rfind("Mod00000/", 0) == 0;
        EXPECT_EQ(CfbTest_GetStream(inMod ? mod : root, inMod ? name.c_str() + 9 : name.c_str()), data) << name;
    }
    CfbElementInfo info[8];
    int32_t count = 0;
    ASSERT_EQ(Cfb_EnumElements(mod, info, 8, &count), CFB_OK);
    EXPECT_EQ(count, 5);
    Cfb_CloseStorage(mod);
    Cfb_CloseStorage(root);
}

TEST(CfbRoundTrip, IndependentReadersAgree)
{
    CfbTestDir dir;
    std::string path = dir.File("a.mod");
    std::map<std::string, std::vector<uint8_t>> want;
    CfbTest_WriteModelLike(path, &want);
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing(want));
    std::string out;
    ASSERT_EQ(CfbTest_Run("gsf list " + path + " 2>&1", &out), 0) << out;
    EXPECT_NE(out.find("DBData"), std::string::npos) << out;
}

// Creating a file over whatever held its name before leaves the same bytes as creating it where
// the name was free: nothing of a longer earlier file survives past the new end.
TEST(CfbRoundTrip, CreateReplacesAnEarlierFileWhole)
{
    CfbTestDir dir;
    std::map<std::string, std::vector<uint8_t>> want;
    CfbTest_WriteModelLike(dir.File("fresh.mod"), &want);
    const std::vector<uint8_t> fresh = CfbTest_ReadFile(dir.File("fresh.mod"));
    ASSERT_GT(fresh.size(), 4096u * 300);
    struct Earlier {
        const char* what;
        size_t bytes;  // SIZE_MAX: no earlier file
    };
    const Earlier cases[] = {{"none", SIZE_MAX}, {"empty", 0}, {"shorter", 5000}, {"longer", 3u << 20}};
    for (const Earlier& c : cases) {
        const std::string path = dir.File(c.what);
        if (c.bytes != SIZE_MAX) {
            const std::vector<uint8_t> old = CfbTest_Pattern(c.bytes, 9);
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), old.size());
            ASSERT_EQ(CfbTest_ReadFile(path).size(), c.bytes) << c.what;
        }
        std::map<std::string, std::vector<uint8_t>> again;
        CfbTest_WriteModelLike(path, &again);
        EXPECT_TRUE(CfbTest_ReadFile(path) == fresh) << c.what;
    }
}

}  // namespace

// A file opened for writing and let go unwritten keeps every byte: the tables and directory held in
// memory (a storage made, what the open mended) are not written back at the close, changes after
// are refused, and its trailing bytes past the tables (which a write-back cuts off) stay. Only a
// root can be let go so.
TEST(CfbRoundTrip, AFileLetGoUnwrittenKeepsEveryByte)
{
    CfbTestDir dir;
    const std::string path = dir.File("kept.mod");
    CfbStorage* root = nullptr;
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    ASSERT_EQ(Cfb_CreateStream(root, "Data", &s), CFB_OK);
    const std::vector<uint8_t> data = CfbTest_Pattern(10000, 3);
    ASSERT_EQ(Cfb_WriteStream(s, 0, data.data(), data.size()), CFB_OK);
    Cfb_CloseStream(s);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(1500, '\x5A');
    const std::vector<uint8_t> before = CfbTest_ReadFile(path);

    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    ASSERT_EQ(Cfb_OpenStream(root, "Data", &s), CFB_OK);
    CfbStorage* sub = nullptr;
    ASSERT_EQ(Cfb_CreateStorage(root, "Sub", &sub), CFB_OK);
    EXPECT_EQ(Cfb_LeaveUnwritten(sub), CFB_E_INVALID);
    EXPECT_EQ(Cfb_LeaveUnwritten(root), CFB_OK);
    EXPECT_EQ(Cfb_WriteStream(s, 0, "again", 5), CFB_E_ACCESS);
    EXPECT_EQ(Cfb_SetStreamSize(s, 5), CFB_E_ACCESS);
    Cfb_CloseStorage(sub);
    Cfb_CloseStream(s);
    EXPECT_EQ(Cfb_CloseStorage(root), CFB_OK);
    EXPECT_TRUE(CfbTest_ReadFile(path) == before);
}

// Copies between files and compound-file streams, checked by an outside reader of the format.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/util/file_util.h"
#include "platform/cfb/cfb.h"

namespace fs = std::filesystem;

namespace {

class FileStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tarko_fs_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& n) const { return (dir / n).string(); }
    std::string Read(const std::string& n) const
    {
        std::ifstream f(dir / n, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    fs::path dir;
};

TEST_F(FileStream, RoundTripThroughAModelFile)
{
    std::string body(250000, '\0');
    std::mt19937 rng(3);
    for (char& c : body) c = static_cast<char>(rng());
    {
        std::ofstream f(dir / "body.x_t", std::ios::binary);
        f << body;
    }
    std::ofstream(dir / "empty.bin");
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_CreateFile(P("model.mod").c_str(), &root), CFB_OK);
    // The open model file is held by the compound-file layer: it is reported as in use.
    bool inUse = false;
    EXPECT_FALSE(File_Exists(P("model.mod").c_str(), &inUse, nullptr));
    EXPECT_TRUE(inUse);
    ASSERT_TRUE(File_CopyFileToStream(P("body.x_t").c_str(), "17.x_t", root));
    ASSERT_TRUE(File_CopyFileToStream(P("empty.bin").c_str(), "0.x_t", root));
    ASSERT_TRUE(File_CopyFileToStream(P("body.x_t").c_str(), "17.x_t", root));  // replaces, no growth
    ASSERT_TRUE(File_CopyStreamToFile("17.x_t", root, P("back.x_t").c_str()));
    ASSERT_TRUE(File_CopyStreamToFile("0.x_t", root, P("back0.bin").c_str()));
    EXPECT_EQ(Read("back.x_t"), body);
    EXPECT_EQ(Read("back0.bin"), "");

    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(File_CopyStreamToFile("missing", root, P("x.bin").c_str()));
    EXPECT_FALSE(File_CopyFileToStream(P("missing.bin").c_str(), "m", root));
    EXPECT_FALSE(File_CopyStreamToFile("17.x_t", root, P("no/folder/x.bin").c_str()));
    std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Unable to Open File missing: ."), std::string::npos) << said;
    EXPECT_NE(said.find("missing.bin: No such file or directory."), std::string::npos) << said;
    EXPECT_NE(said.find("no/folder/x.bin"), std::string::npos) << said;
    EXPECT_EQ(Cfb_CloseStorage(root), CFB_OK);

    // An independent reader of the compound-file format sees the stream and its exact bytes.
    std::ofstream(dir / "check.py") << "import olefile, sys\n"
                                       "ole = olefile.OleFileIO(sys.argv[1])\n"
                                       "data = ole.openstream('17.x_t').read()\n"
                                       "ref = open(sys.argv[2], 'rb').read()\n"
                                       "assert data == ref, (len(data), len(ref))\n"
                                       "assert ole.get_size('0.x_t') == 0\n";
    std::string cmd = "/usr/bin/python3 " + P("check.py") + " " + P("model.mod") + " " + P("body.x_t");
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace

// Private ini files: profile-style reads, writes and deletes, checked against Python's
// configparser for the files we write.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the ini calls on a real file in a temporary folder that belongs to one test. A test usually
// writes raw bytes with Put or builds the file through Ini_WriteString, then reads values back
// with Get and the other Ini_ calls. Written files are checked twice: Contents compares exact
// bytes, so layout and line ends count, and PythonView shows which sections and keys an
// independent parser finds.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep parallel runs apart. The folder is removed first
        // because an earlier run that was cut short may have left one under the same id.
        dir_ = fs::temp_directory_path() / ("tarko_ini_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "test.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Put(const std::string& text)
    {
        // Binary mode keeps \r\n exactly as given. The stream closes when Put returns, so the text
        // is on disk before an Ini_ call reads it.
        std::ofstream f(path_, std::ios::binary);
        f << text;
    }
    std::string Contents() const
    {
        std::ifstream f(path_, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string Get(const char* section, const char* key, const char* def = "<none>")
    {
        char buf[300];
        Ini_GetString(section, key, def, buf, sizeof buf, path_.c_str());
        return buf;
    }
    // Reads every section and key with configparser: "section.key=value" lines, sorted.
    std::string PythonView() const
    {
        std::string script = (dir_ / "view.py").string();
        {
            // The inner block closes the script, and so flushes it, before Python is started on
            // it.
            std::ofstream py(script);
            // optionxform = str keeps the case of keys, which configparser would otherwise lower.
            // The strict mode raises an error on a repeated section or key, so duplicates in a
            // written file can't pass unnoticed.
            py << "import configparser, sys\n"
                  "p = configparser.RawConfigParser(strict=True)\n"
                  "p.optionxform = str\n"
                  "p.read(sys.argv[1], encoding='latin-1')\n"
                  "out = []\n"
                  "for s in p.sections():\n"
                  "    for k, v in p.items(s):\n"
                  "        out.append('%s.%s=%s' % (s, k, v))\n"
                  "print(';'.join(sorted(out)))\n";
        }
        // The paths go into the command unquoted, so the temporary folder's path must hold no
        // blanks. Python's error output joins the result and shows up in the failed comparison.
        std::string cmd = "/usr/bin/python3 " + script + " " + path_ + " 2>&1";
        std::string result;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p) != nullptr) result += buf;
            pclose(p);
        }
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
        return result;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(IniFileTest, ReadsWithProfileSemantics)
{
    // Line ends are mixed on purpose. Names match without regard to case, the first of two equal
    // keys wins, quotes protect the blanks inside them, and a second [main] is not merged into the
    // first, so "Late" is not found.
    Put("; comment\r\n"
        "stray=before any section\r\n"
        "[Main]\r\n"
        "  Alpha =  one two  \r\n"
        "Quoted=\"  padded  \"\r\n"
        "Empty=\r\n"
        "alpha=second ignored\r\n"
        "[Other]\n"
        "Count= -42xyz\n"
        "Big=99999999999\n"
        "Word=ten\n"
        "[main]\n"
        "Late=from duplicate section\n");
    struct Case {
        const char* section;
        const char* key;
        const char* want;
    } cases[] = {
        {"main", "ALPHA", "one two"},  {"MAIN", "quoted", "  padded  "}, {"Main", "Empty", ""},
        {"Main", "Missing", "<none>"}, {"Nope", "Alpha", "<none>"},      {"Main", "Late", "<none>"},
        {"Main", "stray", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key), c.want) << c.section << "/" << c.key;

    // The number ends at the first character that is not a digit, so "-42xyz" reads as -42. A word
    // gives 0, a value too large stops at 2147483647, and the default 7 is used for a missing key
    // and for an empty value alike.
    EXPECT_EQ(Ini_GetInt("other", "count", 7, path_.c_str()), -42);
    EXPECT_EQ(Ini_GetInt("other", "word", 7, path_.c_str()), 0);
    EXPECT_EQ(Ini_GetInt("other", "big", 7, path_.c_str()), 2147483647);
    EXPECT_EQ(Ini_GetInt("other", "none", 7, path_.c_str()), 7);
    EXPECT_EQ(Ini_GetInt("main", "empty", 7, path_.c_str()), 7);
    // The repeated "alpha" is counted although reads ignore it; "Late" in the second [main] is
    // not.
    EXPECT_EQ(Ini_CountKeys("MAIN", path_.c_str()), 4);
    EXPECT_EQ(Ini_CountKeys("absent", path_.c_str()), 0);
}

TEST_F(IniFileTest, ListsNamesAndBoundsTheBuffer)
{
    Put("[A]\nk1=v\nk2=v\n[B]\n");
    char buf[64];
    // A null key asks for the key names and a null section for the section names. Each name ends
    // in a zero and one more zero closes the list. The result leaves out that last zero:
    // "k1\0k2\0" counts 6.
    int32_t n = Ini_GetString("a", nullptr, "", buf, sizeof buf, path_.c_str());
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(buf, 7), std::string("k1\0k2\0\0", 7));
    n = Ini_GetString(nullptr, nullptr, "", buf, sizeof buf, path_.c_str());
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1), std::string("A\0B\0\0", 5));

    char small[4];
    // Two bytes are just enough for "v" and its zero.
    EXPECT_EQ(Ini_GetString("A", "k1", "", small, 2, path_.c_str()), 1);
    EXPECT_STREQ(small, "v");
    // A list that is cut still ends in two zeros, so only 4 - 2 = 2 characters of names fit.
    EXPECT_EQ(Ini_GetString("A", nullptr, "", small, sizeof small, path_.c_str()), 2);
    EXPECT_EQ(small[2], '\0');
    EXPECT_EQ(small[3], '\0');
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    fs::remove(path_);
    // The default is trimmed on both sides, just like a value.
    EXPECT_EQ(Get("Main", "Alpha", "  dflt "), "dflt");
    EXPECT_EQ(Ini_GetInt("Main", "Alpha", 5, path_.c_str()), 5);
    EXPECT_EQ(Ini_CountKeys("Main", path_.c_str()), 0);
    EXPECT_FALSE(Ini_IsLocked(path_.c_str()));
}

TEST_F(IniFileTest, WritesReplaceAppendAndDelete)
{
    fs::remove(path_);
    ASSERT_TRUE(Ini_WriteString("Main", "Alpha", "1", path_.c_str()));  // creates the file
    ASSERT_TRUE(Ini_WriteString("Files", "1", "/home/u/a b.mod", path_.c_str()));
    // The section is found without regard to case, so beta joins [Main] ahead of [Files] and no
    // second section appears. The replacement below keeps the key's place but takes the caller's
    // spelling, ALPHA.
    ASSERT_TRUE(Ini_WriteString("MAIN", "beta", "two", path_.c_str()));
    ASSERT_TRUE(Ini_WriteString("main", "ALPHA", "3", path_.c_str()));  // replaces in place
    EXPECT_EQ(Contents(), "[Main]\nALPHA=3\nbeta=two\n[Files]\n1=/home/u/a b.mod\n");
    EXPECT_EQ(PythonView(), "Files.1=/home/u/a b.mod;Main.ALPHA=3;Main.beta=two");

    // A null value deletes the key, and a null key deletes the whole section. Deleting something
    // that is not there counts as success.
    ASSERT_TRUE(Ini_WriteString("Main", "alpha", nullptr, path_.c_str()));
    ASSERT_TRUE(Ini_WriteString("Main", "absent", nullptr, path_.c_str()));
    EXPECT_EQ(PythonView(), "Files.1=/home/u/a b.mod;Main.beta=two");
    ASSERT_TRUE(Ini_WriteString("MAIN", nullptr, nullptr, path_.c_str()));
    EXPECT_EQ(Contents(), "[Files]\n1=/home/u/a b.mod\n");
    ASSERT_TRUE(Ini_WriteString("Gone", nullptr, nullptr, path_.c_str()));

    // Names are stored and compared without the blanks around them.
    ASSERT_TRUE(Ini_WriteString(" Spaced\t", " k ", "v", path_.c_str()));
    EXPECT_EQ(Get("spaced ", "  K"), "v");
    EXPECT_EQ(PythonView(), "Files.1=/home/u/a b.mod;Spaced.k=v");
}

TEST_F(IniFileTest, KeepsCrlfAndLayoutOfHandWrittenFiles)
{
    // The last line has no line end, and the write adds one. The new key goes right after A=1,
    // before the blank line and the note, and takes over the file's CRLF.
    Put("[Main]\r\nA=1\r\n\r\n; notes\r\n[Next]\r\nB=2");
    ASSERT_TRUE(Ini_WriteString("Main", "C", "3", path_.c_str()));
    EXPECT_EQ(Contents(), "[Main]\r\nA=1\r\nC=3\r\n\r\n; notes\r\n[Next]\r\nB=2\r\n");
    EXPECT_EQ(PythonView(), "Main.A=1;Main.C=3;Next.B=2");
}

TEST_F(IniFileTest, RefusesTextsThatWouldAddLinesOrKeys)
{
    Put("[Main]\nA=1\n");
    const std::string before = Contents();
    // Each text would be read back as something else: a line break starts a new line, "A=B" splits
    // at its first equals sign, "]" closes the section name early, and a key starting with "["
    // looks like a section.
    EXPECT_FALSE(Ini_WriteString("Main", "A", "x\n[Evil]\nB=2", path_.c_str()));
    EXPECT_FALSE(Ini_WriteString("Main", "A\r", "x", path_.c_str()));
    EXPECT_FALSE(Ini_WriteString("Main", "A=B", "x", path_.c_str()));
    EXPECT_FALSE(Ini_WriteString("Ma]in", "A", "x", path_.c_str()));
    EXPECT_FALSE(Ini_WriteString("Main", "[X", "x", path_.c_str()));
    EXPECT_EQ(Contents(), before);
}

TEST_F(IniFileTest, UnwritableTargetLeavesNothingBehind)
{
    std::string folder = (dir_ / "sub.ini").string();
    fs::create_directories(folder);  // a folder where the file should be
    EXPECT_TRUE(Ini_IsLocked(folder.c_str()));
    EXPECT_FALSE(Ini_WriteString("Main", "A", "1", folder.c_str()));
    int entries = 0;
    // The comparison adds 1 for every name but the folder's own, so a temporary file left beside
    // the target would be counted.
    for (const auto& e : fs::directory_iterator(dir_)) entries += e.path().filename() != "sub.ini";
    EXPECT_EQ(entries, 0);
}

}  // namespace

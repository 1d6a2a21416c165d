// Preferences: locating TARKO.INI, defaults, value forms, ranges, KeyDef, page setup and the
// recent files; files we write are read back with Python's configparser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/msg/message_output.h"
#include "app/preferences.h"

namespace fs = std::filesystem;

namespace {

// Exercises reading, checking and writing of TARKO.INI against a folder made for each test. Put
// writes a file, Read loads the defaults and then lays the file over them, and PythonSection shows
// what was written as an independent parser sees it. The record, the file path and the message
// state are shared by the process, so SetUp and TearDown reset them. SetUp names a file that does
// not exist yet, so a test that never calls Put starts without one.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Msg_Reset();
        Pref_Reset();
        oldCwd_ = fs::current_path();
        // The process number and the test name keep tests that run at the same time in separate
        // folders.
        dir_ =
            fs::temp_directory_path() / ("tarko_pref_" + std::to_string(getpid()) + "_" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run with the same process number may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "TARKO.INI").string();
        Pref_SetIniPath(path_.c_str());
    }
    void TearDown() override
    {
        // Some tests make dir_ the current folder. Going back comes first, since a process left in
        // a deleted folder makes current_path fail in the next SetUp.
        fs::current_path(oldCwd_);
        fs::remove_all(dir_);
        Pref_Reset();
        Msg_Reset();
    }
    void Put(const std::string& text, const std::string& name = "TARKO.INI")
    {
        // Binary mode keeps the line ends just as the test spells them, and opening truncates, so
        // a second Put replaces the file.
        std::ofstream f(dir_ / name, std::ios::binary);
        f << text;
    }
    // Defaults first, then the file named by path_.
    const PreferencesRecord& Read()
    {
        // The result refers to the live record, not to a copy: a later Read changes what an
        // earlier reference shows.
        Pref_SetIniPath(path_.c_str());
        Pref_ReadAll(true, false);
        Pref_ReadAll(false, true);
        return Pref_Record();
    }
    // configparser's view of one section: "key=value" pairs joined by ';', in file order.
    std::string PythonSection(const std::string& section) const
    {
        std::string script = (dir_ / "view.py").string();
        {
            // The inner block closes the stream, so the script is complete on disk before Python
            // starts.
            std::ofstream py(script);
            py << "import configparser, sys\n"
                  "p = configparser.RawConfigParser(strict=True)\n"
                  "p.optionxform = str\n"
                  "p.read(sys.argv[1], encoding='latin-1')\n"
                  "print(';'.join('%s=%s' % kv for kv in p.items(sys.argv[2])) if p.has_section(sys.argv[2]) "
                  "else '<no section>')\n";
        }
        // Error output is merged in, so a file Python refuses to parse, for instance one with a
        // duplicate key, shows up in the failed comparison.
        std::string cmd = "/usr/bin/python3 " + script + " " + path_ + " '" + section + "' 2>&1";
        std::string result;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[1024];
            while (fgets(buf, sizeof buf, p) != nullptr) result += buf;
            pclose(p);
        }
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
        return result;
    }

    fs::path oldCwd_;
    fs::path dir_;
    std::string path_;
};

TEST_F(PreferencesTest, MissingFileKeepsEveryDefault)
{
    const PreferencesRecord& p = Read();
    EXPECT_TRUE(p.MWinOffScr);
    EXPECT_EQ(p.MWinHeight, 3);
    EXPECT_EQ(p.ScrollBufferLines, 2000);
    EXPECT_EQ(p.MWinErrorColor, 3);
    EXPECT_STREQ(p.IsometricName, "&Isometric");
    EXPECT_DOUBLE_EQ(p.IsometricX, 35.26439);
    EXPECT_DOUBLE_EQ(p.DimetricZ, -54.73561);
    // Compared exactly: the default has to be the nearest double to two thirds, not a decimal
    // rounded to a few digits.
    EXPECT_EQ(p.GeomLoadEdgeFact, 2.0 / 3.0);
    EXPECT_EQ(p.GeomLoadTriFact, 1.0 / 3.0);
    EXPECT_EQ(p.CacheBlocksPerPage, 1);
    EXPECT_EQ(p.MaxCachePages, 5000);
    EXPECT_EQ(p.MaxCacheLabel, 1000000);
    EXPECT_STREQ(p.MatlDefLib, "matl_def.zub");
    EXPECT_STREQ(p.ContPalLib, "default.cnt");
    EXPECT_STREQ(p.DiskListBuff, "");
    const int32_t colors[PREF_COLOR_COUNT] = {60,  24, 120, 60, 24642, 24648, 124,  46,
                                              124, 55, 110, 10, 120,   8312,  20499};
    for (int32_t i = 0; i < PREF_COLOR_COUNT; ++i) EXPECT_EQ(p.EntityColors[i], colors[i]) << i;
    // A letter without a shortcut holds 0.
    for (int32_t i = 0; i < 26; ++i) EXPECT_EQ(p.KeyDefLower[i] + p.KeyDefUpper[i], 0);
}

TEST_F(PreferencesTest, SingleKeySectionStillReads)
{
    Put("[TARKO]\r\nMWinHeight=7\r\n");
    const PreferencesRecord& p = Read();
    EXPECT_EQ(p.MWinHeight, 7);
    // Keys the file does not name keep the values of the defaults pass.
    EXPECT_EQ(p.UndoLevels, 10);
    EXPECT_STREQ(p.ViewLib, "view.zub");
}

// Each row: one key's text in the file and what the record holds after reading.
TEST_F(PreferencesTest, ValueFormsAndRanges)
{
    // The section name is in lower case on purpose: it is found without regard to case. Each row
    // below checks one key, and a refused value falls back to that key's default without touching
    // the others.
    Put("[tarko]\n"
        "UseScratchFile=  No \n"   // blanks removed: false
        "KillScratchFile=maybe\n"  // malformed bool: default true
        "MakeModelBackup=YES\n"
        "UndoLevels=1 0\n"  // blanks removed: 10 read as 10
        "LowDisk=ten\n"     // malformed int: default 10
        "TimedSaveTime=+12\n"
        "TimedSaveCmds=12.0\n"         // not a whole integer: default 25
        "CacheBlocksPerPage=0\n"       // below 1..100: default 1
        "MaxCachePages=-5\n"           // neither -100..-10 nor 1..15000: default
        "MaxCacheLabel=99999999999\n"  // overflow: default
        "ScrollBufferLines=2\n"        // below the window lines (MWinHeight 3): default
        "RecentFiles=9\n"
        "PosCmdbar=4\n"
        "DefAnalysis=11\n"  // not in the analysis-type list: default 1
        "NeuDig=32\n"
        "GeomEngine=7\n"      // any value means "no engine": kept
        "DeltaAngle=1.5-3\n"  // Fortran exponent
        "ViewDynSpd=2.5D1\n"
        "AspectRatio=1e40\n"     // beyond 9.99e30: default
        "AMMGeomScale=0\n"       // below 1e-15: default
        "GeomLoadTriFact=1.5\n"  // above 1: default
        "GeomLoadQuadFact=0.25\n"
        "IsometricName=Very long view name\n"
        "MWinFontFace=Courier New\n"
        "ColorNode=30589\n"
        "ColorElem=7\n"
        "PaletteLib=/opt/pal/my.pal\n");
    const PreferencesRecord& p = Read();
    EXPECT_FALSE(p.UseScratchFile);
    EXPECT_TRUE(p.KillScratchFile);
    EXPECT_TRUE(p.MakeModelBackup);
    EXPECT_EQ(p.UndoLevels, 10);
    EXPECT_EQ(p.LowDisk, 10);
    EXPECT_EQ(p.TimedSaveTime, 12);
    EXPECT_EQ(p.TimedSaveCmds, 25);
    EXPECT_EQ(p.CacheBlocksPerPage, 1);
    EXPECT_EQ(p.MaxCachePages, 5000);
    EXPECT_EQ(p.MaxCacheLabel, 1000000);
    EXPECT_EQ(p.ScrollBufferLines, 2000);
    EXPECT_EQ(p.RecentFiles, 9);
    EXPECT_EQ(p.PosCmdbar, 3);
    EXPECT_EQ(p.DefAnalysis, 1);
    EXPECT_EQ(p.NeuDig, 32);
    EXPECT_EQ(p.GeomEngine, 7);
    // An exponent may lack its letter: 1.5-3 is 1.5 * 10^-3 = 0.0015.
    EXPECT_DOUBLE_EQ(p.DeltaAngle, 0.0015);
    // D works as the exponent letter: 2.5D1 is 2.5 * 10 = 25.
    EXPECT_DOUBLE_EQ(p.ViewDynSpd, 25.0);
    EXPECT_DOUBLE_EQ(p.AspectRatio, 1.0);
    EXPECT_DOUBLE_EQ(p.AMMGeomScale, 39.37);
    EXPECT_EQ(p.GeomLoadTriFact, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(p.GeomLoadQuadFact, 0.25);
    // Eleven characters and the terminator fill the field.
    EXPECT_STREQ(p.IsometricName, "Very long v");  // cut to the 12-byte field
    EXPECT_STREQ(p.MWinFontFace, "Courier New");
    // 30589 is refused, so the default 46 stays, while the 7 on the next key is taken.
    EXPECT_EQ(p.EntityColors[7], 46);
    EXPECT_EQ(p.EntityColors[8], 7);
    EXPECT_STREQ(p.PaletteLib, "/opt/pal/my.pal");
}

TEST_F(PreferencesTest, AcceptedCacheAndScrollBounds)
{
    // Values on and just past the edges of the two accepted ranges, -100 to -10 and 1 to 15000.
    // Those outside, 0 included, give the default 5000 and are not moved to the nearest bound.
    struct Case {
        const char* text;
        int32_t maxCachePages;
    } cases[] = {{"-10", -10}, {"-100", -100}, {"-101", 5000}, {"15000", 15000}, {"15001", 5000}, {"0", 5000}};
    for (const Case& c : cases) {
        Put(std::string("[TARKO]\nMaxCachePages=") + c.text + "\nMWinHeight=40\nScrollBufferLines=40\n");
        const PreferencesRecord& p = Read();
        EXPECT_EQ(p.MaxCachePages, c.maxCachePages) << c.text;
        // Equal to the 40 window lines, so the lower bound itself is accepted.
        EXPECT_EQ(p.ScrollBufferLines, 40);
    }
}

TEST_F(PreferencesTest, CommandLineLinesAreTheDefaultHeight)
{
    // The count from the command line replaces the built-in default of 3, but a key in the file
    // still wins over it, as the second read shows.
    Pref_SetCommandLineLines(6);
    EXPECT_EQ(Read().MWinHeight, 6);
    Put("[TARKO]\nMWinHeight=4\n");
    EXPECT_EQ(Read().MWinHeight, 4);
}

TEST_F(PreferencesTest, KeyDefOnlyListedLetters)
{
    // The first letter of a key picks the case, l for lower and u for upper, and the second is the
    // shortcut's letter: la is KeyDefLower[0], uz is KeyDefUpper[25]. The malformed lb leaves its
    // entry at 0.
    Put("[KeyDef]\nla=5\nuz=1024\nlb=junk\n");
    const PreferencesRecord& p = Read();
    EXPECT_EQ(p.KeyDefLower[0], 5);
    EXPECT_EQ(p.KeyDefUpper[25], 1024);
    int32_t others = 0;
    // Adds up every entry except the two set above.
    for (int32_t i = 0; i < 26; ++i) others += (i == 0 ? 0 : p.KeyDefLower[i]) + (i == 25 ? 0 : p.KeyDefUpper[i]);
    EXPECT_EQ(others, 0);
}

TEST_F(PreferencesTest, LocatesTheFileWithoutRegardToCase)
{
    Put("[Tarko]\nUndoLevels=42\n", "tarko.ini");
    fs::current_path(dir_);
    // SetUp named TARKO.INI, which is not there. The call has to find tarko.ini in the current
    // folder and take over its real spelling as the path.
    Pref_ReadAll(true, true);
    EXPECT_EQ(fs::path(Pref_IniPath()), dir_ / "tarko.ini");
    EXPECT_EQ(Pref_Record().UndoLevels, 42);
}

// With no file in the current folder or along PATH, the file lives in the user's configuration
// folder ($XDG_CONFIG_HOME/tarko, else ~/.config/tarko, made when missing), never beside the program.
TEST_F(PreferencesTest, NoFileAnywhereNamesOneInTheUsersConfigurationFolder)
{
    fs::current_path(dir_);
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies are needed because setenv may invalidate the pointers getenv returned. From here on
    // the old pointers serve only to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    // The outcome relies on no folder along PATH holding a TARKO.INI, as that one would be found
    // first.
    setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
    Pref_LocateIniFile();
    EXPECT_EQ(fs::path(Pref_IniPath()), dir_ / "cfg" / "tarko" / "TARKO.INI");
    EXPECT_TRUE(fs::is_directory(dir_ / "cfg" / "tarko"));
    // Locating the file makes only the folder; the first write creates the file in it.
    EXPECT_TRUE(Pref_WriteString(IDS_KEY_UndoLevels, "7"));
    EXPECT_TRUE(fs::exists(dir_ / "cfg" / "tarko" / "TARKO.INI"));
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    Pref_LocateIniFile();
    EXPECT_EQ(fs::path(Pref_IniPath()), dir_ / "home" / ".config" / "tarko" / "TARKO.INI");
    // The variable was unset above, so when it did not exist before there is nothing more to do.
    if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

TEST_F(PreferencesTest, StringKeysOfEachSection)
{
    Put("[TARKO]\nAutoPlayFile=start.prg\nDiskUndo=\n[USER]\nSolStatic=SOL 101\n[TARKOPG]\nPgSpHFName=Mono\n");
    char buf[PREF_VALUE_SIZE];
    EXPECT_TRUE(Pref_GetString(IDS_KEY_AutoPlayFile, buf, sizeof buf));
    EXPECT_STREQ(buf, "start.prg");
    EXPECT_FALSE(Pref_GetString(IDS_KEY_DiskUndo, buf, sizeof buf));  // empty counts as absent
    EXPECT_TRUE(Pref_GetUserString(IDS_KEY_SolStatic, buf));
    EXPECT_STREQ(buf, "SOL 101");
    EXPECT_FALSE(Pref_GetUserString(IDS_KEY_NasDiag, buf));
    EXPECT_TRUE(Pref_GetPageString(IDS_KEY_PgSpHFName, buf, sizeof buf));
    EXPECT_STREQ(buf, "Mono");

    ASSERT_TRUE(Pref_WriteString(IDS_KEY_DiskUndo, "/var/tmp/undo"));
    // The new value takes the place of the empty one, and the key before it is untouched.
    EXPECT_EQ(PythonSection("TARKO"), "AutoPlayFile=start.prg;DiskUndo=/var/tmp/undo");
}

TEST_F(PreferencesTest, PageSetupWritesOnlyChangedValues)
{
    Put("[TARKOPG]\nPgSpTopMg=3\n[Other]\nx=1\n");
    PageSetupSettings page;
    // With the last flag false the file is not consulted, so the top margin is the default 1 and
    // not the 3 in the file.
    Pref_ReadPageSetup(&page, true, false);
    EXPECT_FLOAT_EQ(page.PgSpTopMg, 1.0f);
    EXPECT_STREQ(page.PgSpTxName, "Courier");
    ASSERT_TRUE(Pref_WritePageSetup(&page));
    // Every value equals its default, so the PgSpTopMg line is removed, and the section goes with
    // its last key.
    EXPECT_EQ(PythonSection("TARKOPG"), "<no section>");
    EXPECT_EQ(PythonSection("Other"), "x=1");

    page.PgSpLftMg = 1.25f;
    page.PrintRndrScale = 0.1f;
    page.PgSpHorzAlign = 2;
    page.PrintMonochrome = true;
    // %%s puts a plain %s in the header. It must reach the file and come back as text, not be used
    // as a format.
    std::snprintf(page.PgSpHeader, sizeof page.PgSpHeader, "Model %%s");
    ASSERT_TRUE(Pref_WritePageSetup(&page));
    // The keys follow the writer's order and not the order of the assignments above. The float
    // 0.1f is written as 0.1, without the digits that widening it to double would show.
    EXPECT_EQ(PythonSection("TARKOPG"),
              "PgSpHeader=Model %s;PgSpLftMg=1.25;PgSpHorzAlign=2;PrintMonochrome=1;PrintRndrScale=0.1");

    PageSetupSettings back;
    Pref_ReadPageSetup(&back, true, true);
    // All bytes are compared, padding and the unused ends of text fields included, and back starts
    // uninitialised. Reading therefore has to fill the whole structure the same way each time.
    EXPECT_EQ(std::memcmp(&back, &page, sizeof page), 0);
}

TEST_F(PreferencesTest, HeldFileIsReportedAndLeftAlone)
{
    fs::create_directories(path_);  // something that cannot be written as a file
    PageSetupSettings page;
    Pref_ReadPageSetup(&page, true, false);
    page.PgSpTxSize = 9;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Pref_WritePageSetup(&page));
    EXPECT_FALSE(Pref_AddRecentFile("/m/a.mod"));
    // Puts the defaults back, so that the record differs from them in UndoLevels alone when the
    // write is tried.
    Pref_ReadAll(true, false);
    Pref_Record().UndoLevels = 20;
    EXPECT_FALSE(Pref_WriteAll());
    EXPECT_EQ(Pref_Record().UndoLevels, 20);  // kept in memory for the session
    std::string out = testing::internal::GetCapturedStdout();
    // Captured only to end the capture; the report is expected on standard output.
    testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Unable to acces the TARKO.INI file at this time - it is locked by another application."),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(PreferencesTest, RecentFilesMoveToTheFront)
{
    for (const char* f : {"/m/a.mod", "/m/b.mod", "/m/c.mod"}) ASSERT_TRUE(Pref_AddRecentFile(f));
    // All nine slots are written, the unused ones as empty values. The newest name is in slot 1.
    EXPECT_EQ(PythonSection("Files"), "1=/m/c.mod;2=/m/b.mod;3=/m/a.mod;4=;5=;6=;7=;8=;9=");
    ASSERT_TRUE(Pref_AddRecentFile("/m/b.mod"));  // second becomes first, first moves down
    ASSERT_TRUE(Pref_AddRecentFile("/m/b.mod"));  // first stays
    char buf[PREF_VALUE_SIZE];
    const char* want[] = {"/m/b.mod", "/m/c.mod", "/m/a.mod"};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Pref_GetRecentFile(i + 1, buf));
        EXPECT_STREQ(buf, want[i]);
    }
    // Slot 4 exists but is empty, which counts as no file; 10 is past the last slot.
    EXPECT_FALSE(Pref_GetRecentFile(4, buf));
    EXPECT_FALSE(Pref_GetRecentFile(10, buf));

    // Nine new names fill every slot: n8 ends in slot 1 and n0 in slot 9, and the three older
    // names are pushed out.
    for (int32_t i = 0; i < 9; ++i) ASSERT_TRUE(Pref_AddRecentFile(("/m/n" + std::to_string(i) + ".mod").c_str()));
    EXPECT_TRUE(Pref_GetRecentFile(9, buf));
    EXPECT_STREQ(buf, "/m/n0.mod");  // the oldest entries dropped off the end
}

}  // namespace

TEST_F(PreferencesTest, SavingWritesOnlyValuesThatDifferFromTheirDefaults)
{
    Put("[TARKO]\nUndoLevels=30\nColorNode=7\n[KeyDef]\nla=1024\nuz=1005\n[Files]\n1=/m/a.mod\n");
    Pref_SetIniPath(path_.c_str());
    Pref_ReadAll(true, false);  // every default, KeyDef as it is
    ASSERT_EQ(Pref_Record().KeyDefLower[0], 1024);
    Pref_Record().KeyDefLower[0] = 0;  // a deleted shortcut
    ASSERT_TRUE(Pref_WriteAll());
    // The record holds defaults while the file still has UndoLevels=30 and ColorNode=7. Saving has
    // to delete such leftover keys, not merely skip them.
    EXPECT_EQ(PythonSection("TARKO"), "<no section>");
    // The entry set to 0 loses its key, while uz, unchanged in the record, stays.
    EXPECT_EQ(PythonSection("KeyDef"), "uz=1005");
    EXPECT_EQ(PythonSection("Files"), "1=/m/a.mod");  // other sections are left alone

    // Changed values go out in the write-back order (NeuVer before NeuDig, ThermOnly among the
    // database keys), reals in their short form, and come back the same after a restart.
    PreferencesRecord& p = Pref_Record();
    p.UndoLevels = 20;
    p.NeuDig = 12;
    p.NeuVer = 6.0;
    p.ThermOnly = 1;
    p.SkipCom = true;
    p.GeomLoadTriFact = 0.25;
    std::snprintf(p.MaterialLib, sizeof p.MaterialLib, "%s", "my mats.zub");
    // 0 is a colour value like the others here: it differs from the default 20499 and so is
    // written.
    p.EntityColors[14] = 0;
    p.KeyDefUpper[1] = 2001;
    // A copy, because p refers to the live record, which Read overwrites below.
    PreferencesRecord written = p;
    ASSERT_TRUE(Pref_WriteAll());
    // The short form of 6.0 is "6.", with the point kept but no digits after it.
    EXPECT_EQ(PythonSection("TARKO"), "NeuVer=6.;NeuDig=12;UndoLevels=20;ThermOnly=1;SkipCom=1;MaterialLib=my mats.zub;"
                                      "GeomLoadTriFact=0.25;ColorContact=0");
    // The new ub comes out ahead of uz, which was in the file before it.
    EXPECT_EQ(PythonSection("KeyDef"), "ub=2001;uz=1005");
    const PreferencesRecord& back = Read();
    EXPECT_EQ(std::memcmp(&back, &written, sizeof written), 0);
}

TEST_F(PreferencesTest, ResetAllForgetsTheSectionButKeepsShortcuts)
{
    Put("[TARKO]\nUndoLevels=30\n[KeyDef]\nlq=1024\n");
    // Brings 30 into the record, so the check after the reset shows that memory changes as well as
    // the file.
    Read();
    ASSERT_EQ(Pref_Record().UndoLevels, 30);
    Pref_ResetAll();
    EXPECT_EQ(Pref_Record().UndoLevels, 10);
    EXPECT_EQ(Pref_Record().KeyDefLower['q' - 'a'], 1024);
    EXPECT_EQ(PythonSection("TARKO"), "<no section>");
    EXPECT_EQ(PythonSection("KeyDef"), "lq=1024");
}

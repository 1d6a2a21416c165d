// File, Preferences played from a program file by the built program: a changed page is saved to
// TARKO.INI with only its non-default value, a cancelled page changes nothing, and the next run
// starts with the saved value.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/startup/startup_helpers.h"
#include "tests/support/tarko_child.h"

namespace {

std::string PreferencesRunReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// configparser's view of one section of the file: "key=value" pairs joined by ';'.
std::string PythonSection(const std::string& ini, const std::string& section)
{
    const std::string cmd =
        "/usr/bin/python3 -c \"import configparser,sys; p=configparser.RawConfigParser(strict=True); "
        "p.optionxform=str; p.read(sys.argv[1], encoding='latin-1'); "
        "print(';'.join('%s=%s' % kv for kv in p.items(sys.argv[2])) if p.has_section(sys.argv[2]) "
        "else '<no section>')\" '" +
        ini + "' '" + section + "' 2>&1";
    std::string result;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[1024];
        while (fgets(buf, sizeof buf, p) != nullptr) result += buf;
        pclose(p);
    }
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}

}  // namespace

TEST(PreferencesRun, SavedPreferencesHoldOnlyChangedValuesAndComeBack)
{
    TempFolder dir;
    const std::string ini = dir.File("TARKO.INI");
    WriteTextFile(ini, "[TARKO]\nColorNode=46\n[KeyDef]\nlq=1024\n");
    // Messages page: window lines typed, then Cancel; Database page: undo levels 20, OK; save: Yes.
    WriteTextFile(dir.File("prefs.prg"),
                  "{FF}<A-M><@11401>7<Esc><A-D><@11404>20<OK><OK>\r\n#OPT(Y)\r\n#ECHO(saved)\r\n");
    TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "prefs.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("saved"), std::string::npos) << run.out;
    EXPECT_EQ(PythonSection(ini, "TARKO"), "UndoLevels=20") << PreferencesRunReadText(ini);
    EXPECT_EQ(PythonSection(ini, "KeyDef"), "lq=1024");

    // The next run starts with 20: saved again unchanged, the value is still there.
    WriteTextFile(dir.File("again.prg"), "{FF}<OK>\r\n#OPT(Y)\r\n#ECHO(again)\r\n");
    run = RunTarko(dir.path, {"model.mod", "-P", "again.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(PythonSection(ini, "TARKO"), "UndoLevels=20") << PreferencesRunReadText(ini);
}

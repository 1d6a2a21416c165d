// The file utilities and the menu compiler, run as a user runs them: each byte rule against an
// outside judge of the same input, the shared frame's prompts and failures, and compiled menu
// files read back by the program's own reader and opened in the program's menu bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands/cmd_table.h"
#include "app/commands/cmd_user_menu.h"
#include "core/msg/message_output.h"
#include "core/util/menu_codec.h"
#include "platform/win/win_menu.h"
#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"
#include "utilities/menu_compile.h"

namespace {

std::string Program(const std::string& name) { return std::string(TARKO_BINARY_DIR) + "/utilities/" + name; }

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs a shell line in the folder (the judges, and programs fed on standard input).
TarkoRun Shell(const TempFolder& dir, const std::string& line)
{
    return RunBuiltProgram("/bin/sh", dir.path, {"-c", line});
}

// The body of a compiled menu file, restored, and its line count.
std::string RestoredBody(const std::string& file, int32_t* count)
{
    std::memcpy(count, file.data() + 4, 4);
    std::string body = file.substr(MENU_HEADER_SIZE);
    Menu_RestoreBytes(reinterpret_cast<uint8_t*>(body.data()), body.size());
    return body;
}

TEST(FileUtilities, ByteRulesAgreeWithTheirJudges)
{
    std::string noLf(200, 'x');
    for (size_t i = 0; i < noLf.size(); i++) noLf[i] = static_cast<char>('a' + i % 26);
    const char* fortccModel = "/usr/bin/python3 -c \"import sys\n"
                              "data = open(sys.argv[1], 'rb').read()\n"
                              "rule = {10: b'\\n ', 12: b'\\r\\n1'}\n"
                              "out = b''.join(rule.get(c, bytes([c])) for c in data)\n"
                              "sys.stdout.buffer.write(out)\" in.dat";
    const char* everyByte =
        "/usr/bin/python3 -c \"import sys\n"
        "sys.stdout.buffer.write(b''.join(bytes([c]) + b'\\n' for c in open('in.dat', 'rb').read()))\"";
    struct Case {
        const char* what;
        const char* program;
        std::string input;
        const char* length;  // fixrec's answer to its prompt
        const char* judge;   // a shell line printing what the output must be
    } cases[] = {
        {"records of 80 on 200 bytes: the 40-byte tail has no LF", "fixrec", noLf, "80", "fold -b -w 80 in.dat"},
        {"length 1: an LF after every byte", "fixrec", "ab\ncd", "1", everyByte},
        {"length 0: below 1, an LF after every byte", "fixrec", "ab\ncd", "0", everyByte},
        {"a negative length: an LF after every byte", "fixrec", "ab\ncd", "-5", everyByte},
        {"a hexadecimal length", "fixrec", noLf, "0x50", "fold -b -w 80 in.dat"},
        {"CR ends", "crlfconv", "one\rtwo\rthree", nullptr, "perl -pe 's/\\r/\\r\\n/g' in.dat"},
        {"CR LF ends become CR LF LF", "crlfconv", "one\r\ntwo\r\n", nullptr, "perl -pe 's/\\r/\\r\\n/g' in.dat"},
        {"form feeds and lines; a trailing LF ends with one blank", "fortcc", "title\nline 1\fpage 2\nend\n", nullptr,
         fortccModel},
        {"an empty file", "fortcc", "", nullptr, fortccModel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        Write(dir.File("in.dat"), c.input);
        const std::string feed = c.length != nullptr ? std::string("printf '%s\\n' ") + c.length + " | " : "";
        const TarkoRun run = Shell(dir, feed + Program(c.program) + " in.dat out.dat");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("\nConverting in.dat -> To out.dat\n"), std::string::npos) << run.out;
        const TarkoRun judge = Shell(dir, c.judge);
        ASSERT_EQ(judge.status, 0) << judge.err;
        EXPECT_EQ(Bytes(dir.File("out.dat")), judge.out);
        // Readable and writable by its owner (the rest as the umask leaves it, tested below).
        const auto ownerRw = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
        EXPECT_EQ(std::filesystem::status(dir.File("out.dat")).permissions() & ownerRw, ownerRw);
    }
}

// The frame: prompts for what the arguments leave out, and exit code 99 with a line for every
// path it cannot use or answer it does not get.
TEST(FileUtilities, FramePromptsAndRefusals)
{
    TempFolder dir;
    Write(dir.File("in.dat"), "a\rb");
    // One argument: only the output is asked.
    TarkoRun run = Shell(dir, "printf 'out.dat\\n' | " + Program("crlfconv") + " in.dat");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("Original File : "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Output File : "), std::string::npos) << run.out;
    EXPECT_EQ(Bytes(dir.File("out.dat")), "a\r\nb");
    EXPECT_EQ(run.out.rfind("CR to CR-LF Converter Version 4.00\n", 0), 0u) << run.out;
    // A new output takes the user's umask, as the files of any other program do.
    for (const char* mask : {"022", "077"}) {
        SCOPED_TRACE(std::string("umask ") + mask);
        std::filesystem::remove(dir.File("masked.dat"));
        run = Shell(dir, std::string("umask ") + mask + " && " + Program("crlfconv") + " in.dat masked.dat");
        ASSERT_EQ(run.status, 0) << run.out;
        const auto perms = std::filesystem::status(dir.File("masked.dat")).permissions();
        EXPECT_EQ(perms, mask[1] == '2' ? std::filesystem::perms(0644) : std::filesystem::perms(0600));
    }

    struct Refusal {
        const char* what;
        std::string line;
        const char* says;
    } refusals[] = {
        {"a missing input", Program("fortcc") + " missing.dat out2.dat", "\nUnable to open file missing.dat\n"},
        {"an output that cannot be created", Program("fortcc") + " in.dat no/such/folder/out.dat",
         "\nUnable to create file no/such/folder/out.dat\n"},
        {"no answer at a prompt", ": > none.txt && " + Program("crlfconv") + " < none.txt", "No answer was given"},
        {"no record length", Program("fixrec") + " in.dat out2.dat < none.txt", "No answer was given"},
        {"a record length that is no number", "printf 'eighty\\n' | " + Program("fixrec") + " in.dat out2.dat",
         "The record length eighty is not a whole number"},
        {"the input as its own output", Program("crlfconv") + " in.dat ./in.dat", "is the input"},
        {"a record length past the largest", "printf '99999999999\\n' | " + Program("fixrec") + " in.dat out2.dat",
         "The record length 99999999999 is too large"},
        {"an input that is a folder", Program("fortcc") + " . out2.dat", ". is a folder"},
        {"an input that is a device", Program("crlfconv") + " zero.dev out2.dat", "zero.dev is a device, not a file"},
        {"an input past the size limit", "truncate -s 1073741825 big.dat && " + Program("fortcc") + " big.dat out2.dat",
         "is larger than 1073741824 bytes"},
        {"an output that is a folder", "mkdir -p sub && " + Program("fortcc") + " in.dat sub", "sub is a folder"},
    };
    // The device is the test's own node of the zero device.
    const bool zero = MakeOwnZeroDevice(dir.File("zero.dev"));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        if (r.line.find("zero.dev") != std::string::npos && !zero) {
            std::printf("[  SKIP    ] %s: this test may not make a device\n", r.what);
            continue;
        }
        run = Shell(dir, r.line);
        EXPECT_EQ(run.status, 99) << run.out;
        EXPECT_NE(run.out.find(r.says), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out2.dat")));
    }
    EXPECT_EQ(Bytes(dir.File("in.dat")), "a\rb");  // never truncated by being named as the output
}

// Kept lines as the body holds them: each followed by its NUL.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string body;
    for (const char* l : lines) body += std::string(l) + '\0';
    return body;
}

TEST(MenuCompiler, KeepsTrimmedLinesAndCountsEveryLine)
{
    struct Case {
        const char* what;
        std::string text;
        int32_t count;
        std::string body;
    } cases[] = {
        {"a blank middle line", "POPUP \"&Zap\"\n\nEND", 3, Lines({"POPUP \"&Zap\"", "END"})},
        {"blank-only lines dropped, inner blanks kept", "  MENUITEM  \"A b\", \"x.prg\" \t\r\n \t \nEND", 3,
         Lines({"MENUITEM  \"A b\", \"x.prg\"", "END"})},
        {"a trailing LF counts one more line", "END\n", 2, Lines({"END"})},
        {"an empty text", "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file, error;
        ASSERT_TRUE(Menu_CompileText(c.text, &file, &error)) << error;
        int32_t mark = 0, count = 0;
        std::memcpy(&mark, file.data(), 4);
        EXPECT_EQ(mark, 1);
        EXPECT_EQ(RestoredBody(file, &count), c.body);
        EXPECT_EQ(count, c.count);
    }
}

// What the program's reader would cut or refuse is refused by the compiler, naming the line, and
// no file is left behind.
TEST(MenuCompiler, RefusesWhatTheReaderCouldNotTakeAndWritesNothing)
{
    struct Case {
        const char* what;
        std::string text;
        const char* says;
        int status;  // 2: no text at all
    } cases[] = {
        {"a line beyond the reader's statement room", "POPUP \"&Z\"\nBEGIN\nMENUITEM \"" + std::string(360, 'w') + "\"",
         "line 3 is longer than 360 characters", 99},
        {"a command beyond the entry's room", "MENUITEM \"&Run\", \"" + std::string(260, 'c') + "\"",
         "the command of line 1 is longer than 259 characters", 99},
        {"a NUL inside a line", std::string("END\nMENU\0ITEM\n", 14), "line 2 holds a NUL byte", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        Write(dir.File("m.mnu"), c.text);
        const TarkoRun run = RunBuiltProgram(Program("menucomp"), dir.path, {"m.mnu", "oemm.zub"});
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.File("oemm.zub")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("oemm.zub.tmp")));
    }
}

const char* TOOLS_MENU = "POPUP \"&Zap\"\r\n"
                         "BEGIN\r\n"
                         "    MENUITEM \"&Hello\", \"hello.prg\"\r\n"
                         "    MENUITEM SEPARATOR\r\n"
                         "    POPUP \"&More\"\r\n"
                         "    BEGIN\r\n"
                         "        MENUITEM \"&Save\", \"!1006\"\r\n"
                         "    END\r\n"
                         "END\r\n";

// The compiled file, read by the program's reader: the popups and entries of the text.
TEST(MenuCompiler, CompiledFileLoadsIntoTheMenuBar)
{
    TempFolder dir;
    Write(dir.File("tools.mnu"), TOOLS_MENU);
    const TarkoRun run = RunBuiltProgram(Program("menucomp"), dir.path, {"tools.mnu", "oemtools.zub"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\nCompiling tools.mnu -> To oemtools.zub\n"), std::string::npos) << run.out;
    Msg_SetConsoleEcho(false);
    Cmd_UserMenuReset();
    HMENU bar = Win_CreateMenu();
    ASSERT_TRUE(Cmd_LoadUserMenuFile(bar, dir.File("oemtools.zub").c_str()));
    ASSERT_EQ(Cmd_UserEntryCount(), 2);
    EXPECT_STREQ(Cmd_UserEntryText(CMD_USER_MENU_FIRST), "hello.prg");
    EXPECT_STREQ(Cmd_UserEntryText(CMD_USER_MENU_FIRST + 1), "!1006");
    ASSERT_EQ(Win_GetMenuItemCount(bar), 1);
    char title[64] = {};
    Win_GetMenuString(bar, 0, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "&Zap");
    Win_DestroyMenu(bar);
    Cmd_FreeUserMenus();
}

// The compiled file beside the program: a program file opens the new popup from the keyboard and
// runs its entry, which plays another program file.
TEST(MenuCompiler, ProgramOpensTheCompiledPopupAndRunsItsEntry)
{
    TempFolder dir;
    Write(dir.File("tools.mnu"), TOOLS_MENU);
    ASSERT_EQ(RunBuiltProgram(Program("menucomp"), dir.path, {"tools.mnu", "oemtools.zub"}).status, 0);
    std::filesystem::create_directory(dir.File("bin"));
    // The program with the OpenGL module it loads at start, in a folder of their own.
    for (const char* file : {"tarko", "vitrel11.so"})
        std::filesystem::copy_file(std::string(TARKO_BINARY_DIR) + "/" + file, dir.File(std::string("bin/") + file));
    std::filesystem::copy_file(dir.File("oemtools.zub"), dir.File("bin/oemtools.zub"));
    Write(dir.File("hello.prg"), "#ECHO(hello from the user menu)\n");
    Write(dir.File("user_menu.prg"), "{ZH}\n");
    const TarkoRun run = RunBuiltProgram(dir.File("bin/tarko"), dir.path, {"-NOSPL", "m.mod", "-P", "user_menu.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("hello from the user menu"), std::string::npos) << run.out << run.err;
}

}  // namespace

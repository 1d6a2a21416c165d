// Message output: the flag words callers use, the 159-character limits, the console mirror,
// the history ring and temporary file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/settings.h"
#include "platform/win/win.h"

namespace fs = std::filesystem;

namespace {

class MessageOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Msg_Reset();
        Core_ResetSettings();
        dir_ =
            fs::temp_directory_path() / ("tarko_msg_" + std::to_string(getpid()) + "_" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        Msg_Reset();
        Core_ResetSettings();
        fs::remove_all(dir_);
    }
    // A ready history of the given capacity in the test's folder, console quiet.
    void Ready(int32_t capacity)
    {
        Msg_SetConsoleEcho(false);
        Core_Settings().ScrollBufferLines = capacity;
        std::snprintf(Core_Settings().DiskListBuff, sizeof Core_Settings().DiskListBuff, "%s", dir_.c_str());
        ASSERT_TRUE(Msg_CreateHistoryFile());
    }
    static std::string Line(int32_t line)
    {
        char buf[MSG_HISTORY_RECORD_SIZE];
        EXPECT_TRUE(Msg_ReadHistoryLine(line, buf));
        return buf;
    }
    static MessageHistoryRecord Record(int32_t line)
    {
        MessageHistoryRecord rec;
        EXPECT_TRUE(Msg_ReadHistoryRecord(line, &rec));
        return rec;
    }

    fs::path dir_;
};

TEST_F(MessageOutputTest, PrintFormatsFromTheStringTable)
{
    testing::internal::CaptureStdout();
    Msg_Print(0, 10004, "/tmp/a.dat", "No such file or directory");
    Msg_Print(MSGF_WARNING, 20001);
    Msg_Print(0, 999999);  // no such string: an empty line
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to Open File /tmp/a.dat: No such file or directory.\nTARKO\n\n");

    char buf[8] = "x";
    EXPECT_EQ(Msg_LoadString(424242, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(Msg_LoadString(20001, buf, 4), 3);
    EXPECT_STREQ(buf, "TAR");
}

// The flag words callers use: which show a box, which set the error flag, and the flag byte
// the line is stored with (colour bits + 1).
TEST_F(MessageOutputTest, FlagWords)
{
    Ready(20);
    struct Case {
        int32_t flags;
        bool box;
        bool error;
        uint8_t flagByte;
    } cases[] = {
        {0x140, true, true, 0x41},  {0x40, false, true, 0x41},  {0x20, false, false, 0x21},
        {0x10, false, false, 0x11}, {0x120, true, false, 0x21}, {0x240, true, true, 0x41},
        {0x100, true, false, 0x01}, {0x110, true, false, 0x11}, {0, false, false, 0x01},
    };
    int32_t line = 0;
    for (const Case& c : cases) {
        Msg_SetErrorOccurred(false);
        int32_t boxesBefore = Win_HeadlessAnswerCount();
        testing::internal::CaptureStderr();
        Msg_Print(c.flags, 10010, "f.dat", "reason");
        std::string err = testing::internal::GetCapturedStderr();
        ++line;
        EXPECT_EQ(Win_HeadlessAnswerCount() - boxesBefore, c.box ? 1 : 0) << std::hex << c.flags;
        EXPECT_EQ(err.find("\"TARKO\" (\"Error Reading File f.dat: reason.\")") != std::string::npos, c.box)
            << std::hex << c.flags << err;
        EXPECT_EQ(Msg_ErrorOccurred(), c.error) << std::hex << c.flags;
        MessageHistoryRecord rec = Record(line);
        EXPECT_EQ(rec.bytes[0], c.flagByte) << std::hex << c.flags;
        EXPECT_EQ(rec.bytes[1], std::strlen("Error Reading File f.dat: reason."));
        EXPECT_EQ(Msg_BoxCounter(), 0);
        EXPECT_FALSE(Msg_BoxOpen());
    }
    EXPECT_EQ(Msg_ErrorsPrinted(), 3);
}

// One rule for every print call: the class of a new line decides the run's count, the command's
// error flag (and so its "Errors have Occurred") and the run's status together.
TEST_F(MessageOutputTest, ClassOfALineDecidesCountFlagAndStatus)
{
    Ready(20);
    enum Call { PRINT, PRINT_ID, PRINT_TEXT };
    const struct {
        Call call;
        int32_t flags, msgId;
        MsgClass cls;  // MSGC_COUNT: the line is of no class (counts nothing)
    } cases[] = {
        {PRINT, MSGF_ERROR, 11287, MSGC_CHANGE},           // laminates given the default orientation
        {PRINT, MSGF_ERROR | MSGF_BOX, 10491, MSGC_CHANGE},
        {PRINT, MSGF_ERROR, 11286, MSGC_ERROR},            // plate offsets skipped: a loss
        {PRINT, MSGF_ERROR, 10947, MSGC_ERROR},            // interpolation element written as rigid
        {PRINT, MSGF_ERROR | MSGF_BOX, 10088, MSGC_COUNT},  // "Errors have Occurred" is no line of its own
        {PRINT, MSGF_ERROR, 10572, MSGC_ERROR},
        {PRINT, MSGF_WARNING, 10068, MSGC_NOTE},
        {PRINT, MSGF_ERROR | MSGF_NOTE, 13507, MSGC_CHANGE},
        {PRINT, MSGF_LOSS, 20210, MSGC_LOSS},               // shown in the error colour
        {PRINT, MSGF_REFUSAL | MSGF_BOX, 20210, MSGC_REFUSAL},
        {PRINT_ID, MSGF_ERROR | MSGF_NEWLINE, 0, MSGC_ERROR},
        {PRINT_ID, MSGF_ERROR | MSGF_NOTE, 0, MSGC_COUNT},  // a continued segment only colours its line
        {PRINT_TEXT, MSGF_ERROR | MSGF_NEWLINE, 0, MSGC_ERROR},
        {PRINT_TEXT, MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0, MSGC_CHANGE},
        {PRINT_TEXT, MSGF_LOSS | MSGF_NEWLINE, 0, MSGC_LOSS},
        {PRINT_TEXT, MSGF_REFUSAL | MSGF_NEWLINE, 0, MSGC_REFUSAL},
        {PRINT_TEXT, MSGF_ERROR, 0, MSGC_COUNT},
        {PRINT_TEXT, MSGF_ERROR | MSGF_NEWLINE | MSGF_REPAINT, 0, MSGC_COUNT},
        {PRINT_TEXT, MSGF_WARNING | MSGF_NEWLINE, 0, MSGC_NOTE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " " << std::hex << c.flags << std::dec << " " << c.msgId);
        Msg_Reset();
        Ready(20);
        if (c.call == PRINT_TEXT || c.call == PRINT_ID) Msg_PrintText(MSGF_NEWLINE, 0, "Element 3:");
        if (c.call == PRINT && c.msgId == MSG_PLAIN_TEXT) Msg_Print(c.flags, c.msgId, "x");
        else if (c.call == PRINT) Msg_Print(c.flags, c.msgId, 1L, "x");
        else if (c.call == PRINT_ID) Msg_PrintId(c.flags, 0, MSG_PLAIN_TEXT, "Skipping 2 Element(s): not written");
        else Msg_PrintText(c.flags, 0, "Skipping %d Element(s): not written", 2);
        const bool error = c.cls == MSGC_LOSS || c.cls == MSGC_REFUSAL || c.cls == MSGC_ERROR;
        for (int32_t k = 0; k < MSGC_COUNT; ++k)
            EXPECT_EQ(Msg_ClassCount(static_cast<MsgClass>(k)), (k == c.cls ? 1 : 0) + (k == MSGC_NOTE && c.call != PRINT))
                << k;
        EXPECT_EQ(Msg_ErrorsPrinted(), error ? 1 : 0);
        EXPECT_EQ(Msg_WarningsPrinted(), c.cls == MSGC_CHANGE ? 1 : 0);
        EXPECT_EQ(Msg_ErrorOccurred(), error);
        EXPECT_EQ(Msg_RunStatus(), error ? 2 : 0);
        EXPECT_EQ(Msg_ToolStatus(99), 99);
        EXPECT_EQ(Msg_ToolStatus(0), error ? 2 : 0);
    }
    // The text of a counted line is among the recent errors, whichever call printed it.
    const int32_t before = Msg_ErrorsPrinted();
    Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0, "Skipping the plies of %d Laminate Property(s)", 3);
    EXPECT_TRUE(Msg_ErrorSaidSince(before, "plies of 3"));
    // A loss or refusal is drawn in the error colour.
    EXPECT_EQ(Record(Msg_LineCount()).bytes[0], (MSGF_ERROR & 0xFF) + 1);
}

// A separate program's lines go to standard error with its name and are counted by the same rule.
TEST_F(MessageOutputTest, ToolLinesCountByTheirClass)
{
    const struct {
        MsgClass cls;
        int32_t status;
    } cases[] = {{MSGC_NOTE, 0}, {MSGC_CHANGE, 0}, {MSGC_LOSS, 2}, {MSGC_REFUSAL, 2}, {MSGC_ERROR, 2}};
    for (const auto& c : cases) {
        Msg_Reset();
        testing::internal::CaptureStderr();
        Msg_ToolLine(c.cls, "tool", "%d record(s) %s\x01", 3, "skipped");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: 3 record(s) skipped?\n");
        EXPECT_EQ(Msg_ToolStatus(0), c.status) << c.cls;
        // A plain failure after a refusal, loss or error it said ends 2; another code of its own stays.
        EXPECT_EQ(Msg_ToolStatus(1), c.status == 2 ? 2 : 1) << c.cls;
        EXPECT_EQ(Msg_ToolStatus(99), 99) << c.cls;
    }
}

TEST_F(MessageOutputTest, BoxKeepsBreaksLineDropsThem)
{
    Ready(20);
    testing::internal::CaptureStderr();
    Msg_Print(MSGF_ERROR | MSGF_BOX, 11263, "/no/such");
    std::string err = testing::internal::GetCapturedStderr();
    // The box keeps the break after the first sentence (its headless line names the box by its
    // first line); on the window line a blank stands between the sentences.
    EXPECT_NE(err.find("(\"Unable to access /no/such\")"), std::string::npos) << err;
    EXPECT_EQ(Line(1).substr(0, 40), "Unable to access /no/such Either this di");
    EXPECT_EQ(Msg_Capacity(), 20);
}

// A message longer than a history record goes on in the next records, broken at a blank where
// there is one and never cut; the console takes it whole.
TEST_F(MessageOutputTest, LongLinesGoOnInTheNextRecords)
{
    Ready(20);
    Msg_SetConsoleEcho(true);
    const std::string words = "Unable to Write to Model Scratch File /tmp/" + std::string(120, 'p') +
                              "/model.scratch: No space left on device. Nothing more is written to the model in "
                              "this session; the scratch file is kept.";
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {std::string(157, 'x'), {std::string(157, 'x')}},
        {std::string(158, 'x'), {std::string(157, 'x'), "x"}},
        {std::string(400, 'x'), {std::string(157, 'x'), std::string(157, 'x'), std::string(86, 'x')}},
        {std::string(150, 'a') + " " + std::string(20, 'b'), {std::string(150, 'a'), std::string(20, 'b')}},
        {"%" + std::string(199, 'y'), {"%" + std::string(156, 'y'), std::string(43, 'y')}},  // never a format
    };
    for (const Case& c : cases) {
        const int32_t first = Msg_LineCount() + 1;
        testing::internal::CaptureStdout();
        Msg_Print(0, MSG_PLAIN_TEXT, c.text.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text + "\n");
        ASSERT_EQ(Msg_LineCount() - first + 1, static_cast<int32_t>(c.lines.size())) << c.text.size();
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Line(first + static_cast<int32_t>(i)), c.lines[i]);
    }
    // The scratch-file message through a format of its own, and a text line: whole, every record in
    // the error colour, counted once.
    Msg_SetConsoleEcho(false);
    for (int pass = 0; pass < 2; ++pass) {
        const int32_t first = Msg_LineCount() + 1, errors = Msg_ErrorsPrinted();
        if (pass == 0) Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, words.c_str());
        else Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "%s", words.c_str());
        // Joined again at the blanks they broke at (the path has none: it is broken where it fills
        // its record).
        std::string joined;
        for (int32_t l = first; l <= Msg_LineCount(); ++l) {
            const std::string text = Line(l);
            EXPECT_LE(text.size(), 157u);
            joined += (l == first || joined.size() % 157 == 0 ? "" : " ") + text;
            EXPECT_EQ(Record(l).bytes[0], (MSGF_ERROR & 0xFF) + 1) << l;
        }
        EXPECT_EQ(joined, words);
        EXPECT_EQ(Line(Msg_LineCount()).substr(Line(Msg_LineCount()).size() - 25), "the scratch file is kept.");
        EXPECT_EQ(Msg_ErrorsPrinted() - errors, 1);
    }
}

// Bytes that are no text never reach a line: control bytes and broken UTF-8 become '?', whole
// UTF-8 stays, a tab is a blank, a line break in a text line opens the next line.
TEST_F(MessageOutputTest, BytesThatAreNoTextAreShownAsQuestionMarks)
{
    Ready(20);
    const struct {
        const char* in;
        const char* shown;  // by a numbered message, which drops tabs, as the text line's where null
        const char* shownByNumber = nullptr;
    } cases[] = {
        {"Bad line: \x01\x02" "ABC\x7f", "Bad line: ??ABC?"},
        {"Bad line: \xff\xfe\x80", "Bad line: ???"},
        {"Bad line: \xc3(", "Bad line: ?("},
        {"Datei \xc3\xa4" "nderung \xe2\x82\xac", "Datei \xc3\xa4" "nderung \xe2\x82\xac"},
        {"a\tb", "a b", "ab"},
        {"cut \xe2\x82", "cut ??"},
    };
    for (const auto& c : cases) {
        Msg_PrintText(MSGF_NEWLINE, 0, "%s", c.in);
        EXPECT_EQ(Line(Msg_LineCount()), c.shown);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, c.in);
        EXPECT_EQ(Line(Msg_LineCount()), c.shownByNumber ? c.shownByNumber : c.shown);
    }
    // A break in a text line opens the next line in the same colour; the line counts once.
    const int32_t errors = Msg_ErrorsPrinted(), first = Msg_LineCount() + 1;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "%d Node(s) turned\r\n    Nodes %d\n", 1, 11);
    EXPECT_EQ(Msg_LineCount(), first + 1);
    EXPECT_EQ(Line(first), "1 Node(s) turned");
    EXPECT_EQ(Line(first + 1), "    Nodes 11");
    EXPECT_EQ(Record(first + 1).bytes[0], (MSGF_ERROR & 0xFF) + 1);
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
}

TEST_F(MessageOutputTest, ContinuedLineKeepsSegmentsUpTo159Bytes)
{
    Ready(20);
    Msg_SetConsoleEcho(true);
    testing::internal::CaptureStdout();
    Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "Node %d", 7);
    Msg_PrintText(MSGF_ERROR, 0, ", x=%s", "1.5");
    Msg_Print(0, 20001);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Node 7, x=1.5\nTARKO\n");
    MessageHistoryRecord rec = Record(1);
    const uint8_t want[] = {0x11, 6, 'N', 'o', 'd', 'e', ' ', '7', 0x41, 7, ',', ' ', 'x', '=', '1', '.', '5', 0};
    // MSGF_NEWLINE's low byte is 0: the flag byte holds only the colour bits + 1.
    EXPECT_EQ(std::memcmp(rec.bytes, want, sizeof want), 0);
    EXPECT_EQ(Line(1), "Node 7, x=1.5");

    // Fill a line to its limit: 2 + 100, then 2 + 55 of a longer part, whose rest opens the next
    // line; a segment that finds its line full opens the next one too.
    Msg_SetConsoleEcho(false);
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", std::string(100, 'a').c_str());
    Msg_PrintText(0, 0, "%s", std::string(80, 'b').c_str());
    Msg_PrintText(MSGF_WARNING, 0, "%s", "ccc");
    rec = Record(3);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(rec.bytes)), 159u);
    EXPECT_EQ(rec.bytes[103], 55);
    EXPECT_EQ(Line(3), std::string(100, 'a') + std::string(55, 'b'));
    EXPECT_EQ(Line(4), std::string(25, 'b') + "ccc");

    Msg_PrintText(MSGF_NEWLINE, 0, "%s", std::string(155, 'd').c_str());
    Msg_PrintText(0, 0, "%s", "e");  // 157 bytes used: 2 left, too few for a segment
    EXPECT_EQ(Line(5), std::string(155, 'd'));
    EXPECT_EQ(Line(6), "e");
}

TEST_F(MessageOutputTest, RingWrapsAtScrollBufferLines)
{
    Ready(5);
    for (int32_t i = 1; i <= 7; ++i) Msg_PrintText(MSGF_NEWLINE, 0, "line %d", i);
    EXPECT_EQ(Msg_LineCount(), 7);
    EXPECT_EQ(Msg_BottomLine(), 7);
    EXPECT_EQ(Line(6), "line 6");
    EXPECT_EQ(Line(1), "line 6");  // line 6 took the record of line 1
    EXPECT_EQ(Line(7), "line 7");
    EXPECT_EQ(Line(3), "line 3");
    EXPECT_TRUE(Msg_CreateHistoryFileIn("", 50));  // the first file stays, with its capacity
    EXPECT_EQ(Msg_Capacity(), 5);
    EXPECT_EQ(Line(7), "line 7");
    int32_t first = 0, last = 0;
    Msg_SelectedRange(&first, &last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 7);
    Msg_SetSelection(6, 4);
    Msg_SelectedRange(&first, &last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 6);
    char buf[MSG_HISTORY_RECORD_SIZE];
    EXPECT_FALSE(Msg_ReadHistoryLine(-1, buf));
    EXPECT_STREQ(buf, "");

    // The file has no name left in its folder: the system removes it when it is closed.
    int32_t files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) files += e.path().filename().string().rfind("SC", 0) == 0;
    EXPECT_EQ(files, 0);
}

TEST_F(MessageOutputTest, NothingStoredBeforeReadyOrOnRepaint)
{
    testing::internal::CaptureStdout();
    Msg_Print(MSGF_ERROR, 20001);  // before the history exists: console only
    Msg_PrintText(MSGF_REPAINT | MSGF_NEWLINE, 2, "%s", "repaint");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "TARKO\n");
    EXPECT_TRUE(Msg_ErrorOccurred());
    EXPECT_FALSE(Msg_HistoryReady());

    Ready(4);
    Msg_PrintText(MSGF_REPAINT | MSGF_NEWLINE, 0, "%s", "repaint");
    EXPECT_EQ(Msg_LineCount(), 0);
    Msg_PrintText(MSGF_NEWLINE, 0, nullptr);
    EXPECT_EQ(Line(1), " ");

    Msg_Reset();
    Core_Settings().ScrollBufferLines = 0;  // no capacity: no file and no message
    EXPECT_FALSE(Msg_CreateHistoryFile());
    EXPECT_FALSE(Msg_HistoryReady());
}

TEST_F(MessageOutputTest, UnusableHistoryFolderFallsBackToTemp)
{
    std::snprintf(Core_Settings().DiskListBuff, sizeof Core_Settings().DiskListBuff, "%s/missing", dir_.c_str());
    int32_t boxes = Win_HeadlessAnswerCount();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Msg_CreateHistoryFile());
    testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    // The formatted text is printed whole, its line break a blank.
    std::string line = "Unable to access " + dir_.string() +
                       "/missing Either this directory does not exist or you do not have proper permissions. "
                       "Check the directory and your preferences.";
    EXPECT_EQ(out, line + "\n");
    EXPECT_EQ(Win_HeadlessAnswerCount(), boxes + 1);
    EXPECT_TRUE(Msg_HistoryReady());
}

TEST_F(MessageOutputTest, TempFileNames)
{
    char name[APP_MAX_PATH];
    uint32_t n = App_TempFileName(dir_.c_str(), "SCRATCH", 0, name);
    ASSERT_NE(n, 0u);
    char want[32];
    std::snprintf(want, sizeof want, "SCR%04X.TMP", n);
    EXPECT_EQ(fs::path(name), dir_ / want);
    EXPECT_TRUE(fs::exists(name));  // a picked number reserves its file
    uint32_t m = App_TempFileName(dir_.c_str(), "SCRATCH", 0, name);
    EXPECT_NE(m, n);

    EXPECT_EQ(App_TempFileName(dir_.c_str(), "LG", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(fs::path(name), dir_ / "LG1A2B.TMP");
    EXPECT_FALSE(fs::exists(name));  // a given number only forms the name

    // No folder: the system's temporary folder, without a message.
    testing::internal::CaptureStderr();
    EXPECT_NE(App_TempFileName("", "X", 7, name), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::path(name).is_absolute());

    EXPECT_EQ(App_EditionTitleId(0), 20001);
    EXPECT_EQ(App_EditionTitleId(1), 20423);
    EXPECT_EQ(App_EditionTitleId(2), 20001);
    EXPECT_EQ(App_EditionTitleId(77), 20001);
}

}  // namespace

// A temporary folder whose own name fits but whose file names would not (250 to 259 bytes) gives
// way to the system's folder, as a longer one does: the name is always made.
TEST_F(MessageOutputTest, TempFileNamesUnderALongTemporaryFolder)
{
    const char* was = std::getenv("TMPDIR");
    const std::string saved = was != nullptr ? was : "";
    for (size_t length : {200u, 249u, 250u, 255u, 259u, 260u}) {
        SCOPED_TRACE(length);
        std::string folder = dir_.string() + "/t";
        while (folder.size() < length) folder += "/x";
        folder.resize(length);
        if (folder.back() == '/') folder.back() = 'y';
        fs::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
        char name[APP_MAX_PATH] = "";
        const uint32_t n = App_TempFileName("", "SC", 0, name);
        EXPECT_NE(n, 0u);
        ASSERT_TRUE(fs::exists(name)) << name;
        EXPECT_LT(std::strlen(name), static_cast<size_t>(APP_MAX_PATH));
        fs::remove(name);
    }
    if (was != nullptr) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
}

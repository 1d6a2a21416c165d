// Listing sessions of the started shell: page checks, block headings at page breaks, the listing
// file, and listings printed as PNG pages with their header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/printing.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "platform/gdi/gdi.h"
#include "tests/support/shell_fixture.h"

namespace {

class Listing : public ShellTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("ShowStatusBar=0\n")); }
    static std::string NewestLine()
    {
        char line[MSG_HISTORY_RECORD_SIZE];
        Msg_ReadHistoryLine(Msg_LineCount(), line);
        return line;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

int g_headings = 0;
void Heading(int32_t first, int32_t second)
{
    g_headings++;
    Msg_PrintText(MSGF_NEWLINE, 0, "HEADING %d %d", first, second);
}

TEST_F(Listing, BlockLongerThanThePageIsRefused)
{
    List_Settings().pageLength = 60;
    List_SetDestination(LIST_TO_WINDOW);
    ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
    EXPECT_FALSE(List_PageCheck(Heading, 60, 0, 0));
    EXPECT_EQ(NewestLine(), "Page Length too short. Must be at least 61 lines.");
    EXPECT_TRUE(List_PageCheck(Heading, 59, 0, 0));
    List_End();
    // A block too long at the start: no session.
    EXPECT_FALSE(List_Begin(Heading, 70, 0, 0));
    EXPECT_FALSE(List_Active());
}

TEST_F(Listing, BlockThatDoesNotFitMovesUnderItsHeadingToTheNextPage)
{
    const std::string file = dir.File("blocks.lst");
    List_SetFileName(file.c_str());
    List_SetDestination(LIST_TO_FILE);
    List_Settings().pageLength = 10;
    const int32_t before = Msg_LineCount();
    g_headings = 0;
    ASSERT_TRUE(List_Begin(Heading, 2, 1, 2));  // fits: the heading at once
    EXPECT_EQ(g_headings, 1);
    for (int32_t i = 1; i <= 6; ++i) Msg_PrintText(MSGF_NEWLINE, 0, "row %d", i);
    // 7 lines used, 3 left: a block of 5 goes to the next page under its heading.
    ASSERT_TRUE(List_PageCheck(Heading, 5, 3, 4));
    for (int32_t i = 1; i <= 5; ++i) Msg_PrintText(MSGF_NEWLINE, 0, "block %d", i);
    List_End();
    EXPECT_EQ(g_headings, 2);
    // A listing to the file only leaves the history alone.
    EXPECT_EQ(Msg_LineCount(), before);

    std::vector<std::string> lines;
    std::string all = ReadFile(file), line;
    std::istringstream in(all);
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty() || line.back() != '\r') << "line ends CR LF";
        lines.push_back(line.substr(0, line.size() - 1));
    }
    // The file starts with the line end of its first new line.
    ASSERT_EQ(lines.size(), 18u) << all;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "HEADING 1 2");
    EXPECT_EQ(lines[7], "row 6");
    // Page 1 is lines 1..10 of the file: empty lines fill it.
    for (int32_t i = 8; i <= 10; ++i) EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[11], "HEADING 3 4");
    EXPECT_EQ(lines[12], "");  // the line that started the page
    EXPECT_EQ(lines[13], "block 1");
    EXPECT_EQ(lines[17], "block 5");
    // List_End's empty line: the line end after the last row.
    EXPECT_EQ(all.substr(all.size() - 9), "block 5\r\n");
}

TEST_F(Listing, FileThatCannotBeOpenedListsNothing)
{
    const std::string file = dir.File("no/such/folder/out.lst");
    List_SetFileName(file.c_str());
    List_SetDestination(LIST_TO_FILE | LIST_TO_WINDOW);
    const int32_t before = Msg_LineCount();
    EXPECT_FALSE(List_Begin(nullptr, 0, 0, 0));
    EXPECT_FALSE(List_Active());
    EXPECT_EQ(Msg_LineCount(), before + 1);
    EXPECT_EQ(NewestLine().rfind("Unable to Open File " + file + ":", 0), 0u) << NewestLine();
}

TEST_F(Listing, PrintedPagesCarryTheHeaderInsideItsRectangle)
{
    ListingSettings& ls = List_Settings();
    const std::string stem = dir.File("pages");
    std::snprintf(ls.outputFile, sizeof ls.outputFile, "%s", stem.c_str());
    std::snprintf(ls.header, sizeof ls.header, "%s", "Listing Header");
    ls.footer[0] = '\0';
    ls.pageLength = 0;
    List_SetDestination(LIST_TO_PRINTER);
    const int32_t before = Msg_LineCount();
    ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
    const int32_t perPage = ls.linesPerPage;
    ASSERT_GT(perPage, 10);
    ASSERT_LT(perPage, 130);
    // Where the header goes, measured like the job measures it.
    HDC dc = ls.printerDC;
    ASSERT_NE(dc, nullptr);
    SelectObject(dc, ls.pageFont);
    PrintPageLayout layout{};
    Print_ComputePageLayout(nullptr, nullptr, dc, true, &layout);
    SelectObject(dc, ls.textFont);
    ASSERT_LT(layout.header.top, layout.header.bottom);
    for (int32_t i = 1; i <= 130; ++i) Msg_PrintText(MSGF_NEWLINE, 0, "printed line %d", i);
    List_End();
    EXPECT_EQ(Msg_LineCount(), before);

    const int32_t lines = 130 + 1;  // and the empty line that ends the session
    const int32_t pages = (lines + perPage - 1) / perPage;
    int32_t found = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().rfind("pages-", 0) == 0) found++;
    EXPECT_EQ(found, pages);

    // Above the text rectangle, ink lies only inside the header rectangle, and it is there.
    char script[1024];
    std::snprintf(script, sizeof script,
                  "from PIL import Image\n"
                  "im = Image.open('%s-001.png').convert('RGB')\n"
                  "w, h = im.size\n"
                  "px = im.load()\n"
                  "inside = outside = 0\n"
                  "for y in range(0, %d):\n"
                  "  for x in range(w):\n"
                  "    if px[x, y] != (255, 255, 255):\n"
                  "      if %d <= x < %d and %d <= y < %d: inside += 1\n"
                  "      else: outside += 1\n"
                  "print(inside, outside)\n",
                  stem.c_str(), static_cast<int>(ls.textRect.top), static_cast<int>(layout.header.left),
                  static_cast<int>(layout.header.right), static_cast<int>(layout.header.top),
                  static_cast<int>(layout.header.bottom));
    TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {"-c", script});
    ASSERT_EQ(run.status, 0) << run.err;
    int inside = -1, outside = -1;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "%d %d", &inside, &outside), 2) << run.out;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(Listing, CancelInTheAbortDialogStopsTheWriter)
{
    ListingSettings& ls = List_Settings();
    std::snprintf(ls.outputFile, sizeof ls.outputFile, "%s", dir.File("cancelled").c_str());
    List_SetDestination(LIST_TO_PRINTER);
    ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
    EXPECT_FALSE(Win_IsWindowEnabled(App_MainWindow()));
    const HWND abortDialog = Print_AbortWindow();
    ASSERT_NE(abortDialog, 0u);
    EXPECT_FALSE(List_CheckAbort());
    Win_PostMessage(abortDialog, WM_COMMAND, IDCANCEL, 0);
    // The writer sees the waiting Cancel; the printer's next call is told to stop.
    EXPECT_TRUE(List_CheckAbort());
    EXPECT_EQ(Print_AbortProc(ls.printerDC, 0), 0);
    EXPECT_TRUE(ls.abortFlag);
    EXPECT_TRUE(List_CheckAbort());
    List_End();
    EXPECT_TRUE(Win_IsWindowEnabled(App_MainWindow()));
    EXPECT_EQ(Print_AbortWindow(), 0u);
}

TEST_F(Listing, UnwritablePrinterOutputEndsTheJob)
{
    ListingSettings& ls = List_Settings();
    std::snprintf(ls.outputFile, sizeof ls.outputFile, "%s", dir.File("missing/folder/pages").c_str());
    List_SetDestination(LIST_TO_PRINTER);
    EXPECT_FALSE(List_Begin(nullptr, 0, 0, 0));
    EXPECT_FALSE(List_Active());
    EXPECT_EQ(ls.printerDC, nullptr);
    EXPECT_EQ(NewestLine().rfind("Cannot Print.", 0), 0u) << NewestLine();
    EXPECT_TRUE(Win_IsWindowEnabled(App_MainWindow()));
}

}  // namespace

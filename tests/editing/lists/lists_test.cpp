// Node and element listings against listings written by hand from the line formats; the sort
// keys and the sorted walk; destinations, page headings, aborts and files that cannot be opened;
// the destination dialog's file choice; and an outside reader of the node table.
#include "tests/editing/lists/lists_fixture.h"

#include "core/util/file_util.h"
#include "editing/lists/cmd/lst_commands.h"

namespace {

TEST_F(ListsTest, NodeListingsMatchHandWrittenFiles)
{
    struct Case {
        int32_t csys;
        uint8_t key;
        bool ascending;
        const char* golden;
    } cases[] = {
        {-1, SORT_ID, true, "nodes_by_id.LST"},            // each node in its own definition system
        {3, SORT_X, false, "nodes_x_cyl_descending.LST"},  // radius in system 3, highest first
    };
    for (const Case& c : cases) {
        const std::string out = std::string("out_") + c.golden;
        ToFile(out);
        Options(c.csys, c.key, c.ascending);
        ChooseAll(DBT_NODE);
        Lst_ListNodes();
        SCOPED_TRACE(c.golden);
        ExpectSameLines(ReadWhole(File(out)), ReadWhole(ListsFixture(c.golden)));
        EXPECT_FALSE(List_Active());
    }
}

TEST_F(ListsTest, ElementListingMatchesHandWrittenFile)
{
    ToFile("elements.LST");
    Options(-1, SORT_ID, true);
    ChooseAll(DBT_ELEMENT);
    Lst_ListElements();
    ExpectSameLines(ReadWhole(File("elements.LST")), ReadWhole(ListsFixture("elements.LST")));
}

TEST_F(ListsTest, SortKeysAndWalkDirection)
{
    struct Case {
        const char* what;
        uint8_t key;
        bool ascending, absolute;
        std::vector<int32_t> want;
    } cases[] = {
        {"descending ID", SORT_ID, false, false, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // node 5 at X = -5 joins nodes 10 and 12 at X = 5 by absolute value; ties by ID
        {"absolute X", SORT_X, true, true, {1, 4, 6, 9, 13, 5, 10, 12, 2, 3, 7, 8, 11}},
        {"signed X", SORT_X, true, false, {5, 1, 4, 6, 9, 13, 10, 12, 2, 3, 7, 8, 11}},
        {"colour descending", SORT_COLOR, false, false, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"definition system", SORT_DEFINITION, true, false, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 4}},
    };
    for (const Case& c : cases) {
        ToFile("sorted.LST");
        std::filesystem::remove(File("sorted.LST"));
        Options(0, c.key, c.ascending, c.absolute);
        ChooseAll(DBT_NODE);
        Lst_ListNodes();
        EXPECT_EQ(NodeIds(ReadWhole(File("sorted.LST"))), c.want) << c.what;
    }
}

TEST_F(ListsTest, SelectionOrderFollowsTheEntries)
{
    ToFile("order.LST");
    Options(-1, SORT_SELECTION, true);
    ChooseEntries({{9, 0, 1}, {2, 6, 2}});
    Lst_ListNodes();
    EXPECT_EQ(NodeIds(ReadWhole(File("order.LST"))), (std::vector<int32_t>{9, 2, 4, 6}));
}

// Layers and colours are compared as integers: 16777216 and 16777217 are one 4-byte real.
TEST_F(ListsTest, LargeIntegerKeysKeepTheirOrder)
{
    for (int32_t id : {2, 3}) {
        NodeRecord n;
        ASSERT_TRUE(ReadRecord(DBT_NODE, id, &n));
        n.layer = id == 2 ? 16777217 : 16777216;
        ASSERT_TRUE(WriteRecord(DBT_NODE, 1, id, &n));
    }
    ToFile("layers.LST");
    Options(-1, SORT_LAYER, true);
    ChooseEntries({{2, 3, 1}});
    Lst_ListNodes();
    EXPECT_EQ(NodeIds(ReadWhole(File("layers.LST"))), (std::vector<int32_t>{3, 2}));
}

TEST_F(ListsTest, WindowOnlyAndFileOnly)
{
    Options(-1, SORT_ID, true);
    ChooseEntries({{1, 2, 1}});
    List_SetDestination(LIST_TO_WINDOW);
    List_SetFileName("");
    const int32_t before = Msg_LineCount();
    Lst_ListNodes();
    EXPECT_GE(Msg_LineCount() - before, 5);
    EXPECT_EQ(HistoryLine(before + 2).substr(0, 12), "     ID    D");
    EXPECT_EQ(HistoryLine(before + 4).substr(0, 9), "       1 ");

    ToFile("only.LST");
    const int32_t lines = Msg_LineCount();
    Lst_ListNodes();
    EXPECT_EQ(Msg_LineCount(), lines);  // nothing went to the window
    EXPECT_EQ(NodeIds(ReadWhole(File("only.LST"))), (std::vector<int32_t>{1, 2}));
    // A second listing is appended to the same file.
    Lst_ListNodes();
    EXPECT_EQ(NodeIds(ReadWhole(File("only.LST"))), (std::vector<int32_t>{1, 2, 1, 2}));
}

TEST_F(ListsTest, PageHeadingsRepeatEverySixtyLines)
{
    NodeRecord n;
    ASSERT_TRUE(ReadRecord(DBT_NODE, 2, &n));
    for (int32_t id = 100; id < 220; ++id) ASSERT_TRUE(WriteRecord(DBT_NODE, 1, id, &n));
    ToFile("pages.LST", LIST_TO_FILE, 60);
    Options(-1, SORT_ID, true);
    ChooseEntries({{100, 219, 1}});
    Lst_ListNodes();
    const std::vector<std::string> lines = SplitLines(ReadWhole(File("pages.LST")));
    std::vector<size_t> headings;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("     ID    Def CS", 0) == 0) headings.push_back(i);
    // The file opens with the line break before its first line, then the empty line that starts
    // the heading; every page holds 60 lines.
    EXPECT_EQ(headings, (std::vector<size_t>{2, 62, 122}));
    for (size_t h : headings) {
        EXPECT_EQ(lines[h - 1], "");
        EXPECT_EQ(lines[h + 1], std::string(108, '_'));
    }
    std::vector<int32_t> want;
    for (int32_t id = 100; id < 220; ++id) want.push_back(id);
    EXPECT_EQ(NodeIds(ReadWhole(File("pages.LST"))), want);
}

int g_polls = 0;
bool AbortOnThirdPoll() { return ++g_polls >= 3; }

TEST_F(ListsTest, AbortStopsTheWalkAndClosesTheFile)
{
    g_polls = 0;
    List_SetAbortHooks(nullptr, AbortOnThirdPoll);
    ToFile("abort.LST");
    Options(-1, SORT_ID, true);
    ChooseAll(DBT_NODE);
    Lst_ListNodes();
    EXPECT_FALSE(List_Active());
    EXPECT_EQ(NodeIds(ReadWhole(File("abort.LST"))), (std::vector<int32_t>{1, 2, 3}));
    // The file was closed: it can be removed and written anew by the next listing.
    List_SetAbortHooks(nullptr, nullptr);
    ASSERT_TRUE(std::filesystem::remove(File("abort.LST")));
    ChooseEntries({{5, 0, 1}});
    Lst_ListNodes();
    EXPECT_EQ(NodeIds(ReadWhole(File("abort.LST"))), (std::vector<int32_t>{5}));
}

TEST_F(ListsTest, FileThatCannotBeOpenedEndsTheListing)
{
    List_SetDestination(LIST_TO_FILE | LIST_TO_WINDOW);
    List_SetFileName(File("missing/folder/out.LST").c_str());
    Options(-1, SORT_ID, true);
    ChooseAll(DBT_NODE);
    const int32_t before = Msg_LineCount();
    Lst_ListNodes();
    EXPECT_FALSE(List_Active());
    const std::string last = HistoryLine(Msg_LineCount());
    EXPECT_EQ(last.rfind("Unable to Open File ", 0), 0u) << last;
    EXPECT_EQ(Msg_LineCount(), before + 1);  // the message and no listing
}

TEST_F(ListsTest, MissingAndDamagedRecordsPrintWhatTheyCan)
{
    // A node list entry that cannot be read leaves its column empty; a missing element prints
    // nothing; an unknown topology without node slots walks its node lists.
    int32_t row = 1;
    ASSERT_TRUE(Db_Delete(DBT_ID_TABLE, row, 50));
    ElementRecord e;
    ASSERT_TRUE(ReadRecord(DBT_ELEMENT, 6, &e));
    e.topology = 99;
    ASSERT_TRUE(WriteRecord(DBT_ELEMENT, 1, 6, &e));
    ToFile("damaged.LST");
    ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
    Lst_ElementBlock(1, 77);
    Lst_ElementBlock(1, 6);
    List_End();
    const std::vector<std::string> want = {
        "",
        "Element 6 - RIGID    ( Unknown )",
        "                    Color 124    Layer 1         AttachTo 0       ",
        std::string(" Master  7") + std::string(71, ' '),
    };
    EXPECT_EQ(SplitLines(ReadWhole(File("damaged.LST"))), want);
}

// The listing file chosen with overwrite is replaced only when the dialog ends with OK, and then
// only by the next listing, once written whole (the old file is kept until then); append keeps
// what it holds and adds the listing to it.
TEST_F(ListsTest, DestinationFileChoiceWaitsForOk)
{
    struct Case {
        char answer;   // to the overwrite question
        uint32_t end;  // key that ends the destination dialog
        bool kept;     // the old listing is still in the file after the next listing
    } cases[] = {{'Y', VK_ESCAPE, true}, {'Y', VK_RETURN, false}, {'N', VK_RETURN, true}};
    for (const Case& c : cases) {
        std::ofstream(File("old.lst")) << "earlier listing\n";
        List_SetDestination(LIST_TO_WINDOW);
        List_SetFileName("");
        WinNull_InputKeystroke('F', WINKEY_ALT);  // the File box
        WinNull_InputKeystroke('S', WINKEY_ALT);  // Select File...
        for (const char* p = "old"; *p; ++p) WinNull_InputKeystroke(static_cast<uint32_t>(*p - 32), 0);
        WinNull_InputChar('.');
        for (const char* p = "lst"; *p; ++p) WinNull_InputKeystroke(static_cast<uint32_t>(*p - 32), 0);
        WinNull_InputKeystroke(VK_RETURN, 0);
        WinNull_InputKeystroke(static_cast<uint32_t>(c.answer), 0);
        WinNull_InputKeystroke(c.end, 0);
        const intptr_t result = Lst_DestinationCmd(0);
        EXPECT_EQ(result, c.end == VK_RETURN ? IDOK : IDCANCEL) << c.answer;
        EXPECT_EQ(ReadWhole(File("old.lst")), "earlier listing\n") << c.answer << " " << c.end;
        if (c.end == VK_RETURN) {
            EXPECT_EQ(List_Destination(), LIST_TO_WINDOW | LIST_TO_FILE);
            EXPECT_NE(std::string(List_FileName()).find("old."), std::string::npos) << List_FileName();
            ASSERT_TRUE(List_Begin(nullptr, 0, 0, 0));
            Lst_ElementBlock(1, 6);
            List_End();
            const std::string now = ReadWhole(File("old.lst"));
            EXPECT_EQ(now.find("earlier listing") != std::string::npos, c.kept) << c.answer << "\n" << now;
            EXPECT_NE(now.find("Element 6"), std::string::npos) << c.answer << "\n" << now;
        } else {
            EXPECT_EQ(List_Destination(), LIST_TO_WINDOW);
        }
        std::filesystem::remove(File("old.lst"));
    }
}

TEST_F(ListsTest, DestinationPageLengthBounds)
{
    struct Case {
        const char* typed;
        bool accepted;
    } cases[] = {{"4", false}, {"5", true}, {"32767", true}, {"32768", false}};
    for (const Case& c : cases) {
        List_SetDestination(LIST_TO_WINDOW);
        List_Settings().pageLength = -1;
        WinNull_InputKeystroke('L', WINKEY_ALT);  // Lines
        WinNull_InputKeystroke(VK_TAB, 0);        // the length field
        for (const char* p = c.typed; *p; ++p) WinNull_InputKeystroke(static_cast<uint32_t>(*p), 0);
        WinNull_InputKeystroke(VK_RETURN, 0);
        if (!c.accepted) {
            WinNull_InputKeystroke(VK_RETURN, 0);  // the message box
            WinNull_InputKeystroke(VK_ESCAPE, 0);  // then Cancel
        }
        const intptr_t result = Lst_DestinationCmd(0);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.typed;
        EXPECT_EQ(List_Settings().pageLength, c.accepted ? std::atoi(c.typed) : -1) << c.typed;
    }
}

// python3 reads the node table and compares its coordinates with the node records.
TEST_F(ListsTest, OutsideReaderAgreesWithNodeRecords)
{
    ToFile("global.LST");
    Options(0, SORT_ID, true);
    ChooseAll(DBT_NODE);
    Lst_ListNodes();
    std::ofstream csv(File("nodes.csv"));
    csv.precision(17);
    for (int32_t id = 1; id <= 13; ++id) {
        NodeRecord n;
        ASSERT_TRUE(ReadRecord(DBT_NODE, id, &n));
        csv << id << "," << n.x << "," << n.y << "," << n.z << "\n";
    }
    csv.close();
    std::ofstream(File("check.py")) << R"PY(
import sys
ref = {}
for row in open(sys.argv[2]):
    i, x, y, z = row.split(",")
    ref[int(i)] = (float(x), float(y), float(z))
seen = 0
for line in open(sys.argv[1]):
    line = line.rstrip("\n")
    if len(line) < 60 or not line[:8].strip().isdigit():
        continue
    nid = int(line[:8])
    got = [float(line[26 + 13 * k:26 + 13 * k + 12]) for k in range(3)]
    for g, r in zip(got, ref[nid]):
        if abs(g - r) > 1e-6 * max(1.0, abs(r)):
            print("node", nid, got, ref[nid]); sys.exit(1)
    seen += 1
sys.exit(0 if seen == len(ref) else 2)
)PY";
    const std::string cmd = "/usr/bin/python3 " + File("check.py") + " " + File("global.LST") + " " + File("nodes.csv");
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace

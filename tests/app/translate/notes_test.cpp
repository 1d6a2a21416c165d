// Model notes and translation text (dialog 332) and model parameters (dialog 165): pieces in the
// database, a failed write that keeps the old text, the text in a deck, the checks of the
// parameters.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/model_notes.h"
#include "app/model_parameters.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "core/records/notes_record.h"
#include "core/settings.h"
#include "core/util/deck_output.h"
#include "platform/win/win_backend.h"
#include "translate_fixture.h"

namespace {

int32_t g_failId = 0;
bool FailingWrite(int32_t set, int32_t id, const void* record)
{
    if (id == g_failId) return false;
    int32_t rid = id;
    return Db_WriteBytes(DBT_NOTES, rid, const_cast<void*>(record), DB_ALL_RECORD, set);
}

std::vector<int32_t> PieceLengths(int32_t set)
{
    std::vector<int32_t> lengths;
    for (int32_t id = 1; id < 10; id++) {
        NotesRecord rec{};
        int32_t rid = id;
        if (Db_Read(rid, &rec, set)) lengths.push_back(rec.length);
    }
    return lengths;
}

std::string FieldText(HWND dlg)
{
    std::string text(10000, '\0');
    text.resize((size_t)Win_GetDlgItemText(dlg, 11401, text.data(), (int32_t)text.size()));
    return text;
}

class Notes : public TranslateTest {
protected:
    HWND dlg = 0;
    void SetUp() override
    {
        TranslateTest::SetUp();
        dlg = Open(332, App_NotesDlgProc);
        ASSERT_NE(dlg, 0u);
    }
    void TearDown() override
    {
        App_SetNotesWriteHook(nullptr);
        if (Win_IsWindow(dlg)) Win_DestroyWindow(dlg);
        TranslateTest::TearDown();
    }
    void ShowTranslation()
    {
        Win_CheckRadioButton(dlg, 14001, 14002, 14002);
        Win_SendMessage(dlg, WM_COMMAND, 14002, 0);
    }
    std::string Deck(const char* name)
    {
        const std::string path = dir.File(name);
        EXPECT_TRUE(OutFile_Open(path.c_str(), false));
        App_WriteModelNotes(OutFile_Printf);
        OutFile_Close();
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }
};

TEST_F(Notes, LongTextStoresInPiecesAndReloads)
{
    EXPECT_EQ(App_ShownNotesSet(), 1);
    ShowTranslation();
    EXPECT_EQ(App_ShownNotesSet(), 2);
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 13001)));
    std::string text;
    for (int32_t i = 0; i < 4000; i++) text.push_back((char)('a' + i % 26));
    Win_SetDlgItemText(dlg, 11401, text.c_str());
    ASSERT_EQ(FieldText(dlg).size(), 4000u);
    ASSERT_TRUE(App_StoreNotesText(dlg));
    EXPECT_EQ(PieceLengths(2), (std::vector<int32_t>{1960, 1960, 81}));
    EXPECT_TRUE(PieceLengths(1).empty());
    Win_SetDlgItemText(dlg, 11401, "");
    App_LoadNotesText(dlg);
    EXPECT_EQ(FieldText(dlg), text);
    // A text whose length with its NUL fills whole pieces ends with an empty piece.
    Win_SetDlgItemText(dlg, 11401, text.substr(0, 1959).c_str());
    ASSERT_TRUE(App_StoreNotesText(dlg));
    EXPECT_EQ(PieceLengths(2), (std::vector<int32_t>{1960, 0}));
    EXPECT_EQ(App_JoinNotes(2), text.substr(0, 1959));
}

TEST_F(Notes, FailedWriteKeepsTheOldText)
{
    Win_SetDlgItemText(dlg, 11401, "the old notes");
    ASSERT_TRUE(App_StoreNotesText(dlg));
    App_SetNotesWriteHook(FailingWrite);
    g_failId = 2;
    Win_SetDlgItemText(dlg, 11401, std::string(3000, 'n').c_str());
    EXPECT_FALSE(App_StoreNotesText(dlg));
    EXPECT_EQ(App_JoinNotes(1), "the old notes");
    EXPECT_EQ(Db_NextSet(0, DBT_NOTES, DB_SEEK_AT_OR_AFTER, 2), Db_NextSet(0, DBT_NOTES, DB_SEEK_AT_OR_AFTER, 99));
    // OK with the failing write leaves the dialog open.
    Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(Win_IsWindow(dlg));
    // Clearing the field asks first; No keeps the notes.
    App_SetNotesWriteHook(nullptr);
    Win_SetDlgItemText(dlg, 11401, "");
    WinNull_InputKeystroke('N', 0);
    EXPECT_TRUE(App_StoreNotesText(dlg));
    EXPECT_EQ(App_JoinNotes(1), "the old notes");
    WinNull_InputKeystroke('Y', 0);
    EXPECT_TRUE(App_StoreNotesText(dlg));
    EXPECT_TRUE(PieceLengths(1).empty());
}

TEST_F(Notes, DamagedPieceLengthsAreClamped)
{
    NotesRecord rec{};
    std::memset(rec.text, 'z', sizeof rec.text);
    rec.length = 100000;
    int32_t id = 1;
    ASSERT_TRUE(Db_Write(id, &rec, 2));
    rec.length = -5;
    id = 2;
    ASSERT_TRUE(Db_Write(id, &rec, 2));
    EXPECT_EQ(App_JoinNotes(2), std::string(1960, 'z'));
    Db_Header()->notesInDecks = 1;
    EXPECT_EQ(Deck("damaged.nas"), std::string(159, 'z') + "\r\n");
}

TEST_F(Notes, TranslationTextGoesIntoDecksWhenIncluded)
{
    ShowTranslation();
    const std::string line(200, 'L');
    Win_SetDlgItemText(dlg, 11401, (line + "\r\nSECOND\r\n").c_str());
    Win_CheckDlgButton(dlg, 13001, BST_UNCHECKED);
    ASSERT_TRUE(App_StoreNotesText(dlg));
    EXPECT_EQ(Db_Header()->notesInDecks, 0);
    EXPECT_EQ(Deck("off.nas"), "");
    Win_CheckDlgButton(dlg, 13001, BST_CHECKED);
    ASSERT_TRUE(App_StoreNotesText(dlg));
    EXPECT_EQ(Db_Header()->notesInDecks, 1);
    EXPECT_EQ(Deck("on.nas"), line.substr(0, 159) + "\r\nSECOND\r\n");
    // Back to the notes: the include box is off and disabled; the notes set is its own.
    Win_CheckRadioButton(dlg, 14001, 14002, 14001);
    Win_SendMessage(dlg, WM_COMMAND, 14001, 0);
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 13001)));
    EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 13001), BST_UNCHECKED);
    EXPECT_EQ(FieldText(dlg), "");
}

class Parameters : public TranslateTest {};

TEST_F(Parameters, ChecksAndStores)
{
    NodeRecord node{};
    int32_t nid = 5;
    ASSERT_TRUE(Db_Write(nid, &node, 1));
    HWND dlg = Open(165, App_ParametersDlgProc);
    ASSERT_NE(dlg, 0u);
    ASSERT_TRUE(App_StoreParameters(dlg, false));  // what the dialog shows passes
    struct Case {
        int32_t field;
        const char* text;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {11001, "2", "Specified Value 2 is not within Allowable Range ( 3 to 99999999 )."},
        {11008, "5", "5 Already Exists."},
        {10501, "30589", "Specified Value 30589 is not within Allowable Range ( 0 to 30588 )."},
        {11408, "0", "Specified Value 0 is not within Allowable Range ( 1 to 99999999 )."},
        {19508, "7", "7 Does Not Exist."},
        {19508, "0", nullptr},
        {10518, "0", "Specified Value 0 is not within Allowable Range ( 1 to 99999999 )."},
    };
    for (const Case& c : cases) {
        App_FillParameters(dlg);
        Win_SetDlgItemText(dlg, c.field, c.text);
        const int32_t before = Msg_LineCount();
        EXPECT_EQ(App_StoreParameters(dlg, true), c.message == nullptr) << c.field;
        if (c.message != nullptr) {
            EXPECT_TRUE(PrintedSince(before, c.message)) << c.message;
        }
    }
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 0);
    // A passing merge tolerance is kept although a later field is refused.
    App_FillParameters(dlg);
    Win_SetDlgItemText(dlg, 10519, "0.25");
    Win_SetDlgItemText(dlg, 19511, "12");
    EXPECT_FALSE(App_StoreParameters(dlg, true));
    EXPECT_DOUBLE_EQ(Core_Settings().MergeTolerance, 0.25);
    // Stored: next IDs, increments and the active layer (made when missing).
    App_FillParameters(dlg);
    Win_SetDlgItemText(dlg, 11008, "100");
    Win_SetDlgItemText(dlg, 11408, "10");
    Win_SetDlgItemText(dlg, 10518, "4");
    Win_SetDlgItemText(dlg, 19511, "0");
    ASSERT_TRUE(App_StoreParameters(dlg, true));
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_NODE], 100);
    EXPECT_EQ(Db_Header()->idIncrement[DBT_NODE], 10);
    EXPECT_EQ(Db_Header()->activeId[DBT_LAYER], 4);
    EXPECT_TRUE(Db_RecordExists(DBT_LAYER, 1, 4));
    EXPECT_EQ(App_ParameterRowType(4), DBT_VOLUME);
    EXPECT_EQ(App_ParameterRowType(17), 0);
    Win_DestroyWindow(dlg);
}

}  // namespace

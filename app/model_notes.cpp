// Model notes and translation text: dialog 332, the pieces in the database, and the copy of the
// translation text into decks.
#include "app/model_notes.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"
#include "core/records/notes_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits two texts in one dialog and keeps each as a run of limited-size pieces in its own notes
// set. App_LoadNotesText joins the pieces into the edit field and records the set in
// s_notes.shownSet; App_StoreNotesText later writes the field back to that recorded set, so a
// switch between the texts has to store before it loads. The deck writers use the same join, then
// split the text into lines and hand them to the caller's print function.
enum : int32_t {
    IDD_NOTES = 332,
    IDC_NOTES = 14001,
    IDC_TRANSLATION = 14002,
    IDC_TEXT = 11401,
    IDC_INCLUDE = 13001,
    MSG_CLEAR_NOTES = 15181,
};
constexpr size_t NOTES_LINE_MAX = 159;
constexpr int32_t NOTES_SCRATCH_FIRST = 3;  // sets 1 and 2 are the texts

struct NotesState {
    // 0 from the opening of the dialog until its first load; a store refuses any value below 1.
    int32_t shownSet;
    AppNotesWriteHook writeHook;
};
NotesState s_notes;

bool WritePiece(int32_t set, int32_t id, NotesRecord* rec)
{
    if (s_notes.writeHook != nullptr) return s_notes.writeHook(set, id, rec);
    int32_t rid = id;
    return Db_Write(rid, rec, set);
}

// The lines of a text: CRs removed, split at LF; a final empty line (after the last LF) is none.
template <typename Print> void ForEachLine(const std::string& text, Print print)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r') clean.push_back(c);
    // "A\r\n\nB\n" is cleaned to "A\n\nB\n" and prints "A", an empty line and "B"; at is then 5,
    // the size, so nothing follows the last LF. Without a final LF, end is the size and at passes
    // it, which also ends the loop.
    size_t at = 0;
    while (at < clean.size()) {
        size_t end = clean.find('\n', at);
        if (end == std::string::npos) end = clean.size();
        std::string line = clean.substr(at, end - at);
        // The rest of a long line is dropped, not carried over to a line of its own.
        if (line.size() > NOTES_LINE_MAX) line.resize(NOTES_LINE_MAX);
        print(line.c_str());
        at = end + 1;
    }
}

// The open test comes first, so the header is not consulted without a model.
bool IncludeInDecks() { return Model_IsOpen() && Db_Header()->notesInDecks != 0; }

}  // namespace

std::string App_JoinNotes(int32_t set)
{
    std::string text;
    // Starts at the first piece with ID 1 or higher and steps on from the last ID, so gaps in the
    // numbering do no harm; an ID outside the range ends the walk.
    for (int32_t id = Db_NextId(0, DBT_NOTES, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= 99999999;
         id = Db_NextId(0, DBT_NOTES, DB_SEEK_NEXT, set, id, 1)) {
        NotesRecord rec{};
        int32_t rid = id;
        if (!Db_Read(rid, &rec, set)) continue;
        // A damaged model may carry any length: never read past the piece.
        int32_t n = rec.length;
        if (n < 0) n = 0;
        if (n > NOTES_PIECE_CHARS) n = NOTES_PIECE_CHARS;
        text.append(rec.text, (size_t)n);
    }
    // The store writes the NUL as part of the text, so it arrives here inside the last characters
    // and is cut off with whatever follows it.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

void App_WriteModelNotes(int32_t (*print)(const char* format, ...))
{
    if (print == nullptr || !IncludeInDecks()) return;
    // The line goes in as an argument, not as the format, so a percent sign in the user's text
    // prints as it is.
    ForEachLine(App_JoinNotes(NOTES_SET_TRANSLATION), [print](const char* line) { print("%s\n", line); });
}

void App_WriteModelNotesLines(void (*printLine)(const char* line))
{
    if (printLine == nullptr || !IncludeInDecks()) return;
    ForEachLine(App_JoinNotes(NOTES_SET_TRANSLATION), printLine);
}

int32_t App_ShownNotesSet() { return s_notes.shownSet; }

void App_LoadNotesText(HWND dlg)
{
    // Recorded before the text is read, because the next store relies on it to know whose text the
    // field holds.
    s_notes.shownSet = Win_IsDlgButtonChecked(dlg, IDC_NOTES) == BST_CHECKED ? NOTES_SET_MODEL : NOTES_SET_TRANSLATION;
    Win_SetDlgItemText(dlg, IDC_TEXT, "");
    const std::string text = App_JoinNotes(s_notes.shownSet);
    if (!text.empty()) Win_SetDlgItemText(dlg, IDC_TEXT, text.c_str());
}

bool App_StoreNotesText(HWND dlg)
{
    // Taken from the last load and not from the radio buttons, which already show the new choice
    // when a switch stores the old text.
    const int32_t set = s_notes.shownSet;
    if (set < 1) return false;
    HWND edit = Win_GetDlgItem(dlg, IDC_TEXT);
    const int32_t length = edit != 0 ? (int32_t)Win_SendMessage(edit, WM_GETTEXTLENGTH, 0, 0) : 0;
    const int32_t total = length + 1;  // with the NUL
    // An empty field deletes the set only if it has a first piece and the question is answered
    // with 1. Any other answer keeps the stored text, and the function still goes on and returns
    // true.
    if (total == 1) {
        if (Db_RecordExists(DBT_NOTES, set, 1) && Msg_Ask(MB_YESNO, MSG_CLEAR_NOTES) == 1) Db_DeleteSet(DBT_NOTES, set);
    } else {
        std::vector<char> text((size_t)total, '\0');
        Win_GetWindowText(edit, text.data(), total);
        // The new pieces go into a free set first, so that a failed write leaves the old text.
        const int32_t scratch = Db_NextSet(1, DBT_NOTES, DB_SEEK_AT_OR_AFTER, NOTES_SCRATCH_FIRST);
        int32_t id = 1;
        // start may equal total: a total of exactly two pieces writes two full ones and a third of
        // length 0, which the join adds as nothing.
        for (int32_t start = 0; start <= total; start += NOTES_PIECE_CHARS) {
            NotesRecord rec{};
            rec.length = total - start < NOTES_PIECE_CHARS ? total - start : NOTES_PIECE_CHARS;
            std::memcpy(rec.text, text.data() + start, (size_t)rec.length);
            if (!WritePiece(scratch, id++, &rec)) {
                // Removes the pieces written so far; the shown set has not been touched yet at
                // this point.
                Db_DeleteSet(DBT_NOTES, scratch);
                return false;
            }
        }
        Db_DeleteSet(DBT_NOTES, set);
        const bool copied = Db_CopySet(DBT_NOTES, scratch, DBT_NOTES, set);
        Db_DeleteSet(DBT_NOTES, scratch);
        if (!copied) return false;
    }
    // The box is unchecked and disabled while the model notes are shown, so storing it from there
    // would clear the flag.
    if (set == NOTES_SET_TRANSLATION)
        Db_Header()->notesInDecks = Win_IsDlgButtonChecked(dlg, IDC_INCLUDE) == BST_CHECKED ? 1 : 0;
    Db_SetModified(true);
    return true;
}

intptr_t App_NotesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // Has to precede the load, which reads the checked button to choose the set.
        Win_CheckRadioButton(dlg, IDC_NOTES, IDC_TRANSLATION, IDC_NOTES);
        Dlg_Enable(dlg, IDC_INCLUDE, false);
        App_LoadNotesText(dlg);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_TEXT));
        // Zero tells Windows to leave the focus where the line above put it.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_NOTES || id == IDC_TRANSLATION) {
            // Store first: the load overwrites both the edit field and shownSet.
            App_StoreNotesText(dlg);
            App_LoadNotesText(dlg);
            const bool translation = s_notes.shownSet == NOTES_SET_TRANSLATION;
            Dlg_Enable(dlg, IDC_INCLUDE, translation);
            Win_CheckDlgButton(dlg, IDC_INCLUDE, translation && IncludeInDecks() ? BST_CHECKED : BST_UNCHECKED);
        } else if (id == IDOK) {
            if (App_StoreNotesText(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            // Discards only what is in the field now; a text stored by an earlier switch stays in
            // the model.
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t App_NotesCmd(HWND parent)
{
    s_notes.shownSet = 0;
    return Dlg_Modal(parent, IDD_NOTES, App_NotesDlgProc);
}

void App_SetNotesWriteHook(AppNotesWriteHook hook) { s_notes.writeHook = hook; }
void App_NotesReset() { s_notes = NotesState{}; }

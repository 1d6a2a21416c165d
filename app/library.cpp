// Library files: header, entry framing, the entry list and its search, and the safe deletion of
// one entry.
#include "app/library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/app_init.h"
#include "app/app_messages.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "entities/elements/elem_check.h"
#include "core/msg/message_strings.h"
#include "app/preferences.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "entities/materials/matl_messages.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "core/msg/message_ask.h"
#include "input/input_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "core/util/line_reader.h"

namespace {

constexpr int32_t LIB_MSG_DELETE_FAILED = 10266;
constexpr int32_t LIB_MSG_RENAME_FAILED = 10267;
// These are zero-based indexes into the line, so they must stay in step with the format string in
// Lib_FormatEntryTitle: 5 characters of "$COM ", 5 of sub-type, 5 of version and 5 blanks put the
// title at index 20.
constexpr int32_t LIB_TITLE_COLUMN = 20;    // the title starts in column 21
constexpr int32_t LIB_VERSION_COLUMN = 10;  // the version fills columns 11 to 15
constexpr int32_t LIB_VERSION_WIDTH = 5;

// The state that links opening a library, the selection dialog and the entry readers. OpenLibrary
// stores path and kind, the dialog stores selected, and the caller then works on g_Lib.path. The
// Library button may change path while the dialog runs, so take it from here after the dialog and
// not from an earlier copy.
struct LibState {
    bool failNextCopy;
    int32_t kind;
    // The list rows are numbered after this filter is applied, so whoever looks up a selected
    // number has to count with the same filter.
    int32_t filter;
    // The zero-based running number of an entry among those that pass the filter, not its index in
    // the list box; -1 for none.
    int32_t selected;
    double entryVersion;  // of the entry being read: its block is in that version's form
    char path[FILE_MAX_PATH];
    // Indexed by library kind and held by value. A kind must be below 64, which
    // Lib_SetBlockFunctions and Blocks both test.
    LibBlockFunctions blocks[64];
};
LibState g_Lib{};

// The word stands after the version in the header, so it takes part in the comparison of
// Lib_HeaderMatches: a material library is not accepted where a property library is wanted.
// Changing a word makes existing files of that kind unreadable.
const char* HeaderWord(int32_t kind)
{
    switch (kind) {
    case LIB_KIND_PALETTE: return "Palette";
    case LIB_KIND_CONVERSION: return "Conversion Factor";
    case LIB_KIND_CONTOUR_PALETTE: return "Contour Palette";
    default: return App_EntityTypeNameForFiles(kind);
    }
}

void TrimInPlace(std::string* s)
{
    // [a, b) is the part that is kept. For a string of blanks only, a runs up to b and the result
    // is empty.
    size_t a = 0, b = s->size();
    while (a < b && std::isspace(static_cast<unsigned char>((*s)[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>((*s)[b - 1]))) --b;
    *s = s->substr(a, b - a);
}

// The compared part of a header: from " Ver" on, trimmed; empty when there is none.
std::string VersionPart(const char* line)
{
    std::string s = line != nullptr ? line : "";
    // Trimming comes first, so a carriage return at the end of a line does not matter. It also
    // takes the leading blank of a line that starts with " Version", which then gives an empty
    // result.
    TrimInPlace(&s);
    const size_t at = s.find(" Ver");
    return at == std::string::npos ? std::string() : s.substr(at);
}

// A line shorter than four characters compares unequal, so blank lines need no test of their own.
bool IsTitleLine(const std::string& line) { return line.compare(0, 4, "$COM") == 0; }

// The lines of text, each with its own line end, so a copy keeps every byte.
std::vector<std::string> SplitKeepingEnds(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The end moves past the line feed so that it stays with its line; a last line without one
        // runs to the end of the text. "a\nb" gives "a\n" and "b", and joining the pieces gives
        // the text back.
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Only ENOENT counts as a free name. When stat fails for another reason, such as a directory that
// may not be searched, the name counts as taken and Lib_DeleteEntryFromFile tries the next one.
bool FileExistsOrBusy(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return true;
    return errno != ENOENT;
}

}  // namespace

void Lib_FormatHeader(char* out, int32_t size, int32_t kind, double version)
{
    if (out == nullptr || size <= 0) return;
    char caption[32] = "";
    Msg_LoadString(STR_PROGRAM_NAME, caption, sizeof caption);
    std::snprintf(out, static_cast<size_t>(size), "%s Version %G %s Library", caption, version, HeaderWord(kind));
}

void Lib_WriteHeader(int32_t kind)
{
    char header[LIB_HEADER_SIZE];
    Lib_FormatHeader(header, sizeof header, kind, LIB_VERSION);
    OutFile_Printf("%s\n", header);
}

bool Lib_HeaderMatches(const char* firstLine, int32_t kind)
{
    const std::string have = VersionPart(firstLine);
    // Ends the check for a null or empty line and for one without a version, before any expected
    // header is built.
    if (have.empty()) return false;
    char expected[LIB_HEADER_SIZE];
    Lib_FormatHeader(expected, sizeof expected, kind, LIB_VERSION);
    // A containment test, so text after the word "Library" does not matter. The kind's word
    // follows the number directly, which keeps version 4 from matching a 4.5 header.
    if (have.find(VersionPart(expected)) != std::string::npos) return true;
    const bool entityKind = kind == LIB_KIND_MATERIAL || kind == LIB_KIND_PROPERTY || kind == LIB_KIND_VIEW ||
                            kind == LIB_KIND_OUTPUT_FORMAT || kind == LIB_KIND_FUNCTION;
    // Rounding to a tenth at each step stops the error of adding 0.1 from building up, so the
    // values are 4.5, 4.6 and so on. The limit is 7.05: 7.0 is still tried, and 7.1 is not tried
    // again because the test above covered it.
    for (double v = entityKind ? 4.5 : 4.0; v < LIB_VERSION - 0.05; v = std::round((v + 0.1) * 10.0) / 10.0) {
        Lib_FormatHeader(expected, sizeof expected, kind, v);
        if (have.find(VersionPart(expected)) != std::string::npos) return true;
    }
    return false;
}

// Reads one line from the open line reader, which then stands behind the header. The callers open
// the reader with LIB_HEADER_SIZE as its line length to match the size of out. At the end of the
// file out is left empty.
bool Lib_CheckHeader(char* out, int32_t kind)
{
    if (out == nullptr) return false;
    out[0] = '\0';
    if (Txt_AtEnd()) return false;
    Txt_ReadLine(out);
    return Lib_HeaderMatches(out, kind);
}

std::string Lib_FormatEntryTitle(int32_t subType, double version, const char* title)
{
    char head[64];
    // Sub-type 3 and version 7.1 give "$COM     3  7.1     ", 20 characters, with the title
    // directly behind. The columns hold as long as sub-type and version each fit in five
    // characters, and the parsers below read by column, not by blanks.
    std::snprintf(head, sizeof head, "$COM %5ld%5G     ", static_cast<long>(subType), version);
    return std::string(head) + (title != nullptr ? title : "");
}

void Lib_WriteEntryTitle(int32_t subType, const char* title)
{
    OutFile_Printf("%s\n", Lib_FormatEntryTitle(subType, LIB_VERSION, title).c_str());
}

bool Lib_ParseEntryTitle(const char* line, int32_t* subType, std::string* title)
{
    if (line == nullptr || std::strncmp(line, "$COM", 4) != 0) return false;
    std::string s = line;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // The title is stored before the sub-type is checked, so it may be set even when the function
    // returns false.
    if (title != nullptr) *title = s.size() > static_cast<size_t>(LIB_TITLE_COLUMN) ? s.substr(LIB_TITLE_COLUMN) : "";
    std::string number = s.size() > 5 ? s.substr(5, 5) : "";
    TrimInPlace(&number);
    // strtol would turn an empty string into 0 and leave end at the terminator, so blank columns
    // have to be refused here.
    if (number.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(number.c_str(), &end, 10);
    // *end refuses text such as "12a". The range test is needed where long is wider than 32 bits
    // and a value would be cut by the cast.
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    if (subType != nullptr) *subType = static_cast<int32_t>(v);
    return true;
}

double Lib_ParseEntryVersion(const char* line)
{
    // Keeps line + LIB_VERSION_COLUMN inside the string. A line of exactly 10 characters passes
    // and gives an empty field, which the test below turns into LIB_VERSION.
    if (line == nullptr || std::strlen(line) < static_cast<size_t>(LIB_VERSION_COLUMN)) return LIB_VERSION;
    std::string field = std::string(line + LIB_VERSION_COLUMN).substr(0, LIB_VERSION_WIDTH);
    TrimInPlace(&field);
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    // The field must be a positive, finite number and nothing else. For "$COM     3  4.5
    // Steel" it is "  4.5", trimmed to "4.5", and the result is 4.5.
    if (field.empty() || *end != '\0' || !std::isfinite(v) || v <= 0.0) return LIB_VERSION;
    return v;
}

// Meant for a readBlock function while it runs: Lib_ReadEntryOfType sets the value from the title
// line just before calling it, and resets it to LIB_VERSION at the start of its next scan.
double Lib_EntryVersion() { return g_Lib.entryVersion; }

bool Lib_EntryPassesFilter(int32_t kind, int32_t filter, int32_t subType)
{
    if (filter == LIB_NO_FILTER) return true;
    // A linear property type takes the entries of its parabolic twin and back.
    if (kind == LIB_KIND_PROPERTY) return Elem_TypesCompatible(subType, filter, false, true);
    return subType == filter;
}

std::vector<std::string> Lib_EntryRows(const std::string& text, int32_t filter, int32_t kind)
{
    std::vector<std::string> rows;
    // Counts only the entries that become rows. Lib_ReadEntryOfType skips by the same two tests,
    // an unreadable sub-type and the filter, so a row's number finds the same entry there; a
    // change to one loop must be made in the other.
    int32_t number = 0;
    for (std::string line : SplitKeepingEnds(text)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!IsTitleLine(line)) continue;
        int32_t subType = 0;
        std::string title;
        if (!Lib_ParseEntryTitle(line.c_str(), &subType, &title)) continue;  // sub-type not a number
        if (!Lib_EntryPassesFilter(kind, filter, subType)) continue;
        std::string row = title;
        // "Steel" is filled up to 130 characters, then come one blank and the number, which
        // therefore starts at index 131. A title longer than 130 is kept whole.
        if (row.size() < static_cast<size_t>(LIB_LIST_PAD)) row.resize(LIB_LIST_PAD, ' ');
        row += ' ';  // a long title never runs into the number
        row += std::to_string(number++);
        rows.push_back(row);
    }
    return rows;
}

// Takes what follows the last blank. Lib_EntryRows puts a blank before the number, so digits at
// the end of a title are not mixed into it. A row that ends in a blank gives -1.
int32_t Lib_RowEntryNumber(const std::string& row)
{
    const size_t blank = row.find_last_of(' ');
    if (blank == std::string::npos || blank + 1 >= row.size()) return -1;
    const std::string digits = row.substr(blank + 1);
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    // Nine digits, at most 999999999, fit in an int32_t, so atoi cannot overflow.
    if (digits.size() > 9) return -1;
    return std::atoi(digits.c_str());
}

std::vector<std::string> Lib_SearchRows(const std::vector<std::string>& rows, const char* search)
{
    // A null search acts like an empty one, which is found in any row, so all rows are kept.
    std::string want = search != nullptr ? search : "";
    for (char& c : want) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<std::string> kept;
    for (const std::string& row : rows) {
        std::string upper = row;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The row is kept in its own spelling and with its own number. A choice from the reduced
        // list therefore still names the right entry of the file.
        if (upper.find(want) != std::string::npos) kept.push_back(row);
    }
    return kept;
}

std::string Lib_TextWithoutEntry(const std::string& text, int32_t entry)
{
    std::string out;
    // The count is 0 for the lines before the first title and n + 1 within entry n. For entry 1
    // the lines from the second "$COM" line up to the third are left out. Entry has to be 0 or
    // more; a number past the last entry gives the text unchanged.
    int32_t count = 0;
    for (const std::string& line : SplitKeepingEnds(text)) {
        if (IsTitleLine(line)) ++count;
        if (count != entry + 1) out += line;
    }
    return out;
}

// Works once: Lib_DeleteEntryFromFile clears the flag when it uses it.
void Lib_FailNextCopyForTest() { g_Lib.failNextCopy = true; }

bool Lib_DeleteEntryFromFile(const char* path, int32_t entry)
{
    if (path == nullptr || path[0] == '\0') return false;
    std::string temp = path;
    bool found = false;
    // For a library "steel.zub" the names tried are "steel.zu0" to "steel.zu9". They lie in the
    // library's own directory, so the later rename stays within one file system.
    for (char digit = '0'; digit <= '9' && !found; ++digit) {
        temp.back() = digit;
        // A library whose own name ends in the digit must not be chosen as its own copy.
        found = temp != path && !FileExistsOrBusy(temp);
    }
    if (!found) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LIB_MSG_DELETE_FAILED, path);
        return false;
    }
    // Binary mode here and in fopen keeps the line ends as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LIB_MSG_DELETE_FAILED, path);
        return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    in.close();
    // The whole library is held in memory and the source is closed before the copy is opened.
    const std::string kept = Lib_TextWithoutEntry(all.str(), entry);

    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, temp.c_str(), std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(kept.data(), 1, kept.size(), f) == kept.size();
    if (g_Lib.failNextCopy) {
        g_Lib.failNextCopy = false;
        written = false;
    }
    // The call stands before "&& written" so that the flush, and the close below, run even after a
    // failed write. Buffered data may reach the disk only here, so a full disk can show up in
    // either result.
    written = std::fflush(f) == 0 && written;
    written = std::fclose(f) == 0 && written;
    if (!written) {
        // The library has not been touched yet; removing the partial copy also frees its name for
        // the next attempt.
        std::remove(temp.c_str());
        Msg_Print(MSGF_ERROR | MSGF_BOX, LIB_MSG_DELETE_FAILED, path);
        return false;
    }
    // rename() replaces the library in one step: it is never missing or half written.
    if (std::rename(temp.c_str(), path) != 0) {
        // The finished copy stays on the disk in this case, and the message names it rather than
        // the library.
        Msg_Print(MSGF_ERROR | MSGF_BOX, LIB_MSG_RENAME_FAILED, temp.c_str());
        return false;
    }
    return true;
}

// ---- the commands and the selection dialog ------------------------------------------------

namespace {

// Both dialogs run Lib_SelectDialogProc, so the control numbers below mean the same in either.
constexpr int32_t LIB_DLG_SELECT = 267;
constexpr int32_t LIB_DLG_DELETE = 40;
// Addressed with the CB_ messages throughout: it is a combo box whose edit field may hold typed
// text.
constexpr int32_t LIB_LIST = 19101;
constexpr int32_t LIB_LABEL = 17000;
constexpr int32_t LIB_SEARCH_FIELD = 11401;
constexpr int32_t LIB_ID_SEARCH = 12504;
constexpr int32_t LIB_ID_ALL = 12503;
constexpr int32_t LIB_ID_LIBRARY = 12507;
constexpr int32_t LIB_STR_ENTRY = 20852;
constexpr int32_t LIB_STR_FILE_TITLE = 21494;
constexpr int32_t LIB_STR_FILE_FILTER = 21495;
constexpr int32_t LIB_MSG_NO_ENTRIES = 10235;
constexpr int32_t LIB_MSG_NO_SEARCH = 10703;
constexpr int32_t LIB_MSG_NOT_FOUND = 10704;
constexpr int32_t LIB_MSG_SAVE_ASK = 15042;
constexpr int32_t LIB_MSG_DELETE_ASK = 15050;

// Gives a set only when all three functions are present, so callers test one pointer and may then
// call any of them.
const LibBlockFunctions* Blocks(int32_t kind)
{
    if (kind < 0 || kind >= 64) return nullptr;
    const LibBlockFunctions& b = g_Lib.blocks[kind];
    return b.readBlock != nullptr && b.describe != nullptr && b.writeBlock != nullptr ? &b : nullptr;
}

// Materials are listed for the active material type, properties for the active property type
// (the header's default sub-kinds of materials and elements); other kinds list every entry.
int32_t ActiveTypeFilter(int32_t kind)
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return LIB_NO_FILTER;
    if (kind == LIB_KIND_MATERIAL) return h->defaultSubKind[DBT_MATERIAL];
    if (kind == LIB_KIND_PROPERTY) return h->defaultSubKind[DBT_ELEMENT];
    return LIB_NO_FILTER;
}

// A file that cannot be opened gives empty text, which the callers see as a library without header
// or entries.
std::string FileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Finds, opens and checks the kind's library; its path into g_Lib.path. False after 10236/10274.
bool OpenLibrary(int32_t kind, bool quiet)
{
    const char* name = Lib_PreferenceName(kind);
    if (name == nullptr) return false;
    char found[FILE_MAX_PATH] = "";
    // quiet silences only the messages for a file that is not found or cannot be opened; a wrong
    // header is reported in both cases.
    if (!File_FindOnPath(name, found)) {
        if (!quiet) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LIBRARY, name);
        return false;
    }
    if (!Txt_Open(found, 0, 0, LIB_HEADER_SIZE)) {
        if (!quiet) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LIBRARY, found);
        return false;
    }
    char line[LIB_HEADER_SIZE];
    if (!Lib_CheckHeader(line, kind)) {
        char expected[LIB_HEADER_SIZE];
        Lib_FormatHeader(expected, sizeof expected, kind, LIB_VERSION);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, found, expected);
        Txt_Close();
        return false;
    }
    Txt_Close();
    // Path and kind are stored only after the header has passed, so a failed call leaves the
    // earlier library in force. The line reader is closed by now; whoever needs the entries opens
    // the file again.
    std::snprintf(g_Lib.path, sizeof g_Lib.path, "%s", found);
    g_Lib.kind = kind;
    return true;
}

void FillList(HWND dlg, const std::vector<std::string>& rows)
{
    Win_SendDlgItemMessage(dlg, LIB_LIST, CB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows)
        Win_SendDlgItemMessage(dlg, LIB_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
}

std::string ListItem(HWND dlg, LRESULT index)
{
    const LRESULT len = Win_SendDlgItemMessage(dlg, LIB_LIST, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // A negative length is the combo box's error answer, for example for an index out of range.
    // The empty string then becomes -1 in Lib_RowEntryNumber.
    if (len < 0) return "";
    // One character more for the terminator that the control writes; the resize below takes it off
    // again.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    Win_SendDlgItemMessage(dlg, LIB_LIST, CB_GETLBTEXT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool ChooseSelected(HWND dlg)
{
    LRESULT index = Win_SendDlgItemMessage(dlg, LIB_LIST, CB_GETCURSEL, 0, 0);
    // Without a selected row the typed text decides: CB_FINDSTRING with -1 searches from the top
    // for the first row that begins with it, ignoring case.
    if (index < 0) {
        char typed[DLG_TEXT_SIZE] = "";
        Win_GetDlgItemText(dlg, LIB_LIST, typed, sizeof typed);
        if (typed[0] != '\0')
            index = Win_SendDlgItemMessage(dlg, LIB_LIST, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(typed));
    }
    // The number is read from the row and not taken from its index. If a search left entries 2 and
    // 5, choosing the second row gives index 1 but number 5.
    const int32_t number = index >= 0 ? Lib_RowEntryNumber(ListItem(dlg, index)) : -1;
    if (number < 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SELECT_OPTION);
        return false;
    }
    g_Lib.selected = number;
    return true;
}

void Search(HWND dlg)
{
    char search[DLG_TEXT_SIZE] = "";
    if (Win_GetDlgItemText(dlg, LIB_SEARCH_FIELD, search, sizeof search) <= 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LIB_MSG_NO_SEARCH);
        Dlg_RequestFocus(dlg, LIB_SEARCH_FIELD);
        return;
    }
    std::vector<std::string> rows;
    // The search runs over the rows now shown, not over the file, so a second search narrows the
    // result of the first. The All button brings back the full list.
    const LRESULT n = Win_SendDlgItemMessage(dlg, LIB_LIST, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) rows.push_back(ListItem(dlg, i));
    std::vector<std::string> kept = Lib_SearchRows(rows, search);
    if (kept.empty()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LIB_MSG_NOT_FOUND);
        // After a search without result the list is filled from the file again, which also undoes
        // earlier searches.
        Lib_FillEntryList(dlg);
        return;
    }
    FillList(dlg, kept);
}

void ChooseLibrary(HWND dlg)
{
    char path[FILE_MAX_PATH] = "";
    if (!Dlg_ChooseFile(dlg, path, "*.zub", LIB_STR_FILE_TITLE, 0, LIB_STR_FILE_FILTER, 0, nullptr, nullptr)) return;
    char* pref = Lib_PreferenceName(g_Lib.kind);
    if (pref == nullptr) return;
    // Written before the library is opened because OpenLibrary looks the file up through this
    // preference. The buffer belongs to the preferences record and holds PREF_VALUE_SIZE bytes.
    std::snprintf(pref, PREF_VALUE_SIZE, "%s", path);
    if (OpenLibrary(g_Lib.kind, true)) Lib_FillEntryList(dlg);
}

}  // namespace

void Lib_SetBlockFunctions(int32_t kind, const LibBlockFunctions* functions)
{
    if (kind < 0 || kind >= 64) return;
    // Null empties the slot, after which reading or writing an entry of this kind reports
    // MSG_COMMAND_UNAVAILABLE.
    g_Lib.blocks[kind] = functions != nullptr ? *functions : LibBlockFunctions{};
}

// The caller may write into the result, as ChooseLibrary does. The palette and conversion kinds
// give null, so OpenLibrary returns false for them without a message.
char* Lib_PreferenceName(int32_t kind)
{
    PreferencesRecord& p = Pref_Record();
    switch (kind) {
    case LIB_KIND_MATERIAL: return p.MaterialLib;
    case LIB_KIND_PROPERTY: return p.PropertyLib;
    case LIB_KIND_VIEW: return p.ViewLib;
    case LIB_KIND_OUTPUT_FORMAT: return p.ReportLib;
    case LIB_KIND_FUNCTION: return p.FunctionLib;
    default: return nullptr;
    }
}

int32_t Lib_SelectedEntry() { return g_Lib.selected; }

bool Lib_OpenForDialog(int32_t kind, const char* path, int32_t filter)
{
    // The state is set whatever the header check returns, so the dialog functions work on this
    // path even after a false result.
    g_Lib.kind = kind;
    g_Lib.filter = filter;
    g_Lib.selected = -1;
    std::snprintf(g_Lib.path, sizeof g_Lib.path, "%s", path != nullptr ? path : "");
    return Lib_HeaderMatches(FileText(g_Lib.path).substr(0, LIB_HEADER_SIZE).c_str(), kind);
}

void Lib_FillEntryList(HWND dlg)
{
    // Reads the file anew at each call, with the filter the current command has set.
    std::vector<std::string> rows = Lib_EntryRows(FileText(g_Lib.path), g_Lib.filter, g_Lib.kind);
    FillList(dlg, rows);
    if (rows.empty()) Msg_Print(MSGF_ERROR | MSGF_BOX, LIB_MSG_NO_ENTRIES, g_Lib.path);
}

intptr_t Lib_SelectDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetResText(dlg, LIB_LABEL, LIB_STR_ENTRY);
        Lib_FillEntryList(dlg);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        if (id == IDOK || (id == LIB_LIST && code == CBN_DBLCLK)) {
            // The dialog stays open when no entry could be determined; ChooseSelected has then
            // shown its message.
            if (ChooseSelected(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == LIB_ID_SEARCH) {
            Search(dlg);
        } else if (id == LIB_ID_ALL) {
            Lib_FillEntryList(dlg);
        } else if (id == LIB_ID_LIBRARY) {
            ChooseLibrary(dlg);
        } else if (id == LIB_LIST && code == CBN_SELCHANGE) {
            // Posted, not sent, so that it arrives after the combo box has put the chosen row into
            // its edit field and marked it. A start of -1 removes that marking.
            Win_PostMessage(Win_GetDlgItem(dlg, LIB_LIST), CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

bool Lib_ReadEntry(HWND owner, int32_t kind, void* record, void* companion, int32_t* value, int32_t number)
{
    // The filter is worked out at the time of the call, so a given number counts only entries of
    // the type that is active now.
    return Lib_ReadEntryOfType(owner, kind, record, companion, value, number, ActiveTypeFilter(kind));
}

bool Lib_ReadEntryOfType(HWND owner, int32_t kind, void* record, void* companion, int32_t* value, int32_t number,
                         int32_t filter)
{
    const LibBlockFunctions* blocks = Blocks(kind);
    if (blocks == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_COMMAND_UNAVAILABLE);
        return false;
    }
    if (!OpenLibrary(kind, false)) return false;
    g_Lib.filter = filter;
    g_Lib.selected = number;
    // A number of 0 or more skips the dialog. Otherwise ChooseSelected has replaced g_Lib.selected
    // by the time the dialog ends with IDOK.
    if (number < 0 && Dlg_Modal(owner, LIB_DLG_SELECT, Lib_SelectDialogProc) != IDOK) return false;
    // The entry's block follows its title line: the block reader takes it from the line reader.
    // Entry blocks hold rows of ten reals at full precision: their lines are longer than a header.
    if (!Txt_Open(g_Lib.path, 0, 0, LIB_ENTRY_LINE_CHARS)) return false;
    int32_t count = 0;
    bool found = false;
    g_Lib.entryVersion = LIB_VERSION;
    char line[LIB_ENTRY_LINE_CHARS];
    while (!Txt_AtEnd() && !found) {
        Txt_ReadLine(line);
        int32_t subType = 0;
        // Skips the header and the lines of the blocks, since neither begins with "$COM", as well
        // as titles whose sub-type is no number.
        if (!Lib_ParseEntryTitle(line, &subType, nullptr)) continue;
        if (!Lib_EntryPassesFilter(kind, g_Lib.filter, subType)) continue;
        // The count goes up only for entries that pass the filter: with selected 2 the third such
        // title is the one. The loop then ends before another line is read, so the reader stands
        // at the first line of the block.
        found = count++ == g_Lib.selected;
        if (found) g_Lib.entryVersion = Lib_ParseEntryVersion(line);
    }
    // An entry number past the end leaves found false, and the record is not touched.
    const bool ok = found && blocks->readBlock(record, companion, value);
    Txt_Close();
    g_Lib.filter = LIB_NO_FILTER;
    return ok;
}

bool Lib_WriteEntry(int32_t kind, const void* record, const void* companion, int32_t functionId)
{
    const LibBlockFunctions* blocks = Blocks(kind);
    const char* name = Lib_PreferenceName(kind);
    if (blocks == nullptr || name == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_COMMAND_UNAVAILABLE);
        return false;
    }
    // A function entry is written from the model's function: without one there is no block, and
    // a title line alone would leave an empty entry in the library.
    if (kind == LIB_KIND_FUNCTION && functionId <= 0) return false;
    char path[FILE_MAX_PATH] = "";
    // A library not found on the search path is taken under the name in the preference, and is
    // created there if it does not exist.
    if (!File_FindOnPath(name, path)) std::snprintf(path, sizeof path, "%s", name);
    bool exists = false;
    if (Txt_Open(path, 0, 0, LIB_HEADER_SIZE)) {
        char line[LIB_HEADER_SIZE];
        // Checked before anything is appended, so an entry never goes into a file with a foreign
        // header or into a library of another kind.
        const bool valid = Lib_CheckHeader(line, kind);
        Txt_Close();
        if (!valid) {
            char expected[LIB_HEADER_SIZE];
            Lib_FormatHeader(expected, sizeof expected, kind, LIB_VERSION);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, expected);
            return false;
        }
        exists = true;
    }
    // Asked before the output file is opened, so a refusal neither creates nor changes a file.
    if (Msg_Ask(MB_YESNO, LIB_MSG_SAVE_ASK, App_EntityTypeNameForFiles(kind), path) != 1) return false;
    if (!OutFile_Open(path, true)) {
        // A FIFO that no program reads is named as such: "Unable to Open or Create" would not say it.
        if (OutFile_Error() == ENXIO) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        else Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LIBRARY, path);
        return false;
    }
    if (!exists) Lib_WriteHeader(kind);
    int32_t subType = 0;
    char title[LIB_HEADER_SIZE] = "";
    // Supplies sub-type and title from the record. The title line has to be written before the
    // block, because the reader finds a block only through the title in front of it.
    blocks->describe(record, &subType, title, sizeof title);
    Lib_WriteEntryTitle(subType, title);
    // The result is kept instead of returned at once, so that the output file is closed after a
    // failed block too.
    const bool ok = blocks->writeBlock(record, companion, functionId);
    // An entry that cannot be written whole (a full disk) is taken off the library's end again by
    // the output's close.
    return OutFile_Close() == 0 && ok;
}

bool Lib_DeleteEntry(HWND owner, int32_t kind)
{
    if (!OpenLibrary(kind, false)) return false;
    // No filter, because Lib_TextWithoutEntry counts across all sub-types; numbers from a filtered
    // list would point to other entries.
    g_Lib.filter = LIB_NO_FILTER;
    g_Lib.selected = -1;
    if (Dlg_Modal(owner, LIB_DLG_DELETE, Lib_SelectDialogProc) != IDOK) return false;
    // Asked after the dialog, so the message names the library actually in use if the user
    // switched to another one there.
    if (Msg_Ask(MB_YESNO, LIB_MSG_DELETE_ASK, App_EntityTypeNameForFiles(kind), g_Lib.path) != 1) return false;
    return Lib_DeleteEntryFromFile(g_Lib.path, g_Lib.selected);
}

void Lib_FilesReset()
{
    // Also drops the installed block functions: they have to be set again before an entry can be
    // read or written.
    g_Lib = LibState{};
    // Zero would be a real sub-type filter and a real entry number, so these fields need their own
    // "none" values after the clearing.
    g_Lib.filter = LIB_NO_FILTER;
    g_Lib.selected = -1;
    g_Lib.entryVersion = LIB_VERSION;
}

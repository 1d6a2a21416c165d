// Library files: the header line naming kind and version, the "$COM" title line framing each entry,
// the entry list of the selection dialog with its search, and deleting one entry by writing a
// complete copy that then replaces the library. Owns the library access state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_defs.h"

constexpr int32_t LIB_KIND_PALETTE = 0;
constexpr int32_t LIB_KIND_CONVERSION = 1;
constexpr int32_t LIB_KIND_CONTOUR_PALETTE = 2;
constexpr int32_t LIB_KIND_MATERIAL = 10;
constexpr int32_t LIB_KIND_PROPERTY = 11;
constexpr int32_t LIB_KIND_VIEW = 22;
constexpr int32_t LIB_KIND_OUTPUT_FORMAT = 31;
constexpr int32_t LIB_KIND_FUNCTION = 35;
constexpr double LIB_VERSION = 7.1;
constexpr int32_t LIB_HEADER_SIZE = 256;
constexpr int32_t LIB_ENTRY_LINE_CHARS = 1000;  // lines of an entry's block, terminator included
constexpr int32_t LIB_LIST_PAD = 130;           // the entry list pads each title line to this width
constexpr int32_t LIB_NO_FILTER = -1;

// "<caption> Version <version> <word> Library", the version in its shortest form (5.0 gives "5").
void Lib_FormatHeader(char* out, int32_t size, int32_t kind, double version);
// Writes the 7.1 header and a line end to the open deck-output file.
void Lib_WriteHeader(int32_t kind);
// Whether firstLine is a header of this kind: 7.1, or an older version from 4.0 (4.5 for the entity
// kinds) up to 7.0 in steps of 0.1. Only the text from " Ver" on is compared, blanks trimmed.
bool Lib_HeaderMatches(const char* firstLine, int32_t kind);
// The same for the first line of the library open in the line reader; that line into out
// (LIB_HEADER_SIZE bytes).
bool Lib_CheckHeader(char* out, int32_t kind);
// "$COM %5ld%5lG     %s" with version 7.1, to the open deck-output file.
void Lib_WriteEntryTitle(int32_t subType, const char* title);
// The title line as written, without its line end.
std::string Lib_FormatEntryTitle(int32_t subType, double version, const char* title);

// One "$COM" line: its sub-type (columns 6 to 10; false when that is not a number) and its title
// (from column 21; empty for a shorter line).
bool Lib_ParseEntryTitle(const char* line, int32_t* subType, std::string* title);
// The version of a "$COM" line (columns 11 to 15); LIB_VERSION when they hold none.
double Lib_ParseEntryVersion(const char* line);
// The version of the entry Lib_ReadEntry is reading, for its block reader.
double Lib_EntryVersion();
// Whether an entry of subType passes the type filter of a library kind: LIB_NO_FILTER passes all;
// properties take compatible element types (linear and parabolic twins), other kinds equal ones.
bool Lib_EntryPassesFilter(int32_t kind, int32_t filter, int32_t subType);
// The entry-list rows of library text: each passing title line padded to LIB_LIST_PAD characters,
// at least one blank, then the running number of the entry (filter LIB_NO_FILTER: every entry).
std::vector<std::string> Lib_EntryRows(const std::string& text, int32_t filter, int32_t kind = LIB_KIND_MATERIAL);
// The entry number at the end of a list row; -1 when the row ends in no number.
int32_t Lib_RowEntryNumber(const std::string& row);
// The rows that hold search (compared upper-cased).
std::vector<std::string> Lib_SearchRows(const std::vector<std::string>& rows, const char* search);
// The library text without entry number (counted over every entry): the header, the lines before
// the first entry and the other entries stay byte for byte.
std::string Lib_TextWithoutEntry(const std::string& text, int32_t entry);
// Deletes entry number entry of the library at path: a complete copy without it is written to a
// free temporary name (the last character replaced by 0..9) and renamed over the library. On any
// failure the library is left as it was (10266, 10004 or 10267 reported).
bool Lib_DeleteEntryFromFile(const char* path, int32_t entry);
// Tests: makes the next write of a temporary copy fail.
void Lib_FailNextCopyForTest();

// ---- the commands and the selection dialog

// Block functions of one library kind, installed by the neutral-file subsystem; a kind without
// them reports 10883.
struct LibBlockFunctions {
    // Reads the block that follows the title line now read; false when it cannot be started.
    bool (*readBlock)(void* record, void* companion, int32_t* value);
    // The entry's sub-type and title (titleSize bytes) for its title line.
    void (*describe)(const void* record, int32_t* subType, char* title, int32_t titleSize);
    // Writes the block to the open deck-output file.
    bool (*writeBlock)(const void* record, const void* companion, int32_t functionId);
};
void Lib_SetBlockFunctions(int32_t kind, const LibBlockFunctions* functions);  // null: none

// The library file named by the kind's preference (the preference's own buffer), or null.
char* Lib_PreferenceName(int32_t kind);
// Reads entry number (or the one the user picks with -1) into the records; false on failure.
bool Lib_ReadEntry(HWND owner, int32_t kind, void* record, void* companion, int32_t* value, int32_t number);
// The same among the entries of one sub-type only (number counts those entries).
bool Lib_ReadEntryOfType(HWND owner, int32_t kind, void* record, void* companion, int32_t* value, int32_t number,
                         int32_t filter);
// Appends an entity to its library after asking 15042; a new library gets its header first.
bool Lib_WriteEntry(int32_t kind, const void* record, const void* companion, int32_t functionId);
// Delete, Library (commands 1626 to 1629 and 1632): the user picks an entry and confirms.
bool Lib_DeleteEntry(HWND owner, int32_t kind);
// Fills list 19101 of the selection dialog from the open library (10235 when nothing passes).
void Lib_FillEntryList(HWND dlg);
intptr_t Lib_SelectDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// The entry chosen by the last selection dialog, -1 none.
int32_t Lib_SelectedEntry();
// Opens a library for the dialog functions (tests): kind, file and filter.
bool Lib_OpenForDialog(int32_t kind, const char* path, int32_t filter);
void Lib_FilesReset();

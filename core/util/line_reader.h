// The text line reader: one buffered reader for every text file the program reads. It cleans each
// line (line ends, tabs, trimming, upper case), skips empty, short and filtered lines, reports lines
// too long for the caller's buffer, and counts the bytes read for the progress meter.
#pragma once
#include <cstdint>

enum : int32_t {
    TXT_SKIP_EMPTY = 0x01,     // lines empty after cutting and trimming are skipped
    TXT_TRIM = 0x02,           // leading and trailing white space removed
    TXT_SKIP_SHORT = 0x04,     // lines shorter than the column count are skipped
    TXT_CUT_COLUMNS = 0x08,    // the first column-count characters of each line are removed
    TXT_UPPERCASE = 0x10,      // text is upper-cased as it is read (letters a to z)
    TXT_DROP_MATCHING = 0x20,  // a line holding every filter is dropped with the next skip-count lines
    TXT_KEEP_MATCHING = 0x40,  // a line not holding every filter is dropped with the next skip-count lines
    TXT_TRIM_RIGHT = 0x80,     // trailing white space removed (when TXT_TRIM is not set)
    TXT_MULTI_PART = 0x100,    // the progress spans several files read one after another
};

constexpr int32_t TXT_READ_BUFFER_MAX = 31 * 1024;
constexpr int32_t TXT_READ_BUFFER_MIN = 1024;
constexpr int32_t TXT_FILTER_CHARS = 20;  // a filter text: 19 characters (longer ones are cut)

// Opens a file for reading (writes by others denied). maxLineLength is the size of the caller's line
// buffer, terminator included. False when the file cannot be opened (no message: Txt_SystemErrorText
// tells why), when its first block is not text (said at once, "Unable to Open File <path>: Not a
// text file.", whatever the file's size; Txt_RefusedAsNotText then tells the caller not to say it
// again) or when no read buffer can be had (message 10612). A file still open from an earlier read
// is closed first.
bool Txt_Open(const char* path, int32_t flags, int32_t columnCount, int32_t maxLineLength);
bool Txt_RefusedAsNotText();
// Whether the first block of the regular file at path can be text, as Txt_Open judges it (true
// for a file that cannot be read: its reader says why). For a reader of text files of its own.
bool Txt_FileIsText(const char* path);
// A line holds the filter when it holds text, alternative or another (either may be null). A third
// filter is ignored.
void Txt_AddLineFilter(const char* text, const char* alternative, const char* another = nullptr);
void Txt_SetFilterSkip(int32_t lines);                              // 0 or less: unchanged
void Txt_BreakAtFormFeed();
void Txt_SetTabWidth(int32_t width);  // 0 keeps tabs
void Txt_SetReadFlag(int32_t bits, bool on);
void Txt_SetProgressPart(int32_t part, int32_t count);  // before Txt_Open
// The next line into line (maxLineLength bytes). Lines that do not fit, also after tab expansion,
// are cut and reported with message 10348, each once in its file however often it is read again
// (until another file is opened, or Txt_ForgetCutLines); the rest of such a line is passed over.
// A NUL byte inside a line is delivered as this character (the substitute control), so that a
// damaged line reads whole and the field that held it is no number.
constexpr char TXT_NUL_STANDIN = '\x1a';
void Txt_ReadLine(char* line);
// Reads on to the next line that starts with prefix (into line, as Txt_ReadLine gives it); false at
// the end of the file when none does. Lines before it are passed over as Txt_ReadLine would pass
// over them, reported the same way when too long; Txt_LineStart and Txt_LineWasRead tell of the last
// line read in full.
bool Txt_SkipToLineStarting(const char* prefix, char* line);
bool Txt_AtEnd();
bool Txt_LastLineFiltered();
// The last line that the skip count (Txt_SetFilterSkip) passed over after a filtered line, cut to
// TXT_SKIPPED_LINE_CHARS - 1 characters; empty before the first, and after a filtered line that
// the file ended behind.
constexpr int32_t TXT_SKIPPED_LINE_CHARS = 256;
const char* Txt_LastSkippedLine();
// Whether the last Txt_ReadLine delivered a line of the file. Txt_AtEnd is already true once the
// last line has been read, so a loop that reads before it tests tells that line from a read past
// the end by this; an empty or skipped read past the end is no line.
bool Txt_LineWasRead();
int64_t Txt_Tell();  // file offset of the next line
// File offset where the line the last Txt_ReadLine delivered began (skipped lines not counted),
// whatever its line end, tabs or cut; 0 before the first read.
int64_t Txt_LineStart();
void Txt_Seek(int64_t offset);
// A place in the file to read on from again: after the last line delivered, with what was said of
// that line (read, filtered, its start). Txt_ReturnTo goes back there, so that the lines after it
// are read again and the states tell of that line as they did.
struct TxtMark {
    int64_t next;
    int64_t lineStart;
    bool filtered, read;
};
TxtMark Txt_MarkPlace();
void Txt_ReturnTo(const TxtMark& mark);
// While set, lines too long are cut without message 10348: for lines read ahead that are read
// again, and reported then. Txt_Open clears it.
void Txt_SetQuiet(bool quiet);
// The next read of a file says its lines too long again (a command starts: the user reads it anew).
void Txt_ForgetCutLines();
void Txt_Close();

void Txt_ResetReader();  // closes the file and clears every setting (for tests)

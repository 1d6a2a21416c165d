// Message output and the history ring of 160-byte line records in a temporary file.
#include "core/msg/message_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/msg/app_services.h"
#include "core/msg/listing.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/settings.h"
#include "core/util/txt_format.h"

namespace {

constexpr int32_t MSG_MAX_LINE = 159;        // bytes of a record before its NUL
constexpr int32_t MSG_SEGMENT_TEXT = 157;    // text of a record's one segment (flag and length first)
constexpr int32_t MSG_FORMAT_BUFFER = 2048;  // printf-style results are formatted into this

struct MessageWindowState {
    std::FILE* historyFile = nullptr;
    bool ready = false;
    int32_t capacity = 0;
    int32_t lineCount = 0;
    int32_t linesPrinted = 0;  // every new line printed since start, stored or not
    int32_t bottomLine = 0;
    int32_t horzOffset = 0;
    int32_t selAnchor = -1;
    int32_t selEnd = -1;
    bool errorOccurred = false;
    int32_t errorsPrinted = 0;
    int32_t warningsPrinted = 0;
    int32_t summariesPrinted = 0;  // "Errors have Occurred" lines
    int32_t errorsAtSummary = 0;   // errorsPrinted when the last of them was printed
    int32_t closeHolds = 0;        // stretches that close once at their own end (Msg_HoldClosingLines)
    int32_t classCount[MSGC_COUNT] = {};
    std::unordered_map<int32_t, int32_t> lastErrorOf;  // message number: its place in errorsPrinted
    int32_t boxCounter = 0;
    bool boxOpen = false;
    bool consoleEcho = true;
    bool consoleLineOpen = false;
    bool consoleExitHook = false;
    MsgLogSink logSink = nullptr;
    MsgRecordSink recordSink = nullptr;
    MsgDisplaySink displaySink = nullptr;
    // A closing line held until its command ends (Msg_PrintUnlessErrors): its flags and number, 0
    // when none is held.
    int32_t heldFlags = 0;
    int32_t heldMsgId = 0;
};

MessageWindowState g_Msg;

// The texts of the last errors counted, each with its number in the count (from 1), so that a
// caller can tell whether an error since a point in time named something.
constexpr int32_t MSG_RECENT_ERRORS = 16;
struct RecentErrors {
    char text[MSG_RECENT_ERRORS][MSG_MAX_LINE];
    int32_t number[MSG_RECENT_ERRORS];
};
RecentErrors g_recentErrors = {};

// Messages printed in the error colour that name a change, not a loss: the deck or model holds
// what the source held, in another form, and the user is asked to review it. They leave the
// status of the run and the command's error flag as they are, as MSGF_NOTE does. Messages that
// name something skipped or written as less than it was (anisotropic as orthotropic, nonstructural
// mass or plate offsets skipped, an interpolation element written as rigid, test data not
// written) are losses and count as errors.
constexpr int32_t MSG_CHANGES_IN_ERROR_COLOUR[] = {
    10443,  // 2D orthotropic written as 3D orthotropic
    10491,  // left-handed transformations read as rotations
    10540,  // spherical system used for an orientation
    10701,  // results read whole that name entities the model does not hold (read into an empty model)
    10822,  // large value written for a term that cannot be inverted
    11287,  // laminates without an orientation written with the default one
};

bool Msg_IsChangeNumber(int32_t msgId)
{
    for (const int32_t id : MSG_CHANGES_IN_ERROR_COLOUR)
        if (id == msgId) return true;
    return false;
}

// Formats like the printing operations: a format holding '%' goes through printf, any other text
// is copied; either is bounded by the buffer (out holds MSG_FORMAT_BUFFER bytes), never by a
// history record: a long line goes on in the next record.
void Msg_FormatText(char* out, const char* format, va_list args)
{
    if (std::strchr(format, '%') != nullptr) {
        std::vsnprintf(out, MSG_FORMAT_BUFFER, format, args);
    } else {
        std::snprintf(out, MSG_FORMAT_BUFFER, "%s", format);
    }
}

// Length of the UTF-8 sequence that starts at p (2 to 4), or 0 when it is no whole sequence.
int32_t Msg_Utf8Length(const unsigned char* p)
{
    int32_t n = 0;
    if (p[0] >= 0xC2 && p[0] <= 0xDF) n = 2;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF) n = 3;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4) n = 4;
    else return 0;
    for (int32_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return n;
}

// Keeps a line text only: a tab becomes a blank, any other control byte and every byte of broken
// UTF-8 becomes '?' (the bytes of a bad file read into a message are shown as no text), in place.
// keepBreaks keeps line breaks and tabs (a message that a box may show; its window line joins
// them).
void Msg_MakeText(char* text, bool keepBreaks = false)
{
    auto* p = reinterpret_cast<unsigned char*>(text);
    while (*p != 0) {
        if (keepBreaks && (*p == '\n' || *p == '\r' || *p == '\t')) {
            ++p;
        } else if (*p == '\t') {
            *p++ = ' ';
        } else if (*p < 0x20 || *p == 0x7F) {
            *p++ = '?';
        } else if (*p < 0x80) {
            ++p;
        } else if (const int32_t n = Msg_Utf8Length(p); n > 0) {
            p += n;
        } else {
            *p++ = '?';
        }
    }
}

// Where a piece of text of at most room bytes ends: at the last blank in its second half, or at
// room (never inside a UTF-8 sequence).
int32_t Msg_PieceLength(const char* text, int32_t room)
{
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    if (length <= room) return length;
    for (int32_t i = room; i > room / 2; --i)
        if (text[i] == ' ') return i;
    int32_t cut = room;
    while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void Msg_EchoAtExit() { Msg_FlushConsole(); }

void Msg_EchoToConsole(bool newLine, const char* text)
{
    if (!g_Msg.consoleEcho) return;
    if (!g_Msg.consoleExitHook) {
        g_Msg.consoleExitHook = true;
        std::atexit(Msg_EchoAtExit);
    }
    if (newLine && g_Msg.consoleLineOpen) std::fputc('\n', stdout);
    std::fputs(text, stdout);
    g_Msg.consoleLineOpen = true;
    std::fflush(stdout);
}

bool Msg_ReadRecordAt(int32_t line, uint8_t* rec)
{
    std::memset(rec, 0, MSG_HISTORY_RECORD_SIZE);
    if (line < 0 || g_Msg.historyFile == nullptr || g_Msg.capacity <= 0) return false;
    long offset = static_cast<long>(line % g_Msg.capacity) * MSG_HISTORY_RECORD_SIZE;
    if (std::fseek(g_Msg.historyFile, offset, SEEK_SET) != 0) return true;
    size_t got = std::fread(rec, 1, MSG_HISTORY_RECORD_SIZE, g_Msg.historyFile);
    if (got < static_cast<size_t>(MSG_HISTORY_RECORD_SIZE)) std::memset(rec + got, 0, MSG_HISTORY_RECORD_SIZE - got);
    rec[MSG_MAX_LINE] = 0;
    return true;
}

void Msg_WriteRecordAt(int32_t line, const uint8_t* rec)
{
    if (line < 0 || g_Msg.historyFile == nullptr || g_Msg.capacity <= 0) return;
    long offset = static_cast<long>(line % g_Msg.capacity) * MSG_HISTORY_RECORD_SIZE;
    if (std::fseek(g_Msg.historyFile, offset, SEEK_SET) != 0) return;
    std::fwrite(rec, 1, MSG_HISTORY_RECORD_SIZE, g_Msg.historyFile);
    std::fflush(g_Msg.historyFile);
}

// Stores one segment: a new line takes the next record, a continuation is appended to the
// newest line as far as the record keeps within 159 bytes.
void Msg_StoreSegment(int32_t flags, bool newLine, const char* text)
{
    uint8_t rec[MSG_HISTORY_RECORD_SIZE];
    int32_t used = 0;
    if (newLine) {
        g_Msg.lineCount++;
        g_Msg.bottomLine = g_Msg.lineCount;
        std::memset(rec, 0, sizeof rec);
    } else {
        Msg_ReadRecordAt(g_Msg.lineCount, rec);
        used = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(rec)));
    }
    int32_t room = MSG_MAX_LINE - used;
    if (room < 3) return;
    int32_t length = static_cast<int32_t>(std::strlen(text));
    if (length > room - 2) length = room - 2;
    uint8_t flagByte = static_cast<uint8_t>((flags & 0xFF) + 1);
    if (flagByte == 0) flagByte = 0xFF;
    rec[used] = flagByte;
    rec[used + 1] = static_cast<uint8_t>(length);
    std::memcpy(rec + used + 2, text, static_cast<size_t>(length));
    rec[used + 2 + length] = 0;
    Msg_WriteRecordAt(g_Msg.lineCount, rec);
}

// Removes every occurrence of c from text, in place.
void Msg_RemoveChar(char* text, char c)
{
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in)
        if (*in != c) *out++ = *in;
    *out = '\0';
}

// Joins the lines of a box text into one window line: a line break between two words becomes the
// one blank that separates them, any other is removed.
void Msg_JoinLines(char* text)
{
    char* out = text;
    bool pendingBreak = false;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in == '\n' || *in == '\r') {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak && out != text && out[-1] != ' ' && *in != ' ') *out++ = ' ';
        pendingBreak = false;
        *out++ = *in;
    }
    *out = '\0';
}

// Counts one new line of its class: a change is counted among the warnings, a loss, refusal or
// error among the errors of the run (its text kept among the recent ones) and raises the
// command's error flag.
void Msg_CountLine(MsgClass cls, const char* text)
{
    g_Msg.classCount[cls]++;
    if (cls == MSGC_NOTE) return;
    if (cls == MSGC_CHANGE) {
        g_Msg.warningsPrinted++;
        return;
    }
    g_Msg.errorOccurred = true;
    g_Msg.errorsPrinted++;
    g_Msg.heldMsgId = 0;  // a closing line that said nothing went wrong would be false now
    const int32_t slot = g_Msg.errorsPrinted % MSG_RECENT_ERRORS;
    std::snprintf(g_recentErrors.text[slot], sizeof g_recentErrors.text[slot], "%s", text);
    g_recentErrors.number[slot] = g_Msg.errorsPrinted;
}

// The colour flags a class is shown with: a loss and a refusal are in the error colour.
int32_t Msg_ColourFlags(int32_t flags)
{
    if (flags & (MSGF_LOSS | MSGF_REFUSAL)) flags |= MSGF_ERROR;
    return flags;
}

// Room left for a continued segment on the newest stored line.
int32_t Msg_RoomOnNewestLine()
{
    uint8_t rec[MSG_HISTORY_RECORD_SIZE];
    Msg_ReadRecordAt(g_Msg.lineCount, rec);
    const int32_t used = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(rec)));
    return MSG_MAX_LINE - used - 2;
}

// Stores and draws one piece that fits its record; false when a listing keeps it off the screen.
bool Msg_StorePiece(int32_t flags, bool newLine, int32_t row, const char* piece)
{
    // The page check of a listing comes first: the heading of a new page precedes this line.
    const bool toScreen = List_BeforeStoredLine(newLine);
    const int32_t pieceFlags = newLine ? flags | MSGF_NEWLINE : flags & ~MSGF_NEWLINE;
    bool scrolledBack = false;
    if (toScreen) {
        // A new stored line brings the view back to the newest line at column 0.
        scrolledBack = g_Msg.bottomLine != g_Msg.lineCount || g_Msg.horzOffset != 0;
        g_Msg.bottomLine = g_Msg.lineCount;
        g_Msg.horzOffset = 0;
        Msg_StoreSegment(pieceFlags, newLine, piece);
        if (g_Msg.displaySink != nullptr) g_Msg.displaySink(pieceFlags, row, piece, scrolledBack);
    }
    List_AfterStoredLine(pieceFlags, newLine, piece);
    return toScreen;
}

// Stores, draws and logs one formatted segment: Msg_PrintText's work once the line is counted.
// What does not fit the line's history record goes on in new records of the same colour (the
// console and the log take the segment whole); a repaint draws only what its row holds.
bool Msg_PutSegment(int32_t flags, int32_t row, const char* text)
{
    const bool store = (flags & MSGF_REPAINT) == 0;
    const bool newLine = (flags & MSGF_NEWLINE) != 0;
    if (store && newLine) g_Msg.linesPrinted++;

    // Before the history exists only the console and the log see a line: nothing is listed.
    if (!g_Msg.ready) {
        if (store) Msg_EchoToConsole(newLine, text);
        if (store && g_Msg.logSink != nullptr) {
            if (newLine) g_Msg.logSink(nullptr, "\n");
            g_Msg.logSink("CL", text);
        }
        return false;
    }
    Txt_ResetRing();
    if (!store) {
        if (g_Msg.displaySink != nullptr) g_Msg.displaySink(flags, row, text, false);
        return true;
    }

    bool pieceNew = newLine;
    int32_t room = newLine ? MSG_SEGMENT_TEXT : Msg_RoomOnNewestLine();
    if (room < 1) {
        // The newest line is full: the segment opens the next one.
        room = MSG_SEGMENT_TEXT;
        pieceNew = true;
    }
    const char* rest = text;
    char piece[MSG_SEGMENT_TEXT + 1];
    bool toScreen = false;
    bool first = true;
    do {
        const int32_t n = Msg_PieceLength(rest, room);
        std::memcpy(piece, rest, static_cast<size_t>(n));
        piece[n] = '\0';
        const bool shown = Msg_StorePiece(flags, pieceNew, row, piece);
        if (first) toScreen = shown;
        first = false;
        rest += n;
        if (*rest == ' ') ++rest;  // the blank the line broke at
        pieceNew = true;
        room = MSG_SEGMENT_TEXT;
    } while (*rest != '\0');

    // The console shows what the window shows, the segment whole.
    if (toScreen) Msg_EchoToConsole(newLine, text);
    // The log file of a played program file receives every stored line.
    if (g_Msg.logSink != nullptr) {
        if (newLine) g_Msg.logSink(nullptr, "\n");
        g_Msg.logSink("CL", text);
    }
    return true;
}

}  // namespace

MsgClass Msg_ClassOf(int32_t flags, int32_t msgId)
{
    if (flags & MSGF_REFUSAL) return MSGC_REFUSAL;
    if (flags & MSGF_LOSS) return MSGC_LOSS;
    if ((flags & MSGF_ERROR) == 0) return MSGC_NOTE;
    if ((flags & MSGF_NOTE) || (msgId != 0 && Msg_IsChangeNumber(msgId))) return MSGC_CHANGE;
    return MSGC_ERROR;
}

int32_t Msg_ClassCount(MsgClass cls) { return cls >= 0 && cls < MSGC_COUNT ? g_Msg.classCount[cls] : 0; }

int32_t Msg_RunStatus()
{
    Msg_ReleaseHeld();
    return g_Msg.errorsPrinted > 0 ? 2 : 0;
}

void Msg_PrintUnlessErrors(int32_t flags, int32_t msgId)
{
    Msg_ReleaseHeld();
    // The run's status so far decides: once it holds a loss, refusal or error (an earlier file of
    // the same import, an earlier command of a program file), it ends 2, and a later step that went
    // well must not say there were no errors.
    if (g_Msg.errorsPrinted > 0) return;
    g_Msg.heldFlags = flags;
    g_Msg.heldMsgId = msgId;
}

void Msg_ReleaseHeld()
{
    const int32_t msgId = g_Msg.heldMsgId;
    if (msgId == 0) return;
    g_Msg.heldMsgId = 0;
    Msg_Print(g_Msg.heldFlags, msgId);
}

void Msg_ToolLine(MsgClass cls, const char* program, const char* format, ...)
{
    char text[MSG_FORMAT_BUFFER];
    va_list args;
    va_start(args, format);
    Msg_FormatText(text, format, args);
    va_end(args);
    Msg_MakeText(text);
    Msg_CountLine(cls, text);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, text);
}

int32_t Msg_ToolStatus(int32_t ownStatus)
{
    // A plain failure (1) whose cause the program said as a refusal, loss or error ends as every
    // run that said one does; a code of its own (a usage error said apart, 99, 3) stays.
    const int32_t said = Msg_RunStatus();
    if (ownStatus == 1 && said != 0) return said;
    return ownStatus != 0 ? ownStatus : said;
}

void Msg_Print(int32_t flags, int32_t msgId, ...)
{
    char resource[MSG_MAX_LINE];
    Msg_LoadString(msgId, resource, sizeof resource);

    char text[MSG_FORMAT_BUFFER];
    va_list args;
    va_start(args, msgId);
    Msg_FormatText(text, resource, args);
    va_end(args);

    Msg_MakeText(text, true);
    flags = Msg_ColourFlags(flags);
    // The summary line reports errors already counted: it is none of its own. Inside a stretch
    // that closes at its own end it is left to that end.
    if (msgId == MSG_ERRORS_OCCURRED) {
        if (g_Msg.closeHolds > 0) return;
        g_Msg.summariesPrinted++;
        g_Msg.errorsAtSummary = g_Msg.errorsPrinted;
    }
    if (msgId != MSG_ERRORS_OCCURRED) {
        const MsgClass cls = Msg_ClassOf(flags, msgId);
        Msg_CountLine(cls, text);
        if (cls >= MSGC_LOSS) g_Msg.lastErrorOf[msgId] = g_Msg.errorsPrinted;
    }

    if (flags & (MSGF_BOX | MSGF_SYSTEM_BOX)) {
        g_Msg.boxCounter++;
        g_Msg.boxOpen = true;
        Msg_ShowMessageBox(flags, text);
        g_Msg.boxOpen = false;
        g_Msg.boxCounter--;
    }

    Msg_JoinLines(text);
    Msg_RemoveChar(text, '\t');

    Msg_PutSegment(MSGF_NEWLINE | (flags & (MSGF_HILITE | MSGF_WARNING | MSGF_ERROR)), 0, text);
    // A message is a whole line on the console at once.
    if (g_Msg.consoleEcho && g_Msg.consoleLineOpen) {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        g_Msg.consoleLineOpen = false;
    }
}

void Msg_PrintId(int32_t flags, int32_t row, int32_t strId, ...)
{
    char resource[MSG_HISTORY_RECORD_SIZE];
    Msg_LoadString(strId, resource, sizeof resource);

    char text[MSG_FORMAT_BUFFER];
    va_list args;
    va_start(args, strId);
    Msg_FormatText(text, resource, args);
    va_end(args);

    Msg_PrintText(flags, row, "%s", text);
}

bool Msg_PrintText(int32_t flags, int32_t row, const char* format, ...)
{
    char text[MSG_FORMAT_BUFFER];
    if (format == nullptr) {
        std::strcpy(text, " ");
    } else {
        va_list args;
        va_start(args, format);
        Msg_FormatText(text, format, args);
        va_end(args);
    }
    // A new line is counted by its class (once, whatever its breaks); a segment continuing a line,
    // and a repaint, only colour it.
    flags = Msg_ColourFlags(flags);
    if ((flags & MSGF_NEWLINE) && (flags & MSGF_REPAINT) == 0) {
        char counted[MSG_FORMAT_BUFFER];
        std::memcpy(counted, text, sizeof counted);
        Msg_JoinLines(counted);
        Msg_MakeText(counted);
        Msg_CountLine(Msg_ClassOf(flags, 0), counted);
    }
    // A line break in the text opens a new line of the same colour ("\r\n" as "\n"); a break that
    // ends the text opens none.
    bool stored = false;
    char* piece = text;
    for (;;) {
        char* brk = std::strchr(piece, '\n');
        if (brk != nullptr) {
            *brk = '\0';
            if (brk > piece && brk[-1] == '\r') brk[-1] = '\0';
        }
        Msg_MakeText(piece);
        stored = Msg_PutSegment(flags, row, piece) || stored;
        if (brk == nullptr || brk[1] == '\0') break;
        piece = brk + 1;
        flags |= MSGF_NEWLINE;
    }
    return stored;
}

bool Msg_CreateHistoryFile()
{
    const CoreSettings& prefs = Core_Settings();
    return Msg_CreateHistoryFileIn(prefs.DiskListBuff, prefs.ScrollBufferLines);
}

bool Msg_CreateHistoryFileIn(const char* folder, int32_t capacity)
{
    // The first file made fixes the capacity for the session; line numbers only grow.
    if (g_Msg.ready) return true;
    g_Msg.capacity = capacity > 0 ? capacity : 0;
    if (g_Msg.capacity == 0) return false;

    char name[APP_MAX_PATH];
    if (App_TempFileName(folder, "SC", 0, name) == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SCROLL_BUFFER_FILE, name);
        return false;
    }
    // Opened anew for reading and writing; the name is removed at once so that the
    // system deletes the file when the handle is closed, also after a crash.
    std::FILE* f = std::fopen(name, "w+b");
    if (f == nullptr) {
        std::remove(name);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SCROLL_BUFFER_FILE, name);
        return false;
    }
    std::remove(name);
    uint8_t zero[MSG_HISTORY_RECORD_SIZE] = {};
    for (int32_t i = 0; i < g_Msg.capacity; ++i) {
        if (std::fwrite(zero, 1, sizeof zero, f) != sizeof zero) {
            std::fclose(f);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SCROLL_BUFFER_FILE, name);
            return false;
        }
    }
    if (std::fflush(f) != 0) {
        std::fclose(f);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SCROLL_BUFFER_FILE, name);
        return false;
    }
    g_Msg.historyFile = f;
    g_Msg.ready = true;
    return true;
}

void Msg_CloseHistoryFile()
{
    if (g_Msg.historyFile != nullptr) std::fclose(g_Msg.historyFile);
    g_Msg.historyFile = nullptr;
    g_Msg.ready = false;
}

bool Msg_HistoryReady() { return g_Msg.ready; }

void Msg_SelectedRange(int32_t* first, int32_t* last)
{
    if (g_Msg.selAnchor != -1 && g_Msg.selEnd != -1) {
        *first = g_Msg.selAnchor < g_Msg.selEnd ? g_Msg.selAnchor : g_Msg.selEnd;
        *last = g_Msg.selAnchor < g_Msg.selEnd ? g_Msg.selEnd : g_Msg.selAnchor;
    } else {
        int32_t oldest = g_Msg.lineCount - g_Msg.capacity + 1;
        *first = oldest > 0 ? oldest : 0;
        *last = g_Msg.lineCount;
    }
}

void Msg_SetSelection(int32_t anchorLine, int32_t endLine)
{
    g_Msg.selAnchor = anchorLine;
    g_Msg.selEnd = endLine;
}

bool Msg_ReadHistoryRecord(int32_t line, MessageHistoryRecord* rec) { return Msg_ReadRecordAt(line, rec->bytes); }

bool Msg_ReadHistoryLine(int32_t line, char* buf)
{
    uint8_t rec[MSG_HISTORY_RECORD_SIZE];
    buf[0] = '\0';
    if (!Msg_ReadRecordAt(line, rec)) return false;
    int32_t used = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(rec)));
    if (used < 3) return true;
    int32_t out = 0;
    int32_t pos = 0;
    while (pos + 1 < used) {
        int32_t length = rec[pos + 1];
        int32_t start = pos + 2;
        if (start + length > used) length = used - start;
        if (length > 0) {
            std::memcpy(buf + out, rec + start, static_cast<size_t>(length));
            out += length;
        }
        pos = start + (length > 0 ? length : 0);
    }
    buf[out] = '\0';
    return true;
}

int32_t Msg_LineCount() { return g_Msg.lineCount; }

int32_t Msg_LinesPrinted() { return g_Msg.linesPrinted; }

int32_t Msg_Capacity() { return g_Msg.capacity; }

int32_t Msg_BottomLine() { return g_Msg.bottomLine; }

bool Msg_ErrorOccurred() { return g_Msg.errorOccurred; }

void Msg_SetErrorOccurred(bool on) { g_Msg.errorOccurred = on; }

MsgWorkScope::MsgWorkScope() : errorsBefore(g_Msg.errorOccurred) { g_Msg.errorOccurred = false; }

MsgWorkScope::~MsgWorkScope()
{
    if (errorsBefore) g_Msg.errorOccurred = true;
}

int32_t Msg_ErrorsPrinted() { return g_Msg.errorsPrinted; }

int32_t Msg_SummariesPrinted() { return g_Msg.summariesPrinted; }

void Msg_CloseCommand(int32_t errorsBefore, int32_t summariesBefore)
{
    if (g_Msg.errorsPrinted > errorsBefore && g_Msg.summariesPrinted == summariesBefore)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}

void Msg_CloseRun(int32_t errorsBefore, int32_t summariesBefore)
{
    if (g_Msg.errorsPrinted > errorsBefore && g_Msg.summariesPrinted == summariesBefore)
        Msg_Print(MSGF_ERROR, MSG_ERRORS_OCCURRED);
}

void Msg_CloseUnclosed()
{
    if (g_Msg.errorsPrinted > g_Msg.errorsAtSummary) Msg_Print(MSGF_ERROR, MSG_ERRORS_OCCURRED);
}

void Msg_HoldClosingLines(bool on)
{
    if (on) ++g_Msg.closeHolds;
    else if (g_Msg.closeHolds > 0) --g_Msg.closeHolds;
}

bool Msg_ErrorSaidSince(int32_t errorsBefore, const char* words)
{
    for (int32_t n = g_Msg.errorsPrinted; n > errorsBefore && n > g_Msg.errorsPrinted - MSG_RECENT_ERRORS; --n) {
        const int32_t slot = n % MSG_RECENT_ERRORS;
        if (g_recentErrors.number[slot] == n && (!words || std::strstr(g_recentErrors.text[slot], words))) return true;
    }
    return false;
}

int32_t Msg_LastErrorOf(int32_t msgId)
{
    const auto it = g_Msg.lastErrorOf.find(msgId);
    return it != g_Msg.lastErrorOf.end() ? it->second : 0;
}

int32_t Msg_WarningsPrinted() { return g_Msg.warningsPrinted; }

int32_t Msg_BoxCounter() { return g_Msg.boxCounter; }

bool Msg_BoxOpen() { return g_Msg.boxOpen; }

void Msg_SetConsoleEcho(bool on)
{
    Msg_FlushConsole();
    g_Msg.consoleEcho = on;
}

void Msg_FlushConsole()
{
    if (g_Msg.consoleLineOpen) {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        g_Msg.consoleLineOpen = false;
    }
}

void Msg_SetLogSink(MsgLogSink sink) { g_Msg.logSink = sink; }

void Msg_SetDisplaySink(MsgDisplaySink sink) { g_Msg.displaySink = sink; }

void Msg_SetBottomLine(int32_t line) { g_Msg.bottomLine = line; }

int32_t Msg_HorzOffset() { return g_Msg.horzOffset; }

void Msg_SetHorzOffset(int32_t column) { g_Msg.horzOffset = column; }

void Msg_GetSelection(int32_t* anchorLine, int32_t* endLine)
{
    *anchorLine = g_Msg.selAnchor;
    *endLine = g_Msg.selEnd;
}

void Msg_SetRecordSink(MsgRecordSink sink) { g_Msg.recordSink = sink; }

void Msg_RecordAnswer(const char* token)
{
    if (g_Msg.recordSink != nullptr) g_Msg.recordSink(token);
}

void Msg_Reset()
{
    Msg_CloseHistoryFile();
    Msg_FlushConsole();
    bool hook = g_Msg.consoleExitHook;
    MsgLogSink logSink = g_Msg.logSink;
    MsgRecordSink recordSink = g_Msg.recordSink;
    MsgDisplaySink displaySink = g_Msg.displaySink;
    g_Msg = MessageWindowState{};
    g_Msg.displaySink = displaySink;
    g_Msg.consoleExitHook = hook;
    // The sinks belong to the modules that installed them, not to the session.
    g_Msg.logSink = logSink;
    g_Msg.recordSink = recordSink;
}

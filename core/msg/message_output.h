// Message output: every user-visible report goes through Msg_Print (a message by number),
// Msg_PrintId and Msg_PrintText. Lines go to the history ring (which the messages window shows),
// to standard output without a display, and to the sinks the subsystems install (the log of a
// played program file, the recorder). Owns the history file, the error-occurred flag and the one
// rule that turns the classes of the lines printed during a run into its exit status.
#pragma once
#include <cstdint>

enum : int32_t {
    MSGF_HILITE = 0x10,
    MSGF_WARNING = 0x20,
    MSGF_ERROR = 0x40,
    MSGF_REVERSE = 0x80,
    MSGF_NEWLINE = 0x100,
    MSGF_BOX = 0x100,
    MSGF_SYSTEM_BOX = 0x200,
    MSGF_REPAINT = 0x2000,
    // With MSGF_ERROR: the line is shown in the error colour but reports no loss (a value written
    // in another form, a number given anew and named): it counts as a warning, not as an error.
    MSGF_NOTE = 0x4000,
    // A value of the input or the model that was not carried (skipped, cut, read or written as
    // something that holds less), named: an error of the run, shown in the error colour.
    MSGF_LOSS = 0x8000,
    // A request or a file refused as a whole (nothing, or nothing of it, was done): an error of
    // the run, shown in the error colour.
    MSGF_REFUSAL = 0x10000,
};

// The class of a printed line. Plain lines and changes leave a run's status as it is; a named
// loss, a refusal and an error make it 2 and raise the command's error-occurred flag (so the
// readers' and writers' closing "Errors have Occurred" follows exactly these).
enum MsgClass : int32_t {
    MSGC_NOTE = 0,     // a plain line: what was done, counts, progress
    MSGC_CHANGE = 1,   // error colour with MSGF_NOTE: a value written in another form and named
    MSGC_LOSS = 2,     // MSGF_LOSS: a value named as not carried
    MSGC_REFUSAL = 3,  // MSGF_REFUSAL: a request or file refused
    MSGC_ERROR = 4,    // error colour otherwise: something went wrong
    MSGC_COUNT = 5,
};
// The class a new line printed with flags (and, for Msg_Print, message number msgId; 0 for a
// text) belongs to.
MsgClass Msg_ClassOf(int32_t flags, int32_t msgId);
// Lines of a class printed since start (a repaint and a continued segment are none).
int32_t Msg_ClassCount(MsgClass cls);
// The status a run ends with by what it printed: 2 after a named loss, a refusal or an error,
// else 0. Every program's exit status comes from here (the main program adds 3 for a program
// file that ran out of input). A held closing line is printed first (Msg_ReleaseHeld).
int32_t Msg_RunStatus();
// A closing line that says nothing went wrong (message msgId, no arguments: the update's "No
// Errors"): held, and printed when its command ends (Msg_ReleaseHeld) only when no loss, refusal
// or error was printed after it; the first such line printed while it is held drops it, and it is
// not held at all once the run has printed one (its status is 2 already). So a run that ends 2
// never says that it had no errors. A line held before is released first.
void Msg_PrintUnlessErrors(int32_t flags, int32_t msgId);
// Prints the held closing line, if one is held: the command that held it ends (the dispatcher
// after every command, a program file's #RUN after its script, the run's status at its end).
void Msg_ReleaseHeld();
// For separate programs without a messages window: prints "<program>: <text>" on standard error
// as a line of class cls, counted as Msg_Print counts it (cls MSGC_NOTE and MSGC_CHANGE leave the
// status as it is).
void Msg_ToolLine(MsgClass cls, const char* program, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A separate program's end: its own status when that is not 0 (a usage error, a failure it
// names by its own code, a status its format fixes), else Msg_RunStatus(): a run that said an
// error does not end 0. Its plain failure code 1 after a refusal, loss or error it said is 2, as
// the status rule has it.
int32_t Msg_ToolStatus(int32_t ownStatus);

// One screen line of the history file: segments of (flag byte = low byte of flags + 1,
// length, text), NUL-terminated, at most 159 bytes before the NUL.
constexpr int32_t MSG_HISTORY_RECORD_SIZE = 160;
struct MessageHistoryRecord {
    uint8_t bytes[MSG_HISTORY_RECORD_SIZE];
};
static_assert(sizeof(MessageHistoryRecord) == 160);

// Every print: a line longer than a history record goes on in the next records (at a blank where
// there is one), never cut; bytes that are no text (control bytes, broken UTF-8) are shown as '?'.
// Prints string resource msgId formatted with the printf-style arguments, on a new line.
void Msg_Print(int32_t flags, int32_t msgId, ...);
// Loads string strId (at most 159 characters), formats it and prints it as one segment.
void Msg_PrintId(int32_t flags, int32_t row, int32_t strId, ...);
// Stores, draws and logs one segment; row counts window rows from the bottom (0 for callers).
// A new line is counted by its class (Msg_ClassOf) as Msg_Print's are: in the error colour
// (MSGF_ERROR | MSGF_NEWLINE, as Msg_PrintId's also) it is an error of the run and raises the
// error-occurred flag, unless it carries MSGF_NOTE.
bool Msg_PrintText(int32_t flags, int32_t row, const char* format, ...);

// History ring. Msg_CreateHistoryFile takes its capacity (ScrollBufferLines) and folder
// (DiskListBuff) from the preferences; Msg_CreateHistoryFileIn names them directly. Once a file
// exists, later calls keep it (the capacity is fixed for the session).
bool Msg_CreateHistoryFile();
bool Msg_CreateHistoryFileIn(const char* folder, int32_t capacity);
void Msg_CloseHistoryFile();
bool Msg_HistoryReady();
void Msg_SelectedRange(int32_t* first, int32_t* last);
void Msg_SetSelection(int32_t anchorLine, int32_t endLine);  // -1 for none
// Plain text of line n (buffer of MSG_HISTORY_RECORD_SIZE); false when n is negative.
bool Msg_ReadHistoryLine(int32_t line, char* buf);
// The raw record of line n, segments included (for repainting with colours).
bool Msg_ReadHistoryRecord(int32_t line, MessageHistoryRecord* rec);
int32_t Msg_LineCount();
// Lines printed since start (a repaint is none): whether a stretch of work said anything.
int32_t Msg_LinesPrinted();
int32_t Msg_Capacity();
int32_t Msg_BottomLine();
// View state of the window: bottom line shown, first text column shown (0 to 160), selection.
void Msg_SetBottomLine(int32_t line);
int32_t Msg_HorzOffset();
void Msg_SetHorzOffset(int32_t column);
void Msg_GetSelection(int32_t* anchorLine, int32_t* endLine);

// Error-occurred flag: set by every new line of class loss, refusal or error (any print call),
// cleared per command.
bool Msg_ErrorOccurred();
void Msg_SetErrorOccurred(bool on);
// A writer's own stretch of a command: the command's error-occurred flag is cleared for it, so that
// Msg_ErrorOccurred tells of the stretch alone, and set again when the stretch ends (every way out
// of the scope) if the command had it set. Writers declare one instead of clearing and restoring
// the flag themselves.
struct MsgWorkScope {
    MsgWorkScope();
    ~MsgWorkScope();
    MsgWorkScope(const MsgWorkScope&) = delete;
    MsgWorkScope& operator=(const MsgWorkScope&) = delete;
    bool errorsBefore;
};
// Lines of class loss, refusal or error printed since start (never cleared by commands). A
// change (MSGF_NOTE, or a number of the changes' list) and the "Errors have Occurred" summary
// are not counted.
int32_t Msg_ErrorsPrinted();
// "Errors have Occurred" summaries printed since start.
int32_t Msg_SummariesPrinted();
// A command's close: after a loss, refusal or error printed since errorsBefore (Msg_ErrorsPrinted)
// it prints the summary "Errors have Occurred" unless one was printed since summariesBefore.
void Msg_CloseCommand(int32_t errorsBefore, int32_t summariesBefore);
// The same without the box: the close of a stretch of work whose own code said nothing of its
// errors (a menu command, a program file's #RUN, write failures said after their command), so that
// every run that ends 2 says "Errors have Occurred".
void Msg_CloseRun(int32_t errorsBefore, int32_t summariesBefore);
// The close of the run itself: after errors that no "Errors have Occurred" followed (said outside
// any command, such as the start's), the summary without the box.
void Msg_CloseUnclosed();
// A stretch that closes once at its own end (a script's run, whatever its calls print): while one
// is held, the "Errors have Occurred" of the commands, readers and writers inside it is left out
// (neither printed nor counted), and the stretch's owner closes it after releasing it.
void Msg_HoldClosingLines(bool on);
// True when one of the errors counted after the first errorsBefore holds words in its text (any
// error with null words). Only the last 16 errors are kept.
bool Msg_ErrorSaidSince(int32_t errorsBefore, const char* words);
// The place in the count of errors (Msg_ErrorsPrinted) of the last error printed as message
// msgId, 0 when none was: whether one came after a point in time, however many errors followed.
int32_t Msg_LastErrorOf(int32_t msgId);
// Changes shown in the error colour since start (they leave a run's status as it is).
int32_t Msg_WarningsPrinted();

// Message-box counter and open flag, raised while Msg_Print shows a box.
int32_t Msg_BoxCounter();
bool Msg_BoxOpen();

// Mirror of the window's lines on standard output (on in every run without a display).
void Msg_SetConsoleEcho(bool on);
// Ends a console line left open by a continued segment.
void Msg_FlushConsole();

// Shows text (line breaks included) in a modal message box with an OK button (task-modal, or
// system-modal with MSGF_SYSTEM_BOX; stop icon with MSGF_ERROR, information icon with MSGF_WARNING).
void Msg_ShowMessageBox(int32_t flags, const char* text);

// Sinks: every stored line goes to the log sink (tag "CL"; a new line first sends (nullptr, "\n"));
// the answer to a message box goes to the record sink as a program-file token. Null: none.
using MsgLogSink = void (*)(const char* tag, const char* text);
using MsgRecordSink = void (*)(const char* token);
void Msg_SetLogSink(MsgLogSink sink);
void Msg_SetRecordSink(MsgRecordSink sink);
// The messages window: draws a segment at a window row (0 the bottom); scrolledBack says the view
// was brought back to the newest line for this line, so the whole window wants repainting.
// Called for stored lines that go to the screen and for repaints (MSGF_REPAINT).
using MsgDisplaySink = void (*)(int32_t flags, int32_t row, const char* text, bool scrolledBack);
void Msg_SetDisplaySink(MsgDisplaySink sink);
// Hands a token to the record sink, if one is installed.
void Msg_RecordAnswer(const char* token);

// Closes the history file and clears every piece of this module's state (for tests).
void Msg_Reset();

// The deck-output file: the one shared text output stream that deck writers, the neutral-file writer,
// listings and library files print into. Every line feed is stored as carriage return and line feed;
// each print starts a new output statement for the number formatters (up to 15 numbers per print).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/util/deck_line.h"

// Opens a new file, or an existing one for appending, under the output rule of file_output.h: a new
// file is written under a temporary name and replaces path at the close (a device or FIFO is written
// in place, a folder refused). Only one file is open at a time: a second open is refused.
bool OutFile_Open(const char* path, bool append);
// 0 when every write, the flush, the close and the rename succeeded; otherwise EOF (errno tells why)
// and the temporary file is removed, the target left as it was.
int32_t OutFile_Close();
void OutFile_Discard();  // closes without keeping what was written (a temporary file is removed)
// The user cancelled a dialog of the write: what was written is given up (OutFile_Discard: the
// target stays as it was) and the cancel is counted (FileOut_NoteCancelled).
void OutFile_Cancel();
// A deck cut short that its writer's rule keeps: what was written goes under a name of its own
// beside the target ("<target>.incomplete", or with a number after it where that name is taken), the
// target staying as it was; kept (FILEOUT_PATH_CHARS bytes) gets that name. False, with nothing
// kept, for a device, FIFO or append (written in place) or when the file could not be kept.
bool OutFile_KeepIncomplete(char* kept);
// Starts a new output statement (Txt_ResetRing), then writes the formatted text; a format without
// "%" is written as it stands. The number of characters formatted, negative on a write error.
int32_t OutFile_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes len characters of composed text (line feeds stored as CR LF) without a formatting pass and
// without starting a new output statement; false on a write error or with no file open.
bool OutFile_Write(const char* text, size_t len);
// Writes a composed line that holds no line feed of its own, with its CR LF, in one buffered call:
// the line end is put in the line's own buffer, so nothing is searched or copied first. A line
// without room for its end goes out as OutFile_Write would write it with a line feed. False on a
// write error or with no file open.
bool OutFile_WriteLine(DeckLine* line);
// With a file open: 0, or once a write has failed the error number of the first failed write
// (ESPIPE when a return to an offset failed). With none: the error number of the last failed open.
int32_t OutFile_Error();
// OutFile_Error in words for a message: "no program reads FIFO <name>" for a FIFO refused for want of
// a reader, otherwise the system's text of the error.
const char* OutFile_ErrorText();
bool OutFile_CopyFrom(const char* path);  // appends a whole file, its line feeds converted
int64_t OutFile_Tell();                   // stored bytes
// The bytes written since the file opened, kept by the stream itself (no system call, so cheap to
// ask once a record): a writer that tells whether a call wrote anything compares two of them. A
// return to an earlier offset does not lower it. -1 with no file open.
int64_t OutFile_Written();
// The line ends written since the file opened (a line written again in place counts once more).
// -1 with no file open.
int64_t OutFile_LinesWritten();
void OutFile_Seek(int64_t offset);        // -1: the end; clears the error state
// Hands what is buffered to the file; false where that or an earlier write failed. A writer that
// goes back to put a count in place asks it first: a seek would clear the failure it has to give.
bool OutFile_FlushOk();
// Whether the open file can be returned to (a regular file; a FIFO or device cannot).
bool OutFile_Seekable();
// Makes filePath (a FILE_MAX_PATH buffer) absolute and appends the line {name "filePath"} to path.
bool OutFile_AppendEntry(const char* path, const char* name, char* filePath);

void OutFile_Reset();  // closes any open file

// The translator front ends' shared frame: the command line and the parameter record handed over
// in a file, the log file, and the output that is written beside its place under a temporary
// name and renamed into place only when the translation succeeded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int32_t FE_PATH_SIZE = 260;
constexpr int32_t FE_PATH_FIELDS[3] = {1, 261, 521};  // input, output and log paths
// The exit status of a front end that refuses its command line or record before any work (the
// main program never hands over such a one; a status of 0 would tell a caller it had run).
constexpr int FE_EXIT_REFUSED = 2;

// True when n bytes are a record of exactly size bytes whose three path fields each end in a
// NUL; a shorter or longer block, or a path without its end, would be read with a garbage tail.
bool Fe_CheckRecord(const void* data, size_t n, int32_t size);
// The command line holds exactly one argument, the record's file; its contents go to record
// (size bytes). False, with record cleared, on any other count, an unreadable file or a record
// that Fe_CheckRecord refuses.
bool Fe_ReadRecord(int argc, const char* const* argv, void* record, int32_t size);
// A record's path field (offset 1, 261 or 521) as a text.
const char* Fe_RecordPath(const void* record, int32_t offset);

// Opens the log for writing, replacing an old one; when it cannot be opened the note (a printf
// form taking the path) goes to the console and null is returned: the run goes on without a log.
std::FILE* Fe_OpenLog(const char* path, const char* note);

// A new, empty file beside finalPath (its name plus a unique tail) to write the output to; out
// holds FE_PATH_SIZE bytes. False when none can be made.
bool Fe_BeginOutput(const char* finalPath, char* out);
// With ok the temporary file replaces finalPath (false when the rename fails); otherwise it is
// removed and nothing is left at finalPath. Returns whether the output is in place.
bool Fe_FinishOutput(const char* tempPath, const char* finalPath, bool ok);

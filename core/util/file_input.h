// Whole input files read at once by the programs that take one file as their input: only a regular
// file is opened, its size is bounded, and a text format refuses a file that holds a NUL byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Reads all of path into out. False with the reason in words in why (whySize bytes, may be null):
// File_CheckInput's reasons (a FIFO or a device is refused unopened, never waited on), "is larger
// than N MiB" for a file over limit bytes (refused before a byte is read, and again should it grow
// while read), the system's text for a failed open or read, and with text "holds NUL bytes: it is
// not text" at the first block that holds one, so that a zero-filled or binary file costs one block.
bool File_ReadInput(const char* path, int64_t limit, bool text, std::string* out, char* why, size_t whySize);

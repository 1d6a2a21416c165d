// Private ini files with profile semantics: sections "[name]" of "key=value" lines, names
// compared without regard to case, LF or CRLF line ends. Every call reads the file anew;
// writes rewrite it whole (through a new file renamed over the old one). A file larger than
// INI_FILE_MAX or holding a NUL byte is no ini file: it reads as missing and is never rewritten.
#pragma once
#include <cstdint>

constexpr int64_t INI_FILE_MAX = int64_t(4) << 20;

// Reads a value into out (at most size - 1 characters, NUL-terminated) and returns its
// length. Blanks around the value and one pair of matching quotes are removed. A missing
// file, section or key gives def (nullptr: empty). With key nullptr, out receives the key
// names of the section, each NUL-terminated, followed by one more NUL; with section nullptr
// the section names the same way. The first section and the first key of a name count.
int32_t Ini_GetString(const char* section, const char* key, const char* def, char* out, int32_t size, const char* path);

// The value's leading decimal integer (optional sign); def when the key is missing or empty,
// 0 when the value does not start with a number.
int32_t Ini_GetInt(const char* section, const char* key, int32_t def, const char* path);

// The raw lines of a section in file order (blank and comment lines left out, a line without
// "=" kept), each trimmed and NUL-terminated,
// followed by one more NUL (the value keeps its quotes; a key may hold commas). A list that
// does not fit is cut and the result is size - 2. A missing file or section gives an empty list.
int32_t Ini_GetSection(const char* section, char* out, int32_t size, const char* path);

// Number of keys in a section (0 when the file or section is missing).
int32_t Ini_CountKeys(const char* section, const char* path);

// Writes key=value into the section, replacing the key's first line or adding it at the end
// of the section (a missing section is appended, a missing file created). value nullptr
// deletes the key; key nullptr deletes the whole section. Names and values holding a line
// break, a key holding '=' and a section holding ']' are refused. False when the file could
// not be written (it is then left as it was).
bool Ini_WriteString(const char* section, const char* key, const char* value, const char* path);

// True when the file exists and cannot be opened for writing (held or protected).
bool Ini_IsLocked(const char* path);

// User menu files ("oem*.zub"): their header, the room a statement may take, and the obscured byte
// form of their body, which the menu compiler writes and the program's reader turns back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t MENU_FILE_MARK = 1;       // the first int32 of every user menu file
constexpr int32_t MENU_HEADER_SIZE = 8;     // the mark and the source text's line count
constexpr int32_t MENU_LINE_MAX = 360;      // the longest statement the reader takes
constexpr int32_t MENU_COMMAND_ROOM = 260;  // an entry's command text, its NUL included
// The largest user menu file the program reads (far above any real menu); a larger one is skipped.
constexpr int64_t MENU_FILE_MAX = 4 * 1024 * 1024;
// The largest menu text the compiler takes: four times the largest file, room for any blank lines
// and indentation the compiled file drops.
constexpr int64_t MENU_TEXT_MAX = 4 * MENU_FILE_MAX;

// Each body byte b at position i (from 0 at the body's start) is stored as
// ((b + 10) mod 256) XOR key[i mod 5]; restoring reverses it.
void Menu_ObscureBytes(uint8_t* body, size_t size);
void Menu_RestoreBytes(uint8_t* body, size_t size);

// A statement as the reader takes it: without the leading and trailing white space of the C locale.
std::string Menu_Trimmed(const std::string& s);
// The text between the n-th pair of double quotes found from column from; false when missing.
bool Menu_Quoted(const std::string& s, size_t from, int32_t n, std::string* out);

// Small services shared across the program: temporary file names and the edition's titles.
#pragma once
#include <cstdint>

constexpr int32_t APP_MAX_PATH = 260;  // path buffers, NUL included

// Makes a temporary file name "<folder>/<prefix><hex>.TMP" (the first three characters of
// prefix, four hex digits). unique 0 picks an unused number and creates the empty file;
// any other number only forms the name. An empty or unusable folder falls back to the
// system's temporary folder (an unusable named folder is reported with 11263). The name is
// made absolute. out holds APP_MAX_PATH bytes; returns the number used, 0 on failure.
uint32_t App_TempFileName(const char* folder, const char* prefix, uint32_t unique, char* out);

// String number of a title: kind 1 the neutral-file title, any other kind the product name.
int32_t App_EditionTitleId(int32_t kind);

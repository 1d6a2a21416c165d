// Clipboard transfer of the working list's points as plain text: the text written and read, and
// its parse into points.
#pragma once
#include <cstdint>

// Clipboard: Put writes the working list as lines "x TAB y LF"; Get reads such text (fields split
// at blanks, tabs or commas) into the working list, asking whether to clear it first.
void Func_CopyToClipboard();
void Func_PasteFromClipboard();
// The text of the working list as Put writes it.
void Func_FormatPointText(char** text, int32_t* length);  // malloc'd; caller frees
// Reads point text of length bytes (not NUL-terminated): each line of x and y (a missing y reads
// 0); lines that do not parse or give a value that is not finite are skipped. add is called per
// point and may stop the reading by returning false. The number of points given to add.
int32_t Func_ParsePointText(const char* text, int32_t length, bool (*add)(double x, double y, void* context),
                            void* context);

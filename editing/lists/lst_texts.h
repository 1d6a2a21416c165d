// The text listing of the List menu: a block a chosen text with its placement, justification,
// views, pointer, border, font, colours, positions and lines. Owns the font-name hook the shell
// installs (the font table lives in the shell).
#pragma once
#include <cstdint>

// The face name (faceSize bytes) and point size of a text font number; false when unknown.
using LstFontFaceHook = bool (*)(int32_t font, char* face, int32_t faceSize, int32_t* points);
void Lst_SetFontFaceHook(LstFontFaceHook hook);  // null: fonts print as their number

// Lists the texts of bit-set list 1 in ascending ID.
void Lst_ListTexts();
void Lst_TextBlock(int32_t set, int32_t textId);

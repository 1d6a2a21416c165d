// Text annotations and named variables: the text defaults kept while the program runs, the
// storing of texts and variables and the reading of a variable's name and equation. The dialogs
// and commands that create and edit both are in geometry/cmd/text_variable_cmd.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/text_record.h"
#include "core/records/variable_record.h"
#include "platform/win/win_defs.h"

// Entries of the program's font table.
constexpr int32_t GEOM_FONT_COUNT = 77;

// The font list's entry f as "%ipt %s" (size, face). The shell installs the namer that knows the
// installed faces; without one the entry reads "Font f".
typedef void (*GeomFontNamer)(int32_t font, char* out, size_t size);
void Geom_SetFontNamer(GeomFontNamer namer);
void Geom_FontLabel(int32_t font, char* out, size_t size);

// ---- texts
// A cleared text with the remembered defaults, the active view, text colour and layer.
void Geom_NewText(TextRecord* record, const char* initial);
// Writes the text (a model text grows the model extents); a new text's settings become the defaults.
bool Geom_StoreText(int32_t id, const TextRecord* record, bool isNew);
void Geom_TextResetDefaults();
// The border colour the next new text takes (the dialog's last answer).
void Geom_TextSetBorderDefault(uint16_t colour);

// ---- variables
enum GeomVariableRead : int32_t { GEOM_VAR_OK = 0, GEOM_VAR_BAD_NAME, GEOM_VAR_DECLINED, GEOM_VAR_BAD_VALUE };
// Reads a name (blanks removed, cut to 19 characters) and its value or equation into out with
// the variable's ID. askReplace asks before another name of the same ID is replaced; full refuses
// an empty definition. Every refusal is reported.
GeomVariableRead Geom_ReadVariable(const char* name, const char* definition, bool askReplace, bool full,
                                   VariableRecord* out, int32_t* id);
bool Geom_StoreVariable(int32_t id, const VariableRecord* record);
// The next free name: "A" in an empty model, "A0" once A to Z exist.
void Geom_ProposeVariableName(char out[VARIABLE_NAME_CHARS]);

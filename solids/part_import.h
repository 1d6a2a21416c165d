// Part files in and out: the single road by which solids enter the model from an engine's part
// file (with its read options and the conversion to the other engine), the echo of a translator's
// log, and the export of selected solids.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/translator_params_record.h"
#include "platform/win/win_defs.h"

// The read options handed from a caller through the dialogs into the load (in memory only).
struct SolidReadOptions {
    char title[26];        // base name of the bodies and of a new layer
    char sourcePath[260];  // a caller's file whose name gives the title
    uint8_t singleColor;   // 1: one colour for all bodies
    uint16_t color;        // 0 to 30588
    int32_t layer;         // layer of the first body
    uint8_t incrementColor;
    uint8_t incrementLayer;
    uint8_t toBsplines;  // handed to the engine's load (second engine only)
    uint8_t convert;     // run the file through the converter first
    uint8_t conversionNotOffered;
    uint8_t stepOptions[STEP_ADVANCED_OPTIONS];
    uint8_t unused317[3];
    AcisParams conversion;  // the converter's record, edited in place
};
static_assert(sizeof(SolidReadOptions) == 1120);
static_assert(offsetof(SolidReadOptions, color) == 288 && offsetof(SolidReadOptions, layer) == 292);
static_assert(offsetof(SolidReadOptions, stepOptions) == 301 && offsetof(SolidReadOptions, conversion) == 320);

enum : int32_t { XLATE_KIND_ACIS = 29, XLATE_KIND_PARASOLID = 30 };
constexpr int32_t XLATE_LAYER_MAX = 99999999;
constexpr int32_t XLATE_COLOR_MAX = 30588;

// The defaults: colour 92, the active layer, increment colour on, the rest off.
void Xlate_DefaultReadOptions(SolidReadOptions* o);
// The name of a file without folder and extension, cut to 25 characters.
void Xlate_TitleFromPath(const char* path, char title[26]);
// Reads a part file into solids: kind 29 the second engine's, 30 the first's; path null asks;
// quiet skips the options dialog; options null takes the defaults. False when cancelled, a file
// or engine is missing, or nothing was read (the model is then unchanged).
bool Xlate_ImportBody(int32_t kind, const char* path, bool quiet, const SolidReadOptions* options);
// The import scale factor (the AMMGeomScale preference) the load and the options dialog use.
void Xlate_SetImportScale(double scale);
double Xlate_ImportScale();
// Copies a text file into the messages window line by line (lines without marker, when one is
// given, highlighted; a line that opens with "Error:" in the error colour, an error of the run) and
// with remove deletes it. Nothing happens when it does not exist.
void Xlate_ShowLog(const char* path, char marker, bool remove);
// Writes the selected solids to a part file of the current engine (one body, or an assembly);
// version 0 the engine's current one; path null asks. The engine's result.
bool Xlate_ExportBodies(HWND owner, int32_t kind, double version, const char* path);
// Writes bodies of the current engine to a part file: one body as a part (program attributes
// stripped), several as an assembly. The engine's result.
bool Xlate_WriteBodies(const char* path, const int32_t* bodies, int32_t count, double version);

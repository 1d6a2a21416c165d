// Text annotations (DBT_TEXT, 21): notes drawn in the views, at a model position or at a place
// in a view, optionally with a border and a pointer. Main set, keyed by text ID; no counters.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

enum : uint8_t { TEXT_JUSTIFY_CENTER = 0, TEXT_JUSTIFY_LEFT = 1, TEXT_JUSTIFY_RIGHT = 2 };
enum : uint8_t { TEXT_VJUSTIFY_CENTER = 0, TEXT_VJUSTIFY_TOP = 1, TEXT_VJUSTIFY_BOTTOM = 2 };

constexpr int32_t TEXT_MAX_CHARS = 256;

struct TextRecord {
    static constexpr int32_t DB_TYPE = DBT_TEXT;
    uint8_t modelText;          // 0: 1 model coordinates, 0 percent of the view
    uint8_t pad1[7];            // 1
    double origin[3];           // 8
    double pointer[3];          // 32: pointer location, same convention
    uint8_t justifyH;           // 56
    uint8_t justifyV;           // 57
    uint8_t allViews;           // 58: 1 shown in all views, 0 only in `view`
    uint8_t pad59;              // 59
    int32_t view;               // 60
    uint8_t drawPointer;        // 64
    uint8_t drawBorder;         // 65
    char text[TEXT_MAX_CHARS];  // 66: NUL-terminated, lines separated by CR LF
    uint8_t pad322[2];          // 322
    int32_t layer;              // 324
    uint8_t font;               // 328: index 0 to 76 of the font table
    uint8_t pad329;             // 329
    uint16_t backgroundColor;   // 330
    uint16_t borderColor;       // 332: border and pointer
    uint16_t textColor;         // 334
};

static_assert(sizeof(TextRecord) == 336);
static_assert(offsetof(TextRecord, modelText) == 0);
static_assert(offsetof(TextRecord, origin) == 8);
static_assert(offsetof(TextRecord, origin) + 8 == 16);
static_assert(offsetof(TextRecord, pointer) == 32);
static_assert(offsetof(TextRecord, justifyH) == 56);
static_assert(offsetof(TextRecord, justifyV) == 57);
static_assert(offsetof(TextRecord, allViews) == 58);
static_assert(offsetof(TextRecord, pad59) == 59);
static_assert(offsetof(TextRecord, view) == 60);
static_assert(offsetof(TextRecord, drawPointer) == 64);
static_assert(offsetof(TextRecord, drawBorder) == 65);
static_assert(offsetof(TextRecord, text) == 66);
static_assert(offsetof(TextRecord, pad322) == 322);
static_assert(offsetof(TextRecord, layer) == 324);
static_assert(offsetof(TextRecord, font) == 328);
static_assert(offsetof(TextRecord, pad329) == 329);
static_assert(offsetof(TextRecord, backgroundColor) == 330);
static_assert(offsetof(TextRecord, borderColor) == 332);
static_assert(offsetof(TextRecord, textColor) == 334);

// Descriptions of the preferences keys, shared by the reader and the writers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "app/preferences.h"

enum PrefForm : uint8_t { PREF_BOOL, PREF_INT, PREF_BYTE, PREF_REAL, PREF_FLOAT, PREF_TEXT };

enum PrefRange : uint8_t {
    PREF_RANGE_NONE,      // any value of the form
    PREF_RANGE_SPAN,      // low..high
    PREF_RANGE_REAL,      // -9.99e30..9.99e30
    PREF_RANGE_SCROLL,    // MWinHeight..high
    PREF_RANGE_CACHE,     // -100..-10 (percent of memory) or 1..15000 blocks
    PREF_RANGE_ANALYSIS,  // an analysis type of the list: 0..10, 12, 17, 19, 20, 21
};

// The face name of the fixed font the messages window uses by default.
#define PREF_DEFAULT_FONT_FACE "DejaVu Sans Mono"

struct PrefKeyDesc {
    int32_t keyId;  // string number of the key name
    PrefForm form;
    size_t offset;        // field offset in its record
    int32_t size;         // text fields: bytes of the field
    double defValue;      // default of bool, int, byte and real keys
    const char* defText;  // default of text keys
    PrefRange range;
    double low;
    double high;
};

extern const PrefKeyDesc kPrefKeys[PREF_KEY_COUNT];
extern const PrefKeyDesc kPageKeys[PREF_PAGE_KEY_COUNT];

// The description of a key of the program's section by its key-name string number, or null.
const PrefKeyDesc* Pref_FindKey(int32_t keyId);

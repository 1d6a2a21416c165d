// The control layout of each draw item in the View Options dialog: captions and entries of its
// lists, its colour field and action button, and its numeric fields with the view field, width
// and check behind each. A null caption hides the control group.
#pragma once
#include <cstdint>

enum : uint8_t { VIEW_FIELD_F32, VIEW_FIELD_F64, VIEW_FIELD_I16, VIEW_FIELD_U16, VIEW_FIELD_U8, VIEW_FIELD_I32 };
enum : uint8_t { VIEW_CHECK_NONE, VIEW_CHECK_REAL_RANGE, VIEW_CHECK_REAL_ANY, VIEW_CHECK_INT_RANGE };

struct ViewOptionField {
    const char* caption;  // null: no field
    uint16_t offset;      // byte offset in ViewRecord
    uint8_t type;         // VIEW_FIELD_*
    uint8_t check;        // VIEW_CHECK_*
    double lowest, highest;
};

struct ViewOptionLayout {
    const char* checkCaption;         // check box 13001
    const char* labelCaption;         // caption 30002 over list 18501
    const char* const* labelEntries;  // null-terminated; unused with fontList or symbolList
    bool fontList;                    // the 77 label fonts
    bool symbolList;                  // 21 symbol sizes
    const char* modeCaption;          // caption 30003 over list 18502
    const char* const* modeEntries;
    const char* colorCaption;  // caption 30004 over field 11501
    bool colorPalette;         // "&Palette..." beside the colour field
    int32_t colorMin, colorMax;
    const char* button;         // action button 12500
    ViewOptionField fields[2];  // 10501 and 10502
    bool ordered;               // the smaller value is stored in the first field
};

// False for positions no category lists (70 and 86 up).
bool View_OptionLayout(int32_t item, ViewOptionLayout* layout);

constexpr int32_t VIEW_SYMBOL_SIZES = 21;

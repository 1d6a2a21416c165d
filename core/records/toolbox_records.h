// Layout of the toolbox library file ("toolbox.zub"): a header with the entries per page and
// the ten standard bitmaps, then pages of N entries. Little-endian; bitmaps are whole BMP file
// images at the offsets given.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t TOOLBOX_STANDARD_BITMAPS = 10;
constexpr int32_t TOOLBOX_MAX_ENTRIES = 36;

#pragma pack(push, 1)
struct ToolboxFileHeader {
    int32_t entriesPerPage;                           // N
    uint32_t bitmapOffset[TOOLBOX_STANDARD_BITMAPS];  // 0: none
    int16_t bitmapHeight[TOOLBOX_STANDARD_BITMAPS];
    int16_t bitmapWidth[TOOLBOX_STANDARD_BITMAPS];
};
struct ToolboxEntryRecord {
    uint32_t bitmapOffset;
    int16_t bitmapHeight;
    int16_t bitmapWidth;
    char program[160];   // program-file text played by a kind-2 entry
    char help[40];       // status-line help
    int16_t targetPage;  // kind 1
    uint8_t kind;        // 0 empty, 1 opens the target page, 2 plays the program text
    uint8_t unused;
    uint32_t bitmapSlot;  // not read
};
struct ToolboxPageHeader {
    char title[20];
    uint8_t unused[8];
};
#pragma pack(pop)

static_assert(sizeof(ToolboxFileHeader) == 84 && offsetof(ToolboxFileHeader, bitmapHeight) == 44 &&
              offsetof(ToolboxFileHeader, bitmapWidth) == 64);
static_assert(sizeof(ToolboxEntryRecord) == 216 && offsetof(ToolboxEntryRecord, program) == 8 &&
              offsetof(ToolboxEntryRecord, help) == 168 && offsetof(ToolboxEntryRecord, targetPage) == 208 &&
              offsetof(ToolboxEntryRecord, kind) == 210);
static_assert(sizeof(ToolboxPageHeader) == 28);

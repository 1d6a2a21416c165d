// Resource-script compiler: reads the subset of resource-script syntax described in
// resources/README.md into an owned model. Shared by tools/rescomp (which writes the model as
// C++ tables) and Res_LoadScript (which keeps it in memory).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ResScriptControl {
    std::string className, text;
    int32_t id = 0;
    uint32_t style = 0, exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct ResScriptDialog {
    int32_t id = 0;
    std::string name;  // empty when numbered
    uint32_t style = 0, exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, fontName, menuName;
    int16_t fontSize = 0;
    std::vector<ResScriptControl> controls;
};

struct ResScriptMenuItem {
    uint32_t flags = 0;
    int32_t id = 0;
    std::string text;
};

struct ResScriptMenu {
    int32_t id = 0;
    std::string name;
    std::vector<ResScriptMenuItem> items;
};

struct ResScriptAccel {
    uint8_t flags = 0;
    uint16_t key = 0, cmd = 0;
};

struct ResScriptAccelTable {
    int32_t id = 0;
    std::string name;
    std::vector<ResScriptAccel> entries;
};

struct ResScriptBitmap {
    int32_t id = 0;
    std::string name;
    std::vector<uint8_t> bytes;
};

struct ResScript {
    std::vector<std::pair<int32_t, std::string>> strings;  // sorted by ID after parsing
    std::vector<ResScriptDialog> dialogs;
    std::vector<ResScriptMenu> menus;
    std::vector<ResScriptAccelTable> accels;
    std::vector<ResScriptBitmap> bitmaps;
};

// Adds the resources of one script to *out (so several files make one set; a resource or
// string defined twice is an error). Returns false with "file:line: error: ..." in *error.
bool ResScript_Parse(const char* text, size_t length, const char* fileName, const char* baseDir, ResScript* out,
                     std::string* error);
// Sorts the string table by ID.
void ResScript_Finish(ResScript* script);

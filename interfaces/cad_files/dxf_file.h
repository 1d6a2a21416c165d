// DXF drawings read into points and curves: the group reader of both file forms, the section
// walk, the LAYER table, block definitions and their references with a stack of transforms,
// colour and line-style mapping, and the entity converters. Module state: the dialog's options.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/win_defs.h"

struct DxfReadOptions {
    uint8_t readText = 0;
    uint8_t facesAsElements = 0;
    uint8_t meshesAsElements = 0;
    uint8_t readBlocks = 1;
    uint8_t traceBoundaries = 1;
    uint8_t traceCenterlines = 1;
    uint8_t colorsAndLayers = 1;
    int32_t firstLayer = 1;
    uint8_t mergePoints = 0;
    double minDistance = 0.001;
};

// One group as read.
struct DxfGroup {
    int32_t code;
    int32_t intValue;
    double realValue;
    std::string text;  // string groups (at most 255 characters)
};

// The group reader over a file's bytes (either form; the 22-byte sentinel decides).
struct DxfGroupReader {
    const unsigned char* data;
    size_t size;
    size_t pos;
    bool binary;
};
// True when data opens with the binary form's sentinel.
bool Dxf_IsBinary(const unsigned char* data, size_t size);
// Starts reading bytes; false for an empty input.
bool Dxf_BeginGroups(DxfGroupReader* r, const unsigned char* data, size_t size);
// The next group; false at the end, when the input is cut inside a group, or (message 10374)
// on an unknown code.
bool Dxf_ReadGroup(DxfGroupReader* r, DxfGroup* g);

// Colour word of a DXF colour number (block colour for 0, current colour above 255).
uint16_t Dxf_MapColor(int32_t color, uint16_t blockColor, uint16_t currentColor);
int32_t Dxf_LineStyle(const std::string& name);

// What one read made.
struct DxfReadCounts {
    int32_t points, curves, texts, elements, layers, inserts, skippedInserts;
    bool sectionFound;
};

// The import after the dialog. False when the file cannot be read.
bool Dxf_ReadFile(const char* path, const DxfReadOptions& options, DxfReadCounts* counts);

// The options of the import (the dialog fills them).
DxfReadOptions& Dxf_Options();
void Dxf_Reset();

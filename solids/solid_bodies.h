// Solid bodies of the model as the model database and the model file see them: the solid record
// (type 39) and the saving of the loaded bodies into their streams before a model is saved.
// This first form has no solid engine; bodies come with the solid engines later.
#pragma once
#include <cstddef>
#include <cstdint>

struct SolidRecord {
    int32_t counter0;       // 0: reference counter
    int32_t bodyHandle;     // 4: engine body handle, 0 when the engine no longer holds the body
    uint8_t engine;         // 8: 0 the first solid engine, 1 the second
    uint8_t reserved9;      // 9
    uint16_t color;         // 10
    int32_t layer;          // 12
    char title[28];         // 16
};
static_assert(sizeof(SolidRecord) == 44);
static_assert(offsetof(SolidRecord, bodyHandle) == 4);
static_assert(offsetof(SolidRecord, engine) == 8);
static_assert(offsetof(SolidRecord, color) == 10);
static_assert(offsetof(SolidRecord, layer) == 12);
static_assert(offsetof(SolidRecord, title) == 16);

// Whether any solid engine library is loaded.
bool Kernel_AnyEngineLoaded();
// With save, writes every loaded body into its stream "%ld.%s" of the model storage; with unload
// also drops the bodies, with endEngines also ends the engines. False when errors occurred; true
// at once when no engine is loaded.
bool Kernel_UnloadAll(bool save, bool unload, bool endEngines);

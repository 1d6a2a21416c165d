// The settings of a new model's header beyond the database's own part: the active IDs (layer 1),
// the default entity colours, the workplane, snap grid and display settings, the construction
// layer and the geometry scale. File > New and the tools that make models start from the same.
#pragma once
#include <cstdint>

#include "core/model_header.h"

constexpr int32_t MODEL_NEW_COLOR_COUNT = 15;

// What a new model takes from the preferences: the entity colours (coordinate systems, points,
// curves, surfaces, volumes, boundaries, texts, nodes, elements, materials, properties, loads,
// constraints, equations, contact segments) and the geometry import scale.
struct NewModelSettings {
    int32_t entityColors[MODEL_NEW_COLOR_COUNT];
    double geomScale;
};

// The preferences' own defaults, as a model made without the program's preferences takes them.
NewModelSettings ModelHeader_DefaultSettings();

// Sets the new-model fields of *h; the database's part (IDs, counts, free lists) is left alone.
void ModelHeader_SetNewDefaults(ModelHeader* h, const NewModelSettings& settings);

// Small-feature suppression: the suppressed marks of curves (+157) and surfaces (+108) of one
// solid and their colours, set automatically by three size criteria through the solid engine or
// manually from picked edges, loops or surfaces, and cleared again. Owns the options of the
// running command and the solid last worked on (forgotten when the model closes).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct FeatureSuppressionOptions {
    uint8_t automatic;
    uint8_t byFeatureSize, byFaceArea, byEdgeLength;
    double featureSize, faceArea, edgeLength;
    uint8_t mode;  // 1 remove (mark), 0 restore (clear)
    uint8_t edgesChosen, loopsChosen, surfacesChosen, restoreAll;
    uint8_t colourSurfaces, colourCurves;
    uint16_t surfaceColour, curveColour;
    int32_t selectionList;  // bit-set list of the manual selection
};

constexpr uint16_t SUPPRESS_DEFAULT_COLOUR = 8254;  // palette index 62, line style 2
constexpr int32_t SUPPRESS_FEATURE_MAX = 500;

// Mean length of the solid's edges (at least 1), 0 when the solid or its curves cannot be read.
double Mesh_SuppressMeanEdgeLength(int32_t solidId);
// Options with their initial values for a solid: limits L/60, (L/60)^2 and L/600.
void Mesh_InitSuppressOptions(int32_t solidId, FeatureSuppressionOptions* options);

// The three actions; each returns the number of entities changed.
int32_t Mesh_SuppressAutomatic(int32_t solidId, const FeatureSuppressionOptions& options);
int32_t Mesh_RestoreAllFeatures(int32_t solidId, const FeatureSuppressionOptions& options);
int32_t Mesh_SuppressSelected(int32_t solidId, const FeatureSuppressionOptions& options);

// Sets one mark to the options' mode (and colour); true when it changed.
bool Mesh_MarkCurve(int32_t curveId, const FeatureSuppressionOptions& options);
bool Mesh_MarkSurface(int32_t surfaceId, const FeatureSuppressionOptions& options);

// The solid remembered between runs; the shell forgets it when the model closes.
int32_t Mesh_SuppressedSolid();
void Mesh_ForgetSuppressedSolid();
void Mesh_RememberSuppressedSolid(int32_t solidId);

// Generation: transformed copies (copy, rotate, reflect, scale, radial) of geometry, nodes and
// elements, the options of a run and its script form; the commands with the Generation Options
// dialog are in cmd/copy_generate_cmd.h. Owns GenerateOptions and the shared pointer the dialog fills.
#pragma once
#include <cstdint>

struct GenerateOptions {
    int32_t kind;
    uint8_t reflect;
    uint8_t useCurrent;
    uint8_t copyRelated;
    uint8_t unused7;
    int32_t nodeIncrement;
    int32_t nodeOffset;
    int32_t repetitions;
    uint8_t updateEvery;
    uint8_t unused21[3];
    double trapWidth;
};

GenerateOptions* Copy_CurrentOptions();

// The transformation of one copy without dialogs: base point; direction (copy, radial: unit; rotate:
// the axis; reflect: the plane normal; scale: the three factors); length (copy, radial); angle in
// degrees and distance along the axis (rotate); csys (scale, base given in global coordinates).
struct CopyTransform {
    double base[3];
    double vector[3];
    double length;
    double angle;
    double distance;
    int32_t csys;
};
// One copy of the members of the bit list (listType, listSet) of kind, with their dependents,
// keeping their attributes, trap width 0 (scripts); solids are copied in their engines, which the
// caller has loaded, and have no radial copy. False for another kind, unsupported elements or a
// failed service; an empty list copies nothing and answers true.
bool Copy_GenerateList(int32_t operation, int32_t kind, int32_t listType, int32_t listSet, const CopyTransform& t);

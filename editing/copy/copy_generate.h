// The generate command: transformed copies (copy, rotate, reflect, scale, radial) of geometry, nodes
// and elements with any number of repetitions, its Generation Options dialog and menu rows.
// Owns GenerateOptions and the shared pointer its dialog reads and fills.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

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
intptr_t Copy_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// operation COPY_*; kind DBT_POINT to DBT_VOLUME, DBT_NODE, DBT_ELEMENT (DBT_SOLID reports "not available").
// True when the command ends normally (also nothing selected or options cancelled).
bool Copy_GenerateCmd(HWND parent, int32_t operation, int32_t kind, int32_t titleId);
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
// keeping their attributes, trap width 0 (scripts). False for another kind, unsupported elements or
// a failed service; an empty list copies nothing and answers true.
bool Copy_GenerateList(int32_t operation, int32_t kind, int32_t listType, int32_t listSet, const CopyTransform& t);
// Menu command IDs of the Copy, Rotate, Reflect, Scale and Radial Copy rows; false for any other ID.
bool Copy_RunMenuCommand(int32_t id, HWND window);

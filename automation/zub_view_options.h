// The view-option functions of the script interface: settings inside one view record (labels,
// colours and draw flags of the option items, styles, numeric display settings, output data
// shown, XY-plot data, rotation and zoom). Holds no state between calls.
#pragma once
#include <cstdint>

// The shared routines of the item arrays: -1 when done (or nothing to change), 0 when refused.
int32_t Api_ViewSetDrawFlag(int32_t view, int32_t item, int32_t mode);
int32_t Api_ViewSetLabelMode(int32_t view, int32_t item, int32_t mode);
int32_t Api_ViewSetColorMode(int32_t view, int32_t item, int32_t mode);

// Installs the family's handlers in the signature table.
void Zub_InstallViewOptions();

// VRML 1.0 export: the faceted faces of chosen solids (the facet records the engines left), or
// the model's mesh (nodes, faces and free faces, line elements) at its own or deformed positions
// with an optional contour texture, in the model's colours or one colour. Module state: the
// options of the running export.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
struct ViewRecord;

struct VrmlExportOptions {
    uint8_t solids;       // 1 the solids' facets, 0 the mesh
    uint8_t singleColor;  // 1 one colour, 0 the model's colours
    uint8_t deformed;     // mesh: deformed positions of the view
    uint8_t contour;      // mesh: contour of the view as a texture
    uint8_t background;   // record a background colour
    uint16_t backgroundColor;
    uint16_t singleColorWord;
    // The prepared drawing state of the active view; null writes without a view: the default
    // palette, no deformation, no contour values, and free faces built in a scratch table.
    ViewDrawState* ds;
};

// Writes path (always a new file) with the options; solids read the surfaces of bit-set list 3
// (DBT_ID_BITS). False (message 10004) when the file cannot be opened or written.
bool Vrml_WriteFile(const char* path, const VrmlExportOptions& options);

// What the writer reads of the prepared drawing state of a view (ds of the options, which only the
// command sets): the device colour of a colour word as RGB (false without a palette), a node's
// deformed position, the view record and its ID. The views' answers are installed with the
// interfaces' user-interface services (cmd/iface_ui_services.cpp); without them a drawing state is read as
// having no palette, no deformation, no view and view ID 0.
struct VrmlViewHooks {
    bool (*rgb)(const ViewDrawState* ds, uint16_t word, uint32_t* rgb);
    void (*deformedPosition)(const ViewDrawState* ds, int32_t nodeId, double* x, double* y, double* z);
    const ViewRecord* (*view)(const ViewDrawState* ds);
    int32_t (*viewId)(const ViewDrawState* ds);
};
void Vrml_InstallViewHooks(const VrmlViewHooks& hooks);

// Services of neighbouring subsystems that the load and constraint logic calls when installed: the
// create-or-activate set dialog, the ID entry box, and the record writer of the stores (tests
// replace it to make a write fail). Owns the loads' settings (ThermOnly) as well.
#pragma once
#include <cstdint>

struct LoadsHooks {
    // The create-or-activate dialog of a set type (12 load sets, 17 constraint sets); true on OK.
    bool (*createActivateSet)(uint32_t parent, int32_t type);
    // Asks for an ID of the type with prompt message promptMsg, proposing *id; false on Cancel.
    bool (*enterId)(uint32_t parent, int32_t type, int32_t promptMsg, int32_t* id);
    // Writes one record (default: the model database).
    bool (*writeRecord)(int32_t type, int32_t set, int32_t id, const void* record);
};

struct LoadsSettings {
    int32_t ThermOnly = 0;  // 0 every load, 1 thermal loads, 2 thermal mode
    // Midside shares of parabolic edges, triangles and quadrilaterals for loads on geometry, and
    // the midside-adjustment default of new loads on geometry.
    double GeomLoadEdgeFact = 2.0 / 3.0;
    double GeomLoadTriFact = 1.0 / 3.0;
    double GeomLoadQuadFact = 1.0 / 3.0;
    bool GeomLoadAdjMid = true;
};

void Loads_SetHooks(const LoadsHooks* hooks);  // null: none installed
LoadsSettings& Loads_Settings();

// Through the hooks; without one the dialog and the ID box answer Cancel (and are named on
// standard error as unattended).
bool Loads_CreateActivateSet(uint32_t parent, int32_t type);
bool Loads_EnterId(uint32_t parent, int32_t type, int32_t promptMsg, int32_t* id);
bool Loads_WriteRecord(int32_t type, int32_t set, int32_t id, const void* record);
// Whether a hook takes the writes of Loads_WriteRecord (else they go to the database).
bool Loads_HasWriteHook();

void Loads_Reset();  // tests: no hooks, default settings

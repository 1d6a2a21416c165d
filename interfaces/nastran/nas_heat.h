// Heat-transfer decks of the NASTRAN writer, shared by its boundary-surface and heat-load files:
// the boundary tables of one deck, the load kinds they read and the model list of plot-only
// elements the writer made.
#pragma once
#include <cstdint>

struct LoadRecord;
struct LoadSetRecord;

// Heat load kinds of load records.
enum : int32_t {
    NAS_LOAD_NODAL_FLUX = 10,
    NAS_LOAD_NODAL_GENERATION = 11,
    NAS_LOAD_HEAT_FLUX = 44,
    NAS_LOAD_CONVECTION = 45,
    NAS_LOAD_RADIATION = 46,
    NAS_LOAD_ELEM_GENERATION = 47,
};

// Bit-set ID lists (DBT_ID_BITS) kept with the model: the plot-only elements earlier exports made
// for boundary surfaces and flow tubes, and a working list for deleting them. Past the per-deck
// scratch lists, so that clearing those keeps it.
constexpr int32_t NAS_HEAT_PLOT_LIST = 40;
constexpr int32_t NAS_HEAT_DELETE_LIST = 41;

struct NasBoundaryFace {
    int32_t elementId = 0;  // the boundary element
    int32_t property = 0;   // boundary property, 0 none
    int32_t viewFront = 0, viewBack = 0;
    int32_t materialFront = 0, materialBack = 0;
};
struct NasBoundaryProperty {
    double diameter;
    double areaFactor;
    bool tube;
};
struct NasRadiationMaterial {
    double absorptivity;
    int32_t absorptivityFn;
    double emissivity;
    int32_t emissivityFn;
};

// The next free element ID after the writer's last generated one (boundary and tube elements).
int32_t Nas_NextGeneratedElementId();
// Null when no boundary face was prepared for (face, element).
const NasBoundaryFace* Nas_FindBoundaryFace(int32_t face, int32_t element);
// Stores a plot-only element of the writer in the model and marks it as the writer's.
void Nas_StorePlotElement(int32_t id, int32_t type, int32_t topology, const int32_t* nodes, int32_t count,
                          int32_t layer, uint16_t color);
int32_t Nas_FindOrAddBoundaryProperty(const LoadRecord* load, int32_t current, bool tube, double areaFactor);
int32_t Nas_FindOrAddRadiationMaterial(const LoadRecord* load, int32_t current);
int32_t Nas_FindOrAddRadiationView(const LoadRecord* load, int32_t current);

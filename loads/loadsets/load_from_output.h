// Loads from results: the values of chosen output vectors at chosen nodes or elements turned into
// loads or temperatures of a load set, and the freebody display's node sums into nodal loads.
#pragma once
#include <cstdint>

// The state of one From Output run (zeroed at the start).
struct LoadFromOutputState {
    uint32_t loadType;  // the one load-type bit chosen
    int32_t outputSet;
    int32_t vectors[6];  // X, Y, Z, RX, RY, RZ: vector IDs, replaced on OK by their data sets
    int32_t layer;
    uint16_t color;
    int32_t face;  // 1 to 6 for face loads
};

// The load-type bits of the chooser that From Output hides (body loads, nonlinear/dynamic,
// nonlinear forces, unknown, slip and periodic conditions) and the one it starts from (force).
constexpr uint32_t LOAD_FROM_OUTPUT_HIDDEN = 0x1 | 0x8 | 0x10000 | 0x80000 | 0x100000 | 0x400000;
constexpr uint32_t LOAD_FROM_OUTPUT_FORCE = 0x10;
// The load type takes six vectors (X, Y, Z, RX, RY, RZ); it lies on elements; on element faces.
bool Load_FromOutputIsVector(uint32_t loadType);
bool Load_FromOutputOnElements(uint32_t loadType);
bool Load_FromOutputOnFaces(uint32_t loadType);

// Steps after the choices: the entities of selection list listSet (bit-set list, ascending ID)
// turned into loads of load set loadSet. False when a store fails or the user stops at 15044.
bool Load_FromOutputStore(const LoadFromOutputState& state, int32_t loadSet, int32_t listSet);

struct ViewRecord;
// Places in a view's freebody options (ViewRecord freebody_options) that the loads read: forces,
// moments, the minimum-magnitude filter, the component filter and its X, Y, Z switches.
enum : int32_t {
    LOAD_FBO_FORCES = 0,
    LOAD_FBO_MOMENTS = 1,
    LOAD_FBO_MIN_MAGNITUDE = 4,
    LOAD_FBO_COMPONENTS = 5,
    LOAD_FBO_X = 6,
};
// The summed force and moment of one node of a freebody display, global components.
struct FreebodyNodeLoad {
    int32_t node;
    double force[3], moment[3];
};
// The resultant (force, moment about the view's summation location) as loads of kinds 1 and 2 on
// the first node within 1e-15 of that location, or on a new node there, for what the view shows.
bool Load_FreebodyResultant(const ViewRecord& view, const double total[6], int32_t loadSet);
// The node sums of the nodes in selection list listSet as loads of kinds 1 and 2, filtered by the
// view's components (in its component system) when that filter is on.
bool Load_FreebodyIndividual(const ViewRecord& view, const FreebodyNodeLoad* nodes, int32_t count, int32_t loadSet,
                             int32_t listSet);

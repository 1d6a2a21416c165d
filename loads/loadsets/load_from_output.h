// Loads from results: Model > Load > From Output... turns the values of chosen output vectors at
// chosen nodes or elements into loads or temperatures of the active load set.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The state of one From Output run (zeroed at the start).
struct LoadFromOutputState {
    uint32_t loadType;      // the one load-type bit chosen
    int32_t outputSet;
    int32_t vectors[6];     // X, Y, Z, RX, RY, RZ: vector IDs, replaced on OK by their data sets
    int32_t layer;
    uint16_t color;
    int32_t face;           // 1 to 6 for face loads
};

bool Load_FromOutputCmd(HWND parent);
// Steps after the choices: the entities of selection list listSet (bit-set list, ascending ID)
// turned into loads of load set loadSet. False when a store fails or the user stops at 15044.
bool Load_FromOutputStore(const LoadFromOutputState& state, int32_t loadSet, int32_t listSet);


// Model > Load > From Freebody...: the resultant of the active view's freebody display about its
// summation location and the individual nodal forces and moments become nodal loads of the active
// set. False when there is no active view, its freebody display or load summation is off, or no
// load set is active.
bool Load_FromFreebodyCmd(HWND parent);

struct ViewRecord;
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

// Enforced base motion: a base acceleration turned into a force on a large mass tied to the base
// nodes. Owns the mass of the last enforced motion, which the command offers next.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadRecord;

// The base of enforced motion: the base node at base, a rigid element from it to the nodes, a mass
// element of mass times factor on it, and the force (kind 7) or moment (kind 8) of the
// acceleration record scaled by mass times factor. False at the first failed store (what was
// stored before stays).
bool Load_BuildEnforcedMotion(int32_t loadSet, int32_t baseNode, const double base[3], const int32_t* nodes,
                              int32_t count, const LoadRecord& acceleration, double mass, double factor);
// The mass of the last enforced motion; 0 until the first.
double& Load_LastEnforcedMass();
void Load_NonlinearReset();

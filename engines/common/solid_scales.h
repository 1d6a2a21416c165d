// Bringing two bodies to one scale factor before they are combined, shared by both engines: a
// rescaled body is transformed inside the program-ID bracket, marked with the model's factor and
// reported again.
#pragma once
#include <cstdint>

#include "engines/common/solid_ids.h"

// Each engine defines its bracket rules; the engine's Solid_SaveBody reports a rescaled body.
extern const SolidIdRules SOLID_ENGINE_ID_RULES;
extern "C" bool Solid_SaveBody(int32_t body, const char* title, int32_t idOffset);

// Uniform scaling of a body about the origin, in place (its scale mark and records untouched).
bool SolidScale_Rescale(int32_t body, double factor);
// The two bodies' scale factors made equal (nothing when they differ by less than 1e-8): with g
// the model's geometry scale factor, the body whose factor is not g is rescaled by the ratio of
// the factors, or both by theirs over g when neither is g.
void Ps_MatchBodyScales(int32_t a, int32_t b);

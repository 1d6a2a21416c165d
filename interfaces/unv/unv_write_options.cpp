// The one set of options of the universal-file writer, and its defaults before dialog 245.
#include <cstdio>
#include <cstring>

#include "interfaces/unv/unv_internal.h"

namespace {
UnvWriteOptions s_options;
}  // namespace

UnvWriteOptions* Unv_Options() { return &s_options; }

void Unv_DefaultWriteOptions(UnvWriteOptions* o)
{
    std::memset(o, 0, sizeof *o);
    std::snprintf(o->partName, sizeof o->partName, "%s", "Untitled");
    o->partUid = 100;
    o->unitSystem = 7;
    o->temperatureMode = o->unitSystem == 9 ? 1 : 2;
    o->userLength = o->userMass = o->userForce = o->userTemperature = 1.0;
    o->userOffset = 0.0;
}

// Solid bodies: no engine can be loaded yet, so there is never a body to save.
#include "solids/solid_bodies.h"

bool Kernel_AnyEngineLoaded() { return false; }

bool Kernel_UnloadAll(bool, bool, bool) { return true; }

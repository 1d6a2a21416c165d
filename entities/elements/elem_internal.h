// Helpers shared by the element files of the model and their command files: small readers of
// the records an element names.
#pragma once
#include <cstdint>

// The position of node id into p; false, p untouched, for ID 0 or a node that cannot be read.
bool Elem_ReadNodeXyz(int32_t id, double p[3]);

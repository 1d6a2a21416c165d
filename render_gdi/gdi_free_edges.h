// The free-edge and free-face tables of an element list: edges of planar elements and faces of
// solid elements that no other element of the list shares. Written as type-65 and type-66 records
// into a table set the caller chose and deletes.
#pragma once
#include <cstdint>

// Returns the number of entries written, -1 when a record could not be read or written.
int32_t Gdi_BuildFreeEdges(int32_t elementList, int32_t tableSet);
int32_t Gdi_BuildFreeFaces(int32_t elementList, int32_t tableSet);

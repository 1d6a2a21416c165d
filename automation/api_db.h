// The DB family of script functions: IDs, existence, and a few fields of points, curves,
// surfaces, nodes and elements read and written, loads, constraints, boundaries and titles.
#pragma once
#include <cstdint>

// Installs the family's handlers in the signature table.
void Api_InstallDb();
// The kind of a load on a point (3), curve (4) or surface (5) that a nodal or elemental load kind
// stands for; 0 when there is none.
int32_t Api_GeometryLoadKind(int32_t type, int32_t kind);

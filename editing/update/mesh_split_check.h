// The check that a solid's mesh holds together: the solid elements meshed on one solid or volume
// (their AttachTo), grouped by the nodes they share. A solid's mesh is one connected group; two or
// more are a mesh made again over the first (one lying over the other) or parts that do not
// connect, which no reference counter shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Appends one line per solid or volume whose elements fall into more than one group to problems
// (when given) and answers how many there were. The model is left exactly as it was. An ID that
// names both a solid and a volume is passed over (its elements cannot be told apart).
int32_t Model_FindSplitSolidMeshes(std::vector<std::string>* problems);

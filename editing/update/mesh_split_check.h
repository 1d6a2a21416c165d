// The check that a solid's mesh holds together: the solid elements meshed on one solid or volume
// (their AttachTo), grouped by the nodes they share. A solid's mesh is one connected group; two or
// more are a mesh made again over the first (one lying over the other) or parts that do not
// connect, which no reference counter shows. One connected group may still be two meshes laid over
// each other that share a few nodes: a node of the solid's mesh inside another of its elements
// names it too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Appends one line per solid or volume whose elements fall into more than one group, or lie over
// one another, to problems (when given) and answers how many there were. The model is left exactly as it was. An ID that
// names both a solid and a volume is passed over (its elements cannot be told apart).
int32_t Model_FindSplitSolidMeshes(std::vector<std::string>* problems);

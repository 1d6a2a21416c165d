// Mesh > Geometry > Surface: ordinary surfaces filled by a mapped grid of nodes between their
// edges' mesh divisions, boundary surfaces through the boundary mesher, and the merge of the new
// nodes with coincident ones at the end.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// listSet 0 asks for the surfaces and dialog 207; else the surfaces of bit-set list listSet.
// merge: merge at the end when the dialog is not shown; extraNodes (0 none): nodes that take part
// in the merge; defaultShape 2 triangles, else quads; failed (may be null) set to 1 when a surface
// failed. True when the command ran to its end.
bool Mesh_SurfacesCmd(HWND parent, int32_t rangeType, int32_t listSet, int32_t unused, int32_t merge,
                      int32_t extraNodes, int32_t defaultShape, uint8_t* failed, int32_t showProgress,
                      int32_t useAttributes);

// The tolerance that merges the face meshes' coincident nodes of bit-set list nodeSet: the model's
// merge tolerance; for faces of solids only (solidFaces), whose shared edges are the engine's and
// whose meshes meet there node on node, at most a tenth of the shortest edge of the elements on
// those nodes, so that nodes meshed on different vertices or curves stay apart across a face
// narrower than the model's tolerance.
double Mesh_FaceMergeTolerance(int32_t nodeSet, bool solidFaces);

// Automation: the surfaces of bit-set list 1; shape 1 quadrilaterals, else triangles. -1 done, 0 not.
int32_t MeshSurface(int32_t listSet, int32_t shape);

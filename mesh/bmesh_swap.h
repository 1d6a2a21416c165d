// Diagonal swaps and node moves that raise the smallest angles of the triangles a boundary mesher
// run made: measured on the nodes' model positions (in space on a curved face), interior edges and
// free nodes only, never turning a triangle against its face and, on a curved face, only where the
// triangles lie nearly flat together and the faceting stays as close to it.
#pragma once
#include <cstdint>

struct SurfaceDefinition;

// The face the triangles lie on. Without a definition the nodes lie in a plane; with one, the
// nodes' face parameters are the type-71 records of paramSet, keyed by node ID, and planar tells
// that the face is flat (its swaps cannot change the faceting).
struct BMeshSwapFace {
    const SurfaceDefinition* definition;
    int32_t paramSet;
    bool planar;
};

// Swaps the diagonal of two three-node triangles of elementList wherever that raises the smaller
// of their smallest angles, worst triangle first, until no change helps a triangle whose smallest
// angle lies under 45 degrees (or an eighth of the triangles and ten thousand more have been
// taken up: the cost grows with the mesh's size). An edge stays when it is not shared by exactly
// two such triangles (a boundary, or beside another kind of element), when the new diagonal
// exists already, when a new triangle would face against the old two or the face's normal, when
// the pair does not lie nearly flat together, and on a curved face when the new diagonal would
// leave the face farther than the old one and the pair's sides do (in the second round below, and
// farther than a tenth of its length: across a curvature sharper than the triangles follow). With
// moveNodes a triangle no swap mends has a corner moved towards where it would make the triangle
// equilateral, or else towards the mean of its neighbours (in the face's parameters on a curved
// face), where that raises the corner's star's smallest angle; the nodes of fixedList (bit-set
// IDs, 0: none) and those on an edge that stays do not move. With moveNodes a second round (a
// sixty-fourth of the triangles and ten thousand more) takes up the worst of what the first left,
// with one more target (the mean of the places where the node would make each triangle of its
// star equilateral) and, on a curved face, also where its triangles lie coarser than the face's
// curvature: a triangle may then part from the face's normal by up to 60 degrees, or by more when
// the move takes it no farther, on the same side of the face and turning over in no parameter. A
// node of a curved face that no target mends then searches round its place in the face's
// parameters, in steps that follow its neighbours' spacing in each parameter, for where its
// star's smallest angle is largest, its triangles within 60 degrees of the face's normal and
// facing the normals at their corners as before; only on a face whose triangles all face its
// normal one way to begin with (round a fold the search could make the mesh cross itself). Every
// change raises the smallest angle of the triangles it touches, so neither round lowers the
// mesh's smallest angle. The swapped elements keep their IDs and the nodes' element counters
// follow. Gives the number of changes, -1 when an element or node cannot be written back.
int32_t BMesh_RaiseAngles(int32_t elementList, const BMeshSwapFace* face, bool moveNodes, int32_t fixedList);

// The line a mesh run says when its parabolic elements keep their midside nodes at the midpoints of
// their edges' chords ("Midside Nodes on Surfaces" off): on curved faces the mesh then holds less
// than the solid (a cylinder's section, and its stiffness, with it), and the line says how much
// where the solid's engine can tell.
#pragma once
#include <cstdint>

// The volume and surface area of a solid's body through its engine; false when it cannot say.
bool Mesh_SolidVolumeAndArea(int32_t solid, double* volume, double* area);
// Says it once: a note where nothing is lost (flat faces), a warning with the area (when
// meshArea > 0) and the volume the mesh lacks, or a warning alone when measured is false.
void Mesh_SayChordMidsides(bool measured, double meshArea, double solidArea, double meshVolume, double solidVolume);

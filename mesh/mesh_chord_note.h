// The lines a mesh run says when its parabolic elements leave their midside nodes off the solid's
// faces: at the midpoints of their edges' chords ("Midside Nodes on Surfaces" off), where on curved
// faces the mesh holds less than the solid (a cylinder's section, and its stiffness, with it), or
// short of the faces (the distortion limit, or to keep elements valid); each says how much where
// the solid's engine can tell.
#pragma once
#include <cstdint>

// The volume and surface area of a solid's body through its engine; false when it cannot say.
bool Mesh_SolidVolumeAndArea(int32_t solid, double* volume, double* area);
// Says it once: a note where nothing is lost (flat faces), a warning with the area (when
// meshArea > 0) and the volume the mesh lacks, or a warning alone when measured is false.
void Mesh_SayChordMidsides(bool measured, double meshArea, double solidArea, double meshVolume, double solidVolume);
// Midside nodes moved towards the faces but left short of them: a warning with the volume the new
// elements hold against the solids' where the two differ by more than half a percent.
void Mesh_SayVolumeOffTheSolids(double meshVolume, double solidVolume);

// Element types and topologies: default topology of a type, the linear and parabolic twins, the
// types that carry no material, the node slots each topology uses and the edges its midside slots
// sit on. Tables only, no state.
#pragma once
#include <cstdint>

// Default topology of an element type; TOPO_NONE (a topology still to be chosen) outside 1 to 34
// and for SLIDE LINE.
int32_t Elem_DefaultTopology(int32_t elemType);

// Towards parabolic (parabolic true): odd 11 to 25 becomes the next even code; true for 11 to 26.
// Towards linear: even 12 to 26 becomes the odd code before it; always true.
bool Elem_SetParabolic(int32_t* elemType, bool parabolic);

// True for the types whose property names no material of theirs (links, springs, gaps, plot-only
// and plot-planar elements, laminates, masses and matrices, rigid, slide-line and contact elements).
bool Elem_TypeHasNoMaterial(int32_t elemType);

// Slots from slot 0 up to the last corner; *gap becomes 1 when slot 3 is skipped (tetra, wedge).
int32_t Elem_CornerSlots(int32_t topology, uint8_t* gap);
// Slots up to the last midside slot of a parabolic topology, else Elem_CornerSlots.
int32_t Elem_NodeSlots(int32_t topology);

// True when slot is a corner slot of the topology (one that must hold a node).
bool Elem_IsCornerSlot(int32_t topology, int32_t slot);
// The midside slots of a parabolic topology with the two corner slots of the edge each sits on;
// returns their number (0 for a linear topology). Arrays of ELEM_NODE_SLOTS entries.
int32_t Elem_MidsideSlots(int32_t topology, int32_t slot[], int32_t endA[], int32_t endB[]);

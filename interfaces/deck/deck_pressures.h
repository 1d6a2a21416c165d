// Face pressures of the deck writers that take one pressure per element face: the pressure loads
// of a set summed per element and face, and the one pressure a planar element's card carries.
#pragma once
#include <array>
#include <cstdint>
#include <map>

// Summed pressures per element ID and face 1 to 6.
using DeckFacePressures = std::map<int32_t, std::array<double, 6>>;

// The pressure loads of loadSet on elements that exist, summed per element and face; a pressure
// given at the corners is reported and taken as their mean. Faces outside 1 to 6 and values that
// are not numbers are passed over.
void Deck_GatherFacePressures(int32_t loadSet, DeckFacePressures* out);
// The pressure on face of a planar element from its sums v: faces 1 and 2 are its two sides, so
// either asks for their difference. Pressures on the other faces up to lastFace are reported as
// not written.
double Deck_PlanarFacePressure(const std::array<double, 6>& v, int32_t elementId, int32_t face, int32_t lastFace);

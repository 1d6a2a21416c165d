// The Mod family of script functions that change what exists: colour, layer, permanent
// constraints, property materials, boundary mapping surfaces, renumbering, and the moves,
// rotations, scaling and projections of listed entities. Holds no state.
#pragma once

// Installs the family's handlers in the signature table.
void Zub_InstallEditModify();

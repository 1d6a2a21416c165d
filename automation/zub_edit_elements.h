// The Mod family's element functions of the script interface: material orientation, property and
// type, line-element orientation and offsets, reversal and alignment, element order and quad
// splitting. Holds no state.
#pragma once

// Installs the handlers in the signature table.
void Zub_InstallEditElements();

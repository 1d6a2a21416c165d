// The DeleteEnt and Dup families of script functions: deleting listed or single entities, and one
// transformed copy (offset, radial, rotated, scaled, reflected) of listed entities. Holds no state.
#pragma once

// Installs the families' handlers in the signature table.
void Zub_InstallEditDup();

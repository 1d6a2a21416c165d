// The Outp family of script functions: output sets, vectors and their values read and written,
// the vector flags and component links, nodal/elemental conversions, finishing a vector and the
// magnitude of up to three components. All work goes through the output store.
#pragma once

// Installs the family's handlers in the signature table.
void Api_InstallOutp();

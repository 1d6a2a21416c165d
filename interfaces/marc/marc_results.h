// The MARC post file reader: the binary results file (.t16), plain or with Fortran record marks,
// in either byte order, read into one output set per increment with its nodal results, and the
// mesh it holds read into nodes, elements, one property per element type and one material.
#pragma once
#include <cstdint>

constexpr int32_t MARC_PROGRAM = 29;  // output sets name MARC as their source

// The hook the commands install: the autoscale of the views after the reader built a mesh (none:
// nothing is fitted).
struct MarcUiHooks {
    void (*autoscale)();
};
void Marc_InstallUiHooks(const MarcUiHooks& hooks);

// path null or empty: the file chooser asks. modelOnly: the title and model blocks alone. The
// result is true when the file was read to its end without an error.
bool Marc_ReadResults(void* unused, const char* path, bool modelOnly);

// The element type, topology and formulation of a MARC element type; false for a type the reader
// does not create. For tests and the reader's own use.
struct MarcElementKind {
    int32_t elemType, topology, formulation;
};
bool Marc_ElementKind(int32_t marcType, MarcElementKind* kind);

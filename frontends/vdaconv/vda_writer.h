// Bodies written as VDA-FS text: each face's surface as polynomial patches (SURF), its boundary
// curves in the surface's parameters (CONS), the face itself (FACE), and for faces that share an
// edge the TOP statement that joins them.
#pragma once
#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

// VDA-FS text of the bodies' faces; *skipped counts faces that could not be written (a surface
// that no polynomial of the format's orders represents closely enough). False when none could.
bool Vda_WriteBodies(const std::vector<TopoDS_Shape>& bodies, std::string* out, int* skipped);

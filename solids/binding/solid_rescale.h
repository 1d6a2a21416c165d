// The unit conversion's part of the solids: every loaded body's scale factor multiplied by the
// length factor, and the solid faces tessellated again at the new scale. Owns no state.
#pragma once

// Each solid with a loaded body: its engine made current and the body's scale times factor.
void Kernel_ScaleAllBodies(double factor);
// Each solid face (surface kind 5) with an engine face: faceted again with the model header's
// quality and hatch counts; the surface records are not rewritten.
void Kernel_RefacetAllFaces();

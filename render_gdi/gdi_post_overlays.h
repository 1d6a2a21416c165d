// Result overlays drawn with each element: deformation arrows at the element's nodes (deformed
// style Arrow) and the banded diagram of a line element's end values (Beam Diagram), from the
// display tables the view's post-processing preparation fills.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;
struct GdiFaceList;

// Arrows of the element's nodes (all 20 slots, or the slots of the face list when faces is 1).
void Gdi_DrawDeformationArrows(ViewDrawState* ds, const int32_t* nodes, const GdiFaceList* face, int32_t faces);
// The diagram of a line element standing on its drawn ends (view-plane points of slots 0 and 1).
void Gdi_DrawBeamDiagram(ViewDrawState* ds, int32_t id, const ElementRecord* e, const double (*points)[3],
                         uint32_t color, int32_t style);
// Makes element drawing call the two overlays.
void Gdi_InstallPostDecorations();

// Contour vector plots: up to three output vectors at every node or element centre, drawn as
// arrows from the view's contour-vector table, either all at once after the model or element by
// element with the elements (so that hidden-line views hide them with their elements).
#pragma once
#include <cstdint>

struct ViewDrawState;
struct GdiFaceList;
struct ContourVectorRecord;

// Every vector of the view's table (the group's nodes or elements when a group is shown). False
// when an element's centre cannot be found or projected: the plot stops there.
bool Gdi_DrawVectorPlot(ViewDrawState* ds);
// The vectors of one element, or of its nodes (the face list's slots when faces is 1) for nodal
// output, at the given view-plane centroid.
void Gdi_DrawElementVectors(ViewDrawState* ds, int32_t id, const int32_t* nodes, const GdiFaceList* face, int32_t faces,
                            const double centroid[3]);
// Turns vector k (0-2) of an element, given relative to the element, into global components.
// False (vector possibly unchanged) for element types without such axes or unreadable records.
bool Gdi_ElementVectorToGlobal(const ViewDrawState* ds, int32_t elementId, int32_t k, float v[3]);
// The arrows of the record's three vectors at a view-plane base point.
void Gdi_DrawVectorsAtPoint(ViewDrawState* ds, const double base[3], const ContourVectorRecord& record);
// Makes element drawing and the view overlays call the vector plot.
void Gdi_InstallVectorPlot();

// Solid faces and bodies drawn from what their engine keeps: a face's display facets (triangles,
// hatch lines and edge polylines in the set of the surface ID) or, in quick drawings, its edge
// curves from the engine; a body through the engine's list of its edges.
#pragma once
#include <cstdint>
#include <functional>

struct ViewDrawState;
struct SurfaceRecord;

// The lines of a solid face in a wireframe drawing, in the surface's line colour word: with a poll
// mode (View Show, highlight) the engine's edge curves of the face; otherwise its stored polylines.
// A face whose engine or polylines are missing draws nothing.
void Gdi_DrawSolidFaceLines(ViewDrawState* ds, int32_t surfaceId, const SurfaceRecord& s, uint16_t word);

// The stored triangles of a solid face with their corners in view-plane coordinates and their facet
// record IDs (at most 65535, the pieces a depth entry can name). A face without facets, or on a
// hidden layer, gives none; a triangle naming a vertex that does not read or project is passed
// over. False when visit gives false.
bool Gdi_ForEachSolidFacet(ViewDrawState* ds, int32_t surfaceId,
                           const std::function<bool(int32_t facet, const double (*corners)[3])>& visit);

// The edges of a solid's body from its engine, each in its own colour; a body its engine cannot
// list draws nothing. False only when the solid record does not read.
bool Gdi_DrawSolidBody(ViewDrawState* ds, int32_t solidId);

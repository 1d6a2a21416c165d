// Drawers over the model cache besides the elements: the nodes as points, the free edges of the
// mesh (with their end nodes) for the Free Edge style, and the output arrows on the element faces.
#pragma once
#include <cstdint>

struct ViewDrawState;

void Gl_DrawNodes(ViewDrawState* ds);
// Inside the caller's GL_Begin(GL_LINES) (or GL_POINTS for the end nodes): both ends of every
// free edge of the view, each edge in its colour when setColor is set.
void Gl_DrawFreeEdges(ViewDrawState* ds, bool setColor);
// The output arrows of every face of the face list (the vector display of results); false when
// the user aborted.
bool Gl_DrawFaceVectors(ViewDrawState* ds);
// Nodes of an element to project: the parabolic topologies all theirs, the others their corners.
int32_t Gl_ElementNodeCount(int32_t topology);

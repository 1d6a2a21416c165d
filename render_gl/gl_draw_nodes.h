// Drawers over the model cache besides the elements: the nodes as points and the free edges of
// the mesh (with their end nodes) for the Free Edge style.
#pragma once
#include <cstdint>

struct ViewDrawState;

void Gl_DrawNodes(ViewDrawState* ds);
// Inside the caller's GL_Begin(GL_LINES) (or GL_POINTS for the end nodes): both ends of every
// free edge of the view, each edge in its colour when setColor is set.
void Gl_DrawFreeEdges(ViewDrawState* ds, bool setColor);
// Nodes of an element to project: the parabolic topologies all theirs, the others their corners.
int32_t Gl_ElementNodeCount(int32_t topology);

// Contour data of the OpenGL drawers: none yet.
#include "render_gl/gl_contour.h"

bool Gl_BuildContourData(ViewDrawState*, double, int32_t) { return false; }
void Gl_FilterCriteria(ViewDrawState*, double) {}
void Gl_DrawElementsVertexColor(ViewDrawState*) {}
void Gl_DrawElementsTexture(ViewDrawState*) {}

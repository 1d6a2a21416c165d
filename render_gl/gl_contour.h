// Contour and criteria data of the OpenGL drawers and the drawers that colour elements by it.
// No view has contour data yet: the builders report none and views are drawn without contours.
#pragma once
#include <cstdint>

struct ViewDrawState;

bool Gl_BuildContourData(ViewDrawState* ds, double factor, int32_t outputSet);
void Gl_FilterCriteria(ViewDrawState* ds, double factor);
void Gl_DrawElementsVertexColor(ViewDrawState* ds);
void Gl_DrawElementsTexture(ViewDrawState* ds);

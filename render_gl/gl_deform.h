// Deformed node positions for the OpenGL drawers: the unscaled deformation of every node index
// and the scale the picture applies. Until the output-set reader fills them no view has
// deformation data, so every picture is drawn undeformed.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Builds the deformation tables of the view's output set; false when there is no data.
bool Gl_BuildDeformData(ViewDrawState* ds, int32_t outputSet);
double Gl_DeformScale(const ViewDrawState* ds);
// The deformation of node index i (false and zeros when there is none).
bool Gl_NodeDeform(int32_t node, double d[3]);

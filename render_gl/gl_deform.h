// Deformed node positions for the OpenGL drawers: the unscaled deformation of every cached node
// (three float tables of the model cache, built from the view's deformation vector, with the
// view's type-82 display table) and the one scale factor the drawers multiply it by.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Fills the deformation tables of the output set; false only when the tables cannot be allocated
// or the deformation vector cannot be read.
bool Gl_BuildDeformData(ViewDrawState* ds, int32_t outputSet);
// Allocates the three deformation tables with count zero-filled cells; false when one fails.
bool Gl_AllocDeformArrays(int32_t count);
// The factor a drawn position adds the deformation with (0: nothing to deform).
double Gl_DeformScale(const ViewDrawState* ds);
// The deformation of node index i (false and zeros when there is none).
bool Gl_NodeDeform(int32_t node, double d[3]);

// Deformation data of the OpenGL drawers: none yet, so pictures stay undeformed.
#include "render_gl/gl_deform.h"

#include "render_gl/gl_render_state.h"

bool Gl_BuildDeformData(ViewDrawState*, int32_t)
{
    Gl_Switches()->deformBuilt = 0;
    return false;
}

double Gl_DeformScale(const ViewDrawState*) { return 0.0; }

bool Gl_NodeDeform(int32_t, double d[3])
{
    d[0] = d[1] = d[2] = 0.0;
    return false;
}

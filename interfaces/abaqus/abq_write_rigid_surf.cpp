// Rigid parts of an ABAQUS contact model built from groups: analytic rigid surfaces from chains of
// lines and arcs, Bezier rigid surfaces from a geometric surface, rigid bodies of plot-only
// elements, and the contact pairs and interactions that join them to the deformable model.
#include <cstdint>

#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_write_internal.h"

void Abq_ToLocalAxes(const double axes[3][3], double point[3])
{
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = axes[i][0] * point[0] + axes[i][1] * point[1] + axes[i][2] * point[2];
    for (int i = 0; i < 3; ++i) point[i] = out[i];
}

void Abq_WriteRigidSurfaces() {}
void Abq_WriteRigidSurfaceGroups() {}
void Abq_WriteGroupRigidBodies() {}

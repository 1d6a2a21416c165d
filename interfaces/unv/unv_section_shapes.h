// The properties of the standard beam cross sections of the universal file's section dataset,
// computed from a section type and its ten dimensions: pure calculations, no records. Apart from
// the section solver of the property editor, with which it shares nothing.
#pragma once
#include <cstdint>

constexpr int32_t SECTION_SHAPE_OUTPUTS = 18;
constexpr int32_t SECTION_SHAPE_DIMENSIONS = 10;

// Section types 1 to 13. Outputs: 0 area, 1 and 2 second moments, 3 and 4 shear form factors,
// 5 torsion constant, 6 warping constant, 7 zero, 8 and 9 shear-centre offset, 10 and 11 plastic
// moduli, 12 torsion modulus, 13 principal angle (degrees), 14 flange radius of gyration,
// 15 perimeter, 16 and 17 centroid. False (and every output 0) for an unknown type, a dimension
// that leaves a division by zero, fewer than three polygon sides, or a result that is not finite.
bool Section_ComputeShape(int32_t type, const double d[SECTION_SHAPE_DIMENSIONS], double out[SECTION_SHAPE_OUTPUTS]);
double Section_FilletCircleDiameter(double r, double t1, double t2);
double Section_ShearFormFactor(int32_t kind, double m, double n);
double Section_ChannelTorsion(double h, double b, double tw, double tf, double r, double slope);
double Section_ZTorsion(double h, double b, double tw, double tf, double r);
double Section_IBeamTorsion(double h, double b1, double b2, double tw, double t1, double t2, double r, double slope);

// A section's values about a pair of axes: area, second moments and their product, shear areas,
// torsion constant, neutral-axis offset and the four stress-recovery points.
struct SectionAxes {
    double a, i1, i2, i12, ay, az, j, offY, offZ;
    double y[4], z[4];
};
// Mode 0 turns values about the principal axes at angle (degrees) into the element's axes and
// makes the points relative to the neutral axis; mode 1 is its inverse and returns the angle.
// Recovery points that repeat the one before them are cleared first.
void Section_RotateProperties(int32_t mode, double* angle, SectionAxes* s);

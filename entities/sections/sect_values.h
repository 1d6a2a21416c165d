// Section values of standard shapes: exact area, centroid and inertias integrated over the shape's
// triangles and circles, torsion, shear and warping from the mesh solver, the orientation of the
// sketch applied, and the values written to the property dialog's fields or to the record.
#pragma once
#include <cstdint>
#include <vector>

#include "entities/sections/sect_shapes.h"
#include "platform/win/win_defs.h"

// The entry: copies prop into the work, integrates the outline already built in it and finishes
// (to the dialog when one is given, else into the work's copy). With full, the reference point's
// offsets also go into values 52 and 53 of prop. False when the solver ran (full, recompute) and
// failed, or when the dimensions make no section of the shape (Section_CheckDimensions; refused by
// name): nothing is then written, to the dialog, the work's copy or prop.
bool Section_ComputeShapeValues(SectionWork* w, HWND dlg, PropertyRecord* prop, bool full);
// The refusal of dimensions that make no section of the shape: dimension field (0 to 5) of the
// value lies outside lo to hi (an error of the run).
void Section_NameRefusedDimension(int32_t shape, double value, int32_t field, double lo, double hi);
void Section_ClearSums(SectionWork* w, int32_t shape);
// Adds the triangle of outline points a, b, c (0-based, counter-clockwise).
void Section_AddTriangle(SectionWork* w, int32_t a, int32_t b, int32_t c);
// Adds a solid circle of radius |r| centred at (c, c); a negative r subtracts it.
void Section_AddCircle(SectionWork* w, double r, double c);
// False, with nothing written, when the solver it runs failed; true otherwise.
bool Section_FinishValues(SectionWork* w, HWND dlg, bool full, int32_t shape, PropertyRecord* prop, double* refY,
                          double* refZ);
// Torsion constant, shear areas, shear centre and warping constant of a standard shape from a
// temporary mesh of its outline (refined to at least 500 elements); false when meshing or the
// solution failed (the result then holds what the solver left).
bool Section_SolveShapeTorsion(SectionWork* w, int32_t shape, const PropertyRecord* prop);
// The torsion constant of a thin-walled box (outer width and height, the walls along the width
// and along the height), by Bredt's formula 4 A^2 / (integral of ds / t) over the walls' mid-line:
// 0 unless its thinner wall is at most a thousandth of its smaller side, where the mesh across a
// wall no longer resolves it (the mesh solution rose 9 % above the closed form at walls of 1e-8
// of the width) and the closed form is exact to the wall's share of the side.
// Whether the solved values of a section (results by SR_ index, the exact area in SR_AREA) can be
// the section's: finite, shear areas above 0 and not above the area, and a positive torsion
// constant.
bool Section_SolvedValuesHold(const double* r);
double Section_ThinBoxTorsion(double width, double height, double widthWall, double heightWall);
double Section_ShapePerimeter(int32_t shape, const PropertyRecord* prop);
// A section no standard shape can hold, given as polygon loops (loop 0 the outline, the others
// holes; x, y pairs, counter-clockwise or not): meshed and integrated as a general section, its
// outline kept as the property's outline set (value 54) and its values written into prop, whose
// shape becomes general. False (prop unchanged) when meshing or the solution failed, or its
// solved values cannot be the section's (the message said).
bool Section_ComputePolygonValues(PropertyRecord* prop, const std::vector<std::vector<double>>& loops,
                                  bool shearCentre);

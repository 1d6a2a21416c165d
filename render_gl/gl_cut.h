// Section cuts and isosurfaces of the OpenGL views: the shared triangle list (seven floats a
// vertex: position, unnormalised triangle normal, colour level 0..1000), the candidate ranges of
// the solid rows, the cutting frame of a plane, the division of solids into tetrahedra through
// face centres and centroid, and the cutters that fill the list (they make no OpenGL call).
#pragma once
#include <cstdint>

#include "views/view_gl_hooks.h"

struct ViewDrawState;

// A float table of the cut: cells in use and cells allocated.
struct GlFloatTable {
    float* data;
    void* handle;
    int64_t count;
    int64_t capacity;
};
constexpr int32_t GL_TRI_VERTEX_FLOATS = 7;
constexpr int32_t GL_SLICE_FLOATS = 3;  // row index, largest, smallest

GlFloatTable* Gl_TriangleList();
GlFloatTable* Gl_SliceRanges();
// Appends the candidate range of row r: hi rounded up and lo down to floats, so that a solid that
// reaches a level by less than a float's step stays a candidate (the cut itself compares doubles).
void Gl_AppendSliceRange(GlFloatTable* ranges, int32_t r, double hi, double lo);
GlFloatTable* Gl_TriangleCompanion();  // 3 floats a vertex; the beam diagrams' own use
void Gl_FreeCutTables();
// Sizes the triangle list (two triangles per tetrahedron), its companion and the ranges, all
// zero-filled and empty; false (tables empty) when one cannot be made.
bool Gl_AllocCutTables(int64_t tetrahedra, int64_t solids);

// The cutting frame of a plane normal: u runs along the normal (each component raised by 1e-15),
// the plane is u = level.
struct GlCutFrame {
    double cosA, sinA, cosB, sinB;
};
GlCutFrame Gl_CutFrameOf(const double normal[3]);
void Gl_CutFrameToFrame(const GlCutFrame& f, const double p[3], double uvw[3]);
void Gl_CutFrameToGlobal(const GlCutFrame& f, const double uvw[3], double p[3]);

// A tetrahedron corner: for the plane cut u, v, w of the frame then the colour level (the fifth
// cell unused); for the isosurface X, Y, Z, the result value R, then the colour level.
struct GlCutPoint {
    double c[5];
};
void Gl_CutTetraByPlane(double level, const GlCutPoint p[4], const GlCutFrame& frame);
void Gl_CutTetraByIsoValue(double iso, const GlCutPoint p[4]);

// The division of a solid of 4, 6 or 8 corners: its tetrahedra as point numbers (0..7 corners,
// from 8 the centres), the centres as lists of the corners they are the mean of. 0 for others.
struct GlCutCentre {
    int8_t count;
    int8_t corners[8];
};
int32_t Gl_SolidTetrahedra(int32_t corners, const int8_t (**tetrahedra)[4], const GlCutCentre** centres,
                           int32_t* centreCount);
// Tetrahedra of a cached topology code (1, 14, 24; 0 for rows that are not solids).
int32_t Gl_TetrahedraOfCode(int32_t code);

// Colour level of a value in the view's range times factor, unclamped; a range of no width gives
// the top level above it and 0 otherwise, and a result that is no number gives 0.
double Gl_CutColorLevel(double value, double minimum, double maximum, double factor);

// Section cut: prepare sizes the tables and refreshes deformation and contour data; draw fills
// the triangle list with the cut at one level of the view's cutting frame.
void Gl_PrepareSectionCut(ViewDrawState* ds);
void Gl_DrawSectionCut(ViewDrawState* ds, double level, double factor);

// Isosurface: prepare selects the candidate solids (group, readable record, visible layer),
// records their value ranges times the frame factor, sizes the tables, refreshes the data and
// reads the colour vector (converting an elemental one to nodal values); draw fills the triangle
// list with the surface where the contour value equals value.
void Gl_PrepareIsoSurface(ViewDrawState* ds, int32_t colorVector);
void Gl_DrawIsoSurface(ViewDrawState* ds, double value);

// Drawing of the cut triangles. Gl_SectionRange gives the levels of the cutting frame at which
// the plane leaves the model box on either side and that of the view's base point;
// Gl_DrawSectionTriangles cuts at the current level (or, when the plane sweeps through an
// animation, at step a of frames - 1) and draws; Gl_DrawIsoTriangles draws isosurface a (>= 1) of
// the view's count, or step a of a sweep through the output range.
void Gl_SectionRange(const ViewDrawState* ds, double* high, double* low, double* current);
void Gl_DrawSectionTriangles(ViewDrawState* ds, int32_t a, double high, double low, double factor, double current);
void Gl_DrawIsoTriangles(ViewDrawState* ds, int32_t a);
// Clamps every level of the triangle list into 0..1000 and emits the triangles coloured from
// the colour table, by texture coordinate, or in one colour (single: no colour per vertex).
void Gl_EmitCutTriangles(const ViewDrawState* ds, bool single);

// The live frames of the dynamic cutting-plane and isosurface commands: the cut (or surface) at
// one level is recomputed and compiled into the window's own cut list, drawn over the window's
// last edge and curve lists with the stored projection, and made the window's first overlay so a
// repaint replays it without cutting again. False when the view is shown in no OpenGL window.
bool Gl_DynamicSectionFrame(ViewDrawState* ds, double level);
bool Gl_DynamicIsoSurfaceFrame(ViewDrawState* ds, double value);
// Installs the frames above and their prepare steps as the dynamic commands' entries.
void Gl_InstallDynamicEntries();

// Drag frames: the window of the view redrawn from its current lists with a new centre, zoom or
// orientation, nothing rebuilt. final stores the centre and angles in the window's slot (the last
// frame of a drag); a zoom frame with final makes its factor current, and with finish as well
// divides the slot's half extents by it and returns the current factor to 1.0.
bool Gl_DynamicPanFrame(int32_t viewId, const double centre[3], const double angles[3], bool final);
bool Gl_DynamicZoomFrame(int32_t viewId, const double centre[3], const double angles[3], float zoom, bool final,
                         bool finish);
// The zoom factor the frames divide the half extents by (1.0 after every full render).
double* Gl_DynamicZoom();
// Rotation frames: the angles (degrees, read and written) turned about the view's z axis, about x
// then y (each increment only when not zero), or only passed through the orientation matrix (the
// caller turned them about its axis); with a rotation centre (first coordinate not
// GL_NO_ROTATION_CENTRE, views/view_gl_hooks.h) the model turns about that point.
bool Gl_DynamicRotateZFrame(int32_t viewId, float degrees, const double centre[3], double angles[3],
                            const double rotationCentre[3], bool final);
bool Gl_DynamicRotateXYFrame(int32_t viewId, const float degrees[2], const double centre[3], double angles[3],
                             const double rotationCentre[3], bool final);
bool Gl_DynamicRotateAxisFrame(int32_t viewId, const double centre[3], double angles[3], const double rotationCentre[3],
                               bool final);

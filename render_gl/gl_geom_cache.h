// The geometry part of the OpenGL model cache: palette colours of points, curves and surface
// facets, with the translucency a surface's fill pattern gives its facets.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct CurveRecord;
struct BsplineRecord;

// Alpha byte of a fill pattern p = ((word >> 8) & 0xF) % 15: opaque for 0, otherwise the low
// byte of the truncated (p - 7) / 8 x 255 (so 1 ... 6 and 8 ... 14 are translucent, 7 clear).
uint8_t Gl_PatternAlpha(uint32_t colorWord);
// Palette entry (low byte modulo 150) of the window's palette, and with the pattern's alpha.
void Gl_PaletteRgb(const ViewDrawState* ds, uint32_t colorWord, uint8_t* red, uint8_t* green, uint8_t* blue);
void Gl_PaletteRgba(const ViewDrawState* ds, uint32_t colorWord, uint8_t* red, uint8_t* green, uint8_t* blue,
                    uint8_t* alpha);

// Facet arrays of the surfaces, filled by Gl_BuildSurfaceTable and coloured by Gl_ColorFacets.
// Vertex entries are 4 floats (x, y, z, surface ID); normals 4 floats (nx, ny, nz, surface ID).
// Edge vertices hold first the flagged triangle edges, then the polyline segments, two entries
// a segment. An entry with surface ID 0 ends a walk.
struct GlGeomCache {
    float* facetVertices;
    void* facetVerticesHandle;
    float* facetNormals;
    void* facetNormalsHandle;
    float* edgeVertices;
    void* edgeVerticesHandle;
    uint8_t* facetColors;
    void* facetColorsHandle;  // R, G, B, alpha per facet vertex
    uint8_t* edgeColors;
    void* edgeColorsHandle;       // R, G, B per edge vertex
    int32_t facetFloats;          // floats of facetVertices in use (4 a vertex)
    int32_t flaggedVertices;      // edge vertices of flagged triangle edges
    int32_t polylineVertices;     // edge vertices of polylines, after the flagged ones
    int32_t facetRoom, edgeRoom;  // vertices the arrays were allocated for
    // Point table, indices 0 ... pointCount-1 in ascending ID order.
    float* px;
    void* pxHandle;
    float* py;
    void* pyHandle;
    float* pz;
    void* pzHandle;
    int32_t* pointColor;
    void* pointColorHandle;  // palette index
    int32_t* pointId;
    void* pointIdHandle;
    int32_t* pointMap;
    void* pointMapHandle;  // point index by ID, -1 none; freed with the curve table
    int32_t pointCount, pointMapSize;
    // Curve table: GL_CURVE_CELLS a row; curveCells counts cells.
    int32_t* curves;
    void* curvesHandle;
    int32_t curveCells;
    int32_t* controlPoints;
    void* controlPointsHandle;  // point indices of B-spline control points
    float* knots;
    void* knotsHandle;
    int32_t controlUsed, controlRoom, knotUsed, knotRoom;
    float* divisionPoints;
    void* divisionPointsHandle;  // x, y, z, curve ID a division
    int32_t divisionCount;
};

constexpr int32_t GL_CURVE_CELLS = 8;
enum : int32_t { GL_CURVE_COLOR = 5, GL_CURVE_KIND = 6, GL_CURVE_ID = 7 };
constexpr int32_t GL_BSPLINE_POINT_ROOM = 110;  // control points first allowed per curve
constexpr int32_t GL_BSPLINE_KNOT_ROOM = 120;   // knots first allowed per curve

GlGeomCache* Gl_GeomCache();
// Allocates the five facet arrays (previous ones freed); false when memory runs out.
bool Gl_AllocFacetArrays(int32_t polylineVertices, int32_t flaggedVertices, int32_t facetVertices);
// Counts, allocates and fills the facet arrays of the visible surfaces (program surfaces are
// faceted anew, solid faces read from their engine's facet records).
void Gl_BuildSurfaceTable(ViewDrawState* ds);
// Fills the colour arrays from the surfaces' colours and the view's colour options.
void Gl_ColorFacets(ViewDrawState* ds);
void Gl_FreeGeomCache();
// The point table of the current set, coloured by the view's point colour mode.
void Gl_BuildPointTable(ViewDrawState* ds);
// The curve table, the B-spline control-point and knot tables and the curves' division points;
// frees the point map. Curves naming missing points get index -1 in those cells.
void Gl_BuildCurveTable(ViewDrawState* ds);

// Surface triangles: opaque runs first, then the translucent runs without depth writes.
void Gl_DrawSurfaces(const ViewDrawState* ds);
// Flagged triangle edges (shaded styles with facet edges on) and the boundary polylines.
void Gl_DrawSurfaceEdges(const ViewDrawState* ds);
// Every visible point of the point table as a point in its palette colour.
void Gl_DrawPoints(const ViewDrawState* ds);
// Every visible curve of the curve table (splines and B-splines through the module's NURBS
// entries, solid edges as facet polylines stored on first use), with its division points and,
// when the view shows beam cross-sections, the section of its mesh property.
void Gl_DrawCurves(ViewDrawState* ds);
// The section outlines of a curve's beam mesh property at its two stations, in the current
// colour (or the "Element - Orientation/Shape" view colour when that item asks for it).
void Gl_DrawCurveBeamSection(const ViewDrawState* ds, const CurveRecord* c, const BsplineRecord* b);
// The coordinate systems on shown layers as red, green and blue axes of the symbol length.
bool Gl_DrawCoordSystems(const ViewDrawState* ds);
// Whether a geometric entity shows in the window: in the clipping group's list of its category
// (when the window clips to a group) and on a shown layer.
bool Gl_GeometryVisible(const ViewDrawState* ds, int32_t groupCategory, int32_t id, int32_t layer);

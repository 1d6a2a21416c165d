// Display data of a results view: the tables a view's drawing reads (deformation, contour values,
// element corners, beam ends, contour vectors, isosurface facets), built from the output vectors
// the view selects. Owns the post data of the view being drawn (the contour copy with its range).
#pragma once
#include <cstdint>

#include "core/records/output_record.h"

struct ViewDrawState;
struct ViewRecord;

// Draw items of the view record read by the display data.
enum : int32_t {
    POST_ITEM_LABELS = 0,
    POST_ITEM_LOAD_FORCE = 14,
    POST_ITEM_CONSTRAINT = 20,
    POST_ITEM_CONSTRAINT_EQ = 21,
    POST_ITEM_SHADING = 28,
    POST_ITEM_VIEW_LEGEND = 31,
    POST_ITEM_POST_TITLES = 40,
    POST_ITEM_DEFORMED_STYLE = 41,
    POST_ITEM_VECTOR_STYLE = 42,
    POST_ITEM_CONTOUR_STYLE = 46,
    POST_ITEM_CONTOUR_LEVELS = 47,
    POST_ITEM_CONTOUR_LEGEND = 48,
    POST_ITEM_BEAM_DIAGRAMS = 49,
    POST_ITEM_ISOSURFACE = 76,
    POST_ITEM_CONTOUR_TYPE = 80,
};

// Contour break options of the view (contour_break_flags).
enum : int32_t {
    POST_BREAK_NO_AVERAGING = 0,
    POST_BREAK_PROPERTY = 1,
    POST_BREAK_MATERIAL = 2,
    POST_BREAK_LAYER = 3,
    POST_BREAK_COLOR = 4,
    POST_BREAK_ANGLE = 5,
};

// What one preparation leaves for drawing besides the draw state: the contour vector copy with
// the range found in the tables, and the contour-vector mode before and after resolving it.
struct PostDrawData {
    OutputVectorRecord contour;
    int32_t vectorModeOnEntry;
    int32_t vectorMode;
    int32_t categoryLayer[3];
    double freebodyLargest;   // largest force or moment magnitude of the freebody kinds shown
    double freebodyTotal[6];  // summed interface force and moment of one draw
};
PostDrawData* Post_DrawData();

// One element corner in the averaging at a shared node, and the corner table being built.
struct CornerEntry;
struct CornerTable;

// Prepares the display tables of a view for drawing frame `frame`; view is the working copy (ds->view
// points at it). False when the user aborted.
bool Post_PrepareViewData(ViewDrawState* ds, ViewRecord* view, int32_t frame);

// Deformation table of the current output set; false when the deformation vector is missing.
bool Post_BuildDeformData(ViewDrawState* ds, ViewRecord* view);
// Contour tables by contour style; a style whose data cannot be loaded becomes 0.
bool Post_BuildContourData(ViewDrawState* ds, ViewRecord* view);

bool Post_BuildCornerData(ViewDrawState* ds);
bool Post_AverageCorners(ViewDrawState* ds, CornerTable* table, bool doubleSided);
void Post_AverageCornerGroup(ViewDrawState* ds, CornerEntry* entries, int32_t count, bool doubleSided);
int Post_CompareNodePairs(const void* a, const void* b);
// Frees the corner builder's working arrays, kept between builds.
void Post_CornerDataReset();

bool Post_BuildBeamDiagramData(ViewDrawState* ds);
bool Post_BuildContourVectorData(ViewDrawState* ds);
// Unit principal direction of a stress or strain tensor (sx, sy, sz, sxy, syz, szx, p).
bool Post_TensorPrincipalDirection(int32_t outputType, const float tensor[7], float direction[3]);

bool Post_BuildIsoSurfaces(ViewDrawState* ds);
bool Post_IsoSliceTetra(ViewDrawState* ds, int32_t* facet, int32_t elementId, const int32_t vertex[4], int32_t level,
                        double iso, const double* values, const double (*positions)[3]);
void Post_IsoEdgePoint(int32_t a, int32_t b, int32_t* count, double (*points)[3], double iso, const double* values,
                       const double (*positions)[3]);
void Post_AverageFacePoint(const int32_t vertex[4], double* values, double (*positions)[3], int32_t target);
bool Post_DrawIsoSurfaceFacet(ViewDrawState* ds, int32_t facet, int32_t level);

void Post_ViewDataReset();

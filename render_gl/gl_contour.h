// Contour and criteria data of the OpenGL drawers: node values (model cache), corner values,
// levels and texture coordinates per element corner, the displayed range by the view's level
// mode, the view's type-83 and type-85 display tables, and the drawers that colour elements by it.
#pragma once
#include <cstdint>
#include <vector>

struct ViewDrawState;
struct OutputVectorRecord;

// A mid-side slot of a parabolic code and the two corner slots of its edge; slots from 10 are
// cells of the row's extra-node row.
struct GlMidEdge {
    int8_t slot, a, b;
};
// The mid-side edges of a cached code (parabolic, drawn whole or by corners); null for others.
const GlMidEdge* Gl_MidsideEdges(int32_t code, int32_t* count);
// The extra-node row of a solid row, null when it has none.
const int32_t* Gl_ExtraRowOf(const int32_t* row);

// (Re)allocates the node value table, zero-filled; false when it cannot be made.
bool Gl_AllocNodeValues(int32_t count);
// Builds the values of the view's contour vector in the output set. True when the build ran or the
// view names no vector; false when the vector is missing (the contour style is turned off) or the
// node values cannot be allocated. factor is not used.
bool Gl_BuildContourData(ViewDrawState* ds, double factor, int32_t outputSet);
// Node values of an elemental vector by the data conversion (0..5); false only when the group
// cannot be evaluated.
bool Gl_SpreadElementValues(int32_t outputSet, int32_t viewId, int32_t groupId, const OutputVectorRecord* vector,
                            int32_t conversion);
// Output sets a multi-set animation steps through: from the first the model holds at or after the
// picture's first output set, those it holds among that set plus every multiple of the view's
// increment, up to its final set.
void Gl_AnimatedSets(const ViewDrawState* ds, std::vector<int32_t>* sets);

// Level (0..1000 x factor) and texture coordinate (0..1 x factor) of a value in [minimum,
// maximum]. A range of no width gives the top level above it and level 0 at or below it; values
// that are no number get level 0.
void Gl_ContourLevel(double value, double minimum, double maximum, double factor, int32_t* level, float* coord);
// Levels and texture coordinates of every corner (contour styles), or each row's level or
// failure mark in its colour cell (Criteria).
void Gl_FilterCriteria(ViewDrawState* ds, double factor);

void Gl_DrawElementsVertexColor(ViewDrawState* ds);
// The contour fill of every face of the face list in the list's order, each face outlined in its
// element's colour right after it is filled; by texture or by vertex colours. The contour data
// are the caller's to build.
void Gl_DrawElementsInOrder(ViewDrawState* ds, bool texture);
void Gl_DrawElementsTexture(ViewDrawState* ds);

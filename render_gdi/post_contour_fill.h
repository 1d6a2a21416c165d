// The banded fill (or contour lines with letter labels) of one triangle of a contour plot, and the
// installation of the post-processing answers into element drawing. Level colours cross the hook
// boundary as device colours: plain RGB, palette index or relative RGB, which the drawing layer
// resolves alike.
#pragma once
#include <cstdint>

struct ViewDrawState;

// points: three pixels (x, y pairs); values and bands of the three vertices.
void Post_FillContourPolygon(ViewDrawState* ds, int32_t count, const int32_t* points, const double* values,
                             const int32_t* bands, double intensity);
// Makes element drawing ask post-processing for levels, colours, fills and value scaling, and a
// view's drawing for its display tables, legends, titles and freebody marks.
void Post_InstallDrawHooks();

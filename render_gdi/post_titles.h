// Titles of a results view: the post titles (output set, deformation, contour) and the view
// legend (view, load set, constraint set, group), placed in one of eight positions of the view.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "views/view_title_place.h"

struct ViewDrawState;

// The texts the two blocks draw, in drawing order.
std::vector<std::string> Post_TitleEntries(const ViewDrawState* ds);
std::vector<std::string> Post_ViewLegendEntries(const ViewDrawState* ds);
void Post_DrawViewLegend(ViewDrawState* ds);
void Post_DrawTitles(ViewDrawState* ds);

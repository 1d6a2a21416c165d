// Contour levels of a results view: the value range divided into n levels (level 1 at the top,
// level value L the upper bound of band L), the mapping between levels and values, the level
// colours with their cache, animated value scaling and the letter labels of contour lines.
#pragma once
#include <cstddef>
#include <cstdint>

struct ViewDrawState;
struct ViewRecord;
struct OutputVectorRecord;

constexpr int32_t POST_LEVEL_CACHE = 62;  // levels whose colours are kept between calls

enum : int32_t {
    POST_LEVEL_AUTOMATIC = 0,
    POST_LEVEL_AUTO_GROUP = 1,
    POST_LEVEL_MAX_MIN = 2,
    POST_LEVEL_USER = 3,
};

// Sets the view's range (criteria maximum and minimum) and its user level count, and fills the
// colour cache. view is the working copy being drawn; contour is the draw's contour vector copy,
// whose range "Auto - Group" replaces by the range over the group's entities.
void Post_ComputeContourLevels(const ViewDrawState* ds, ViewRecord* view, OutputVectorRecord* contour);
// Level value L (1 .. n+1): value 1 is the maximum, value n+1 the minimum.
double Post_LevelValue(const ViewDrawState* ds, int32_t level);
// The band 1 .. n that holds the value.
int32_t Post_ValueToLevel(const ViewDrawState* ds, double value);
void Post_GetLevelColor(const ViewDrawState* ds, int32_t level, uint32_t* color, int32_t* lineStyle, int32_t* pattern);
// The value as drawn in the current frame of an animated contour; unchanged otherwise.
double Post_ScaleContourValue(const ViewDrawState* ds, double value);
// The letter label of contour line L: "A" for level 2 .. "Z" for 27, "A1" for 28.
void Post_LevelLabel(int32_t level, char* text, size_t size);

void Post_LevelsReset();

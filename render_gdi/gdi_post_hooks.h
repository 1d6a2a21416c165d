// What element drawing asks of post-processing: contour levels, level colours, the banded fill of
// one contour polygon, animated value scaling and the free-body arrows. Post-processing installs
// these; until then the answers are level 0, the view's contour level colours, a plain fill in the
// colour of the first vertex's level, unscaled values and no arrows.
#pragma once
#include <cstdint>

struct ViewDrawState;

struct GdiPostHooks {
    int32_t (*valueToLevel)(const ViewDrawState* ds, double value);
    void (*levelColor)(const ViewDrawState* ds, int32_t level, uint32_t* color, int32_t* style, int32_t* pattern);
    void (*fillContourPolygon)(ViewDrawState* ds, int32_t count, const int32_t* points, const double* values,
                               const int32_t* levels, double intensity);
    double (*scaleContourValue)(const ViewDrawState* ds, double value);
    void (*drawVectorArrows)(ViewDrawState* ds, int32_t elementId, const int32_t* nodes, const double (*points)[3],
                             const int32_t* faceList, int32_t faceCount);
};

void Gdi_SetPostHooks(const GdiPostHooks& hooks);
int32_t Gdi_PostValueToLevel(const ViewDrawState* ds, double value);
void Gdi_PostLevelColor(const ViewDrawState* ds, int32_t level, uint32_t* color, int32_t* style, int32_t* pattern);
void Gdi_PostFillContourPolygon(ViewDrawState* ds, int32_t count, const int32_t* points, const double* values,
                                const int32_t* levels, double intensity);
double Gdi_PostScaleContourValue(const ViewDrawState* ds, double value);
void Gdi_PostDrawVectorArrows(ViewDrawState* ds, int32_t elementId, const int32_t* nodes, const double (*points)[3],
                              const int32_t* faceList, int32_t faceCount);
void Gdi_PostHooksReset();

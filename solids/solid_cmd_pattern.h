// Rectangular and radial patterns of a new body in the workplane: the pattern record the solid
// commands fill from their Patterns dialog, and the delivery of its instances one by one (copies
// moved into place, the original body as the last one).
#pragma once
#include <cstdint>

enum : int32_t { PATTERN_NONE = 0, PATTERN_RECTANGULAR = 1, PATTERN_RADIAL = 2 };
constexpr int32_t PATTERN_MAX_COUNT = 100;

struct BodyPattern {
    int32_t counter;   // instances delivered
    int32_t total;     // instances in all, set by the first delivery
    int32_t original;  // the body the pattern repeats, 0 before the first delivery
    int32_t kind;      // PATTERN_*
    int32_t countX, countY;
    double spacingX, spacingY;
    double centreX, centreY;  // centre of a radial pattern, workplane coordinates
    int32_t radialCount;
    double totalAngle;  // degrees
    double scale;       // the original body's scale factor
};

// Clears the record and sets the defaults (2 x 2 at spacing 1, radial 4 over 360 degrees).
void Kernel_InitPattern(BodyPattern* pattern);
// Delivers the next instance in *body (on the first call *body is the body to repeat): true while
// one was delivered; false when the pattern is done or an engine call failed.
bool Kernel_NextPatternBody(BodyPattern* pattern, int32_t* body);
// After a pattern loop stopped early: deletes the instance it could not use (0 for none) and the
// original body when it was not delivered yet, so that no unsaved body stays in the engine.
void Kernel_AbandonPattern(const BodyPattern* pattern, int32_t failedInstance);
// The rotation step of a radial pattern in degrees.
double Kernel_PatternStep(const BodyPattern* pattern);

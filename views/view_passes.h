// The adjustments a drawing makes to its private copy of the view record for the pass it draws:
// the View Show and pick-highlight override, the stereo eyes, the undeformed underlay, monochrome
// animation frames, skipped deformation, isosurface and section-cut styles, and the frame count
// of a multi-set animation. Also owns the View Show options those overrides read.
#pragma once
#include <cstdint>

struct ViewRecord;

// What the View Show display last chose (kind-1 quick draws read it).
struct ViewShowOptions {
    int32_t item;             // the draw item of the entity kind shown
    uint8_t showColor;        // draw in the show colour
    uint8_t labelWithId;      // label with the ID
    uint8_t eraseBackground;  // "Erase Background First"
    int16_t color;            // the show colour word
};
ViewShowOptions& View_ShowOptions();

// kind 1: the entity kind of the View Show options; kind 2: all eight entity kinds (the
// highlight under the cursor), which also grows the symbol size by one.
void View_ApplyShowOverride(ViewRecord* v, int32_t kind);
// pass 2 the left eye, 3 the right eye.
void View_ApplyStereoPass(ViewRecord* v, int32_t pass);
void View_ApplyUndeformedPass(ViewRecord* v);
void View_ApplyAnimatedStyle(ViewRecord* v);
void View_ApplySkipDeformation(ViewRecord* v);
// The relative deformation scale the last skipped-deformation pass saved.
float View_SavedDeformPercent();
void View_AdjustForIsoSurface(ViewRecord* v);
void View_AdjustForSectionCut(ViewRecord* v);
// Fixes the set range and step of a multi-set animation and counts its frames into anim_frames.
void Anim_CountSetFrames(ViewRecord* v);

void View_PassesReset();

// What the views ask of the OpenGL renderer: whether it draws views, the rebuild marks of a
// window's lists, the window slots kept in the order of the view windows, and the live frames of
// the dynamic commands. The renderer installs the entries wherever it is linked into a program, so
// the views never include it; without it the views behave as with no OpenGL module loaded.
#pragma once
#include <cstdint>

// The rebuild classes of a window's lists, as the flag argument of View_GlMarkDirty.
enum : uint8_t {
    GL_DIRTY_SURFACE = 1,
    GL_DIRTY_NODE_ELEM = 2,
    GL_DIRTY_SPARE1 = 4,
    GL_DIRTY_FACE_LIST = 8,
    GL_DIRTY_SPARE2 = 16,
    GL_DIRTY_ALL = 31,
    // The view caches' classes, passed through in the same positions.
    GL_DIRTY_MODEL = GL_DIRTY_SURFACE,
    GL_DIRTY_DEPTH = GL_DIRTY_NODE_ELEM,
    GL_DIRTY_POST = GL_DIRTY_SPARE1,
    GL_DIRTY_FREE = GL_DIRTY_FACE_LIST,
    GL_DIRTY_SECTION = GL_DIRTY_SPARE2,
};

// The live frames of the dynamic section cut and isosurface: entry points of the module, none
// while no module is loaded (the frames are then not drawn). record is the ViewRecord the
// command works on.
struct GlDynamicEntries {
    bool (*prepareSectionCut)(int32_t viewId, const void* record);
    bool (*buildContourData)(int32_t viewId, void* record, double factor);
    bool (*prepareIsoSurface)(int32_t viewId, const void* record, int32_t vector);
    void (*sectionFrame)(int32_t viewId, double value);
    void (*isoSurfaceFrame)(int32_t viewId, double value);
};

// First coordinate of a rotation centre that means "none": the model turns about the view centre.
constexpr double GL_NO_ROTATION_CENTRE = 99999999.0;

struct ViewGlHooks {
    bool (*drawsViews)();
    bool (*moduleLoaded)();
    void (*markDirty)(int32_t viewId, bool deleteContext, bool invalidate, uint8_t flags);
    void (*insertSlot)(int32_t oldCount);
    void (*removeSlot)(int32_t slot);
    void (*moveSlotToFront)(int32_t slot);
    void (*setSlotView)(int32_t slot, int32_t viewId);
    void (*selectSlotState)(int32_t slot);
    const GlDynamicEntries* (*dynamicEntries)();
    bool (*panFrame)(int32_t viewId, const double centre[3], const double angles[3], bool final);
    bool (*zoomFrame)(int32_t viewId, const double centre[3], const double angles[3], float zoom, bool final,
                      bool finish);
    bool (*rotateZFrame)(int32_t viewId, float degrees, const double centre[3], double angles[3],
                         const double rotationCentre[3], bool final);
    bool (*rotateXYFrame)(int32_t viewId, const float degrees[2], const double centre[3], double angles[3],
                          const double rotationCentre[3], bool final);
    bool (*rotateAxisFrame)(int32_t viewId, const double centre[3], double angles[3], const double rotationCentre[3],
                            bool final);
};

// Installs the entries of hooks that are not null, keeping the others.
void View_InstallGlHooks(const ViewGlHooks& hooks);

// The calls of the views, each through its entry (render_gl/gl_module.h, gl_slots.h and gl_cut.h
// hold what they mean). Without an entry: not drawn through OpenGL, no module, nothing done, no
// dynamic entries, and a frame that was not drawn.
bool View_GlDrawsViews();
bool View_GlModuleLoaded();
void View_GlMarkDirty(int32_t viewId, bool deleteContext, bool invalidate, uint8_t flags);
void View_GlInsertSlot(int32_t oldCount);
void View_GlRemoveSlot(int32_t slot);
void View_GlMoveSlotToFront(int32_t slot);
void View_GlSetSlotView(int32_t slot, int32_t viewId);
void View_GlSelectSlotState(int32_t slot);
const GlDynamicEntries* View_GlDynamicEntries();
bool View_GlPanFrame(int32_t viewId, const double centre[3], const double angles[3], bool final);
bool View_GlZoomFrame(int32_t viewId, const double centre[3], const double angles[3], float zoom, bool final,
                      bool finish);
bool View_GlRotateZFrame(int32_t viewId, float degrees, const double centre[3], double angles[3],
                         const double rotationCentre[3], bool final);
bool View_GlRotateXYFrame(int32_t viewId, const float degrees[2], const double centre[3], double angles[3],
                          const double rotationCentre[3], bool final);
bool View_GlRotateAxisFrame(int32_t viewId, const double centre[3], double angles[3], const double rotationCentre[3],
                            bool final);

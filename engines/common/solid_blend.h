// Fillets, chamfers, shells, offset faces, stitching and face removal of both engines over the
// geometry library layer. Each operation builds its result first and changes a body only when that worked,
// inside the program-ID bracket, so that a refusal leaves the body and its records as they were.
// Where the engines differ is one rule table; shared exports are in solid_blend_exports.cpp.
#pragma once
#include <cstdint>

struct SolidBlendRules {
    // Two fillet edges of one sheet meeting at a vertex round the sheet's corner there.
    bool sheetCornerBlend = false;
    // The shell's thickness is divided by the body's own scale factor; otherwise by the model's.
    bool shellByBodyScale = false;
    // A refused shell or offset prints message 11105 with the layer's error number and text.
    bool reportFailures = false;
    // An offset sheet kept by the caller carries the scale mark; otherwise only a reported one.
    bool offsetSheetMarked = false;
    const char* offsetTitle = "";
    // The sheet of a removed face's body is reported again; otherwise only the bracket speaks.
    bool reportAfterFaceRemoval = false;
    // The sewing tolerance the caller gives is used; otherwise the engine's own.
    bool stitchUsesTolerance = false;
};

constexpr SolidBlendRules SOLID_BLEND_FIRST_ENGINE = {true, false, false, true, "Offset Surfaces", false, true};
constexpr SolidBlendRules SOLID_BLEND_SECOND_ENGINE = {false, true, true, false, "Offset Surface", true, false};

// Sewing tolerance (kernel units) where the caller gives none.
constexpr double SOLID_SEW_TOLERANCE = 1e-6;

// The edges (of one body) filleted with radius size or chamfered with distance size (kernel
// units), their tangent continuations with them; the body reported. False, nothing changed, when
// the blend cannot be made.
bool SolidBlend_BlendEdges(const SolidBlendRules& r, const int32_t* edges, int32_t n, double size, bool chamfer);
// The solid hollowed to walls of thickness (model units) inside it, open at the faces (none: a
// closed cavity); marked with the scale used and reported.
bool SolidBlend_Hollow(const SolidBlendRules& r, int32_t body, const int32_t* faces, int32_t n, double thickness);
// A new one-face sheet of the face moved by distance (model units) along its normal, without
// program IDs: reported with the engine's title, or handed to the caller through sheet.
bool SolidBlend_OffsetFace(const SolidBlendRules& r, int32_t face, double distance, bool report, int32_t* sheet);
// Two bodies sewn into one: the first takes the result (not reported), the second goes with its
// solid record. Only a single body without loose pieces is taken; otherwise nothing changes.
bool SolidBlend_StitchTwo(const SolidBlendRules& r, int32_t a, int32_t b, int32_t* out, double tolerance);
// The bodies that own the faces sewn whole (copies, each copied once, their thickness on every
// face); the owners' solids deleted and the sewn bodies reported ("Stitched/Mended Body" for the
// first when it closed into a solid, "Stitched Body" otherwise). Nothing changes when nothing sewed.
bool SolidBlend_StitchSurfaces(const int32_t* faces, int32_t n, uint8_t* sewn, uint8_t* mended, int32_t* count,
                               double tolerance);
// The faces of one solid removed and the gap healed; the body keeps its handle and the IDs of
// the faces that stay and is reported as "DELFAS Body".
bool SolidBlend_DeleteFaces(const int32_t* faces, int32_t n);
// The face removed from its sheet body; a body of that face alone has its solid deleted.
bool SolidBlend_DeleteSheetFace(const SolidBlendRules& r, int32_t face);

struct TrimmedFaceData;
// A new planar one-face sheet inside the data's loops of curves (each over its parameter range),
// and its face; nothing reported. False when a loop is open.
bool SolidBlend_TrimmedPlanarFace(const TrimmedFaceData* data, int32_t* sheet, int32_t* face, double tolerance);
// A new one-face sheet bounded by the data's curves (one closed loop) on the given surface, or on
// a surface fitted to them, and its face; nothing reported.
bool SolidBlend_BestFitFace(const TrimmedFaceData* data, int32_t* body, int32_t* face, bool useSurface,
                            int32_t surface);

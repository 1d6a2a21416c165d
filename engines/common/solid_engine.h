// The solid-engine contract: what the main program and every engine library compile against.
// The 136 entries by ordinal with their export names, the record callback and printers handed over
// by Solid_IO, the record kinds and payloads, the scale and memory rules, the exported entry table,
// and the small helpers both engines share.
#pragma once
#include <cstddef>
#include <cstdint>

// Interface version every engine reports; the main program refuses a library below it.
constexpr double SOLID_INTERFACE_VERSION = 7.1;
// The number is written by hand and nothing here derives it from the list, so the list, the
// SolidOrdinal enum and this count change together. Ordinals run from 1 without gaps, and the last
// one equals the count. Tables are indexed with ordinal minus one, so a table holds indices 0 to
// 135.
constexpr int32_t SOLID_ENTRY_COUNT = 136;

// Every entry: X(ordinal, export name, result) with result B (a one-byte truth value) or D (a
// double). An entry an engine has not built yet is a stub that does nothing and returns false (0.0).
#define SOLID_ENTRY_LIST(X)                                                                                            \
    X(1, Solid_Start, B)                                                                                               \
    X(2, Solid_IO, B)                                                                                                  \
    X(3, Solid_DeleteEntity, B)                                                                                        \
    X(4, Solid_End, B)                                                                                                 \
    X(5, Solid_LoadModel, B)                                                                                           \
    X(6, Solid_Version, B)                                                                                             \
    X(7, Solid_EnableJournal, B)                                                                                       \
    X(8, Solid_UVtoXYZ, B)                                                                                             \
    X(9, Solid_SaveBody, B)                                                                                            \
    X(10, Solid_FacetCurve, B)                                                                                         \
    X(11, Solid_LengthCurve, D)                                                                                        \
    X(12, Solid_EvalCurve, B)                                                                                          \
    X(13, Solid_OpenBody, B)                                                                                           \
    X(14, Solid_CloseBody, B)                                                                                          \
    X(15, Solid_FacetBody, B)                                                                                          \
    X(16, Solid_GetCurveList, B)                                                                                       \
    X(17, Solid_RationalUVtoXYZ, B)                                                                                    \
    X(18, Solid_Free, B)                                                                                               \
    X(19, Solid_FindScale, D)                                                                                          \
    X(20, Solid_FaceIsFourSided, B)                                                                                    \
    X(21, Solid_GetCurveEndpoints, B)                                                                                  \
    X(22, Solid_GetOrderedFaceCurveList, B)                                                                            \
    X(23, Solid_MakeBSurf, B)                                                                                          \
    X(24, Solid_FaceIsPlanar, B)                                                                                       \
    X(25, Solid_Alloc, B)                                                                                              \
    X(26, Solid_AdjustClosedParam, B)                                                                                  \
    X(27, Solid_XYZtoUV, B)                                                                                            \
    X(28, Solid_FaceDeleteReparam, B)                                                                                  \
    X(29, Solid_FaceSetReparam, B)                                                                                     \
    X(30, Solid_FaceHasPole, B)                                                                                        \
    X(31, Solid_EvalCurveEndTangent, B)                                                                                \
    X(32, Solid_GetFaceList, B)                                                                                        \
    X(33, Solid_MakeBCurve, B)                                                                                         \
    X(34, Solid_MakeSPCurve, B)                                                                                        \
    X(35, Solid_MakeTrimmedFace, B)                                                                                    \
    X(36, Solid_MakeRevSurf, B)                                                                                        \
    X(37, Solid_MakeLine, B)                                                                                           \
    X(38, Solid_MakeSPCurveFrom3D, B)                                                                                  \
    X(39, Solid_MakeBCurveFromArc, B)                                                                                  \
    X(40, Solid_MakeTabulatedSurf, B)                                                                                  \
    X(41, Solid_MakeBodyFromBSurf, B)                                                                                  \
    X(42, Solid_EvalFaceTangents, B)                                                                                   \
    X(43, Solid_EvalFaceNormal, B)                                                                                     \
    X(44, Solid_MakeCylindricalBSurf, B)                                                                               \
    X(45, Solid_MakePrimitive, B)                                                                                      \
    X(46, Solid_CopyEntity, B)                                                                                         \
    X(47, Solid_MakeToroidalBSurf, B)                                                                                  \
    X(48, Solid_MakeImprintTrimmedFace, B)                                                                             \
    X(49, Solid_MakeCylindricalFace, B)                                                                                \
    X(50, Solid_MakeConicalFace, B)                                                                                    \
    X(51, Solid_MakeExtrudedFace, B)                                                                                   \
    X(52, Solid_MakeBCurveFromBezier, B)                                                                               \
    X(53, Solid_MakeRevolvedFace, B)                                                                                   \
    X(54, Solid_MakeBCurveFromCircle, B)                                                                               \
    X(55, Solid_MakeRuledFace, B)                                                                                      \
    X(56, Solid_MakeLoftedFace, B)                                                                                     \
    X(57, Solid_MakeBCurveFromLine, B)                                                                                 \
    X(58, Solid_MakeFaceFromPoints, B)                                                                                 \
    X(59, Solid_MakeTriangularFaceFromPoints, B)                                                                       \
    X(60, Solid_FindFaceFaceIntersectionCurves, B)                                                                     \
    X(61, Solid_ProjectCurvesOntoFace, B)                                                                              \
    X(62, Solid_CutSurfaceWithPlane, B)                                                                                \
    X(63, Solid_MakePlanarSurface, B)                                                                                  \
    X(64, Solid_ReverseBCurve, B)                                                                                      \
    X(65, Solid_BCurveGetInterval, B)                                                                                  \
    X(66, Solid_ExtrudeFaceIntoSolid, B)                                                                               \
    X(67, Solid_MakeSphericalSurface, B)                                                                               \
    X(68, Solid_PartialLengthCurve, D)                                                                                 \
    X(69, Solid_EvalFaceContainment, B)                                                                                \
    X(70, Solid_ProjectOntoCurve, B)                                                                                   \
    X(71, Solid_XYZtoS, B)                                                                                             \
    X(72, Solid_EvalCurveTangent, B)                                                                                   \
    X(73, Solid_GetBodyUsing, B)                                                                                       \
    X(74, Solid_IsBodySolid, B)                                                                                        \
    X(75, Solid_Boolean, B)                                                                                            \
    X(76, Solid_RevolveFaceIntoSolid, B)                                                                               \
    X(77, Solid_BlendEdges, B)                                                                                         \
    X(78, Solid_ConvertFaceToBody, B)                                                                                  \
    X(79, Solid_TranslateBody, B)                                                                                      \
    X(80, Solid_BodyBox, B)                                                                                            \
    X(81, Solid_GetPointList, B)                                                                                       \
    X(82, Solid_MakeConstantParameterCurve, B)                                                                         \
    X(83, Solid_CutSolidWithPlane, B)                                                                                  \
    X(84, Solid_StitchSurfaces, B)                                                                                     \
    X(85, Solid_SplitEdge, B)                                                                                          \
    X(86, Solid_EdgeIsStraight, B)                                                                                     \
    X(87, Solid_FaceIsClosed, B)                                                                                       \
    X(88, Solid_EdgeFindInternalLoop, B)                                                                               \
    X(89, Solid_LoopFindFeature, B)                                                                                    \
    X(90, Solid_GetSmallLoopList, B)                                                                                   \
    X(91, Solid_AreaFace, D)                                                                                           \
    X(92, Solid_IsBodySheet, B)                                                                                        \
    X(93, Solid_IsBodyWire, B)                                                                                         \
    X(94, Solid_RotateBody, B)                                                                                         \
    X(95, Solid_ReflectBody, B)                                                                                        \
    X(96, Solid_CopyBCurve, B)                                                                                         \
    X(97, Solid_CleanupBody, B)                                                                                        \
    X(98, Solid_SetScale, B)                                                                                           \
    X(99, Solid_Checkpoint, B)                                                                                         \
    X(100, Solid_GoToCheckpoint, B)                                                                                    \
    X(101, Solid_KillCheckpoint, B)                                                                                    \
    X(102, Solid_HollowBody, B)                                                                                        \
    X(103, Solid_ScaleBody, B)                                                                                         \
    X(104, Solid_MakeArc, B)                                                                                           \
    X(105, Solid_MakeTrimmedPlanarFace, B)                                                                             \
    X(106, Solid_MassProp, B)                                                                                          \
    X(107, Solid_FindFaceCurveIntersect, B)                                                                            \
    X(108, Solid_DeleteFaceFromSheetBody, B)                                                                           \
    X(109, Solid_ScaleBCurve, B)                                                                                       \
    X(110, Solid_DebugBody, B)                                                                                         \
    X(111, Solid_CheckBody, B)                                                                                         \
    X(112, Solid_StitchTwoBodies, B)                                                                                   \
    X(113, Solid_MakeBestFitFace, B)                                                                                   \
    X(114, Solid_GetAttachedFaceList, B)                                                                               \
    X(115, Solid_CreateOffsetFace, B)                                                                                  \
    X(116, Solid_CreateMidFace, B)                                                                                     \
    X(117, Solid_DeleteFaces, B)                                                                                       \
    X(118, Solid_FindOppositeFace, B)                                                                                  \
    X(119, Solid_ConvertEdgeToTARKOCurve, B)                                                                           \
    X(120, Solid_IsFaceMidSheet, B)                                                                                    \
    X(121, Solid_SheetSolidIntersect, B)                                                                               \
    X(122, Solid_GetThick, D)                                                                                          \
    X(123, Solid_CutSolidWithPlaneLocal, B)                                                                            \
    X(124, Solid_CloseAssembly, B)                                                                                     \
    X(125, Solid_CutSolidWithFace, B)                                                                                  \
    X(126, Solid_CreateSweep, B)                                                                                       \
    X(127, Solid_FaceSplit, B)                                                                                         \
    X(128, Solid_JoinBCurves, B)                                                                                       \
    X(129, Solid_CheckBodyBodyIntersection, B)                                                                         \
    X(130, Solid_SurfaceXYZtoUV, B)                                                                                    \
    X(131, Solid_RationalUVtoUV, B)                                                                                    \
    X(132, Solid_EdgeGetStatus, B)                                                                                     \
    X(133, Solid_MakeEllipse, B)                                                                                       \
    X(134, Solid_ConvertBSurfToRevolvedBSurf, B)                                                                       \
    X(135, Solid_ProjectOntoSolid, B)                                                                                  \
    X(136, Solid_ProjectOntoSurfaces, B)

// Same numbers as SOLID_ENTRY_LIST, kept by hand beside it. Each value is spelled out, so moving a
// line renumbers nothing. A changed value would make a caller fetch another entry from the table,
// and since table entries share one untyped pointer type, the compiler would not notice. The fixed
// int32_t base lets an ordinal go straight into Solid_EntryName.
enum SolidOrdinal : int32_t {
    SOLID_ORD_START = 1,
    SOLID_ORD_IO = 2,
    SOLID_ORD_DELETE_ENTITY = 3,
    SOLID_ORD_END = 4,
    SOLID_ORD_LOAD_MODEL = 5,
    SOLID_ORD_VERSION = 6,
    SOLID_ORD_ENABLE_JOURNAL = 7,
    // Takes face parameters in the program's convention. SolidEval_UVtoXYZ first turns them into
    // the kernel's own, then multiplies the point by the body's scale factor.
    SOLID_ORD_UV_TO_XYZ = 8,
    SOLID_ORD_SAVE_BODY = 9,
    SOLID_ORD_FACET_CURVE = 10,
    // One of the five entries marked D in the list, with 19, 68, 91 and 122. They return a double,
    // so calling one through a bool signature reads a meaningless result.
    SOLID_ORD_LENGTH_CURVE = 11,
    // The parameter is a fraction of the edge, 0 at its start and 1 at its end, and not the
    // kernel's curve parameter. SolidEval_EvalCurve maps it, following the edge's direction.
    SOLID_ORD_EVAL_CURVE = 12,
    SOLID_ORD_OPEN_BODY = 13,
    SOLID_ORD_CLOSE_BODY = 14,
    SOLID_ORD_FACET_BODY = 15,
    SOLID_ORD_GET_CURVE_LIST = 16,
    // Takes fractions of the face's parameter box instead of parameters: on a box with u from 2 to
    // 6, the fraction 0.25 means u = 3.
    SOLID_ORD_RATIONAL_UV_TO_XYZ = 17,
    // Goes with SOLID_ORD_ALLOC. As an example of the index rule, this ordinal 18 is found at
    // entries[17] and names[17].
    SOLID_ORD_FREE = 18,
    // Returns a double. A stub would answer 0.0, which cannot serve as a divisor, whereas a built
    // entry answers 1.0 for an unmarked body.
    SOLID_ORD_FIND_SCALE = 19,
    // SolidEval_FaceIsFourSided hands back the four curve IDs in loop order, negative where the
    // loop runs against the edge, so the sign carries direction and must survive any copying of
    // the list.
    SOLID_ORD_FACE_IS_FOUR_SIDED = 20,
    SOLID_ORD_GET_CURVE_ENDPOINTS = 21,
    SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST = 22,
    SOLID_ORD_MAKE_B_SURF = 23,
    SOLID_ORD_FACE_IS_PLANAR = 24,
    SOLID_ORD_ALLOC = 25,
    // Meant for faces that close on themselves, where one point has two parameters. A reference
    // parameter decides which of the two is wanted; see AdjustOne in solid_eval.cpp.
    SOLID_ORD_ADJUST_CLOSED_PARAM = 26,
    // Projects onto the trimmed face and brings the result into the face's own parameter box.
    // Ordinal 130 tries the whole surface first and leaves the parameter where the projection put
    // it.
    SOLID_ORD_XYZ_TO_UV = 27,
    SOLID_ORD_FACE_DELETE_REPARAM = 28,
    SOLID_ORD_FACE_SET_REPARAM = 29,
    // SolidEval_FaceHasPole reports the parameter value of the pole and whether it lies in u or in
    // v, both in the program's convention and not the kernel's.
    SOLID_ORD_FACE_HAS_POLE = 30,
    // Takes a start or end flag where ordinal 72 takes a fraction. Both give the direction of
    // travel along the edge, so a reversed edge has its kernel tangent negated.
    SOLID_ORD_EVAL_CURVE_END_TANGENT = 31,
    SOLID_ORD_GET_FACE_LIST = 32,
    SOLID_ORD_MAKE_B_CURVE = 33,
    SOLID_ORD_MAKE_SP_CURVE = 34,
    SOLID_ORD_MAKE_TRIMMED_FACE = 35,
    SOLID_ORD_MAKE_REV_SURF = 36,
    SOLID_ORD_MAKE_LINE = 37,
    SOLID_ORD_MAKE_SP_CURVE_FROM_3D = 38,
    SOLID_ORD_MAKE_B_CURVE_FROM_ARC = 39,
    SOLID_ORD_MAKE_TABULATED_SURF = 40,
    SOLID_ORD_MAKE_BODY_FROM_B_SURF = 41,
    SOLID_ORD_EVAL_FACE_TANGENTS = 42,
    SOLID_ORD_EVAL_FACE_NORMAL = 43,
    SOLID_ORD_MAKE_CYLINDRICAL_B_SURF = 44,
    SOLID_ORD_MAKE_PRIMITIVE = 45,
    SOLID_ORD_COPY_ENTITY = 46,
    SOLID_ORD_MAKE_TOROIDAL_B_SURF = 47,
    SOLID_ORD_MAKE_IMPRINT_TRIMMED_FACE = 48,
    SOLID_ORD_MAKE_CYLINDRICAL_FACE = 49,
    SOLID_ORD_MAKE_CONICAL_FACE = 50,
    SOLID_ORD_MAKE_EXTRUDED_FACE = 51,
    SOLID_ORD_MAKE_B_CURVE_FROM_BEZIER = 52,
    SOLID_ORD_MAKE_REVOLVED_FACE = 53,
    SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE = 54,
    SOLID_ORD_MAKE_RULED_FACE = 55,
    SOLID_ORD_MAKE_LOFTED_FACE = 56,
    SOLID_ORD_MAKE_B_CURVE_FROM_LINE = 57,
    SOLID_ORD_MAKE_FACE_FROM_POINTS = 58,
    SOLID_ORD_MAKE_TRIANGULAR_FACE_FROM_POINTS = 59,
    SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES = 60,
    SOLID_ORD_PROJECT_CURVES_ONTO_FACE = 61,
    SOLID_ORD_CUT_SURFACE_WITH_PLANE = 62,
    SOLID_ORD_MAKE_PLANAR_SURFACE = 63,
    SOLID_ORD_REVERSE_B_CURVE = 64,
    SOLID_ORD_B_CURVE_GET_INTERVAL = 65,
    SOLID_ORD_EXTRUDE_FACE_INTO_SOLID = 66,
    SOLID_ORD_MAKE_SPHERICAL_SURFACE = 67,
    // Returns a double, like SOLID_ORD_LENGTH_CURVE.
    SOLID_ORD_PARTIAL_LENGTH_CURVE = 68,
    // Works on a whole batch of fractional positions in one call and writes one inside byte for
    // each, so a bad position marks itself as outside without failing the others.
    SOLID_ORD_EVAL_FACE_CONTAINMENT = 69,
    SOLID_ORD_PROJECT_ONTO_CURVE = 70,
    // The inverse of SOLID_ORD_EVAL_CURVE: a model point goes in and the fraction along the edge
    // comes back. The fraction is not clamped, so a point off the ends can give a value below 0 or
    // above 1.
    SOLID_ORD_XYZ_TO_S = 71,
    SOLID_ORD_EVAL_CURVE_TANGENT = 72,
    SOLID_ORD_GET_BODY_USING = 73,
    SOLID_ORD_IS_BODY_SOLID = 74,
    SOLID_ORD_BOOLEAN = 75,
    SOLID_ORD_REVOLVE_FACE_INTO_SOLID = 76,
    SOLID_ORD_BLEND_EDGES = 77,
    SOLID_ORD_CONVERT_FACE_TO_BODY = 78,
    SOLID_ORD_TRANSLATE_BODY = 79,
    SOLID_ORD_BODY_BOX = 80,
    SOLID_ORD_GET_POINT_LIST = 81,
    SOLID_ORD_MAKE_CONSTANT_PARAMETER_CURVE = 82,
    SOLID_ORD_CUT_SOLID_WITH_PLANE = 83,
    SOLID_ORD_STITCH_SURFACES = 84,
    SOLID_ORD_SPLIT_EDGE = 85,
    SOLID_ORD_EDGE_IS_STRAIGHT = 86,
    SOLID_ORD_FACE_IS_CLOSED = 87,
    SOLID_ORD_EDGE_FIND_INTERNAL_LOOP = 88,
    SOLID_ORD_LOOP_FIND_FEATURE = 89,
    SOLID_ORD_GET_SMALL_LOOP_LIST = 90,
    // Returns a double, where a stub's 0.0 looks the same as an area of zero.
    SOLID_ORD_AREA_FACE = 91,
    SOLID_ORD_IS_BODY_SHEET = 92,
    SOLID_ORD_IS_BODY_WIRE = 93,
    SOLID_ORD_ROTATE_BODY = 94,
    SOLID_ORD_REFLECT_BODY = 95,
    SOLID_ORD_COPY_B_CURVE = 96,
    SOLID_ORD_CLEANUP_BODY = 97,
    // Writes the factor that the scale rules further down depend on: the body's later coordinates
    // are divided and multiplied by it.
    SOLID_ORD_SET_SCALE = 98,
    SOLID_ORD_CHECKPOINT = 99,
    SOLID_ORD_GO_TO_CHECKPOINT = 100,
    SOLID_ORD_KILL_CHECKPOINT = 101,
    SOLID_ORD_HOLLOW_BODY = 102,
    SOLID_ORD_SCALE_BODY = 103,
    SOLID_ORD_MAKE_ARC = 104,
    SOLID_ORD_MAKE_TRIMMED_PLANAR_FACE = 105,
    SOLID_ORD_MASS_PROP = 106,
    SOLID_ORD_FIND_FACE_CURVE_INTERSECT = 107,
    SOLID_ORD_DELETE_FACE_FROM_SHEET_BODY = 108,
    SOLID_ORD_SCALE_B_CURVE = 109,
    SOLID_ORD_DEBUG_BODY = 110,
    SOLID_ORD_CHECK_BODY = 111,
    SOLID_ORD_STITCH_TWO_BODIES = 112,
    SOLID_ORD_MAKE_BEST_FIT_FACE = 113,
    SOLID_ORD_GET_ATTACHED_FACE_LIST = 114,
    SOLID_ORD_CREATE_OFFSET_FACE = 115,
    SOLID_ORD_CREATE_MID_FACE = 116,
    SOLID_ORD_DELETE_FACES = 117,
    SOLID_ORD_FIND_OPPOSITE_FACE = 118,
    SOLID_ORD_CONVERT_EDGE_TO_TARKO_CURVE = 119,
    SOLID_ORD_IS_FACE_MID_SHEET = 120,
    SOLID_ORD_SHEET_SOLID_INTERSECT = 121,
    // The last of the entries that return a double; see SolidGetThickFn.
    SOLID_ORD_GET_THICK = 122,
    SOLID_ORD_CUT_SOLID_WITH_PLANE_LOCAL = 123,
    SOLID_ORD_CLOSE_ASSEMBLY = 124,
    SOLID_ORD_CUT_SOLID_WITH_FACE = 125,
    SOLID_ORD_CREATE_SWEEP = 126,
    SOLID_ORD_FACE_SPLIT = 127,
    SOLID_ORD_JOIN_B_CURVES = 128,
    SOLID_ORD_CHECK_BODY_BODY_INTERSECTION = 129,
    // Tries the untrimmed surface before the face, so a point beyond the face's edges can still
    // get a parameter pair.
    SOLID_ORD_SURFACE_XYZ_TO_UV = 130,
    // Stops halfway along the path of ordinal 17: the fractions become parameters and no point is
    // evaluated.
    SOLID_ORD_RATIONAL_UV_TO_UV = 131,
    SOLID_ORD_EDGE_GET_STATUS = 132,
    SOLID_ORD_MAKE_ELLIPSE = 133,
    SOLID_ORD_CONVERT_B_SURF_TO_REVOLVED_B_SURF = 134,
    SOLID_ORD_PROJECT_ONTO_SOLID = 135,
    // The highest ordinal, equal to SOLID_ENTRY_COUNT, with its entry at index 135. A new entry
    // goes after it with the next number, because callers address the existing ones by their
    // present numbers.
    SOLID_ORD_PROJECT_ONTO_SURFACES = 136,
};

// The export name of an ordinal (1 to 136); "" outside.
const char* Solid_EntryName(int32_t ordinal);
// Has the type and the index rule of the names pointer in SolidEngineEntries. Solid_EntryName
// takes the ordinal itself and answers "" out of range, while indexing this array does no such
// check: ordinal 0 would read index -1.
const char* const* Solid_EntryNames();  // all 136, ordinal k at index k - 1

// Record callback operations and kinds (the entity-type numbers of the model database).
enum : int32_t { SOLID_OP_QUERY = 0, SOLID_OP_STORE = 1, SOLID_OP_DELETE = 2 };
// The kind tells the receiver how to read the untyped data pointer: 3 goes with SolidPointPayload,
// 4 with SolidCurvePayload, 42 with SolidFacetVertexPayload and 43 with SolidFacetPayload. Kind
// and payload have to match, since the compiler cannot check a void pointer. The numbers are those
// of the model database, which is why they have gaps and cannot be renumbered here.
enum : int32_t {
    SOLID_KIND_BATCH_OPEN = 0,
    SOLID_KIND_POINT = 3,
    SOLID_KIND_CURVE = 4,
    SOLID_KIND_SURFACE = 5,
    SOLID_KIND_SOLID = 39,
    SOLID_KIND_FACET_VERTEX = 42,
    SOLID_KIND_FACET = 43,
    SOLID_KIND_SOLID_VOLUME = 53,
};
// The callback's id pointer works in both directions, so the variable holding -1 comes back
// holding the assigned ID. Set it to -1 again before storing another new record, or the second
// store goes in under the first one's ID. The value also stands for "no ID" on an edge in
// SolidEval_IsUnreportedPole.
constexpr int32_t SOLID_NEW_ID = -1;      // id in: assign the next free ID
// Goes into the callback's set argument, next to the kind; the ID alone does not say which set a
// record belongs to.
constexpr int32_t SOLID_MODEL_SET = 1;    // set of points, curves, surfaces and solids
// The size counts the closing zero, so a buffer of this size has its last usable character at
// index 24 and the zero at index 25 at the latest. A longer title has to be cut before it is
// copied in.
constexpr int32_t SOLID_TITLE_SIZE = 26;  // solid title payload: 25 characters and a zero

// Payloads of op 1 by kind.
struct SolidPointPayload {
    // Already multiplied by the body's scale factor: a kernel coordinate of 2.5 in a body with
    // factor 1000 is stored as 2500.
    double xyz[3];
};  // kind 3, model units
struct SolidCurvePayload {
    // A pair of zeros means the curve is not a straight edge, so 0 cannot stand for a real end
    // point here. Test for it before looking the points up.
    int32_t points[2];
};  // kind 4: end point IDs of a straight edge, else 0 0
struct SolidFacetVertexPayload {
    // The position follows the model-unit rule like any reported coordinate. The normal is a
    // direction and has no unit, so the scale factor does not apply to it.
    double xyz[3], normal[3];
};  // kind 42
struct SolidFacetPayload {
    // Exactly three corners, so a face with more sides has to be split into triangles before it is
    // reported.
    int32_t vertex[3];
    // Four single bytes that bring the struct to 16 bytes without padding, so no unset filler
    // bytes travel with the record.
    uint8_t flags[4];
};  // kind 43
// Payloads cross a library boundary as untyped pointers, where a layout difference would shift
// values without any error. The asserts pin the sizes: 3 doubles are 24 bytes and 2 IDs are 8. A
// field added to one side's copy alone stops the build.
static_assert(sizeof(SolidPointPayload) == 24 && sizeof(SolidCurvePayload) == 8);
// Six doubles are 48 bytes; three 4-byte numbers and four flag bytes are 12 + 4 = 16. A change of
// either size means rebuilding the main program and both engines together.
static_assert(sizeof(SolidFacetVertexPayload) == 48 && sizeof(SolidFacetPayload) == 16);

// op, kind, engine handle, set, ID in/out, payload or null; true when stored or deleted.
typedef bool (*SolidRecordCallback)(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, void* data);
// Message-window text (flags, printf format, ...) and messages by string number (flags, number, ...).
typedef void (*SolidTextPrinter)(int32_t flags, const char* format, ...);
// The arguments after the number are variadic, so their types are not checked by the compiler.
// They have to agree in count, order and type with the placeholders of the numbered string: an int
// passed where a double is expected prints garbage.
typedef void (*SolidMessagePrinter)(int32_t flags, int32_t message, ...);
// Single bits that can be combined with |, for example SOLID_MSG_ERROR | SOLID_MSG_BOX = 0x140.
// Test them with &, not with ==, because a combined value equals none of them.
enum : int32_t { SOLID_MSG_HIGHLIGHT = 0x10, SOLID_MSG_WARNING = 0x20, SOLID_MSG_ERROR = 0x40, SOLID_MSG_BOX = 0x100 };
// The messages both engines print: a file holds more parts than can be loaded at once, and the
// kernel refused a call (its error number and text).
constexpr int32_t MSG_ONLY_SOME_PARTS_LOADED = 10953, MSG_KERNEL_ERROR = 11105;

// Kinds of Solid_FindScale.
enum : int32_t {
    // Tells Solid_FindScale what sort of entity the handle names. The factor itself is kept on the
    // body, so for a face, edge or vertex the owning body has to be found first.
    SOLID_SCALE_UNKNOWN = 0,
    SOLID_SCALE_BODY = 1,
    SOLID_SCALE_FACE = 2,
    SOLID_SCALE_EDGE = 3,
    SOLID_SCALE_VERTEX = 4
};

// Checkpoint slots: 92 kept, 0 to 91; the caller uses 0 to 90.
constexpr int32_t SOLID_CHECKPOINT_SLOTS = 92;
// Solid_LoadModel hands back at most this many bodies.
constexpr int32_t SOLID_MAX_LOADED_BODIES = 25000;

// Signatures of the entries built so far (the others are called through their own Parts' types).
// Scale rules: an entry that makes a body for the model divides by the model header's geometry
// scale factor and marks the body with it; an entry on an existing entity divides and multiplies
// by its body's factor (Solid_FindScale, 1.0 unmarked); every coordinate reported through the
// record callback is in model units. Arrays an entry returns come from Solid_Alloc's heap and are
// freed by the caller with Solid_Free; the main program's own heap never goes to Solid_Free.
typedef bool (*SolidStartFn)(uint8_t* rollback, uint8_t journal);
// Hands the engine everything it needs to talk back to the program. Without the callback it cannot
// report records, and without the header it has no geometry scale factor for new bodies, so this
// call has to come before entries that depend on either. The header is passed as an untyped
// pointer, so its layout has to agree on both sides without help from the compiler.
typedef const char* (*SolidIOFn)(SolidTextPrinter text, SolidMessagePrinter message, SolidRecordCallback record,
                                 const void* modelHeader, const char* pathStem);
// Takes the engine's handle, as the callback's handle argument does. A program ID is a different
// number, and passing one here would name some other entity or none.
typedef bool (*SolidDeleteEntityFn)(int32_t handle);
typedef bool (*SolidEndFn)();
// Bodies handed back, even with false, belong to the caller (at most SOLID_MAX_LOADED_BODIES).
typedef bool (*SolidLoadModelFn)(const char* file, uint8_t flag, double scale, int32_t* bodies, int32_t* count);
// All results come back through pointers. An engine reporting 7.0 lies below
// SOLID_INTERFACE_VERSION and is refused, one reporting 7.1 is accepted.
typedef bool (*SolidVersionFn)(double* version, int32_t* major, int32_t* minor, int32_t* point);
// Switches are passed as uint8_t here and in the other signatures, which fixes their size at one
// byte on both sides of the library boundary.
typedef bool (*SolidEnableJournalFn)(uint8_t on);
typedef bool (*SolidSaveBodyFn)(int32_t body, const char* title, int32_t idOffset);
// The handle of the opened body comes back through the pointer. SolidCloseBodyFn takes the same
// key and storage arguments but gets the handle by value.
typedef bool (*SolidOpenBodyFn)(const char* key, int32_t* body, int32_t idOffset, void* storage);
typedef bool (*SolidCloseBodyFn)(const char* key, int32_t body, double version, uint8_t strip, uint8_t del,
                                 void* storage);
// Takes blocks from Solid_Alloc's heap. Two separately linked modules can each have a heap of
// their own, and releasing a block on the wrong one corrupts memory, which is why a block goes
// back through the engine that handed it out.
typedef bool (*SolidFreeFn)(void* block);
// Example of the scale rule with factor 1000: a model coordinate of 2500 is divided to 2.5 for the
// kernel, and a kernel result of 0.75 is multiplied back to 750. Mixing factors of two bodies in
// one calculation gives points that do not meet, so ask for each entity's own.
typedef double (*SolidFindScaleFn)(int32_t entity, int32_t kind);
// The size is a signed 32-bit number, so multiply count by element size in a wider type and check
// it first: 100,000,000 points of 24 bytes need 2,400,000,000, above the limit of 2,147,483,647.
// The block comes back through the second argument, and the caller owns it until Solid_Free.
typedef bool (*SolidAllocFn)(int32_t size, void** block);
typedef int32_t (*SolidFaceDeleteReparamFn)(int32_t face);
typedef int32_t (*SolidFaceSetReparamFn)(int32_t face, double factor);
// The source is passed as a pointer to const and the copy's handle comes back separately. The
// removeIds switch matters because program IDs are attributes on the geometry: a copy that keeps
// them answers with the same curve IDs as its source, for instance in SolidEval_FaceIsFourSided.
typedef bool (*SolidCopyEntityFn)(const int32_t* entity, int32_t* copy, uint8_t removeIds);
// A stub returns false too, so false from all three tests does not prove that a body is none of
// the three.
typedef bool (*SolidBodyTestFn)(int32_t body);  // Solid_IsBodySolid, Solid_IsBodySheet, Solid_IsBodyWire
// The factor changes how existing kernel numbers are read: a stored 2.5 means 2500 at factor 1000
// but 2.5 at factor 1. SolidEval_Scale accepts a factor that is finite and above zero and
// otherwise works with 1.0.
typedef int32_t (*SolidSetScaleFn)(int32_t body, double scale);
// Valid slots are 0 to SOLID_CHECKPOINT_SLOTS - 1, that is 0 to 91. The caller keeps to 0 to 90,
// so slot 91 stays outside its use and must not be handed out as a free one.
typedef bool (*SolidCheckpointFn)(int32_t slot, int32_t count);
typedef bool (*SolidGoToCheckpointFn)(int32_t slotA, int32_t slotB, int32_t slotC, uint8_t forward);
typedef bool (*SolidKillCheckpointFn)(int32_t slot);
typedef bool (*SolidDebugBodyFn)(int32_t body);
typedef bool (*SolidCheckBodyFn)(int32_t body);
// A stub answers 0.0, so a caller has to treat 0.0 as no thickness known before dividing by it or
// comparing walls with it.
typedef double (*SolidGetThickFn)(int32_t entity);
// The handle array is const and goes with its count; the engine cannot tell the array's length by
// itself, so a count above the real length reads past its end.
typedef bool (*SolidCloseAssemblyFn)(const char* file, const int32_t* bodies, int32_t count, double version);
// Mid-surfaces of thin walls: the sheet between two faces (inSolid: cut to the solid), the program
// ID of the face across a wall no thicker than thickness (model units), the mid-sheet test.
typedef bool (*SolidCreateMidFaceFn)(int32_t a, int32_t b, uint8_t inSolid);
// The argument is an engine handle but the result is a program ID, so the result cannot be fed
// back as the next face. The limit is inclusive: a wall of 2.0 is found with thickness 2.0. Being
// in model units, that 2.0 corresponds to 0.002 in the kernel for a body with factor 1000.
typedef int32_t (*SolidFindOppositeFaceFn)(int32_t face, double thickness);
typedef bool (*SolidIsFaceMidSheetFn)(int32_t face);

// The exported table of one engine: entry k (1 to 136) at entries[k - 1], its name at names[k - 1].
typedef void (*SolidEntry)();
// The structure holds pointers into the engine library and no copies, so neither the table nor a
// function taken from it may be used after the library is unloaded.
struct SolidEngineEntries {
    // Compare it with SOLID_ENTRY_COUNT before indexing: a table with fewer entries has nothing to
    // read at the higher ordinals.
    int32_t count;
    // Stored under one placeholder type. Cast an entry back to its true signature, such as
    // SolidFreeFn for entries[17], before calling it; a call through any other type is undefined
    // behaviour.
    const SolidEntry* entries;
    // Runs parallel to entries, so comparing names[k - 1] with Solid_EntryName(k) shows whether
    // both sides number their entries alike.
    const char* const* names;
};
// Each engine exports this function (and the platform loader's entry table of the same entries).
#define SOLID_ENGINE_ENTRIES_SYMBOL "Solid_EngineEntries"
// The type to cast the looked-up SOLID_ENGINE_ENTRIES_SYMBOL to. The lookup goes by plain text, so
// the exported function needs C linkage; a mangled C++ name would not be found. Check the result
// for null before calling it.
typedef const SolidEngineEntries* (*SolidEngineEntriesFn)();

// Helpers both engines carry (plain list and tally routines; the scale matching of two bodies is
// in engines/common/solid_scales.h).
bool Ps_ListContains(const int32_t* list, int32_t capacity, int32_t key);
// The count goes in and out through a pointer while the capacity stays fixed, so the caller starts
// the count off before the first key and passes the same variable for each further one.
bool Ps_ListAddUnique(int32_t* list, int32_t capacity, int32_t* count, int32_t key, uint8_t negate);
// Keeps a number of values and their two extremes under one key, so a spread can be judged without
// storing the values themselves. Give the array defined contents before the first tally, because a
// plain struct like this has no initial values of its own.
struct PsTallyEntry {
    int32_t key;
    int32_t count;
    double smallest;
    double largest;
};
void Ps_TallyByKey(PsTallyEntry* entries, int32_t count, int32_t key, double value);

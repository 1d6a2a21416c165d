// Surface (DBT_SURFACE, 5), volume (DBT_VOLUME, 6) and boundary (DBT_BOUNDARY, 32) records, and the
// small records that hang off them: the solid/volume entry (53), the underlying surfaces of a
// boundary (48) and the hard points of a surface (56). All in the main set unless noted.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_BOUNDARY_SURFACES = 48;
constexpr int32_t DBT_HARD_POINTS = 56;

enum : int32_t {
    SURF_BILINEAR = 0,
    SURF_RULED = 1,
    SURF_REVOLVED = 2,
    SURF_COONS = 3,
    SURF_BEZIER = 4,
    SURF_SOLID_FACE = 5,
    SURF_BOUNDARY = 7,
};

enum : int32_t { VOL_BRICK = 0, VOL_WEDGE = 1, VOL_PYRAMID = 2, VOL_TETRA = 3 };

struct SurfaceRecord {
    static constexpr int32_t DB_TYPE = DBT_SURFACE;
    int32_t refCount[4];    // 0: [0] reserved (blocks deletion), [1] volumes using it as a face,
                            //    [2] boundaries (mapping or underlying surface), [3] loads and constraints
    int32_t curve[6];       // 16: edge curve IDs, slots 0 to 5, 0 = empty
    int32_t meshProperty;   // 40: 0 = none
    uint8_t pad44[4];       // 44
    double meshOffset;      // 48
    uint8_t meshApproach;   // 56: MeshApproach code 0 to 8
    uint8_t pad57[3];       // 57
    int32_t meshCorner[4];  // 60: corner point IDs; approach 6: [0] is the master surface
    uint8_t reversed[6];    // 76: 1 = the edge runs against its curve
    uint8_t divisionsS;     // 82: display divisions, edges 0 and 2
    uint8_t divisionsT;     // 83: display divisions, edges 1 and 3
    uint16_t color;         // 84
    uint8_t pad86[2];       // 86
    int32_t layer;          // 88
    int32_t faceHandle;     // 92: solid-engine face handle (kind 5 only)
    uint8_t engineIndex;    // 96: engine that owns the face (kind 5 only)
    uint8_t pad97[3];       // 97
    float meshSize;         // 100: interior mesh size, 0 = not set
    float refineRatio;      // 104: curvature-based refinement ratio, 0 = not set
    uint8_t underlying;     // 108: serves as an underlying surface (suppressed for meshing)
    uint8_t pad109[3];      // 109
    int32_t kind;           // 112: SURF_BILINEAR .. SURF_BOUNDARY
    uint8_t pad116[4];      // 116
};

static_assert(sizeof(SurfaceRecord) == 120);
static_assert(offsetof(SurfaceRecord, refCount) == 0);
static_assert(offsetof(SurfaceRecord, curve) == 16);
static_assert(offsetof(SurfaceRecord, curve) + 5 * 4 == 36);
static_assert(offsetof(SurfaceRecord, meshProperty) == 40);
static_assert(offsetof(SurfaceRecord, pad44) == 44);
static_assert(offsetof(SurfaceRecord, meshOffset) == 48);
static_assert(offsetof(SurfaceRecord, meshApproach) == 56);
static_assert(offsetof(SurfaceRecord, pad57) == 57);
static_assert(offsetof(SurfaceRecord, meshCorner) == 60);
static_assert(offsetof(SurfaceRecord, reversed) == 76);
static_assert(offsetof(SurfaceRecord, divisionsS) == 82);
static_assert(offsetof(SurfaceRecord, divisionsT) == 83);
static_assert(offsetof(SurfaceRecord, color) == 84);
static_assert(offsetof(SurfaceRecord, pad86) == 86);
static_assert(offsetof(SurfaceRecord, layer) == 88);
static_assert(offsetof(SurfaceRecord, faceHandle) == 92);
static_assert(offsetof(SurfaceRecord, engineIndex) == 96);
static_assert(offsetof(SurfaceRecord, pad97) == 97);
static_assert(offsetof(SurfaceRecord, meshSize) == 100);
static_assert(offsetof(SurfaceRecord, refineRatio) == 104);
static_assert(offsetof(SurfaceRecord, underlying) == 108);
static_assert(offsetof(SurfaceRecord, pad109) == 109);
static_assert(offsetof(SurfaceRecord, kind) == 112);
static_assert(offsetof(SurfaceRecord, pad116) == 116);

struct VolumeRecord {
    static constexpr int32_t DB_TYPE = DBT_VOLUME;
    int32_t refCount[4];       // 0: [0] loads and constraints on the volume, [1]-[3] reserved
    int32_t surface[6];        // 16: face surface IDs, 0 = empty
    uint8_t faceOrient[6][3];  // 40: per face: [0] first parameter reversed, [1] second reversed,
                               //     [2] parameters exchanged
    uint16_t color;            // 58
    int32_t layer;             // 60
    int32_t kind;              // 64: VOL_BRICK .. VOL_TETRA
};

static_assert(sizeof(VolumeRecord) == 68);
static_assert(offsetof(VolumeRecord, refCount) == 0);
static_assert(offsetof(VolumeRecord, surface) == 16);
static_assert(offsetof(VolumeRecord, surface) + 5 * 4 == 36);
static_assert(offsetof(VolumeRecord, faceOrient) == 40);
static_assert(offsetof(VolumeRecord, color) == 58);
static_assert(offsetof(VolumeRecord, layer) == 60);
static_assert(offsetof(VolumeRecord, kind) == 64);

// The solid/volume entry (DBT_SOLID_VOLUME, 53): one per solid or volume, same ID, so that solids
// and volumes share one ID space.
struct SolidVolumeEntry {
    static constexpr int32_t DB_TYPE = DBT_SOLID_VOLUME;
    int32_t ownerType;     // 0: 6 for a volume, 39 for a solid
    int32_t meshProperty;  // 4: 0 = none
};

static_assert(sizeof(SolidVolumeEntry) == 8);
static_assert(offsetof(SolidVolumeEntry, ownerType) == 0);
static_assert(offsetof(SolidVolumeEntry, meshProperty) == 4);

constexpr int32_t BOUNDARY_MAX_CURVES = 750;

// Curve flags of a boundary (one byte per curve).
enum : uint8_t {
    BND_REVERSED = 0x01,
    BND_LOOP_FIRST = 0x10,
    BND_LOOP_LAST = 0x20,
    BND_HOLE = 0x80,
};

enum : uint8_t { BND_MAP_PLANAR = 0, BND_MAP_SURFACE = 3 };

// Boundary record (DBT_BOUNDARY, 32): same ID as its surface of kind 7; one record per page.
struct BoundaryRecord {
    static constexpr int32_t DB_TYPE = DBT_BOUNDARY;
    int32_t mappingSurface;                   // 0: 0 = none
    int32_t reserved4;                        // 4: carried through the neutral file
    int32_t curve[BOUNDARY_MAX_CURVES];       // 8: loop order, ends at the first 0
    uint8_t curveFlags[BOUNDARY_MAX_CURVES];  // 3008: BND_* bits
    uint8_t mappingKind;                      // 3758: BND_MAP_PLANAR or BND_MAP_SURFACE
    uint8_t pad3759;                          // 3759
    double planeX[3];                         // 3760: unit vectors of the boundary's plane
    double planeY[3];                         // 3784
    double planeNormal[3];                    // 3808
    double planeOffset;                       // 3832: offset d along the normal
};

static_assert(sizeof(BoundaryRecord) == 3840);
static_assert(offsetof(BoundaryRecord, mappingSurface) == 0);
static_assert(offsetof(BoundaryRecord, reserved4) == 4);
static_assert(offsetof(BoundaryRecord, curve) == 8);
static_assert(offsetof(BoundaryRecord, curveFlags) == 3008);
static_assert(offsetof(BoundaryRecord, mappingKind) == 3758);
static_assert(offsetof(BoundaryRecord, pad3759) == 3759);
static_assert(offsetof(BoundaryRecord, planeX) == 3760);
static_assert(offsetof(BoundaryRecord, planeY) == 3784);
static_assert(offsetof(BoundaryRecord, planeNormal) == 3808);
static_assert(offsetof(BoundaryRecord, planeOffset) == 3832);

// One underlying surface of a boundary (DBT_BOUNDARY_SURFACES, 48), in the set numbered by the boundary.
struct BoundarySurfaceEntry {
    static constexpr int32_t DB_TYPE = DBT_BOUNDARY_SURFACES;
    int32_t surface;  // 0
};
static_assert(sizeof(BoundarySurfaceEntry) == 4);

// Hard points of a surface (DBT_HARD_POINTS, 56), same ID as the surface.
struct HardPointsRecord {
    static constexpr int32_t DB_TYPE = DBT_HARD_POINTS;
    int32_t point[150];  // 0: point IDs, 0 = empty
};
static_assert(sizeof(HardPointsRecord) == 600);

// The model header: the one 4840-byte block stored whole in the "DBInfo" stream of every model.
// The database keeps its per-type ID statistics, the journal stamp and the directory counts here;
// the rest holds the active defaults and settings that other subsystems store with the model.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int32_t MODEL_HEADER_SIZE = 4840;
constexpr int32_t MODEL_HEADER_TYPES = 112;  // per-type arrays cover types 0..111
constexpr double MODEL_VERSION = 7.1;

struct ModelHeader {
    double version;                              // 0: 7.1 for models of this version
    int32_t reservedCell;                        // 8: registered as cell -2, not interpreted
    uint8_t reserved12[444];                     // 12
    int32_t journalStamp;                        // 456: last command that opened an undo journal
    int32_t reserved460;                         // 460
    char title[44];                              // 464: model title, NUL-terminated
    int32_t highestId[MODEL_HEADER_TYPES];       // 508
    int32_t lowestId[MODEL_HEADER_TYPES];        // 956: 2147483647 when none
    int32_t idIncrement[MODEL_HEADER_TYPES];     // 1404: step to the next free ID
    int32_t recordCount[MODEL_HEADER_TYPES];     // 1852: records in the main set
    int32_t nextFreeId[MODEL_HEADER_TYPES];      // 2300
    int32_t activeId[MODEL_HEADER_TYPES];        // 2748: 0 for none
    uint8_t defaultSubKind[MODEL_HEADER_TYPES];  // 3196
    uint8_t reserved3308[448];                   // 3308
    uint16_t defaultColor[MODEL_HEADER_TYPES];   // 3756: layers use the entry at 3822 (type 33)
    int32_t nodeOutputCsys;                      // 3980
    uint8_t nodePermConstraint[6];               // 3984: one byte per degree of freedom
    uint8_t reserved3990[2];                     // 3990
    int32_t noPickLayer;                         // 3992: layer never picked, 0 none (9999 in a new model)
    uint8_t reserved3996[4];                     // 3996
    int32_t nodeKind;                            // 4000
    uint8_t displayInput[324];                   // 4004: display and input settings (snap mode at 4204)
    double lastPosition[3];                      // 4328
    uint8_t elementOffsetMark;                   // 4352
    uint8_t display4353[15];                     // 4353
    double extents[6];                           // 4368: x min, x max, y min, y max, z min, z max
    uint8_t extentsLocked;                       // 4416
    uint8_t extentsStale;                        // 4417
    uint8_t display4418[10];                     // 4418
    int32_t windowViews[20];                     // 4428: entry 0 is the active window
    uint8_t window4508[12];                      // 4508
    uint8_t notRebuilt;                          // 4520
    uint8_t notesInDecks;                        // 4521
    uint8_t reserved4522[2];                     // 4522
    int32_t highestOutputSet;                    // 4524
    uint8_t settings4528[288];                   // 4528: extents-grew byte at 4533 among them
    int32_t setNodeCount;                        // 4816: set nodes in use, including node 0
    int32_t pageNodeCount;                       // 4820: page nodes in use = data pages
    int32_t freePageHead;                        // 4824: -1 for none
    int32_t freeSetHead;                         // 4828: -1 for none
    uint8_t crashSaved;                          // 4832
    uint8_t reserved4833[3];                     // 4833
    uint32_t saveTime;                           // 4836: seconds since 1970-01-01 UTC
};

static_assert(sizeof(ModelHeader) == MODEL_HEADER_SIZE);
static_assert(offsetof(ModelHeader, version) == 0);
static_assert(offsetof(ModelHeader, reservedCell) == 8);
static_assert(offsetof(ModelHeader, reserved12) == 12);
static_assert(offsetof(ModelHeader, journalStamp) == 456);
static_assert(offsetof(ModelHeader, reserved460) == 460);
static_assert(offsetof(ModelHeader, title) == 464);
static_assert(offsetof(ModelHeader, highestId) == 508);
static_assert(offsetof(ModelHeader, lowestId) == 956);
static_assert(offsetof(ModelHeader, idIncrement) == 1404);
static_assert(offsetof(ModelHeader, recordCount) == 1852);
static_assert(offsetof(ModelHeader, nextFreeId) == 2300);
static_assert(offsetof(ModelHeader, activeId) == 2748);
static_assert(offsetof(ModelHeader, defaultSubKind) == 3196);
static_assert(offsetof(ModelHeader, reserved3308) == 3308);
static_assert(offsetof(ModelHeader, defaultColor) == 3756);
static_assert(offsetof(ModelHeader, defaultColor) + 2 * 33 == 3822);
static_assert(offsetof(ModelHeader, nodeOutputCsys) == 3980);
static_assert(offsetof(ModelHeader, nodePermConstraint) == 3984);
static_assert(offsetof(ModelHeader, reserved3990) == 3990);
static_assert(offsetof(ModelHeader, noPickLayer) == 3992);
static_assert(offsetof(ModelHeader, reserved3996) == 3996);
static_assert(offsetof(ModelHeader, nodeKind) == 4000);
static_assert(offsetof(ModelHeader, displayInput) == 4004);
static_assert(offsetof(ModelHeader, displayInput) + 200 == 4204);
static_assert(offsetof(ModelHeader, lastPosition) == 4328);
static_assert(offsetof(ModelHeader, elementOffsetMark) == 4352);
static_assert(offsetof(ModelHeader, display4353) == 4353);
static_assert(offsetof(ModelHeader, extents) == 4368);
static_assert(offsetof(ModelHeader, extentsLocked) == 4416);
static_assert(offsetof(ModelHeader, extentsStale) == 4417);
static_assert(offsetof(ModelHeader, display4418) == 4418);
static_assert(offsetof(ModelHeader, windowViews) == 4428);
static_assert(offsetof(ModelHeader, window4508) == 4508);
static_assert(offsetof(ModelHeader, notRebuilt) == 4520);
static_assert(offsetof(ModelHeader, notesInDecks) == 4521);
static_assert(offsetof(ModelHeader, reserved4522) == 4522);
static_assert(offsetof(ModelHeader, highestOutputSet) == 4524);
static_assert(offsetof(ModelHeader, settings4528) == 4528);
static_assert(offsetof(ModelHeader, settings4528) + 5 == 4533);
static_assert(offsetof(ModelHeader, setNodeCount) == 4816);
static_assert(offsetof(ModelHeader, pageNodeCount) == 4820);
static_assert(offsetof(ModelHeader, freePageHead) == 4824);
static_assert(offsetof(ModelHeader, freeSetHead) == 4828);
static_assert(offsetof(ModelHeader, crashSaved) == 4832);
static_assert(offsetof(ModelHeader, reserved4833) == 4833);
static_assert(offsetof(ModelHeader, saveTime) == 4836);

// Settings the solid engines read through the header address they are given (inside settings4528):
// the surface division counts that are also the engines' hatch counts (bytes: linear s, linear t,
// per turn s, per turn t), the facet quality and the geometry scale factor (doubles).
constexpr int32_t MODEL_HEADER_HATCH_COUNTS = 4600;
constexpr int32_t MODEL_HEADER_FACET_QUALITY = 4608;
constexpr int32_t MODEL_HEADER_GEOM_SCALE = 4664;
static_assert(MODEL_HEADER_HATCH_COUNTS >= offsetof(ModelHeader, settings4528));
static_assert(MODEL_HEADER_GEOM_SCALE + sizeof(double) <=
              offsetof(ModelHeader, settings4528) + sizeof(ModelHeader::settings4528));
static_assert(MODEL_HEADER_FACET_QUALITY % 8 == 0 && MODEL_HEADER_GEOM_SCALE % 8 == 0);

inline double ModelHeader_ReadDouble(const void* header, int32_t offset)
{
    double v;
    std::memcpy(&v, static_cast<const uint8_t*>(header) + offset, sizeof v);
    return v;
}
inline double ModelHeader_GeomScale(const void* header)
{
    return ModelHeader_ReadDouble(header, MODEL_HEADER_GEOM_SCALE);
}
// The scale to work with: the header's geometry scale, or 1 where there is no header or its scale
// is no positive number (a damaged or unset header must not scale geometry by 0 or NaN).
inline double ModelHeader_UsableGeomScale(const void* header)
{
    const double s = header != nullptr ? ModelHeader_GeomScale(header) : 1.0;
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}
inline double ModelHeader_FacetQuality(const void* header)
{
    return ModelHeader_ReadDouble(header, MODEL_HEADER_FACET_QUALITY);
}
inline uint8_t ModelHeader_HatchCount(const void* header, int32_t index)
{
    return static_cast<const uint8_t*>(header)[MODEL_HEADER_HATCH_COUNTS + index];
}

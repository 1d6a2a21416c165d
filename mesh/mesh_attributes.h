// Mesh attributes kept on geometry: the surface approach codes, the property counter that every
// change of a mesh property moves, and the checks the meshers run before they mesh (attributes
// present on every entity, slave-surface chains without cycles, mapped approaches).
#pragma once
#include <cstdint>

#include "core/records/surface_record.h"

// Surface record +56; the code is the radio ID of the approach dialog minus 14001.
enum : uint8_t {
    APPROACH_NOT_SPECIFIED = 0,
    APPROACH_FREE_PARAMETRIC = 1,
    APPROACH_FREE_PLANAR = 2,
    APPROACH_MAPPED_FOUR_CORNER = 3,
    APPROACH_MAPPED_THREE_CORNER = 4,
    APPROACH_MAPPED_THREE_CORNER_FAN = 5,
    APPROACH_LINK_TO_SURFACE = 6,
    APPROACH_FAST_TRI_PARAMETRIC = 7,
    APPROACH_FAST_TRI_PLANAR = 8,
};
constexpr int32_t APPROACH_LAST = APPROACH_FAST_TRI_PLANAR;

// The property counter of geometry that names the property as its mesh attribute.
constexpr int32_t MESH_ATTR_REF_KIND = 74;

// Lowers the counter of oldProperty and raises that of newProperty (0 is ignored); called before
// the geometry record with the new property is written.
void Mesh_MovePropertyCount(int32_t oldProperty, int32_t newProperty);

// True when the approach is one of the mapped ones (3, 4, 5).
bool Mesh_IsMappedApproach(const SurfaceRecord* surface);

// True when making slave follow master creates no cycle. A chain that ends in a missing master
// resets that last link (message 11264); with report a cycle prints 11214.
bool Mesh_CheckSlaveLinks(int32_t slave, int32_t master, bool report);

// Entity types 3, 4, 5 and 53. result: 1 when every entity of the (possibly shortened) bit-set
// list has its own mesh property, 0 when the command's own settings apply to all. With a mix
// the user is asked; Yes drops the entities without one (11148 each) and rebuilds the range list
// when rangeSet is nonzero.
bool Mesh_CheckAttributesPresent(int32_t listType, int32_t listSet, int32_t rangeType, int32_t rangeSet,
                                 int32_t entityType, uint8_t* result);

// The mesh property of a readable entity of type 3, 4, 5 or 53; false when it cannot be read.
bool Mesh_EntityProperty(int32_t entityType, int32_t id, int32_t* property);

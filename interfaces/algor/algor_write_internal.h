// What the ALGOR writer's section files share: an element of a group with its property and
// material, the groups in file order, the boundary loads, and the number formats of the records.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"

// One element of a group with what its records need; a missing property or material is read as
// cleared records and flagged.
struct AlgorMember {
    int32_t id;
    ElementRecord e;
    PropertyRecord p;
    MaterialRecord m;
    bool hasProperty;
    bool hasMaterial;
};

// The material and property numbers of one group: 1, 2, ... in ascending ID, over the members whose
// property (and material) could be read; a laminate group numbers its ply materials.
struct AlgorGroupMaps {
    std::map<int32_t, int32_t> properties, materials;
    std::map<int32_t, const AlgorMember*> propertyOf, materialOf;
    explicit AlgorGroupMaps(const std::vector<AlgorMember>& members, bool plies = false);
    int32_t PropertyNumber(const AlgorMember& m) const;  // 0 when not in the map
    int32_t MaterialNumber(const AlgorMember& m) const;
    int32_t MaterialNumberOf(int32_t materialId) const;
};

// The ordinary element groups in file order: each run of written elements of one key, passing over
// unsupported and left-out elements (reported with report set).
std::vector<std::vector<AlgorMember>> Algor_GatherGroups(bool report);
// Whether the element is written in an ordinary group (the same test the groups use).
bool Algor_WritesElement(int32_t id, const ElementRecord& e);

// An enforced displacement or rotation of the boundary set that becomes a boundary element.
struct AlgorBoundaryLoad {
    int32_t node;
    bool rotation;
    double unit[3];
    double length;
};
std::vector<AlgorBoundaryLoad> Algor_BoundaryLoads();

// Group writers over the members of one group (serials 1, 2, ... in member order).
void Algor_WriteTrussGroup(const std::vector<AlgorMember>& g);
void Algor_WriteBeamGroup(const std::vector<AlgorMember>& g);
void Algor_WritePipeGroup(const std::vector<AlgorMember>& g);
void Algor_WriteGapGroup(const std::vector<AlgorMember>& g);
void Algor_WriteMatrixGroup(const std::vector<AlgorMember>& g);
void Algor_WriteMembraneGroup(const std::vector<AlgorMember>& g);
void Algor_WritePlanarGroup(const std::vector<AlgorMember>& g);
void Algor_WritePlateGroup(const std::vector<AlgorMember>& g);
void Algor_WriteLaminateGroup(const std::vector<AlgorMember>& g);
void Algor_WriteBrickGroup(const std::vector<AlgorMember>& g);
void Algor_WriteTetraGroup(const std::vector<AlgorMember>& g);

// The centre of a curved tube's bend; false when the radius is below half the chord or the
// orientation lies along the chord (no real centre).
bool Algor_BendCentre(const ElementRecord& e, double radius, double centre[3]);

// The face pressures of the pressure set per element (faces 1 to 6), gathered before the groups.
void Algor_CollectFacePressures();
// The summed pressures of an element's faces; false when it has none.
bool Algor_ElementPressures(int32_t elementId, double out[6]);

// Number formats: reals through the shared formatter with the record's width and digits.
char* Algor_Real(double v);  // (10, 7)
char* Algor_RealWD(double v, int32_t width, int32_t digits);
void Algor_GroupCountMessage(long count, int32_t type);

constexpr int32_t ALGOR_MATL_V_DENSITY = 49, ALGOR_MATL_V_REF_TEMP = 51;

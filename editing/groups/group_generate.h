// Group generation: model segments (by property, material and feature angle), one group per
// element type, material or property, the geometry of solids, and peel layers.
#pragma once
#include <cstdint>

struct SegmentOptions {
    uint8_t typeChoiceEnabled;
    uint8_t planar;          // 1 planar elements, 0 solid elements
    int32_t attributeBreak;  // 0 none, 1 property, 2 material
    int32_t angleBreak;      // 0 none, 1 angle between normals (planar only)
    double maxAngle;         // degrees
    uint8_t checkLayers;
    uint8_t checkColors;
    uint8_t addLayers;
    int32_t seedElement;  // 0: every segment
};

bool Grp_ExtractSegments(const SegmentOptions* options, int32_t list, int32_t* first, int32_t* last);
void Grp_MoveListMember(int32_t toType, int32_t toSet, int32_t fromType, int32_t fromSet, int32_t id);
bool Grp_SegmentToNewLayer(int32_t list);
bool Grp_GenerateByElemTypeCmd(int32_t entityType);
bool Grp_GenerateBySolidCmd();

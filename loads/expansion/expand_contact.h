// Expansion of contact segments for deck writers: entries for the nodes or element faces that a
// segment's curves, surfaces and properties stand for, their removal, and the readers the writers
// use on the expanded segments (element classes, ID lists, contact area per node).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>

// Entry marks: added by the expansion, a listed entry whose expansion is in place, and a listed
// entry after the expansion was removed.
constexpr uint8_t CONTACT_ENTRY_ADDED = 1;
constexpr uint8_t CONTACT_ENTRY_PROCESSED = 17;
constexpr uint8_t CONTACT_ENTRY_RESTORED = 16;

// Face masks of a segment's elements: element ID -> word f (1..14) is 1 when face f is listed.
using ExpandFaceMasks = std::map<int32_t, std::array<int32_t, 15>>;

struct ContactElementClasses {
    bool planar, solid, planeStrain, axisymmetric, edgesUsed, other, linear, parabolic;
};

// Expands one segment or, with all, every segment. Without properties, a property/part segment
// keeps its property entries as they are. False when a write failed (the expansion ends there).
bool Expand_ContactSegmentOnMesh(int32_t segmentId, int32_t unused, bool all, bool properties);
// Deletes the added entries and marks the processed ones restored. False when a write failed;
// otherwise true when any processed entry was found.
bool Expand_RestoreContactSegments(int32_t segmentId, bool all);
// Face masks from the segment's element entries; true when there was any.
bool Expand_CopyContactEntries(int32_t segmentId, ExpandFaceMasks* masks);
void Expand_ClassifyContactElements(const ExpandFaceMasks& masks, ContactElementClasses* out);
// IDs of the element entries (elements) or of the property entries; true when any.
bool Expand_ContactSegmentIds(int32_t segmentId, std::set<int32_t>* ids, bool elements);
bool Expand_ContactSegmentNodes(int32_t segmentId, std::set<int32_t>* nodes);
// Per-axis bounds of the box of two corners widened by 1e-15; with check, false when the corners
// lie less than 1e-8 apart (no box).
bool Expand_ContactBoxBounds(const double c1[3], const double c2[3], bool check, double max[3], double min[3]);
// Contact area per node over the faces, edges and line ends of the segment's element entries.
std::map<int32_t, double> Expand_ContactNodeAreas(int32_t segmentId, bool* axisymmetric);
// Thickness at the two ends of a planar element's edge (3..6) from its property.
void Expand_EdgeThickness(int32_t edge, int32_t elementId, double* t1, double* t2, bool* tapered);

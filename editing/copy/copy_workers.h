// The copy workers: transformed copies of points and nodes, and the elements that follow copied or
// shifted nodes, each recording source -> copy in an optional ID map (IdMapList) for the next worker.
// Also the two element-selection helpers every copy and move command shares.
#pragma once
#include <cstdint>

struct PointRecord;
struct NodeRecord;

enum : int32_t { COPY_COPY = 0, COPY_ROTATE = 1, COPY_REFLECT = 2, COPY_SCALE = 3, COPY_RADIAL = 4 };

// IdMapList: DBT_ID_ORDER records in one set; the record keyed by a source ID holds its copy's ID.
bool Copy_MapWrite(int32_t mapSet, int32_t source, int32_t copy);
int32_t Copy_MapLookup(int32_t mapSet, int32_t source);  // source itself when unmapped

// First free ID of the type at or after the header's next free ID, by the type's ID step; 0 when none.
int32_t Copy_NewId(int32_t type);

// Point and node workers (type DBT_POINT or DBT_NODE, list a DBT_ID_BITS set). factor is the
// repetition factor f; mapSet 0 keeps no map. False at the first failure (no ID, failed store).
bool Copy_CopyPointsOrNodes(int32_t type, int32_t list, const double base[3], const double direction[3], double length,
                            bool useCurrent, int32_t mapSet, int32_t factor);
// Copies the listed points or nodes each by factor x distance x its own vector (the type-71 node
// vector of the same ID in vectorSet); an entity without a vector is neither copied nor mapped.
bool Copy_CopyByVectorTable(int32_t type, int32_t list, int32_t vectorSet, double distance, bool useCurrent,
                            int32_t mapSet, int32_t factor);
bool Copy_RotatePointsOrNodes(int32_t type, int32_t list, const double base[3], const double axis[3], double angle,
                              double distance, bool useCurrent, int32_t mapSet, int32_t factor);
bool Copy_ReflectPointsOrNodes(int32_t type, int32_t list, const double planePoint[3], const double normal[3],
                               double trapWidth, bool useCurrent, int32_t mapSet);
bool Copy_ScalePointsOrNodes(int32_t type, int32_t list, int32_t csys, const double centre[3], const double factors[3],
                             bool useCurrent, int32_t mapSet, int32_t factor);
bool Copy_RadialPointsOrNodes(int32_t type, int32_t list, const double centre[3], const double direction[3],
                              double length, bool useCurrent, int32_t mapSet, int32_t factor);

// Elements of the list onto mapped nodes (nodeMapSet) or onto nodes shifted by nodeShift.
bool Copy_CopyElements(int32_t operation, double angle, const double axis[3], int32_t list, int32_t nodeShift,
                       int32_t nodeMapSet, bool useCurrent, bool reflect);

void Copy_RotateVector(double angle, const double axis[3], double& x, double& y, double& z);
void Copy_ReflectVector(const double normal[3], double& x, double& y, double& z);

void Copy_ApplyPointSettings(PointRecord* record, bool useCurrent);
void Copy_ApplyNodeSettings(NodeRecord* record, bool useCurrent);

// True at the first contact-segment element of the list (with report: message 10220 first).
bool Copy_HasUnsupportedElements(int32_t list, bool report);
// Adds the orientation nodes of the list's BAR, BEAM, CURVED BEAM, GAP and CURVED TUBE elements.
bool Copy_AddOrientationNodes(int32_t listType, int32_t list, int32_t nodeListType, int32_t nodeList);

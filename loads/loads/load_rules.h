// Rules about loads that deck writers, the load edit command and the automation interface share:
// kind families and pairs, components in another coordinate system, the temperature of an element
// and the single value of a pressure given per corner. Pure functions over records.
#pragma once
#include <cstdint>

struct LoadRecord;
struct ElementRecord;

// True when kind lies on the entity class of entityType (8 counts as 7) and belongs to family.
bool Load_KindMatches(int32_t kind, int32_t family, int32_t entityType);
// True when the kinds are written together: {1,2} {3,4} {5,6} {7,8} {13,14}, the group 15..18, or a == b.
bool Load_KindsPair(int32_t a, int32_t b);
// True when the load acts along axis i (0, 1, 2) of system csys at its node.
bool Load_ComponentInCsys(int32_t i, int32_t csys, const LoadRecord* load);
// The element's temperature in the load set: its own temperature, else the mean of its nodes'
// temperatures (a node without one takes the set's default temperature when that is on); the
// default argument when the set cannot be read, a node has no temperature at all, or the element
// has no node.
double Load_ElementTemperature(int32_t loadSet, int32_t elemId, double defaultTemperature, const ElementRecord* elem);
// The one value that stands for a pressure given at the corners of the loaded face.
double Load_CornerPressureAverage(const LoadRecord* load, const ElementRecord* elem);

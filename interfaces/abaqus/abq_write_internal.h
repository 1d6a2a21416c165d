// Helpers that the ABAQUS deck writer's material, contact and step files share: a function's
// points, the temperature table of a data line, number formatting and the messages they print.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/records/function_record.h"
#include "core/lists/id_list_records.h"

// Reads a function's type and its points in point order; false when the function cannot be read.
bool Abq_ReadFunction(int32_t functionId, int32_t* funcType, std::vector<FunctionPointRecord>* points);

// One data line per temperature of the functions (ascending, distinct), each value taken at that
// temperature; with no function, one line of the constant values at the reference temperature.
// line(values, T) writes one line.
void Abq_TemperatureTable(const std::vector<double>& values, const std::vector<int32_t>& functions, double refTemp,
                          const std::function<void(const double* values, double t)>& line);
// True when the table would be written from functions (some function is not 0).
bool Abq_AnyFunction(const std::vector<int32_t>& functions);

const char* Abq_Real(double v);  // (10, 6)
const char* Abq_RealW(double v, int32_t w, int32_t d);

// The contact options that follow "*CONTACT PAIR" on its line (column: where they start).
void Abq_WriteContactPairOptions(const double* values, int32_t column);
// The *FRICTION block of a contact property (values: the property's values). alwaysAnisotropic:
// the ANISOTROPIC form is written in explicit decks too.
void Abq_WriteContactFriction(const double* values, bool alwaysAnisotropic);
// The interaction data of a gap property: the width line and its friction.
void Abq_WriteGapFriction(const double* values);

// A group's evaluated members of one entity type, in ascending order.
std::vector<int32_t> Abq_GroupMembers(const struct GroupRecord& g, int32_t entityType);
// Records of the main set; false when the ID is not above 0 or the record cannot be read.
bool Abq_ReadGroup(int32_t id, struct GroupRecord* g);
bool Abq_ReadElement(int32_t id, struct ElementRecord* e);
bool Abq_ReadProperty(int32_t id, struct PropertyRecord* p);
// Tria3, Tria6, Tetra4, Wedge6, Tetra10 and Wedge15: a surface of them cannot be trimmed.
bool Abq_TriangularTopology(int32_t topology);
// True when no element of the list that can be read has a triangular topology.
bool Abq_NoTriangles(const std::vector<int32_t>& elements);
// Plane, axisymmetric and solid element types (19, 20, 23 to 26).
bool Abq_ContinuumType(int32_t elemType);

// A group's ID-range rules of one entity type evaluated in entry order; false when they give none.
bool Abq_GroupRuleOrder(const struct GroupRecord& g, int32_t entityType, std::vector<int32_t>* ids);

// Messages of the writer that are not the model's own numbers.
enum : int32_t {
    ABQ_MSG_NOT_FINITE_MATERIAL = 28760,
    ABQ_MSG_NOT_FINITE_LOAD = 28761,
    ABQ_MSG_NO_SURFACE_LINE = 28762,
    ABQ_MSG_NO_REFERENCE_NODE = 28763,
    ABQ_MSG_BAD_DIRECTION = 28764,
    ABQ_MSG_NOT_FINITE_TEMPERATURE = 28765,
    ABQ_MSG_PAIR_GROUP_MISSING = 28766,
};

// The load listing of the List menu: per chosen load set its body loads, its nonlinear and dynamic
// analysis options and one block a load kind (title, column header, a line or more a load sorted
// by the loaded entity), on nodes and elements and on points, curves and surfaces.
#pragma once
#include <cstdint>

// Selection lists (bit-set lists) the command fills: 1 load sets, 2 nodes, 3 elements, 4 points,
// 5 curves, 6 surfaces; found lists 7 to 11 follow the same entity order.
enum : int32_t {
    LST_LOAD_SETS = 1,
    LST_LOAD_NODES = 2,
    LST_LOAD_ELEMENTS = 3,
    LST_LOAD_POINTS = 4,
    LST_LOAD_CURVES = 5,
    LST_LOAD_SURFACES = 6,
    LST_LOAD_FOUND_OFFSET = 5,
};

// The title and column-header messages of a load kind (header 0: none) and the entity type it
// lies on; false and the results untouched for an unknown kind.
bool Lst_LoadKindInfo(int32_t kind, int32_t* titleMsg, int32_t* headerMsg, int32_t* entityType);

// The listing of the load sets in list 1 after the choices: the load-type options (LoadTypeMask
// bits) and the entity lists 2 to 6 filled for the "Defined On" boxes.
void Lst_ListLoads(uint32_t options);

// Page header of a load block (kind 0: the load-set line only).
void Lst_LoadPageHeader(int32_t set, int32_t kind);
// Fills found lists 7 to 11 with the selected entities that carry a load of a chosen option and
// sets the bits of present for the options that have one. False when a list cannot grow.
bool Lst_ScanLoadKinds(int32_t set, uint32_t options, uint32_t* present);
// One kind of load or geometry load records; false when the user stopped the listing.
bool Lst_LoadKind(int32_t recordType, int32_t kind, int32_t foundList, int32_t set);
// The nodal (type 15, kind 9) or elemental (type 16, kind 43) temperatures of the members of
// list; false when the user stopped the listing.
bool Lst_TemperatureLoads(int32_t recordType, int32_t kind, int32_t list, int32_t set);
// The lines of one kind sorted by entity; false when the user stopped the listing.
bool Lst_LoadKindLines(int32_t recordType, int32_t kind, int32_t set, int32_t foundList);
void Lst_TemperatureLine(int32_t kind, int32_t set, int32_t id);
void Lst_BodyLoads(int32_t set);
void Lst_AnalysisOptions(int32_t set);

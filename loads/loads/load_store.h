// The stores of loads and temperatures: every creator of loads (commands, readers, set copy and
// combine, the expansion of geometric loads) writes through them so that the reference counters
// of the functions, coordinate systems and entities a load names stay right.
#pragma once
#include <cstdint>

struct LoadRecord;
struct GeometryLoadRecord;
struct TemperatureRecord;

// Writes a load on a node or element (type 13) into the load set under id; an id below 1 takes one
// more than the highest ID of the set (the lowest free ID when that is the last ID). With toGlobal
// the components of kinds 1 to 8 are turned from the record's system to global ones at the node.
// The record is written first; then the replaced record's references are released and the new
// record's counted, so a failed write (false) changes no counter.
bool Load_StoreRecord(int32_t loadSet, int32_t id, const LoadRecord* record, bool toGlobal);
// Load_StoreRecord for count new loads at once, ids strictly ascending and above the highest ID of
// the set: the records go to their pages together and the nodes they name are counted together,
// to the same records and counters as the stores one by one in ID order. Loads the stores one by
// one would place otherwise (IDs out of order or in use, writes taken by a hook) are stored so.
// A failed write (false) leaves the loads before it stored and counted. The records are turned to
// global components in place.
bool Load_StoreRecords(int32_t loadSet, int32_t count, const int32_t* ids, LoadRecord* records, bool toGlobal);
// The same for a load on a point, curve or surface (type 14); the flag has no effect.
bool Load_StoreGeometric(int32_t loadSet, int32_t id, const GeometryLoadRecord* record, bool flag);
// Writes a temperature (type 15 on a node, 16 on an element) under the node or element ID.
bool Load_StoreTemperature(int32_t type, int32_t loadSet, int32_t entityId, const TemperatureRecord* record);

// Adds delta to the counters of everything the load names (functions, system, entities by kind);
// refKind is the record type (13 or 14).
void Load_AdjustRefs(const LoadRecord* record, int32_t refKind, int32_t delta);
void Load_AdjustTemperatureRefs(int32_t type, int32_t entityId, const TemperatureRecord* record, int32_t delta);

// The entity type a kind lies on by its range (3, 4, 5, 7 or 8), 0 for a code outside every range.
int32_t Load_KindEntityType(int32_t kind);

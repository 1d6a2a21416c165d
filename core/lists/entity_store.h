// Record defaults and the point, curve and node stores: every creator asks Ent_InitRecord for a
// blank record with the model's active defaults, fills it and hands it to the entity's store, which
// writes it into the main set and raises the counters of what it refers to.
#pragma once
#include <cstdint>

struct PointRecord;
struct CurveRecord;
struct BsplineRecord;
struct NodeRecord;

// Services of neighbouring subsystems that the stores call when they are installed: the model
// extents of the views, the boundary being sketched, and the deletion of entities.
struct EntNeighbours {
    void (*growModelExtents)(double x, double y, double z);
    bool (*sketchOpen)();
    void (*sketchAddCurve)(int32_t curveId);
    int32_t (*deleteSelected)(int32_t entityType, int32_t listType, int32_t listSet, int32_t id, bool ask,
                              int32_t zero);
};
void Ent_SetNeighbours(const EntNeighbours* neighbours);  // null: none installed
// The services installed now: an installer changes its own entries and sets the table back.
EntNeighbours Ent_GetNeighbours();

// Clears the record to the type's registered size and fills the active defaults (types 3 to 64).
void Ent_InitRecord(int32_t type, void* record);
// As Ent_InitRecord; a node also takes the permanent-constraint flags and node kind defaults.
void Ent_InitNewRecord(int32_t type, void* record);
void Ent_InitPoint(PointRecord* record, double x, double y, double z);
// Makes kind the default curve kind, then Ent_InitRecord and the five point IDs.
void Ent_InitCurve(CurveRecord* record, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);

bool Ent_StorePoint(int32_t id, const PointRecord* record, bool rememberPosition, bool announce);
bool Ent_StoreCurve(int32_t id, const CurveRecord* record, const BsplineRecord* bspline, bool announce);
void Ent_ReleaseCurveRefs(int32_t count, const int32_t* pointIds, int32_t propertyId, bool deletePoints);
bool Ent_StoreNode(int32_t id, const NodeRecord* record, bool announce);

// Creators from positions (three doubles each): new points at the next free point IDs, then the
// curve at the next free curve ID.
bool Ent_CreateLine(double x1, double y1, double z1, double x2, double y2, double z2, bool announce);
bool Ent_CreateArc(const double p1[3], const double p2[3], const double p3[3], const double p4[3], bool announce);
bool Ent_CreateCircle(const double p1[3], const double p2[3], const double p3[3], const double p4[3],
                      const double p5[3], bool announce);
bool Ent_CreateSpline(const double p1[3], const double p2[3], const double p3[3], const double p4[3], bool announce);

void Ent_Reset();  // tests: no neighbours installed

// Moving entities in place: the coordinate fields of each entity type, the gathering of what depends
// on moved coordinate systems, and the point and node moves (along a vector, radially, rotated,
// scaled) that the Move By, Rotate To, Rotate By, Align and Scale commands share; the commands
// and the Scale dialog are in cmd/mod_move_cmd.h.
#pragma once
#include <cstdint>

// Pointers into the module's record buffer for the type's layout: types 3-6 the point layout, 7-8
// the node layout, 9 the coordinate-system layout (origin and reference system); others unchanged.
void Mod_GetCoordFields(int32_t type, void** record, double** x, double** y, double** z, int32_t** csys);

// Dependent systems (reference chains into the moved list, moved ones excluded), and the points
// and nodes defined in a moved or dependent system, into cleared bit lists. False on a list failure.
bool Mod_ExpandMoveSelection(int32_t moved, int32_t systems, int32_t points, int32_t nodes, int32_t scratch1,
                             int32_t scratch2);
// To local: positions (and system angles) into the frame of the entity's defining system, for a
// system the nearest ancestor in the moved list (or a basic one); otherwise back to global.
void Mod_TransformCoords(bool toLocal, int32_t moved, int32_t type, int32_t list);

// The record-walking moves; each listed entity of the type that can be read is moved and written,
// and the model extents grow to hold it. Types as for Mod_GetCoordFields.
void Mod_MoveAlongVector(int32_t type, int32_t list, double dx, double dy, double dz, double length);
void Mod_MoveRadially(int32_t type, int32_t list, double cx, double cy, double cz, double distance);
// Moves each listed entity by its own offset: offset(context, id, at, d) is given the entity's
// position, fills d and answers whether the entity moves at all.
typedef bool (*ModOffset)(void* context, int32_t id, const double at[3], double d[3]);
void Mod_MoveEach(int32_t type, int32_t list, ModOffset offset, void* context);
void Mod_RotateCoords(int32_t type, int32_t list, const double base[3], const double axis[3], double angle,
                      double distance);
void Mod_ScaleCoords(int32_t type, int32_t list, int32_t csys, const double centreGlobal[3], const double factors[3]);
// Move To: each listed entity's position in the system csys has the flagged components replaced by
// the target's (given in that system), then goes back to global.
void Mod_SetCoords(int32_t type, int32_t list, int32_t csys, const bool update[3], const double target[3]);
void Mod_RotateOrientations(int32_t elementList, const double axis[3], double angle);

// The axis and angle that carry direction d1 onto d2; opposite directions turn 180 degrees about an
// axis perpendicular to d1.
void Mod_AlignRotation(const double d1[3], const double d2[3], double axis[3], double* angle);

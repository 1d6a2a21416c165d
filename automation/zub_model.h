// The script families that build the analysis model: nodes, elements and layers; properties and
// printing; materials and TMG data; loads and constraints; mesh sizes, attributes and meshing;
// coincidence checks, variables and vectors; functions and groups. Each installs its handlers in
// the signature table.
#pragma once
#include <cstdint>
#include <cstring>

#include "automation/api_resolve.h"
#include "core/db/db.h"
#include "core/record_address.h"
#include "platform/basic/basic.h"

void Api_InstallModelElem();
void Api_InstallModelProp();
void Api_InstallModelMatl();
void Api_InstallModelLoad();
void Api_InstallModelMesh();
void Api_InstallModelVec();
void Api_InstallModelGrp();
// Every family of this group.
void Api_InstallModel();

// Shared argument checks of these families.
bool ZubModel_IdOk(int32_t id);
// A float given for an integer: false for a value that is no finite number or leaves int32.
bool ZubModel_FloatToInt(float f, int32_t* out);
// The next free ID of an entity type in the main set (the header's, or the first free one).
int32_t ZubModel_NextFreeId(int32_t type);
// The members of script list list copied into bit set set of DBT_ID_BITS (cleared first): their
// number, or -1 when the list number is outside 1 to 99999999 or a write fails.
int32_t ZubModel_FillBits(int32_t list, int32_t set);

// One record of the main set, read whole (cleared first) or written whole.
template <typename T> bool ZubModel_Read(int32_t type, int32_t id, T* rec)
{
    if (!Api_ModelOpen() || !ZubModel_IdOk(id)) return false;
    std::memset(rec, 0, sizeof *rec);
    int32_t at = id;
    return Db_ReadBytes(type, at, rec, DB_ALL_RECORD);
}
template <typename T> bool ZubModel_Write(int32_t type, int32_t id, T* rec)
{
    int32_t at = id;
    return Db_WriteBytes(type, at, rec, DB_ALL_RECORD);
}

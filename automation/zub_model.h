// The script families that build the analysis model: nodes, elements and layers; properties and
// printing; materials and TMG data; loads and constraints; mesh sizes, attributes and meshing;
// coincidence checks, variables and vectors; functions and groups. Each installs its handlers in
// the signature table.
#pragma once
#include <cstdint>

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

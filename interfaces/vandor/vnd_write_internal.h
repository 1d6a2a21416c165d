// Internals of the Vandor command-file writer shared by its files: message numbers, the real
// formatter of the cards and small record readers.
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/vandor/vandor_writer.h"
#include "interfaces/vandor/vnd_strings.h"

enum : int32_t {
    VND_MSG_ID_RANGE = 10080,
    VND_MSG_MASS_NOT_GLOBAL = 10081,
    VND_MSG_GROUP_LIMIT = 10083,
    VND_MSG_SET_TRANSLATED = 10085,
    VND_MSG_ZERO_DISPLACEMENT = 10086,
    VND_MSG_LOAD_CASE = 10087,
    VND_MSG_STIFFNESS_APART = 10258,
    VND_MSG_MATERIAL_AXES = 10259,
    VND_MSG_STIFFNESS_NOT_GLOBAL = 10349,
    VND_MSG_DISPLACEMENTS_COMBINED = 10360,
    VND_MSG_NONISOTROPIC_PLATE = 10475,
    VND_MSG_MIXED_CSYS = 10476,
    VND_MSG_ACCELERATIONS = 10478,
    VND_MSG_NODAL_HEAT_FLUX = 10606,
    VND_MSG_FUNCTION_TYPE = 10613,
    VND_MSG_SECOND_THEORY = 10620,
    VND_MSG_THEORY = 10621,
    VND_MSG_VELOCITIES = 10725,
    VND_MSG_NEUTRAL_AXIS = 10882,
    VND_MSG_PLATE_OFFSETS = 10942,
    VND_MSG_NOT_NUMBERS = 10932,
    VND_MSG_BEND_RADIUS = 28880,
    VND_MSG_NO_ORIENT_NODE = 28881,
    VND_MSG_REFERENCE_TEMPERATURES = 28882,
    VND_MSG_DIRECTION_CODE = 28883,
    VND_MSG_MISSING_NODE = 28884,
    VND_MSG_VALUE_NOT_NUMBER = 28885,
};

// A real of a card: width 12, 7 significant digits, from the statement's ring.
const char* Vnd_Real(double v);
// Records by ID from the main set; false when missing.
bool Vnd_ReadElement(int32_t id, ElementRecord* e);
bool Vnd_ReadProperty(int32_t id, PropertyRecord* p);
bool Vnd_ReadNodeAt(int32_t id, double xyz[3]);
bool Vnd_ReadNodeCsys(int32_t id, int32_t* outCsys);
// The end offsets of a bar or beam in the axes the file's reader turns them from (the beam's
// nodes, the third node at `third` and the offsets' difference), as the real constants hold them:
// x, y, z at end A then at end B. False when the beam has no such axes.
bool Vnd_OffsetsInBeamAxes(const ElementRecord& e, const double third[3], double offsets[6]);
// Whether the system is spherical: 2, or a user system of spherical kind.
bool Vnd_SphericalCsys(int32_t csys);
// Makes csys the active coordinate system of the cards that follow (ACTSET CS), when it is not.
void Vnd_ActivateCsys(int32_t csys);
// The output systems of the nodes no constraint, coupling or equation card carried: forgotten
// at the start of a write, named with their count at its end.
void Vnd_ResetNodeSystems();
void Vnd_ReportLostNodeSystems();
// The next property ID after `after` that no property uses.
int32_t Vnd_NextFreePropertyId(int32_t after);
// The count of elements the last element pass wrote.
int32_t Vnd_WrittenElementCount();

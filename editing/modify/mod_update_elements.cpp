// Element type, formulation and material angle updates.
#include "editing/modify/mod_update_elements.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/mod_update_line.h"
#include "entities/elements/elem_formulation.h"
#include "entities/elements/elem_orientation.h"
#include "entities/elements/elem_types.h"

namespace {

constexpr int32_t MSG_NOT_COMPATIBLE = 10213;

bool NeedsOrientation(int32_t type)
{
    return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM || type == ELEM_GAP ||
           type == ELEM_CURVED_TUBE;
}

bool HadNoOrientation(int32_t type)
{
    return type == ELEM_ROD || type == ELEM_TUBE || type == ELEM_LINK || type == ELEM_SPRING ||
           type == ELEM_DOF_SPRING || type == ELEM_PLOT_ONLY || type == ELEM_STIFFNESS_MATRIX;
}

}  // namespace

bool Mod_SetElementType(int32_t id, int32_t property, int32_t propType, bool* needsOrientation)
{
    ElementRecord e;
    if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) return false;
    const int32_t old = e.elemType;
    if (Elem_DefaultTopology(old) != Elem_DefaultTopology(propType)) {
        Msg_Print(MSGF_WARNING, MSG_NOT_COMPATIBLE, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
        return false;
    }
    *needsOrientation = NeedsOrientation(propType) && HadNoOrientation(old);
    Mod_MoveReference(DBT_PROPERTY, e.property, property, DBT_ELEMENT);
    e.property = property;
    const bool parabolic = old >= ELEM_SHEAR && old <= ELEM_SOLID_PARABOLIC && old % 2 == 0;
    e.elemType = propType;
    Elem_SetParabolic(&e.elemType, parabolic);
    Mod_WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
    return true;
}

// Fix-ups of renumbering for nodes and elements: every record that names a renumbered node or
// element is rewritten through the ID map.
#include <cstddef>
#include <initializer_list>

#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "editing/modify/mod_renumber.h"
#include "core/display.h"

namespace {

constexpr int32_t FIXUP_ALL_SETS = 0;
constexpr int32_t FIXUP_NO_SELECTOR = -1;
constexpr int32_t OFF_LOAD_ENTITY = offsetof(LoadRecord, entity);
constexpr int32_t OFF_LOAD_ENTITY2 = offsetof(LoadRecord, entity2);
constexpr int32_t OFF_LOAD_KIND = offsetof(LoadRecord, kind);
constexpr int32_t OFF_ID_TABLE_NODE = 0;  // first field of an ID-table row
constexpr int32_t OFF_CONTACT_ENTRY_TYPE = offsetof(ContactSegmentEntry, entityType);
constexpr int32_t OFF_CONTACT_ENTRY_ID = offsetof(ContactSegmentEntry, entity);

// The kinds whose entity field names a node: the node kinds and the code past them.
constexpr int32_t LOAD_NODAL_FIRST = LOAD_NODE_FIRST, LOAD_NODAL_LAST = LOAD_NODE_LAST + 1;

}  // namespace

void Renum_FixNodeRefs()
{
    IdList_RenumberGeomLinks(DBT_ID_ORDER, RENUM_MAP_SET);
    // Elements: orientation node and the 20 node slots that follow it.
    Renum_MapIdFields(DBT_ELEMENT, SET_MAIN, SET_MAIN, offsetof(ElementRecord, orientNode), 1 + ELEM_NODE_SLOTS,
                      FIXUP_NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_ID_TABLE, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_ID_TABLE_NODE, 1, FIXUP_NO_SELECTOR, 0, 0);
    Renum_MoveKeyedRecords(DBT_CONSTRAINT);
    Renum_MoveKeyedRecords(DBT_NODAL_TEMP);
    Renum_MapIdFields(DBT_CONSTRAINT_EQ, FIXUP_ALL_SETS, FIXUP_ALL_SETS, offsetof(ConstraintEquationRecord, node),
                      CONSTRAINT_EQ_TERMS, FIXUP_NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY, 1, OFF_LOAD_KIND, LOAD_NODAL_FIRST,
                      LOAD_NODAL_LAST);
    Renum_MapIdFields(DBT_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY2, 2, OFF_LOAD_KIND,
                      LOAD_NONLINEAR_FORCE, LOAD_NONLINEAR_FORCE);
    Renum_MapIdFields(DBT_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY2, 1, OFF_LOAD_KIND,
                      LOAD_NODAL_HEAT_FLUX, LOAD_NODAL_HEAT_GEN);
    Renum_MapIdFields(DBT_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY2, 1, OFF_LOAD_KIND, LOAD_ELEM_HEAT_FLUX,
                      LOAD_ELEM_HEAT_FLUX);
    Renum_MapIdFields(DBT_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY2, 1, OFF_LOAD_KIND, LOAD_ELEM_HEAT_GEN,
                      LOAD_ELEM_HEAT_GEN);
    Renum_MapIdFields(DBT_CONTACT_SEGMENT, SET_MAIN, SET_MAIN, offsetof(ContactSegmentRecord, refNode), 1,
                      FIXUP_NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_CONTACT_ENTRY, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_CONTACT_ENTRY_ID, 1,
                      OFF_CONTACT_ENTRY_TYPE, DBT_NODE, DBT_NODE);
    Renum_MapOutputData(DBT_NODE);
    Display_InvalidateAllCaches(true, true, true, true, true, true);
    Renum_FixGroupRules(DBT_NODE);
}

void Renum_FixElementRefs()
{
    Renum_MoveKeyedRecords(DBT_ELEM_TEMP);
    // Only element loads (kinds 41-47) name an element in their entity field.
    Renum_MapIdFields(DBT_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY, 1, OFF_LOAD_KIND, LOAD_ELEMENT_FIRST,
                      LOAD_ELEMENT_LAST);
    Renum_MapIdFields(DBT_CONTACT_ENTRY, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_CONTACT_ENTRY_ID, 1,
                      OFF_CONTACT_ENTRY_TYPE, DBT_ELEMENT, DBT_ELEMENT);
    Renum_MapOutputData(DBT_ELEMENT);
    Display_InvalidateAllCaches(true, true, true, true, true, true);
    Renum_FixGroupRules(DBT_ELEMENT);
}

void Renum_FixMaterialRefs()
{
    Renum_MoveKeyedRecords(DBT_MATERIAL_FUNCTIONS);
    // Properties: the single material of every type, and the material list of the types whose
    // list names materials (plies of a laminate, sub-materials).
    const int32_t type = offsetof(PropertyRecord, propType);
    Renum_MapIdFields(DBT_PROPERTY, SET_MAIN, SET_MAIN, offsetof(PropertyRecord, material), 1, FIXUP_NO_SELECTOR, 0, 0);
    static const int32_t kListTypes[][2] = {{4, 4}, {17, 18}, {21, 22}, {27, 27}, {34, 34}};
    for (const auto& t : kListTypes)
        Renum_MapIdFields(DBT_PROPERTY, SET_MAIN, SET_MAIN, offsetof(PropertyRecord, materialSlot), PROP_MATERIAL_SLOTS,
                          type, t[0], t[1]);
    // Convection and radiation loads name their material in the second ID.
    Renum_MapIdFields(DBT_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY2, 1, OFF_LOAD_KIND, LOAD_CONVECTION,
                      LOAD_RADIATION);
    Renum_MapIdFields(DBT_GEOM_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY2, 1, OFF_LOAD_KIND,
                      LOAD_CURVE_CONVECTION, LOAD_CURVE_RADIATION);
    Renum_MapIdFields(DBT_GEOM_LOAD, FIXUP_ALL_SETS, FIXUP_ALL_SETS, OFF_LOAD_ENTITY2, 1, OFF_LOAD_KIND,
                      LOAD_SURFACE_CONVECTION, LOAD_SURFACE_RADIATION);
    Renum_FixGroupRules(DBT_MATERIAL);
}

// Reference, permanent constraint, property and material updates.
#include "editing/modify/mod_update_refs.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_update_frame.h"
#include "entities/elements/elem_check.h"
#include "platform/win/win.h"

namespace {

// Re-points one reference of one record per call. The setters first refuse a target that does not
// fit, then leave the record alone if it already holds the new ID, and otherwise rewrite the whole
// record with that one field changed. Mod_MoveReference follows the write and needs the old ID,
// which is why it is saved before the field is overwritten. A false result covers an unreadable
// record, a refused target and an unchanged reference alike.
constexpr int32_t MSG_SELF_REFERENCE = 10268;

// True when system `from`, through its chain of reference systems, leads to `target`.
bool LeadsTo(int32_t from, int32_t target)
{
    int32_t at = from;
    // Systems below CSYS_FIRST_USER end the chain, and the step limit ends a walk through a stored
    // circle that misses target. If user system 12 refers to user system 11, LeadsTo(12, 11) is
    // true at the second step, so 11 cannot be redefined in 12.
    for (int32_t steps = 0; at >= CSYS_FIRST_USER && steps < 100000; ++steps) {
        if (at == target) return true;
        CsysRecord c;
        if (!Mod_ReadRecord(DBT_CSYS, at, &c, sizeof c)) return false;
        at = c.refCsys;
    }
    return false;
}

bool PropertyTakesNoMaterial(int32_t propType)
{
    static const int32_t kNone[] = {4, 6, 7, 9, 10, 21, 22, 27, 28, 29, 30, 32, 33, 34};
    for (int32_t t : kNone)
        if (t == propType) return true;
    return false;
}

}  // namespace

// Types other than coordinate system and point are read as nodes, and field matters just for
// those. On false, value is left untouched.
bool Mod_ReadCsysReference(int32_t type, int32_t field, int32_t id, int32_t* value)
{
    if (type == DBT_CSYS) {
        CsysRecord c;
        if (!Mod_ReadRecord(type, id, &c, sizeof c)) return false;
        *value = c.refCsys;
    } else if (type == DBT_POINT) {
        PointRecord p;
        if (!Mod_ReadRecord(type, id, &p, sizeof p)) return false;
        *value = p.defCsys;
    } else {
        NodeRecord n;
        if (!Mod_ReadRecord(type, id, &n, sizeof n)) return false;
        *value = field == MOD_REF_OUTPUT ? n.outCsys : n.defCsys;
    }
    return true;
}

bool Mod_SetCsysReference(int32_t type, int32_t field, int32_t id, int32_t csys)
{
    if (type == DBT_CSYS && LeadsTo(csys, id)) {
        // A system defined in itself, directly or through others, has no position to resolve.
        const char* name = Shell_EntityTypeName(DBT_CSYS);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SELF_REFERENCE, name, static_cast<long>(id), name);
        return false;
    }
    int32_t old = 0;
    // An unchanged reference is nothing to do: no write, and no move of the counter.
    if (!Mod_ReadCsysReference(type, field, id, &old) || old == csys) return false;
    if (type == DBT_CSYS) {
        CsysRecord c;
        Mod_ReadRecord(type, id, &c, sizeof c);
        c.refCsys = csys;
        Mod_WriteRecord(type, id, &c, sizeof c);
    } else if (type == DBT_POINT) {
        PointRecord p;
        Mod_ReadRecord(type, id, &p, sizeof p);
        p.defCsys = csys;
        Mod_WriteRecord(type, id, &p, sizeof p);
    } else {
        NodeRecord n;
        Mod_ReadRecord(type, id, &n, sizeof n);
        (field == MOD_REF_OUTPUT ? n.outCsys : n.defCsys) = csys;
        Mod_WriteRecord(type, id, &n, sizeof n);
    }
    Mod_MoveReference(DBT_CSYS, old, csys, type);
    return true;
}

bool Mod_SetPropertyReference(int32_t type, int32_t id, int32_t newId, int32_t referencedPropType)
{
    if (type == DBT_PROPERTY) {
        PropertyRecord p;
        if (!Mod_ReadRecord(type, id, &p, sizeof p)) return false;
        if (PropertyTakesNoMaterial(p.propType)) {
            // The name is copied because Shell_EntityTypeName is called again for the same
            // message, and the copy holds even if that call reuses its buffer. strncpy adds no
            // terminator to a name that fills the space, hence the explicit zero.
            char typeName[64];
            std::strncpy(typeName, Shell_EntityTypeName(DBT_PROPERTY), sizeof typeName - 1);
            typeName[sizeof typeName - 1] = 0;
            Msg_Print(MSGF_WARNING, MSG_NO_MATERIAL, typeName, static_cast<long>(id),
                      Shell_EntityTypeName(DBT_MATERIAL), typeName);
            return false;
        }
        if (p.material == newId) return false;
        const int32_t old = p.material;
        p.material = newId;
        Mod_WriteRecord(type, id, &p, sizeof p);
        Mod_MoveReference(DBT_MATERIAL, old, newId, DBT_PROPERTY);
        return true;
    }
    // Any other type is treated as an element: newId is then a property ID, and referencedPropType
    // the type of that property, used to refuse elements it does not fit.
    ElementRecord e;
    if (!Mod_ReadRecord(type, id, &e, sizeof e)) return false;
    if (!Elem_TypesCompatible(referencedPropType, e.elemType, false, true)) {
        char typeName[64];
        std::strncpy(typeName, Shell_EntityTypeName(DBT_ELEMENT), sizeof typeName - 1);
        typeName[sizeof typeName - 1] = 0;
        Msg_Print(MSGF_WARNING, MSG_TYPE_MISMATCH, typeName, static_cast<long>(id), Shell_EntityTypeName(DBT_PROPERTY),
                  typeName);
        return false;
    }
    if (e.property == newId) return false;
    const int32_t old = e.property;
    e.property = newId;
    Mod_WriteRecord(type, id, &e, sizeof e);
    Mod_MoveReference(DBT_PROPERTY, old, newId, DBT_ELEMENT);
    return true;
}

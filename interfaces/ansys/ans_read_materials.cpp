// The prep7 reader's materials: the property commands EX ... REFT (also as MP and MPDATA, which
// the driver rewrites into this form) and the completion of every material read once reading has
// ended. Only the constant term of each property is stored.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/ansys/ans_read_internal.h"

// Stores one property in slot place of the material, creating the material when its number is
// first met. A material is thus built up over several commands, and its values stay as the deck
// gives them until Ans_CompleteMaterials converts them.
void Ans_ReadMaterialProperty(int32_t kind, int32_t place)
{
    AnsReaderState* s = Ans_State();
    const int32_t id = Ans_FieldInt(1, 0);
    if (Id_IsNone(id)) {
        Ans_SkipLine(true);
        return;
    }
    MaterialRecord m;
    int32_t key = id;
    if (!Db_Read(key, &m)) {
        Ent_InitRecord(DBT_MATERIAL, &m);
        m.matlType = kind;
        // Preset only for a new material, so a later command for the same number does not undo a
        // ratio already read. The reference temperature below is likewise the one in force when
        // the material is created.
        m.value[MATL_V_NU12] = 0.3;
        m.value[51] = s->tref;
        ++s->nMaterials;
    }
    // The type can leave isotropic and can rise to 3D orthotropic, but never falls back. An
    // isotropic property read after an orthotropic one keeps the orthotropic type, whatever the
    // order of commands.
    if ((m.matlType == MATL_ISOTROPIC && kind != MATL_ISOTROPIC) || kind == MATL_ORTHO_3D) m.matlType = kind;
    // A blank value leaves the slot as it was, while an explicit 0 overwrites it.
    if (!Ans_FieldEmpty(2)) m.value[place] = Ans_FieldReal(2, 0.0);
    // Fields 3 to 6 hold the temperature dependent coefficients. One that is not zero is reported
    // once and dropped.
    for (int32_t i = 3; i <= 6; ++i)
        if (Ans_FieldReal(i, 0.0) != 0.0) {
            Msg_Print(MSGF_ERROR, ANS_MSG_MATL_COEFFICIENTS, Shell_EntityTypeName(DBT_MATERIAL), 1L * id);
            break;
        }
    key = id;
    s->ok = Db_Write(key, &m) ? 1 : 0;
    // Marks the material for completion. Many commands may name the same id, and the completion
    // must convert it only once.
    if (s->ok) s->materialsRead.insert(id);
}

// Rearranges the field table in place into label, material, values, the layout
// Ans_ReadMaterialProperty expects. With offset 0, the fields MPDATA, EX, 1, 1, 2e11 become EX, 1,
// 2e11. False means that there is nothing to dispatch.
bool Ans_RewriteMaterialCommand(bool)
{
    AnsReaderState* s = Ans_State();
    const int32_t tag = Ans_CheckRevisionTag(1);
    if (tag < 0) return false;
    const int32_t offset = (tag == 1 && s->revision >= 50) ? 2 : 0;
    // The longer layout carries three values per line, in fields 6 to 8, the shorter six, from
    // field 4 on.
    const int32_t values = offset ? 3 : 6;
    const int32_t stloc = Ans_FieldInt(3 + offset, 1);
    Ans_Field(3 + offset)[0] = '\0';
    // A block that starts at a later position does not contain the constant term, the only one
    // stored.
    if (stloc != 1) {
        Ans_SkipLine(true);
        return false;
    }
    FieldTable* t = Fld_Table();
    // Everything needed is copied out first, because source and target places overlap in the same
    // table.
    char label[FLD_FIELD_CHARS], material[FLD_FIELD_CHARS];
    std::memcpy(label, t->field[1 + offset], FLD_FIELD_CHARS);
    std::memcpy(material, t->field[2 + offset], FLD_FIELD_CHARS);
    char moved[6][FLD_FIELD_CHARS] = {};
    for (int32_t i = 0; i < values && 4 + offset + i < FLD_MAX_FIELDS; ++i)
        std::memcpy(moved[i], t->field[4 + offset + i], FLD_FIELD_CHARS);
    // Old fields left behind would otherwise be read as coefficients of the rewritten command.
    for (int32_t i = 0; i < FLD_MAX_FIELDS; ++i) t->field[i][0] = '\0';
    std::memcpy(t->field[0], label, FLD_FIELD_CHARS);
    std::memcpy(t->field[1], material, FLD_FIELD_CHARS);
    for (int32_t i = 0; i < values; ++i) std::memcpy(t->field[2 + i], moved[i], FLD_FIELD_CHARS);
    // An MPDATA naming MPDATA or MP again is not dispatched a second time.
    if (std::strncmp(label, "MP", 2) == 0) {
        Ans_SkipLine(true);
        return false;
    }
    return true;
}

// Converts each material that was read, once all commands are in. It has to wait until then
// because the ratios depend on moduli that the deck may give later, in any order.
void Ans_CompleteMaterials()
{
    AnsReaderState* s = Ans_State();
    for (int32_t id : s->materialsRead) {
        MaterialRecord m;
        int32_t key = id;
        if (!Db_Read(key, &m)) continue;
        double* v = m.value;
        if (m.matlType != MATL_ISOTROPIC) {
            // Scales the ratio by the quotient of the moduli: E1 = 200, E2 = 100 and 0.3 give 0.6.
            // The test keeps a missing modulus from becoming a divisor, and the ratio then stays
            // as read.
            if (std::fabs(v[MATL_V_E2]) > 1e-15) v[MATL_V_NU12] = v[MATL_V_E1] / v[MATL_V_E2] * v[MATL_V_NU12];
            if (std::fabs(v[MATL_V_E3]) > 1e-15) {
                v[MATL_V_NU23] = v[MATL_V_E2] / v[MATL_V_E3] * v[MATL_V_NU23];
                v[MATL_V_NU13] = v[MATL_V_E1] / v[MATL_V_E3] * v[MATL_V_NU13];
            } else if (std::fabs(v[MATL_V_E1]) > 1e-15) {
                v[MATL_V_NU23] = v[MATL_V_E2] / v[MATL_V_E1] * v[MATL_V_NU23];
            }
        }
        // Doubled here and not on reading, so a property given twice in the deck is still doubled
        // only once.
        if (std::fabs(v[50]) > 1e-15) v[50] *= 2.0;
        // Must follow the conversions above, since it works on the finished values of the record.
        Matl_DeriveConstants(&m);
        key = id;
        if (!Db_Write(key, &m)) {
            s->ok = 0;
            return;
        }
    }
    // Emptied so that a further call does not convert the same materials again.
    s->materialsRead.clear();
}

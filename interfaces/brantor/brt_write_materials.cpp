// The material group of the Brantor writer: MATLG for isotropic materials, MATLG1 with MATLG2 to
// MATLG6 for orthotropic ones, weight densities and damping in the file's conventions, and the
// plane-strain conversion of the materials that plane-strain elements use.
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "entities/properties/prop_store.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t BRT_MSG_PLANE_STRAIN_SHARED = 10308;

// Whether plane-strain elements use the material, and whether other elements use it too.
void BrtMaterialUse(int32_t material, bool* planeStrain, bool* other)
{
    *planeStrain = false;
    *other = false;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        PropertyRecord p;
        if (!Db_Read(id, &e) || e.property <= 0 || !Db_Read(e.property, &p) || p.material != material) continue;
        if (e.elemType == ELEM_PLANE_STRAIN) *planeStrain = true;
        else *other = true;
    }
}

void BrtConvertPlaneStrain(MaterialRecord* m)
{
    const int32_t pairs[3][3] = {{6, 0, 36}, {7, 1, 39}, {8, 2, 41}};
    for (const auto& p : pairs) {
        const double nu = m->value[p[0]];
        if (nu == 1.0 || nu == -1.0) continue;
        m->value[p[1]] = m->value[p[1]] / (1.0 - nu * nu);
        m->value[p[2]] = (1.0 + nu) * m->value[p[2]];
        m->value[p[0]] = nu / (1.0 - nu);
    }
}

bool BrtAnyNonZero(const MaterialRecord& m, std::initializer_list<int32_t> idx)
{
    for (int32_t k : idx)
        if (m.value[k] != 0.0) return true;
    return false;
}

constexpr int32_t BRT_MSG_BOND_SHEARS = 10255;  // "Multiple Bond Shear Allowables for %s %ld."

// The bond shear allowable each material carries into the file: the one of the laminate
// properties whose plies use it (the first one met; a different one is reported).
std::map<int32_t, double> BrtBondShearOfMaterials()
{
    std::map<int32_t, double> table;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (!Db_Read(id, &p) || (p.propType != ELEM_LAMINATE && p.propType != ELEM_LAMINATE_PARABOLIC)) continue;
        if (p.optionB != 0)
            Msg_Print(MSGF_ERROR, MSG_SYMMETRIC_LAMINATE, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(id));
        // Only a nonzero allowable needs the orthotropic cards that carry it.
        if (p.value[2] == 0.0) continue;
        PropPly ply;
        for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
            const int32_t material = Prop_Ply(p, k, &ply) ? ply.material : 0;
            if (material <= 0) continue;
            const auto it = table.find(material);
            if (it == table.end()) table[material] = p.value[2];
            else if (it->second != p.value[2])
                Msg_Print(MSGF_ERROR, BRT_MSG_BOND_SHEARS, Shell_EntityTypeName(DBT_MATERIAL),
                          static_cast<long>(material));
        }
    }
    return table;
}

}  // namespace

void Brt_CleanTitle(const char* title, char* out)
{
    int32_t n = 0;
    for (; n < 10 && title[n] != '\0'; ++n) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(title[n])));
        out[n] = c == ',' || c == '$' ? ' ' : c;
    }
    out[n] = '\0';
}

void Brt_WriteMaterialCards()
{
    BrtWriteOptions& o = g_BrtWrite;
    bool anyPlaneStrain = false;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (Db_Read(id, &e) && e.elemType == ELEM_PLANE_STRAIN) anyPlaneStrain = true;
    }
    const std::map<int32_t, double> bondShear = BrtBondShearOfMaterials();
    int32_t written = 0;
    std::vector<int32_t> isotropic;  // written on the MATLG card alone
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        if (!Db_Read(id, &m)) continue;
        const auto bondEntry = bondShear.find(id);
        const bool hasBond = bondEntry != bondShear.end();
        const double bond = hasBond ? bondEntry->second : 0.0;
        if (anyPlaneStrain) {
            bool plane = false, other = false;
            BrtMaterialUse(id, &plane, &other);
            if (plane && other)
                Msg_Print(MSGF_ERROR, BRT_MSG_PLANE_STRAIN_SHARED, Shell_EntityTypeName(DBT_MATERIAL),
                          static_cast<long>(id));
            if (plane) BrtConvertPlaneStrain(&m);
        }
        int32_t type = m.matlType;
        if (type == 3 || type == 4) {
            Msg_Print(MSGF_ERROR, BRT_MSG_ANISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
            type -= 2;
        }
        char title[11];
        Brt_CleanTitle(m.title, title);
        const double weight = m.value[49] * o.gravity;
        const char* damping = m.value[50] != 0.0 ? Brt_Real(m.value[50] / 2.0) : "";
        ++written;
        // An isotropic ply material with a bond shear allowable needs the orthotropic cards.
        if (type == 0 && hasBond) type = 1;
        if (type == 0) {
            isotropic.push_back(id);
            OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s,%s\n", "MATLG", static_cast<long>(id), title,
                           Brt_Real(Deck_IsotropicYoungsModulus(m)),
                           Brt_Real(m.value[6]), Brt_Real(weight), Brt_Real(m.value[36]), damping);
            continue;
        }
        OutFile_Printf("%-s,%ld,%s,%s,%s,%s,%s,%s\n", "MATLG1", static_cast<long>(id), title, Brt_Real(m.value[0]),
                       Brt_Real(m.value[6]), Brt_Real(weight), Brt_Real(m.value[36]), damping);
        if (BrtAnyNonZero(m, {1, 3, 5, 39}))
            OutFile_Printf("%-s,%s,%s,%s,%s\n", "MATLG2", Brt_Real(m.value[1]), Brt_Real(m.value[3]),
                           Brt_Real(m.value[5]), Brt_Real(m.value[39]));
        if (BrtAnyNonZero(m, {42, 45, 47}))
            OutFile_Printf("%-s,%s,%s,%s\n", "MATLG3", Brt_Real(m.value[42]), Brt_Real(m.value[45]),
                           Brt_Real(m.value[47]));
        if (type == 1) {
            // The plate cards hold G12 and G13: read back, G23 is G13.
            if (m.value[4] != 0.0 && m.value[4] != m.value[5])
                Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                              "Skipping the shear modulus G23 of %s %ld: not written (the plate cards hold G12 and "
                              "G13; read back G23 is G13)",
                              Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id));
            if (BrtAnyNonZero(m, {52, 53, 54, 55, 56}) || bond != 0.0) {
                OutFile_Printf("%-s,%s,%s,%s,%s\n", "MATLG4", Brt_Real(m.value[52]), Brt_Real(m.value[53]),
                               Brt_Real(m.value[56]), Brt_Real(0.0));
                OutFile_Printf("%-s,%s,%s,%s\n", "MATLG5", Brt_Real(m.value[54]), Brt_Real(m.value[55]), Brt_Real(bond));
            }
        } else if (BrtAnyNonZero(m, {2, 8, 7, 41, 4})) {
            OutFile_Printf("%-s,%s,%s,%s,%s,%s\n", "MATLG6", Brt_Real(m.value[2]), Brt_Real(m.value[8]),
                           Brt_Real(m.value[7]), Brt_Real(m.value[41]), Brt_Real(m.value[4]));
        }
        if (OutFile_Error() != 0) return;
    }
    Brt_WriteGroupEnd(written);
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(written), Shell_EntityTypeName(DBT_MATERIAL));
    // The MATLG card holds E, nu, weight, expansion and damping: the conductivity and the stress
    // limits go out only on the orthotropic cards, G comes back as E/2(1+nu).
    Deck_NameUnwrittenValuesOfMaterials({42, 52, 54, 56}, isotropic);
    Deck_NameDerivedShearModuli();
}

// The element pre-pass: before any node or element card, the ply tables of laminates, the layered
// shell, linear solid and parabolic tetrahedron choices, the mass nodes that take the mass's system,
// the rigid-element flags and the real-constant numbers of contact pairs.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/msg/message_ask.h"
#include "entities/properties/prop_store.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "platform/win/win_defs.h"

namespace {

struct Ply {
    int32_t material, index;
};
struct ContactPair {
    int32_t first, second, property, real;
};

struct AnsPrePassModule {
    std::set<int32_t> rigidContactElements;
    std::map<int32_t, std::vector<Ply>> plies;            // by laminate property
    std::map<int32_t, int32_t> plyTheory;                 // by ply material
    std::map<int32_t, std::array<int32_t, 3>> plyCopies;  // by ply material
    std::map<int32_t, int32_t> csysOverride;              // by node
    std::map<int32_t, ContactPair> contactPairs;          // by element
};
AnsPrePassModule g_ansPre;

constexpr int32_t ANS_MSG_MASS_NODE_CSYS = 13551;
constexpr int32_t ANS_MSG_PLY_LIMIT = 10564;   // "... only supports laminates with up to %i plys."
constexpr int32_t ANS_MSG_PLIES_LOST = 10327;  // "Too Many Plys for Laminate %ld. Some Plys have been lost."

void Laminate(int32_t propertyId)
{
    AnsysWriterState* s = AnsysActiveWriter;
    PropertyRecord p;
    if (!Ans_ReadProperty(propertyId, &p)) return;
    const int32_t theory = p.optionA;
    const int32_t f = theory == 3 || theory == 4 ? theory : 0;
    std::vector<Ply>& list = g_ansPre.plies[propertyId];
    list.clear();
    int32_t materials[PROP_MATERIAL_SLOTS], plies[PROP_MATERIAL_SLOTS];
    const int32_t count = Ans_LaminatePlies(propertyId, p, materials, plies);
    for (int32_t q = 0; q < count; ++q) {
        const int32_t m = materials[q], i = plies[q];
        int32_t use = m;
        auto t = g_ansPre.plyTheory.find(m);
        if (t == g_ansPre.plyTheory.end()) {
            g_ansPre.plyTheory[m] = f;
        } else {
            const bool copy = t->second > 2 ? theory != t->second : theory > 2;
            if (copy) {
                auto& slots = g_ansPre.plyCopies[m];
                const int slot = theory == 3 ? 1 : theory == 4 ? 2 : 0;
                if (slots[slot] == 0) slots[slot] = s->nextExtraMaterial++;
                use = slots[slot];
            }
        }
        list.push_back({use, i});
    }
    if (s->laminateElement == 0 && (list.size() > 16 || f != 0 || p.optionB != 0)) s->laminateElement = 99;
}

bool PointMass(const PropertyRecord& p)
{
    const double* v = p.value;
    return !(std::fabs(v[1]) > 1e-15 || std::fabs(v[3]) > 1e-15 || std::fabs(v[6]) > 1e-15 ||
             std::fabs(v[11] - v[7]) > 1e-8 || std::fabs(v[12] - v[7]) > 1e-8);
}

}  // namespace

void Ans_ClearPrePassTables() { g_ansPre = AnsPrePassModule{}; }

int32_t Ans_LaminatePlies(int32_t propertyId, const PropertyRecord& p, int32_t materials[PROP_MATERIAL_SLOTS],
                          int32_t plies[PROP_MATERIAL_SLOTS])
{
    int32_t count = 0;
    PropPly ply;
    for (int32_t i = 0; i <= PROP_LAST_PLY; ++i) {
        if (!Prop_Ply(p, i, &ply)) continue;
        if (count == PROP_MATERIAL_SLOTS) {
            Msg_Print(MSGF_ERROR, ANS_MSG_PLY_LIMIT, static_cast<int>(PROP_MATERIAL_SLOTS));
            Msg_Print(MSGF_ERROR, ANS_MSG_PLIES_LOST, static_cast<long>(propertyId));
            break;
        }
        materials[count] = ply.material;
        plies[count++] = i;
    }
    return count;
}

bool Ans_IsRigidContactElement(int32_t elementId) { return g_ansPre.rigidContactElements.count(elementId) != 0; }

bool Ans_PlyTable(int32_t propertyId, int32_t* count, int32_t materials[PROP_MATERIAL_SLOTS],
                  int32_t plies[PROP_MATERIAL_SLOTS])
{
    auto it = g_ansPre.plies.find(propertyId);
    if (it == g_ansPre.plies.end()) return false;
    *count = static_cast<int32_t>(it->second.size());
    for (int32_t q = 0; q < *count; ++q) {
        materials[q] = it->second[q].material;
        plies[q] = it->second[q].index;
    }
    return true;
}

bool Ans_ContactPairOf(int32_t elementId, int32_t* target, int32_t* contact, int32_t* property, int32_t* real)
{
    auto it = g_ansPre.contactPairs.find(elementId);
    if (it == g_ansPre.contactPairs.end()) return false;
    *target = it->second.first;
    *contact = it->second.second;
    *property = it->second.property;
    *real = it->second.real;
    return true;
}

std::vector<int32_t> Ans_ContactPairIds()
{
    std::vector<int32_t> ids;
    ids.reserve(g_ansPre.contactPairs.size());
    for (const auto& pair : g_ansPre.contactPairs) ids.push_back(pair.first);
    return ids;
}

int32_t Ans_PlyMaterialTheory(int32_t materialId)
{
    auto it = g_ansPre.plyTheory.find(materialId);
    return it == g_ansPre.plyTheory.end() ? 0 : it->second;
}

void Ans_PlyMaterialCopies(int32_t materialId, int32_t copies[3])
{
    copies[0] = copies[1] = copies[2] = 0;
    auto it = g_ansPre.plyCopies.find(materialId);
    if (it == g_ansPre.plyCopies.end()) return;
    for (int k = 0; k < 3; ++k) copies[k] = it->second[k];
}

int32_t Ans_OutputCsysOverride(int32_t nodeId)
{
    if (g_ansPre.csysOverride.empty()) return -1;
    auto it = g_ansPre.csysOverride.find(nodeId);
    return it == g_ansPre.csysOverride.end() ? -1 : it->second;
}

namespace {

struct AnsPrePassPick {
    std::vector<int32_t> ids;
    bool solids;  // plain solids matter only while the linear solid choice is still to be asked
};

// The elements the pre-pass acts on, lowest ID first, picked by a walk over the element pages that
// reads only each record's kind: a mesh larger than the cache is then not read whole once more
// before the writing pass, and the elements that need nothing here (most of any mesh) are skipped.
std::vector<int32_t> ActedOnElements(bool solids)
{
    AnsPrePassPick pick{{}, solids};
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                    int32_t recordSize) -> bool {
        AnsPrePassPick* p = static_cast<AnsPrePassPick*>(context);
        for (int32_t slot = 0; slot < slots; ++slot) {
            if (!Db_SlotInUse(useBits, slot)) continue;
            int32_t elemType;
            std::memcpy(&elemType, records + static_cast<size_t>(slot) * recordSize + offsetof(ElementRecord, elemType),
                        sizeof elemType);
            switch (elemType & 0xff) {
            case ELEM_SOLID:
                if (!p->solids) break;
                [[fallthrough]];
            case ELEM_LAMINATE:
            case ELEM_LAMINATE_PARABOLIC:
            case ELEM_SOLID_PARABOLIC:
            case ELEM_MASS:
            case ELEM_RIGID:
            case ELEM_CONTACT_PAIR: p->ids.push_back(firstId + slot); break;
            default: break;
            }
        }
        return true;
    };
    Db_VisitPages(DBT_ELEMENT, SET_MAIN, visit, &pick);
    return pick.ids;
}

}  // namespace

void Ans_ElementPrePass()
{
    AnsysWriterState* s = AnsysActiveWriter;
    Ans_ClearPrePassTables();
    const int32_t highestMaterial = Db_NextId(0, DBT_MATERIAL, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    s->nextExtraMaterial = Id_IsNone(highestMaterial) ? 1 : highestMaterial + 1;
    std::set<int32_t> laminatesDone, massesDone, contactProperties;
    bool tetraAsked = false;
    ElementRecord e;
    for (int32_t id : ActedOnElements(s->linearSolidChoice == 0 && s->revision == 4)) {
        if (!Ans_ReadElement(id, &e)) continue;
        const int32_t kind = e.elemType & 0xff;
        switch (kind) {
        case ELEM_LAMINATE:
        case ELEM_LAMINATE_PARABOLIC:
            if (laminatesDone.insert(e.property).second) Laminate(e.property);
            break;
        case ELEM_SOLID:
            if (s->linearSolidChoice == 0 && s->revision == 4 && !Ans_UsesHyperelasticMaterial(DBT_ELEMENT, id))
                s->linearSolidChoice = Msg_Ask(MB_YESNO, ANS_ASK_LINEAR_SOLID) == 1 ? 45 : 73;
            break;
        case ELEM_SOLID_PARABOLIC:
            if (!tetraAsked && e.topology == TOPO_TETRA10 && !Ans_UsesHyperelasticMaterial(DBT_ELEMENT, id) &&
                (e.formulation & (ANS_FORM_REDUCED | ANS_FORM_STANDARD)) == 0) {
                tetraAsked = true;
                s->tetraAsSolid92 = Msg_Ask(MB_YESNO, ANS_ASK_TETRA92) == 1 ? 1 : 0;
            }
            break;
        case ELEM_MASS: {
            if (!massesDone.insert(e.property).second) break;
            PropertyRecord p;
            if (!Ans_ReadProperty(e.property, &p) || p.csys == 0 || PointMass(p)) break;
            NodeRecord n;
            int32_t at = e.node[0];
            if (at > 0 && Db_Read(at, &n) && n.outCsys != p.csys) {
                g_ansPre.csysOverride[e.node[0]] = p.csys;
                Msg_Print(MSGF_ERROR, ANS_MSG_MASS_NODE_CSYS, static_cast<long>(id), static_cast<long>(e.node[0]));
            }
            break;
        }
        case ELEM_RIGID:
            if (e.releaseB[0] != 0) s->interpolationPresent = 1;
            else s->rigidPresent = 1;
            break;
        case ELEM_CONTACT_PAIR: {
            int32_t real = e.property;
            if (!contactProperties.insert(e.property).second) {
                real = s->lastExtraReal + 1;
                while (real < ID_MAX && Db_RecordExists(DBT_PROPERTY, SET_MAIN, real)) ++real;
                s->lastExtraReal = real;
            }
            g_ansPre.contactPairs[id] = {e.masterSegment, e.slaveSegment, e.property, real};
            break;
        }
        default: break;
        }
    }
}

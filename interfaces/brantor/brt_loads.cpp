// The nodal load cards of a Brantor load case both ways: forces and moments (CONCGBL, CONCG,
// CONC) and enforced displacements (DISPGEN, DISPG), in each node's output system unless the
// case gives global loads.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"
#include "loads/expansion/expand_constraints.h"

namespace {

constexpr int32_t BRT_MSG_NEED_BOUNG = 10356;  // "You must also select a BOUNG set for Brantor enforced ..."
constexpr int32_t BRT_MSG_NOT_IN_BOUNG = 10357;  // "Displacement on %s %ld in %s %ld references DOF that is not ..."

// Stores one translation-like (kind a) and one rotation-like (kind b) record for the node; true
// when the node took a load.
bool BrtStoreNodeLoads(int32_t node, int32_t kindA, int32_t kindB, const double v[6], bool global)
{
    BrtReadState& s = g_BrtRead;
    NodeRecord n;
    if (!Db_Read(node, &n)) return false;
    const int32_t csys = global ? 0 : n.outCsys;
    bool stored = false;
    for (int32_t part = 0; part < 2 && s.ok; ++part) {
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = part == 0 ? kindA : kindB;
        l.entity = node;
        // The flags name axes of the system the card gives the components in: the record names it.
        l.csys = csys;
        double w[3];
        bool any = false;
        for (int32_t k = 0; k < 3; ++k) {
            w[k] = v[3 * part + k];
            if (w[k] != 0.0) {
                LoadRec_SetComponent(l, k, true);
                any = true;
            }
        }
        if (!any) continue;
        if (csys != 0) Csys_NodeVectorToGlobal(csys, node, w);
        for (int32_t k = 0; k < 3; ++k) l.value[k] = w[k];
        const int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, s.loadSet, 1, 1);
        s.ok = !Id_IsNone(id) && Db_Write(id, &l, s.loadSet) ? 1 : 0;
        stored = true;
    }
    return stored;
}

// The components of a load in the node's output system (those its flags leave free in its own
// system counted 0); near-zero parts of the length become 0.
void BrtLoadInOutputSystem(const LoadRecord& l, const NodeRecord& n, double w[3])
{
    Deck_LoadVectorInSystem(l, n.outCsys, w);
    if (n.outCsys == 0) return;
    const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    for (int32_t k = 0; k < 3; ++k)
        if (std::fabs(w[k]) < 1e-8 * len) w[k] = 0.0;
}

// A nodal load's component in the closest text its field of ten characters holds (".01103149",
// "-3.6635E-4"): a load given in another system than the node's has components of every length,
// which six digits in ten columns carried only to 1e-5 of their size.
const char* BrtNodalReal(double v) { return Txt_FormatRealDense(v, 10, 6, false); }

int32_t BrtWriteNodeLoadGroup(int32_t loadSet, const char* card, int32_t kindA, int32_t kindB)
{
    int32_t written = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || (l.kind != kindA && l.kind != kindB)) continue;
        NodeRecord n;
        if (!Db_Read(l.entity, &n)) continue;
        double w[3];
        bool on[3];
        BrtLoadInOutputSystem(l, n, w);
        Deck_LoadAxesInSystem(l, n.outCsys, on);
        OutFile_Printf("%-s,%ld", card, static_cast<long>(l.entity));
        if (l.kind == kindB) OutFile_Printf(",%s,%s,%s", "", "", "");
        // A component the load does not set stays an empty field (not an enforced zero).
        OutFile_Printf(",%s,%s,%s\n", on[0] ? BrtNodalReal(w[0]) : "", on[1] ? BrtNodalReal(w[1]) : "",
                       on[2] ? BrtNodalReal(w[2]) : "");
        ++written;
        if (OutFile_Error() != 0) break;
    }
    Brt_WriteGroupEnd(written);
    return written;
}

// An enforced displacement acts only on freedoms the boundary set holds: the first axis of a
// load that the node's constraint in that set does not fix is reported. Both are taken in the
// node's output system, the one the card gives the components in and the constraint holds in.
void BrtCheckBoundaryDofs(int32_t loadSet, int32_t boundary)
{
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || (l.kind != LOAD_DISPLACEMENT && l.kind != LOAD_ROTATION)) continue;
        NodeRecord n;
        if (!Db_Read(l.entity, &n)) continue;
        bool on[3];
        Deck_LoadAxesInSystem(l, n.outCsys, on);
        NodalConstraintRecord c{};
        const bool constrained = Db_Read(l.entity, &c, boundary);
        const int32_t base = l.kind == LOAD_ROTATION ? 3 : 0;
        for (int32_t k = 0; k < 3; ++k) {
            if (!on[k] || (constrained && c.dof[base + k])) continue;
            Msg_Print(MSGF_ERROR, BRT_MSG_NOT_IN_BOUNG, Shell_EntityTypeName(DBT_NODE), static_cast<long>(l.entity),
                      Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(loadSet));
            break;
        }
    }
}

}  // namespace

void Brt_WriteLoadSetCards(int32_t loadSet)
{
    Brt_WriteElementLoadCards(loadSet);
    if (OutFile_Error() != 0) return;
    BrtWriteNodeLoadGroup(loadSet, "CONC", LOAD_FORCE, LOAD_MOMENT);
    if (OutFile_Error() != 0) return;
    bool displacements = false;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (Db_Read(id, &l, loadSet) && (l.kind == LOAD_DISPLACEMENT || l.kind == LOAD_ROTATION)) displacements = true;
    }
    const int32_t boundary = g_BrtWrite.dofSetChosen[1] ? g_BrtWrite.dofSet[1] : 0;
    ConstraintSetRecord cs;
    const bool haveBoundary = boundary > 0 && Db_Read(boundary, &cs);
    if (displacements && !haveBoundary)
        Msg_Print(MSGF_ERROR, BRT_MSG_NEED_BOUNG, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(loadSet));
    if (displacements && haveBoundary) {
        Expand_RestoreConstraints(boundary);
        Expand_GeometricConstraints(boundary, 0, false, true);
        BrtCheckBoundaryDofs(loadSet, boundary);
    }
    BrtWriteNodeLoadGroup(loadSet, "DISPG", LOAD_DISPLACEMENT, LOAD_ROTATION);
    if (displacements && haveBoundary) Expand_RestoreConstraints(boundary);
}

void Brt_ReadLoadCards()
{
    BrtReadState& s = g_BrtRead;
    int64_t count = 0;
    Brt_ReadKeyword(7);
    while (!s.atEnd && !Brt_KeywordIs("END", true) && s.ok) {
        int32_t first = 0, last = 0, step = 1;
        double v[6] = {};
        bool card = true;
        const bool displacements = Brt_KeywordIs("DISP", false);
        if (Brt_KeywordIs("CONCGBL", true)) {
            Brt_SetFieldLayout(7, 5);
            Brt_SplitFields();
            s.globalLoads = Brt_IntField(1, 0) != 1 ? 1 : 0;
            card = false;
        } else if (Brt_KeywordIs("CONCG", false) || Brt_KeywordIs("DISPGEN", true)) {
            if (Brt_KeywordIs("DISPGEN", true)) Brt_SetFieldLayout(7, 5, 4, 4, 10, 10, 10, 7, 7, 8);
            else Brt_SetFieldLayout(5, 7, 4, 4, 10, 10, 10, 7, 7, 8);
            Brt_SplitFields();
            first = Brt_IntField(1, 0);
            last = Brt_IntField(2, first);
            step = Brt_IntField(3, 1);
            for (int32_t k = 0; k < 6; ++k) v[k] = Brt_RealField(4 + k, 0.0);
        } else if (Brt_KeywordIs("CONC", false)) {
            Brt_SetFieldLayout(4, 8, 10, 10, 10, 10, 10, 10);
            Brt_SplitFields();
            first = last = Brt_IntField(1, 0);
            for (int32_t k = 0; k < 6; ++k) v[k] = Brt_RealField(2 + k, 0.0);
        } else if (Brt_KeywordIs("DISPG", false)) {
            Brt_SetFieldLayout(5, 7, 10, 10, 10, 10, 10, 10);
            Brt_SplitFields();
            first = last = Brt_IntField(1, 0);
            for (int32_t k = 0; k < 6; ++k) v[k] = Brt_RealField(2 + k, 0.0);
        } else {
            card = false;
            Brt_NoteStrayCard();
        }
        if (card && Brt_SkipDamaged()) {
        } else if (card && s.loadSet <= 0) {
            Brt_RefuseLine();  // a load before any load case has no set to go into
        } else if (card && (step <= 0 || first < ID_MIN || last < first || last > ID_MAX)) {
            Brt_RefuseLine();
        } else if (card) {
            for (int64_t n = first; n <= last && s.ok; n += step) {
                const bool global = !displacements && s.globalLoads;
                if (BrtStoreNodeLoads(static_cast<int32_t>(n), displacements ? LOAD_DISPLACEMENT : LOAD_FORCE,
                                      displacements ? LOAD_ROTATION : LOAD_MOMENT, v, global))
                    ++count;
            }
        }
        if (!s.ok || !Brt_NextCardLine()) {
            if (s.atEnd) s.keyword[0] = '\0';
            break;
        }
        Brt_ReadKeyword(7);
    }
    Brt_ReportTranslated(count, DBT_LOAD);
}

// The closing blocks of the ADINA input file: the BOUNDARIES of the chosen constraint set, one LCASE
// block per chosen load set (mass-proportional load, reference temperature, concentrated loads,
// prescribed displacements, nodal temperatures), and a warning for every load and constraint on
// geometry, which this writer does not expand onto the mesh.
#include <cmath>
#include <set>
#include <vector>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/adina/adina_messages.h"
#include "interfaces/adina/adina_writer.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_text.h"

namespace {

void AdinaTitleComment(const char* what, int32_t id, const char* title26)
{
    char title[27];
    Txt_CopyBounded(title, title26, sizeof title);
    Deck_CleanText(title);
    OutFile_Printf("* TARKO %s %ld: %s\n", what, static_cast<long>(id), title);
}

void AdinaWriteBodyLoads(const LoadSetRecord& set)
{
    AdinaWriterState* s = AdinaActiveWriter;
    if (set.accelBodyLoad && (set.accel[0] != 0.0 || set.accel[1] != 0.0 || set.accel[2] != 0.0)) {
        OutFile_Printf("LOADS MASSPROPORTIONAL FDIRGR1 = %s FDIRGR2 = %s FDIRGR3 = %s,\n", Adina_Real(set.accel[0]),
                       Adina_Real(set.accel[1]), Adina_Real(set.accel[2]));
        OutFile_Printf("ACCGRA = 1.0\n");
    }
    s->referenceTemperature = 0;
    if (set.thermalBodyLoad && std::isfinite(set.defaultTemperature)) {
        OutFile_Printf("LOADS TEMPERATURE TREFN = %s\n", Adina_Real(set.defaultTemperature));
        s->referenceTemperature = set.defaultTemperature;
    }
}

// Loads of the kinds given as DOF entries in the node's output system.
void AdinaWriteDofLoads(int32_t loadSet, int32_t kindA, int32_t kindB, const char* head)
{
    bool first = true;
    std::set<int32_t> widened;  // prescribed motions held on more of the node's axes than they give
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || (l.kind != kindA && l.kind != kindB)) continue;
        NodeRecord n;
        if (!Db_Read(l.entity, &n)) continue;
        if (!std::isfinite(l.value[0]) || !std::isfinite(l.value[1]) || !std::isfinite(l.value[2])) continue;
        // The vector in the node's system, on the axes there that the components given (in the
        // load's own system, whose flags they carry) reach. A force of zero along an axis is no
        // entry; a prescribed motion of zero holds that axis and is written.
        double v[3];
        bool acts[3];
        Deck_LoadVectorInSystem(l, n.outCsys, v);
        Deck_LoadAxesInSystem(l, n.outCsys, acts);
        const bool force = kindA == LOAD_FORCE;
        if (!force && Deck_LoadReachesMoreAxes(l, n.outCsys)) widened.insert(l.entity);
        const int32_t base = l.kind == kindA ? 0 : 3;
        for (int32_t d = 0; d < 3; ++d) {
            if (!acts[d] || (force && v[d] == 0.0)) continue;
            if (first) OutFile_Printf("%s", head);
            first = false;
            OutFile_Printf("%ld %d %s\n", static_cast<long>(l.entity), base + d + 1, Adina_Real(v[d]));
        }
    }
    Deck_NameWidenedMotions(widened, loadSet);
}

void AdinaWriteNodalLoads(int32_t loadSet)
{
    const AdinaWriterState* s = AdinaActiveWriter;
    AdinaWriteDofLoads(loadSet, LOAD_FORCE, LOAD_MOMENT, "LOADS CONCENTRATED TYPE = NODES\n");
    AdinaWriteDofLoads(loadSet, LOAD_DISPLACEMENT, LOAD_ROTATION, "LOADS DISPLACEMENTS TYPE = NODES\n");
    bool first = true;
    for (int32_t node : Db_Ids(DBT_NODAL_TEMP, loadSet)) {
        TemperatureRecord t;
        if (!Db_Read(node, &t, loadSet)) continue;
        if (first) OutFile_Printf("LOADS TEMPERATURE TYPE = NODES\n");
        first = false;
        OutFile_Printf("%ld %s\n", static_cast<long>(node), Adina_Real(t.temperature - s->referenceTemperature));
    }
}

}  // namespace

void Adina_WriteBoundaries(int32_t constraintSet)
{
    ConstraintSetRecord set;
    if (constraintSet <= 0 || !Db_Read(constraintSet, &set)) return;
    AdinaTitleComment("Constraint Set", constraintSet, set.title);
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (!Db_Read(id, &n)) continue;
        NodalConstraintRecord c{};
        if (!Db_Read(id, &c, constraintSet)) c = NodalConstraintRecord{};
        int32_t dof[6];
        bool any = false;
        for (int32_t k = 0; k < 6; ++k) {
            dof[k] = c.dof[k] != 0 || n.permConstraint[k] != 0 ? 1 : 0;
            any = any || dof[k] != 0;
        }
        if (!any) continue;
        OutFile_Printf("BOUNDARIES IDOF = %i%i%i%i%i%i\n", dof[0], dof[1], dof[2], dof[3], dof[4], dof[5]);
        OutFile_Printf("%ld\n", static_cast<long>(id));
    }
}

void Adina_WriteLoadCases()
{
    long k = 0;
    for (int32_t id : Adina_CaseSets()) {
        OutFile_Printf("LCASE %ld\n", ++k);
        LoadSetRecord set;
        if (!Db_Read(id, &set)) continue;
        AdinaTitleComment("Load Set", id, set.title);
        AdinaWriteBodyLoads(set);
        AdinaWriteNodalLoads(id);
    }
}

void Adina_ReportGeometryConditions()
{
    const AdinaWriterState* s = AdinaActiveWriter;
    std::vector<int32_t> sets = Adina_CaseSets();
    if (s->pressureSet > 0) sets.push_back(s->pressureSet);
    for (size_t i = 0; i < sets.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i; ++j) seen = seen || sets[j] == sets[i];
        if (seen) continue;
        for (int32_t id : Db_Ids(DBT_GEOM_LOAD, sets[i]))
            Msg_Print(MSGF_ERROR, ADINA_MSG_GEOMETRY_LOAD, static_cast<long>(id), Shell_EntityTypeName(DBT_LOAD_SET),
                      static_cast<long>(sets[i]));
    }
    if (s->constraintSet > 0)
        for (int32_t id : Db_Ids(DBT_GEOM_CONSTRAINT, s->constraintSet))
            Msg_Print(MSGF_ERROR, ADINA_MSG_GEOMETRY_CONSTRAINT, static_cast<long>(id),
                      Shell_EntityTypeName(DBT_CONSTRAINT_SET), static_cast<long>(s->constraintSet));
}

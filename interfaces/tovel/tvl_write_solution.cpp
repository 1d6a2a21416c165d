// The Tovel solution command file: per load set its body loads, pressures, nodal loads and
// temperatures, and the solution commands of the analysis type (eigen method, time range, modes,
// damping, frequency range), ending with "SOLVE" and "QUIT".
#include <set>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/tovel/tovel_writer.h"
#include "interfaces/tovel/tvl_messages.h"
#include "interfaces/tovel/tvl_write_internal.h"
#include "loads/expansion/expand_loads.h"
#include "platform/win/win_defs.h"

namespace {

bool TvlSolutionOk() { return OutFile_Error() == 0; }

// Face corner slots of the solids (from 0), by face from 1; -1 ends a triangular face.
constexpr int32_t TVL_TETRA_FACES[4][4] = {{0, 1, 2, -1}, {0, 4, 1, -1}, {1, 4, 2, -1}, {2, 4, 0, -1}};
constexpr int32_t TVL_WEDGE_FACES[5][4] = {{0, 1, 2, -1}, {6, 5, 4, -1}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 4, 0}};
constexpr int32_t TVL_BRICK_FACES[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1},
                                           {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};

void TvlPrepareLoadSet(int32_t set)
{
    Expand_RemoveExpanded(set, true);
    Expand_GeometricLoads(set, -1, false, true);
    if (TvlActiveOptions->formatLevel > 2) {
        LoadSetRecord ls{};
        char title[sizeof ls.title + 1] = "";
        if (Db_Read(set, &ls)) Txt_CopyBounded(title, ls.title, sizeof title);
        Tvl_WriteCommentLine(DBT_LOAD_SET, set, title);
    }
    Tvl_WriteBodyLoads(set);
}

// The loads of a dynamic load set in the order of the transient and frequency bodies.
void TvlDynamicLoads(int32_t set, bool full)
{
    TvlPrepareLoadSet(set);
    if (full) {
        Deck_NameUnwrittenLineLoads(set);
        Tvl_WritePressures(set);
        Tvl_WriteNodalLoads(set, LOAD_FORCE);
    }
    Tvl_WriteNodalLoads(set, LOAD_DISPLACEMENT);
    Tvl_WriteNodalLoads(set, LOAD_ACCELERATION);
    if (full) Tvl_WriteTemperatures(set);
    Expand_RemoveExpanded(set, true);
}

void TvlProportionalDamping()
{
    const TovelWriteOptions* o = TvlActiveOptions;
    if (o->dampingC1 != 0.0 || o->dampingC2 != 0.0)
        OutFile_Printf("PROPORTIONAL DAMPING %s %s\n", Tvl_R12(o->dampingC1), Tvl_R12(o->dampingC2));
}

void TvlModeList()
{
    const TovelWriteOptions* o = TvlActiveOptions;
    if (o->useAllModes) return;
    if (o->firstMode == 1 && o->modeIncrement == 1) {
        OutFile_Printf("USE FIRST %ld MODES\n", static_cast<long>(o->lastMode));
        return;
    }
    OutFile_Printf("USE MODES");
    if (o->modeIncrement > 0)
        for (int64_t m = o->firstMode; m <= o->lastMode; m += o->modeIncrement)
            OutFile_Printf(" %ld", static_cast<long>(m));
    OutFile_Printf("\n");
}

void TvlStaticBody(const int32_t* sets, int32_t count)
{
    for (int32_t k = 0; k < count && TvlSolutionOk(); ++k) {
        const int32_t set = sets[k];
        TvlPrepareLoadSet(set);
        Deck_NameUnwrittenLineLoads(set);
        Tvl_WritePressures(set);
        Tvl_WriteNodalLoads(set, LOAD_FORCE);
        Tvl_WriteNodalLoads(set, LOAD_DISPLACEMENT);
        Tvl_WriteTemperatures(set);
        Expand_RemoveExpanded(set, true);
        Tvl_WriteSolve(true, false);
    }
    Tvl_WriteSolve(false, true);
}

void TvlSolutionBody(const int32_t* sets, int32_t count)
{
    TovelWriteOptions* o = TvlActiveOptions;
    const bool loads = o->useDynamicLoadSet && o->dynamicLoadSet > 0;
    switch (o->analysisType) {
    case ATYPE_STATIC: TvlStaticBody(sets, count); return;
    case ATYPE_MODES:
        Tvl_WriteEigenMethod();
        OutFile_Printf("ORTHOGONAL EIGENVECTOR CHECK %s\n", Tvl_R12(o->eigenvectorThreshold));
        if (loads) TvlDynamicLoads(o->dynamicLoadSet, false);
        break;
    case ATYPE_TRANSIENT:
        Tvl_WriteEigenMethod();
        OutFile_Printf("TIME RANGE %s %s %ld\n", Tvl_R12(o->finalTime), Tvl_R12(o->timeIncrement),
                       static_cast<long>(o->outputIncrement));
        OutFile_Printf("DAMPING PERCENTAGES\n");
        OutFile_Printf("%s PERCENT IN ALL MODES\n", Tvl_R12(o->dampingPercent));
        Tvl_WriteBlankLine();
        OutFile_Printf("RIGID BODY MODES %ld\n", static_cast<long>(o->rigidBodyModes));
        TvlModeList();
        if (o->formatLevel == 4) TvlProportionalDamping();
        if (loads) TvlDynamicLoads(o->dynamicLoadSet, true);
        break;
    case ATYPE_FREQUENCY:
        OutFile_Printf("RANGE OF FREQUENCIES %s %s %s\n", Tvl_R12(o->firstSweep), Tvl_R12(o->lastSweep),
                       Tvl_R12(o->frequencyIncrement));
        TvlProportionalDamping();
        if (loads) TvlDynamicLoads(o->dynamicLoadSet, true);
        break;
    default: return;
    }
    Tvl_WriteSolve(true, true);
}

}  // namespace

// The corner slots of face of an element of topology, and whether the pressure is negated; false
// when the face is not one of the topology's.
bool Tvl_PressureFace(int32_t topology, int32_t face, int32_t slots[4], int32_t* count, bool* negate)
{
    *negate = false;
    const int32_t(*table)[4] = nullptr;
    int32_t faces = 0;
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_QUAD4: {
        if (face != 1 && face != 2) return false;
        *count = topology == TOPO_TRIA3 ? 3 : 4;
        for (int32_t k = 0; k < *count; ++k) slots[k] = k;
        *negate = face == 2;
        return true;
    }
    case TOPO_TETRA4:
        table = TVL_TETRA_FACES;
        faces = 4;
        break;
    case TOPO_WEDGE6:
        table = TVL_WEDGE_FACES;
        faces = 5;
        break;
    case TOPO_BRICK8:
        table = TVL_BRICK_FACES;
        faces = 6;
        break;
    default: return false;
    }
    if (face < 1 || face > faces) return false;
    *count = 0;
    for (int32_t k = 0; k < 4 && table[face - 1][k] >= 0; ++k) slots[(*count)++] = table[face - 1][k];
    return true;
}

void Tvl_WriteSolve(bool solve, bool quit)
{
    if (solve) OutFile_Printf("SOLVE\n");
    if (quit) OutFile_Printf("QUIT\n");
}

void Tvl_WriteEigenMethod()
{
    const TovelWriteOptions* o = TvlActiveOptions;
    if (o->modalMethod == 1) OutFile_Printf("JACOBI\n");
    else if (o->modalMethod == 2 && o->formatLevel > 2 && o->shiftGiven)
        OutFile_Printf("SHIFT %s\n", Tvl_R12(o->shiftValue));
}

void Tvl_WriteBodyLoads(int32_t loadSet)
{
    LoadSetRecord ls{};
    if (!Db_Read(loadSet, &ls)) return;
    if (ls.velocityBodyLoad)
        OutFile_Printf("CENTRIPETAL ACCELERATION %s %s %s %s %s %s\n", Tvl_R8(ls.rotVelocity[0]),
                       Tvl_R8(ls.rotVelocity[1]), Tvl_R8(ls.rotVelocity[2]), Tvl_R8(ls.rotCenter[0]),
                       Tvl_R8(ls.rotCenter[1]), Tvl_R8(ls.rotCenter[2]));
    if (ls.accelBodyLoad) {
        OutFile_Printf("GRAVITY %s %s %s %s %s %s +\n", Tvl_R8(ls.accel[0]), Tvl_R8(ls.accel[1]), Tvl_R8(ls.accel[2]),
                       Tvl_R8(ls.rotAccel[0]), Tvl_R8(ls.rotAccel[1]), Tvl_R8(ls.rotAccel[2]));
        OutFile_Printf("   %s %s %s\n", Tvl_R8(ls.rotCenter[0]), Tvl_R8(ls.rotCenter[1]), Tvl_R8(ls.rotCenter[2]));
    }
}

void Tvl_WritePressures(int32_t loadSet)
{
    bool any = false;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || l.kind != LOAD_PRESSURE) continue;
        ElementRecord e;
        if (!Db_Read(l.entity, &e)) continue;
        const int32_t topo = e.topology;
        if (topo != TOPO_TRIA3 && topo != TOPO_QUAD4 && topo != TOPO_TETRA4 && topo != TOPO_WEDGE6 &&
            topo != TOPO_BRICK8)
            continue;
        const int32_t face = LoadRec_Face(l);
        int32_t slots[4], count = 0;
        bool negate = false;
        if (!Tvl_PressureFace(topo, face, slots, &count, &negate)) {
            if (topo == TOPO_TRIA3 || topo == TOPO_QUAD4)
                Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face), Shell_EntityTypeName(DBT_ELEMENT),
                          static_cast<long>(l.entity));
            continue;
        }
        double value = l.value[0];
        if (l.option[0] != 0) {
            Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, static_cast<long>(l.entity));
            const int32_t corners = topo == TOPO_TRIA3 || topo == TOPO_TETRA4 ? 3 : 4;
            value = 0;
            for (int32_t k = 0; k < corners; ++k) value += l.value[k];
            value /= corners;
        }
        if (!any) OutFile_Printf("PRESSURE LOAD APPLIED 1\n");
        any = true;
        OutFile_Printf("%s", Tvl_R12(negate ? -value : value));
        for (int32_t k = 0; k < count; ++k) OutFile_Printf(" %ld", static_cast<long>(e.node[slots[k]]));
        OutFile_Printf("\n");
    }
    if (any) Tvl_WriteBlankLine();
}

void Tvl_WriteNodalLoads(int32_t loadSet, int32_t pair)
{
    TovelWriteOptions* o = TvlActiveOptions;
    static const char* const NAMES[8][3] = {
        {"FX", "FY", "FZ"}, {"MX", "MY", "MZ"}, {"TX", "TY", "TZ"}, {"RX", "RY", "RZ"},
        {"", "", ""},       {"", "", ""},       {"TX", "TY", "TZ"}, {"RX", "RY", "RZ"},
    };
    const char* heading = pair == LOAD_FORCE          ? "FORCES AND MOMENTS APPLIED"
                          : pair == LOAD_DISPLACEMENT ? "DISPLACEMENTS APPLIED"
                                                      : "ACCELERATIONS APPLIED";
    bool any = false;
    std::set<int32_t> widened;  // enforced motions held on more global axes than they give
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || (l.kind != pair && l.kind != pair + 1)) continue;
        if (pair == LOAD_DISPLACEMENT && Deck_LoadReachesMoreAxes(l, 0)) widened.insert(l.entity);
        if (!any) {
            OutFile_Printf("%s\n", heading);
            if (pair == LOAD_DISPLACEMENT) o->displacementsPending = 1;
        }
        any = true;
        // The file's components are global: the record's flags name axes of its own system, which
        // reach every global axis they are not square to.
        double v[3];
        bool on[3];
        Deck_LoadVectorInSystem(l, 0, v);
        Deck_LoadAxesInSystem(l, 0, on);
        for (int32_t axis = 0; axis < 3; ++axis) {
            if (!on[axis]) continue;
            OutFile_Printf("%s %ld %s", NAMES[l.kind - 1][axis], static_cast<long>(l.entity), Tvl_R12(v[axis]));
            if (o->analysisType == ATYPE_FREQUENCY && l.value[4] != 0.0) OutFile_Printf(" %s", Tvl_R12(l.value[4]));
            OutFile_Printf("\n");
        }
    }
    Deck_NameWidenedMotions(widened, loadSet);
    if (any) {
        Tvl_WriteBlankLine();
    } else if (o->analysisType == ATYPE_STATIC && o->displacementsPending && pair == LOAD_DISPLACEMENT) {
        // An empty block drops the displacements an earlier load set enforced.
        OutFile_Printf("%s\n", heading);
        Tvl_WriteBlankLine();
        o->displacementsPending = 0;
    }
}

void Tvl_WriteTemperatures(int32_t loadSet)
{
    TovelWriteOptions* o = TvlActiveOptions;
    LoadSetRecord ls{};
    if (!Db_Read(loadSet, &ls)) return;
    if (ls.thermalBodyLoad) {
        bool any = false;
        int32_t first = 0, last = 0;
        auto flush = [&] {
            if (first == 0) return;
            if (!any) OutFile_Printf("TEMPERATURE 11\n");
            any = true;
            OutFile_Printf("%s %ld THROUGH %ld\n", Tvl_R12(ls.defaultTemperature), static_cast<long>(first),
                           static_cast<long>(last));
        };
        for (int32_t id : Db_Ids(DBT_NODE)) {
            if (first != 0 && id == last + 1) {
                last = id;
                continue;
            }
            flush();
            first = last = id;
        }
        flush();
        if (any) Tvl_WriteBlankLine();
        if (any) Deck_NoteDefaultTemperatureAtNodes(loadSet);
    }
    bool any = false;
    for (int32_t id : Db_Ids(DBT_NODAL_TEMP, loadSet)) {
        TemperatureRecord t;
        if (!Db_ReadAs(DBT_NODAL_TEMP, id, &t, loadSet)) continue;
        if (!any) OutFile_Printf("TEMPERATURE 1\n");
        any = true;
        OutFile_Printf("%s %ld\n", Tvl_R12(t.temperature), static_cast<long>(id));
    }
    if (any) Tvl_WriteBlankLine();
    if (Db_CountRecords(DBT_ELEM_TEMP, loadSet) == 0) return;
    if (!o->writeDefinition) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, TVL_MSG_ELEMENT_TEMPS_NEED_DEFINITION);
        return;
    }
    any = false;
    for (int32_t id : Db_Ids(DBT_ELEM_TEMP, loadSet)) {
        TemperatureRecord t;
        const int32_t number = Tvl_ElementNumber(id);
        if (number == 0 || !Db_ReadAs(DBT_ELEM_TEMP, id, &t, loadSet)) continue;
        if (!any) OutFile_Printf("ELEMENT TEMPERATURE 1\n");
        any = true;
        OutFile_Printf("%s %ld\n", Tvl_R12(t.temperature), static_cast<long>(number));
    }
    if (any) Tvl_WriteBlankLine();
}

bool Tvl_CheckLoadSets(const int32_t* loadSets, int32_t count)
{
    if (count < 2) return true;
    int32_t withElementTemps = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t set = loadSets[k];
        Expand_RemoveExpanded(set, true);
        for (int32_t id : Db_Ids(DBT_GEOM_LOAD, set)) {
            GeometryLoadRecord g;
            if (Db_Read(id, &g, set) && (g.load.kind == 139 || g.load.kind == 179))
                Expand_GeometricLoads(set, id, false, false);
        }
        if (Db_CountRecords(DBT_ELEM_TEMP, set) > 0) ++withElementTemps;
        Expand_RemoveExpanded(set, true);
    }
    if (withElementTemps == 0) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, TVL_MSG_ELEMENT_TEMPS_SINGLE_CASE);
    return false;
}

bool Tvl_WriteSolutionFile(const char* path, bool append, TovelWriteOptions* o, const int32_t* loadSets,
                           int32_t loadSetCount, bool runDynamicDialog)
{
    TvlActiveOptions = o;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        TvlActiveOptions = nullptr;
        return false;
    }
    if (o->formatLevel > 2) Tvl_WriteHeader();
    if (o->analysisType != ATYPE_STATIC && runDynamicDialog &&
        IfacePrompt_RunDialog(Shell_MainWindow(), TVL_IDD_DYNAMIC) != IDOK) {
        // A file with the header alone would look like a deck: it is removed.
        if (append) OutFile_Close();
        else OutFile_Discard();
        Msg_Print(MSGF_WARNING, TVL_MSG_SOLUTION_REMOVED, path);
        TvlActiveOptions = nullptr;
        return false;
    }
    TvlSolutionBody(loadSets, loadSetCount);
    Tvl_WriteLineCount();
    bool complete = true;
    if (OutFile_Error() != 0) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    if (OutFile_Close() != 0) {
        if (complete) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
        complete = false;
    }
    TvlActiveOptions = nullptr;
    return complete;
}

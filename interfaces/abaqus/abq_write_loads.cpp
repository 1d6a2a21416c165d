// The loads of one ABAQUS step: prescribed motion (*BOUNDARY with a TYPE), nodal temperatures,
// concentrated forces and heat fluxes, body loads (GRAV, ROTA, CENTRIF on E_ALL), pressures and
// beam line loads (*DLOAD), and the heat loads *DFLUX, *FILM and *RADIATE; in frequency response
// each value is split into its two load cases by its phase.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_write_internal.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t MSG_STATIC_ACCELERATION = 10879;
constexpr int32_t MSG_NOT_UNIFORM = 10667;
constexpr int32_t MSG_LOCAL_X = 10918;
constexpr int32_t MSG_2D_LOCAL_Y = 10919;
constexpr int32_t MSG_2D_GLOBAL_Z = 10920;
constexpr int32_t MSG_HEAT_FACE = 10691;
constexpr double DEG = 0.017453292519943295;
constexpr double TWO_PI = 6.283185307179586;

const char* LoadReal(double v) { return Abq_Real(v); }
// Nodal loads and prescribed motions to ten significant digits (a load in a local system becomes
// global components that six digits carried only to 1e-5 of the vector).
const char* NodalReal(double v) { return Abq_RealW(v, 16, 10); }
const char* Op(int32_t kind) { return Abq_LoadKindNew(kind) ? "NEW" : "MOD"; }
const char* ConstraintOp() { return ActiveWriterOptions->constraintOp == 1 ? "MOD" : "NEW"; }
bool Frequency() { return ActiveWriterOptions->analysisType == ATYPE_FREQUENCY; }
bool TwoDLoads() { return ActiveWriterOptions->planarModel || ActiveWriterOptions->axisymmetricModel; }
bool Heat()
{
    return ActiveWriterOptions->analysisType == ATYPE_SS_HEAT ||
           ActiveWriterOptions->analysisType == ATYPE_TRANSIENT_HEAT;
}
const char* Amp(int32_t f) { return Abq_EntityName(DBT_FUNCTION, f, 0); }
// The amplitude a load names: none for a function that is not written as an amplitude.
int32_t AmpOf(int32_t f) { return f > 0 && Abq_AmplitudeWritten(f) ? f : 0; }

// Remembers what the last keyword line of one sub-writer carried.
struct KeywordState {
    bool any = false;
    int32_t function = 0, kind = 0, loadCase = 0, third = 0;
    bool Needs(int32_t f, int32_t k = 0, int32_t lc = 0, int32_t f3 = 0)
    {
        if (any && f == function && k == kind && lc == loadCase && f3 == third) return false;
        any = true;
        function = f;
        kind = k;
        loadCase = lc;
        third = f3;
        return true;
    }
};

template <typename Fn> void EachLoad(int32_t loadSet, Fn fn)
{
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, loadSet)) continue;
        if (!fn(id, r)) return;
    }
}

bool ReadLoadNode(int32_t id, NodeRecord* n)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, n);
}
bool FiniteLoad(int32_t id, int32_t loadSet, const LoadRecord& r)
{
    for (int k = 0; k < 5; ++k)
        if (!std::isfinite(r.value[k])) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NOT_FINITE_LOAD, static_cast<long>(id), static_cast<long>(loadSet));
            return false;
        }
    return true;
}

// The load's three components in the node's output system, with the components that act along
// its axes: the load's own flags when it was given in that system, else every component. Only the
// components the load sets in its own system make the vector: a value left in one it does not set
// (a dialog keeps the last one typed) is no part of it.
void OutputComponents(const LoadRecord& r, const NodeRecord& n, double v[3], bool acts[3])
{
    Deck_LoadVectorInSystem(r, n.outCsys, v);
    for (int i = 0; i < 3; ++i) acts[i] = r.csys == n.outCsys ? LoadRec_ComponentOn(r, i) : true;
}

bool SmallPart(double part, double x) { return !(std::fabs(part / x) > 1e-8); }

bool FaceTopology(int32_t topo)
{
    return topo == TOPO_TRIA3 || topo == TOPO_TRIA6 || topo == TOPO_QUAD4 || topo == TOPO_QUAD8;
}
bool PlaneType(int32_t type) { return type == 19 || type == 20 || type == 23 || type == 24; }

}  // namespace

void Abq_WriteAllElementSet()
{
    int32_t lo = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    int32_t hi = lo;
    for (int32_t id = lo; !Id_IsNone(id); id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1)) hi = id;
    if (Id_IsNone(lo)) lo = hi = 0;
    OutFile_Printf("*ELSET, ELSET=E_ALL, GENERATE\n %ld, %ld\n", static_cast<long>(lo), static_cast<long>(hi));
}

void Abq_WriteNodalForces(int32_t loadSet, uint8_t* pending)
{
    KeywordState k;
    EachLoad(loadSet, [&](int32_t id, const LoadRecord& r) {
        if (r.kind != LOAD_FORCE && r.kind != LOAD_MOMENT) return true;
        NodeRecord n;
        if (!ReadLoadNode(r.entity, &n) || !FiniteLoad(id, loadSet, r)) return true;
        double v[3];
        bool acts[3];
        OutputComponents(r, n, v, acts);
        const int32_t f = AmpOf(r.function[0]);
        const int32_t dofBase = r.kind == LOAD_FORCE ? 1 : 4;
        auto lines = [&](int32_t loadCase, double factor) {
            bool any = false;
            for (int i = 0; i < 3; ++i)
                if (v[i] != 0 && acts[i] && (loadCase == 0 || !SmallPart(v[i] * factor, v[i]))) any = true;
            if (!any) return;
            *pending = 0;
            if (k.Needs(f, 0, loadCase)) {
                if (loadCase == 0)
                    f ? OutFile_Printf("*CLOAD, AMPLITUDE=AM%s, OP=%s\n", Amp(f), Op(ABQ_KIND_CLOAD))
                      : OutFile_Printf("*CLOAD, OP=%s\n", Op(ABQ_KIND_CLOAD));
                else
                    f ? OutFile_Printf("*CLOAD, AMPLITUDE=AM%s, OP=%s, LOAD CASE = %i\n", Amp(f), Op(ABQ_KIND_CLOAD), loadCase)
                      : OutFile_Printf("*CLOAD, OP=%s, LOAD CASE = %i\n", Op(ABQ_KIND_CLOAD), loadCase);
            }
            for (int i = 0; i < 3; ++i)
                if (v[i] != 0 && acts[i])
                    OutFile_Printf("%5ld,%5i,%10s\n", static_cast<long>(r.entity), dofBase + i,
                                   NodalReal(v[i] * factor));
        };
        if (Frequency()) {
            const double phi = r.value[4] * DEG;
            lines(1, std::cos(phi));
            lines(2, std::sin(phi));
        } else {
            lines(0, 1.0);
        }
        return true;
    });
}

void Abq_WriteNodalHeatFluxes(int32_t loadSet, uint8_t* pending)
{
    KeywordState k;
    EachLoad(loadSet, [&](int32_t id, const LoadRecord& r) {
        if (r.kind != LOAD_NODAL_HEAT_FLUX) return true;
        NodeRecord n;
        if (!ReadLoadNode(r.entity, &n) || !FiniteLoad(id, loadSet, r)) return true;
        *pending = 0;
        const int32_t f = AmpOf(r.function[0]);
        if (k.Needs(f))
            f ? OutFile_Printf("*CFLUX, AMPLITUDE=AM%s, OP=%s\n", Amp(f), Op(ABQ_KIND_CFLUX))
              : OutFile_Printf("*CFLUX, OP=%s\n", Op(ABQ_KIND_CFLUX));
        OutFile_Printf("%5ld,%5i,%10s\n", static_cast<long>(r.entity), 11, LoadReal(r.value[0]));
        return true;
    });
}

void Abq_WriteBodyLoads(const LoadSetRecord& ls, uint8_t* distributedPending)
{
    auto len = [](const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    bool finite = true;
    for (int i = 0; i < 3; ++i)
        finite = finite && std::isfinite(ls.accel[i]) && std::isfinite(ls.rotAccel[i]) &&
                 std::isfinite(ls.rotCenter[i]) && std::isfinite(ls.rotVelocity[i]);
    if (!finite) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_NOT_FINITE_LOAD, 0L, static_cast<long>(ActiveWriterOptions->stepLoadSet));
        return;
    }
    bool setWritten = false;
    if (ls.accelBodyLoad) {
        const double g = len(ls.accel), a = len(ls.rotAccel);
        if (g > 1e-15 || a > 1e-15) {
            Abq_WriteAllElementSet();
            setWritten = true;
            if (*distributedPending) {
                OutFile_Printf("*DLOAD, OP=%s\n", Op(ABQ_KIND_DLOAD));
                *distributedPending = 0;
            }
        }
        if (g > 1e-15)
            OutFile_Printf("%5s,%5s,%10s,%10s,%10s,%10s\n", "E_ALL", "GRAV", LoadReal(g), LoadReal(ls.accel[0] / g),
                           LoadReal(ls.accel[1] / g), LoadReal(ls.accel[2] / g));
        if (a > 1e-15)
            OutFile_Printf("%5s,%5s, %s, %s, %s, %s, %s, %s, %s\n", "E_ALL", "ROTA", LoadReal(a),
                           LoadReal(ls.rotCenter[0]), LoadReal(ls.rotCenter[1]), LoadReal(ls.rotCenter[2]),
                           LoadReal(ls.rotAccel[0] / a), LoadReal(ls.rotAccel[1] / a), LoadReal(ls.rotAccel[2] / a));
    }
    if (ls.velocityBodyLoad) {
        const double l = len(ls.rotVelocity);
        if (*distributedPending) {
            if (!setWritten) Abq_WriteAllElementSet();
            OutFile_Printf("*DLOAD, OP=%s\n", Op(ABQ_KIND_DLOAD));
            *distributedPending = 0;
        }
        const double w = (TWO_PI * l) * (TWO_PI * l);
        const double d = l > 0 ? l : 1.0;
        OutFile_Printf("%5s,%5s, %s, %s, %s, %s, %s, %s, %s\n", "E_ALL", "CENTRIF", LoadReal(w),
                       LoadReal(ls.rotCenter[0]), LoadReal(ls.rotCenter[1]), LoadReal(ls.rotCenter[2]),
                       LoadReal(ls.rotVelocity[0] / d), LoadReal(ls.rotVelocity[1] / d),
                       LoadReal(ls.rotVelocity[2] / d));
    }
}

void Abq_WritePrescribedMotion(int32_t loadSet, uint8_t* pending)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    struct Accumulated {
        double value[6] = {0, 0, 0, 0, 0, 0};
        int32_t function[6] = {0, 0, 0, 0, 0, 0};
        bool held[6] = {false, false, false, false, false, false};  // a freedom the load acts on
        double phase = 0;
    };
    // One table per motion kind (displacement, velocity, acceleration), by node.
    std::map<int32_t, Accumulated> kinds[3];
    EachLoad(loadSet, [&](int32_t id, const LoadRecord& r) {
        if (r.kind < LOAD_DISPLACEMENT || r.kind > LOAD_ROT_ACCELERATION) return true;
        NodeRecord n;
        if (!ReadLoadNode(r.entity, &n) || !FiniteLoad(id, loadSet, r)) return true;
        *pending = 0;
        double v[3];
        bool acts[3];
        OutputComponents(r, n, v, acts);
        // The freedoms of the node's output axes that the load's own set components reach: one of
        // them whose value is 0 is held there (a prescribed motion acts without a constraint).
        bool held[3];
        Deck_LoadAxesInSystem(r, n.outCsys, held);
        const int32_t kind = (r.kind - 3) / 2;
        const bool rotational = r.kind % 2 == 0;
        Accumulated& a = kinds[kind][r.entity];
        for (int i = 0; i < 3; ++i) {
            if (!acts[i]) continue;
            const int32_t d = rotational ? i + 3 : i;
            a.value[d] += v[i];
            a.held[d] = a.held[d] || held[i];
            if (r.function[0] != 0) {
                if (a.function[d] != 0 && a.function[d] != r.function[0])
                    Msg_Print(MSGF_ERROR, MSG_MULTIPLE_FUNCTIONS, static_cast<long>(r.entity), d + 1);
                a.function[d] = r.function[0];
            }
            if (Frequency() && r.value[4] != 0) {
                if (std::fabs(a.phase) > 0.001 && std::fabs(r.value[4]) > 1e-15 &&
                    std::fabs(a.phase - r.value[4]) >= 0.01)
                    Msg_Print(MSGF_ERROR, MSG_MULTIPLE_PHASES, static_cast<long>(r.entity), d + 1);
                a.phase = r.value[4];
            }
        }
        return true;
    });
    static const char* const TYPE[3] = {"DISPLACEMENT", "VELOCITY", "ACCELERATION"};
    for (int32_t kind = 0; kind < 3; ++kind) {
        if (kind == 2 && o->analysisType == ATYPE_STATIC && !kinds[2].empty()) {
            Msg_Print(MSGF_ERROR, MSG_STATIC_ACCELERATION);
            continue;
        }
        KeywordState k;
        for (const auto& entry : kinds[kind]) {
            // named copies: a lambda may not capture structured bindings in every compiler we build with
            const auto node = entry.first;
            const auto& a = entry.second;
            auto lines = [&](int32_t loadCase, double factor) {
                for (int32_t d = 0; d < 6; ++d) {
                    if (!(std::fabs(a.value[d]) > 1e-15) && !a.held[d]) continue;
                    const int32_t f = AmpOf(a.function[d]);
                    if (k.Needs(f, 0, loadCase)) {
                        if (loadCase == 0)
                            f ? OutFile_Printf("*BOUNDARY, TYPE=%s, AMPLITUDE=AM%s, OP=%s\n", TYPE[kind], Amp(f),
                                               ConstraintOp())
                              : OutFile_Printf("*BOUNDARY, TYPE=%s, OP=%s\n", TYPE[kind], ConstraintOp());
                        else
                            f ? OutFile_Printf("*BOUNDARY, TYPE=%s, AMPLITUDE=AM%s, OP=%s, LOAD CASE=%i\n", TYPE[kind],
                                               Amp(f), ConstraintOp(), loadCase)
                              : OutFile_Printf("*BOUNDARY, TYPE=%s, OP=%s, LOAD CASE=%i\n", TYPE[kind], ConstraintOp(),
                                               loadCase);
                    }
                    OutFile_Printf("%5ld,%5i,    ,%10s\n", static_cast<long>(node), d + 1,
                                   NodalReal(a.value[d] * factor));
                }
            };
            if (Frequency()) {
                lines(1, std::cos(a.phase * DEG));
                lines(2, std::sin(a.phase * DEG));
            } else {
                lines(0, 1.0);
            }
        }
    }
}

void Abq_WriteNodalTemperatures(int32_t loadSet, uint8_t* pending)
{
    KeywordState k;
    for (int32_t id : Db_Ids(DBT_NODAL_TEMP, loadSet)) {
        TemperatureRecord t;
        int32_t at = id;
        if (!Db_Read(at, &t, loadSet)) continue;
        if (!std::isfinite(t.temperature)) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NOT_FINITE_TEMPERATURE, static_cast<long>(id), static_cast<long>(loadSet));
            continue;
        }
        const int32_t f = AmpOf(t.function);
        if (Heat()) {
            *pending = 0;
            if (k.Needs(f))
                f ? OutFile_Printf("*BOUNDARY, AMPLITUDE=AM%s, OP=%s\n", Amp(f), ConstraintOp())
                  : OutFile_Printf("*BOUNDARY, OP=%s\n", ConstraintOp());
            OutFile_Printf("%5ld,%5i,   ,%10s\n", static_cast<long>(id), 11, LoadReal(t.temperature));
        } else {
            ActiveWriterOptions->stepTemperatures = 1;
            if (k.Needs(f))
                f ? OutFile_Printf("*TEMPERATURE, AMPLITUDE=AM%s, OP=%s\n", Amp(f), Op(ABQ_KIND_TEMPERATURE))
                  : OutFile_Printf("*TEMPERATURE, OP=%s\n", Op(ABQ_KIND_TEMPERATURE));
            OutFile_Printf("%5ld,%10s\n", static_cast<long>(id), LoadReal(t.temperature));
        }
    }
    // A step's temperatures have no default: the nodes the set gives none take its default.
    LoadSetRecord ls{};
    if (!Heat() && Db_Read(loadSet, &ls) && ls.thermalBodyLoad != 0 && std::isfinite(ls.defaultTemperature)) {
        for (int32_t id : Db_Ids(DBT_NODE)) {
            if (Db_RecordExists(DBT_NODAL_TEMP, loadSet, id)) continue;
            ActiveWriterOptions->stepTemperatures = 1;
            if (k.Needs(0)) OutFile_Printf("*TEMPERATURE, OP=%s\n", Op(ABQ_KIND_TEMPERATURE));
            OutFile_Printf("%5ld,%10s\n", static_cast<long>(id), LoadReal(ls.defaultTemperature));
        }
        Deck_NoteDefaultTemperatureAtNodes(loadSet);
    }
    Deck_NameUnwrittenElementTemperatures(loadSet, "not written (*TEMPERATURE holds nodal temperatures)");
}

void Abq_WriteDistributedLoads(int32_t loadSet, uint8_t* pending)
{
    KeywordState k;
    const char* elementName = Shell_EntityTypeName(DBT_ELEMENT);
    EachLoad(loadSet, [&](int32_t id, const LoadRecord& r) {
        if (r.kind != LOAD_DISTRIBUTED && r.kind != LOAD_PRESSURE) return true;
        ElementRecord e;
        if (!Abq_ReadElement(r.entity, &e) || !FiniteLoad(id, loadSet, r)) return true;
        *pending = 0;
        const long el = r.entity;
        const int32_t f = AmpOf(r.function[0]);
        auto keyword = [&](int32_t loadCase) {
            if (!k.Needs(f, r.kind, loadCase)) return;
            if (f) OutFile_Printf("*DLOAD, AMPLITUDE=AM%s, OP=%s", Amp(f), Op(ABQ_KIND_DLOAD));
            else OutFile_Printf("*DLOAD, OP=%s", Op(ABQ_KIND_DLOAD));
            if (loadCase != 0) OutFile_Printf(", LOAD CASE = %i", loadCase);
            OutFile_Printf("\n");
        };
        // Writes one value through write(x) per load case.
        auto cases = [&](double x, const std::function<void(double)>& write) {
            if (!Frequency()) {
                keyword(0);
                write(x);
                return;
            }
            const double phi = r.value[4] * DEG;
            const double parts[2] = {x * std::cos(phi), x * std::sin(phi)};
            for (int c = 0; c < 2; ++c) {
                if (SmallPart(parts[c], x)) continue;
                keyword(c + 1);
                write(parts[c]);
            }
        };
        if (r.kind == LOAD_PRESSURE) {
            double x = r.value[0];
            if (r.option[0] != 0) {
                Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, el);
                const int32_t face = LoadRec_Face(r);
                int32_t count = (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6) ? 3 : 4;
                if (FaceTopology(e.topology) && face > 2) count = 2;
                double sum = 0;
                for (int32_t c = 0; c < count; ++c) sum += r.value[c];
                x = sum / count;
            }
            if (!(std::fabs(x) >= 1e-15)) return true;
            const int32_t face = LoadRec_Face(r);
            if (FaceTopology(e.topology)) {
                if (face == 1 || face == 2) {
                    if (PlaneType(e.elemType)) {
                        Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face), elementName, el);
                        return true;
                    }
                    cases(x,
                          [&](double p) { OutFile_Printf("%5ld,%5s,%10s\n", el, "P", LoadReal(face == 1 ? p : -p)); });
                } else {
                    if (!PlaneType(e.elemType)) {
                        Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face), elementName, el);
                        return true;
                    }
                    cases(x, [&](double p) { OutFile_Printf("%5ld,%s%-4i,%10s\n", el, "P", face - 2, LoadReal(p)); });
                }
            } else {
                cases(x, [&](double p) { OutFile_Printf("%5ld,%s%-4i,%10s\n", el, "P", face, LoadReal(p)); });
            }
            return true;
        }
        // Beam line load.
        if (e.elemType != 2 && e.elemType != 3 && e.elemType != 5) {
            Msg_Print(MSGF_ERROR, MSG_DISTRIBUTED_UNSUPPORTED, el);
            return true;
        }
        double x = r.value[0];
        if (std::fabs(r.value[0] - r.value[1]) > 1e-15) {
            Msg_Print(MSGF_ERROR, MSG_NOT_UNIFORM, el);
            x = (r.value[0] + r.value[1]) / 2;
        }
        if (!(std::fabs(x) >= 1e-15)) return true;
        const char* label = nullptr;
        switch (LoadRec_DirCode(r)) {
        case 1: Msg_Print(MSGF_ERROR, MSG_LOCAL_X, el); return true;
        case 2:
            if (TwoDLoads()) {
                Msg_Print(MSGF_ERROR, MSG_2D_LOCAL_Y, el);
                return true;
            }
            label = "P1";
            break;
        case 3: label = "P2"; break;
        case 4: label = "PX"; break;
        case 5: label = "PY"; break;
        case 6:
            if (TwoDLoads()) {
                Msg_Print(MSGF_ERROR, MSG_2D_GLOBAL_Z, el);
                return true;
            }
            label = "PZ";
            break;
        default:
            // Never the label of another load: a load without a direction is not written.
            Msg_Print(MSGF_ERROR, ABQ_MSG_BAD_DIRECTION, el, static_cast<long>(LoadRec_DirCode(r)));
            return true;
        }
        cases(x, [&](double p) { OutFile_Printf("%5ld, %s, %10s\n", el, label, LoadReal(p)); });
        return true;
    });
}

void Abq_WriteHeatLoads(int32_t loadSet, uint8_t* fluxPending, uint8_t* filmPending, uint8_t* radiationPending)
{
    KeywordState k;
    const char* elementName = Shell_EntityTypeName(DBT_ELEMENT);
    EachLoad(loadSet, [&](int32_t id, const LoadRecord& r) {
        if (r.kind < LOAD_ELEM_HEAT_FLUX || r.kind > LOAD_ELEM_HEAT_GEN) return true;
        ElementRecord e;
        if (!Abq_ReadElement(r.entity, &e) || !FiniteLoad(id, loadSet, r)) return true;
        const long el = r.entity;
        long n = LoadRec_Face(r);
        if (r.kind != LOAD_ELEM_HEAT_GEN && FaceTopology(e.topology)) {
            if (PlaneType(e.elemType)) {
                n = LoadRec_Face(r) - 2;
            } else {
                Msg_Print(MSGF_ERROR, MSG_HEAT_FACE, static_cast<long>(LoadRec_Face(r)), elementName, el);
                return true;
            }
        }
        const int32_t f1 = AmpOf(r.function[0]);
        switch (r.kind) {
        case LOAD_ELEM_HEAT_FLUX:
        case LOAD_ELEM_HEAT_GEN:
            *fluxPending = 0;
            if (k.Needs(f1, 44))
                f1 ? OutFile_Printf("*DFLUX, AMPLITUDE=AM%s, OP=%s\n", Amp(f1), Op(ABQ_KIND_DFLUX))
                   : OutFile_Printf("*DFLUX, OP=%s\n", Op(ABQ_KIND_DFLUX));
            if (r.kind == LOAD_ELEM_HEAT_FLUX) OutFile_Printf("%5ld,%1s%-4ld,%10s\n", el, "S", n, LoadReal(r.value[0]));
            else OutFile_Printf("%5ld,%2s,%10s\n", el, "BF", LoadReal(r.value[0]));
            break;
        case LOAD_CONVECTION: {
            *filmPending = 0;
            const int32_t f3 = AmpOf(r.function[2]);
            if (k.Needs(f1, 45, 0, f3)) {
                if (f1 == 0 && f3 == 0) OutFile_Printf("*FILM, OP=%s\n", Op(ABQ_KIND_FILM));
                else if (f3 == 0) OutFile_Printf("*FILM, FILM AMPLITUDE=AM%s, OP=%s\n", Amp(f1), Op(ABQ_KIND_FILM));
                else if (f1 != 0)
                    OutFile_Printf("*FILM, FILM AMPLITUDE=AM%s, AMPLITUDE=AM%s, OP=%s\n",
                                   Abq_EntityName(DBT_FUNCTION, f1, 0), Abq_EntityName(DBT_FUNCTION, f3, 1), Op(ABQ_KIND_FILM));
                else OutFile_Printf("*FILM, AMPLITUDE=AM%s, OP=%s\n", Amp(f3), Op(ABQ_KIND_FILM));
            }
            OutFile_Printf("%5ld,%s%-4ld,%10s,%10s\n", el, "F", n, LoadReal(r.value[2]), LoadReal(r.value[0]));
            break;
        }
        case LOAD_RADIATION: {
            LoadSetRecord ls;
            int32_t at = loadSet;
            if (!Db_Read(at, &ls)) return true;
            *radiationPending = 0;
            // The deck's ZERO is the absolute zero on the model's temperature scale.
            const double zero = -ls.absoluteOffset;
            if (k.Needs(f1, 46))
                f1 ? OutFile_Printf("*RADIATE, ZERO=%8s, AMPLITUDE=AM%s, OP=%s\n", Abq_RealW(zero, 8, 4), Amp(f1), Op(ABQ_KIND_RADIATE))
                   : OutFile_Printf("*RADIATE, ZERO=%8s, OP=%s\n", Abq_RealW(zero, 8, 4), Op(ABQ_KIND_RADIATE));
            // The emissivity itself: the constant goes on *PHYSICAL CONSTANTS.
            OutFile_Printf("%5ld,%s%-4ld,%10s,%12s\n", el, "R", n, LoadReal(r.value[2]), Abq_RealW(r.value[0], 12, 8));
            break;
        }
        default: break;
        }
        return true;
    });
}

// The step loads of a deck: *CLOAD (forces and moments), *DLOAD (pressures, distributed beam loads
// and the body loads GRAV, CENTRIFUGAL and ROTARY ACCELERATION of the load set), *CFLUX, *DFLUX,
// *FILM and *RADIATE (heat loads with their values), *INITIAL CONDITIONS (temperatures and
// velocities), *SYSTEM (the local system of the following *NODE lines) and *PHYSICAL CONSTANTS.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "interfaces/abaqus/abq_read_internal.h"
#include "loads/loads/load_store.h"

namespace {

constexpr double ABQ_PI = 3.14159265358979323846;

// A load whose csys is set holds its value in that system's components; it is stored global.
bool Store(LoadRecord* l)
{
    AbqInputReader* r = Abq_Reader();
    if (!Abq_MakeStepLoadSet()) return false;
    if (!Load_StoreRecord(r->stepLoadSet, -1, l, l->csys != 0)) {
        r->goOn = 0;
        return false;
    }
    return true;
}

// A body load of *DLOAD: the step's load set takes it once per line.
bool BodyLoad(const char* label, double value)
{
    AbqInputReader* r = Abq_Reader();
    if (!Abq_MakeStepLoadSet()) return false;
    LoadSetRecord s;
    int32_t key = r->stepLoadSet;
    if (!Db_Read(key, &s)) {
        r->goOn = 0;
        return false;
    }
    double c[6];
    for (int32_t k = 0; k < 6; ++k) c[k] = Abq_FieldReal(3 + k, 0.0);
    // A load set holds one body load of each kind, on every element: a line on some of the elements,
    // or one after another of its kind in the step, is not kept as the deck gives it.
    const double* before = Abq_ParamIs(label, "GRAV") ? s.accel : Abq_ParamIs(label, "CENTRI") ? s.rotVelocity : s.rotAccel;
    const bool again = before[0] != 0 || before[1] != 0 || before[2] != 0;
    std::vector<int32_t> targets;
    int32_t single = 0;
    const bool numbered = Abq_FieldIsInt(0, &single);
    if (numbered) targets.push_back(single);
    else Abq_SetMembers(ABQ_NAMES_ELSET, Abq_Field(0), &targets);
    const int32_t every = Db_CountRecords(DBT_ELEMENT, SET_MAIN);
    if (again || static_cast<int32_t>(targets.size()) < every) {
        const char* kind = Abq_ParamIs(label, "GRAV") ? "GRAV" : Abq_ParamIs(label, "CENTRI") ? "CENTRIF" : "ROTA";
        ++r->bodyLoadsMerged[kind];
    }
    if (Abq_ParamIs(label, "GRAV")) {
        s.accelBodyLoad = 1;
        for (int32_t k = 0; k < 3; ++k) s.accel[k] = value * c[k];
    } else if (Abq_ParamIs(label, "CENTRI")) {
        s.velocityBodyLoad = 1;
        const double w = std::sqrt(std::fabs(value)) * 0.5 / ABQ_PI;
        for (int32_t k = 0; k < 3; ++k) {
            s.rotCenter[k] = c[k];
            s.rotVelocity[k] = w * c[3 + k];
        }
    } else {
        s.velocityBodyLoad = 1;
        for (int32_t k = 0; k < 3; ++k) {
            s.rotCenter[k] = c[k];
            s.rotAccel[k] = value * c[3 + k];
        }
    }
    key = r->stepLoadSet;
    if (!Db_Write(key, &s)) {
        r->goOn = 0;
        return false;
    }
    return true;
}

bool IsBodyLoad(const char* label)
{
    return Abq_ParamIs(label, "GRAV") || Abq_ParamIs(label, "CENTRI") || Abq_ParamIs(label, "ROTA");
}

// The face of a labelled element load (P2, S3, F4, R1, FNEG ...): the number after the letter,
// raised by 2 on planar elements (their faces 1 and 2 are the plate's sides); without a number the
// positive side (face 1), or the negative one (face 2) for a label ending in NEG.
int32_t LabelFace(const char* label, const ElementRecord& e)
{
    const char* p = label;
    while (*p && !(*p >= '0' && *p <= '9')) ++p;
    if (*p == '\0') return std::strstr(label, "NEG") ? 2 : 1;
    int32_t face = std::atoi(p);
    if (face < 1) face = 1;
    if (e.topology >= TOPO_TRIA3 && e.topology <= TOPO_QUAD8) face += 2;
    return face > 255 ? 255 : face;
}

// One element of an element load line; false ends the reading.
bool ElementLoad(int32_t elementId, int32_t kind, int32_t amplitude, const char* label)
{
    ElementRecord e;
    if (!Abq_ReadElementRecord(elementId, &e)) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_MISSING_ENTITY, Shell_EntityTypeName(DBT_ELEMENT), 1L * elementId, "Load");
        return true;
    }
    LoadRecord l;
    Ent_InitRecord(DBT_LOAD, &l);
    l.entity = elementId;
    l.function[0] = amplitude;
    const double value = Abq_FieldReal(2, 1.0);
    if (kind == LOAD_PRESSURE) {
        const char* p = std::strchr(label, 'P');
        // A uniform pressure on a face or side (P, P2, PNEG) or a line load (P1, PX); other labels
        // (given at nodes, by a subroutine, tractions ...) are no load the model holds: named.
        bool uniform = p == label;  // HP2 (hydrostatic) and the like are no uniform pressure
        for (const char* c = p ? p + 1 : ""; *c && uniform; ++c)
            if (!(*c >= '0' && *c <= '9')) uniform = false;
        if (p && (std::strcmp(p, "PNEG") == 0 || std::strcmp(p, "PPOS") == 0)) uniform = true;
        if (p && (e.topology == TOPO_LINE2 || e.topology == TOPO_LINE3))
            uniform = p[1] != '\0' && p[2] == '\0';
        if (!uniform) {
            ++Abq_Reader()->unreadLoadLabels[label];
            return true;
        }
        if (e.topology == TOPO_LINE2 || e.topology == TOPO_LINE3) {
            static const char DIRECTIONS[] = "12XYZ";
            const char* d = p[1] ? std::strchr(DIRECTIONS, p[1]) : nullptr;
            if (d == nullptr) {
                ++Abq_Reader()->unreadLoadLabels[label];
                return true;
            }
            l.kind = LOAD_DISTRIBUTED;
            LoadRec_SetDirCode(l, static_cast<int32_t>(d - DIRECTIONS) + 2);
            l.value[0] = l.value[1] = value;
        } else {
            l.kind = LOAD_PRESSURE;
            LoadRec_SetFace(l, LabelFace(p, e));
            l.value[0] = value;
        }
        return Store(&l);
    }
    // A heat load on a face (S2, F3, R1, FNEG, BF for a body flux) keeps its values as the load
    // kinds hold them; a label of another form (cavity radiation R3CR, a subroutine's F2NU, ...)
    // means what no load of the model holds: named.
    {
        const char* rest = label + (label[0] ? 1 : 0);
        while (*rest >= '0' && *rest <= '9') ++rest;
        const bool plain = *rest == '\0' || std::strcmp(rest, "NEG") == 0 || std::strcmp(rest, "POS") == 0 ||
                           (kind == LOAD_ELEM_HEAT_FLUX && std::strcmp(label, "BF") == 0);
        if (!plain) {
            const char* keyword = kind == LOAD_RADIATION ? "*RADIATE" : kind == LOAD_CONVECTION ? "*FILM" : "*DFLUX";
            ++Abq_Reader()->unreadHeatLabels[std::string(keyword) + "\t" + label];
            return true;
        }
    }
    l.kind = kind;
    LoadRec_SetFace(l, LabelFace(label, e));
    if (kind == LOAD_ELEM_HEAT_FLUX) {
        l.value[0] = value;              // flux
        if (Abq_ParamIs(label, "BF")) {  // a body flux is heat generated in the element
            l.kind = LOAD_ELEM_HEAT_GEN;
            LoadRec_SetFace(l, 0);
        }
    } else {  // *FILM: sink, film coefficient; *RADIATE: sink, emissivity
        l.value[0] = Abq_FieldReal(3, 0.0);
        l.value[2] = Abq_FieldReal(2, 0.0);
    }
    return Store(&l);
}

// One node of a nodal load line; false ends the reading.
bool NodeLoad(int32_t nodeId, int32_t kind, int32_t amplitude)
{
    NodeRecord n;
    if (!Abq_ReadNodeRecord(nodeId, &n)) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_MISSING_ENTITY, Shell_EntityTypeName(DBT_NODE), 1L * nodeId, "Load");
        return true;
    }
    LoadRecord l;
    Ent_InitRecord(DBT_LOAD, &l);
    l.entity = nodeId;
    l.function[0] = amplitude;
    const double value = Abq_FieldReal(2, 1.0);
    if (kind == LOAD_NODAL_HEAT_FLUX) {
        l.kind = LOAD_NODAL_HEAT_FLUX;
        LoadRec_SetComponent(l, 0, true);
        l.value[0] = value;
        return Store(&l);
    }
    const int32_t dof = Abq_FieldInt(1, 0);
    if (dof < 1 || dof > 6) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_DOF_UNSUPPORTED, 1L * dof);
        return true;
    }
    const int32_t axis = (dof - 1) % 3;
    l.kind =
        kind == LOAD_FORCE ? (dof <= 3 ? LOAD_FORCE : LOAD_MOMENT) : (dof <= 3 ? LOAD_VELOCITY : LOAD_ROT_VELOCITY);
    LoadRec_SetComponent(l, axis, true);
    l.value[axis] = value;
    // A force's freedom follows the node's *TRANSFORM; the system its coordinates were given in
    // (*SYSTEM) turns no freedom. Initial velocities are global, as the writer gives them.
    if (kind == LOAD_FORCE) l.csys = Abq_NodeFreedomCsys(n);
    return Store(&l);
}

}  // namespace

bool Abq_ReadLoads(int32_t pass, int32_t loadKind)
{
    AbqInputReader* r = Abq_Reader();
    int32_t amplitude = 0;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        if (Abq_ParamIs(Abq_Field(i), "AM")) {
            amplitude = Abq_FindName(ABQ_NAMES_AMPLITUDE, Abq_ParamValue(Abq_Field(i)));
            if (amplitude < 0) amplitude = 0;
        } else if (Abq_ParamIs(Abq_Field(i), "TIMEDELAY") && pass == 1) {
            // The loads are kept on their amplitude as it is, not shifted by the delay.
            ++r->keywordSkips[std::string(Abq_Field(0)) + ", TIME DELAY"];
        }
    }
    const bool nodal = loadKind == LOAD_FORCE || loadKind == LOAD_VELOCITY || loadKind == LOAD_NODAL_HEAT_FLUX;
    // OP=NEW without lines removes the loads before it; else a load keyword without lines lost them.
    bool opNew = false;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "OP") && Abq_ParamIs(Abq_ParamValue(Abq_Field(i)), "NEW")) opNew = true;
    int32_t got;
    bool any = false;
    while (r->goOn && (got = Abq_NextDataLine()) > 0) {
        any = true;
        Abq_DataColumns({5, 5, 10, 10, 10, 10, 10, 10, 10});
        // A nodal line's freedom and value, an element line's values after its label.
        if (nodal ? Abq_LineHoldsNoNumber(1, 2) : Abq_LineHoldsNoNumber(2, 8)) continue;
        // A nodal line holds its node, freedom and value: more is a line run into it (its line
        // end lost), whose values would be dropped unseen.
        if (nodal && r->freeFormat) {
            int32_t given = Abq_FieldCount();
            while (given > 0 && Abq_Field(given - 1)[0] == '\0') --given;
            if (given > 3) {
                Abq_NoteDamagedLine("Line(s) Skipped: a Nodal Load Line Holds More than its Node, Freedom and Value");
                continue;
            }
        }
        char label[FLD_FIELD_CHARS];
        std::snprintf(label, sizeof label, "%s", Abq_Field(1));
        if (loadKind == LOAD_PRESSURE && IsBodyLoad(label)) {
            // Body loads name a set or an element; they are taken once, in the pass that reads sets.
            int32_t id = 0;
            const bool numbered = Abq_FieldIsInt(0, &id);
            if (numbered == (pass < 2)) {
                if (!BodyLoad(label, Abq_FieldReal(2, 1.0))) return false;
            } else if (pass < 2) {
                r->passCount = 3;
                r->loadsOnSets = 1;
            }
            continue;
        }
        std::vector<int32_t> ids;
        if (!Abq_LineTargets(pass, nodal ? ABQ_NAMES_NSET : ABQ_NAMES_ELSET, &r->loadsOnSets, &ids)) continue;
        for (const int32_t id : ids) {
            const bool ok = nodal ? NodeLoad(id, loadKind, amplitude) : ElementLoad(id, loadKind, amplitude, label);
            if (!ok) return false;
        }
    }
    if (!any && !opNew && (loadKind == LOAD_FORCE || loadKind == LOAD_PRESSURE)) Abq_NoteDamagedLine(ABQ_LOAD_NO_LINES);
    return r->goOn != 0;
}

void Abq_ReadInitialConditions(int32_t pass)
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (!Abq_ParamIs(f, "TYP")) continue;
        const char* v = Abq_ParamValue(f);
        if (Abq_ParamIs(v, "TEM")) Abq_ReadTemperature(pass);
        else if (Abq_ParamIs(v, "VEL") && std::strstr(v, "ROT") == nullptr) Abq_ReadLoads(pass, LOAD_VELOCITY);
        else if (pass == 1) ++Abq_Reader()->keywordSkips[std::string("*INITIALCONDITIONS, TYPE=") + v];
        return;
    }
    if (pass == 1) ++Abq_Reader()->keywordSkips["*INITIALCONDITIONS"];
}

bool Abq_ReadSystem()
{
    AbqInputReader* r = Abq_Reader();
    if (Abq_NextDataLine() <= 0) {
        r->systemCsys = 0;
        return true;
    }
    Abq_DataColumns({10, 10, 10, 10, 10, 10});
    double p[9];
    for (int32_t k = 0; k < 6; ++k) p[k] = Abq_FieldReal(k, 0.0);
    if (std::sqrt(p[3] * p[3] + p[4] * p[4] + p[5] * p[5]) < 1e-15) {
        p[3] = 1.0;
        p[4] = p[5] = 0.0;
    }
    p[6] = 0.0;
    p[7] = 1.0;
    p[8] = 0.0;
    if (Abq_NextDataLine() > 0) {
        Abq_DataColumns({10, 10, 10});
        for (int32_t k = 0; k < 3; ++k) p[6 + k] = Abq_FieldReal(k, 0.0);
    }
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    c.kind = 0;
    Abq_DefineCsys(1, p, &c);
    double o = 0.0, a = 0.0;
    for (int32_t k = 0; k < 3; ++k) {
        o += c.origin[k] * c.origin[k];
        a += c.angles[k] * c.angles[k];
    }
    if (std::sqrt(o) < 1e-8 && std::sqrt(a) < 1e-8) {
        r->systemCsys = 0;
        return true;
    }
    int32_t id = r->nextCsysId;
    if (Id_IsNone(id) || !Db_Write(id, &c)) {
        r->goOn = 0;
        return false;
    }
    r->systemCsys = id;
    r->nextCsysId = id + 1;
    ++r->csysCount;
    return true;
}

// *PHYSICAL CONSTANTS: the absolute zero and the Stefan-Boltzmann constant, which radiation needs.
void Abq_ReadPhysicalConstants()
{
    AbqInputReader* r = Abq_Reader();
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        const bool zero = Abq_ParamIs(f, "ABSOLUTEZ"), constant = Abq_ParamIs(f, "STEFANB");
        if (!zero && !constant) continue;
        double v = 0.0;
        if (!Fld_ParseReal(Abq_ParamValue(f), 0.0, &v) || !std::isfinite(v)) {
            Abq_PrintError("*PHYSICAL CONSTANTS: %s Is No Number. The Constant Is Not Read.", f);
            continue;
        }
        (zero ? r->absoluteZero : r->stefanBoltzmann) = v;
        r->physicalConstantsRead = 1;
    }
}

// The load sets the steps made keep the constants as their own (the offset of their temperatures
// from the absolute zero, and the Stefan-Boltzmann constant).
void Abq_KeepPhysicalConstants()
{
    AbqInputReader* r = Abq_Reader();
    if (!r->physicalConstantsRead) return;
    for (const auto& [step, sets] : r->stepSets) {
        LoadSetRecord s;
        int32_t at = sets[0];
        if (sets[0] <= 0 || !Db_Read(at, &s)) continue;
        s.absoluteOffset = -r->absoluteZero;
        s.stefanBoltzmann = r->stefanBoltzmann;
        at = sets[0];
        Db_Write(at, &s);
    }
}

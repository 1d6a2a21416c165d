// One model that holds every kind of value a user gives (bars standing off their nodes, one by
// other offsets at its two ends, a point mass off its node, a material whose G is not E/2(1+nu) and
// one given by G and nu alone, temperatures at nodes, on a plate and by a set's default, enforced
// motions on freedoms the constraint set leaves free and along the azimuth of a cylinder, a node
// held along that azimuth, a second constraint set) through File Export of every format in one
// process and File Import of the same format in another. The two models' values are compared field
// by field: every difference is named in that road's messages, which then end with status 2, or the
// row fails. A deck written with every default after the import selects the sets the model holds.
// Formats without a reader have the export leg alone: what they leave out is named. The COSMIC
// decks of the original and of each model read back whole are solved by NASTRAN-95 and their
// motions compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "entities/materials/matl_constants.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/shared_data.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

// A frame of two bars standing off their nodes (the second by other offsets at its two ends), a
// plate at its end of a material given by G and nu alone and a mass 0.5, -0.25, 1 off the middle
// node; held at the root, at node 9 along the azimuth of a cylinder about a Z axis through
// (250, -50), and otherwise by a second constraint set; pulled at the tip, node 10 moved 0.02 along
// Z and node 9 0.01 along the azimuth in one load set, warm at the nodes, on the plate and by a
// default temperature in another.
const char* const VR_MODEL =
    "material 1 E=210000 G=70000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
    "material 2 G=80000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Shear\"\n"
    "property 1 BAR 1 50 400 300 0 600 title=Bar\n"
    "property 2 MASS 0 0 0 0 0 0 0 0 0.25 title=Mass\n"
    "property 3 PLATE 2 2.0 title=Plate\n"
    "csys 4 cyl 250 -50 0 0 0 0 title=Cylinder\n"
    "node 1 0 0 0\nnode 2 100 0 0\nnode 3 200 0 0\nnode 8 300 0 0\nnode 9 300 100 0 out=4\nnode 10 200 100 0\n"
    "element 1 BAR Line2 1 1 2 orient=0,0,1\nelement 2 BAR Line2 1 2 3 orient=0,0,1\n"
    "element 3 PLATE Quad4 3 3 8 9 10\nelement 4 MASS Point1 2 2\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 9 011000\n"
    "constraintset 2 title=Other\nconstraint 2 1 111111\nconstraint 2 8 001000\n"
    "loadset 1 title=Pulled\nload 1 force 8 100 - 50\nload 1 displacement 10 - - 0.02\n"
    "load 1 displacement 9 - 0.01 - csys=4\n"
    "loadset 2 title=Warm\nload 2 temperature 1 100\nload 2 temperature 2 115\nload 2 temperature 3 130\n"
    "load 2 temperature 8 145\nload 2 temperature 9 160\nload 2 temperature 10 150\n";

// The offsets, the material's E left to G and nu, the default and the plate's temperature, which
// the fixture form does not carry.
std::string VrBuild(const std::string& mod)
{
    return BuildModelFromTextAndEdit(VR_MODEL, mod, [] {
        bool ok = true;
        for (int32_t id : {1, 2}) {
            ElementRecord e{};
            ok = ok && Db_Read(id, &e);
            e.offsetA[1] = 5.0;
            e.offsetB[1] = id == 1 ? 5.0 : 4.0;
            e.offsetB[2] = id == 1 ? 0.0 : -1.0;
            ok = ok && Db_Write(id, &e);
        }
        MaterialRecord m{};
        ok = ok && Db_Read(2, &m);
        m.value[MATL_V_E1] = 0.0;
        ok = ok && Db_Write(2, &m);
        PropertyRecord p{};
        ok = ok && Db_Read(2, &p);
        p.value[8] = 0.5, p.value[9] = -0.25, p.value[10] = 1.0;
        ok = ok && Db_Write(2, &p);
        LoadSetRecord ls{};
        ok = ok && Db_Read(2, &ls);
        ls.defaultTemperature = 20.0;
        ls.thermalBodyLoad = 1;
        ok = ok && Db_Write(2, &ls);
        ElementTemperatureRecord t{};
        t.temperature = 140.0;
        t.phase = -1.0;
        ok = ok && Db_WriteAs(DBT_ELEM_TEMP, 3, &t, 2);
        return ok;
    });
}

// The values of the open model, keyed by what holds them as the model means it: line and plate
// elements by their nodes, a mass by its node, the shear modulus by the elements that use it, a
// constraint by its node as the global axes of the freedoms it holds.
using VrSummary = std::map<std::string, std::vector<double>>;

std::string VrNodes(const ElementRecord& e)
{
    std::string at;
    for (int32_t n : e.node)
        if (n != 0) at += " " + std::to_string(n);
    return at;
}

VrSummary VrSummaryOpen()
{
    VrSummary out;
    // The load and constraint sets in order (a format may renumber them).
    std::vector<int32_t> loadSets, constraintSets;
    for (int32_t id : Db_Ids(DBT_LOAD_SET)) loadSets.push_back(id);
    // A constraint set that holds what an earlier one holds (a format that gives each case or step
    // its own copy) is that set.
    std::vector<std::map<int32_t, std::vector<uint8_t>>> held;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_SET)) {
        std::map<int32_t, std::vector<uint8_t>> content;
        for (int32_t node : Db_Ids(DBT_CONSTRAINT, id)) {
            NodalConstraintRecord c{};
            if (Db_Read(node, &c, id)) content[node] = std::vector<uint8_t>(c.dof, c.dof + 6);
        }
        if (std::find(held.begin(), held.end(), content) != held.end()) continue;
        held.push_back(content);
        constraintSets.push_back(id);
    }
    for (size_t k = 0; k < loadSets.size(); ++k) {
        LoadSetRecord ls{};
        if (Db_Read(loadSets[k], &ls) && ls.thermalBodyLoad != 0)
            out["default temperature in set " + std::to_string(k + 1)] = {ls.defaultTemperature};
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        PropertyRecord p{};
        if (!Db_Read(id, &e) || !Db_Read(e.property, &p)) continue;
        const std::string at = VrNodes(e);
        const int32_t type = e.elemType & 0xFF;
        if (type == ELEM_BAR || type == ELEM_BEAM) {
            out["offsets of element at" + at] = {e.offsetA[0], e.offsetA[1], e.offsetA[2],
                                                 e.offsetB[0], e.offsetB[1], e.offsetB[2]};
            out["section of element at" + at] = {p.value[0], p.value[1], p.value[2], p.value[4]};
        } else if (type == ELEM_MASS) {
            double off[3] = {p.value[8], p.value[9], p.value[10]};
            if (p.csys != 0) Csys_NodeVectorToGlobal(p.csys, e.node[0], off);
            out["mass at" + at] = {p.value[7]};
            out["mass offset at" + at] = {off[0], off[1], off[2]};
        } else if (type == ELEM_PLATE) {
            out["plate at" + at] = {p.value[0]};
        }
        MaterialRecord m{};
        if (type != ELEM_MASS && p.material > 0 && Db_Read(p.material, &m)) {
            // Of E, G and nu the one not given follows from the two given.
            double e = m.value[MATL_V_E1], g = m.value[MATL_V_G12];
            if (e == 0.0) e = 2.0 * g * (1.0 + m.value[MATL_V_NU12]);
            if (g == 0.0) g = e / (2.0 * (1.0 + m.value[MATL_V_NU12]));
            out["elasticity of element at" + at] = {e, m.value[MATL_V_NU12]};
            out["shear modulus of element at" + at] = {g};
        }
        for (size_t k = 0; k < loadSets.size(); ++k) {
            TemperatureRecord t{};
            if (Db_ReadAs(DBT_ELEM_TEMP, id, &t, loadSets[k]))
                out["temperature of element at" + at + " in set " + std::to_string(k + 1)] = {t.temperature};
        }
    }
    // The nodes of the elements (a format's own nodes, as for orientations, are not compared).
    std::set<int32_t> corners;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        if (Db_Read(id, &e))
            for (int32_t n : e.node)
                if (n != 0) corners.insert(n);
    }
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n{};
        if (corners.count(id) == 0 || !Db_Read(id, &n)) continue;
        out["node " + std::to_string(id)] = {n.x, n.y, n.z};
        for (size_t k = 0; k < loadSets.size(); ++k) {
            TemperatureRecord t{};
            if (Db_Read(id, &t, loadSets[k]))
                out["temperature of node " + std::to_string(id) + " in set " + std::to_string(k + 1)] = {t.temperature};
        }
        for (size_t k = 0; k < constraintSets.size(); ++k) {
            NodalConstraintRecord c{};
            if (!Db_Read(id, &c, constraintSets[k])) continue;
            // Each held freedom as the global direction of its axis at the node (rotations after).
            std::vector<double>& f =
                out["constraint of node " + std::to_string(id) + " in set " + std::to_string(k + 1)];
            for (int32_t d = 0; d < 6; ++d) {
                if (c.dof[d] == 0) continue;
                double v[3] = {0, 0, 0};
                v[d % 3] = 1.0;
                if (n.outCsys != 0) Csys_NodeVectorToGlobal(n.outCsys, id, v);
                f.push_back(d < 3 ? 0.0 : 1.0);
                f.insert(f.end(), v, v + 3);
            }
        }
    }
    for (size_t k = 0; k < loadSets.size(); ++k)
        for (int32_t id : Db_Ids(DBT_LOAD, loadSets[k])) {
            LoadRecord l{};
            if (!Db_Read(id, &l, loadSets[k])) continue;
            const char* kind = l.kind == LOAD_FORCE          ? "force"
                               : l.kind == LOAD_MOMENT        ? "moment"
                               : l.kind == LOAD_DISPLACEMENT  ? "enforced motion"
                               : l.kind == LOAD_ROTATION      ? "enforced rotation"
                                                              : nullptr;
            if (kind == nullptr) continue;
            // The global vector of the components given (a component not given is none).
            const std::string where = " at node " + std::to_string(l.entity) + " in set " + std::to_string(k + 1);
            std::vector<double>& f = out[std::string(kind) + where];
            if (f.empty()) f = {0, 0, 0};
            for (int32_t d = 0; d < 3; ++d)
                if (l.dir[d] != 0 || l.csys != 0) f[d] += l.value[d];
            if (l.kind != LOAD_DISPLACEMENT && l.kind != LOAD_ROTATION) continue;
            // The axes an enforced motion moves, as global directions: a motion along one axis of a
            // system is not one along the global axes it reaches.
            std::vector<double>& axes = out[std::string(kind) + " axes" + where];
            for (int32_t d = 0; d < 3; ++d) {
                if (l.dir[d] == 0) continue;
                double v[3] = {0, 0, 0};
                v[d] = 1.0;
                if (l.csys != 0) Csys_NodeVectorToGlobal(l.csys, l.entity, v);
                axes.insert(axes.end(), v, v + 3);
            }
        }
    return out;
}

VrSummary VrSummaryOf(const std::string& path)
{
    VrSummary out;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (ModelDirect_Open(path.c_str(), &settings)) out = VrSummaryOpen();
    ModelDirect_Reset();
    Cfb_Reset();
    return out;
}

bool VrNear(const std::vector<double>& a, const std::vector<double>& b, double relative)
{
    if (a.size() != b.size()) return false;
    double scale = 1.0;
    for (double v : a) scale = std::max(scale, std::fabs(v));
    for (size_t k = 0; k < a.size(); ++k)
        if (std::fabs(a[k] - b[k]) > relative * std::max(scale, std::fabs(a[k])) && std::fabs(a[k] - b[k]) > 1e-9)
            return false;
    return true;
}

std::string VrText(const std::vector<double>* v)
{
    if (v == nullptr) return "(none)";
    std::ostringstream s;
    s.precision(10);
    for (double x : *v) s << " " << x;
    return s.str();
}

// Each key that differs, with the two values.
std::map<std::string, std::string> VrDifferences(const VrSummary& before, const VrSummary& after, double relative)
{
    std::map<std::string, std::string> out;
    for (const auto& [key, v] : before) {
        const auto found = after.find(key);
        if (found == after.end() || !VrNear(v, found->second, relative))
            out[key] = "was" + VrText(&v) + ", is" + VrText(found == after.end() ? nullptr : &found->second);
    }
    for (const auto& [key, v] : after)
        if (before.count(key) == 0) out[key] = "was (none), is" + VrText(&v);
    return out;
}

// A named loss of a road: the keys it explains (their start, or their start and end about a *)
// and what the run says of it.
struct VrLoss {
    const char* key;
    const char* said;
    bool note = false;  // the deck means the same: said as a note, the status stays 0
};

struct VrRoad {
    const char* name;
    const char* file;
    std::string exportKeys;  // @F for the file
    std::string importKeys;  // empty: the format has no reader
    double relative;         // the digits its fields hold
    std::vector<VrLoss> losses;
    // The deck's load cases take the loads of one set and the temperatures of another, as the
    // export was asked: temperatures are compared whatever set they come back in.
    bool casesCombineSets = false;
};

// The summary with the temperatures keyed by what they are on alone.
VrSummary VrWithoutTemperatureSets(const VrSummary& in)
{
    VrSummary out;
    for (const auto& [key, v] : in) {
        const size_t at = key.find(" in set ");
        const bool temperature = key.rfind("temperature ", 0) == 0 || key.rfind("default temperature ", 0) == 0;
        out[temperature && at != std::string::npos ? key.substr(0, at) : key] = v;
    }
    return out;
}

bool VrKeyMatches(const std::string& key, const std::string& pattern)
{
    const size_t star = pattern.find('*');
    if (star == std::string::npos) return key.rfind(pattern, 0) == 0;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return key.size() >= head.size() + tail.size() && key.rfind(head, 0) == 0 &&
           key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
}

std::string VrFile(std::string keys, const std::string& file)
{
    for (size_t at = keys.find("@F"); at != std::string::npos; at = keys.find("@F")) keys.replace(at, 2, file);
    return keys;
}

std::vector<VrRoad> VrRoads()
{
    const char* const derivedG = "1 Material(s) with a shear modulus other than E/2(1+nu): written as E and nu";
    const char* const elementTemps = "Elemental Temperatures not supported by Translator.";
    const char* const heldWider = "1 Node(s) held along axes of their Output Coordinate System that are not global ones: "
                                  "every global axis those reach is fixed";
    const char* const otherSet = "Skipping 1 Constraint Set(s), 2 to 2: not written (the file holds the one set of its analysis)";
    const char* const defaultAtNodes = "The default temperature of Load Set 2 written as the temperature of each Node it "
                                       "gives none: the file holds no default";
    const char* const unchosenNodal =
        "Skipping 6 Nodal Temperature(s) of Load Set 2: not written (temperatures not chosen from it)";
    const char* const unchosenElement =
        "Skipping 1 Element Temperature(s) of Load Set 2: not written (temperatures not chosen from it)";
    const char* const unchosenDefault =
        "Skipping the default temperature of Load Set 2: not written (temperatures not chosen from it)";
    return {
        {"NeutralText", "vr.neu", "{~1039}\n@F<OK>\n<@11401>15<OK>\n", "{~1035}\n@F<OK>\n<@11401>0<OK>\n", 1e-9, {}},
        {"NeutralBinary",
         "vr.neu",
         "{~1039}\n@F<OK>\n<@14001><SP><OK>\n",
         "{~1035}\n@F<OK>\n<@11401>0<OK>\n",
         1e-12,
         {}},
        {"Universal",
         "vr.unv",
         "{FTM}<@14021><SP><OK>\n@F<OK>\n<OK>\n",
         "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         1e-6,
         {{"temperature of element", elementTemps}}},
        {"Lumbra",
         "vr.lbn",
         "{FTM}<@14008><SP><OK>\n@F<OK>#OPT(PUSH)\n",
         "{FIM}<@14008><SP><OK>@F<OK>\n<OK>\n<OK>\n",
         1e-7,
         {{"default temperature", defaultAtNodes, true}}},
        {"Abaqus",
         "vr.inp",
         "{FTM}<@14016><SP><OK>\n@F<OK>\n<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n<Esc>\n",
         "{FIM}<@14016><SP><OK>@F<OK>\n",
         1e-7,
         {{"mass offset", "Mass Property 2 not fully translated."},
          {"offsets of element at 2 3", "Skipping offsets at second end of Element 2."},
          {"constraint of node * in set 2", otherSet},
          {"default temperature", defaultAtNodes, true},
          {"temperature of element", "Skipping 1 Element Temperature(s) of Load Set 2: not written"}}},
        {"Nastran",
         "vr.nas",
         "{FTM}<@14001><SP><OK>\n@F<OK>\n<@13002><ON><@19511>1<OK>\n",
         "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n",
         1e-7,
         {{"constraint of node 10",
           "1 freedom(s) with an enforced motion that Constraint Set 1 leaves free are held by its SPC entries",
           true}}},
        // The COSMIC deck of the step-by-step dialogs, its case left without sets: the deck says so,
        // and read back the model is whole, its sets the defaults of the next deck.
        {"CosmicNoSets",
         "vr.inp",
         "{FTM}<@14001><SP><@19000>C<OK>\n@F<OK>\n<OK>\n<@13004><OFF><@13005><OFF><OK>\n<OK>\n",
         "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n",
         1e-7,
         {{"(no value)", "The deck selects no Constraint Set, though the model holds 2: its case has no SPC."},
          {"(no value)", "The deck selects no Load Set, though the model holds 2: its case has no LOAD."}}},
        {"Genesis",
         "vr.dat",
         "{FTM}<@14024><SP><OK>\n@F<OK>\n<OK>\n<OK>\n<OK>\n",
         "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n",
         1e-7,
         {{"constraint of node 10",
           "1 freedom(s) with an enforced motion that Constraint Set 1 leaves free are held by its SPC entries",
           true}}},
        {"Vandor",
         "vr.gfm",
         "{FTM}<@14007><SP><OK>\n@F<OK>\n<OK>\n<@12503><SP><OK>\n",
         "{FIM}<@14007><SP><OK>@F<OK>\n",
         1e-6,
         {{"mass offset",
           "Skipping the offsets of 1 Mass Element(s), 4 to 4: not written (a mass set holds no offset)"},
          {"constraint of node * in set 2", otherSet},
          {"temperature of element", elementTemps}}},
        {"Ansys",
         "vr.ans",
         "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n#DELAY(200)\n#OPT(Y)\n#DELAY(1)\n@F<OK>\n#DELAY(200)\n#OPT(N)\n"
         "#OPT(N)\n#OPT(N)\n#DELAY(1)\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n",
         "{FIM}<@14004><SP><OK><@14002><SP><OK>@F<OK><OK>\n",
         1e-6,
         {{"mass offset", "Skipping Offsets on Mass Element 4."}, {"constraint of node * in set 2", otherSet}}},
        {"Sap4",
         "vr.sap",
         "{FTM}<@14018><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13003><ON><@19509>2<@13006><ON><@19510>1<OK>\n"
         "<@13005><ON><@19508>1<OK>\n<Esc>\n",
         "{FIM}<@14018><SP><OK>@F<OK>\n#OPT(Y)\n<OK>\n<OK>\n",
         1e-5,
         {{"constraint of node 9", heldWider},
          {"constraint of node * in set 2", otherSet},
          {"default temperature", defaultAtNodes, true},
          {"enforced motion axes at node 9",
           "1 Enforced Motion(s) of Boundary Elements of Group 3 along no global axis read along every global axis"},
          {"mass", "Skipping 1 Mass Element(s): a static deck carries masses only as the forces"},
          {"offsets", "Skipping Offsets on Element 1."},
          {"shear modulus", derivedG}},
         true},
        {"Algor",
         "vr",
         "{FTM}<@14006><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13003><ON><@19509>2<@13004><ON><@13006><OFF><OK>\n"
         "<@12503><SP><OK>\n",
         "{FIM}<@14006><SP><OK>@F<OK>#OPT(Y)\n",
         1e-5,
         {{"constraint of node 9", heldWider},
          {"constraint of node * in set 2", otherSet},
          {"default temperature", defaultAtNodes, true},
          {"enforced motion", "Skipping 2 Enforced Displacement(s) and Rotation(s) of Load Set 1: not written"},
          {"mass", "Skipping 1 Mass Element(s): a static deck carries masses only as the forces"},
          {"shear modulus", derivedG}},
         true},
        // The same decks with no temperature set chosen: the warm set's temperatures are named.
        {"Sap4Untempered",
         "vr.sap",
         "{FTM}<@14018><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13006><ON><@19510>1<OK>\n"
         "<@13005><ON><@19508>1<OK>\n<Esc>\n",
         "{FIM}<@14018><SP><OK>@F<OK>\n#OPT(Y)\n<OK>\n<OK>\n",
         1e-5,
         {{"constraint of node 9", heldWider},
          {"constraint of node * in set 2", otherSet},
          {"temperature of node", unchosenNodal},
          {"temperature of element", unchosenElement},
          {"default temperature", unchosenDefault},
          {"enforced motion axes at node 9",
           "1 Enforced Motion(s) of Boundary Elements of Group 3 along no global axis read along every global axis"},
          {"mass", "Skipping 1 Mass Element(s): a static deck carries masses only as the forces"},
          {"offsets", "Skipping Offsets on Element 1."},
          {"shear modulus", derivedG}},
         true},
        {"AlgorUntempered",
         "vr",
         "{FTM}<@14006><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13004><ON><@13006><OFF><OK>\n<@12503><SP><OK>\n",
         "{FIM}<@14006><SP><OK>@F<OK>#OPT(Y)\n",
         1e-5,
         {{"constraint of node 9", heldWider},
          {"constraint of node * in set 2", otherSet},
          {"temperature of node", unchosenNodal},
          {"temperature of element", unchosenElement},
          {"default temperature", unchosenDefault},
          {"enforced motion", "Skipping 2 Enforced Displacement(s) and Rotation(s) of Load Set 1: not written"},
          {"mass", "Skipping 1 Mass Element(s): a static deck carries masses only as the forces"},
          {"shear modulus", derivedG}},
         true},
        {"Pondrel",
         "vr.pnd",
         "{FTM}<@14015><SP><OK>\n@F<OK>\n<OK>\n<OK>\n<@12503><SP><OK>\n",
         "{FIM}<@14015><SP><OK>\n@F<OK>\n<OK>\n",
         1e-6,
         {{"constraint of node 9", heldWider},
          {"constraint of node * in set 2", otherSet},
          {"default temperature", "The default temperature of Load Set 2 goes into the temperatures of its members"},
          {"enforced motion axes at node 9",
           "1 Node(s) with an enforced motion of Load Set 1 given in another system than the axes the file gives them"},
          {"mass", "Element Type not supported by Translator for Element 4."},
          {"shear modulus", derivedG},
          {"temperature",
           "2 Element(s) of Load Set 2 written with the mean of their nodes' differing temperatures (TEMP)"}}},
        {"Brantor",
         "vr.sdn",
         "{FTM}<@14003><SP><OK>\n@F<OK>\n<@13017><SP><OK>\n<@12503><SP><OK>\n",
         "{FIM}<@14003><SP><OK>\n@F<OK>\n",
         1e-6,
         {{"mass offset", "Skipping Offsets on Mass Element 4."},
          {"constraint of node * in set 2", otherSet},
          {"shear modulus", derivedG},
          {"temperature of node", "Skipping Nodal Temperature in Load Set 2. Not supported by translator."}}},
        {"Tovel2",
         "vr.txt",
         "{FTM}<@14002><SP><OK>\n<OK>\n@F<OK>\n<OK>\nsol_@F<OK>\n<@12503><SP><OK>\n<OK>\n<OK>\n#OPT(PUSH)\n",
         "{FIM}<@14002><SP><OK>\n@F<OK>\n{FIM}<@14002><SP><OK>\nsol_@F<OK>\n",
         5e-7,
         // The solution file holds element temperatures in one load case only: the export asks for
         // that set (the warm one is chosen), and the loads of the other stay out.
         {{"constraint of node 9", heldWider},
          {"constraint of node * in set 2", otherSet},
          {"default temperature", defaultAtNodes, true},
          {"enforced motion", "Analysis program allows Element Temperatures for single load cases only."},
          {"force", "Analysis program allows Element Temperatures for single load cases only."}},
         true},
        // The decks no reader reads: what they leave out of the values is named.
        {"Marc",
         "vr.dat",
         "{FTM}<@14032><SP><OK>\n@F<OK>\n<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<OK>\n<Esc>\n",
         "",
         1e-6,
         {{"offsets", "Skipping the offsets of 2 Bar and Beam Element(s), 1 to 2: not written"},
          {"mass offset", "Skipping the offsets of 1 Mass Element(s), 4 to 4: not written"},
          {"shear modulus", derivedG},
          {"(no value)", otherSet}}},
        {"LsDyna",
         "vr.dyn",
         "{FTM}<@14031><SP><OK>\n@F<OK>\n<OK>\n",
         "",
         1e-6,
         {{"offsets", "Skipping Offsets on Element 1."},
          {"mass offset", "Skipping the offsets of 1 Mass Element(s): *ELEMENT_MASS holds the mass at the node"},
          {"shear modulus", "Skipping the shear modulus G of Material 1"},
          {"(no value)", otherSet},
          {"(no value)",
           "Skipping 1 Load Set(s), 2 to 2: not written (the file holds the one load set of its analysis)"}}},
        {"Olmid",
         "vr.inp",
         "{FTM}<@14017><SP><OK>\n@F<OK>\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n",
         "",
         1e-6,
         {{"mass offset", "Skipping Offsets on Mass Element 4."},
          {"shear modulus", "Skipping the shear modulus G of Material 1"},
          {"(no value)", otherSet}}},
    };
}

VrRoad VrRoadNamed(const std::string& name)
{
    for (const VrRoad& road : VrRoads())
        if (road.name == name) return road;
    ADD_FAILURE() << "no road " << name;
    return VrRoads()[0];
}

class ValuesRoad : public ::testing::TestWithParam<size_t> {};

const char* const VR_COSMIC = "{FTM}<@14001><SP><@19000>C<OK>\n@F<OK>\n<OK>\n<OK>\n<OK>\n";

// The grid point motions of a NASTRAN-95 listing, by point: T1 to R3.
std::map<int, std::vector<double>> VrMotions(const std::string& listing)
{
    std::map<int, std::vector<double>> out;
    const size_t table = listing.find("D I S P L A C E M E N T   V E C T O R");
    if (table == std::string::npos) return out;
    std::istringstream in(listing.substr(table));
    for (std::string line; std::getline(in, line);) {
        int point = 0;
        char type[4] = "";
        double t[6];
        if (std::sscanf(line.c_str(), "%d %3s %lf %lf %lf %lf %lf %lf", &point, type, &t[0], &t[1], &t[2], &t[3], &t[4],
                        &t[5]) == 8 &&
            std::string(type) == "G" && out.count(point) == 0)
            out[point] = std::vector<double>(t, t + 6);
    }
    return out;
}

// Writes the COSMIC deck of the model and solves it; the motions, empty where it did not solve.
std::map<int, std::vector<double>> VrSolve(const TempFolder& dir, const std::string& mod, const std::string& deck)
{
    const std::string solver = Shared_Path(SHARED_NASTRAN95_RUN);
    std::ofstream(dir.File("cosmic.prg")) << "#DELAY(1)\n" << VrFile(VR_COSMIC, deck + ".inp") << "#ECHO(deck done)\n";
    const TarkoRun written = RunTarko(dir.path, {mod, "-P", "cosmic.prg"});
    EXPECT_NE(written.out.find("deck done"), std::string::npos) << written.out << written.err;
    const TarkoRun solved = RunBuiltProgram(solver, dir.path, {deck + ".inp"});
    EXPECT_EQ(solved.status, 0) << solved.out << solved.err;
    const std::string listing = ReadTextFile(dir.File(deck + ".out"));
    EXPECT_EQ(listing.find("FATAL"), std::string::npos) << listing << ReadTextFile(dir.File(deck + ".inp"));
    return VrMotions(listing);
}

TEST_P(ValuesRoad, EveryValueComesBackOrIsNamed)
{
    const VrRoad road = VrRoads()[GetParam()];
    TempFolder dir;
    ASSERT_EQ(VrBuild(dir.File("vr.mod")), "");
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n"
                                          << VrFile(road.exportKeys, road.file) << "#ECHO(export done)\n";
    const TarkoRun out = RunTarko(dir.path, {"vr.mod", "-P", "export.prg"});
    ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
    ASSERT_TRUE(std::ifstream(dir.File(road.file)).good()) << out.out;
    std::string said = out.out;
    int status = out.status;
    VrSummary before = VrSummaryOf(dir.File("vr.mod")), after = before;
    if (!road.importKeys.empty()) {
        std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n"
                                              << VrFile(road.importKeys, road.file) << "{FA}back.mod<OK>\n"
                                              << "#ECHO(import done)\n";
        const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
        ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
        said += in.out;
        status = std::max(status, in.status);
        after = VrSummaryOf(dir.File("back.mod"));
        // A deck written with every default after the import selects a constraint set and a set of
        // loads: the sets the import made are the defaults.
        const TarkoRun tool = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                              {"back.mod", "defaults.inp", "14"});
        const std::string deck = ReadTextFile(dir.File("defaults.inp"));
        bool constraints = false, loads = false;
        for (const auto& [key, v] : after) {
            constraints = constraints || key.rfind("constraint of", 0) == 0;
            loads = loads || key.rfind("force", 0) == 0 || key.rfind("enforced", 0) == 0;
        }
        if (constraints) EXPECT_NE(deck.find("\n  SPC  = "), std::string::npos) << tool.err << deck;
        if (loads) EXPECT_NE(deck.find("\n  LOAD = "), std::string::npos) << tool.err << deck;
    }
    if (road.casesCombineSets) before = VrWithoutTemperatureSets(before), after = VrWithoutTemperatureSets(after);
    const auto differences = VrDifferences(before, after, road.relative);
    bool changed = false;  // a value came back otherwise than the deck means it
    for (const auto& [key, what] : differences) {
        bool named = false;
        for (const VrLoss& loss : road.losses)
            if (VrKeyMatches(key, loss.key) && said.find(loss.said) != std::string::npos) {
                named = true;
                changed = changed || !loss.note;
            }
        EXPECT_TRUE(named) << key << ": " << what << ", and the run does not say why";
    }
    bool lost = false;
    for (const VrLoss& loss : road.losses) {
        EXPECT_NE(said.find(loss.said), std::string::npos) << loss.said;
        lost = lost || !loss.note;
    }
    EXPECT_EQ(status, lost ? 2 : 0) << said;
    if (::testing::Test::HasFailure()) std::printf("%s\n", said.c_str());
    // The model read back whole (or as the deck means it) solves as the original does.
    if (changed || road.importKeys.empty()) return;
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    const auto want = VrSolve(dir, "vr.mod", "before"), got = VrSolve(dir, "back.mod", "after");
    ASSERT_FALSE(want.empty());
    for (const auto& [point, motion] : want) {
        ASSERT_EQ(got.count(point), 1u) << "grid point " << point;
        EXPECT_TRUE(VrNear(motion, got.at(point), 1e-4)) << "grid point " << point << ":" << VrText(&motion) << " against"
                                                          << VrText(&got.at(point));
    }
}

// After a universal file is read into a new model and saved, the deck tool writes with every
// default a deck whose case selects the sets the file brought (none was active before the import).
TEST(ValuesDefaults, AnImportedUniversalFilesSetsAreTheDecksDefaults)
{
    TempFolder dir;
    ASSERT_EQ(VrBuild(dir.File("vr.mod")), "");
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << VrFile(VrRoadNamed("Universal").exportKeys, "vr.unv") << "#ECHO(export done)\n";
    ASSERT_NE(RunTarko(dir.path, {"vr.mod", "-P", "export.prg"}).out.find("export done"), std::string::npos);
    std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n"
                                          << VrFile(VrRoadNamed("Universal").importKeys, "vr.unv") << "{FA}back.mod<OK>\n"
                                          << "#ECHO(import done)\n";
    const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
    ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
    const TarkoRun tool =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"back.mod", "after.inp", "14"});
    EXPECT_EQ(tool.status, 0) << tool.err;
    const std::string deck = ReadTextFile(dir.File("after.inp"));
    EXPECT_NE(deck.find("\n  SPC  = 1\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n  LOAD = 1\n"), std::string::npos) << deck;
}

// A GENESIS deck of a model that holds no constraint set cannot apply the enforced motion it
// writes: the export says so.
TEST(ValuesDefaults, AGenesisDeckWithoutAConstraintSetNamesTheMotionsItCannotApply)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 BAR 1 50 400 300 0 600\nnode 1 0 0 0\n"
                                 "node 2 100 0 0\nelement 1 BAR Line2 1 1 2 orient=0,0,1\n"
                                 "loadset 1\nload 1 force 2 100 - -\nload 1 displacement 1 - - 0.02\n",
                                 dir.File("vr.mod")),
              "");
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << VrFile(VrRoadNamed("Genesis").exportKeys, "vr.dat") << "#ECHO(export done)\n";
    const TarkoRun out = RunTarko(dir.path, {"vr.mod", "-P", "export.prg"});
    ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
    EXPECT_NE(out.out.find("Load Set 1 gives an enforced motion to 1 freedom(s) in a case that selects no Constraint "
                           "Set: the solver applies none of them."),
              std::string::npos)
        << out.out;
    EXPECT_EQ(out.status, 2) << out.out;
}

// A SAP4 deck of beams alone holds the nodes' temperatures on its node cards, though no beam group
// has a thermal factor card: read back, they are the load case's.
TEST(ValuesDefaults, ASap4BeamDeckKeepsItsNodeTemperatures)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05\n"
                                 "property 1 BAR 1 50 400 300 0 600\nnode 1 0 0 0\nnode 2 100 0 0\nnode 3 200 0 0\n"
                                 "element 1 BAR Line2 1 1 2 orient=0,0,1\nelement 2 BAR Line2 1 2 3 orient=0,0,1\n"
                                 "constraintset 1\nconstraint 1 1 111111\nloadset 1\nload 1 force 3 100 - -\n"
                                 "load 1 temperature 1 100\nload 1 temperature 2 115\nload 1 temperature 3 130\n",
                                 dir.File("vr.mod")),
              "");
    std::ofstream(dir.File("export.prg"))
        << "#DELAY(1)\n{FTM}<@14018><SP><OK>\n#OPT(N)\nvr.sap<OK>\n<@13001><ON><@19511>1<@13003><ON><@19509>1<OK>\n"
           "<@13005><ON><@19508>1<OK>\n<Esc>\n#ECHO(export done)\n";
    ASSERT_NE(RunTarko(dir.path, {"vr.mod", "-P", "export.prg"}).out.find("export done"), std::string::npos);
    std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n{FIM}<@14018><SP><OK>vr.sap<OK>\n#OPT(Y)\n<OK>\n<OK>\n"
                                             "{FA}back.mod<OK>\n#ECHO(import done)\n";
    const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
    ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
    const VrSummary back = VrSummaryOf(dir.File("back.mod"));
    const std::map<int, double> want = {{1, 100.0}, {2, 115.0}, {3, 130.0}};
    for (const auto& [node, t] : want) {
        const auto found = back.find("temperature of node " + std::to_string(node) + " in set 1");
        ASSERT_NE(found, back.end()) << "node " << node << "\n" << in.out;
        EXPECT_EQ(found->second, std::vector<double>{t}) << "node " << node;
    }
}

// A cantilever whose first load set is empty and second warm alone, the pull in the third; its
// first constraint set empty, the root held by the second. The sets given first are the active
// ones: the pull and the root, or the warm set and the empty constraint set.
std::string VrSetsModel(bool loadedActive)
{
    const std::string empty = "constraintset 1 title=Empty\n", root = "constraintset 2 title=Root\nconstraint 2 1 111111\n";
    const std::string none = "loadset 1 title=Empty\n",
                      warm = "loadset 2 title=Warm\nload 2 temperature 1 100\nload 2 temperature 2 115\n"
                             "load 2 temperature 3 130\n",
                      pull = "loadset 3 title=Pull\nload 3 force 3 100 50 -\n";
    return std::string("material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05\nproperty 1 BAR 1 50 400 300 0 600\n"
                       "node 1 0 0 0\nnode 2 100 0 0\nnode 3 200 0 0\n"
                       "element 1 BAR Line2 1 1 2 orient=0,0,1\nelement 2 BAR Line2 1 2 3 orient=0,0,1\n") +
           (loadedActive ? root + empty + pull + none + warm : empty + root + warm + none + pull);
}

// The active sets of a saved model, and whether each holds a load (a constraint).
struct VrActive {
    int32_t loadSet = 0, constraintSet = 0;
    bool loads = false, constraints = false;
};

VrActive VrActiveOf(const std::string& path)
{
    VrActive out;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (ModelDirect_Open(path.c_str(), &settings) && Db_Header() != nullptr) {
        out.loadSet = Db_Header()->activeId[DBT_LOAD_SET];
        out.constraintSet = Db_Header()->activeId[DBT_CONSTRAINT_SET];
        out.loads = out.loadSet > 0 && Db_CountRecords(DBT_LOAD, out.loadSet) > 0;
        out.constraints = out.constraintSet > 0 && Db_CountRecords(DBT_CONSTRAINT, out.constraintSet) > 0;
    }
    ModelDirect_Reset();
    Cfb_Reset();
    return out;
}

class ValuesDefaultSets : public ::testing::TestWithParam<const char*> {};

// Read back, the active sets are the ones that hold the pull and the root: a deck written with
// every default selects them and says nothing of an unloaded set.
TEST_P(ValuesDefaultSets, ADeckAfterTheImportSelectsTheLoadedSets)
{
    const VrRoad road = VrRoadNamed(GetParam());
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(VrSetsModel(true), dir.File("vr.mod")), "");
    // Roads whose dialogs ask for the sets by number are given the held and the loaded one.
    std::string keys = road.exportKeys;
    for (const auto& [from, to] : {std::pair{"<@19511>1", "<@19511>2"}, std::pair{"<@19510>1", "<@19510>3"},
                                   std::pair{"<@19508>1", "<@19508>3"}})
        for (size_t at = keys.find(from); at != std::string::npos; at = keys.find(from, at + 1)) keys.replace(at, 9, to);
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << VrFile(keys, road.file) << "#ECHO(export done)\n";
    const TarkoRun out = RunTarko(dir.path, {"vr.mod", "-P", "export.prg"});
    ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
    std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n"
                                          << VrFile(road.importKeys, road.file) << "{FA}back.mod<OK>\n"
                                          << "#ECHO(import done)\n";
    const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
    ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
    const VrActive active = VrActiveOf(dir.File("back.mod"));
    EXPECT_TRUE(active.loads) << "active load set " << active.loadSet << "\n" << in.out;
    EXPECT_TRUE(active.constraints) << "active constraint set " << active.constraintSet << "\n" << in.out;
    const TarkoRun tool = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                          {"back.mod", "defaults.inp", "14"});
    const std::string deck = ReadTextFile(dir.File("defaults.inp"));
    EXPECT_NE(deck.find("\n  SPC  = " + std::to_string(active.constraintSet) + "\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n  LOAD = " + std::to_string(active.loadSet) + "\n"), std::string::npos) << deck;
    EXPECT_EQ(tool.err.find("The deck selects"), std::string::npos) << tool.err;
}

INSTANTIATE_TEST_SUITE_P(Formats, ValuesDefaultSets,
                         ::testing::Values("NeutralText", "Universal", "Lumbra", "Abaqus", "Nastran", "Genesis", "Vandor",
                                           "Ansys", "Pondrel", "Brantor", "Sap4", "Algor"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A deck whose chosen load set is warm alone while another holds the pull says so as a warning (a
// thermal case may mean it); one that selects no constraint set though the model holds two is a
// loss and ends with status 2.
TEST(ValuesDefaults, ADeckSelectingAnUnloadedSetSaysSo)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(VrSetsModel(false), dir.File("vr.mod")), "");
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << VrFile(VR_COSMIC, "vr.inp") << "#ECHO(export done)\n";
    const TarkoRun out = RunTarko(dir.path, {"vr.mod", "-P", "export.prg"});
    ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
    EXPECT_NE(out.out.find("The deck selects Load Set 2, which holds temperatures alone, though Load Set 3 holds loads."),
              std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("The deck selects no Constraint Set, though the model holds 2: its case has no SPC."),
              std::string::npos)
        << out.out;
    EXPECT_EQ(out.status, 2) << out.out;
}

class ValuesZeroMotion : public ::testing::TestWithParam<const char*> {};

// A cantilever held at the root whose first load case holds its tip at 0 along Y as an enforced
// motion, its second pushing the tip along Y. Read back, the root set holds the root alone (the
// second case's tip stays free), the zero motion is the first case's or is named as left out, and
// where it comes back whole the model solves as the original.
TEST_P(ValuesZeroMotion, AZeroMotionNeverHoldsAnotherCase)
{
    const VrRoad road = VrRoadNamed(GetParam());
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 BAR 1 50 400 300 0 600\n"
                                 "node 1 0 0 0\nnode 2 100 0 0\nnode 3 200 0 0\n"
                                 "element 1 BAR Line2 1 1 2 orient=0,0,1\nelement 2 BAR Line2 1 2 3 orient=0,0,1\n"
                                 "constraintset 1 title=Root\nconstraint 1 1 111111\n"
                                 "loadset 1 title=HeldTip\nload 1 force 3 100 - -\nload 1 displacement 3 - 0 -\n"
                                 "loadset 2 title=Side\nload 2 force 3 - 100 -\n",
                                 dir.File("vr.mod")),
              "");
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << VrFile(road.exportKeys, road.file) << "#ECHO(export done)\n";
    const TarkoRun out = RunTarko(dir.path, {"vr.mod", "-P", "export.prg"});
    ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
    std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n"
                                          << VrFile(road.importKeys, road.file) << "{FA}back.mod<OK>\n"
                                          << "#ECHO(import done)\n";
    const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
    ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
    const VrSummary back = VrSummaryOf(dir.File("back.mod"));
    for (const auto& [key, v] : back) EXPECT_EQ(key.rfind("constraint of node 3", 0), std::string::npos) << key;
    const bool whole = back.count("enforced motion at node 3 in set 1") != 0;
    if (whole) {
        EXPECT_EQ(back.at("enforced motion axes at node 3 in set 1"), (std::vector<double>{0, 1, 0}));
    } else {
        EXPECT_NE(out.out.find("Skipping 1 Enforced Motion(s) of zero of Load Set 1: not written"), std::string::npos)
            << out.out;
        EXPECT_EQ(out.status, 2) << out.out;
    }
    const VrActive active = VrActiveOf(dir.File("back.mod"));
    EXPECT_EQ(active.constraintSet, 1) << in.out;
    if (!whole) return;
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    const auto want = VrSolve(dir, "vr.mod", "before"), got = VrSolve(dir, "back.mod", "after");
    ASSERT_FALSE(want.empty());
    for (const auto& [point, motion] : want) {
        ASSERT_EQ(got.count(point), 1u) << "grid point " << point;
        EXPECT_TRUE(VrNear(motion, got.at(point), 1e-4)) << "grid point " << point << ":" << VrText(&motion) << " against"
                                                          << VrText(&got.at(point));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ValuesZeroMotion, ::testing::Values("Universal", "Lumbra", "Sap4"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A cantilever whose active load set pulls its tip, moves it by 0.5 along Z and warms it: a deck
// written with every default takes the motion and the temperatures from that set (none is named as
// not chosen), the model read back holds them, and where it comes back whole it solves as the
// original does.
TEST(ValuesDefaults, TheActiveSetsMotionAndTemperaturesGoOutWithEveryDefault)
{
    const struct {
        const char* road;
        const char* file;
        const char* exportKeys;
        const char* importKeys;
        bool solve;  // the beam group keeps the material's expansion
    } rows[] = {
        {"Algor", "vr", "{FTM}<@14006><SP><OK>\n#OPT(N)\n@F<OK>\n<OK>\n<@12503><SP><OK>\n",
         "{FIM}<@14006><SP><OK>@F<OK>#OPT(Y)\n", true},
        {"Sap4", "vr.sap", "{FTM}<@14018><SP><OK>\n#OPT(N)\n@F<OK>\n<OK>\n<OK>\n<Esc>\n",
         "{FIM}<@14018><SP><OK>@F<OK>\n#OPT(Y)\n<OK>\n<OK>\n", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.road);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3 alpha=1.2e-05\nproperty 1 BAR 1 50 400 300 0 600\n"
                                     "node 1 0 0 0\nnode 2 250 0 0\nnode 3 500 0 0\n"
                                     "element 1 BAR Line2 1 1 2 orient=0,0,1\nelement 2 BAR Line2 1 2 3 orient=0,0,1\n"
                                     "constraintset 1\nconstraint 1 1 111111\n"
                                     "loadset 1\nload 1 force 3 - 100 -\nload 1 displacement 3 - - 0.5\n"
                                     "load 1 temperature 1 20\nload 1 temperature 2 60\nload 1 temperature 3 90\n",
                                     dir.File("vr.mod")),
                  "");
        std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << VrFile(row.exportKeys, row.file) << "#ECHO(export done)\n";
        const TarkoRun out = RunTarko(dir.path, {"vr.mod", "-P", "export.prg"});
        ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
        EXPECT_EQ(out.out.find("not chosen from it"), std::string::npos) << out.out;
        std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n"
                                              << VrFile(row.importKeys, row.file) << "{FA}back.mod<OK>\n"
                                              << "#ECHO(import done)\n";
        const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
        ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
        bool moved = false, warm = false;
        for (const auto& [key, v] : VrSummaryOf(dir.File("back.mod"))) {
            moved = moved || (key.rfind("enforced motion at node 3", 0) == 0 && v.size() == 3 && v[2] == 0.5);
            warm = warm || key.rfind("temperature of node 3", 0) == 0;
        }
        EXPECT_TRUE(moved) << in.out;
        EXPECT_TRUE(warm) << in.out;
        if (!row.solve) continue;
        SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
        const auto want = VrSolve(dir, "vr.mod", "before"), got = VrSolve(dir, "back.mod", "after");
        ASSERT_FALSE(want.empty());
        for (const auto& [point, motion] : want) {
            ASSERT_EQ(got.count(point), 1u) << "grid point " << point;
            EXPECT_TRUE(VrNear(motion, got.at(point), 1e-4))
                << "grid point " << point << ":" << VrText(&motion) << " against" << VrText(&got.at(point));
        }
    }
}

// A plate of an orthotropic material whose three shear moduli differ, through the roads whose cards
// hold fewer of them: each names what it leaves out.
TEST(ValuesDefaults, ShearModuliAPlatesCardsCannotHoldAreNamed)
{
    const struct {
        const char* road;
        const char* file;
        const char* keys;
        const char* said;
    } rows[] = {
        {"Brantor", "vr.sdn", "{FTM}<@14003><SP><OK>\n@F<OK>\n<@13017><SP><OK>\n<@12503><SP><OK>\n",
         "Skipping the shear modulus G23 of Material 1: not written (the plate cards hold G12 and G13; read back G23 "
         "is G13)"},
        {"Sap4", "vr.sap",
         "{FTM}<@14018><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13003><ON><@19509>1<OK>\n"
         "<@13005><ON><@19508>1<OK>\n<Esc>\n",
         "Skipping the shear moduli G13 and G23 of Material 1: not written (the plate cards hold the in-plane "
         "stiffness; read back they are G12)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.road);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromTextAndEdit("material 1 E=70000 nu=0.25\nproperty 1 PLATE 1 2.0\n"
                                            "node 1 0 0 0\nnode 2 50 0 0\nnode 3 50 50 0\nnode 4 0 50 0\n"
                                            "element 1 PLATE Quad4 1 1 2 3 4\n"
                                            "constraintset 1\nconstraint 1 1 111111\nconstraint 1 4 111111\n"
                                            "loadset 1\nload 1 force 3 - - 10\n",
                                            dir.File("vr.mod"),
                                            [] {
                                                MaterialRecord m{};
                                                if (!Db_Read(1, &m)) return false;
                                                m.matlType = MATL_ORTHO_2D;
                                                m.value[MATL_V_E2] = 30000.0;
                                                m.value[MATL_V_G12] = 20000.0;
                                                m.value[MATL_V_G23] = 15000.0;
                                                m.value[MATL_V_G13] = 12000.0;
                                                return Db_Write(1, &m);
                                            }),
                  "");
        std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << VrFile(row.keys, row.file) << "#ECHO(export done)\n";
        const TarkoRun out = RunTarko(dir.path, {"vr.mod", "-P", "export.prg"});
        ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
        EXPECT_NE(out.out.find(row.said), std::string::npos) << out.out;
        EXPECT_EQ(out.status, 2) << out.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ValuesRoad, ::testing::Range(size_t{0}, VrRoads().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return VrRoads()[info.param].name; });

}  // namespace

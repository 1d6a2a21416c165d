// The neutral-file tests' fixture: a scratch model that holds one of every kind the blocks carry,
// writing and reading through the entry points, switching to a fresh empty model, and a dump of
// every record these blocks touch so that two models can be compared record by record.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/layer_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/variable_record.h"
#include "core/util/expr_eval.h"
#include "interfaces/neutral/neutral_file.h"
#include "tests/support/scratch_model.h"

// The whole content of a file, empty when it cannot be read.
inline std::string FileBytes(const std::string& path)
{
    // Binary mode keeps the line ends as they stand in the file, which matters because tests
    // search the result for whole lines such as "   412\r\n".
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Closes the model and opens a new empty one at the path.
inline void NeuFreshModel(const std::string& path)
{
    // The open model is gone after this, so a test that needs it again must save it first and
    // reopen it by its path.
    ModelDirect_Close(false);
    DbCacheSettings s;
    // A failed assertion in a void helper returns from this helper only. The calling test runs on,
    // with the failure recorded but the tracking below not set.
    ASSERT_TRUE(ModelDirect_Create(path.c_str(), &s));
    Db_SetTracking(true, false);
}

// Everything of the model in the version and form, 8 significant digits.
inline NeutralWriteOptions NeuWriteOptions(double version, bool binary)
{
    // The braces zero the fields not set here, so the group stays 0 until a caller such as the
    // group tests puts a group ID in it.
    NeutralWriteOptions o{};
    o.geometry = 1;
    o.analysis = 1;
    o.output = 1;
    o.binary = binary;
    o.digits = 8;
    o.version = version;
    return o;
}

using RecordDump = std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<uint8_t>>;

// Base of the neutral-file tests. The usual round trip is BuildModel, a write, FreshModel, a read
// and then Dump or single lookups. The file must be written before FreshModel, since the write
// takes whatever model is open at that moment.
class NeutralTest : public ScratchModelTest {
protected:
    // Number of fresh models made so far in this test. It is raised before use, giving m1.mod,
    // m2.mod and so on, so a second FreshModel does not reuse the first one's path.
    int32_t models = 0;

    void SetUp() override
    {
        // Both resets run before the scratch model is opened, so each test starts without state
        // left by the one before.
        Ent_Reset();
        Neu_Reset();
        OpenScratchModel("neu", 2000);
        Db_SetTracking(true, false);
    }
    void TearDown() override { CloseScratchModel(); }

    std::string File(const std::string& name) const { return dir + "/" + name; }

    // Closes the model and opens a new empty one.
    void FreshModel() { NeuFreshModel(File("m" + std::to_string(++models) + ".mod")); }

    static NeutralWriteOptions WriteOptions(double version, bool binary) { return NeuWriteOptions(version, binary); }
    bool Write(const std::string& path, double version, bool binary)
    {
        const NeutralWriteOptions o = WriteOptions(version, binary);
        return Neu_WriteFile(path.c_str(), 9, &o);
    }
    // Reads geometry, analysis and output together. With the default offset of 0 the records keep
    // the IDs they have in the file, which lets tests look them up by their old numbers.
    static NeutralReadOptions Everything(int32_t offset = 0)
    {
        NeutralReadOptions r{};
        r.geometry = 1;
        r.analysis = 1;
        r.output = 1;
        r.idOffset = offset;
        return r;
    }
    bool Read(const std::string& path, int32_t offset = 0)
    {
        const NeutralReadOptions r = Everything(offset);
        return Neu_ReadFile(path.c_str(), &r);
    }
    static std::string Bytes(const std::string& path) { return FileBytes(path); }
    void WriteText(const std::string& path, const std::string& text)
    {
        // The text goes out byte for byte, so the caller supplies the line ends. The stream closes
        // on return, and the file can then be read at once.
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    // Whether a line of the messages window holds the text.
    static bool Printed(const std::string& text)
    {
        // Message lines count from 1, so the last index is the line count itself.
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }

    // Every record of the types the blocks carry, by type, set and ID.
    static RecordDump Dump()
    {
        // The order here does not matter, as the map sorts by key. A type missing from this list
        // goes unnoticed in a comparison: points, curves, solids and output sets are not in it and
        // need their own checks.
        static const int32_t TYPES[] = {DBT_NODE,
                                        DBT_ELEMENT,
                                        DBT_CSYS,
                                        DBT_MATERIAL,
                                        DBT_PROPERTY,
                                        DBT_LOAD_SET,
                                        DBT_LOAD,
                                        DBT_GEOM_LOAD,
                                        DBT_NODAL_TEMP,
                                        DBT_ELEM_TEMP,
                                        DBT_CONSTRAINT_SET,
                                        DBT_CONSTRAINT,
                                        DBT_GEOM_CONSTRAINT,
                                        DBT_CONSTRAINT_EQ,
                                        DBT_VARIABLE,
                                        DBT_LAYER,
                                        DBT_MATERIAL_FUNCTIONS,
                                        DBT_FUNCTION,
                                        DBT_FUNCTION_POINT,
                                        DBT_ID_TABLE,
                                        DBT_CONTACT_SEGMENT,
                                        DBT_CONTACT_ENTRY};
        RecordDump d;
        for (int32_t t : TYPES) {
            // The first seek accepts set 1 itself, the later ones move past the current set. A
            // result outside 1 to ID_MAX ends the walk, so a type without records adds nothing.
            for (int32_t set = Db_NextSet(0, t, DB_SEEK_AT_OR_AFTER, 1); set >= 1 && set <= ID_MAX;
                 set = Db_NextSet(0, t, DB_SEEK_NEXT, set)) {
                for (int32_t id = Db_NextId(0, t, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= ID_MAX;
                     id = Db_NextId(0, t, DB_SEEK_NEXT, set, id, 1)) {
                    // A new zeroed buffer of the type's record size for each record, so no bytes
                    // of the previous one can leak into the comparison.
                    std::vector<uint8_t> rec(static_cast<size_t>(Db_RecordSize(t)));
                    int32_t rid = id;
                    // A record that cannot be read gets no entry, so it shows up as a missing key
                    // and not as a block of zeros.
                    if (Db_ReadBytes(t, rid, rec.data(), 0, set)) d[{t, set, id}] = rec;
                }
            }
        }
        return d;
    }

    // One of every kind, with the values that older layouts lose.
    void BuildModel()
    {
        // The title and the active IDs live in the header, which Dump does not cover; a test has
        // to compare them separately.
        ModelHeader* h = Db_Header();
        std::snprintf(h->title, sizeof h->title, "%s", "Every kind");
        CsysRecord c;
        Ent_InitRecord(DBT_CSYS, &c);
        c.kind = CSYS_CYL;
        c.origin[0] = 1.5;
        c.angles[2] = 30;
        std::snprintf(c.title, sizeof c.title, "%s", "Cylinder");
        ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 3, &c));
        LayerRecord lay{};
        lay.color = 12;
        std::snprintf(lay.title, sizeof lay.title, "%s", "Second");
        ASSERT_TRUE(Put(DBT_LAYER, SET_MAIN, 2, &lay));
        VariableRecord v{};
        v.value = 2.5;
        std::snprintf(v.name, sizeof v.name, "%s", "SPAN");
        std::snprintf(v.definition, sizeof v.definition, "%s", "2.5");
        // The record is stored under the ID that the expression code gives for this name, not
        // under a fixed number, so the name here must match the one in the record.
        char name[20] = "SPAN";
        int32_t vid = 0;
        ASSERT_TRUE(Expr_VariableId(name, &vid));
        ASSERT_TRUE(Put(DBT_VARIABLE, SET_MAIN, vid, &v));
        FunctionRecord f;
        Ent_InitRecord(DBT_FUNCTION, &f);
        f.funcType = 2;
        std::snprintf(f.title, sizeof f.title, "%s", "E vs T");
        ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, 4, &f));
        // Points of function 4, whose ID serves as their set: (10, 0.5), (20, 1.0) and (30, 1.5).
        for (int32_t p = 1; p <= 3; ++p) {
            FunctionPointRecord pt{10.0 * p, 0.5 * p};
            ASSERT_TRUE(Put(DBT_FUNCTION_POINT, 4, p, &pt));
        }
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        m.value[0] = 2.1e11;
        m.value[6] = 0.3;
        m.value[49] = 7850;
        m.function[0] = 4;
        std::snprintf(m.title, sizeof m.title, "%s", "Steel");
        ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 1, &m));
        // Shares ID 1 with the material it extends and also points to function 4.
        MaterialFunctionRecord mf{};
        mf.function[1] = 4;
        ASSERT_TRUE(Put(DBT_MATERIAL_FUNCTIONS, SET_MAIN, 1, &mf));
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_PLATE;
        p.material = 1;
        p.value[0] = 0.01;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
        PropertyRecord lam;
        Ent_InitRecord(DBT_PROPERTY, &lam);
        lam.propType = ELEM_LAMINATE;
        for (int32_t i = 0; i < 50; ++i) lam.materialSlot[i] = 1;
        // Fills value[10] to value[109] with 0.5, 1.0 and so on up to 50.0, each different, so a
        // shifted or dropped value shows in the dump.
        for (int32_t k = 0; k < 100; ++k) lam.value[10 + k] = 0.5 * (k + 1);
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 2, &lam));
        // Nodes 1 to 30 with z running 1, 2, 0; node 4 lies at (4, 1, 1). The elements,
        // constraints and loads below refer to these IDs.
        for (int32_t n = 1; n <= 30; ++n) {
            NodeRecord r;
            Ent_InitRecord(DBT_NODE, &r);
            r.x = n;
            r.y = 0.25 * n;
            r.z = n % 3;
            r.color = 46;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, n, &r));
        }
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_PLATE;
        e.topology = TOPO_QUAD4;
        e.property = 1;
        e.node[0] = 1;
        e.node[1] = 2;
        e.node[2] = 3;
        e.node[3] = 4;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
        ElementRecord rigid;
        Ent_InitRecord(DBT_ELEMENT, &rigid);
        rigid.elemType = ELEM_RIGID;
        rigid.topology = TOPO_RIGID;
        rigid.node[0] = 5;
        // Names set 1 of the ID table, filled below with nodes 6, 7 and 8.
        rigid.nodeListA = 1;
        rigid.releaseA[0] = 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &rigid));
        for (int32_t k = 1; k <= 3; ++k) {
            IdTableRecord t{};
            t.node = 5 + k;
            ASSERT_TRUE(Put(DBT_ID_TABLE, 1, k, &t));
        }
        ContactSegmentRecord cs;
        Ent_InitRecord(DBT_CONTACT_SEGMENT, &cs);
        cs.outputType = 8;
        cs.boxMax[0] = 3;
        ASSERT_TRUE(Put(DBT_CONTACT_SEGMENT, SET_MAIN, 1, &cs));
        ContactSegmentEntry ce{8, 1, 2, 0, {}};
        ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 1, 1, &ce));
        ConstraintSetRecord set{};
        std::snprintf(set.title, sizeof set.title, "%s", "Fixed");
        ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 1, &set));
        NodalConstraintRecord nc;
        Ent_InitRecord(DBT_CONSTRAINT, &nc);
        nc.dof[0] = nc.dof[2] = 1;
        // The set is the constraint set and the ID is the constrained node, here node 1.
        ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, 1, &nc));
        ConstraintEquationRecord eq;
        Ent_InitRecord(DBT_CONSTRAINT_EQ, &eq);
        // Gives nodes 10, 11 and 12 the freedoms 1, 2 and 3 with coefficients 1, 0 and -1.
        // Freedoms are numbered from 1 here, while the nodal constraint above sets flags by index
        // from 0.
        for (int32_t i = 0; i < 3; ++i) {
            eq.node[i] = 10 + i;
            eq.dof[i] = static_cast<uint8_t>(i + 1);
            eq.coefficient[i] = 1.0 - i;
        }
        ASSERT_TRUE(Put(DBT_CONSTRAINT_EQ, 1, 1, &eq));
        LoadSetRecord ls;
        Ent_InitRecord(DBT_LOAD_SET, &ls);
        std::snprintf(ls.title, sizeof ls.title, "%s", "Loads");
        ls.accel[2] = -9.81;
        ls.psdInterpolation = 1;
        ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &ls));
        LoadRecord force;
        Ent_InitRecord(DBT_LOAD, &force);
        // A load names its node in the record, not by its ID, so loads 1 and 2 can both act on
        // node 3.
        force.entity = 3;
        force.kind = 1;
        force.dir[0] = 1;
        force.value[0] = 100;
        ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &force));
        // The copy keeps node 3 and also value[0] = 100, although its first direction is switched
        // off below.
        LoadRecord moment = force;
        moment.kind = 2;
        moment.dir[0] = 0;
        moment.dir[2] = 1;
        moment.value[2] = 7;
        ASSERT_TRUE(Put(DBT_LOAD, 1, 2, &moment));
        TemperatureRecord t;
        Ent_InitRecord(DBT_NODAL_TEMP, &t);
        t.temperature = 80;
        t.phase = -1.0;
        // Stored under node ID 2, which has no other load, so a group whose load list holds only
        // node 3 leaves it out.
        ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 2, &t));
        // A fresh model has 0 here, so a test can tell whether a read brought the active IDs
        // along.
        Db_Header()->activeId[DBT_LOAD_SET] = 1;
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = 1;
    }
};

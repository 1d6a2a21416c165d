// *NODE and *TRANSFORM: nodes in global rectangular coordinates, and the coordinate systems of the
// transforms that become the output systems of their node sets' nodes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/vec_math.h"
#include "entities/csys/csys_store.h"
#include "interfaces/abaqus/abq_read_internal.h"

void Abq_DefineCsys(int32_t method, double p[9], CsysRecord* c)
{
    // The second point on the first axis (a transform or orientation whose axis runs through the
    // origin): the plane is taken through a global axis off the first one, so that the system
    // stays defined instead of turning into undefined angles.
    const double u[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double w[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
    double n[3];
    Vec_Cross(u, w, &n[0], &n[1], &n[2]);
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (lu < 1e-15) {
        // no first axis at all: the global axes
        p[3] = p[0] + 1, p[4] = p[1], p[5] = p[2];
        p[6] = p[0], p[7] = p[1] + 1, p[8] = p[2];
        method = 1;
    } else if (ln <= 1e-9 * lu * (lw > 0 ? lw : 1)) {
        const bool alongX = std::fabs(u[0]) > 0.9 * lu;
        p[6] = p[0] + (alongX ? 0 : 1);
        p[7] = p[1] + (alongX ? 1 : 0);
        p[8] = p[2];
    }
    Csys_FromDefinition(method, p, c);
}

int32_t Abq_NodeFreedomCsys(const NodeRecord& n)
{
    return n.outCsys >= CSYS_FIRST_USER && Csys_Type(n.outCsys) >= 0 ? n.outCsys : 0;
}

void Abq_PrescanNodeSet()
{
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "NS")) Abq_RegisterName(ABQ_NAMES_NSET, Abq_ParamValue(Abq_Field(i)));
}

bool Abq_ReadNodes()
{
    AbqInputReader* r = Abq_Reader();
    for (;;) {
        NodeRecord node;
        Ent_InitRecord(DBT_NODE, &node);
        const bool inSystem = r->systemCsys >= 1;
        bool systemGiven = false;
        int32_t kind = 0;
        char setName[FLD_FIELD_CHARS] = "";
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "SYS")) {
                const char c = Abq_ParamValue(f)[0];
                kind = c == 'C' ? 1 : (c == 'S' ? 2 : 0);
                systemGiven = true;
            } else if (Abq_ParamIs(f, "NS")) {
                std::snprintf(setName, sizeof setName, "%s", Abq_ParamValue(f));
                const int32_t id = Abq_FindName(ABQ_NAMES_TRANSFORM, setName);
                node.outCsys = id < 0 ? 0 : id;
            }
        }
        AbqSetJoin joinSet{ABQ_NAMES_NSET, setName, {}};
        for (;;) {
            const int32_t got = Abq_NextDataLine();
            if (got < 0) return true;
            if (got == 0) break;
            // A comma-less line of one whole number is the node's ID alone, wherever it stands on
            // the line: its coordinates are 0, as CalculiX reads it.
            const char* first = r->line + std::strspn(r->line, " \t");
            if (!r->freeFormat && *first != '\0' && first[std::strspn(first, "0123456789")] == '\0') {
                Abq_SetColumns({FLD_FIELD_CHARS - 1});
                Abq_SplitColumns(first, 1);
                Abq_SetFieldCount(1);
            } else {
                Abq_DataColumns({5, 10, 10, 10});
            }
            if (Abq_LineHoldsNoNumber(0, 3)) continue;
            // A line holds the node and its three coordinates; what follows is not read (as
            // CalculiX reads it): blanks and zeros are noted, values named as lost.
            int32_t fields = r->freeFormat ? Abq_FieldCount() : 0;
            while (fields > 4 && Abq_Field(fields - 1)[0] == '\0') --fields;  // a line's closing comma
            if (fields > 4) {
                bool values = false;
                for (int32_t i = 4; i < fields; ++i) {
                    double v = 0.0;
                    const char* f = Abq_Field(i);
                    if (f[0] != '\0' && (!Fld_ParseReal(f, 0.0, &v) || v != 0.0)) values = true;
                }
                if (values)
                    Abq_NoteDamagedLine("*NODE Line(s) Holding Values Past the Node's Three Coordinates: those "
                                        "Values Not Read");
                else
                    Abq_NoteLine("*NODE Line(s) with Empty or Zero Fields Past the Node's Three Coordinates: "
                                 "Passed Over");
            }
            const int32_t id = Abq_FieldInt(0, 0);
            double x = Abq_FieldReal(1, 0.0), y = Abq_FieldReal(2, 0.0), z = Abq_FieldReal(3, 0.0);
            if (systemGiven) {
                Csys_PointToGlobal(kind, &x, &y, &z);
                node.defCsys = kind;
            }
            if (inSystem) {
                node.defCsys = r->systemCsys;
                Csys_PointToGlobal(r->systemCsys, &x, &y, &z);
            }
            node.x = x;
            node.y = y;
            node.z = z;
            // A node given again (as ABAQUS reads it, the later line holds): its first coordinates
            // are lost, named.
            if (!Id_IsNone(id) && !r->nodesRead.insert(id).second)
                Abq_NoteDamagedLine("*NODE Line(s) Giving a Node Given Before: its Earlier Coordinates Lost");
            int32_t key = id;
            if (!Id_IsNone(id) && Db_Write(key, &node)) {
                ++r->nodeCount;
                joinSet.ids.push_back(id);
            } else {
                if (Id_IsNone(id))
                    Abq_PrintError("*NODE Line with a Node ID outside 1 to %ld: %.80s", 1L * ID_MAX, r->line);
                r->goOn = 0;
            }
        }
        if (!Abq_KeywordIs(Abq_Field(0), "*NODE", true) || !r->goOn) return true;
        r->linePending = 0;
    }
}

bool Abq_ReadTransform(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    if (pass == 0) {
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "NS")) Abq_RegisterName(ABQ_NAMES_TRANSFORM, Abq_ParamValue(Abq_Field(i)));
        return true;
    }
    if (pass != 1) return true;
    for (;;) {
        CsysRecord c;
        Ent_InitRecord(DBT_CSYS, &c);
        int32_t id = -1;
        std::string setName;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "NS")) {
                setName = Abq_ParamValue(f);
                id = Abq_FindName(ABQ_NAMES_TRANSFORM, Abq_ParamValue(f));
            } else if (Abq_ParamIs(f, "TYP")) {
                const char t = Abq_ParamValue(f)[0];
                if (t == 'C') c.kind = CSYS_CYL;
                if (t == 'R') c.kind = CSYS_RECT;
                if (t == 'S') c.kind = CSYS_SPH;
            }
        }
        const int32_t got = Abq_NextDataLine();
        if (got <= 0) return false;  // a keyword line is left pending
        Abq_DataColumns({10, 10, 10, 10, 10, 10});
        const double a[3] = {Abq_FieldReal(0, 0.0), Abq_FieldReal(1, 0.0), Abq_FieldReal(2, 0.0)};
        const double b[3] = {Abq_FieldReal(3, 0.0), Abq_FieldReal(4, 0.0), Abq_FieldReal(5, 0.0)};
        double p[9] = {0, 0, 0};
        int32_t method = 1;
        if (c.kind == CSYS_RECT) {
            // a on the x axis and b in the x-y plane, from the global origin: axes only.
            for (int32_t k = 0; k < 3; ++k) p[3 + k] = a[k], p[6 + k] = b[k];
        } else {
            // Cylindrical: a and b on the axis; spherical: a the centre and b on the polar axis. The
            // directions at a node hang on where that axis lies, so the system's origin is a and
            // its Z axis runs to b; the transform gives no first axis (the third point on the axis
            // lets Abq_DefineCsys take one square to it).
            method = 3;
            for (int32_t k = 0; k < 3; ++k) p[k] = a[k], p[3 + k] = b[k], p[6 + k] = b[k];
        }
        Abq_DefineCsys(method, p, &c);
        // Without NSET= no ID was reserved for the transform: nothing refers to it, none is made.
        if (id >= CSYS_FIRST_USER) {
            int32_t key = id;
            if (Db_Write(key, &c)) {
                ++r->csysCount;
                Abq_GiveSetSystem(setName.c_str(), id);
            } else {
                r->goOn = 0;
            }
        }
        const int32_t next = Abq_NextDataLine();
        if (next != 0) return true;
        if (!Abq_KeywordIs(Abq_Field(0), "*TRANSF", false) || !r->goOn) return true;
        r->linePending = 0;
    }
}

// The model blocks of the ADINA input file before the element groups: node coordinates, the skew
// systems of nodes whose output system is not global rectangular, nodal masses of MASS elements,
// and the materials.
#include <cmath>
#include <cstdio>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/adina/adina_messages.h"
#include "interfaces/adina/adina_writer.h"
#include "interfaces/interfaces_messages.h"

namespace {

// Writes the parts of the deck that the element groups refer to: nodes, skew systems, nodal masses
// and materials. Each public function walks the database by itself and prints as it goes.
// Adina_WriteNodes also leaves the highest node number in the shared writer state, from which
// later helper nodes are numbered, so it belongs before the elements.
constexpr int32_t ADINA_MATL_V_DENSITY = 49;

// A skew system is given by its number and its first two axis vectors. The six Adina_Real results
// in this one call must all remain valid until it prints.
void AdinaSkewLine(long number, const double a[3], const double b[3])
{
    OutFile_Printf("SKEWSYSTEM VECTORS\n%ld %s %s %s %s %s %s\n", number, Adina_Real(a[0]), Adina_Real(a[1]),
                   Adina_Real(a[2]), Adina_Real(b[0]), Adina_Real(b[1]), Adina_Real(b[2]));
}

}  // namespace

// Shared by the node list and by the helper nodes of the element groups. A run of nodes asks for
// the heading once, at its first node. A helper node asks for it each time and is held in all six
// degrees of freedom. Whatever block was open before has to be reopened by the caller.
void Adina_WriteCoordinate(bool header, bool fixed, int32_t nodeId, double x, double y, double z)
{
    if (header) {
        OutFile_Printf("COORDINATES\n");
        OutFile_Printf("ENTRIES NODE        X            Y            Z\n");
    }
    OutFile_Printf("    %8ld %12s %12s %12s\n", static_cast<long>(nodeId), Adina_Real(x), Adina_Real(y), Adina_Real(z));
    if (fixed) {
        OutFile_Printf("BOUNDARIES IDOF = 111111\n");
        OutFile_Printf("%8ld\n", static_cast<long>(nodeId));
    }
}

void Adina_WriteNodes()
{
    AdinaWriterState* s = AdinaActiveWriter;
    s->highestNode = 0;
    long count = 0;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        if (!Db_Read(id, &n)) continue;
        Adina_WriteCoordinate(count == 0, false, id, n.x, n.y, n.z);
        ++count;
        // The last ID read is taken as the highest, which depends on Db_Ids returning IDs in
        // ascending order.
        s->highestNode = id;
    }
    OutFile_Printf("SHELLNODES DOF-DEFAULT=AUTOMATIC\n");
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_NODE));
}

// Works in two passes under one running number. Rectangular systems have the same directions
// everywhere, so one skew system serves all their nodes. In curved systems the directions depend
// on the position, so each node gets a skew system of its own.
void Adina_WriteSkewSystems()
{
    long skew = 0;
    for (int32_t cid : Db_Ids(DBT_CSYS)) {
        CsysRecord c;
        // IDs below 3 are passed over, as are systems whose refCount[1] is not positive, so these
        // take no number.
        if (cid < 3 || !Db_Read(cid, &c) || c.kind != CSYS_RECT || c.refCount[1] <= 0) continue;
        double m[3][3];
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], m);
        ++skew;
        AdinaSkewLine(skew, m[0], m[1]);
        for (int32_t id : Db_Ids(DBT_NODE)) {
            NodeRecord n;
            if (Db_Read(id, &n) && n.outCsys == cid)
                OutFile_Printf("NSKEWS TYPE = NODES\n%ld %ld\n", static_cast<long>(id), skew);
        }
    }
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        // Nodes in global axes need no skew system, and those in rectangular systems belong to the
        // pass above.
        if (!Db_Read(id, &n) || n.outCsys == 0 || Csys_Type(n.outCsys) == CSYS_RECT) continue;
        // Cylindrical, spherical or missing: the system's first two unit vectors at the node; a
        // missing system leaves them global.
        const double at[3] = {n.x, n.y, n.z};
        // The vectors start as the system's first two axes and are turned into global ones in
        // place. For a cylindrical system aligned with the global axes, a node at 90 degrees gets
        // (0, 1, 0) and (-1, 0, 0).
        double a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
        if (Csys_Type(n.outCsys) >= 0) {
            Csys_VectorToGlobal(n.outCsys, at, a);
            Csys_VectorToGlobal(n.outCsys, at, b);
        }
        ++skew;
        AdinaSkewLine(skew, a, b);
        OutFile_Printf("NSKEWS TYPE = NODES\n%ld %ld\n", static_cast<long>(id), skew);
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, skew, Shell_EntityTypeName(DBT_CSYS));
}

// Offsets, products of inertia and a differing system cannot be expressed on the nodal mass line.
// They are reported, and the mass is written without them.
void Adina_WriteMasses()
{
    bool first = true;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e) || e.elemType != ELEM_MASS) continue;
        PropertyRecord p;
        if (!Db_Read(e.property, &p)) continue;
        const double* v = p.value;
        if (v[8] != 0.0 || v[9] != 0.0 || v[10] != 0.0)
            Msg_Print(MSGF_ERROR, ADINA_MSG_MASS_OFFSETS, static_cast<long>(id));
        // The system matters just when the mass differs by direction or has inertias. Masses of 5,
        // 5, 5 with no inertia are the same in any system and give no message, while 5, 5, 7 are
        // reported unless the node's output system is the property's own.
        if (p.csys != 0 && (v[1] != 0.0 || v[3] != 0.0 || v[6] != 0.0 || v[11] != v[7] || v[12] != v[7])) {
            NodeRecord n;
            if (Db_Read(e.node[0], &n) && n.outCsys != p.csys)
                Msg_Print(MSGF_ERROR, ADINA_MSG_MASS_CSYS, static_cast<long>(id));
        }
        if (v[2] != 0.0 || v[4] != 0.0 || v[5] != 0.0)
            Msg_Print(MSGF_ERROR, ADINA_MSG_MASS_PRODUCTS, static_cast<long>(id));
        if (first) OutFile_Printf("MASSES TYPE = NODAL\n");
        first = false;
        // Three masses followed by three inertias, all taken as they stand in the property and
        // placed on the element's first node.
        OutFile_Printf("%ld %s %s %s %s %s %s\n", static_cast<long>(e.node[0]), Adina_Real(v[7]), Adina_Real(v[11]),
                       Adina_Real(v[12]), Adina_Real(v[1]), Adina_Real(v[3]), Adina_Real(v[6]));
    }
}

void Adina_WriteMaterials()
{
    long count = 0;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        if (!Db_Read(id, &m)) continue;
        const double* v = m.value;
        // The material keeps its database ID in the deck, and the MATERIAL entries of the element
        // groups rely on that.
        const long n = id;
        switch (m.matlType) {
        case MATL_ISOTROPIC:
            OutFile_Printf("MATERIAL N = %ld TYPE = ELASTIC E = %s NU = %s DENSITY = %s\n", n, Adina_Real(v[0]),
                           Adina_Real(v[6]), Adina_Real(v[ADINA_MATL_V_DENSITY]));
            break;
        case MATL_ORTHO_2D:
        case MATL_ORTHO_3D:
        case MATL_ANISO_2D:
        case MATL_ANISO_3D:
            // Fully anisotropic materials share the orthotropic card, so they are reported before
            // it is written.
            if (m.matlType == MATL_ANISO_2D || m.matlType == MATL_ANISO_3D)
                Msg_Print(MSGF_ERROR, ADINA_MSG_ANISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), n);
            OutFile_Printf("MATERIAL N = %ld TYPE = ORTHOTROPIC,\n", n);
            OutFile_Printf("EA = %s EB = %s EC = %s,\n", Adina_Real(v[0]), Adina_Real(v[1]), Adina_Real(v[2]));
            // The AC value is stored after the BC value, so the slots are read as 6, 8, 7 here and
            // as 3, 5, 4 for the shear moduli below.
            OutFile_Printf("NUAB = %s NUAC = %s NUBC = %s,\n", Adina_Real(v[6]), Adina_Real(v[8]), Adina_Real(v[7]));
            OutFile_Printf("GAB = %s GAC = %s GBC = %s,\n", Adina_Real(v[3]), Adina_Real(v[5]), Adina_Real(v[4]));
            OutFile_Printf("DENSITY = %s\n", Adina_Real(v[ADINA_MATL_V_DENSITY]));
            break;
        // This continues the loop over materials, so a type without a card is neither written nor
        // counted.
        default: continue;
        }
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(DBT_MATERIAL));
}

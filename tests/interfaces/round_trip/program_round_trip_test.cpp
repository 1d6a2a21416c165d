// The round trip as a user makes it: a frame of beams whose orientations turn 30 degrees from member
// to member, written by File Export and read by File Import into a new model from a program file,
// then compared record by record: orientations as unit axes, material values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/materials/matl_constants.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Beams along X, Y and askew, their orientation vectors 0, 30, ... 150 degrees about their axes.
const char* const PRT_FRAME =
    "material 1 E=210000 G=80769.23076923077 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
    "property 1 BEAM 1 10 20 30 0 40\n"
    "node 1 0 0 0\nnode 2 1000 0 0\nnode 3 1000 1000 0\nnode 4 1000 1000 1000\nnode 5 0 1000 1000\n"
    "node 6 250 500 750\nnode 7 0 0 0.5\n"
    "element 1 BEAM Line2 1 1 2 orient=0,1,0\n"
    "element 2 BEAM Line2 1 2 3 orient=-0.8660254037844386,0,0.5\n"
    "element 3 BEAM Line2 1 3 4 orient=0.5,0.8660254037844386,0\n"
    "element 4 BEAM Line2 1 4 5 orient=0,-0.8660254037844386,0.5\n"
    "element 5 BEAM Line2 1 5 6 orient=0.4082482904638631,0.8164965809277261,-0.4082482904638631\n"
    "element 6 BEAM Line2 1 6 7 orient=0.6,-0.8,0\n";

struct PrtBeam {
    double axis[3];  // the unit section y axis
};

// Each beam's section y axis: its orientation vector (or node) less its part along the beam, unit.
std::vector<PrtBeam> PrtBeamAxes()
{
    std::vector<PrtBeam> out;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        NodeRecord a{}, b{};
        if (!Db_Read(id, &e) || e.elemType != ELEM_BEAM || !Db_Read(e.node[0], &a) || !Db_Read(e.node[1], &b)) continue;
        double x[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, y[3] = {e.orient[0], e.orient[1], e.orient[2]};
        NodeRecord o{};
        if (e.orientNode > 0 && Db_Read(e.orientNode, &o)) y[0] = o.x - a.x, y[1] = o.y - a.y, y[2] = o.z - a.z;
        const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
        for (double& v : x) v /= lx;
        const double along = y[0] * x[0] + y[1] * x[1] + y[2] * x[2];
        for (int32_t k = 0; k < 3; ++k) y[k] -= along * x[k];
        const double ly = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
        out.push_back({{y[0] / ly, y[1] / ly, y[2] / ly}});
    }
    return out;
}

struct PrtModel {
    std::vector<PrtBeam> beams;
    std::vector<MaterialRecord> materials;  // of the beams' properties, in element order
};

PrtModel PrtRead(const std::string& path)
{
    PrtModel m;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(path.c_str(), &settings)) return m;
    m.beams = PrtBeamAxes();
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        PropertyRecord p{};
        MaterialRecord r{};
        if (Db_Read(id, &e) && Db_Read(e.property, &p) && Db_Read(p.material, &r)) m.materials.push_back(r);
    }
    ModelDirect_Reset();
    Cfb_Reset();
    return m;
}

TEST(ProgramRoundTrip, AbaqusKeepsOrientationsAndMaterialValuesToTheDigitsOfItsLines)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(PRT_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FTM}<@14016><SP><OK>\nframe.inp<OK>\n<OK>\n<Esc>\n"
                                           "{FN}\n{FIM}<@14016><SP><OK>frame.inp<OK>\n{FA}back.mod<OK>\n"
                                           "#ECHO(round trip done)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "trip.prg"});
    ASSERT_NE(run.out.find("round trip done"), std::string::npos) << run.out << run.err;
    const PrtModel before = PrtRead(dir.File("frame.mod")), after = PrtRead(dir.File("back.mod"));
    ASSERT_EQ(before.beams.size(), 6u);
    ASSERT_EQ(after.beams.size(), before.beams.size()) << run.out;
    for (size_t b = 0; b < before.beams.size(); ++b)
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(after.beams[b].axis[k], before.beams[b].axis[k], 1e-7) << "beam " << b + 1 << " axis " << k;
    ASSERT_EQ(after.materials.size(), before.materials.size());
    for (size_t e = 0; e < before.materials.size(); ++e)
        for (int32_t slot : {int32_t{MATL_V_E1}, int32_t{MATL_V_G12}, int32_t{MATL_V_NU12}, int32_t{49}}) {
            const double want = before.materials[e].value[slot];
            EXPECT_NEAR(after.materials[e].value[slot], want, 1e-7 * std::fabs(want))
                << "element " << e + 1 << " value " << slot;
        }
}

}  // namespace

// Whole ALGOR files of three more fixtures against committed golden files: line elements (a beam
// with releases, offsets and an orientation node, a pipe and a curved tube, a gap, a stiffness
// matrix, a rigid element) with an enforced displacement as boundary element; a panel (membrane,
// plane strain, plate and laminate) with pressures and temperatures; and a block of solids (brick,
// wedge, tetrahedra of four and ten nodes) with face pressures.
#include <string>

#include "core/analysis_codes.h"
#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/algor/algor_fixture.h"

namespace {

std::string AlgorZeros(int count)
{
    std::string z;
    for (int k = 0; k < count; ++k) z += " 0";
    return z;
}

std::string WithoutTitleLine(const std::string& text) { return text.substr(text.find('\n') + 1); }

void AlgorPressure(int32_t loadId, int32_t set, int32_t element, int32_t face, double value)
{
    LoadRecord l{};
    l.kind = LOAD_PRESSURE;
    l.entity = element;
    l.dir[0] = static_cast<uint8_t>(face);
    l.value[0] = value;
    ASSERT_TRUE(Db_Write(loadId, &l, set));
}

class AlgorLines : public AlgorWriteTest {
protected:
    std::string ModelText() override
    {
        std::string matrix = "property 5 STIFFNESS_MATRIX 0";
        for (int k = 0; k < 36; ++k) matrix += " " + std::to_string(k + 1);
        return "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
               "property 1 BEAM 1 100 4 2 0 1406 0.5 0.5 0 2 1\n"
               "property 2 TUBE 1 2 1 title=\"Pipe 2x1\"\n"
               "property 3 CURVED_TUBE 1 2 1" +
               AlgorZeros(15) +
               " 2\n"
               "property 4 GAP 0 1 5 0\n" +
               matrix +
               "\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 3 1 0\nnode 5 4 1 0\nnode 6 5 1 0\n"
               "node 7 0 1 0\nnode 8 6 1 0\n"
               "element 1 BEAM Line2 1 1 2 orient=0,1,0\n"
               "element 2 TUBE Line2 2 2 3 orient=0,1,0\n"
               "element 3 CURVED_TUBE Line2 3 3 4 orient=0,1,0\n"
               "element 4 GAP Line2 4 4 5\n"
               "element 5 STIFFNESS_MATRIX Line2 5 6 8\n"
               "loadset 1 title=\"Settle\"\nload 1 displacement 8 - -0.01 -\n";
    }
};

TEST_F(AlgorLines, LineGroupsRigidAndBoundaryElements)
{
    // The beam: node 7 as orientation node, TX and RZ released at end A, an offset at end B.
    Edit<ElementRecord>(1, [](ElementRecord& e) {
        e.orientNode = 7;
        e.releaseA[0] = 1;
        e.releaseA[5] = 1;
        e.offsetB[1] = 0.25;
    });
    // A rigid element: node 5 independent, nodes 6 and 8 dependent, all six DOF.
    ElementRecord r{};
    r.elemType = ELEM_RIGID;
    r.topology = TOPO_RIGID;
    r.node[0] = 5;
    r.nodeListA = 900;
    for (int k = 0; k < 6; ++k) r.releaseA[k] = 1;
    ASSERT_TRUE(Db_Write(6, &r));
    IdTableRecord row{};
    row.node = 6;
    ASSERT_TRUE(Db_Write(1, &row, 900));
    row.node = 8;
    ASSERT_TRUE(Db_Write(2, &row, 900));
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    o.boundaryOn = 1;
    o.boundarySet = 1;
    Compare(WithoutTitleLine(File(&o)), "lines_static.txt");
    const std::string msgs = Messages();
    EXPECT_TRUE(Has(msgs, "1 Dummy Node(s) Translated for Boundary Elements.")) << msgs;
    EXPECT_TRUE(Has(msgs, "Translating 1 Type 13 Element(s).")) << msgs;
    EXPECT_TRUE(Has(msgs, "Stiffness Matrix")) << msgs;
}

class AlgorPanel : public AlgorWriteTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=70000 nu=0.33 rho=2.7e-09 alpha=2.3e-05 title=\"Alu\"\n"
               "property 1 MEMBRANE 1 0.25\nproperty 2 PLANE_STRAIN 1 1\nproperty 3 PLATE 1 0.5\n"
               "property 4 LAMINATE 0\n"
               "node 1 0 0 0\nnode 2 0 1 0\nnode 3 0 1 1\nnode 4 0 0 1\nnode 5 0 2 0\nnode 6 0 2 1\n"
               "element 1 MEMBRANE Quad4 1 1 2 3 4\n"
               "element 2 PLANE_STRAIN Quad4 2 2 5 6 3\n"
               "element 3 PLATE Quad4 3 1 2 3 4\n"
               "element 4 LAMINATE Quad4 4 2 5 6 3\n"
               "loadset 1 title=\"Heat and press\"\n"
               "load 1 temperature 1 20\nload 1 temperature 2 40\nload 1 temperature 3 60\nload 1 temperature 4 80\n"
               "load 1 temperature 5 30\nload 1 temperature 6 30\n";
    }
};

TEST_F(AlgorPanel, SurfaceGroupsWithPressuresAndTemperatures)
{
    // Two plies of the one material, 0.1 and 0.2 thick at 0 and 45 degrees.
    Edit<PropertyRecord>(4, [](PropertyRecord& p) {
        p.materialSlot[0] = 1;
        p.materialSlot[1] = 1;
        p.value[10] = 0.1;
        p.value[12] = 0.2;
        p.value[13] = 45;
    });
    AlgorPressure(1, 1, 1, 3, 10);
    AlgorPressure(2, 1, 1, 3, 5);
    AlgorPressure(3, 1, 3, 1, 10);
    AlgorPressure(4, 1, 3, 2, 4);
    AlgorPressure(5, 1, 4, 1, 2);
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    o.pressureOn = 1;
    o.pressureSet = 1;
    o.temperatureOn = 1;
    o.temperatureSet = 1;
    o.temperatureActive = 1;
    const std::string text = WithoutTitleLine(File(&o));
    Compare(text, "panel_static.txt");
    // Summed pressures 10 + 5 on the membrane; 10 - 4 on the plate; the plate's mean temperature 50.
    EXPECT_TRUE(Has(text, ",       15.,    0,    0,      0.25,    0\n")) << text;
    EXPECT_TRUE(Has(text, "       0.5,        6.,       50.,        0.\n")) << text;
}

class AlgorBlock : public AlgorWriteTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
               "property 1 SOLID 1\nproperty 2 SOLID_PARABOLIC 1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 0 0 1\nnode 6 1 0 1\n"
               "node 7 1 1 1\nnode 8 0 1 1\nnode 9 2 0 0\nnode 10 2 0 1\nnode 11 2 1 0\nnode 12 2 1 1\n"
               "node 13 0.5 0 0\nnode 14 0.5 0.5 0\nnode 15 0 0.5 0\nnode 16 0 0 0.5\nnode 17 0.5 0 0.5\n"
               "node 18 0 0.5 0.5\n"
               "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
               "element 2 SOLID Wedge6 1 2 9 3 6 10 7\n"
               "element 3 SOLID Tetra4 1 9 11 3 12\n"
               "element 4 SOLID_PARABOLIC Tetra10 2 1 2 4 5 13 14 15 16 17 18\n"
               "loadset 1 title=\"Press\"\n";
    }
};

TEST_F(AlgorBlock, SolidGroupsWithFacePressures)
{
    AlgorPressure(1, 1, 2, 5, 3);  // wedge face 5 is face 4
    AlgorPressure(2, 1, 1, 2, 5);  // brick face 2 is face 5, negated
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    o.pressureOn = 1;
    o.pressureSet = 1;
    const std::string text = WithoutTitleLine(File(&o));
    Compare(text, "block_static.txt");
    EXPECT_TRUE(Has(text, "\n    5    2    1    2\n")) << text;  // one brick group of two, two pressures
    EXPECT_TRUE(Has(text, "\n    1    1       -5.        0.    5\n    2    1        3.        0.    4\n")) << text;
}

}  // namespace

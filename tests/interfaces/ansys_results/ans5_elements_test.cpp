// Element results of revision 5 files: forces of line elements and laminates, stresses and strains
// at corners and centroids of shells, planar elements, solids and laminate plies, the tetrahedron
// corner move, thermal results, energies, and records that do not fit their layouts.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/interfaces/ansys_results/ans_res_fixture.h"

namespace {

using R = Ans5Fixture::ElementResult;

std::vector<double> Ramp(int32_t n, double start = 0.0)
{
    std::vector<double> v;
    for (int32_t i = 0; i < n; i++) v.push_back(start + i);
    return v;
}

class AnsResElementTest : public AnsResTest {
protected:
    // One result set over the model's elements (internal order = the list), structural DOFs.
    Ans5Fixture Elements(const std::vector<int32_t>& ids, std::vector<std::vector<R>> results,
                         std::vector<int32_t> dofs = {1, 2, 3})
    {
        // The DOFs of the nodal solution decide which element records are read.
        const int32_t n = (int32_t)dofs.size();
        Ans5Fixture f = File(1, std::move(dofs));
        f.elementIds = ids;
        f.elementTypes.assign(ids.size(), 1);
        f.routines = {{1, 45}};
        f.sets.push_back(S(1, 1, 1.0));
        f.sets.back().nodal = Rows(1, n, 1.0);
        f.sets.back().elements = std::move(results);
        return f;
    }
    // Bricks 1 to count in the model, each with corner stresses 100 * ID, 100 * ID + 1, ...
    Ans5Fixture ManyBricks(int32_t count)
    {
        std::vector<int32_t> ids;
        std::vector<std::vector<R>> results;
        for (int32_t id = 1; id <= count; id++) {
            PutElement(id, ELEM_SOLID, TOPO_BRICK8, {});
            ids.push_back(id);
            results.push_back({R{3, Ramp(88, 100.0 * id)}});
        }
        return Elements(ids, std::move(results));
    }
};

TEST_F(AnsResElementTest, LineElementForces)
{
    PutElement(1, ELEM_ROD, TOPO_LINE2, {});
    PutElement(2, ELEM_BAR, TOPO_LINE2, {});
    PutElement(3, ELEM_BEAM, TOPO_LINE2, {});
    PutElement(4, ELEM_LAMINATE, TOPO_QUAD4, {});
    Ans5Fixture f =
        Elements({1, 2, 3, 4}, {{R{1, {7.5}}}, {R{1, Ramp(30, 100)}}, {R{1, Ramp(66, 200)}}, {R{1, Ramp(30, 300)}}});
    Read(f);
    EXPECT_EQ(VectorTitle(1, 3036), "Rod EndA Axial Force");
    EXPECT_FLOAT_EQ(Value(1, 3036, 1), 7.5f);
    // Bar of 30 values: EndA at 0 to 5, EndB at 10 to 15, 6 to 9 not stored.
    EXPECT_FLOAT_EQ(Value(1, 3008, 2), 100.0f);
    EXPECT_FLOAT_EQ(Value(1, 3001, 2), 105.0f);
    EXPECT_FLOAT_EQ(Value(1, 3009, 2), 110.0f);
    EXPECT_FLOAT_EQ(Value(1, 3003, 2), 115.0f);
    EXPECT_EQ(VectorTitle(1, 3011), "Bar EndB Torque");
    // Beam of 66 values (s = 2): EndB forces at 18, point stresses at 36 and 48.
    EXPECT_FLOAT_EQ(Value(1, 3022, 3), 200.0f);
    EXPECT_FLOAT_EQ(Value(1, 3023, 3), 218.0f);
    EXPECT_FLOAT_EQ(Value(1, 3017, 3), 223.0f);
    EXPECT_FLOAT_EQ(Value(1, 3139, 3), 236.0f);
    EXPECT_FLOAT_EQ(Value(1, 3154, 3), 251.0f);
    OutputVectorRecord v;
    ASSERT_TRUE(Out_ReadVector(1, 3139, &v));
    EXPECT_EQ(v.outputType, 4);
    // Laminate of 30 values (P = 2): ply shear stresses of plies 1 to 3 in slots 8 to 13.
    EXPECT_EQ(VectorTitle(1, 7625), "Lam1 XZ Shear Stress");
    EXPECT_FLOAT_EQ(Value(1, 7625, 4), 308.0f);
    EXPECT_FLOAT_EQ(Value(1, 7624, 4), 309.0f);
    EXPECT_FLOAT_EQ(Value(1, 8024, 4), 313.0f);
    EXPECT_FLOAT_EQ(Value(1, 7210, 4), 307.0f);
    EXPECT_FALSE(Out_VectorExists(1, 8225));
}

// A quadrilateral shell of revision 5.4 (11 items a corner): four top and four bottom corners,
// centroids averaged; a triangle stores three corners of each surface.
TEST_F(AnsResElementTest, ShellCornersAndCentroids)
{
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {});
    PutElement(2, ELEM_PLATE, TOPO_TRIA3, {});
    Ans5Fixture f = Elements({1, 2}, {{R{3, Ramp(88)}, R{6, Ramp(48, 1000)}}, {R{3, Ramp(88)}}});
    Read(f);
    EXPECT_EQ(VectorTitle(1, 100220), "PltC1 Top X Norm Stress");
    EXPECT_EQ(VectorTitle(1, 250633), "PltC4 Bot Equiv Stress");
    EXPECT_FLOAT_EQ(Value(1, 100220, 1), 0.0f);
    EXPECT_FLOAT_EQ(Value(1, 150228, 1), 18.0f);  // corner 2, IntPrin: item 7 at 11 + 7
    EXPECT_FLOAT_EQ(Value(1, 250633, 1), 87.0f);  // bottom corner 4, item 10
    EXPECT_FLOAT_EQ(Value(1, 7020, 1), 16.5f);    // mean of 0, 11, 22, 33
    EXPECT_FLOAT_EQ(Value(1, 7425, 1), 65.5f);    // mean of 49, 60, 71, 82
    EXPECT_EQ(VectorTitle(1, 7420), "Plate Bot X Norm Stress");
    EXPECT_FLOAT_EQ(Value(1, 7065, 1), 1009.0f);    // strains: mean of 1000, 1006, 1012, 1018
    EXPECT_FLOAT_EQ(Value(1, 100670, 1), 1029.0f);  // bottom corner 1 strain item 5 at 24 + 5
    // Triangle: corners 1 to 3, bottom centroid from position 44.
    EXPECT_FLOAT_EQ(Value(1, 200220, 2), 22.0f);
    EXPECT_TRUE(std::isnan(Value(1, 250220, 2)));
    EXPECT_FLOAT_EQ(Value(1, 7420, 2), 55.0f);  // mean of 44, 55, 66
}

// A file with brick-kind and tet-kind routines: the tetrahedron of a tet-kind type takes its
// fifth-slot corner from the record's fourth corner and averages four corners; the brick does not
// move; a tetrahedron in a file of brick-kind routines only keeps its five corner positions.
TEST_F(AnsResElementTest, SolidsAndTheTetrahedronCornerMove)
{
    PutElement(1, ELEM_SOLID, TOPO_BRICK8, {});
    PutElement(2, ELEM_SOLID, TOPO_TETRA4, {});
    Ans5Fixture f = Elements({1, 2}, {{R{3, Ramp(88)}}, {R{3, Ramp(44, 100)}, R{6, Ramp(24, 500)}}});
    f.elementTypes = {1, 2};
    f.routines = {{1, 45}, {2, 92}};
    Read(f);
    EXPECT_FLOAT_EQ(Value(1, 70010, 1), 0.0f);
    EXPECT_FLOAT_EQ(Value(1, 71410, 1), 77.0f);  // corner 8
    EXPECT_FLOAT_EQ(Value(1, 60010, 1), 38.5f);  // mean of 0, 11, ..., 77
    EXPECT_EQ(VectorTitle(1, 70610), "SolC4 X Normal Stress");
    EXPECT_TRUE(std::isnan(Value(1, 70610, 2)));  // the gap corner has a vector, no value
    EXPECT_FLOAT_EQ(Value(1, 70810, 2), 133.0f);  // corner 5 from the fourth position
    EXPECT_FLOAT_EQ(Value(1, 60010, 2), 116.5f);  // (100 + 111 + 122 + 133) / 4
    EXPECT_FLOAT_EQ(Value(1, 70850, 2), 518.0f);  // strain corner 5 from position 18
    EXPECT_FLOAT_EQ(Value(1, 60050, 2), 509.0f);

    TearDown();
    SetUp();
    PutElement(2, ELEM_SOLID, TOPO_TETRA4, {});
    Ans5Fixture g = Elements({2}, {{R{3, Ramp(55, 100)}}});
    Read(g);
    EXPECT_FLOAT_EQ(Value(1, 70810, 2), 144.0f);
    EXPECT_FLOAT_EQ(Value(1, 60010, 2), 119.25f);  // (100 + 111 + 122 + 144) / 4
}

// Bricks and tetrahedra of the same type and record length, in runs and alternating, over two sets:
// each element's values reach its own corner layout's vectors of its own set, however the
// elements before it were laid out.
TEST_F(AnsResElementTest, MixedSolidsKeepTheirOwnLayoutsInEverySet)
{
    const std::vector<bool> tet = {false, true, false, true, true, false, false, true};
    std::vector<int32_t> ids;
    for (size_t k = 0; k < tet.size(); k++) {
        const int32_t id = (int32_t)k + 1;
        PutElement(id, ELEM_SOLID, tet[k] ? TOPO_TETRA4 : TOPO_BRICK8, {});
        ids.push_back(id);
    }
    auto results = [&](double base) {
        std::vector<std::vector<R>> r;
        for (int32_t id : ids) r.push_back({R{3, Ramp(88, base + 1000.0 * id)}});
        return r;
    };
    Ans5Fixture f = Elements(ids, results(0.0));
    f.elementTypes.clear();
    for (bool t : tet) f.elementTypes.push_back(t ? 2 : 1);
    f.routines = {{1, 45}, {2, 92}};
    f.sets.push_back(S(2, 1, 2.0));
    f.sets.back().nodal = Rows(1, 3, 1.0);
    f.sets.back().elements = results(500000.0);
    Read(f);
    for (int32_t set = 1; set <= 2; set++)
        for (size_t k = 0; k < tet.size(); k++) {
            const int32_t id = ids[k];
            const float start = (set == 2 ? 500000.0f : 0.0f) + 1000.0f * (float)id;
            SCOPED_TRACE("set " + std::to_string(set) + " element " + std::to_string(id));
            EXPECT_FLOAT_EQ(Value(set, 70010, id), start);
            if (tet[k]) {
                EXPECT_TRUE(std::isnan(Value(set, 70610, id)));       // the gap corner
                EXPECT_FLOAT_EQ(Value(set, 70810, id), start + 33.0f);  // corner 5 from the fourth
                EXPECT_TRUE(std::isnan(Value(set, 71410, id)));
                EXPECT_FLOAT_EQ(Value(set, 60010, id), start + 16.5f);
            } else {
                EXPECT_FLOAT_EQ(Value(set, 70610, id), start + 33.0f);
                EXPECT_FLOAT_EQ(Value(set, 70810, id), start + 44.0f);
                EXPECT_FLOAT_EQ(Value(set, 71410, id), start + 77.0f);
                EXPECT_FLOAT_EQ(Value(set, 60010, id), start + 38.5f);
            }
        }
}

// A file of some megabytes, each element's record just before the index record that names it:
// the reader's view of the file moves on many times and every value is read from its own place.
TEST_F(AnsResElementTest, ManyElementsAcrossTheFileReadEveryValue)
{
    constexpr int32_t ELEMENTS = 3000;
    Ans5Fixture f = ManyBricks(ELEMENTS);
    ASSERT_GT(std::filesystem::file_size(Save(f)), 2u << 20);
    Read(f);
    int32_t wrong = 0;
    for (int32_t id = 1; id <= ELEMENTS; id++)
        if (Value(1, 70010, id) != 100.0f * id || Value(1, 71410, id) != 100.0f * id + 77.0f) wrong++;
    EXPECT_EQ(wrong, 0);
}

// The same file cut past its first views: each element keeps its own values or none, never another
// place's bytes, and the longer the file the more elements keep theirs.
TEST_F(AnsResElementTest, ManyElementsOfACutFileKeepTheirOwnValuesOrNone)
{
    constexpr int32_t ELEMENTS = 3000;
    Ans5Fixture f = ManyBricks(ELEMENTS);
    const std::string full = Save(f, "full.rst");
    std::ifstream in(full, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 2u << 20);
    int32_t before = 0;
    for (size_t n : {(size_t)(1 << 20) + 7, (size_t)(3 << 19), bytes.size() - 100}) {
        SCOPED_TRACE(n);
        TearDown();
        SetUp();
        for (int32_t id = 1; id <= ELEMENTS; id++) PutElement(id, ELEM_SOLID, TOPO_BRICK8, {});
        const std::string cut = dir + "/cut.rst";
        std::ofstream(cut, std::ios::binary).write(bytes.data(), (std::streamsize)n);
        Ans_ReadResults(true, cut.c_str());
        int32_t kept = 0, wrong = 0;
        for (int32_t id = 1; id <= ELEMENTS; id++) {
            const float a = Value(1, 70010, id), b = Value(1, 71410, id);
            if (std::isnan(a) && std::isnan(b)) continue;
            if (a == 100.0f * id && b == 100.0f * id + 77.0f) kept++;
            else if (++wrong < 5) ADD_FAILURE() << "element " << id << ": " << a << ", " << b;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GE(kept, before);
        before = kept;
    }
    EXPECT_GT(before, ELEMENTS / 2);
}

// A laminate stress record of 176 values (P = 2) gives plies 1 and 2, their corners and centroids;
// 180 values read the same plies and report the four left over once.
TEST_F(AnsResElementTest, LaminatePlies)
{
    PutElement(1, ELEM_LAMINATE, TOPO_QUAD4, {});
    PutElement(2, ELEM_LAMINATE, TOPO_QUAD4, {});
    Ans5Fixture f = Elements({1, 2}, {{R{3, Ramp(176)}}, {R{3, Ramp(180)}}});
    Read(f);
    EXPECT_EQ(VectorTitle(1, 100820), "Lam1C1 Bot X Norm Stress");
    EXPECT_EQ(VectorTitle(1, 101050), "Lam2C1 Top X Norm Stress");
    EXPECT_FLOAT_EQ(Value(1, 100820, 1), 0.0f);
    EXPECT_FLOAT_EQ(Value(1, 101050, 1), 132.0f);  // ply 2 top corner 1 at 88 + 44
    EXPECT_FLOAT_EQ(Value(1, 7620, 1), 16.5f);     // ply 1 bottom centroid
    EXPECT_FLOAT_EQ(Value(1, 7850, 1), 148.5f);    // ply 2 top centroid: 132, 143, 154, 165
    EXPECT_EQ(VectorTitle(1, 7850), "Lam2 Top X Norm Stress");
    EXPECT_FLOAT_EQ(Value(1, 7850, 2), 148.5f);
    EXPECT_FALSE(Out_VectorExists(1, 101220));
    EXPECT_EQ(LinesWith("values after its last whole ply are not read"), 1);
}

// Records shorter than their layout are skipped with one message a read; the elements after them
// are read.
TEST_F(AnsResElementTest, RecordsOutsideTheirLayouts)
{
    struct Case {
        int32_t type, topology, word, values;
    };
    const Case cases[] = {
        {ELEM_BAR, TOPO_LINE2, 1, 25},   {ELEM_BEAM, TOPO_LINE2, 1, 39},  {ELEM_BAR, TOPO_LINE2, 3, 9},
        {ELEM_BEAM, TOPO_LINE2, 13, 3},  {ELEM_PLATE, TOPO_QUAD4, 3, 80}, {ELEM_SOLID, TOPO_BRICK8, 3, 60},
        {ELEM_PLATE, TOPO_QUAD4, 6, 40}, {ELEM_TUBE, TOPO_LINE2, 13, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.word);
        TearDown();
        SetUp();
        PutElement(1, c.type, c.topology, {});
        PutElement(2, ELEM_ROD, TOPO_LINE2, {});
        Ans5Fixture f = Elements({1, 2}, {{R{c.word, Ramp(c.values, 1)}}, {R{1, {4.0}}}});
        Read(f);
        EXPECT_EQ(LinesWith("does not fit its layout"), 1);
        EXPECT_FLOAT_EQ(Value(1, 3036, 2), 4.0f);
        for (int32_t id : {3008, 3022, 3107, 3164, 100220, 70010, 100265, 3213})
            EXPECT_TRUE(std::isnan(Value(1, id, 1)));
    }
}

// Thermal results: plane heat flows with their mean, solid heat flows of a wedge (gap corner 4),
// temperature gradients and fluxes, energies with a zero volume.
TEST_F(AnsResElementTest, ThermalResultsAndEnergies)
{
    PutElement(1, ELEM_PLANE_STRAIN, TOPO_QUAD4, {});
    PutElement(2, ELEM_SOLID, TOPO_WEDGE6, {});
    PutElement(3, ELEM_SOLID, TOPO_BRICK8, {});
    Ans5Fixture f = Elements({1, 2, 3},
                             {{R{2, {1, 2, 3, 6}}, R{5, Ramp(12, 10)}, R{11, Ramp(12, 40)}, R{4, {2.0, 8.0}}},
                              {R{2, {1, 2, 3, 99, 4, 5, 6}}, R{4, {0.0, 8.0}}},
                              {R{5, Ramp(24)}}},
                             {20});
    Read(f);
    EXPECT_EQ(VectorTitle(1, 100400), "Plane ElemC1 Heat Flow");
    EXPECT_FLOAT_EQ(Value(1, 250400, 1), 6.0f);
    EXPECT_FLOAT_EQ(Value(1, 7200, 1), 3.0f);
    EXPECT_FLOAT_EQ(Value(1, 150419, 1), 14.0f);  // corner 2 Y gradient at 3 + 1
    EXPECT_FLOAT_EQ(Value(1, 7218, 1), 14.5f);    // mean of 10, 13, 16, 19
    EXPECT_FLOAT_EQ(Value(1, 7248, 1), 45.5f);
    EXPECT_FLOAT_EQ(Value(1, 80000, 1), 8.0f);
    EXPECT_FLOAT_EQ(Value(1, 80002, 1), 4.0f);
    EXPECT_FLOAT_EQ(Value(1, 80002, 2), 0.0f);  // volume 0: density 0
    EXPECT_EQ(VectorTitle(1, 70400), "SolC3 Heat Flow");
    EXPECT_FLOAT_EQ(Value(1, 70400, 2), 3.0f);
    EXPECT_TRUE(std::isnan(Value(1, 70600, 2)));  // the gap corner stores nothing
    EXPECT_FLOAT_EQ(Value(1, 70800, 2), 4.0f);
    EXPECT_FLOAT_EQ(Value(1, 60000, 2), 3.5f);   // mean over six corners
    EXPECT_FLOAT_EQ(Value(1, 60008, 3), 12.5f);  // Z gradient: mean of 2, 5, ..., 23
    EXPECT_FALSE(Out_VectorExists(1, 52));
    EXPECT_FALSE(Out_VectorExists(1, 3036));
}

// Revision 5.3: 20-word result index records, 6 stress items a corner and the principal stresses of
// plates from the further-stress record.
TEST_F(AnsResElementTest, Revision53Layouts)
{
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {});
    PutElement(2, ELEM_BAR, TOPO_LINE2, {});
    Ans5Fixture f = Elements({1, 2}, {{R{3, Ramp(48)}, R{13, Ramp(40, 500)}}, {R{13, Ramp(6, 1)}}});
    f.release = "5.3 ";
    f.indexWords = 20;
    Read(f);
    EXPECT_FLOAT_EQ(Value(1, 150225, 1), 11.0f);   // corner 2 top XZ shear at 6 + 5
    EXPECT_FLOAT_EQ(Value(1, 7020, 1), 9.0f);      // mean of 0, 6, 12, 18
    EXPECT_FLOAT_EQ(Value(1, 7420, 1), 33.0f);     // mean of 24, 30, 36, 42
    EXPECT_FLOAT_EQ(Value(1, 100226, 1), 500.0f);  // MaxPrin of top corner 1
    EXPECT_FLOAT_EQ(Value(1, 250633, 1), 539.0f);  // Equiv of bottom corner 4 at 20 + 15 + 4
    EXPECT_FLOAT_EQ(Value(1, 3109, 2), 1.0f);
    EXPECT_FLOAT_EQ(Value(1, 3112, 2), 6.0f);
}

}  // namespace

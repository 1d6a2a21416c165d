// Error estimates (six measures against numpy, both directions, entities without values), the
// vector transform into a cylindrical system and the plane tensor rotation against numpy.
#include <cmath>
#include <fstream>

#include "core/records/csys_record.h"
#include "results/output_compare.h"
#include "results/output_transform.h"
#include "tests/results/out_cmd_fixture.h"

namespace {

// Checks computed output vectors against numpy or values worked by hand. The tests store source
// vectors and their records through the fixture helpers, run the estimate or transform, and read
// the new vectors back by ID. The source record matters as much as its values: it names the
// components of a vector, and the entity kind decides where values sit. The quad mesh here serves
// the estimate test, while the transform tests build their own nodes and elements.
class EstimateTest : public OutCmdTest {
protected:
    // Quads 1 (1 2 5 4), 2 (2 3 6 5), 3 (4 5 8 7), 4 (5 6 9 8) and quad 5 (10 11 12 13), whose
    // nodes hold no nodal values.
    void Quads()
    {
        // Three nodes to a row with unit spacing, by integer division: node 5 lands at (1, 1) and
        // node 13 at (0, 4).
        for (int32_t n = 1; n <= 13; n++) Node(n, (n - 1) % 3, (n - 1) / 3, 0);
        Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 5, 4});
        Element(2, ELEM_PLATE, TOPO_QUAD4, {2, 3, 6, 5});
        Element(3, ELEM_PLATE, TOPO_QUAD4, {4, 5, 8, 7});
        Element(4, ELEM_PLATE, TOPO_QUAD4, {5, 6, 9, 8});
        Element(5, ELEM_PLATE, TOPO_QUAD4, {10, 11, 12, 13});
    }
};

// Runs the six measures from nodal values to elements and from elemental values to nodes. The
// stored estimates are compared with numpy, then the measure function is called directly for the
// degenerate inputs.
TEST_F(EstimateTest, SixMeasuresInBothDirectionsMatchNumpy)
{
    Quads();
    Out_CreateSet(0, 0, 0.0, "s");
    const double nodal[9] = {1.0, -2.0, 3.5, 0.25, 4.0, -1.0, 2.0, 6.0, 2.0};
    std::vector<std::pair<int32_t, double>> nv;
    // Nodes 1 to 9 get values; nodes 10 to 13 stay without, which leaves quad 5 nothing to
    // estimate from.
    for (int32_t n = 0; n < 9; n++) nv.push_back({n + 1, nodal[n]});
    Put(1, 1, OTYPE_DISPLACEMENT, nv);
    Put(1, 3001, OTYPE_STRESS, {{1, 10.0}, {2, -4.0}, {3, 7.0}, {4, 1.0}});
    OutputVectorRecord r = Vector(1, 1);
    ASSERT_TRUE(Out_FinishVector(1, 1, true, &r));
    r = Vector(1, 3001);
    ASSERT_TRUE(Out_FinishVector(1, 3001, true, &r));
    TempFolder dir;
    // Measures 0 and 1 are the range and the largest distance from the mean; 2 and 3 give these in
    // percent of the mean, 4 and 5 in percent of the largest absolute value A. Element 1 sees 1,
    // -2, 4 and 0.25: range 6, mean 0.8125, distance 3.1875, and with A = 6 measures 4 and 5 are
    // 100 and 53.125. A result below the skip limit becomes 0: node 4 sees 10 and 7, so its range
    // of 3 falls below 5.
    const auto lines = Numpy(
        dir, "nod = [1.0, -2.0, 3.5, 0.25, 4.0, -1.0, 2.0, 6.0, 2.0]\n"
             "els = {1: [1, 2, 5, 4], 2: [2, 3, 6, 5], 3: [4, 5, 8, 7], 4: [5, 6, 9, 8]}\n"
             "ev = {1: 10.0, 2: -4.0, 3: 7.0, 4: 1.0}\n"
             "def measures(xs, A, skip):\n"
             "    xs = np.array(xs); mx, mn, s, c = xs.max(), xs.min(), xs.sum(), len(xs)\n"
             "    valid = abs(c) > 1e-15 and abs(s) > 1e-15\n"
             "    a = s / c if valid else 0.0\n"
             "    D = max(abs(mx - a), abs(mn - a))\n"
             "    m = [abs(mx - mn), D, abs((mx - mn) / a) * 100 if valid else 0, D * 100 / abs(a) if valid else 0,\n"
             "         abs((mx - mn) / A) * 100, D * 100 / A]\n"
             "    return [v if v >= skip else 0 for v in m]\n"
             "A = max(abs(v) for v in nod)\n"
             "for e, ns in els.items():\n"
             "    for k, v in enumerate(measures([nod[n - 1] for n in ns], A, 0)): print('n', k, e, repr(v))\n"
             "A = max(abs(v) for v in ev.values())\n"
             "around = {}\n"
             "for e, ns in els.items():\n"
             "    for n in ns: around.setdefault(n, []).append(ev[e])\n"
             "for n, xs in around.items():\n"
             "    for k, v in enumerate(measures(xs, A, 5.0)): print('e', k, n, repr(v))\n");
    int32_t checked = 0;
    std::map<std::pair<std::string, int32_t>, int32_t> made;
    for (const auto& l : lines) {
        const int32_t method = std::stoi(l[1]);
        const bool nodalSource = l[0] == "n";
        auto key = std::make_pair(l[0], method);
        // An estimate is made once per source and method, when its first numpy line comes up.
        // Later lines for the same pair read other entities from the vector already stored, so its
        // ID is kept in the map.
        if (!made.count(key)) {
            // The limit must equal the skip value the script uses for this direction, 0 for the
            // nodal source and 5 for the elemental one.
            ErrorEstimateOptions o{method, nodalSource ? 0.0 : 5.0, 1, nodalSource ? 1 : 3001, 0};
            made[key] = Output_ErrorEstimate(&o);
            ASSERT_GT(made[key], 0);
            const OutputVectorRecord est = Vector(1, made[key]);
            // The estimate lives on the other kind of entity than its source: nodal values give
            // one number per element, elemental values one per node.
            EXPECT_EQ(est.entityKind, nodalSource ? OUT_KIND_ELEMENTAL : OUT_KIND_NODAL);
            EXPECT_EQ(std::string(est.title), "ERROR ESTIMATE " + std::string(nodalSource ? "1" : "3001"));
            EXPECT_LT(est.maxValue, 1e30f);
            // Element 5 has no node with a value: it gets no estimate, and no start value enters.
            if (nodalSource) EXPECT_TRUE(std::isnan(Value(1, made[key], 5)));
            else EXPECT_TRUE(std::isnan(Value(1, made[key], 10)));
        }
        const double got = Value(1, made[key], std::stoi(l[2]));
        EXPECT_TRUE(OutNear(got, std::stod(l[3]))) << l[0] << " method " << method << " id " << l[2] << " " << got;
        checked++;
    }
    // Six measures for 4 elements and for 9 nodes make 78 comparisons. Without this count, a
    // script that printed nothing would let the loop pass.
    EXPECT_EQ(checked, 6 * 4 + 6 * 9);
    // Equal values give 0 everywhere; an invalid average gives 0 for methods 2 and 3.
    OutValueStats same{3.0, 3.0, 12.0, 4.0}, zeroSum{-1.0, 1.0, 0.0, 2.0};
    // Four values of 3 have mean 3 and no spread, so the range, the distance and the percentages
    // come out as 0.
    for (int32_t m = 0; m < 6; m++) EXPECT_EQ(Output_ErrorMeasure(m, 0.0, 3.0, &same), 0.0) << m;
    // The values -1 and 1 sum to 0, so there is no mean to divide by, and the two measures
    // relative to the mean give 0 instead.
    EXPECT_EQ(Output_ErrorMeasure(2, 0.0, 1.0, &zeroSum), 0.0);
    EXPECT_EQ(Output_ErrorMeasure(3, 0.0, 1.0, &zeroSum), 0.0);
}

// The transform splits a vector into three parts along the local R, T and Z directions. Each part
// gets a signed value and its own global X, Y and Z components, so adding the three parts at a
// node must restore the source vector.
TEST_F(EstimateTest, VectorTransformIntoACylindricalSystemAddsUpToTheSource)
{
    // The points lie at angles 0, 90, -135 and about -53 degrees, so an angle taken without regard
    // to the quadrant would show up.
    const double pos[4][3] = {{2, 0, 1}, {0, 3, 0}, {-1, -1, 2}, {1.5, -2, -1}};
    for (int32_t n = 0; n < 4; n++) Node(n + 1, pos[n][0], pos[n][1], pos[n][2]);
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    CsysRecord c;
    std::memset(&c, 0, sizeof c);
    c.kind = CSYS_CYL;
    // Moving the origin along the cylinder axis changes neither the angle nor the directions,
    // which is why the numpy check can leave z out.
    c.origin[2] = 0.5;
    int32_t at = 5;
    ASSERT_TRUE(Db_Write(at, &c));
    Out_CreateSet(0, 0, 0.0, "s");
    const double v[4][3] = {{1, 2, 3}, {-1, 0.5, 2}, {0.3, -0.7, 1}, {2, 2, -2}};
    for (int32_t j = 0; j < 3; j++) {
        std::vector<std::pair<int32_t, double>> comp;
        for (int32_t n = 0; n < 4; n++) comp.push_back({n + 1, v[n][j]});
        Put(1, 2 + j, OTYPE_DISPLACEMENT, comp);
    }
    // The total's own values of 1 do not enter the expected results; those come from the three
    // components that its record names below.
    Put(1, 1, OTYPE_DISPLACEMENT, {{1, 1.0}, {2, 1.0}, {3, 1.0}, {4, 1.0}});
    OutputVectorRecord total = Vector(1, 1);
    // The record links the total to vectors 2, 3 and 4 as its X, Y and Z components, so it has to
    // be written before the transform runs.
    total.compLayout = COMP_LAYOUT_FAMILY;
    for (int32_t j = 0; j < 3; j++) total.component[j] = 2 + j;
    std::strcpy(total.title, "Total Translation");
    ASSERT_TRUE(Out_WriteVector(1, 1, &total));
    // Set 1, vector 1, coordinate system 5.
    TransformOptions o{0, 1, 1, 5, 0};
    ASSERT_TRUE(Output_TransformVector(&o));
    const char letters[3] = {'R', 'T', 'Z'};
    TempFolder dir;
    {
        // The inner block closes the stream before numpy starts, so the script reads a complete
        // file.
        std::ofstream out(dir.File("in.txt"));
        out.precision(10);
        for (int32_t n = 0; n < 4; n++)
            out << pos[n][0] << " " << pos[n][1] << " " << pos[n][2] << " " << v[n][0] << " " << v[n][1] << " "
                << v[n][2] << "\n";
    }
    const auto lines =
        Numpy(dir, "for i, l in enumerate(open('in.txt')):\n"
                   "    x, y, z, a, b, c = map(float, l.split())\n"
                   "    t = np.arctan2(y, x)\n"
                   "    R = np.array([[np.cos(t), np.sin(t), 0], [-np.sin(t), np.cos(t), 0], [0, 0, 1]])\n"
                   "    print(i + 1, *map(repr, R.dot([a, b, c])))\n");
    ASSERT_EQ(lines.size(), 4u);
    for (int32_t k = 0; k < 3; k++) {
        // Each direction takes four consecutive IDs, the value first and then X, Y, Z: R starts at
        // 300000, T at 300004 and Z at 300008.
        const OutputVectorRecord d = Vector(1, 300000 + 4 * k);
        EXPECT_EQ(std::string(d.title), std::string(1, letters[k]) + " CS 5 Total Translation");
        for (int32_t j = 0; j < 3; j++) EXPECT_EQ(d.component[j], 300000 + 4 * k + 1 + j);
        // The component title is cut to 25 characters, so "Translation" ends as "Transla".
        EXPECT_EQ(std::string(Vector(1, d.component[0]).title),
                  std::string("X of ") + letters[k] + " CS 5 Total Transla");
    }
    for (const auto& l : lines) {
        const int32_t n = std::stoi(l[0]);
        // Node 2 lies at 90 degrees with vector (-1, 0.5, 2), which gives R = 0.5, T = 1 and Z =
        // 2. Their global parts (0, 0.5, 0), (-1, 0, 0) and (0, 0, 2) add up to the source again.
        double sum[3] = {0, 0, 0};
        for (int32_t k = 0; k < 3; k++) {
            EXPECT_TRUE(OutNear(Value(1, 300000 + 4 * k, n), std::stod(l[1 + k]))) << n << " " << k;
            for (int32_t j = 0; j < 3; j++) sum[j] += Value(1, 300000 + 4 * k + 1 + j, n);
        }
        for (int32_t j = 0; j < 3; j++) EXPECT_NEAR(sum[j], v[n - 1][j], 1e-5) << n << " " << j;
    }
    // An elemental vector is resolved at the element's centre.
    for (int32_t j = 0; j < 3; j++) PutKind(1, 400001 + j, {{1, v[0][j]}}, OUT_KIND_ELEMENTAL);
    PutKind(1, 400000, {{1, 1.0}}, OUT_KIND_ELEMENTAL);
    OutputVectorRecord et = Vector(1, 400000);
    et.compLayout = COMP_LAYOUT_FAMILY;
    for (int32_t j = 0; j < 3; j++) et.component[j] = 400001 + j;
    ASSERT_TRUE(Out_WriteVector(1, 400000, &et));
    TransformOptions oe{0, 1, 400000, 5, 0};
    ASSERT_TRUE(Output_TransformVector(&oe));
    // The corner average is (0.625, 0), so the angle is 0 and the expected radial value is simply
    // the X component, 1.
    const double cx = (2 + 0 - 1 + 1.5) / 4.0, cy = (0 + 3 - 1 - 2) / 4.0, t = std::atan2(cy, cx);
    // The second transform fills the next twelve IDs, three directions of four vectors each. Its
    // radial vector is therefore the first of the last twelve before the free ID.
    const int32_t radial = Out_FirstFreeVectorId(1, 300000) - 12;
    EXPECT_NEAR(Value(1, radial, 1), std::cos(t) * v[0][0] + std::sin(t) * v[0][1], 1e-5);
}

// Checks the in-place rotation of (sx, sy, sxy) by an angle in degrees against the matrix product
// R S R^T.
TEST_F(EstimateTest, PlaneTensorRotationMatchesNumpy)
{
    // Angles 0 and 180 must both return the input, since a half turn reverses both axes and the
    // signs cancel.
    const double cases[][4] = {{90, 10, -4, 3}, {30, 1, 2, 0.5}, {-47.5, -3, 8, -2}, {0, 5, 6, 7}, {180, 2, -1, 4}};
    TempFolder dir;
    // std::to_string writes six decimals, which is enough to pass these short numbers to numpy
    // unchanged.
    std::string script = "for a, x, y, s in [";
    for (const auto& c : cases)
        script += "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
                  std::to_string(c[3]) + "),";
    script += "]:\n"
              "    t = np.radians(a); R = np.array([[np.cos(t), np.sin(t)], [-np.sin(t), np.cos(t)]])\n"
              "    S = R.dot(np.array([[x, s], [s, y]])).dot(R.T)\n"
              "    print(repr(S[0, 0]), repr(S[1, 1]), repr(S[0, 1]))\n";
    const auto lines = Numpy(dir, script);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); k++) {
        double sx = cases[k][1], sy = cases[k][2], sxy = cases[k][3];
        Output_RotatePlaneTensor(cases[k][0], &sx, &sy, &sxy);
        EXPECT_NEAR(sx, std::stod(lines[k][0]), 1e-9) << k;
        EXPECT_NEAR(sy, std::stod(lines[k][1]), 1e-9) << k;
        EXPECT_NEAR(sxy, std::stod(lines[k][2]), 1e-9) << k;
    }
    // A quarter turn by hand: the normal stresses change places and the shear changes sign.
    double sx = 10, sy = -4, sxy = 3;
    Output_RotatePlaneTensor(90, &sx, &sy, &sxy);
    EXPECT_NEAR(sx, -4, 1e-12);
    EXPECT_NEAR(sy, 10, 1e-12);
    EXPECT_NEAR(sxy, -3, 1e-12);
}

}  // namespace

namespace {

// Transforms stresses and forces of plates into the material direction, then repeats the call with
// a laminate selected, with a foreign vector in the way and with no plate selected. The steps
// build on each other: the later ones compare with vectors left by the earlier ones.
TEST_F(EstimateTest, PlateOutputTurnsIntoTheMaterialDirection)
{
    // Quad 1 with material angle 0, quad 2 with 90 degrees, laminate quad 3 at 90 degrees.
    for (int32_t n = 1; n <= 8; n++) Node(n, (n - 1) % 4, (n - 1) / 4, 0);
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 6, 5});
    Element(2, ELEM_PLATE, TOPO_QUAD4, {2, 3, 7, 6});
    ElementRecord e{};
    int32_t at = 2;
    // The element is read first and changed in one field, so writing it back keeps its nodes and
    // topology.
    ASSERT_TRUE(Db_Read(at, &e));
    e.orient[0] = 90.0;
    ASSERT_TRUE(Db_Write(at, &e));
    const int32_t set = Out_CreateSet(0, 0, 0.0, "plate");
    // Both elements carry equal values, so a difference between their results comes from the
    // material angle alone.
    Put(set, 7020, OTYPE_STRESS, {{1, 10.0}, {2, 10.0}});
    Put(set, 7021, OTYPE_STRESS, {{1, -4.0}, {2, -4.0}});
    Put(set, 7023, OTYPE_STRESS, {{1, 3.0}, {2, 3.0}});
    Put(set, 7206, OTYPE_FORCE, {{1, 1.0}, {2, 1.0}});
    Put(set, 7207, OTYPE_FORCE, {{1, 2.0}, {2, 2.0}});
    Put(set, 7208, OTYPE_FORCE, {{1, 0.5}, {2, 0.5}});
    // The presets are kept between calls and not passed to the transform, so they are cleared
    // before the test sets its own and again at its end.
    Output_TransformReset();
    Output_PresetPlateOrientation(1, 2, -1);
    Output_PresetPlateOrientation(0, 2, -1);
    ASSERT_TRUE(Output_TransformPlate({1, 2}, true, false, set, 0));
    // Each new vector under the ID its quantity and component fix: the top stresses (quantity
    // 0), the membrane forces (quantity 3).
    const int32_t sx = Out_TransformPlateId(0, 0, 0), sy = Out_TransformPlateId(0, 0, 1), sxy = Out_TransformPlateId(0, 0, 2);
    const int32_t fx = Out_TransformPlateId(3, 0, 0), fy = Out_TransformPlateId(3, 0, 1);
    EXPECT_STREQ(Vector(set, sx).title, "Top Trans. X-Normal Stres") << "cut to 25 characters";
    EXPECT_STREQ(Vector(set, sxy).title, "Top Trans. XY-Stress");
    EXPECT_NEAR(Value(set, sx, 1), 10.0, 1e-5) << "angle 0 keeps the stresses";
    EXPECT_NEAR(Value(set, sxy, 1), 3.0, 1e-5);
    EXPECT_NEAR(Value(set, sx, 2), -4.0, 1e-5) << "90 degrees swaps sx and sy";
    EXPECT_NEAR(Value(set, sy, 2), 10.0, 1e-5);
    EXPECT_NEAR(Value(set, sxy, 2), -3.0, 1e-5) << "and negates sxy";
    EXPECT_STREQ(Vector(set, fx).title, "Trans. X-Membrane Force");
    // Element 2 had forces 1 and 2 in X and Y; at 90 degrees they swap, so Y now holds 1.
    EXPECT_NEAR(Value(set, fy, 2), 1.0, 1e-5);
    // With a laminate in the selection only the forces are transformed: done again, they replace
    // the vectors of the first transform under the same IDs, and the stresses stay as they were.
    Element(3, ELEM_LAMINATE, TOPO_QUAD4, {3, 4, 8, 7});
    // The data set ID is remembered to show later that the stress vector still refers to the same
    // stored values.
    const OutputVectorRecord stressBefore = Vector(set, sx);
    ASSERT_TRUE(Output_TransformPlate({1, 2, 3}, true, false, set, 0));
    EXPECT_STREQ(Vector(set, fx).title, "Trans. X-Membrane Force");
    EXPECT_NEAR(Value(set, fy, 2), 1.0, 1e-5);
    EXPECT_EQ(Vector(set, sx).dataSet, stressBefore.dataSet) << "no stresses with a laminate";
    // A vector of another meaning under a fixed ID refuses the transform by name, and the
    // transform takes back what it made before.
    PutKind(set, Out_TransformPlateId(4, 0, 0), {{1, 7.0}}, OUT_KIND_ELEMENTAL);
    // These sources bring quantity 4 into the transform, which then meets the unrelated vector
    // stored under that quantity's fixed ID.
    Put(set, 7211, OTYPE_FORCE, {{1, 1.0}, {2, 1.0}});
    Put(set, 7212, OTYPE_FORCE, {{1, 1.0}, {2, 1.0}});
    Put(set, 7213, OTYPE_FORCE, {{1, 1.0}, {2, 1.0}});
    // Counted after the obstacle and the new sources are stored, so an equal count after the
    // refusal means that no new vector was left behind.
    const int32_t vectors = Db_CountRecords(DBT_OUTPUT_VECTOR, set);
    EXPECT_FALSE(Output_TransformPlate({1, 2}, true, false, set, 0));
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_VECTOR, set), vectors);
    EXPECT_EQ(Vector(set, sx).dataSet, stressBefore.dataSet) << "the stresses replaced and given back";
    EXPECT_NEAR(Value(set, Out_TransformPlateId(4, 0, 0), 1), 7.0, 1e-6);
    // Nothing planar selected: refused.
    EXPECT_FALSE(Output_TransformPlate({99}, true, false, set, 0));
    Output_TransformReset();
}

}  // namespace

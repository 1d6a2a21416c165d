// Faceting again after a Boolean keeps the meshes of the faces the Boolean left as they were: every
// face's triangles must be, bit for bit, those a fresh meshing of the whole body gives (a copy of
// it, which holds no mesh), whatever the faces went through on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/occ/occ.h"
#include "platform/occ/occ_facet.h"

namespace {

constexpr double FACET_KEEP_ANGLE = 0.5;

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Every face's mesh of the body, in the order of its faces.
std::vector<OccFaceMesh> Meshes(int32_t body)
{
    std::vector<int32_t> faces;
    EXPECT_EQ(Occ_Parts(body, OCC_CLASS_FACE, &faces), OCC_OK);
    std::vector<OccFaceMesh> out(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_TRUE(Occ_FaceMesh(faces[i], &out[i])) << "face " << i;
    return out;
}

// The body faceted, then its meshes against those of a fresh copy faceted alike.
void ExpectAsFresh(int32_t body, double linear, const std::string& step)
{
    SCOPED_TRACE(step);
    ASSERT_TRUE(Occ_Facet(body, FACET_KEEP_ANGLE, linear));
    int32_t copy = 0;
    ASSERT_EQ(Occ_Copy(body, &copy), OCC_OK);
    ASSERT_TRUE(Occ_Facet(copy, FACET_KEEP_ANGLE, linear));
    const std::vector<OccFaceMesh> kept = Meshes(body), fresh = Meshes(copy);
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_TRUE(SameBits(kept[i].xyz, fresh[i].xyz)) << "face " << i;
        EXPECT_TRUE(SameBits(kept[i].normal, fresh[i].normal)) << "face " << i;
        EXPECT_TRUE(SameBits(kept[i].uv, fresh[i].uv)) << "face " << i;
        EXPECT_EQ(kept[i].tri, fresh[i].tri) << "face " << i;
        EXPECT_EQ(kept[i].boundary, fresh[i].boundary) << "face " << i;
    }
    Occ_Delete(copy);
}

// target becomes target op tool (the tool goes).
void Apply(int32_t target, int32_t tool, int32_t op)
{
    int32_t result = 0;
    ASSERT_EQ(Occ_Boolean(target, tool, op, 1e-5, &result), OCC_OK);
    ASSERT_EQ(Occ_Adopt(target, result), OCC_OK);
    Occ_Delete(tool);
}

TEST(OccFacetKeep, FacetsAfterBooleansAreThoseOfAFreshMeshing)
{
    Occ_Start();
    const double corner[3] = {0, 0, 0}, size[3] = {20, 10, 5}, up[3] = {0, 0, 1};
    int32_t body = 0;
    ASSERT_EQ(Occ_MakeBlock(corner, size, &body), OCC_OK);
    ExpectAsFresh(body, 0.02, "block");
    // Through holes, one blind one and one that crosses two earlier holes.
    const double holes[][4] = {{2, 2, -1, 0.4}, {6, 2, -1, 0.4}, {10, 5, 2, 0.7}, {4, 2.2, -1, 1.5}};
    for (const auto& h : holes) {
        const double base[3] = {h[0], h[1], h[2]};
        int32_t tool = 0;
        ASSERT_EQ(Occ_MakeCylinder(base, up, h[3], 7, &tool), OCC_OK);
        Apply(body, tool, OCC_BOOL_SUBTRACT);
        ExpectAsFresh(body, 0.02, "hole at x " + std::to_string(h[0]));
    }
    // A tool meshed finer on its own: the faces it keeps in the union take the body's deflection.
    const double centre[3] = {15, 5, 5};
    int32_t ball = 0;
    ASSERT_EQ(Occ_MakeSphere(centre, 2, &ball), OCC_OK);
    ASSERT_TRUE(Occ_Facet(ball, 0.1, 0.001));
    Apply(body, ball, OCC_BOOL_UNITE);
    ExpectAsFresh(body, 0.02, "union with a meshed ball");
    // Other deflections, then the first ones again.
    ExpectAsFresh(body, 0.005, "finer");
    ExpectAsFresh(body, 0.02, "as before");
    // Moved: every face is new.
    const double shift[12] = {1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1, 0};
    int32_t moved = 0;
    ASSERT_EQ(Occ_Transform(body, shift, &moved), OCC_OK);
    ASSERT_EQ(Occ_Adopt(body, moved), OCC_OK);
    ExpectAsFresh(body, 0.02, "moved");
    Occ_End();
}

// A groove whose round floor runs through two top edges of a cube: the sides along them stay as
// they were, while their top edges gain curves on the groove's surface.
TEST(OccFacetKeep, KeptEdgesWithNewCurvedNeighboursFacetAsFresh)
{
    Occ_Start();
    const double corner[3] = {0, 0, 0}, size[3] = {10, 10, 10}, along[3] = {1, 0, 0};
    const double base[3] = {-1, 5, 13}, radius = std::sqrt(34.0);
    int32_t cube = 0, groove = 0;
    ASSERT_EQ(Occ_MakeBlock(corner, size, &cube), OCC_OK);
    ExpectAsFresh(cube, 0.01, "cube");
    ASSERT_EQ(Occ_MakeCylinder(base, along, radius, 12, &groove), OCC_OK);
    Apply(cube, groove, OCC_BOOL_SUBTRACT);
    ExpectAsFresh(cube, 0.01, "grooved");
    Occ_End();
}

}  // namespace

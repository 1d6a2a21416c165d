// The face evaluation cache of the geometry library layer: a face asked again is answered from
// what was taken the last time, so every change of the session's tables must show at once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"

namespace {

void KitAsGiven(const void*, int32_t, double, double u, double v, double kit[2])
{
    kit[0] = u;
    kit[1] = v;
}

struct Asked {
    bool ok = false;
    double rp = 0.0, scale = 0.0, p[3] = {0, 0, 0};
};

Asked Ask(int32_t face)
{
    Asked a;
    int32_t kind = 0;
    double scale = 0.0;
    a.ok = Occ_FaceFacts(face, &kind, &a.rp, &a.scale) && Occ_FaceFactsEval(face, KitAsGiven, nullptr, 1.0, 2.0, &scale, a.p);
    EXPECT_TRUE(!a.ok || scale == a.scale);
    return a;
}

// The body and its curved face, both evaluated once so that the cache holds the face.
void CurvedFace(int32_t* body, int32_t* face)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, body), OCC_OK);
    std::vector<int32_t> faces;
    ASSERT_EQ(Occ_Parts(*body, OCC_CLASS_FACE, &faces), OCC_OK);
    *face = 0;
    for (int32_t f : faces)
        if (Occ_FaceSurfaceKind(f) == 2) *face = f;
    ASSERT_NE(*face, 0);
    ASSERT_TRUE(Ask(*face).ok);
}

TEST(OccEvalCache, EveryChangeOfTheTablesShowsInTheNextEvaluation)
{
    Occ_Start();
    int32_t body = 0, face = 0;
    CurvedFace(&body, &face);
    const Asked first = Ask(face);
    EXPECT_EQ(first.rp, 1.0);
    EXPECT_EQ(first.scale, 1.0);
    EXPECT_NEAR(first.p[0] * first.p[0] + first.p[1] * first.p[1], 25.0, 1e-9);
    EXPECT_NEAR(first.p[2], 2.0, 1e-12);

    int32_t mark = 0;
    ASSERT_EQ(Occ_MarkMake(&mark), OCC_OK);
    ASSERT_EQ(Occ_AttrSetReal(face, OCC_ATTR_RP, 2.0, false), OCC_OK);
    EXPECT_EQ(Ask(face).rp, 2.0);
    ASSERT_EQ(Occ_AttrSetReal(body, OCC_ATTR_SC, 3.0, false), OCC_OK);
    EXPECT_EQ(Ask(face).scale, 3.0);
    ASSERT_EQ(Occ_AttrDelete(face, OCC_ATTR_RP), OCC_OK);
    EXPECT_EQ(Ask(face).rp, 1.0);
    ASSERT_EQ(Occ_AttrSetReal(face, OCC_ATTR_RP, 4.0, false), OCC_OK);
    EXPECT_EQ(Ask(face).rp, 4.0);
    ASSERT_EQ(Occ_MarkGoTo(mark), OCC_OK);
    const Asked back = Ask(face);
    EXPECT_EQ(back.rp, 1.0);
    EXPECT_EQ(back.scale, 1.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(back.p[k], first.p[k]);

    // A deleted handle, then a session ended and started again, name no face any more.
    ASSERT_EQ(Occ_Delete(face), OCC_OK);
    EXPECT_FALSE(Ask(face).ok);
    CurvedFace(&body, &face);
    Occ_End();
    EXPECT_FALSE(Ask(face).ok);
    Occ_Start();
    EXPECT_FALSE(Ask(face).ok);
    Occ_End();
}

}  // namespace

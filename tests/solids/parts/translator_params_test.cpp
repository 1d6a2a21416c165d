// The translator parameter records as the front ends read them: written by the program and
// compared byte for byte with records built independently from the field tables.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "solids/translator_params.h"
#include "tests/support/tarko_child.h"

namespace {
std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
}  // namespace

TEST(TranslatorParams, EveryVariantMatchesItsFieldTable)
{
    TempFolder dir;
    const std::string in(259, 'i');  // the longest path that fits: one NUL ends the field
    const char* out = "/tmp/out.x_t";
    const char* log = "/tmp/out.log";
    UgParams ug;
    Xlate_DefaultUgParams(&ug);
    AcisParams acis;
    Xlate_DefaultAcisParams(&acis);
    IgesParams igesIn, igesOut;
    Xlate_DefaultIgesParams(&igesIn, false);
    Xlate_DefaultIgesParams(&igesOut, true);
    VdaParams vda;
    Xlate_DefaultVdaParams(&vda);
    StepParams stepIn, stepOut;
    Xlate_DefaultStepParams(&stepIn, false);
    Xlate_DefaultStepParams(&stepOut, true);
    struct {
        const char* name;
        void* record;
        int32_t size;
    } records[] = {{"ug.par", &ug, sizeof ug},
                   {"acis.par", &acis, sizeof acis},
                   {"iges_in.par", &igesIn, sizeof igesIn},
                   {"iges_out.par", &igesOut, sizeof igesOut},
                   {"vda.par", &vda, sizeof vda},
                   {"step_in.par", &stepIn, sizeof stepIn},
                   {"step_out.par", &stepOut, sizeof stepOut}};
    for (auto& r : records) {
        ASSERT_TRUE(Xlate_SetParamPaths(static_cast<TranslatorParams*>(r.record), in.c_str(), out, log)) << r.name;
        ASSERT_TRUE(Xlate_WriteParams(dir.File(r.name).c_str(), r.record, r.size)) << r.name;
    }
    const TarkoRun check = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/solids/parts/translator_params_check.py", dir.path, in, out, log});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST(TranslatorParams, OverlongPathsAreRefusedAndRewritingReplacesTheFile)
{
    AcisParams p;
    Xlate_DefaultAcisParams(&p);
    const std::string tooLong(260, 'x');
    EXPECT_FALSE(Xlate_SetParamPaths(&p.head, tooLong.c_str(), "o", "l"));
    EXPECT_EQ(p.head.inputPath[0], '\0');
    EXPECT_STREQ(p.head.outputPath, "o");  // the fields that fit are filled

    TempFolder dir;
    const std::string path = dir.File("a.par");
    std::ofstream(path) << std::string(5000, 'z');
    ASSERT_TRUE(Xlate_WriteParams(path.c_str(), &p, sizeof p));
    EXPECT_EQ(ReadAll(path).size(), sizeof p);  // a longer old file leaves no tail
    EXPECT_FALSE(Xlate_WriteParams((dir.path + "/missing/a.par").c_str(), &p, sizeof p));
}

// Every front end started without its parameter record, or with one that is no record, ends at once
// with a nonzero status and one line that says what it expected.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/frontends/xchg/xchg_test_util.h"

TEST(FrontEndRefusals, EveryFrontEndRefusesAMissingOrBadRecordWithANonzeroStatus)
{
    const std::string bad = ::testing::TempDir() + "front_end_bad_record.bin";
    std::ofstream(bad, std::ios::binary) << "not a record";
    const struct {
        const char* name;
        const char* program;
    } programs[] = {
        {"igesconv", TARKO_IGESCONV}, {"stepconv", TARKO_STEPCONV}, {"acisconv", TARKO_ACISCONV},
        {"vdaconv", TARKO_VDACONV},   {"ugextract", TARKO_UGEXTRACT},
    };
    for (const auto& p : programs) {
        for (const bool withFile : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (withFile ? " with a file that is no record" : " without an argument"));
            std::string out;
            const int status = withFile ? xchg_test::RunProgram({p.program, bad}, &out)
                                        : xchg_test::RunProgram({p.program}, &out);
            EXPECT_NE(status, 0) << out;
            EXPECT_NE(out.find(std::string(p.name) + ": expected one argument, a parameter file of "), std::string::npos)
                << out;
        }
    }
    std::remove(bad.c_str());
}

// The engine library session the engine tests run in: the library loaded and its entries bound,
// this program's own kernel session (for bodies handed over through part files), the engine
// started over a scratch model folder with the test's record callback, and everything stopped
// and removed again. Parameterised over both engine libraries.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engines/common/solid_engine.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"

struct EngineCase {
    const char* name;
    const char* path;
    bool second;
};

inline void EngineSilentText(int32_t, const char*, ...) {}

class EngineSessionTest : public ::testing::TestWithParam<EngineCase> {
protected:
    LibHandle lib = nullptr;
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    std::string dir;
    double header[4840 / 8] = {};

    template <class F> F Get(int32_t ord) const { return reinterpret_cast<F>(e[ord - 1]); }
    bool Second() const { return GetParam().second; }
    void SetModelScale(double g) { header[4664 / 8] = g; }
    // Loads and binds the library, starts this program's kernel session and the engine's over a
    // new scratch folder at model scale 1 and the given facet quality.
    void StartSession(SolidRecordCallback record, SolidMessagePrinter message, double quality)
    {
        char tmpl[] = "/tmp/enginetestXXXXXX";
        dir = mkdtemp(tmpl);
        lib = Lib_Load(GetParam().path);
        ASSERT_NE(lib, nullptr) << Lib_LastError();
        ASSERT_EQ(Lib_BindEntries(lib, e, SOLID_ENTRY_COUNT), 0);
        SetModelScale(1.0);
        header[4608 / 8] = quality;
        Occ_Start();
        OccFile_Start();
        Get<SolidIOFn>(SOLID_ORD_IO)(EngineSilentText, message, record, header, (dir + "/model").c_str());
        uint8_t rollback = 0;
        ASSERT_TRUE(Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0));
    }
    void TearDown() override
    {
        if (lib != nullptr) Get<SolidEndFn>(SOLID_ORD_END)();
        OccFile_Reset();
        Occ_End();
        const std::string cmd = "rm -rf " + dir;
        if (!dir.empty() && std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }
    // A body of this program's own kernel session handed to the engine through a part file.
    int32_t OpenPart(int32_t body, const std::string& name)
    {
        std::string data;
        EXPECT_EQ(Occ_WriteContainer(&body, 1, false, false, &data), OCC_OK);
        const std::string path = dir + "/" + name + ".part";
        EXPECT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
        int32_t handle = 0;
        EXPECT_TRUE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(path.c_str(), &handle, 0, nullptr));
        return handle;
    }
};

// Both engine libraries as test parameters, named First and Second.
#define ENGINE_TEST_BOTH(Suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        BothEngines, Suite,                                                                                            \
        ::testing::Values(EngineCase{"First", TARKO_PARAENGINE, false}, EngineCase{"Second", TARKO_ACISENGINE, true}), \
        [](const ::testing::TestParamInfo<EngineCase>& i) { return std::string(i.param.name); })

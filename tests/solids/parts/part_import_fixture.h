// The fixture of the part-file tests: a scratch model, the engines loaded from the build folder,
// and a block and a cylinder written as part files by the engine tool.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/solid_record.h"
#include "core/settings.h"
#include "core/util/file_util.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"
#include "tests/support/tarko_child.h"

// Each test starts from a fresh scratch model with no engine state carried over, and the two part
// files are made by running the engine tool as a separate program. SetUp fills the folder that
// File() points into, so paths are valid only after the model is opened. The engine binding, the
// program folder and the settings are process-wide, which is why TearDown puts them back for the
// next test.
inline const std::string PART_TEST_BIN = TARKO_BINARY_DIR;

class PartImport : public ScratchModelTest {
protected:
    // Program folder as found at SetUp; the converter test points it at a temporary folder, and
    // TearDown restores it.
    std::string programFolder;
    void SetUp() override
    {
        OpenScratchModel("partimport", 400);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(PART_TEST_BIN.c_str());
        programFolder = File_ProgramFolder();
        Xlate_SetImportScale(1.0);
        for (const char* shape : {"block", "cylinder"}) {
            std::vector<std::string> args = {PART_TEST_BIN + "/libparaengine.so", shape};
            if (std::strcmp(shape, "block") == 0) args.insert(args.end(), {"10", "20", "30"});
            else args.insert(args.end(), {"5", "10"});
            args.insert(args.end(), {"--save", File(shape) + ".x_t"});
            // A failure here ends SetUp: googletest then skips the test body but still runs
            // TearDown.
            ASSERT_EQ(RunBuiltProgram(PART_TEST_BIN + "/tools/enginetool", dir, args).status, 0);
        }
    }
    void TearDown() override
    {
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        File_SetProgramFolder(programFolder.c_str());
        // The converter test leaves this naming a scratch folder that is deleted with its
        // TempFolder.
        Core_Settings().DiskModelScr[0] = '\0';
        CloseScratchModel();
    }
    std::string File(const std::string& name) const { return dir + "/" + name; }
    // The converter test finds an imported solid at the earlier count plus one: 0 before, so
    // record 1.
    static int32_t Solids() { return Db_Header()->recordCount[DBT_SOLID]; }
    static SolidRecord Solid(int32_t id)
    {
        SolidRecord r;
        EXPECT_TRUE(Get(DBT_SOLID, 1, id, &r)) << id;
        return r;
    }
    // An assembly of the block and the cylinder, written through the engine.
    std::string Assembly()
    {
        EXPECT_TRUE(Xlate_ImportBody(XLATE_KIND_PARASOLID, File("block.x_t").c_str(), true, nullptr));
        EXPECT_TRUE(Xlate_ImportBody(XLATE_KIND_PARASOLID, File("cylinder.x_t").c_str(), true, nullptr));
        // Ids 1 and 2 are fixed, so call this on a model without solids; both stay there, and the
        // next import starts at solid 3.
        const int32_t bodies[2] = {Solid(1).bodyHandle, Solid(2).bodyHandle};
        auto write = reinterpret_cast<SolidCloseAssemblyFn>(Kernel_EngineEntry(0, SOLID_ORD_CLOSE_ASSEMBLY));
        EXPECT_TRUE(write != nullptr && write(File("two.x_t").c_str(), bodies, 2, 0.0));
        return File("two.x_t");
    }
};

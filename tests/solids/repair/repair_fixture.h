// A scratch model with one real solid engine loaded (the test parameter) and the small makers
// and measures the stitching, repair and curve tests share.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "views/workplane.h"
#include "geometry/surf_definition.h"
#include "solids/cmd/cmd_repair.h"
#include "solids/cmd/cmd_repair_ops.h"
#include "solids/cmd/cmd_stitch.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/solid_cmd.h"
#include "solids/binding/engine_table.h"
#include "solids/binding/solid_move.h"
#include "core/lists/id_list.h"
#include "tests/support/scratch_model.h"

namespace repair_fixture {
const std::string BIN = TARKO_BINARY_DIR;

// Holds only how many records of each kind exist, so two equal Counts show that nothing was added
// or removed on balance; a record changed in place, or one swapped for another, goes unnoticed.
struct Counts {
    int32_t solids = 0, surfaces = 0, curves = 0;
    bool operator==(const Counts& o) const
    {
        return solids == o.solids && surfaces == o.surfaces && curves == o.curves;
    }
};

// The test parameter is the engine number given to Kernel_Select. The helpers work through
// Kernel_Current(), so a test that selects the other engine must select its own again before it
// measures bodies by their handles.
class RepairEngines : public ScratchModelTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        OpenScratchModel("stitch", 400);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(BIN.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(GetParam());
        // A fatal failure here keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(Kernel_Ensure(false));
        Workplane_Reset();
        const double quality = 1.0;
        // The quality is copied bytewise to its offset in the open model's header, so the model
        // must be opened first.
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_FACET_QUALITY, &quality, sizeof quality);
    }
    void TearDown() override
    {
        // Engines are unloaded while the scratch model is still open; closing it comes last.
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        CloseScratchModel();
    }
    // A corner block at (x, 0, 0), new or added to the solid into.
    static int32_t Block(double x, double a = 1.0, double b = 1.0, double c = 1.0, int32_t into = 0, double y = 0.0)
    {
        PrimitiveOptions o;
        Kernel_PrimitiveDefaults(&o);
        o.kind = PRIM_BLOCK_CORNER;
        o.operation = into != 0 ? SOLID_OP_ADD : SOLID_OP_NEW;
        o.activeSolid = into;
        o.size[0] = a, o.size[1] = b, o.size[2] = c;
        o.originX = x, o.originY = y;
        EXPECT_TRUE(Kernel_MakePrimitives(&o));
        // The id is read back from the options after the call, and a failed call only records a
        // failure, so callers check the result.
        return o.activeSolid;
    }
    // The face of the solid whose middle is nearest the point.
    static int32_t SurfaceAt(int32_t solid, double x, double y, double z)
    {
        int32_t best = 0, count = 0, *list = nullptr;
        double bestD = 1e30;
        EXPECT_TRUE(Kernel_Current()->getFaceList(Solid(solid).bodyHandle, &count, &list));
        // The list is copied so that the engine's own memory can be released before the faces are
        // evaluated.
        const std::vector<int32_t> faces(list, list + count);
        Kernel_Current()->free(list);
        for (int32_t id : faces) {
            double p[3];
            if (!Surf_EvalPoint(id, true, 0.5, 0.5, p)) continue;
            const double d = std::hypot(p[0] - x, p[1] - y, p[2] - z);
            // The nearest face wins however far away it is, and the first one on a tie; 0 comes
            // back only if no face could be evaluated. On a unit block at the origin, (0.5, 0.5,
            // 1) is 0 from the top's middle, about 0.71 from each side's and 1 from the bottom's.
            if (d < bestD) best = id, bestD = d;
        }
        return best;
    }
    static double TotalVolume()
    {
        double v = 0;
        // Bodies are measured one by one, so space shared by two overlapping solids counts twice.
        for (int32_t id : Ids(DBT_SOLID)) v += Amount(Solid(id).bodyHandle);
        return v;
    }
    static std::vector<int32_t> Ids(int32_t type)
    {
        std::vector<int32_t> out;
        for (int32_t id : Db_Ids(type)) out.push_back(id);
        return out;
    }
    static Counts Count()
    {
        return {int32_t(Ids(DBT_SOLID).size()), int32_t(Ids(DBT_SURFACE).size()), int32_t(Ids(DBT_CURVE).size())};
    }
    static SurfaceRecord Surface(int32_t id)
    {
        // Zeroed first, so a failed read does not hand back indeterminate fields.
        SurfaceRecord s{};
        EXPECT_TRUE(Db_Read(id, &s));
        return s;
    }
    static SolidRecord Solid(int32_t id)
    {
        SolidRecord r{};
        EXPECT_TRUE(Db_Read(id, &r));
        return r;
    }
    // Volume of a solid body through the engine's mass properties.
    static double Amount(int32_t handle)
    {
        double amount = 0, centroid[3], moments[9], periphery = 0;
        EXPECT_TRUE(Kernel_Current()->massProp(handle, &amount, centroid, moments, &periphery));
        return amount;
    }
};

}  // namespace repair_fixture
using repair_fixture::Counts;
using repair_fixture::RepairEngines;

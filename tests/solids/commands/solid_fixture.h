// The fixture of the Solid menu tests: a scratch model with the real first engine loaded, the
// workplane reset and a usual facet quality, with volumes, boxes and primitives at hand.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "views/workplane.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/solid_cmd.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"

namespace {
const std::string BIN = TARKO_BINARY_DIR;
const double PI = std::acos(-1.0);

// Signatures of the engine entries the tests call. The cast in EngineFn checks nothing, so each
// must match the entry whose ordinal it is used with.
typedef bool (*MassFn)(int32_t, double*, double*, double*, double*);
typedef bool (*BoxFn)(int32_t, double*);
typedef bool (*PrimitiveFn)(int32_t, const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*BodyFn)(int32_t);

template <class F> F EngineFn(int32_t ordinal) { return reinterpret_cast<F>(Kernel_EngineEntry(0, ordinal)); }
}  // namespace

// Opens a model and loads engine 0 for each test. A derived fixture calls this SetUp before its
// own steps and this TearDown after them.
class SolidBuilding : public ScratchModelTest {
protected:
    void SetUp() override
    {
        OpenScratchModel("solidbuild", 200);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        // The folder is named and the engine selected before Kernel_Ensure, which does the
        // loading.
        Kernel_SetLibraryFolder(BIN.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(0);
        ASSERT_TRUE(Kernel_Ensure(false));
        Workplane_Reset();
        // A model's usual facet quality: the finest one takes minutes on a cone's apex.
        const double quality = 1.0;
        // The header is addressed by byte offset here, and a copy of the bytes works whatever the
        // alignment of that place. It needs the open model, so it follows OpenScratchModel.
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_FACET_QUALITY, &quality, sizeof quality);
    }
    void TearDown() override
    {
        // The engine goes while the model is still open; the model is closed last.
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        CloseScratchModel();
    }
    static std::vector<int32_t> SolidIds()
    {
        std::vector<int32_t> ids;
        for (int32_t id : Db_Ids(DBT_SOLID)) ids.push_back(id);
        return ids;
    }
    static int32_t Handle(int32_t solid)
    {
        SolidRecord r;
        int32_t key = solid;
        EXPECT_TRUE(Db_Read(key, &r)) << solid;
        return r.bodyHandle;
    }
    // Volume by the mass function of engine 0, so only for solids made with that engine. The other
    // results are required by the call and dropped.
    static double Volume(int32_t solid)
    {
        double amount = 0, c[3], inertia[9], periphery = 0;
        EXPECT_TRUE(EngineFn<MassFn>(SOLID_ORD_MASS_PROP)(Handle(solid), &amount, c, inertia, &periphery));
        return amount;
    }
    // Low corner X, Y, Z, then high corner X, Y, Z, also from engine 0.
    static std::vector<double> Box(int32_t solid)
    {
        std::vector<double> b(6, 0.0);
        EXPECT_TRUE(EngineFn<BoxFn>(SOLID_ORD_BODY_BOX)(Handle(solid), b.data()));
        return b;
    }
    static PrimitiveOptions Options(int32_t kind, double a, double b, double c, int32_t op = SOLID_OP_NEW)
    {
        PrimitiveOptions o;
        Kernel_PrimitiveDefaults(&o);
        o.kind = kind;
        o.operation = op;
        o.size[0] = a, o.size[1] = b, o.size[2] = c;
        return o;
    }
    // Makes one primitive as a new solid and returns its ID. What a, b and c mean depends on the
    // kind: the three sides of a block, but radius, unused and height for a cylinder.
    static int32_t Make(int32_t kind, double a, double b, double c, double x = 0, double y = 0)
    {
        PrimitiveOptions o = Options(kind, a, b, c);
        o.originX = x, o.originY = y;
        EXPECT_TRUE(Kernel_MakePrimitives(&o));
        return o.activeSolid;
    }
};

// A Lumbra solid's card names only its material: read back by File Import, it takes the file's one
// solid property packet of that material, keeping its number; where two packets name the same
// material, the reader cannot tell them apart and makes a property of a new number (named with the
// first and last numbers).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Two tetrahedra of material 1 and one of material 2; property 2 or a second property of material
// 1 under number 3.
std::string LspModel(bool secondOfMaterial1)
{
    return std::string("material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
                       "material 2 E=70000 nu=0.33 rho=2.7e-09 title=\"Aluminium\"\n"
                       "property 2 SOLID 2\n") +
           (secondOfMaterial1 ? "property 3 SOLID 1\n" : "") +
           "property 4 SOLID 1\n"
           "node 1 0 0 0\nnode 2 10 0 0\nnode 3 0 10 0\nnode 4 0 0 10\nnode 5 10 10 10\n"
           "element 1 SOLID Tetra4 4 1 2 3 4\nelement 2 SOLID Tetra4 2 2 3 4 5\n" +
           (secondOfMaterial1 ? "element 3 SOLID Tetra4 3 1 3 4 5\n" : "") +
           "constraintset 1 title=Held\nconstraint 1 1 111000\n";
}

struct LspCase {
    bool secondOfMaterial1;
    int32_t first, second;  // the properties elements 1 and 2 come back with
    const char* said;       // what the run names, or nullptr
};

TEST(LumbraSolidProperties, SolidsTakeTheFileOnePropertyOfTheirMaterialOrANamedNewOne)
{
    const LspCase cases[] = {
        {false, 4, 2, nullptr},
        {true, 1, 2,
         "1 Property(s) made under new numbers, 1 to 1, for solid elements that name only a material the file has "
         "no single property of"},
    };
    for (const LspCase& c : cases) {
        SCOPED_TRACE(c.secondOfMaterial1 ? "two properties of material 1" : "one property of each material");
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(LspModel(c.secondOfMaterial1), dir.File("solids.mod")), "");
        std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FTM}<@14008><SP><OK>\nsolids.lbn<OK>#OPT(PUSH)\n"
                                               "{FN}\n{FIM}<@14008><SP><OK>solids.lbn<OK>\n<OK>\n<OK>\n"
                                               "{FA}back.mod<OK>\n#ECHO(round trip done)\n";
        const TarkoRun run = RunTarko(dir.path, {"solids.mod", "-P", "trip.prg"});
        ASSERT_NE(run.out.find("round trip done"), std::string::npos) << run.out << run.err;
        if (c.said != nullptr) EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        else EXPECT_EQ(run.out.find("made under new numbers"), std::string::npos) << run.out;
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings settings;
        ASSERT_TRUE(ModelDirect_Open(dir.File("back.mod").c_str(), &settings));
        ElementRecord a{}, b{};
        EXPECT_TRUE(Db_Read(1, &a));
        EXPECT_TRUE(Db_Read(2, &b));
        ModelDirect_Reset();
        Cfb_Reset();
        EXPECT_EQ(a.property, c.first);
        EXPECT_EQ(b.property, c.second);
    }
}

}  // namespace

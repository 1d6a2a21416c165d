// The fatigue job's model side: the nCode time-history header as the "Info" box reads it (whole,
// short and damaged headers), the elements "Entire Model" takes, and the load and material tables
// with their list lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/output_record.h"
#include "core/records/property_record.h"
#include "interfaces/links/fatigue_dac.h"
#include "interfaces/links/fatigue_job.h"
#include "tests/support/scratch_model.h"

namespace {

// Checks the fatigue job from its input bytes to its display text. The header tests lay these
// fields out as raw bytes and parse them from memory and from files. The table tests write records
// to a scratch model, put ids in the job's lists, build the tables from those lists and format
// single entries as lines. A job is reset before use, and its lists must be filled before the
// matching table is built.
struct DacFields {
    int16_t format;
    float realPoints;
    int32_t intPoints;
    float maximum, minimum, rms;
    int16_t dataType;
};

// Places the fields at fixed offsets in host byte order. The 0xEE filler makes a read from a wrong
// offset give a value that no row expects.
std::vector<uint8_t> DacBytes(const DacFields& f, size_t length = FATIGUE_DAC_HEADER_BYTES)
{
    std::vector<uint8_t> b(FATIGUE_DAC_HEADER_BYTES + 16, 0xEE);
    auto put = [&](size_t at, const void* v, size_t n) { std::memcpy(b.data() + at, v, n); };
    put(0, &f.realPoints, 4);
    put(32, &f.maximum, 4);
    put(36, &f.minimum, 4);
    put(68, &f.rms, 4);
    put(124, &f.intPoints, 4);
    put(128, &f.dataType, 2);
    put(190, &f.format, 2);
    // The length is applied last, so the copies above stay in bounds even when it is 0. The buffer
    // holds 252 bytes by then, and a length of 300 adds 48 zero bytes.
    b.resize(length);
    return b;
}

TEST(FatigueDacHeader, FieldsByFormatAndDamagedHeadersRefused)
{
    struct Row {
        const char* name;
        DacFields fields;
        size_t length;
        int32_t result;
        int32_t points;
        bool real, version5;
    };
    // Formats 1 and 7 take the float count and round it to the nearest whole number, so 1024.5
    // gives 1025 and 99.49 gives 99. Format 2 takes the integer count, which is why a float count
    // of -1 does no harm there. Data type 1 is reported as real and 3 is not.
    const Row rows[] = {
        {"4.3 real, count rounded up", {1, 1024.5f, -7, 250.0f, -125.5f, 80.25f, 1}, 236, FATIGUE_DAC_OK, 1025, true, false},
        {"4.3 complex, count rounded down", {7, 99.49f, 0, 1, 0, 0, 3}, 300, FATIGUE_DAC_OK, 99, false, false},
        {"5.0 takes the integer count", {2, -1.0f, 4096, 1.5f, -1.5f, 0.5f, 1}, 236, FATIGUE_DAC_OK, 4096, true, true},
        {"one byte short", {1, 10, 0, 0, 0, 0, 1}, 235, FATIGUE_DAC_SHORT, 0, false, false},
        {"empty", {1, 10, 0, 0, 0, 0, 1}, 0, FATIGUE_DAC_SHORT, 0, false, false},
        {"4.3 count not a number", {1, std::nanf(""), 0, 0, 0, 0, 1}, 236, FATIGUE_DAC_DAMAGED, 0, false, false},
        {"4.3 count beyond 32 bits", {1, 1e20f, 0, 0, 0, 0, 1}, 236, FATIGUE_DAC_DAMAGED, 0, false, false},
        {"4.3 negative count", {1, -3.0f, 0, 0, 0, 0, 1}, 236, FATIGUE_DAC_DAMAGED, 0, false, false},
        {"5.0 negative count", {2, 0, -1, 0, 0, 0, 1}, 236, FATIGUE_DAC_DAMAGED, 0, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<uint8_t> bytes = DacBytes(r.fields, r.length);
        FatigueDacInfo info{};
        // A mark that no row expects as a result, so a refused header that still wrote a count
        // would show.
        info.points = -99;
        ASSERT_EQ(Fatigue_ParseDacHeader(bytes.data(), bytes.size(), &info), r.result);
        if (r.result != FATIGUE_DAC_OK) {
            EXPECT_EQ(info.points, -99);  // left as it was
            continue;
        }
        EXPECT_EQ(info.points, r.points);
        EXPECT_EQ(info.real, r.real);
        EXPECT_EQ(info.version5, r.version5);
        // The three floats pass through without arithmetic, so they are compared exactly.
        EXPECT_EQ(info.maximum, r.fields.maximum);
        EXPECT_EQ(info.minimum, r.fields.minimum);
        EXPECT_EQ(info.rms, r.fields.rms);
    }
}

TEST(FatigueDacHeader, FilesAreReadUpToTheHeaderOnly)
{
    const std::string dir = testing::TempDir();
    const std::string whole = dir + "/fatigue whole.dac", shortFile = dir + "/fatigue short.dac";
    const std::vector<uint8_t> bytes = DacBytes({2, 0, 12, 3, -3, 1, 1}, 236 + 16);
    // The unnamed stream is destroyed at the end of the statement, which puts the bytes on disk
    // before the file is read back.
    std::ofstream(whole, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 252);
    // The last field ends at byte 192, so these 200 bytes hold every value the test sets. The file
    // is still short, because the length decides and not the fields present.
    std::ofstream(shortFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 200);
    FatigueDacInfo info{};
    EXPECT_EQ(Fatigue_ReadDacHeader(whole.c_str(), &info), FATIGUE_DAC_OK);
    EXPECT_EQ(info.points, 12);
    EXPECT_EQ(Fatigue_ReadDacHeader(shortFile.c_str(), &info), FATIGUE_DAC_SHORT);
    EXPECT_EQ(Fatigue_ReadDacHeader((dir + "/no such.dac").c_str(), &info), FATIGUE_DAC_MISSING);
    // An empty name gives the same result as a file that does not exist.
    EXPECT_EQ(Fatigue_ReadDacHeader("", &info), FATIGUE_DAC_MISSING);
    std::remove(whole.c_str());
    std::remove(shortFile.c_str());
}

// Opens a new scratch model for each test. The helpers write records straight to the database and
// set only the fields the tables depend on. A failed assertion in a helper leaves the helper but
// not the test that called it.
class FatigueTableTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("fatigue", 100); }
    void TearDown() override { CloseScratchModel(); }
    static void Material(int32_t id, const char* title, double e)
    {
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        std::snprintf(m.title, sizeof m.title, "%s", title);
        // The first value is the one the material table shows as youngsModulus.
        m.value[0] = e;
        ASSERT_TRUE(Db_Write(id, &m));
    }
    static void Property(int32_t id, int32_t type, int32_t material)
    {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = type;
        p.material = material;
        ASSERT_TRUE(Db_Write(id, &p));
    }
    // No nodes or topology are given, since the job selects elements by type and reaches the
    // material through the property.
    static void Element(int32_t id, int32_t type, int32_t property)
    {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.property = property;
        ASSERT_TRUE(Db_Write(id, &e));
    }
};

// Follows element to property to material. Rod 10 and solid 12 both lead to material 7, and plate
// 11 leads to 3. Laminate 13 is left out with its material 9, plate 14 ends at the missing
// material 44, and element 15 has no property. The table therefore holds 3 and 7.
TEST_F(FatigueTableTest, EntireModelAndTablesTakeWhatCarriesFatigue)
{
    Material(7, "Steel", 210000);
    Material(3, "   ", 70000);  // no title
    Material(9, "Ply", 1);
    Property(1, ELEM_ROD, 7);
    Property(2, ELEM_PLATE, 3);
    Property(3, ELEM_SOLID, 7);
    Property(4, ELEM_LAMINATE, 9);
    Property(5, ELEM_PLATE, 44);  // names a missing material
    Element(10, ELEM_ROD, 1);
    Element(11, ELEM_PLATE, 2);
    Element(12, ELEM_SOLID_PARABOLIC, 3);
    Element(13, ELEM_LAMINATE, 4);
    Element(14, ELEM_PLATE, 5);
    Element(15, ELEM_PLOT_PLANAR, 0);
    FatigueJob job;
    // The defaults checked below come from this call, so it has to precede any use of the job.
    Fatigue_ResetJob(&job);
    EXPECT_EQ(job.meanStressCorrection, 1);
    EXPECT_EQ(job.survivalCertainty, 50);
    EXPECT_STREQ(job.equivalentUnitName, "Repeats");

    // Planar, shell and solid elements; not the rod.
    EXPECT_EQ(Fatigue_AddModelElements(&job), 5);
    std::vector<int32_t> listed;
    // Starting from -1 finds the first id. Each later call continues from the id before, until the
    // one returned is not valid.
    for (int32_t id = IdList_Next(DBT_ID_BITS, job.elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, job.elementList, id))
        listed.push_back(id);
    EXPECT_EQ(listed, (std::vector<int32_t>{11, 12, 13, 14, 15}));

    // The rod counts for materials when it is listed; laminates and plot-planar elements never do.
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, job.elementList, 10));
    Fatigue_BuildMaterialTable(&job);
    ASSERT_EQ(job.materials.size(), 2u);
    EXPECT_EQ(job.materialCount, 2);
    // Entries are in id order, although material 7 was written before 3.
    EXPECT_EQ(job.materials[0].materialId, 3);
    // A title of blanks alone counts as no title.
    EXPECT_STREQ(job.materials[0].title, "Untitled");
    EXPECT_EQ(job.materials[0].youngsModulus, 70000);
    EXPECT_EQ(job.materials[0].kf, 1);
    EXPECT_EQ(job.materials[1].materialId, 7);
    char line[400];
    Fatigue_MaterialLine(job.materials[1], line, sizeof line);
    // The line is the id, two dots, the title, five spaces and then the state. An entry nobody has
    // edited has an empty state, so the line ends in the spaces.
    EXPECT_STREQ(line, "7..Steel     ");
    job.materials[1].kind = 2;
    Fatigue_MaterialLine(job.materials[1], line, sizeof line);
    EXPECT_STREQ(line, "7..Steel     Generated");
    // Kind is still 2 here, so the line below shows that method 1 takes precedence over it and
    // names the database instead.
    job.materials[1].method = 1;
    std::snprintf(job.materials[1].databaseName, sizeof job.materials[1].databaseName, "%s", "lib.db");
    Fatigue_MaterialLine(job.materials[1], line, sizeof line);
    EXPECT_STREQ(line, "7..Steel     Selected: lib.db");
    // Built once: a later call keeps the edited entries.
    Fatigue_BuildMaterialTable(&job);
    EXPECT_EQ(job.materials[1].method, 1);
}

TEST_F(FatigueTableTest, LoadTableFollowsTheSetListInIdOrder)
{
    // Set 4 is written before set 2, and the list is filled out of order too, so the order 2, 4 in
    // the table must come from the ids. Set 2 gets an empty title to bring out the replacement
    // text.
    for (int32_t id : {4, 2}) {
        OutputSetRecord os;
        Ent_InitRecord(DBT_OUTPUT_SET, &os);
        std::snprintf(os.title, sizeof os.title, "%s", id == 4 ? "Braking" : "");
        ASSERT_TRUE(Db_Write(id, &os));
    }
    FatigueJob job;
    Fatigue_ResetJob(&job);
    for (int32_t id : {4, 8, 2}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, job.setList, id));  // 8 is no output set
    Fatigue_BuildLoadTable(&job);
    ASSERT_EQ(job.loads.size(), 2u);
    EXPECT_EQ(job.loads[0].setId, 2);
    EXPECT_STREQ(job.loads[0].title, "Untitled");
    EXPECT_EQ(job.loads[1].setId, 4);
    EXPECT_EQ(job.loads[1].divisor, 1);
    char line[400];
    Fatigue_LoadLine(job.loads[1], line, sizeof line);
    // Searching backwards from position 0 can match only at the start, so this fixes the beginning
    // of the line and leaves the numbers after it open.
    EXPECT_EQ(std::string(line).rfind("4..Braking     Not Selected    ", 0), 0u) << line;
    std::snprintf(job.loads[1].timeHistory, sizeof job.loads[1].timeHistory, "%s", "brake.dac");
    job.loads[1].divisor = 2.5;
    Fatigue_LoadLine(job.loads[1], line, sizeof line);
    EXPECT_EQ(std::string(line).rfind("4..Braking     brake.dac    ", 0), 0u) << line;
    // The divisor is looked for anywhere in the line. Neither the title nor the file name contains
    // 2.5, so a match comes from the numbers.
    EXPECT_NE(std::string(line).find("2.5"), std::string::npos) << line;
    // The result is the address of the entry in the table itself, so a caller can edit the load
    // through it.
    EXPECT_EQ(Fatigue_FindLoad(&job, 4), &job.loads[1]);
    // Id 8 is in the set list but got no entry, so the search goes by the table and not by the
    // list.
    EXPECT_EQ(Fatigue_FindLoad(&job, 8), nullptr);
}

}  // namespace

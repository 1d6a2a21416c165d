// Deck writer and deck reader together: a fixture model written as a deck and read into an empty
// model gives the same properties, materials and loads, and the second deck equals the first.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "tests/interfaces/nastran/nas_fixture.h"

namespace {

// Material 1 gives no G and material 2 gives one that its E and nu would not produce, so both the
// derived and the stored shear modulus are exercised. A dash in a load line leaves that component
// unset.
const char* const MODEL = R"(title "Round trip"
material 1 E=210000 nu=0.3 rho=7.85e-9 alpha=1.2e-5 k=45 title="Steel"
material 2 E=70000 G=26000 nu=0.33 rho=2.7e-9 title="Aluminium"
property 1 ROD 1 2.5 0 0 0 0.8
property 2 BAR 1 1.5 0.1 0.2 0.01 0.05 1.2 1.3 0.3
property 3 BEAM 2 100 833 834 0 1406 80 81 0.1
property 4 TUBE 1 2.0 1.5
property 5 PLATE 2 0.5
property 6 SOLID 1
node 1 0 0 0
node 2 1 0 0
node 3 2 0 0
node 4 3 0 0
node 5 4 0 0
node 6 0 1 0
node 7 1 1 0
node 8 0 0 1
node 9 1 0 1
node 10 1 1 1
node 11 0 1 1
element 1 ROD Line2 1 1 2
element 2 BAR Line2 2 2 3 orient=0,1,0
element 3 BEAM Line2 3 3 4 orient=0,0,1
element 4 TUBE Line2 4 4 5
element 5 PLATE Quad4 5 1 2 7 6
element 6 SOLID Brick8 6 1 2 7 6 8 9 10 11
constraintset 1 title="Fixed"
constraint 1 1 111111
loadset 1 title="Mixed"
load 1 force 5 10 - -2.5
load 1 moment 4 - 3 -
load 1 displacement 3 - 0.01 -
load 1 temperature 10 40
)";

// Holds copies of the records, so a snapshot stays usable after the model it came from has been
// replaced.
struct BulkRoundTripSnapshot {
    std::map<int32_t, PropertyRecord> properties;
    std::map<int32_t, MaterialRecord> materials;
    std::vector<LoadRecord> loads;
};

template <typename T> std::map<int32_t, T> All(int32_t type)
{
    std::map<int32_t, T> out;
    for (int32_t id : Db_Ids(type)) {
        T r{};
        int32_t key = id;
        Db_ReadAs(type, key, &r);
        out[id] = r;
    }
    return out;
}

BulkRoundTripSnapshot BulkRoundTripTake()
{
    BulkRoundTripSnapshot s;
    s.properties = All<PropertyRecord>(DBT_PROPERTY);
    s.materials = All<MaterialRecord>(DBT_MATERIAL);
    // Only one load set is taken, the first that a seek from 0 finds; in the fixture that is set
    // 1.
    const int32_t set = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord r{};
        int32_t key = id;
        Db_Read(key, &r, set);
        // Loads are kept in listing order without their IDs, so two snapshots are compared by
        // position.
        s.loads.push_back(r);
    }
    return s;
}

// The bulk data of a deck without comment lines.
std::string Bulk(const std::string& deck)
{
    std::string out;
    bool bulk = false;
    for (const std::string& line : NasModelTest::Lines(deck)) {
        // The flag is set before the line is tested, so the BEGIN BULK line itself is kept, and
        // everything ahead of it is left out of the comparison.
        if (line.rfind("BEGIN BULK", 0) == 0) bulk = true;
        if (bulk && !line.empty() && line[0] != '$') out += line + "\n";
    }
    return out;
}

// Works on one open model at a time: WriteDeck writes the current one and ReadIntoNewModel
// replaces it, so a snapshot has to be taken before the next read.
class BulkRoundTripTest : public NasModelTest {
protected:
    void SetUp() override { OpenModel(MODEL); }

    std::string WriteDeck(const std::string& name)
    {
        const std::string path = dir + "/" + name;
        // ASSERT macros need a function that returns void, so this one, which returns the text,
        // uses EXPECT.
        EXPECT_TRUE(Nas_WriteDeckFile(path.c_str(), 1, 0, 0, 0, 0));
        return ReadText(path);
    }
    // Reads the deck into a new empty model in the same folder.
    void ReadIntoNewModel(const std::string& deck, const std::string& name)
    {
        // The resets name no model: they clear state shared by the whole process, and so come
        // before the new model is created.
        NastranWriter_Reset();
        OutFile_Reset();
        ModelDirect_Reset();
        Cfb_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        Txt_ResetReader();
        Nas_ReadBulkReset();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/" + name).c_str(), &s));
        const std::string path = dir + "/" + name + ".nas";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path, std::ios::binary) << deck;
        Nas_ReadBulk(0, path.c_str());
    }
};

}  // namespace

TEST_F(BulkRoundTripTest, WrittenDeckReadsBackToTheSameRecords)
{
    const BulkRoundTripSnapshot before = BulkRoundTripTake();
    const std::string first = WriteDeck("first.nas");
    ReadIntoNewModel(first, "second.mod");
    const BulkRoundTripSnapshot after = BulkRoundTripTake();

    ASSERT_EQ(after.properties.size(), before.properties.size());
    for (const auto& [id, p] : before.properties) {
        SCOPED_TRACE("property " + std::to_string(id));
        // A missing ID makes at() throw, which fails the test.
        const PropertyRecord& q = after.properties.at(id);
        EXPECT_EQ(q.propType, p.propType);
        EXPECT_EQ(q.material, p.material);
        EXPECT_EQ(q.optionA, p.optionA);
        // The tolerance is absolute near zero and relative for large values: 1e-5 for a 0, about
        // 0.014 for 1406.
        for (int32_t k = 0; k < PROP_VALUES; ++k)
            EXPECT_NEAR(q.value[k], p.value[k], 1e-5 * (1.0 + std::fabs(p.value[k]))) << "slot " << k;
    }
    ASSERT_EQ(after.materials.size(), before.materials.size());
    for (const auto& [id, m] : before.materials) {
        SCOPED_TRACE("material " + std::to_string(id));
        const MaterialRecord& n = after.materials.at(id);
        EXPECT_EQ(n.matlType, m.matlType);
        // The tolerance is purely relative, so a slot that held 0 must come back as exactly 0.
        for (int32_t k : {0, 6, 36, 42, 49})
            EXPECT_NEAR(n.value[k], m.value[k], 1e-6 * std::fabs(m.value[k])) << "slot " << k;
        // A shear modulus the model leaves 0 is written blank and derived when read.
        const double g = m.value[3] != 0.0 ? m.value[3] : m.value[0] / (2.0 * (1.0 + m.value[6]));
        // Material 1 expects 210000 / (2 * 1.3), about 80769.2. Material 2 expects its own 26000
        // within 0.26; a derived value, about 26315.8, would fail.
        EXPECT_NEAR(n.value[3], g, 1e-5 * g);
    }
    ASSERT_EQ(after.loads.size(), before.loads.size());
    for (size_t i = 0; i < before.loads.size(); ++i) {
        SCOPED_TRACE("load " + std::to_string(i + 1));
        EXPECT_EQ(after.loads[i].kind, before.loads[i].kind);
        EXPECT_EQ(after.loads[i].entity, before.loads[i].entity);
        for (int32_t k = 0; k < 3; ++k) {
            // The cards give all three components; unset ones come back set to zero.
            if (before.loads[i].dir[k]) EXPECT_EQ(after.loads[i].dir[k], 1) << k;
            // Values are compared for unset components too, so these must come back as 0 if they
            // held 0.
            EXPECT_NEAR(after.loads[i].value[k], before.loads[i].value[k], 1e-9) << k;
        }
    }

    // Further rounds write the same bulk data: nothing drifts.
    const std::string second = WriteDeck("second.nas");
    // The second and third decks are compared because the first read already changes what is
    // stored: material 1 goes from no shear modulus to a derived one.
    ReadIntoNewModel(second, "third.mod");
    const std::string third = WriteDeck("third.nas");
    EXPECT_EQ(Bulk(third), Bulk(second));
}

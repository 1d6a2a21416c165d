// The display-table records match the record sizes the database registers for their tables.
#include "core/db/db.h"
#include "core/records/output_record.h"
#include "results/post_tables.h"
#include "tests/results/out_fixture.h"

// Records pass between these structs and the database as plain bytes, so a struct that changes
// without its registered size would be cut short or read past its end. A new display table needs
// its own row here to be covered.
TEST_F(OutTest, DisplayTableRecordSizes)
{
    struct Size {
        int32_t type;
        size_t size;
    };
    const Size sizes[] = {
        {DBT_POST_CORNER_KEY, sizeof(CornerKeyRecord)},
        {DBT_POST_DEFORM, sizeof(DeformValueRecord)},
        {DBT_POST_CONTOUR, sizeof(ContourValueRecord)},
        {DBT_POST_CORNER, sizeof(CornerValueRecord)},
        {DBT_POST_VECTOR_COPY, sizeof(OutputVectorRecord)},
        {DBT_POST_BEAM, sizeof(BeamEndRecord)},
        {DBT_POST_ISO, sizeof(IsoFacetRecord)},
        {DBT_POST_SECTION, sizeof(SectionCutRecord)},
        {DBT_POST_TRACE, sizeof(TracePositionRecord)},
        {DBT_POST_CONTOUR_VECTOR, sizeof(ContourVectorRecord)},
    };
    // The table type is printed on failure to tell which row differs.
    for (const Size& s : sizes) EXPECT_EQ(static_cast<size_t>(Db_RecordSize(s.type)), s.size) << s.type;
}

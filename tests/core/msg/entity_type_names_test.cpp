// Entity type names reach messages without a shell: tools and batch converters print
// "12 Node(s) Translated.", not "12 (s) Translated.".
#include <gtest/gtest.h>

#include <string>

#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/shell.h"

TEST(EntityTypeNames, NamedWithoutAShell)
{
    EntityType_LoadNames();
    EXPECT_STREQ(Shell_EntityTypeName(DBT_NODE), EntityType_Name(DBT_NODE));
    EXPECT_STREQ(EntityType_Name(DBT_NODE), "Node");
    EXPECT_STREQ(EntityType_Name(DBT_ELEMENT), "Element");
    EXPECT_STREQ(EntityType_NameForFiles(DBT_NODE), "Node");
    EXPECT_STREQ(EntityType_Name(-1), "");
    EXPECT_STREQ(EntityType_Name(ENTITY_NAME_TYPES), "");
}

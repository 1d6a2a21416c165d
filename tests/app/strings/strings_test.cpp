// The program's string table: the texts that messages, questions and names are printed from,
// looked up by number through Msg_LoadString (the resource tables first, then the table).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/msg/message_strings.h"
#include "app/preferences_table.h"
#include "core/records/element_record.h"
#include "entities/entity_hooks.h"
#include "entities/properties/prop_store.h"
#include "core/records/function_record.h"
#include "loads/functions/func_points.h"

namespace {

std::string Text(int32_t id)
{
    char buf[512];
    Msg_LoadString(id, buf, sizeof buf);
    return buf;
}

TEST(StringTable, TextsOfSeveralSubsystems)
{
    static const struct {
        int32_t id;
        const char* text;
    } kCases[] = {
        {10052, "Element References Node %ld more than One Time."},
        {10054, "Element %ld Invalid.\n\r\nDistance From Node %ld to %ld too Small."},
        {10053, "Element Orientation is Colinear with Element X-Axis"},
        {15009, "Element Node %d is %ld.\n\r\nOK to Set to Zero?"},
        {15047, "This %s Type is not usually required. OK to Create ?"},
        {10293, "Beginning Cleanup of %s %ld..."},
        {10701, "Output Set %ld contains output that references entities that do not exist in your model."},
        {10029, "%s %ld Created."},
        {11241, "Unable to Load Database Directory %ld."},
        {10206, "Cannot Print.\n\r\nCheck that your printer is installed correctly and is online. Also check that "
                "your disk has sufficient available space."},
        {20009, "Node"},
        {20011, "Coordinate System"},
        {22436, "Contact Segment"},
        {20237, "BENDING PLATE"},
        {22433, "CONTACT PAIR"},
        {22536, "Function vs Critical Damp"},
        {21624, "Frac Crit"},
        {23008, "MWinBkgndColor"},
        {65101, "OK"},  // from the window layer's resource script
    };
    for (const auto& c : kCases) EXPECT_EQ(Text(c.id), c.text) << "string " << c.id;

    EXPECT_EQ(Text(19999), "");  // a number with no text
    char small[8];
    EXPECT_EQ(Msg_LoadString(20011, small, sizeof small), 7);
    EXPECT_STREQ(small, "Coordin");
}

// Every string number the program prints, asks or names something by has a text.
TEST(StringTable, EveryNumberInUseHasText)
{
    static const int32_t kInUse[] = {
        // messages and questions of the model database and its files
        10001,
        10003,
        10004,
        10007,
        10010,
        10011,
        10013,
        10029,
        10037,
        10047,
        10072,
        10221,
        10222,
        10299,
        10348,
        10382,
        10417,
        10484,
        10610,
        10612,
        11071,
        11072,
        11240,
        11241,
        11242,
        11243,
        11244,
        11245,
        11246,
        11247,
        11248,
        11263,
        11268,
        15030,
        15150,
        15191,
        15196,
        // the database update and its checks
        10071,
        10072,
        10073,
        10074,
        10075,
        10076,
        10077,
        10078,
        11249,
        15192,
        // element checks and the property store
        10050,
        10051,
        10052,
        10053,
        10054,
        10055,
        10056,
        10057,
        10058,
        10059,
        10314,
        10717,
        10855,
        11158,
        15008,
        15009,
        15047,
        15107,
        // output sets
        10293,
        10294,
        10701,
        // titles, file dialogs and the output set's name
        20001,
        20022,
        20110,
        20176,
        20210,
        20423,
        21299,
        // the window layer's buttons and the file dialog's title
        65101,
        65102,
        65103,
        65104,
        65105,
        65106,
        65107,
        65110,
    };
    for (int32_t id : kInUse) EXPECT_NE(Text(id), "") << "string " << id;

    // Entity-type names of the kinds that have one.
    static const int32_t kNamedTypes[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                          20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 39, 53, 58};
    for (int32_t type : kNamedTypes) {
        char name[21];
        EXPECT_STRNE(Entities_TypeName(type, name), "") << "entity type " << type;
    }
    // Property and element type names, function type names and axis labels, preference keys.
    for (int32_t type = 0; type < ELEM_TYPE_COUNT; ++type)
        EXPECT_NE(Text(Prop_TypeNameId(type)), "") << "property type " << type;
    for (int32_t type = 0; type < FUNC_TYPE_COUNT; ++type) {
        int32_t ids[3] = {0, 0, 0};
        ASSERT_TRUE(Func_TypeStrings(type, &ids[0], &ids[1], &ids[2]));
        for (int32_t id : ids) EXPECT_NE(Text(id), "") << "function type " << type << ", string " << id;
    }
    for (const auto& k : kPrefKeys) EXPECT_NE(Text(k.keyId), "") << "preference key " << k.keyId;
    for (const auto& k : kPageKeys) EXPECT_NE(Text(k.keyId), "") << "page setup key " << k.keyId;
}

}  // namespace

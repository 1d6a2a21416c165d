// Xlate_ImportBody with the real first engine loaded in the test: names, layers and colours of the
// bodies by the options, files that are no parts, and the converter judged by what it wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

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

#include "tests/solids/parts/part_import_fixture.h"

TEST_F(PartImport, NamesLayersAndColoursFollowTheOptions)
{
    const std::string two = Assembly();
    ASSERT_EQ(Solids(), 2);
    EXPECT_STREQ(Solid(1).title, "block");  // one body: the bare title
    const struct {
        uint8_t single, incColor, incLayer;
        int32_t layer;
        uint16_t first, second;  // the two bodies' colours, the default being 120
        int32_t secondLayer;
    } cases[] = {
        {0, 1, 1, 99999999, 120, 3, 99999999},  // (120 + 7) mod 124; the layer stops at its top
        {0, 0, 1, 7, 120, 120, 8},              // defaults neither changed nor restored
        {1, 0, 0, 7, 5, 5, 7},                  // one colour for all
        {1, 1, 0, 7, 5, 12, 7},
    };
    int32_t next = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << next);
        ModelHeader* h = Db_Header();
        for (int32_t t : {DBT_POINT, DBT_CURVE, DBT_SURFACE, DBT_SOLID}) h->defaultColor[t] = 120;
        SolidReadOptions o;
        Xlate_DefaultReadOptions(&o);
        o.singleColor = c.single;
        o.color = 5;
        o.incrementColor = c.incColor;
        o.incrementLayer = c.incLayer;
        o.layer = c.layer;
        ASSERT_TRUE(Xlate_ImportBody(XLATE_KIND_PARASOLID, two.c_str(), true, &o));
        ASSERT_EQ(Solids(), next + 1);
        EXPECT_STREQ(Solid(next).title, "two: 1");
        EXPECT_STREQ(Solid(next + 1).title, "two: 2");
        EXPECT_EQ(Solid(next).color, c.first);
        EXPECT_EQ(Solid(next + 1).color, c.second);
        EXPECT_EQ(Solid(next).layer, c.layer);
        EXPECT_EQ(Solid(next + 1).layer, c.secondLayer);
        EXPECT_EQ(h->activeId[DBT_LAYER], c.secondLayer) << "the active layer stays at the last one used";
        for (int32_t t : {DBT_POINT, DBT_CURVE, DBT_SURFACE, DBT_SOLID}) EXPECT_EQ(h->defaultColor[t], 120);
        next += 2;
    }
    EXPECT_TRUE(Db_RecordExists(DBT_LAYER, 1, 99999999));
}

TEST_F(PartImport, FilesThatAreNoPartsLeaveTheModelUnchanged)
{
    std::string text;
    {
        std::ifstream in(File("block.x_t"), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(File("half.x_t"), std::ios::binary) << text.substr(0, text.size() / 2);
    std::ofstream(File("junk.x_t"), std::ios::binary) << "this is not a part file\n";
    std::ofstream(File("empty.x_t"), std::ios::binary) << "";
    for (const char* name : {"half.x_t", "junk.x_t", "empty.x_t", "missing.x_t"}) {
        SCOPED_TRACE(name);
        const int32_t lines = Msg_LineCount();
        EXPECT_FALSE(Xlate_ImportBody(XLATE_KIND_PARASOLID, File(name).c_str(), true, nullptr));
        EXPECT_GT(Msg_LineCount(), lines) << "refused without a word";
        for (int32_t t : {DBT_POINT, DBT_CURVE, DBT_SURFACE, DBT_SOLID, DBT_SOLID_VOLUME, DBT_LAYER})
            EXPECT_EQ(Db_Header()->recordCount[t], 0) << "type " << t;
    }
}

TEST_F(PartImport, TheConverterIsJudgedByTheFileItWrote)
{
    // The front end reads its 800-byte record: the input path at byte 1, the output path at 261.
    const struct {
        const char* script;  // null: no converter at all
        bool read;
        const char* said;
    } cases[] = {
        {nullptr, false, "ACIS to Parasolid Converter is not available"},
        {"pass\n", false, nullptr},  // writes nothing: no file is handed to the engine
        {"p = open(sys.argv[1], 'rb').read()\n"
         "name = lambda at: p[at:at + 260].split(b'\\0')[0].decode()\n"
         "open(name(261), 'wb').write(open(name(1), 'rb').read())\n"
         "open(name(521), 'w').write('converted: 1 body\\n')\n",
         true, "converted: 1 body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script != nullptr ? c.script : "none");
        TempFolder folder;
        File_SetProgramFolder(folder.path.c_str());
        std::filesystem::create_directory(folder.File("scratch"));
        std::snprintf(Core_Settings().DiskModelScr, sizeof Core_Settings().DiskModelScr, "%s",
                      folder.File("scratch").c_str());
        if (c.script != nullptr) {
            const std::string path = folder.File("acisconv");
            std::ofstream(path) << "#!/usr/bin/python3\nimport sys\n" << c.script;
            chmod(path.c_str(), 0755);
        }
        SolidReadOptions o;
        Xlate_DefaultReadOptions(&o);
        o.convert = 1;
        const int32_t before = Solids(), lines = Msg_LineCount();
        // An ACIS part file by its kind, converted for the first engine.
        EXPECT_EQ(Xlate_ImportBody(XLATE_KIND_ACIS, File("block.x_t").c_str(), true, &o), c.read);
        EXPECT_EQ(Solids(), before + (c.read ? 1 : 0));
        if (c.read) {
            EXPECT_EQ(Solid(before + 1).engineIndex, ENGINE_PARASOLID);
            EXPECT_STREQ(Solid(before + 1).title, "block");
        }
        for (int32_t n = lines + 1; n <= Msg_LineCount(); ++n)
            EXPECT_EQ(Line(n).find("Unable to read"), std::string::npos) << Line(n);
        if (c.said != nullptr) {
            bool found = false;
            for (int32_t n = 1; n <= Msg_LineCount(); ++n) found |= Line(n).find(c.said) != std::string::npos;
            EXPECT_TRUE(found) << c.said;
        }
        // The converter's output, log and record were made in the scratch folder and are all gone.
        EXPECT_TRUE(std::filesystem::is_empty(folder.File("scratch")));
    }
}

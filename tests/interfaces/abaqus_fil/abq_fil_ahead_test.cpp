// The read ahead of results files: a file cut into stretches of a few bytes to a few kilobytes and
// decoded on several workers stores, says and refuses exactly what the word reader alone does:
// files of several stretches, files cut inside a record or a word, and files whose lines or words
// the decoder leaves to the word reader (long lines, carriage returns, empty lines, bad words,
// a "*" inside a text word, short records).
#include <cinttypes>
#include <cstdio>
#include <functional>

#include "core/util/line_reader.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "interfaces/abaqus/abq_fil_ahead.h"
#include "tests/interfaces/abaqus_fil/abq_fil_fixture.h"

namespace {

struct Outcome {
    bool result = false;
    std::vector<std::string> messages;
    std::string dump;
};

class AbqFilAheadTest : public AbqFilTest {
protected:
    int32_t models = 0;

    void TearDown() override
    {
        AbqFilAhead_SetShape(-1, 0);
        AbqFilTest::TearDown();
    }

    // What is in the output store and the model, as text.
    static std::string Dump()
    {
        std::string out;
        char line[512];
        for (int32_t type : {DBT_NODE, DBT_ELEMENT, DBT_GROUP, DBT_PROPERTY, DBT_OUTPUT_SET}) {
            std::snprintf(line, sizeof line, "count %d %d\n", type, Count(type));
            out += line;
        }
        for (int32_t set : Db_Ids(DBT_OUTPUT_SET)) {
            OutputSetRecord s;
            if (!Out_ReadSet(set, &s)) continue;
            std::snprintf(line, sizeof line, "set %d %.17g %d \"%.*s\"\n", set, s.value, s.analysisType,
                          (int)sizeof s.title, s.title);
            out += line;
            for (int32_t id = Out_FirstVectorFrom(set, 1); !Id_IsNone(id); id = Out_FirstVectorFrom(set, id + 1)) {
                OutputVectorRecord v;
                if (!Out_ReadVector(set, id, &v)) continue;
                std::snprintf(line, sizeof line, "vector %d %d %d %d %.9g %.9g \"%.*s\"\n", set, id, v.entityKind,
                              v.outputType, v.minValue, v.maxValue, (int)sizeof v.title, v.title);
                out += line;
                int32_t entity = 0;
                float value = 0;
                while (Out_NextValue(v.dataSet, &entity, &value)) {
                    std::snprintf(line, sizeof line, " %d=%.9g", entity, value);
                    out += line;
                }
                out += "\n";
            }
        }
        return out;
    }

    // The file read into a new model made by setup, the read ahead shaped so (stretch bytes 0: off).
    Outcome ReadWith(const std::string& path, bool modelMode, const std::function<void()>& setup,
                     int64_t stretchBytes, int32_t workers)
    {
        Outcome o;
        Txt_ForgetCutLines();  // each read is one of its own, which says its lines too long
        ModelDirect_Close(false);
        DbCacheSettings settings;
        EXPECT_TRUE(ModelDirect_Create((dir + "/m" + std::to_string(++models) + ".mod").c_str(), &settings));
        if (setup) setup();
        AbqFilAhead_SetShape(stretchBytes, workers);
        const int32_t before = Msg_LineCount();
        o.result = Abq_ReadResults(true, path.c_str(), modelMode);
        for (int32_t i = before + 1; i <= Msg_LineCount(); i++) o.messages.push_back(Line(i));
        o.dump = Dump();
        return o;
    }

    // The file read with the read ahead in several shapes matches its read as text alone.
    void ExpectSameAsText(const std::string& path, bool modelMode, const std::function<void()>& setup,
                          const std::string& what)
    {
        const Outcome text = ReadWith(path, modelMode, setup, 0, 0);
        EXPECT_NE(text.dump.find("count"), std::string::npos);
        static const struct {
            int64_t stretch;
            int32_t workers;
        } kShapes[] = {{7, 1}, {61, 3}, {97, 2}, {250, 4}, {1000, 1}, {4096, 3}, {1 << 20, 0}};
        for (const auto& shape : kShapes) {
            SCOPED_TRACE(what + ", stretch " + std::to_string(shape.stretch) + ", workers " +
                         std::to_string(shape.workers));
            const Outcome ahead = ReadWith(path, modelMode, setup, shape.stretch, shape.workers);
            EXPECT_EQ(ahead.result, text.result);
            EXPECT_EQ(ahead.messages, text.messages);
            EXPECT_EQ(ahead.dump, text.dump);
        }
    }

    std::string Increments(int32_t nodes, int32_t increments, int32_t elements)
    {
        const std::string path = dir + "/inc.fil";
        EXPECT_TRUE(AbqFil_WriteIncrements(path, nodes, increments, elements));
        return path;
    }

    static std::string FileText(const std::string& path)
    {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) return text;
        char buf[65536];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
        return text;
    }
};

void AheadMesh()
{
    for (int32_t n = 1; n <= 40; n++) {
        NodeRecord r;
        Ent_InitRecord(DBT_NODE, &r);
        r.x = n;
        r.outCsys = 0;
        Db_WriteBytes(DBT_NODE, n, &r, 0);
    }
    for (int32_t e = 1; e <= 6; e++) {
        ElementRecord r;
        Ent_InitRecord(DBT_ELEMENT, &r);
        r.elemType = ELEM_SOLID;
        r.topology = TOPO_BRICK8;
        for (int32_t i = 0; i < 8; i++) r.node[i] = e + i;
        Db_WriteBytes(DBT_ELEMENT, e, &r, 0);
    }
}

TEST_F(AbqFilAheadTest, FilesOfManyStretchesStoreWhatTheTextGives)
{
    const std::string path = Increments(40, 3, 6);
    ExpectSameAsText(path, false, AheadMesh, "increments");
    // Over an empty model the results are read as they come, and model mode ends at the increment end.
    W w;
    w.Heading(2, 9);
    for (int32_t n = 1; n <= 9; n++) w.Node(n, n, 0.5 * n, 0);
    w.Element(1, "C3D8", {1, 2, 3, 4, 5, 6, 7, 8}).Element(2, "S4R", {1, 2, 3, 9});
    w.ActiveDofs({1, 2, 3}).Increment(1, 1, 1, 1, 1).OutputRequest(1, "");
    for (int32_t n = 1; n <= 9; n++) w.Values(101, {0.1 * n, 2, 3}, n);
    w.IncrementEnd().Increment(2, 2, 1, 1, 2).OutputRequest(1, "");
    for (int32_t n = 1; n <= 9; n++) w.Values(101, {0.2 * n, 2, 3}, n);
    w.IncrementEnd();
    const std::string model = Save(w, "model.fil");
    ExpectSameAsText(model, true, nullptr, "model mode");
    ExpectSameAsText(model, false, nullptr, "results over an empty model");
}

TEST_F(AbqFilAheadTest, FilesCutInsideARecordOrAWordAreRefusedAsTheTextRefusesThem)
{
    const std::string whole = FileText(Increments(30, 2, 4));
    ASSERT_GT(whole.size(), 2000u);
    for (size_t cut : {whole.size() / 3, whole.size() / 2 + 7, whole.size() - 40, whole.size() - 81, whole.size() - 1}) {
        const std::string path = SaveText(whole.substr(0, cut), "cut.fil");
        ExpectSameAsText(path, false, AheadMesh, "cut at " + std::to_string(cut));
    }
}

// An increment end whose line goes on with the next record: the rest of the line is dropped as
// padding, the read stops where no record begins, keeps the first increment's set and says so
// with the place (an error of the run), the same with the read ahead as without it.
TEST_F(AbqFilAheadTest, AnIncrementEndFollowedOnItsLineByARecordStopsTheReadAndSaysWhere)
{
    std::string whole = FileText(Increments(30, 3, 4));
    const size_t end = whole.find("2001");
    ASSERT_NE(end, std::string::npos);
    const size_t lineEnd = whole.find('\n', end);
    ASSERT_NE(lineEnd, std::string::npos);
    // The padding after the increment end and the line feed go: the next record follows at once.
    size_t last = lineEnd;
    while (last > end && whole[last - 1] == ' ') --last;
    whole.erase(last, lineEnd + 1 - last);
    const std::string path = SaveText(whole, "joined.fil");
    ExpectSameAsText(path, false, AheadMesh, "joined");
    const Outcome o = ReadWith(path, false, AheadMesh, 0, 0);
    bool said = false;
    for (const std::string& m : o.messages)
        said = said || (m.find("the read stops in the line at byte") != std::string::npos &&
                        m.find("output sets 1 to 1 are kept.") != std::string::npos);
    EXPECT_TRUE(said) << ::testing::PrintToString(o.messages);
}

TEST_F(AbqFilAheadTest, LinesAndWordsLeftToTheWordReaderReadAsBefore)
{
    const std::string whole = FileText(Increments(30, 2, 4));
    // The place of the n-th record start past a share of the file.
    auto recordAt = [&](double share) {
        size_t at = whole.find('*', (size_t)(whole.size() * share));
        return at == std::string::npos ? whole.size() : at;
    };
    struct Case {
        const char* what;
        std::function<std::string()> make;
    };
    const Case cases[] = {
        {"carriage returns before every line feed",
         [&] {
             std::string t;
             for (char c : whole) {
                 if (c == '\n') t += '\r';
                 t += c;
             }
             return t;
         }},
        {"a line of 200 characters",
         [&] {
             std::string t = whole;
             const size_t at = t.find('\n', t.size() / 2);
             t.insert(at, std::string(120, ' '));
             return t;
         }},
        {"an empty line between records",
         [&] {
             std::string t = whole;
             const size_t at = t.find('\n', t.size() / 3);
             t.insert(at + 1, "\n");
             return t;
         }},
        {"a real word that is no number",
         [&] {
             std::string t = whole;
             const size_t at = t.find("D 0.", t.size() / 2);
             t.replace(at + 1, 22, "   not a number here  ");
             return t;
         }},
        {"a record of length 1",
         [&] {
             std::string t = whole;
             t.insert(recordAt(0.4), "*I 11I 3104");
             return t;
         }},
        {"a star inside a text word",
         [&] {
             std::string t = whole;
             t.insert(recordAt(0.6), "*I 15I 41911I 1 0AALL     A*I 19I 3");
             return t;
         }},
        {"a terminator byte",
         [&] {
             std::string t = whole;
             t[t.find('\n', t.size() / 2) - 3] = '\0';
             return t;
         }},
        {"an unknown letter",
         [&] {
             std::string t = whole;
             const size_t at = t.find("D 0.", t.size() * 2 / 3);
             t[at] = 'Q';
             return t;
         }},
    };
    for (const Case& c : cases) {
        const std::string path = SaveText(c.make(), "odd.fil");
        ExpectSameAsText(path, false, AheadMesh, c.what);
    }
}

}  // namespace

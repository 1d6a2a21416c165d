// Comma-separated tables of output: the field splitting, the import of files that Python's csv
// module wrote, the export read back by Python's csv module and numpy, the round trip through our
// own reader, the XYZ magnitudes and the damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "results/output_csv.h"
#include "tests/results/out_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Calls the splitter until it reports the end of the line, so an empty last field is counted and
// not confused with the end. The reader moves the cursor past each field and its comma. The
// 64-byte buffer limits a field to 63 characters.
std::vector<std::string> Fields(const char* line)
{
    std::vector<std::string> out;
    const char* cursor = line;
    char field[64];
    while (Out_CsvNextField(&cursor, field, sizeof field)) out.push_back(field);
    return out;
}

TEST(OutputCsvFields, SplitsQuotedAndPlainFields)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    // A comma inside quotes belongs to the field, while one at the start of the line yields an
    // empty first field. In the case of four quotes, the outer two delimit the field and the inner
    // pair reads as one quote.
    const Case cases[] = {
        {"1,2.5,-3E+2", {"1", "2.5", "-3E+2"}},
        {",\"Stress X\",\"Load, total\"", {"", "Stress X", "Load, total"}},
        {"\"say \"\"hi\"\"\",7", {"say \"hi\"", "7"}},  // doubled quotes read as one
        {"\"\"\"\"", {"\""}},
        {"1,2,", {"1", "2", ""}},                     // a last comma: an empty last field
        {"\"open, to the end", {"open, to the en"}},  // no closing quote: the last character goes too
        {"\"ab\"c,d", {"ab\"", "d"}},                 // text after the closing quote: the last character goes
        {"\"\",5", {"", "5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Fields(c.line), c.fields) << c.line;
    // An empty line has no fields at all, whereas a closing comma adds one: a, then "b,c" as a
    // single field, d, and an empty fourth.
    EXPECT_EQ(Out_CsvCountFields(""), 0);
    EXPECT_EQ(Out_CsvCountFields("a,\"b,c\",d,"), 4);
}

TEST(OutputCsvFields, CutsAFieldToTheBuffer)
{
    const char* cursor = "abcdefghij,k";
    // Room for four characters and the terminator. The rest of the long field, "efghij", is
    // skipped rather than returned as another field, so the next call gives "k".
    char small[5];
    ASSERT_TRUE(Out_CsvNextField(&cursor, small, sizeof small));
    EXPECT_STREQ(small, "abcd");
    ASSERT_TRUE(Out_CsvNextField(&cursor, small, sizeof small));
    EXPECT_STREQ(small, "k");
}

class OutputCsvTest : public OutTest {
protected:
    // Binary mode keeps line ends and NUL bytes exactly as the test gives them. The temporary
    // stream closes at the end of its statement, so the file is complete when the path is
    // returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The two flags set to false leave the active set alone, so the read makes a new set, and ask
    // for no magnitude vectors.
    static OutCsvReadOptions Elemental(bool titles = true, bool ids = true)
    {
        return OutCsvReadOptions{titles, ids, false, false, DBT_ELEMENT, OUT_CSV_FIRST_VECTOR};
    }
    // The length is bounded by the array, since a title that fills it may have no terminator.
    static std::string Title(int32_t set, int32_t vector)
    {
        OutputVectorRecord r = Vector(set, vector);
        return std::string(r.title, strnlen(r.title, sizeof r.title));
    }
    bool AnyLineHas(const std::string& text)
    {
        for (const std::string& l : Lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The script runs in the test folder, so it can open files by plain name. Error output is
    // appended to the normal output so that a traceback shows up in the failure message.
    int Python(const std::string& script, std::string* out)
    {
        std::ofstream(dir + "/check.py") << script;
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {"check.py"});
        *out = run.out + run.err;
        return run.status;
    }
};

TEST_F(OutputCsvTest, ReadsATableThatPythonsCsvWriterWrote)
{
    MakeRange(DBT_ELEMENT, 100, 103);
    std::string out;
    // The first writer quotes text, even the empty string, but not numbers, so row 102 holds an
    // empty quoted field. The row for 103 is appended by a default writer and is two columns
    // short. The empty first title stands over the ID column and names no vector.
    ASSERT_EQ(Python("import csv\n"
                     "with open('py.csv', 'w', newline='') as f:\n"
                     "    w = csv.writer(f, quoting=csv.QUOTE_NONNUMERIC)\n"
                     "    w.writerow(['', 'Stress X', 'Load, total', 'say \"hi\"'])\n"
                     "    w.writerow([101, 1.5, -2.25e3, 7])\n"
                     "    w.writerow([102, 3.0, '', 8])\n"
                     "with open('py.csv', 'a', newline='') as f:\n"
                     "    csv.writer(f).writerow([103, 4.0])\n",
                     &out),
              0)
        << out;
    const OutCsvReadOptions o = Elemental();
    int32_t set = 0;
    EXPECT_TRUE(Out_ReadCsvFile((dir + "/py.csv").c_str(), &o, &set));
    ASSERT_EQ(set, 1);
    OutputSetRecord s{};
    ASSERT_TRUE(Out_ReadSet(set, &s));
    EXPECT_STREQ(s.title, "Table Output");
    EXPECT_EQ(s.sourceCode, 12);
    EXPECT_EQ(VectorIds(set), (std::vector<int32_t>{300000, 300001, 300002}));
    EXPECT_EQ(Title(set, 300000), "Stress X");
    EXPECT_EQ(Title(set, 300001), "Load, total");
    EXPECT_EQ(Title(set, 300002), "say \"hi\"");
    EXPECT_EQ(Vector(set, 300000).entityKind, DBT_ELEMENT);
    EXPECT_DOUBLE_EQ(Value(set, 300000, 101), 1.5);
    EXPECT_DOUBLE_EQ(Value(set, 300001, 101), -2250.0);
    // Value gives NaN where nothing is stored, so a comparison with 0.0 shows that a real zero was
    // written for an empty or absent field.
    EXPECT_DOUBLE_EQ(Value(set, 300001, 102), 0.0);  // the empty field
    EXPECT_DOUBLE_EQ(Value(set, 300002, 102), 8.0);
    EXPECT_DOUBLE_EQ(Value(set, 300001, 103), 0.0);  // the short row
    EXPECT_DOUBLE_EQ(Value(set, 300002, 103), 0.0);
}

TEST_F(OutputCsvTest, ExportReadsBackInPythonAndInOurReader)
{
    MakeRange(DBT_ELEMENT, 1, 4);
    const int32_t set = Out_CreateSet(1, 0, 0.0, "Case");
    ASSERT_EQ(set, 1);
    // The values span very small, large and inexact numbers. 123456.789 is held as the float
    // 123456.7890625, which is why the script rounds its expected numbers to float32 before
    // comparing.
    const std::vector<std::pair<int32_t, double>> a = {{1, 1.25}, {2, -3.5e-7}, {3, 123456.789}};
    const std::vector<std::pair<int32_t, double>> b = {{1, 10.0}, {3, -2.0}};  // none at element 2
    const std::vector<std::pair<int32_t, double>> c = {{1, 0.5}, {2, 1e20}, {3, -7.125}};
    PutKind(set, 300000, a, DBT_ELEMENT);
    PutKind(set, 300001, b, DBT_ELEMENT);
    PutKind(set, 300003, c, DBT_ELEMENT);  // 300002 missing: left out of every row
    OutputVectorRecord r = Vector(set, 300000);
    // The quotes and the comma force the writer to quote this title and double its inner quotes.
    std::snprintf(r.title, sizeof r.title, "%s", "Sxx \"top\", ply 1");
    ASSERT_TRUE(Out_WriteVector(set, 300000, &r));

    OutCsvWriteOptions o{true, true, 300000, 300003, set, DBT_ELEMENT, 8};
    const std::string path = dir + "/out.csv";
    // The list decides which rows are written: element 4 exists but is not named, so the file has
    // a title row and three value rows.
    ASSERT_TRUE(Out_WriteCsvFile(path.c_str(), false, &o, {1, 2, 3}));

    std::string out;
    // The absolute tolerance is 0 because numpy's default of 1e-8 would be about 3% of -3.5e-7 and
    // hide a real error. It also demands an exact 0 for element 2, where the second vector has no
    // value.
    EXPECT_EQ(Python("import csv, sys\n"
                     "import numpy as np\n"
                     "rows = list(csv.reader(open('out.csv', newline='')))\n"
                     "assert rows[0] == ['', 'Sxx \"top\", ply 1', 'v', 'v'], rows[0]\n"
                     "assert len(rows) == 4, rows\n"
                     "m = np.array([[float(x) for x in r] for r in rows[1:]])\n"
                     "want = np.array([[1, 1.25, 10, 0.5], [2, -3.5e-7, 0, 1e20], [3, 123456.789, -2, -7.125]])\n"
                     "want32 = want.astype(np.float32).astype(float)\n"
                     "ok = np.allclose(m, want32, rtol=1e-7, atol=0)\n"
                     "print('rows', len(rows), 'ok', ok)\n"
                     "sys.exit(0 if ok else 1)\n",
                     &out),
              0)
        << out;
    // Opened in binary so that the carriage returns written to the file can be seen.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\r\n"), std::string::npos);

    // Back in through our reader into a new set: equal values and titles.
    const OutCsvReadOptions ro = Elemental();
    int32_t back = 0;
    EXPECT_TRUE(Out_ReadCsvFile(path.c_str(), &ro, &back));
    ASSERT_EQ(back, 2);
    EXPECT_EQ(Title(back, 300000), "Sxx \"top\", ply 1");
    // The file has no column for the missing vector 300002, and the reader numbers columns without
    // gaps, so the values of source vector 300003 return as 300002.
    const int32_t map[3] = {300000, 300001, 300003};
    for (int k = 0; k < 3; k++)
        for (int32_t e = 1; e <= 3; e++) {
            // A value missing in the source was exported as 0, so it comes back as a stored 0
            // rather than as missing.
            const double want = std::isnan(Value(set, map[k], e)) ? 0.0 : Value(set, map[k], e);
            EXPECT_FLOAT_EQ(static_cast<float>(Value(back, 300000 + k, e)), static_cast<float>(want))
                << "column " << k << " element " << e;
        }
}

TEST_F(OutputCsvTest, ExportWithoutTitlesAndIdsStartsWithTheFirstValue)
{
    MakeRange(DBT_NODE, 1, 2);
    const int32_t set = Out_CreateSet(1, 0, 0.0, "Case");
    PutKind(set, 300000, {{1, 2.0}, {2, 3.0}}, DBT_NODE);
    OutCsvWriteOptions o{false, false, 300000, 300000, set, DBT_NODE, 3};
    const std::string path = dir + "/plain.csv";
    ASSERT_TRUE(Out_WriteCsvFile(path.c_str(), false, &o, {1, 2}));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Trailing zeros are dropped but the decimal point stays, and the last row also ends with CR
    // LF.
    EXPECT_EQ(text, "2.\r\n3.\r\n");
}

TEST_F(OutputCsvTest, MagnitudesOfThreeAndSixComponentColumns)
{
    MakeRange(DBT_NODE, 1, 3);
    struct Case {
        std::string table;
        std::vector<int32_t> vectors;
        bool message;
        int32_t magnitude, rotMagnitude;  // 0: none
    };
    // Three columns give one magnitude, sqrt(9 + 16 + 144) = 13 for node 1. Six give a second one
    // for the rotations, 2 for (0, 0, 2), and both follow the six component vectors. Four columns
    // fit neither pattern: the data vectors stay, and a message replaces the magnitude.
    const Case cases[] = {
        {"ID,X,Y,Z\n1,3,4,12\n2,1,0,0\n", {300000, 300001, 300002, 300003}, false, 300003, 0},
        {"ID,X,Y,Z,RX,RY,RZ\n1,3,4,12,0,0,2\n2,1,0,0,0,0,0\n",
         {300000, 300001, 300002, 300003, 300004, 300005, 300006, 300007},
         false,
         300006,
         300007},
        {"ID,A,B,C,D\n1,1,2,3,4\n", {300000, 300001, 300002, 300003}, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The message history starts anew for each case, so a line left by an earlier table cannot
        // decide this one.
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        OutCsvReadOptions o{true, true, false, true, DBT_NODE, OUT_CSV_FIRST_VECTOR};
        int32_t set = 0;
        EXPECT_TRUE(Out_ReadCsvFile(Write("m.csv", c.table).c_str(), &o, &set));
        EXPECT_EQ(VectorIds(set), c.vectors) << c.table;
        EXPECT_EQ(AnyLineHas("You have 4."), c.message) << c.table;
        if (c.magnitude != 0) {
            EXPECT_EQ(Title(set, c.magnitude), "Table XYZ Magnitude");
            EXPECT_NEAR(Value(set, c.magnitude, 1), 13.0, 1e-5);
            EXPECT_NEAR(Value(set, c.magnitude, 2), 1.0, 1e-6);
            const OutputVectorRecord total = Vector(set, c.magnitude);
            EXPECT_EQ(total.component[0], 300000);
            EXPECT_EQ(total.component[2], 300002);
            // A component vector also carries the links, so the Y vector names itself in slot 1.
            EXPECT_EQ(Vector(set, 300001).component[1], 300001);
        }
        if (c.rotMagnitude != 0) {
            EXPECT_EQ(Title(set, c.rotMagnitude), "Table XYZ Rot Magnitude");
            EXPECT_NEAR(Value(set, c.rotMagnitude, 1), 2.0, 1e-6);
            // The rotation magnitude links to the second triple: slot 1 is RY, the fifth column.
            EXPECT_EQ(Vector(set, c.rotMagnitude).component[1], 300004);
        }
    }
}

// Damaged and unusual files: each ends with what was stored before the fault, never more.
TEST_F(OutputCsvTest, DamagedFilesEndWithWhatWasStored)
{
    MakeRange(DBT_NODE, 1, 3);
    // One ID and 205 values, which is more than the reader accepts in a row.
    std::string wide = "1";
    for (int i = 0; i < 205; i++) wide += ",1";
    std::string longLine = "1," + std::string(3000, '7');
    struct Case {
        const char* name;
        std::string table;
        bool titles;
        std::vector<int32_t> vectors;                    // vectors left in the new set (after the cleanup)
        std::vector<std::pair<int32_t, double>> values;  // of vector 300000
        // Null means that messages are not checked for the case, not that none is expected.
        const char* message;
    };
    // A bad number costs one value, but a bad ID ends the read: after ID 100000000 the good row
    // for node 2 is not stored. An exponent may be written with D, so 2D1 is 20, while 1.5e lacks
    // its digits and gives 0. The NUL case passes its length of 11, because a string built from
    // the bare literal would stop at the NUL.
    const Case cases[] = {
        {"empty", "", true, {}, {}, nullptr},
        {"blank lines only", "\n  \r\n\n", true, {}, {}, nullptr},
        {"only a title row", "ID,A\n", true, {}, {}, nullptr},
        {"CRLF and blank lines", "ID,A\r\n\r\n1,2.5\r\n\r\n3,4\r\n", true, {300000}, {{1, 2.5}, {3, 4}}, nullptr},
        {"non-numbers give 0", "1,abc\n2,1.5e\n3,2D1\n", false, {300000}, {{1, 0}, {2, 0}, {3, 20}}, nullptr},
        {"ID out of range ends the read", "1,5\n100000000,6\n2,7\n", false, {300000}, {{1, 5}}, nullptr},
        {"ID 0 ends the read", "2,5\n,6\n3,7\n", false, {300000}, {{2, 5}}, nullptr},
        {"an ID alone ends the table", "1,5\n2\n3,7\n", false, {300000}, {{1, 5}}, nullptr},
        {"longer rows: extra fields ignored", "1,5\n2,6,7,8\n", false, {300000}, {{1, 5}, {2, 6}}, nullptr},
        {"too many columns", wide + "\n", false, {}, {}, "At most 200"},
        {"a long line is cut", longLine + "\n2,1\n", false, {300000}, {{1, 0}, {2, 1}}, "Line Truncated"},
        {"unterminated quote", "ID,\"A\n1,2\n", true, {300000}, {{1, 2}}, nullptr},
        {"NUL byte in a row", std::string("1,4\n2,5\0,9\n", 11), false, {300000}, {{1, 4}, {2, 0}},
         "1 value(s) of the file are no number: stored as 0."},
        {"a letter in a number", "1,4\n2,5O\n", false, {300000}, {{1, 4}, {2, 0}}, "value(s) of the file are no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        const int32_t before = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        (void)before;
        OutCsvReadOptions o{c.titles, true, false, false, DBT_NODE, OUT_CSV_FIRST_VECTOR};
        int32_t set = 0;
        // The return value is not tested, because the table mixes reads that finish with reads
        // that stop early. What counts is what is left in the set.
        Out_ReadCsvFile(Write("bad.csv", c.table).c_str(), &o, &set);
        // A table without usable rows may leave no set or an empty one, and both are accepted.
        if (c.vectors.empty()) {
            if (set != 0) EXPECT_TRUE(VectorIds(set).empty());
        } else {
            ASSERT_NE(set, 0);
            EXPECT_EQ(VectorIds(set), c.vectors);
            std::vector<std::pair<int32_t, double>> got;
            // Walks through the whole data set instead of asking for the expected IDs, so a value
            // stored beyond the expected ones also fails the case.
            const int32_t ds = Out_GetVectorDataSet(set, 300000);
            int32_t id = 0;
            float v = 0;
            while (Out_NextValue(ds, &id, &v)) got.push_back({id, v});
            EXPECT_EQ(got, c.values);
        }
        if (c.message != nullptr) EXPECT_TRUE(AnyLineHas(c.message)) << c.message;
    }
}

TEST_F(OutputCsvTest, RowsWithoutIdsGoToTheModelsEntitiesInOrder)
{
    // The gaps in the numbering show that rows follow the existing nodes and not the row number:
    // row 3 goes to node 17, not to node 3.
    Make(DBT_NODE, {4, 9, 17});
    const OutCsvReadOptions o{false, false, false, false, DBT_NODE, OUT_CSV_FIRST_VECTOR};
    int32_t set = 0;
    EXPECT_TRUE(Out_ReadCsvFile(Write("noid.csv", "1\n2\n3\n").c_str(), &o, &set));
    EXPECT_DOUBLE_EQ(Value(set, 300000, 17), 3.0);
    EXPECT_DOUBLE_EQ(Value(set, 300000, 4), 1.0);
    // A fourth row has no node left: the read ends as failed with the three stored.
    int32_t set2 = 0;
    Out_ReadCsvFile(Write("noid4.csv", "1\n2\n3\n4\n").c_str(), &o, &set2);
    EXPECT_DOUBLE_EQ(Value(set2, 300000, 17), 3.0);
}

TEST_F(OutputCsvTest, AddsToTheActiveSetAfterItsVectors)
{
    MakeRange(DBT_NODE, 1, 2);
    const int32_t set = Out_CreateSet(1, 0, 0.0, "Case");
    PutKind(set, 300000, {{1, 1.0}}, DBT_NODE);
    // The reader takes the active set from the model header, so this must be set before the read.
    Db_Header()->activeId[DBT_OUTPUT_SET] = set;
    // The options still name the usual first vector, but 300000 is taken, so the new columns begin
    // at 300001.
    const OutCsvReadOptions o{false, true, true, false, DBT_NODE, OUT_CSV_FIRST_VECTOR};
    int32_t used = 0;
    // The leading 1 is the node ID, which leaves 5 for vector 300001 and 6 for 300002.
    EXPECT_TRUE(Out_ReadCsvFile(Write("act.csv", "1,5,6\n").c_str(), &o, &used));
    EXPECT_EQ(used, set);
    EXPECT_EQ(VectorIds(set), (std::vector<int32_t>{300000, 300001, 300002}));
    EXPECT_DOUBLE_EQ(Value(set, 300001, 1), 5.0);
    // The vector that was already in the set must keep its value.
    EXPECT_DOUBLE_EQ(Value(set, 300000, 1), 1.0);
}

}  // namespace

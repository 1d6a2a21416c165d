// Record families read through the client-side reader: fields in reading order for each family's
// odd cases, the counting examples of the NURBS records, transforms, and the same events and
// fields from the streaming loop and from the walk of the tree.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "listener/reader/client_reader.h"
#include "listener/reader/rql_event.h"
#include "listener/records/record_defs.h"
#include "tests/listener/rql_test_util.h"

namespace {

// Starts by ending the line of the begin tag that precedes it, adds a blank line, and closes with
// a blank line, the same framing that the records in the tests below use around their field lines.
// The records appended after it are therefore read as children of the package and not as more of
// its fields.
const char* RQL_RECORDS_EXPORT_FIELDS = "\n\n0 n\n0 a\nb\nc\n0 d\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 s\ns\ns\n\n";

// Puts the header, the package and the given records into one stream. The records must end with a
// newline, because the package's end tag is appended straight after them. The dtd lines go into
// the pre-process block that RqlHead writes.
std::string RqlRecordsStream(const std::string& records, const std::string& dtd = "")
{
    return RqlHead("8.0.1", dtd) + "<ExportPkg>" + RQL_RECORDS_EXPORT_FIELDS + records + "</ExportPkg>\n";
}

// The field lines that the dump printed for the first record with this begin tag, trimmed and
// joined with '|'.
std::string FieldsOf(const std::string& dump, const std::string& tag)
{
    // The space after the tag belongs to the dump's begin line. A tag that occurs more than once
    // yields the fields of its first record.
    size_t at = dump.find("begin " + tag + " ");
    if (at == std::string::npos) return "not found";
    // Reading starts on the line after the begin line, so the callback details on that line do not
    // enter the result.
    std::istringstream in(dump.substr(dump.find('\n', at) + 1));
    std::string line, out;
    while (std::getline(in, line)) {
        // Strips leading spaces, which are the dump's indent. Trailing characters stay, so a
        // difference at the end of a line still fails the comparison.
        size_t s = line.find_first_not_of(' ');
        line = s == std::string::npos ? "" : line.substr(s);
        // rfind with position 0 is a prefix test. Stopping at a nested begin as well as at the
        // record's own end keeps a child's fields out of the parent's list, and stopping at
        // "Internal" keeps error messages out.
        if (line.rfind("begin ", 0) == 0 || line.rfind("end ", 0) == 0 || line.rfind("chars ", 0) == 0 ||
            line.rfind("Internal", 0) == 0)
            break;
        out += (out.empty() ? "" : "|") + line;
    }
    return out;
}

// Drops blank lines and the two kinds of skip line, and keeps all other lines in their order, so
// that two dumps can be compared as whole strings.
std::string WithoutSkipReports(const std::string& dump)
{
    std::istringstream in(dump);
    std::string line, out;
    while (std::getline(in, line))
        if (!line.empty() && line.find("skipRemainder") == std::string::npos &&
            line.find("skipped n") == std::string::npos)
            out += line + "\n";
    return out;
}

// One row of the table: the stream text of a record and the joined form that FieldsOf must return
// for it. The tag is the search key, so it has to be unique within the table.
struct FamilyCase {
    const char* tag;
    const char* text;    // the record from its begin tag to its end tag
    const char* fields;  // what the dump shows
};

}  // namespace

TEST(RqlRecords, FamiliesReadTheirOddFields)
{
    // Several rows show a value that steers the reading of later ones. In <FaFn> the 1 makes the
    // single 9 stand for three values, while the 0 in <FaSt> makes the reader take 7 8 9 one by
    // one. <AuxAttrEntity> lists its counts 2 0 1 3 ahead of the arrays, and the 0 gives an empty
    // list that takes no text. In <NlPkg>, transform kind 0 is the identity without values, kind 1
    // reads three translations and kind 2 reads all twelve numbers.
    const FamilyCase cases[] = {
        {"<AiAttrNote>",
         "<AiAttrNote>\n\nh\n1 2 3 4 5 6 7 8 9 10 11 1 2 3 4 5 6 7 8 9\n1 2 1 3 1.5 4 2.5 3 sel\n5 6 "
         "x\ny\nz\n7 8\n\n</AiAttrNote>\n",
         "string 'h'|int 1|int 2|int 3|int 4|int 5|int 6|int 7|int 8|int 9|int 10|int 11|double 1|double 2|double 3|"
         "double 4|double 5|double 6|double 7|double 8|double 9|int 1|int 2|int 1|int 3|double 1.5|int 4|double 2.5|"
         "int 3|string 'sel'|int 5|int 6|strings 3: 'x' 'y' 'z'|int 7|int 8"},
        {"<AiAttrRfPt>", "<AiAttrRfPt>\n\nref\n\n</AiAttrRfPt>\n", "string 'ref'"},
        {"<AtSt>", "<AtSt>\n\n7 1.5 2.5\n\n</AtSt>\n", "int 7|float 1.5|float 2.5"},
        {"<AtSym>", "<AtSym>\n\n7\n\n</AtSym>\n", "int 7"},
        {"<DgAttr>", "<DgAttr>\n\n3 a\nb\nvalue\n\n</DgAttr>\n", "int 3|string 'a'|string 'b'|string 'value'"},
        {"<AssocPkg>", "<AssocPkg>\n\n2 1 2 3 4 5 6 7 8 9 10 11 12 13 14\n\n</AssocPkg>\n",
         "elements 2|element 0|int 1|int 2|int 3|int 4|int 5|int 6|int 7|element 1|int 8|int 9|int 10|int 11|"
         "int 12|int 13|int 14"},
        {"<AsCfXfInst>", "<AsCfXfInst>\n\n1 2 3 4 5 6 7 8 9 1 10 20 30\n\n</AsCfXfInst>\n",
         "int 1|int 2|int 3|int 4|int 5|int 6|int 7|int 8|int 9|transform 1: 1 0 0 0 1 0 0 0 1 10 20 30"},
        {"<AsSqInst>", "<AsSqInst>\n\n4 seq\n3 7 8 9\n\n</AsSqInst>\n", "int 4|string 'seq'|ints 3: 7 8 9"},
        {"<VpInst>", "<VpInst>\n\n1 v\n1 2 3 4 5 6 7 8 9 10 11 12 13 2 3 0.5\n\n</VpInst>\n",
         "int 1|string 'v'|float 1|float 2|float 3|float 4|float 5|float 6|float 7|float 8|float 9|float 10|"
         "float 11|float 12|float 13|int 2|int 3|float 0.5"},
        {"<AuxAttrEntity>", "<AuxAttrEntity>\n\n1 2 3 4 2 0 1 3 s1\ns2\n0.5 1 2 3\n\n</AuxAttrEntity>\n",
         "int 1|int 2|int 3|int 4|int 2|int 0|int 1|int 3|strings 2: 's1' 's2'|ints 0:|floats 1: 0.5|"
         "doubles 3: 1 2 3"},
        {"<FaFn>", "<FaFn>\n\n3 1 4 5 6 9\n\n</FaFn>\n", "int 3|int 1|ints 3: 4 5 6|ints 3: 9 9 9"},
        {"<FaSt>", "<FaSt>\n\n3 0 4 5 6 7 8 9\n\n</FaSt>\n", "int 3|int 0|ints 3: 4 5 6|ints 3: 7 8 9"},
        {"<TsTrVt>", "<TsTrVt>\n\n2 1 2 3 4\n\n</TsTrVt>\n", "elements 2|element 0|int 1|int 2|element 1|int 3|int 4"},
        {"<TsUe>", "<TsUe>\n\n1 0.123456789012 2\n\n</TsUe>\n", "int 1|double 0.123456789012|int 2"},
        {"<PrWfCvCv>", "<PrWfCvCv>\n\n1 2 3 4 0.123456789\n\n</PrWfCvCv>\n",
         "int 1|int 2|int 3|int 4|float 0.123456791"},
        {"<TsWfCvCvPl>", "<TsWfCvCvPl>\n\n2 1 2 3 4 5 6\n\n</TsWfCvCvPl>\n", "floats 2: 1 2 3 4 5 6"},
        {"<PmPolygon>", "<PmPolygon>\n\n1 24 1 2 3 4 5 6 7 8 9\n\n</PmPolygon>\n",
         "int 1|int 24|floats 1: 1 2 3|floats 1: 4 5 6|floats 1: 7 8 9|floats 0:"},
        {"<PmExtSym>", "<PmExtSym>\n\nsym\n1 2 3 2 4 5 6 7 8 9\n\n</PmExtSym>\n",
         "string 'sym'|float 1|float 2|float 3|int 2|float 4|float 5|float 6|float 7|float 8|float 9"},
        {"<UaInst>", "<UaInst>\n\n1 3 name\n2 line one\nline  two\r\n\n</UaInst>\n",
         "int 1|int 3|string 'name'|strings 2: 'line one' 'line  two\r'"},
        {"<VwVsAn>", "<VwVsAn>\n\n2 1 2 3 4 5 6\n\n</VwVsAn>\n",
         "elements 2|element 0|int 1|int 2|int 3|element 1|int 4|int 5|int 6"},
        {"<VwInst>", "<VwInst>\n\n1 1\nv\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 0\n2.5\n\n</VwInst>\n",
         "int 1|bool 1|string 'v'|double 1|double 2|double 3|double 4|double 5|double 6|double 7|double 8|double 9|"
         "double 10|double 11|double 12|double 13|double 14|bool 0|double 2.5"},
        {"<GVertices>", "<GVertices>\n\n2 7 1 2 3 8 4 5 6\n\n</GVertices>\n",
         "elements 2|element 0|int 7|double 1|double 2|double 3|element 1|int 8|double 4|double 5|double 6"},
        {"<NlPkg>",
         "<NlPkg>\n\n2 a\n1 2 3 b\n1 2 3 4 5 1 2 3 4 5 6 9 0 1 7 8 9 2 1 2 3 4 5 6 7 8 9 10 11 12\n\n</NlPkg>\n",
         "int 2|string 'a'|int 1|int 2|int 3|string 'b'|double 1|double 2|double 3|double 4|double 5|float 1|float 2|"
         "float 3|float 4|float 5|float 6|int 9|transform 0: 1 0 0 0 1 0 0 0 1 0 0 0|"
         "transform 1: 1 0 0 0 1 0 0 0 1 7 8 9|transform 2: 1 2 3 4 5 6 7 8 9 10 11 12"},
    };
    // All families share one stream, so each record is read from the place where the one before it
    // left the reader.
    std::string records;
    for (const FamilyCase& c : cases) records += c.text;
    // The same expected strings serve both passes: flag 0 dumps from the streaming loop,
    // RQL_DUMP_TREE from the walk of the finished tree.
    for (int flags : {0, static_cast<int>(RQL_DUMP_TREE)}) {
        // Stays -1 if RqlDumpText cannot make its scratch file, so that case fails the check for 0
        // as well.
        int result = -1;
        std::string dump = RqlDumpText(RqlRecordsStream(records), flags, &result);
        EXPECT_EQ(result, 0) << dump;
        for (const FamilyCase& c : cases)
            EXPECT_EQ(FieldsOf(dump, c.tag), c.fields) << c.tag << (flags ? " (tree)" : " (streaming)");
    }
}

TEST(RqlRecords, StreamingAndTreeShowTheSameEvents)
{
    // The records nest several levels deep, from the part down to a surface, so the order of begin
    // and end events is tested along with the fields. The unknown <Zz> holds another <Zz>, so the
    // skip has to count nesting: stopping at the first </Zz> would leave the second end tag in the
    // stream. <Parts> follows to show that reading goes on after the skip.
    const std::string s = RqlRecordsStream(
        "<PtPkg>\n\npart\n1 2\nx\ny\nz\n5 w\n1 2 3 4 5 6\n2 1 2 3 4 5 6 7 8 9 10 11 12\n\n"
        "<NlPkg>\n\n2 a\n1 2 3 b\n1 2 3 4 5 1 2 3 4 5 6 9 0 0 0\n\n<PrTr>\n\n1 2\n\n<Geom>\n<GFaces>\n\n1\n\n"
        "<GFa>\n\n1 2 3 4 5 6 7 8\n\n<NRSurf>\n\n3 3 0 0 0 1 0 0 0 0 0 2 4\n0 0 1 1\n1 0 0 0 0 0 2 4\n0 0 1 1\n"
        "0 0 0 1 0 0 0 1 0 1 1 0\n\n</NRSurf>\n</GFa>\n</GFaces>\n</Geom>\n<Topo>\n<TRe>\n\n1 0\n\n<TSh>\n\n1 2 3\n\n"
        "<TFaceUses>\n\n1 1 0 1 0\n\n</TFaceUses>\n</TSh>\n</TRe>\n</Topo>\n</PrTr>\n</NlPkg>\n</PtPkg>\n"
        "<Zz>\n<Zz>\nx\n</Zz>\n</Zz>\n<Parts>\n</Parts>\n");
    int r1 = -1, r2 = -1;
    std::string streaming = RqlDumpText(s, 0, &r1);
    std::string tree = RqlDumpText(s, RQL_DUMP_TREE, &r2);
    EXPECT_EQ(r1, 0) << streaming;
    EXPECT_EQ(r2, 0) << tree;
    // The tree is read whole before the walk, so only the skip report stands elsewhere.
    EXPECT_EQ(WithoutSkipReports(streaming), WithoutSkipReports(tree));
    // Equal dumps alone would also pass if both were cut short in the same way. These searches
    // prove that the streaming dump holds a closing event, the skip report and the twelve-number
    // transform.
    EXPECT_NE(streaming.find("end cb=2056"), std::string::npos);
    EXPECT_NE(streaming.find("Now Skipping: '<Zz>'"), std::string::npos);
    EXPECT_NE(streaming.find("transform 2: 1 2 3 4 5 6 7 8 9 10 11 12"), std::string::npos);
}

namespace {

// A listener that logs its calls in one list, begin callbacks as positive numbers and end
// callbacks as negative ones, and answers begin by callback number. Pass -1 for an answer that is
// not wanted, as no callback in these tests has that number. The class array names begin
// callbacks; the matching end callback, one higher, arrives without being listed.
class Answering : public csr_v801_RqlAdapter {
public:
    Answering(const int* c, int n, int skipCb, int stopCb)
        : csr_v801_RqlAdapter(0, 0, 0, 0, 0, c, n), m_skip(skipCb), m_stop(stopCb)
    {}
    int begin(int cb, csr_RqlEvent* rec) override
    {
        events.push_back(cb);
        // The cast gives null for an event that is not a record, hence the checks of last before
        // fields are read. The values a test needs are copied out during the call, so no test has
        // to follow the pointer afterwards.
        last = dynamic_cast<csr_RqlRecord*>(rec);
        // With three points in the first direction and four values per point, point (1, 1) starts
        // at 4 * (1 * 3 + 1) = 16.
        if (last && cb == 3321) surfaceVertex16 = last->doublesAt(RQL_NRSURF_VERTICES)[16];
        if (last && cb == 3319) {
            curveVertices = last->countAt(RQL_NRCURV_VERTICES);
            curveKnots = last->countAt(RQL_NRCURV_KNOTS);
            curveKnot0 = last->doublesAt(RQL_NRCURV_KNOTS)[0];
        }
        // Answer 1 asks to skip the record, 2 to stop, and 0 to go on. Skip wins if both numbers
        // are the same.
        return cb == m_skip ? 1 : cb == m_stop ? 2 : 0;
    }
    int end(int cb) override
    {
        events.push_back(-cb);
        return 0;
    }
    std::vector<int> events;
    csr_RqlRecord* last = nullptr;
    // These start at -1, a value that none of the test streams contains, so a callback that never
    // came shows up as a failed comparison.
    double surfaceVertex16 = -1;
    int curveVertices = -1;
    int curveKnots = -1;
    double curveKnot0 = -1;

private:
    int m_skip;
    int m_stop;
};

}  // namespace

TEST(RqlRecords, NurbsCountingExamples)
{
    // Curve: 13 ints, 3 doubles, 12 vertex values, 8 knots. Surface 3 x 2 of vertexDim 4: its
    // vertex values are 100 + their index, so point (1, 1) shows where it starts.
    std::string surfaceVertices;
    // Writes 3 * 2 * 4 = 24 values, 100 to 123. Since each value tells its own index, an array
    // that started one place off would give 115 or 117 instead of 116.
    for (int k = 0; k < 24; ++k) surfaceVertices += std::to_string(100 + k) + (k == 23 ? "\n" : " ");
    // The curve's last two integers are 4 points and 8 knots, and 4 points of dimension 3 make 12
    // vertex values. The first knot is 50, unlike any of the values 1 to 12, so curveKnot0 is
    // right only if exactly 12 numbers were taken before the knots.
    const std::string s =
        RqlRecordsStream("<NRCurv>\n\n3 3 3 0 0 1 2 3 4 5 6 4 8\n0.5 0.25 1\n1 2 3 4 5 6 7 8 9 10 11 12\n"
                         "50 0 0 0 1 1 1 1\n\n</NRCurv>\n"
                         "<NRSurf>\n\n3 4 1 0 0 2 0 0 0 0 0 3 6\n0 0 0 1 1 1\n1 0 0 0 0 0 2 4\n0 0 1 1\n" +
                         surfaceVertices + "\n</NRSurf>\n");
    const int classes[] = {3601, 3319, 3321};
    // The two flags passed to the reader are opposites: with streaming set, the listener is called
    // during readStream; otherwise readStream builds the tree and walkExportPackage makes the
    // calls.
    for (int streaming : {1, 0}) {
        Answering a(classes, 3, -1, -1);
        csr_Listener* list[1] = {&a};
        std::istringstream in(s);
        // Declared before the reader and so destroyed after it, which means that messages from the
        // reader's constructor and destructor are captured too.
        RqlCapture cap;
        int err = 0;
        csr_ClientSideReader rd(&in, 4096, 1, list, 0, 0, 0, !streaming, streaming, 0, &err);
        rd.readStream(&err);
        ASSERT_EQ(err, 0) << cap.text();
        if (!streaming) rd.walkExportPackage(0, 0, 1, &err);
        EXPECT_EQ(a.curveVertices, 12);  // vertex values: 4 points of 3
        EXPECT_EQ(a.curveKnots, 8);
        EXPECT_EQ(a.curveKnot0, 50.0);
        EXPECT_EQ(a.surfaceVertex16, 116.0);
        EXPECT_EQ(a.events, (std::vector<int>{3601, 3319, -3320, 3321, -3322, -3602}));
    }
}

TEST(RqlRecords, BeginAnswersSkipAndStop)
{
    // The package has three children, and the first <PrTr> contains a second one. This shows
    // whether an answer given for the outer record also covers the inner one.
    const std::string s =
        RqlRecordsStream("<PrTr>\n\n1 2\n\n<PrTr>\n\n3 4\n\n</PrTr>\n</PrTr>\n<Geom>\n</Geom>\n<Topo>\n</Topo>\n");
    const int classes[] = {3601, 2001, 2003, 2017};
    {
        // Streaming: answer 1 for <PrTr> skips it whole, nested one included.
        Answering a(classes, 4, 2001, -1);
        csr_Listener* list[1] = {&a};
        std::istringstream in(s);
        RqlCapture cap;
        int err = 0;
        csr_ClientSideReader rd(&in, 4096, 1, list, 0, 0, 0, 0, 1, 0, &err);
        rd.readStream(&err);
        EXPECT_EQ(err, 0);
        // A skipped record gets no end call: 2001 appears once, and there is no -2002 at all.
        EXPECT_EQ(a.events, (std::vector<int>{3601, 2001, 2003, -2004, 2017, -2018, -3602}));
    }
    {
        // Walk: answer 2 at <Geom> stops without a failure; nothing after it is called.
        Answering a(classes, 4, -1, 2003);
        csr_Listener* list[1] = {&a};
        std::istringstream in(s);
        RqlCapture cap;
        int err = 0;
        csr_ClientSideReader rd(&in, 4096, 1, list, 0, 0, 0, 1, 0, 0, &err);
        rd.readStream(&err);
        ASSERT_EQ(err, 0) << cap.text();
        ASSERT_NE(rd.root(), nullptr);
        // The inner <PrTr> hangs below the outer one and is not counted here.
        EXPECT_EQ(rd.root()->childCount, 3);
        rd.walkExportPackage(0, 0, 1, &err);
        EXPECT_EQ(err, 0);
        // Stopping also drops the end calls of records that are still open, so neither -2004 nor
        // the package's -3602 follows.
        EXPECT_EQ(a.events, (std::vector<int>{3601, 2001, 2001, -2002, -2002, 2003}));
    }
    {
        // Streaming: answer 2 is a failure with code 7.
        Answering a(classes, 4, -1, 2003);
        csr_Listener* list[1] = {&a};
        std::istringstream in(s);
        RqlCapture cap;
        int err = 0;
        csr_ClientSideReader rd(&in, 4096, 1, list, 0, 0, 0, 0, 1, 0, &err);
        rd.readStream(&err);
        // The same answer that left err at 0 in the walk sets it to 1 here.
        EXPECT_EQ(err, 1);
        EXPECT_NE(cap.text().find("Internal Error 7 in csr_util_RqlReader::readStream"), std::string::npos);
    }
}

TEST(RqlRecords, PcdataRecordsHaveNoProcessLines)
{
    // Declaring the element as #PCDATA goes with a record whose field line directly follows the
    // begin tag and directly precedes the end tag, without the blank lines that the other streams
    // carry. The two integers must still be read.
    const std::string dtd = "<!DOCTYPE ExportPkg [\n<!ELEMENT PrTr (#PCDATA)>\n]>\n";
    int result = -1;
    std::string dump = RqlDumpText(RqlRecordsStream("<PrTr>\n5 6\n</PrTr>\n", dtd), 0, &result);
    EXPECT_EQ(result, 0) << dump;
    EXPECT_EQ(FieldsOf(dump, "<PrTr>"), "int 5|int 6");
}

// Lexical rules of the token reader: typed reads, counters, the header and adapter choice, the DTD
// and skips, each as a row of expected values and error codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "listener/reader/dlim_db.h"
#include "listener/reader/rql_event.h"
#include "tests/listener/rql_test_util.h"

namespace {

// Runs reads named by letters (i int, d double, f float, b bool, w word, s string, k block) and
// answers their values, a failed read as E and its code.
std::string RunReads(csr_util_RqlReader* rd, const char* ops)
{
    std::string out;
    char buf[64];
    for (const char* p = ops; *p; ++p) {
        // The code starts at 0 for each read, so one failure does not mark the next. The reader's
        // position does carry over, which rows such as "12x 5" rely on.
        int err = 0;
        std::string v;
        char* s = nullptr;
        switch (*p) {
        case 'i':
            std::snprintf(buf, sizeof buf, "%d", rd->readInt(&err));
            v = buf;
            break;
        case 'd':
            std::snprintf(buf, sizeof buf, "%g", rd->readDouble(&err));
            v = buf;
            break;
        case 'f':
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(rd->readFloat(&err)));
            v = buf;
            break;
        case 'b':
            std::snprintf(buf, sizeof buf, "%d", rd->readBoolean(&err));
            v = buf;
            break;
        case 'w': s = rd->readWord(&err); break;
        case 's': s = rd->readString(&err); break;
        default: s = rd->readBlock(&err); break;
        }
        // Only the text reads set s, and the buffer they answer is the caller's to release with
        // std::free.
        if (s) {
            v = "'" + std::string(s) + "'";
            std::free(s);
        }
        if (err) v = "E" + std::to_string(err);
        out += (out.empty() ? "" : " ") + v;
    }
    return out;
}

struct LexCase {
    const char* body;
    const char* ops;
    const char* expect;
    int linesAfter;  // lines the reads passed
};

}  // namespace

TEST(RqlLexical, TypedReadsTable)
{
    const std::string w300(300, 'a');
    // A read consumes one separator, so the second of two spaces ends an empty word, which reads
    // as 0. In "12x 5" the integer fails at x with code 9, and the separator left behind gives the
    // next read an empty word. 99999999999 is clamped to 2147483647. A string read drops the
    // carriage return before the newline, while a block read keeps both of them.
    const LexCase cases[] = {
        {"12 34\n", "ii", "12 34", 1},
        {"12  34\n", "iii", "12 0 34", 1},
        {"12x 5\n", "iw", "E9 ''", 0},  // the separator after x stays in the stream
        {"NaN Infinity -inf 1.5E+03\n", "dddd", "0 0 E9 1500", 1},
        {"1\r\n2 \n", "bb", "1 E9", 1},
        {"0\t1 ", "bb", "0 1", 0},
        {"-7 +3 99999999999\n", "iii", "-7 3 2147483647", 1},
        {"hello world\r\nnext\n", "sw", "'hello world' 'next'", 2},
        {"ab\r\r\n", "k", "'ab\r\r'", 1},
        {"a\r\nb\n", "ww", "'a' 'b'", 2},
        {"2.5 x\n", "ff", "2.5 0", 1},
        {"", "f", "E14", 0},  // the end of the stream fails a float too
        {"", "i", "E9", 0},
        {"", "d", "E9", 0},
        {"", "w", "E14", 0},
        {"", "s", "E14", 0},
        {"", "b", "E9", 0},
        {"1.5", "d", "E9", 0},  // a stream that ends inside a word fails
    };
    for (const LexCase& c : cases) {
        RqlCapture cap;
        RqlOnString s(RqlHead() + c.body);
        ASSERT_EQ(s.err, 0) << c.body;
        int line0 = s.reader->lineNumber();
        EXPECT_EQ(RunReads(s.reader, c.ops), c.expect) << "body: " << c.body;
        EXPECT_EQ(s.reader->lineNumber() - line0, c.linesAfter) << "body: " << c.body;
    }
    {
        RqlCapture cap;
        RqlOnString s(RqlHead() + w300 + " x\n");
        char* a = s.reader->readWord(&s.err);
        char* b = s.reader->readWord(&s.err);
        // A word holds at most 255 characters; the rest is not lost but comes back as the next
        // word, 300 - 255 = 45.
        EXPECT_EQ(std::string(a), std::string(255, 'a'));
        EXPECT_EQ(std::string(b), std::string(45, 'a'));
        std::free(a);
        std::free(b);
    }
}

TEST(RqlLexical, NanAndInfAreReportedWithTheirLine)
{
    RqlCapture cap;
    RqlOnString s(RqlHead() + "1\nnan\n");
    int err = 0;
    s.reader->readDouble(&err);
    EXPECT_EQ(s.reader->readDouble(&err), 0.0);
    EXPECT_EQ(err, 0);
    EXPECT_NE(cap.text().find("Value 'nan' read as 0 @Line: 6"), std::string::npos) << cap.text();
}

TEST(RqlLexical, CharacterAndLineCounters)
{
    RqlCapture cap;
    const std::string head = RqlHead();
    RqlOnString s(head + "12 34\nline\r\n");
    EXPECT_EQ(s.reader->charCount(), static_cast<int>(head.size()));
    EXPECT_EQ(s.reader->lineNumber(), 5);
    int err = 0;
    s.reader->readInt(&err);
    s.reader->readInt(&err);
    std::free(s.reader->readString(&err));
    // The two body lines are 6 characters each with their line ends, 12 together: the carriage
    // return counts although readString drops it.
    EXPECT_EQ(s.reader->charCount(), static_cast<int>(head.size()) + 12);
    EXPECT_EQ(s.reader->lineNumber(), 7);
}

namespace {

// Lets a row claim any version. The base gets an empty class list, since these tests choose an
// adapter but read no records through it.
class AdapterOf : public csr_v801_RqlAdapter {
public:
    AdapterOf(int version, int major) : csr_v801_RqlAdapter(nullptr, 0), m_v(version), m_m(major) {}
    int getVersion() override { return m_v; }
    int getMajorVersion() override { return m_m; }

private:
    int m_v;
    int m_m;
};

}  // namespace

TEST(RqlLexical, VersionsAndAdapterChoice)
{
    // The version number is the digits with the dots dropped: 9.0 gives 90 and 11.0.1 gives 1101.
    // 8.0.0 matches no adapter exactly and takes 801 rather than 802 in either list order. A lone
    // 801 adapter also serves 9.0.1, but not 11.0.1.
    struct Case {
        const char* version;
        int versions[2];
        int count;
        int chosen;  // index, or -1 with code 5
        int number;
        int major;
    } cases[] = {
        {"8.0.1", {801, 802}, 2, 0, 801, 8}, {"8.0.0", {801, 802}, 2, 0, 800, 8}, {"8.0.0", {802, 801}, 2, 1, 800, 8},
        {"9.0.1", {801, 0}, 1, 0, 901, 9},   {"9.0", {801, 0}, 1, 0, 90, 9},      {"11.0.1", {801, 0}, 1, -1, 1101, 11},
        {".8.1", {801, 0}, 1, 0, 81, 8},
    };
    for (const Case& c : cases) {
        RqlCapture cap;
        // The adapters and the stream are declared before the reader, so they outlive the pointers
        // it is given.
        AdapterOf a0(c.versions[0], c.versions[0] / 100), a1(c.versions[1], c.versions[1] / 100);
        csr_Listener* list[2] = {&a0, &a1};
        std::istringstream in(RqlHead(c.version) + "x\n");
        int err = 0;
        csr_util_RqlReader rd(&in, 4096, c.count, list, 0, 0, 0, &err);
        EXPECT_EQ(rd.versionNumber(), c.number) << c.version;
        EXPECT_EQ(rd.majorVersion(), c.major) << c.version;
        if (c.chosen < 0) {
            // The caller gets the general code 9, while the specific code 5 appears only in the
            // printed line.
            EXPECT_EQ(err, 9);
            EXPECT_NE(cap.text().find("Internal Error 5 in csr_util_RqlReader\n"), std::string::npos);
            EXPECT_EQ(rd.adapter(), nullptr);
        } else {
            EXPECT_EQ(err, 0) << c.version;
            EXPECT_EQ(rd.adapter(), list[c.chosen]) << c.version;
        }
    }
}

TEST(RqlLexical, BadHeadersFailWithTheirCodes)
{
    // Each bad header ends in the same code 9, so the printed line is what tells the causes apart.
    // Forty nines make a version number too large for an int.
    struct Case {
        std::string text;
        const char* line;
    } cases[] = {
        {"x\nA #OBEL_RQL_X8.0.1 t D\n", "Internal Error 13 in csr_util_RqlReader\n"},
        {"x\nA #OBEL_RQL_V" + std::string(40, '9') + " t D\n<!-- StartPreProcess -->\n<!-- EndPreProcess -->\n",
         "Internal Error 13 in csr_util_RqlReader\n"},
        {"x\nA #OBEL", "Internal Error 1 in readToken\n"},
        {"x\nA #OBEL_RQL_V8.0.1 t D\nsomething else\n", "Internal Error 15 in csr_util_RqlReader::readDtd\n"},
        {"x\nA #OBEL_RQL_V8.0.1 t D\n<!-- StartPreProcess -->\nline\n",
         "Internal Error 14 in csr_util_RqlReader::readDtd\n"},
    };
    for (const Case& c : cases) {
        RqlCapture cap;
        RqlOnString s(c.text);
        EXPECT_EQ(s.err, 9);
        std::string t = cap.text();
        EXPECT_NE(t.find(c.line), std::string::npos) << t;
        EXPECT_NE(t.find("Internal Error 9 in setRqlReader\n"), std::string::npos) << t;
    }
}

TEST(RqlLexical, DtdMarksOnlyRegisteredPcdataElements)
{
    // The flags of 2001 follow the PrTr lines and those of 2003 the Geom lines. Zz belongs to
    // neither, so its line must change nothing.
    const int classes[] = {2001, 2003};
    // The match is literal: a second space after PrTr leaves its flags at 0. An ATTLIST line
    // without its closing bracket does not hide the element on the next line.
    struct Case {
        const char* dtd;
        int prTr;
        int geom;
    } cases[] = {
        {"<!DOCTYPE ExportPkg [\n<!ELEMENT PrTr (#PCDATA)>\n<!ELEMENT Geom (GFaces)>\n]>\n", 1, 0},
        {"<!DOCTYPE ExportPkg [\n<!ELEMENT PrTr  (#PCDATA)>\n]>\n", 0, 0},
        {"<!DOCTYPE ExportPkg [\n<!ATTLIST x y z\n<!ELEMENT Geom (#PCDATA)>\n<!ELEMENT Zz (#PCDATA)>\n]>\n", 0, 1},
        {"<!ELEMENT PrTr (#PCDATA)>\n", 0, 0},  // outside the DTD
    };
    for (const Case& c : cases) {
        RqlCapture cap;
        RqlOnString s(RqlHead("8.0.1", c.dtd) + "x\n", classes, 2);
        ASSERT_EQ(s.err, 0) << c.dtd;
        int pre = 0, post = 0;
        s.reader->getProcessFlags(2001, &pre, &post);
        EXPECT_EQ(pre, c.prTr) << c.dtd;
        EXPECT_EQ(post, c.prTr) << c.dtd;
        s.reader->getProcessFlags(2003, &pre, &post);
        EXPECT_EQ(pre, c.geom) << c.dtd;
    }
}

TEST(RqlLexical, NestedSkipEndsAtItsOwnEndTag)
{
    RqlCapture cap;
    // The outer Dg counts as already read, so the one in the text opens a second level and the
    // first end tag closes only that.
    RqlOnString s(RqlHead() + "<Dg>\nx\n</Dg>\n</Dg>\nnext\n");
    int err = 0;
    s.reader->skipRemainder("<Dg>", "</Dg>", 1, &err);
    EXPECT_EQ(err, 0);
    char* w = s.reader->readWord(&err);
    EXPECT_STREQ(w, "next");
    std::free(w);
    // The four lines hold 5 + 2 + 6 + 6 = 19 characters with their newlines, which leaves the
    // reader right at "next".
    EXPECT_EQ(s.reader->skippedLinesTotal(), 4);
    std::string t = cap.text();
    EXPECT_NE(t.find("skipped nLines: 4  Total: 4"), std::string::npos) << t;
    EXPECT_NE(t.find("skipped nChars: 19  Total: 19"), std::string::npos) << t;
}

TEST(RqlLexical, DelimiterDatabaseAndFlagTable)
{
    const int classes[] = {800, 9999, 2025, 1919};
    csr_v801_RqlAdapter a(classes, 4);
    int err = 0;
    csr_util_DlimDb* db = a.buildDlimDb(&err);
    // Class 0 is an answer for a tag that the database holds; a tag it lacks gives -1.
    EXPECT_EQ(db->lookupClass("<AiAttrRfGm>"), 0);
    EXPECT_EQ(db->lookupEndCallback("</AiAttrRfGm>"), 0);
    EXPECT_EQ(db->lookupClass("<AiAttrNote>"), 1919);
    EXPECT_EQ(db->lookupClass("<AiAttrRfAx>"), 1921);
    EXPECT_EQ(db->lookupClass("<AiAttrCs>"), -1);
    EXPECT_EQ(db->begCount(), 3);
    // buildDlimDb leaves the database to its caller to delete.
    delete db;

    // There is room for two begin and two end tags. A and B fill the begin side, so D has no
    // class, yet its end tag is still found: a missing begin entry does not imply a missing end
    // entry.
    csr_util_DlimDb small(2, 2);
    small.registerTags("<A>", "", 1, 2, 7);
    small.registerTags("<B>", "</B>", 3, 4, 4001);
    small.registerTags("<C>", "</C>", 5, 6, 8);
    small.registerTags("<D>", "</D>", 5, 6, 9);
    small.sortTables();
    EXPECT_EQ(small.begCount(), 2);
    EXPECT_EQ(small.endCount(), 2);  // <A> enters no end tag, so </D> still finds room
    EXPECT_EQ(small.lookupClass("<D>"), -1);
    EXPECT_EQ(small.lookupEndCallback("</D>"), 6);

    // 2028 is 2001 + 27, so with 27 buckets chosen by remainder both keys share one. Two nodes
    // after three inserts show that repeating 2001 adds none.
    csr_util_FlagTable flags(27);
    flags.insert(2001, 1, 1);
    flags.insert(2001, 1, 1);
    flags.insert(2028, 0, 1);
    EXPECT_EQ(flags.nodeCount(), 2);
    int pre = 0, post = 0;
    flags.lookup(2001, &pre, &post);
    EXPECT_EQ(pre + post, 2);

    int status = 0;
    // Both classes give a null object, so only the status tells them apart: 6 for 4001 and 5 for
    // 9999.
    EXPECT_EQ(a.invokeConstructor(nullptr, 4001, &status, &err), nullptr);
    EXPECT_EQ(status, 6);
    EXPECT_EQ(a.invokeConstructor(nullptr, 9999, &status, &err), nullptr);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(a.invokeCallback(4003, 1, nullptr), 4);
}

// Hostile streams: truncation at every byte, huge, negative and overflowing counts, nested and
// unknown tags, CRLF line ends, over-long words, garbage and deep nesting. Each ends with the
// reader's error line (or reads cleanly where the stream is sound), without a crash and without
// unbounded memory or time; the Debug CI build runs them under the sanitizers.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/listener/rql_test_util.h"

namespace {

// The text ends where the reader expects child records, so Stream and the nested and garbage tests
// can append straight after it.
const char* EXPORT_FIELDS = "\n\n0 n\n0 a\nb\nc\n0 d\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 s\ns\ns\n\n";

std::string Stream(const std::string& records)
{
    // Records without an end tag of their own still get this closing tag behind them, and a skip
    // may swallow it: the unclosed Unknown record runs past it to the end of the stream.
    return RqlHead() + "<ExportPkg>" + EXPORT_FIELDS + records + "</ExportPkg>\n";
}

// A sound part that goes through package, geometry and topology records. The unknown Zz record
// near the end has to be skipped, so truncation also cuts inside a skip.
const char* PART =
    "<PtPkg>\n\npart\n1 2\nx\ny\nz\n5 w\n1 2 3 4 5 6\n1 1 2 3\n\n"
    "<NlPkg>\n\n2 a\n1 2 3 b\n1 2 3 4 5 1 2 3 4 5 6 9 0 0 0\n\n<PrTr>\n\n1 2\n\n<Geom>\n<GFaces>\n\n1\n\n"
    "<GFa>\n\n1 2 3 4 5 6 7 8\n\n<NRSurf>\n\n3 3 0 0 0 1 0 0 0 0 0 2 4\n0 0 1 1\n1 0 0 0 0 0 2 4\n0 0 1 1\n"
    "0 0 0 1 0 0 0 1 0 1 1 0\n\n</NRSurf>\n</GFa>\n</GFaces>\n<GVertices>\n\n2 1 0 0 0 2 1 0 0\n\n</GVertices>\n"
    "</Geom>\n<Topo>\n<TUFaces>\n\n1\n\n<TUf>\n\n1\n\n<TFa>\n\n1 1\n\n</TFa>\n</TUf>\n</TUFaces>\n</Topo>\n"
    "</PrTr>\n</NlPkg>\n<Zz>\nq\n</Zz>\n</PtPkg>\n";

struct HostileCase {
    const char* what;
    std::string stream;
    const char* line;  // expected in the output
};

}  // namespace

TEST(RqlHostile, TruncationAnywhereFails)
{
    const std::string s = Stream(PART);
    for (int flags : {0, static_cast<int>(RQL_DUMP_TREE)}) {
        // Starting at -1 here, and at 0 for the prefixes below, makes a result that was never
        // written fail its check.
        int full = -1;
        RqlDumpText(s, flags, &full);
        ASSERT_EQ(full, 0);
        // The longest prefix lacks just the newline after the final end tag and must fail too,
        // since a word cut off by the end of the stream is not accepted.
        for (size_t n = 0; n < s.size(); ++n) {
            int result = 0;
            std::string dump = RqlDumpText(s.substr(0, n), flags, &result);
            ASSERT_NE(result, 0) << "prefix " << n << "\n" << dump;
            ASSERT_NE(dump.find("Internal Error"), std::string::npos) << "prefix " << n;
        }
    }
}

TEST(RqlHostile, CrlfStreamsReadAsLf)
{
    std::string lf = Stream(PART);
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (int flags : {0, static_cast<int>(RQL_DUMP_TREE)}) {
        int r1 = -1, r2 = -1;
        std::string a = RqlDumpText(lf, flags, &r1);
        std::string b = RqlDumpText(crlf, flags, &r2);
        EXPECT_EQ(r2, 0) << b;
        // Only the character counts differ.
        auto withoutCounts = [](const std::string& d) {
            std::string out;
            size_t at = 0;
            while (at < d.size()) {
                size_t nl = d.find('\n', at);
                // For a last line without a newline nl is npos, and substr clamps the huge length
                // to the rest of the text.
                std::string line = d.substr(at, nl - at);
                if (line.find("nChars") == std::string::npos && line.rfind("chars ", 0) != 0) out += line + "\n";
                at = nl == std::string::npos ? d.size() : nl + 1;
            }
            return out;
        };
        EXPECT_EQ(withoutCounts(a), withoutCounts(b));
    }
}

TEST(RqlHostile, BadStreamsEndWithTheirErrorLine)
{
    // 2147483647 points of three floats are 6442450941 values, which does not fit in 32 bits, so
    // the message must show the full product. The long tag is 1 + 298 + 1 = 300 characters, over
    // the 255 that one word holds.
    const HostileCase cases[] = {
        {"count 2^31-1 of elements", Stream("<GVertices>\n\n2147483647 1 2 3 4\n"),
         "Internal Error 1 in csr_nl_ptrep_GVertices::csr_nl_ptrep_GVertices"},
        {"count 2^31-1 of floats", Stream("<Point3fs>\n\n2147483647 1 2 3\n\n</Point3fs>\n"),
         "Count of 6442450941 values exceeds the rest of the stream"},
        {"overflowing surface product",
         Stream("<NRSurf>\n\n3 4 1 0 0 2 0 0 0 0 0 2147483647 0\n\n1 0 0 0 0 0 2147483647 0\n\n1 2 3\n\n</NRSurf>\n"),
         "Internal Error 1 in ::csr_prim_PrimNurbsSurface"},
        {"huge knot count at the end", Stream("<NRCurv>\n\n3 3 3 0 0 1 2 3 4 5 6 0 100000\n0 0 1\n0 0 0\n"),
         "Internal Error 1 in csr_prim_PrimNurbsCurve::csr_prim_PrimNurbsCurve"},
        {"unknown tag never closed", Stream("<Unknown>\n1 2 3\n"),
         "Internal Error 14 in csr_util_RqlReader::skipRemainder"},
        {"reference geometry base tag", Stream("<AiAttrRfGm>\n\nx\n\n</AiAttrRfGm>\n"),
         "Internal Error 12 in csr_util_RqlReader::read"},
        {"300-character tag", Stream("<" + std::string(298, 'a') + ">\n"),
         "Internal Error 10 in csr_util_RqlReader::read"},
        {"plain word where a record was expected", Stream("hello\n"), "Internal Error 10 in csr_util_RqlReader::read"},
        {"bad bool", Stream("<TFa>\n\n1 2\n\n</TFa>\n"), "Internal Error 1 in csr_nl_ptrep_TFace::csr_nl_ptrep_TFace"},
        {"missing end of pre-process", "x\nA #OBEL_RQL_V8.0.1 t D\n<!-- StartPreProcess -->\n<ExportPkg>\n",
         "Internal Error 14 in csr_util_RqlReader::readDtd"},
    };
    for (const HostileCase& c : cases) {
        // Both modes must end with the same error line, so a check made in only one of them fails
        // here.
        for (int flags : {0, static_cast<int>(RQL_DUMP_TREE)}) {
            int result = 0;
            std::string dump = RqlDumpText(c.stream, flags, &result);
            EXPECT_NE(result, 0) << c.what;
            EXPECT_NE(dump.find(c.line), std::string::npos)
                << c.what << (flags ? " (tree)\n" : " (streaming)\n") << dump;
        }
    }
}

TEST(RqlHostile, NestedExportPackage)
{
    // The tree takes the inner package as a record that consumes the one end tag, so the outer
    // one never closes; streaming ends cleanly at that end tag.
    const std::string s = Stream("<ExportPkg>" + std::string(EXPORT_FIELDS));
    int result = 0;
    std::string dump = RqlDumpText(s, RQL_DUMP_TREE, &result);
    EXPECT_NE(result, 0);
    EXPECT_NE(dump.find("Internal Error 14 in csr_util_RqlReader::readWordIntoTempBuffer"), std::string::npos) << dump;
    // The variable still holds the tree's error, so this also requires a clean read to write 0.
    dump = RqlDumpText(s, 0, &result);
    EXPECT_EQ(result, 0) << dump;
}

TEST(RqlHostile, DeepTreesAreRefusedNotRecursedInto)
{
    // No record is closed, so 100000 levels would be open at once, in about 1.3 MB of text.
    // Recursing into each level could exhaust the stack, so the depth limit has to answer first.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<PrTr>\n\n1 2\n\n";
    int result = 0;
    std::string dump = RqlDumpText(Stream(deep), RQL_DUMP_TREE, &result);
    EXPECT_NE(result, 0);
    EXPECT_NE(dump.find("Records nested deeper than"), std::string::npos);
}

TEST(RqlHostile, GarbageNeverCrashes)
{
    // mt19937 gives the same sequence for a seed on every platform, and the modulo draws avoid
    // library-dependent distributions, so a failing round can be repeated.
    std::mt19937 rng(105);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds get past the header before the garbage starts; even rounds put the garbage in
        // the header's place.
        std::string s = round % 2 ? RqlHead() + "<ExportPkg>" + EXPORT_FIELDS : std::string();
        size_t n = rng() % 2000;
        for (size_t i = 0; i < n; ++i) {
            unsigned r = rng() % 10;
            // Mostly bytes that matter to the reader, with tags and digits among the garbage.
            s += r < 3   ? static_cast<char>(rng() % 256)
                 : r < 5 ? ' '
                 : r < 6 ? '\n'
                 : r < 8 ? static_cast<char>('0' + rng() % 10)
                         : (rng() % 2 ? '<' : '>');
        }
        int result = 0;
        // Choosing the mode by 3 and the header by 2 covers each pairing: round 0 is bare in tree
        // mode, round 3 has the header in tree mode.
        RqlDumpText(s, round % 3 == 0 ? RQL_DUMP_TREE : 0, &result);
        EXPECT_NE(result, 0);
    }
}

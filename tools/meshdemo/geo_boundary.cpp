// The .geo subset reader: statements end at ';', each is matched against the four forms.
#include "tools/meshdemo/geo_boundary.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// Turns .geo text into boundary loops and back. The reader works in two passes: it first files
// points, lines, loops and the surface under their tags, then walks the surface's loops, resolving
// each tag to coordinates, so statements may come in any order. Numbers and Tag pull values out of
// a statement, and Tags narrows the numbers to whole ones before they serve as references. The
// writer numbers everything afresh and emits only forms the reader takes or skips.
struct GeoPoint {
    double x, y, lc;
};

// The numbers of a "{a, b, ...}" list; false when a token is not a number.
bool Numbers(const std::string& s, size_t from, std::vector<double>* out)
{
    const size_t open = s.find('{', from), close = s.find('}', from);
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::string body = s.substr(open + 1, close - open - 1);
    // The body is a copy that ends where the brace stood, so strtod cannot read on into the rest
    // of the statement.
    const char* p = body.c_str();
    while (*p) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') p++;
        if (!*p) break;
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(p, &end);
        // ERANGE refuses a literal such as 1e999; isfinite refuses the words inf and nan, which
        // strtod accepts.
        if (end == p || errno == ERANGE || !std::isfinite(v)) return false;
        out->push_back(v);
        p = end;
    }
    // An empty list also succeeds, so callers check the count themselves.
    return true;
}

// The number in "Name(n)" after the keyword; false when missing or not a positive integer.
bool Tag(const std::string& s, size_t from, long* tag)
{
    const size_t open = s.find('(', from);
    if (open == std::string::npos) return false;
    char* end = nullptr;
    *tag = std::strtol(s.c_str() + open + 1, &end, 10);
    // Empty parentheses parse as 0 and fail the lower bound; a number too long for long saturates
    // and fails the upper one.
    return end && *end == ')' && *tag > 0 && *tag < 100000000;
}

bool StartsWith(const std::string& s, const char* word) { return s.rfind(word, 0) == 0; }

// The tags a Line, loop or surface names (signed for a loop's reversed lines): whole numbers of
// the size a Tag takes; false for any other number, which no tag can be.
bool Tags(const std::vector<double>& v, std::vector<long>* out)
{
    out->clear();
    for (double d : v) {
        // The range test comes first because casting a double that long cannot hold is undefined.
        // 2.5 fails the second test, since it casts to 2.
        if (!(d > -100000000.0 && d < 100000000.0) || d != static_cast<double>(static_cast<long>(d))) return false;
        out->push_back(static_cast<long>(d));
    }
    return true;
}

}  // namespace

bool Geo_ReadBoundary(const char* data, size_t size, GeoBoundary* out, std::string* error)
{
    *out = GeoBoundary{};
    std::map<long, GeoPoint> points;
    std::map<long, std::pair<long, long>> lines;
    std::map<long, std::vector<long>> loops;
    std::vector<long> surface;
    std::string text(data, size), stmt;
    size_t at = 0;
    // Every failure leaves through here, so loops already appended to out are dropped.
    auto fail = [&](const std::string& why) {
        *out = GeoBoundary{};
        *error = why;
        return false;
    };
    while (at < text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        stmt = text.substr(at, end - at);
        // After a last statement without ';' this lies past the end, which stops the loop.
        at = end + 1;
        // Comments run to the end of their line.
        for (size_t c; (c = stmt.find("//")) != std::string::npos;) {
            const size_t nl = stmt.find('\n', c);
            stmt.erase(c, nl == std::string::npos ? std::string::npos : nl - c);
        }
        const size_t first = stmt.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) continue;
        stmt = stmt.substr(first);
        long tag = 0;
        std::vector<double> v;
        std::vector<long> t;
        if (StartsWith(stmt, "Point(")) {
            if (!Tag(stmt, 0, &tag) || !Numbers(stmt, 0, &v) || v.size() < 2) return fail("bad Point: " + stmt);
            // The third number, z, is dropped: {0, 2, 0, 0.5} gives x 0, y 2, spacing 0.5. A
            // repeated tag replaces the earlier point.
            points[tag] = {v[0], v[1], v.size() >= 4 ? v[3] : 0.0};
        } else if (StartsWith(stmt, "Line(")) {
            if (!Tag(stmt, 0, &tag) || !Numbers(stmt, 0, &v) || v.size() != 2 || !Tags(v, &t))
                return fail("bad Line: " + stmt);
            lines[tag] = {t[0], t[1]};
        } else if (StartsWith(stmt, "Curve Loop(") || StartsWith(stmt, "Line Loop(")) {
            if (!Tag(stmt, 0, &tag) || !Numbers(stmt, 0, &v) || v.empty() || !Tags(v, &t))
                return fail("bad loop: " + stmt);
            // Unlike points and lines, a repeated loop tag extends the list already stored.
            loops[tag].insert(loops[tag].end(), t.begin(), t.end());
        } else if (StartsWith(stmt, "Plane Surface(")) {
            if (!surface.empty()) return fail("more than one Plane Surface");
            if (!Tag(stmt, 0, &tag) || !Numbers(stmt, 0, &v) || v.empty() || !Tags(v, &t))
                return fail("bad Plane Surface: " + stmt);
            surface = t;
        }
    }
    if (surface.empty()) return fail("no Plane Surface");
    for (long loopTag : surface) {
        const auto loop = loops.find(loopTag);
        if (loop == loops.end()) return fail("missing loop " + std::to_string(loopTag));
        std::vector<double> xy, lc;
        long expect = 0, start = 0;
        for (size_t i = 0; i < loop->second.size(); i++) {
            const long signedLine = loop->second[i];
            const auto line = lines.find(std::labs(signedLine));
            if (line == lines.end()) return fail("missing line " + std::to_string(signedLine));
            long a = line->second.first, b = line->second.second;
            if (signedLine < 0) std::swap(a, b);
            if (i == 0) start = a;
            else if (a != expect) return fail("loop " + std::to_string(loopTag) + " is not connected");
            const auto p = points.find(a);
            if (p == points.end() || points.find(b) == points.end()) return fail("missing point");
            // Only each line's start point is stored, so the closing point isn't repeated.
            xy.push_back(p->second.x);
            xy.push_back(p->second.y);
            lc.push_back(p->second.lc);
            expect = b;
        }
        if (expect != start) return fail("loop " + std::to_string(loopTag) + " is not closed");
        out->loops.push_back(xy);
        out->spacing.push_back(lc);
    }
    return true;
}

bool Geo_WriteBoundary(const GeoBoundary& b, double h, std::ostream& out)
{
    // Checked before any output, so a refused boundary writes nothing.
    for (const auto& loop : b.loops)
        if (loop.size() < 6) return false;
    // Seventeen significant digits let a double read back unchanged.
    out.precision(17);
    long p = 1;
    for (size_t l = 0; l < b.loops.size(); l++) {
        const auto& loop = b.loops[l];
        // Point numbers run on across loops, and each line shares its start point's number. A
        // second loop of four points after a first of four has first = 5 and ends with Line(8) =
        // {8, 5}.
        const long first = p, n = static_cast<long>(loop.size() / 2);
        for (long i = 0; i < n; i++) {
            const size_t k = static_cast<size_t>(i);
            const double lc =
                l < b.spacing.size() && k < b.spacing[l].size() && b.spacing[l][k] > 0 ? b.spacing[l][k] : h;
            out << "Point(" << p++ << ") = {" << loop[2 * k] << ", " << loop[2 * k + 1] << ", 0, " << lc << "};\n";
        }
        for (long i = 0; i < n; i++)
            out << "Line(" << first + i << ") = {" << first + i << ", " << first + (i + 1) % n << "};\n";
        out << "Curve Loop(" << l + 1 << ") = {";
        for (long i = 0; i < n; i++) out << (i ? ", " : "") << first + i;
        out << "};\n";
    }
    out << "Plane Surface(1) = {";
    for (size_t l = 0; l < b.loops.size(); l++) out << (l ? ", " : "") << l + 1;
    out << "};\nTransfinite Curve{:} = 2;\n";
    return static_cast<bool>(out);
}

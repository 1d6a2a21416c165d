// Column-exact IGES files for the reader's tests: entities with their parameter data and
// directory fields laid out in start, global, directory, parameter and terminate sections.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace igesfx {

struct Entity {
    int type;
    std::string params;  // parameter data without the record delimiter
    int form = 0;
    int matrix = 0;  // DE number of a transformation matrix
    int color = 0;
    int level = 0;
    int font = 0;
    std::string status = "00000000";
};

inline std::string Pad(std::string s, size_t n)
{
    return s.size() >= n ? s.substr(0, n) : s + std::string(n - s.size(), ' ');
}

inline std::string Numbered(const std::string& data, char section, int seq)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d", section, seq);
    return Pad(data, 72) + tail + "\n";
}

inline std::string Field(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%8d", v);
    return b;
}

// Cuts text into lines of width columns of the given section, after a delimiter where one is near
// enough (values never run over a line end; long strings do).
inline std::string Wrap(const std::string& text, size_t width, char section, int* seq, int backPointer = 0)
{
    std::string out;
    size_t at = 0;
    do {
        size_t n = std::min(width, text.size() - at);
        if (at + n < text.size()) {
            const size_t cut = text.substr(at, n).find_last_of(",/#;");
            if (cut != std::string::npos && cut > width / 2) n = cut + 1;
        }
        std::string data = Pad(text.substr(at, n), width);
        if (section == 'P') data = Pad(data, 65) + Pad(Field(backPointer).substr(1), 7);
        out += Numbered(data, section, ++*seq);
        at += n;
    } while (at < text.size());
    return out;
}

// A whole file; the DE number of entity k (0-based) is 2k + 1.
inline std::string IgesFile(
    const std::vector<Entity>& entities,
    const std::string& global =
        "1H,,1H;,4Htest,8Hpart.igs,6Hsender,3H1.0,32,38,6,308,15,4Htest,1.,2,2HMM,1,0.02,15H20261218.000000,1.E-06,100.;",
    char rec = ';', size_t pWidth = 64)
{
    int s = 0, g = 0, d = 0, p = 0;
    std::string S = Wrap("A test model", 72, 'S', &s);
    std::string G = Wrap(global, 72, 'G', &g);
    std::string D, P;
    for (size_t k = 0; k < entities.size(); k++) {
        const Entity& e = entities[k];
        const int de = int(2 * k + 1);
        int before = p;
        std::string lines = Wrap(std::to_string(e.type) + e.params + rec, pWidth, 'P', &p, de);
        P += lines;
        D += Numbered(Field(e.type) + Field(before + 1) + Field(0) + Field(e.font) + Field(e.level) + Field(0) +
                          Field(e.matrix) + Field(0) + e.status,
                      'D', ++d);
        D += Numbered(Field(e.type) + Field(0) + Field(e.color) + Field(p - before) + Field(e.form) + Field(0) +
                          Field(0) + Field(0) + Field(0),
                      'D', ++d);
    }
    char t[80];
    std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", s, g, d, p);
    return S + G + D + P + Numbered(t, 'T', 1);
}

// Twelve coefficients of one parametric spline segment: x = a + b t, y = z = 0.
inline std::string Segment(double a, double b)
{
    std::string s = "," + std::to_string(a) + "," + std::to_string(b);
    for (int k = 0; k < 10; k++) s += ",0.";
    return s;
}

}  // namespace igesfx

// A writer of ABAQUS ASCII results files for tests: A words (the letter and 8 characters), I words
// (the letter, a width of 2 characters and that many digits) and D words (the letter and 22
// characters such as " 0.100000000000000D+01") written one after another into lines of a fixed
// width, a word running over a line end; a record is "*", its length, its key and its attributes.
// After an increment end the line is padded and a new line begins.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

class AbqFilWriter {
public:
    struct Word {
        std::string text;
    };
    static Word A(const std::string& s)
    {
        std::string t = s.substr(0, 8);
        t.resize(8, ' ');
        return {"A" + t};
    }
    static Word I(int64_t v)
    {
        const std::string digits = std::to_string(v);
        char width[4];
        std::snprintf(width, sizeof width, "%2d", (int)digits.size());
        return {"I" + std::string(width) + digits};
    }
    // The mantissa in [0.1, 1) with 15 digits, the exponent letter D and a signed 2-digit exponent.
    static Word D(double v, char letter = 'D')
    {
        char out[40];
        if (v == 0.0) {
            std::snprintf(out, sizeof out, " 0.000000000000000%c+00", letter);
        } else {
            const double a = std::fabs(v);
            int e = (int)std::floor(std::log10(a)) + 1;
            double m = a / std::pow(10.0, e);
            long long digits = std::llround(m * 1e15);
            if (digits >= 1000000000000000LL) digits /= 10, e += 1;
            if (digits < 100000000000000LL) digits *= 10, e -= 1;
            std::snprintf(out, sizeof out, "%c0.%015lld%c%c%02d", v < 0 ? '-' : ' ', digits, letter, e < 0 ? '-' : '+',
                          std::abs(e));
        }
        return {std::string(1, 'D') + out};
    }
    static Word E(double v)
    {
        Word w = D(v, 'E');
        w.text[0] = 'E';
        return w;
    }
    static Word Raw(const std::string& s) { return {s}; }

    explicit AbqFilWriter(int lineWidth = 80) : width(lineWidth) {}

    // A record of key with its attributes; length overrides the declared length when not -1.
    AbqFilWriter& Record(int32_t key, const std::vector<Word>& attributes, int64_t length = -1)
    {
        pending += "*";
        pending += I(length >= 0 ? length : (int64_t)attributes.size() + 2).text;
        pending += I(key).text;
        for (const Word& w : attributes) pending += w.text;
        if (key == 2001) EndLine();
        return *this;
    }
    AbqFilWriter& Text(const std::string& s)
    {
        pending += s;
        return *this;
    }
    // Ends the line being written, padded with blanks to the line width.
    AbqFilWriter& EndLine()
    {
        for (size_t at = 0; at < pending.size(); at += (size_t)width) {
            std::string line = pending.substr(at, (size_t)width);
            line.resize((size_t)width, ' ');
            text += line + "\n";
        }
        pending.clear();
        return *this;
    }

    // Common records.
    AbqFilWriter& Heading(int32_t elements, int32_t nodes)
    {
        return Record(1921, {A("6.14-1"), A("17-Dec-2"), A("026     "), A("12:00:00"), I(elements), I(nodes)});
    }
    AbqFilWriter& ActiveDofs(const std::vector<int32_t>& dofs)
    {
        std::vector<Word> w;
        for (int32_t d : dofs) w.push_back(I(d));
        return Record(1902, w);
    }
    AbqFilWriter& OutputRequest(int32_t kind, const std::string& elementName)
    {
        return Record(1911, {I(kind), A("ALL"), A(elementName)});
    }
    // Increment start: total time, step time, procedure, step, increment, frequency.
    AbqFilWriter& Increment(double total, double stepTime, int32_t procedure, int32_t step, int32_t inc,
                            double frequency = 0.0)
    {
        return Record(
            2000, {D(total), D(stepTime), D(0), D(0), I(procedure), I(step), I(inc), I(0), D(0), D(frequency), D(0.1)});
    }
    AbqFilWriter& IncrementEnd() { return Record(2001, {}); }
    AbqFilWriter& Eigenvalue(int32_t mode, double value) { return Record(1980, {I(mode), D(value), D(0), D(0)}); }
    AbqFilWriter& Node(int32_t id, double x, double y, double z) { return Record(1901, {I(id), D(x), D(y), D(z)}); }
    AbqFilWriter& Element(int32_t id, const std::string& name, const std::vector<int32_t>& nodes)
    {
        std::vector<Word> w = {I(id), A(name)};
        for (int32_t n : nodes) w.push_back(I(n));
        return Record(1900, w);
    }
    AbqFilWriter& ElementHeader(int32_t element, int32_t point, int32_t section, int32_t location, int32_t direct = 3,
                                int32_t shear = 3, int32_t forces = 0)
    {
        return Record(1, {I(element), I(point), I(section), I(location), A(""), I(direct), I(shear), I(0), I(forces)});
    }
    // A record of a node or element ID followed by reals.
    AbqFilWriter& Values(int32_t key, const std::vector<double>& values, int32_t id = -1)
    {
        std::vector<Word> w;
        if (id >= 0) w.push_back(I(id));
        for (double v : values) w.push_back(D(v));
        return Record(key, w);
    }

    std::string Content()
    {
        EndLine();
        return text;
    }
    bool Save(const std::string& path)
    {
        std::ofstream f(path, std::ios::binary);
        f << Content();
        return (bool)f;
    }

private:
    int width;
    std::string pending, text;
};

// A results file of increments of displacements (every node, 1 to nodes), reactions (every tenth
// node) and centroid stresses of C3D8 elements 1 to elements, one writer an increment (a line is
// padded only after an increment end). False when the file cannot be written.
inline bool AbqFil_WriteIncrements(const std::string& path, int32_t nodes, int32_t increments, int32_t elements)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool written = true;
    for (int32_t inc = 1; inc <= increments; inc++) {
        AbqFilWriter w;
        if (inc == 1) w.Heading(elements, nodes).ActiveDofs({1, 2, 3});
        w.Increment(inc, inc, 1, 1, inc).OutputRequest(1, "");
        for (int32_t n = 1; n <= nodes; n++) w.Values(101, {0.001 * n, 0.5 * inc, -0.25 * n}, n);
        for (int32_t n = 1; n <= nodes; n += 10) w.Values(104, {1.0 * n, 2.0, 3.0}, n);
        w.OutputRequest(0, "C3D8");
        for (int32_t e = 1; e <= elements; e++) {
            w.ElementHeader(e, 1, 0, 1);
            w.Values(11, {1.0 * e, 2.0, 3.0, 4.0, 5.0, 6.0 * inc});
        }
        w.IncrementEnd();
        const std::string text = w.Content();
        written = written && fwrite(text.data(), 1, text.size(), f) == text.size();
    }
    return fclose(f) == 0 && written;
}

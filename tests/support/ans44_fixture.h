// A writer of revision 4.4 postprocessing files for tests, in both forms, written from the file
// layout: the internal form as 8200-byte blocks (marker, 2048 little-endian words whose word 2046
// counts the words carrying the record stream and whose negative word 2047 marks the last block,
// marker), each record a length, one unused word and its words; the text form as groups of a count
// line (count in columns 1 to 8) and items from column 9 (integers 6 wide, reals 12 wide).
#pragma once
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Collects records through chained calls and writes the same list either as binary blocks or as
// formatted text. The builder methods append to records in file order, and higher ones such as
// Header, Displacements and Element are made of the basic Ints, Reals and Two. Internal turns each
// record into words through Stream and cuts the joined words into blocks; Text formats the records
// one by one. The one record that differs between the forms is marked by preambleAt, which Header
// sets.
struct Ans44Fixture {
    enum Kind { INTS, REALS, TWO, TEXT, REACTIONS };
    struct Triple {
        int32_t node;
        // Only the pointer is kept, so the string must outlive the fixture's use; literals do.
        const char* label;  // "FX" ... "MZ"
        double value;
    };
    struct Rec {
        Kind kind;
        std::vector<int32_t> ints;
        std::vector<double> reals;
        std::string text;
        std::vector<Triple> triples;
        // Replaces only the length word, not the words that follow, so a test can declare a length
        // that disagrees with the data. A negative value means the true length; REACTIONS records
        // do not use it.
        int32_t lengthOverride = -1;  // internal form: the record's length word
    };
    std::vector<Rec> records;
    // Must lie between 1 and 2046: a larger value would run into the count word, and 0 would never
    // advance through the stream. Smaller values leave the rest of each block zero.
    int32_t carrying = 2046;  // internal form: words of the stream in each block
    bool lastMarker = true;   // internal form: the last block carries the end mark

    Ans44Fixture& Ints(std::vector<int32_t> v)
    {
        records.push_back({INTS, std::move(v), {}, {}, {}});
        return *this;
    }
    Ans44Fixture& Reals(std::vector<double> v)
    {
        records.push_back({REALS, {}, std::move(v), {}, {}});
        return *this;
    }
    Ans44Fixture& Two(std::vector<int32_t> i, std::vector<double> r)
    {
        records.push_back({TWO, std::move(i), std::move(r), {}, {}});
        return *this;
    }
    Ans44Fixture& Text(std::string t)
    {
        records.push_back({TEXT, {}, {}, std::move(t), {}});
        return *this;
    }

    // The two headers, the further header records and the element definitions.
    Ans44Fixture& Header(int32_t maxElem, int32_t maxNode, int32_t dofs, int32_t kind)
    {
        std::vector<int32_t> h(100, 0);
        h[1] = maxElem;
        h[2] = maxNode;
        h[3] = dofs;
        h[15] = kind;
        h[24] = 3;  // internal form: one further header record
        h[28] = 2;
        h[29] = 1;
        Ints(h);
        std::vector<double> r(100, 0.0);
        r[6] = 4.4;
        Reals(r);
        // Taken before the next record is appended, so it is the index of exactly that record,
        // which Text replaces.
        preambleAt = records.size();
        Ints({7, 7, 7});  // the further header record of the internal form
        // One definition for each element, numbered from 1.
        for (int32_t k = 0; k < maxElem; k++) Two({k + 1, 1, 1}, {0.5, 0.25});
        return *this;
    }
    // A load-step header: block type, its three counts (integers 2 to 4), step, iteration, value.
    Ans44Fixture& Block(int32_t type, int32_t a, int32_t b, int32_t c, int32_t step, int32_t iteration, double value)
    {
        return Two({type, 0, a, b, c, step, iteration, 0, 0}, {value});
    }
    // Writes one real record per row after the block header. perRecord is only declared in the
    // header and not checked against the rows, so each row should hold that many values.
    Ans44Fixture& Displacements(int32_t step, int32_t iteration, double value,
                                const std::vector<std::vector<double>>& rows, int32_t perRecord, int32_t skip = 0)
    {
        Block(3, (int32_t)rows.size(), perRecord, skip, step, iteration, value);
        for (const auto& r : rows) Reals(r);
        return *this;
    }
    Ans44Fixture& Reactions(int32_t step, int32_t iteration, double value, const std::vector<Triple>& t,
                            int32_t skip = 0)
    {
        Block(5, 0, (int32_t)t.size(), skip, step, iteration, value);
        records.push_back({REACTIONS, {}, {}, {}, t});
        return *this;
    }
    // One element record (ID, routine, values) with the real record that follows it; routine 50
    // has an integer record between them.
    Ans44Fixture& Element(int32_t id, int32_t routine, const std::vector<double>& values, int32_t firstPlace = 2)
    {
        // The values start after firstPlace fillers, and the integer record states that offset.
        // With the default 2 and the values {5, 6} the reals are -9, -9, 5, 6, so a reader that
        // ignores the offset picks up -9.
        std::vector<double> reals((size_t)firstPlace, -9.0);
        reals.insert(reals.end(), values.begin(), values.end());
        Two({id, 0, 0, (int32_t)values.size(), routine, 0, firstPlace, 0, 0, 0}, reals);
        if (routine == 50) Ints({1, 2, 3});
        Reals({-1.0, -2.0});
        return *this;
    }
    // An element record with ID 0 closes the list that the Element calls built.
    Ans44Fixture& ElementsEnd() { return Two({0, 0}, {0.0}); }

    // ---- the internal form ----
    static void Word(std::vector<uint32_t>& s, uint32_t v) { s.push_back(v); }
    // Low word first, which together with the little-endian words of Internal gives the usual
    // 8-byte little-endian double.
    static void Double(std::vector<uint32_t>& s, double d)
    {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        s.push_back((uint32_t)bits);
        s.push_back((uint32_t)(bits >> 32));
    }
    // The code sits in the upper word and the lower word is zero. A label outside the six gets 99,
    // which none of them uses, so a test can write an unknown label.
    static uint64_t LabelBits(const char* label)
    {
        static const char* const names[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
        static const uint8_t codes[6] = {8, 40, 72, 9, 41, 73};
        for (int i = 0; i < 6; i++)
            if (std::strcmp(label, names[i]) == 0) return (uint64_t)codes[i] << 32;
        return (uint64_t)99 << 32;
    }
    void Stream(std::vector<uint32_t>& s, const Rec& r) const
    {
        std::vector<uint32_t> d;
        switch (r.kind) {
        case INTS:
            for (int32_t v : r.ints) Word(d, (uint32_t)v);
            break;
        case REALS:
            for (double v : r.reals) Double(d, v);
            break;
        case TWO:
            for (int32_t v : r.ints) Word(d, (uint32_t)v);
            // Integers are padded with zero words to the room of as many doubles, so the reals
            // start at word 2 * ints.size(). Three integers and two reals make 3 + 3 + 4 = 10
            // words.
            d.resize(2 * r.ints.size(), 0);
            for (double v : r.reals) Double(d, v);
            break;
        case TEXT: {
            std::string t = r.text;
            // Rounds up to whole words: 5 characters become 8, or 2 words.
            t.resize((t.size() + 3) / 4 * 4, ' ');
            for (size_t i = 0; i < t.size(); i += 4) {
                uint32_t w;
                std::memcpy(&w, t.data() + i, 4);
                d.push_back(w);
            }
            break;
        }
        case REACTIONS:
            // At most 30 reactions go into one record, at 6 words each: 31 of them give a record
            // of 180 words and one of 6. An empty list writes no record at all.
            for (size_t at = 0; at < r.triples.size(); at += 30) {
                std::vector<uint32_t> rec;
                for (size_t t = at; t < r.triples.size() && t < at + 30; t++) {
                    Double(rec, r.triples[t].node);
                    const uint64_t bits = LabelBits(r.triples[t].label);
                    rec.push_back((uint32_t)bits);
                    rec.push_back((uint32_t)(bits >> 32));
                    Double(rec, r.triples[t].value);
                }
                s.push_back((uint32_t)rec.size());
                s.push_back(0);
                s.insert(s.end(), rec.begin(), rec.end());
            }
            // Returns early because the length words of these records are already written above.
            return;
        }
        s.push_back(r.lengthOverride >= 0 ? (uint32_t)r.lengthOverride : (uint32_t)d.size());
        s.push_back(0);
        s.insert(s.end(), d.begin(), d.end());
    }
    std::vector<uint8_t> Internal() const
    {
        std::vector<uint32_t> s;
        for (const Rec& r : records) Stream(s, r);
        std::vector<uint8_t> out;
        size_t at = 0;
        // The stream is cut without regard to record ends, so a record may run over into the next
        // block. 3000 words at 2046 a block give blocks of 2046 and 954. The loop body runs at
        // least once, so an empty stream still makes one block.
        do {
            const size_t n = std::min<size_t>((size_t)carrying, s.size() - at);
            uint32_t block[2050] = {};
            // The marker is the size of the block's content in bytes, 2048 words of 4, and is
            // repeated after it.
            block[0] = 8192;
            for (size_t i = 0; i < n; i++) block[1 + i] = s[at + i];
            at += n;
            block[1 + 2046] = (uint32_t)n;
            block[1 + 2047] = (at >= s.size() && lastMarker) ? 0xffffffffu : 0u;
            block[2049] = 8192;
            // Bytes are split off by shifting, so the words come out little-endian whatever the
            // host.
            for (uint32_t w : block)
                for (int b = 0; b < 4; b++) out.push_back((uint8_t)(w >> (8 * b)));
        } while (at < s.size());
        return out;
    }

    // ---- the text form ----
    static void Count(std::string& out, size_t n)
    {
        char c[16];
        std::snprintf(c, sizeof c, "%6d  ", (int)n);
        out += c;
    }
    static void IntsGroup(std::string& out, const std::vector<int32_t>& v)
    {
        Count(out, v.size());
        for (size_t i = 0; i < v.size(); i++) {
            // Twelve integers fill columns 9 to 80; further ones continue on a new line behind 8
            // blanks. 14 integers take a line of 12 and a line of 2. A number wider than 6
            // characters would shift the columns.
            if (i > 0 && i % 12 == 0) out += "\n        ";
            char f[16];
            std::snprintf(f, sizeof f, "%6d", (int)v[i]);
            out += f;
        }
        out += "\n";
    }
    static void RealsGroup(std::string& out, const std::vector<double>& v)
    {
        Count(out, v.size());
        for (size_t i = 0; i < v.size(); i++) {
            if (i > 0 && i % 6 == 0) out += "\n        ";
            char f[32];
            // Six significant digits are kept, so values read back from the text form can differ
            // slightly from those of the internal form.
            std::snprintf(f, sizeof f, "%12.5E", v[i]);
            out += f;
        }
        out += "\n";
    }
    std::string Text() const
    {
        std::string out;
        for (size_t k = 0; k < records.size(); k++) {
            const Rec& r = records[k];
            // Without a Header call preambleAt is the largest size_t and matches no record.
            if (k == preambleAt) {  // the text form's further headers: an end line and 14 records
                out += "     0  END OF HEADER\n";
                for (int i = 0; i < 14; i++) IntsGroup(out, {i, i + 1});
                continue;
            }
            switch (r.kind) {
            case INTS: IntsGroup(out, r.ints); break;
            case REALS: RealsGroup(out, r.reals); break;
            case TWO:
                IntsGroup(out, r.ints);
                RealsGroup(out, r.reals);
                break;
            case TEXT:
                Count(out, 1);
                out += r.text + "\n";
                break;
            case REACTIONS:
                for (size_t t = 0; t < r.triples.size(); t++) {
                    char f[64];
                    std::snprintf(f, sizeof f, "%8d %s %14.6E", r.triples[t].node, r.triples[t].label,
                                  r.triples[t].value);
                    out += f;
                    // Three reactions share a line, 3 * 26 characters and 2 blanks making 80, and
                    // the last one ends its line even when the line is not full. No count line
                    // precedes them and the groups of 30 do not apply here.
                    out += (t % 3 == 2 || t + 1 == r.triples.size()) ? "\n" : " ";
                }
                break;
            }
        }
        return out;
    }

    bool SaveInternal(const std::string& path) const
    {
        const std::vector<uint8_t> b = Internal();
        return Write(path, b.data(), b.size());
    }
    bool SaveText(const std::string& path) const
    {
        const std::string t = Text();
        return Write(path, t.data(), t.size());
    }
    static bool Write(const std::string& path, const void* data, size_t n)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = std::fwrite(data, 1, n, f) == n;
        // fclose stands first so that the file is closed even after a short write, and a failure
        // while flushing is reported too.
        return std::fclose(f) == 0 && ok;
    }

    size_t preambleAt = (size_t)-1;
};

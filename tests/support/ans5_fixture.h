// A writer of revision 5 binary results files for tests and benchmarks, written from the file's
// record layout: big-endian framed records (length, body, trailer), integer records with their
// word count first, double records behind one skipped word, positions in 4-byte words. A result
// set may be placed at a given word (revision 5.5 and later count its positions from there), so a
// set far beyond 4 G words is written sparsely and the file stays small on disk.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct Ans5Fixture {
    struct ElementResult {
        int32_t word;  // word of the element's result index record (1 forces, 3 stresses, ...)
        std::vector<double> values;
    };
    struct Set {
        int32_t step = 1, substep = 1;
        double value = 0.0;
        int32_t complexPart = 0;
        std::vector<std::vector<double>> nodal;  // per internal node, DOF values; empty: none
        std::vector<int32_t> reactionEntries;    // (node index - 1) * dofs + dof position
        std::vector<double> reactionValues;
        std::vector<std::vector<ElementResult>> elements;  // per internal element; empty: none
        uint64_t base = 0;                                 // word of the set; 0: right after the last
        bool writeData = true;                             // false: the index names it, nothing is written
        int32_t headerCount = 100;                         // the solution header's count word
    };

    std::string release = "5.4 ";
    std::string machine = "FIXTURE     ";
    int32_t fileFormat = 1;
    int32_t analysisKind = 0;
    int32_t headerCount = 100, resultsCount = 40;
    int32_t dofsOverride = -1;  // DOFs per node written in the results header (-1: the table's)
    int32_t nodesOverride = -1, elementsOverride = -1;
    int64_t indexPositionOverride = -1;
    std::vector<int32_t> dofCodes = {1, 2, 3};
    std::vector<int32_t> nodeIds;
    std::vector<int32_t> elementIds;
    std::vector<int32_t> elementTypes;    // per element: its type number
    std::map<int32_t, int32_t> routines;  // type number -> routine
    std::vector<int32_t> missingTypes;    // type numbers written into descriptions but not the index
    int32_t typeRecordLength = 30;
    int32_t indexWords = 25;  // result index record length (20 below revision 5.39)
    std::vector<Set> sets;
    // Large files: fills set k just before it is written and empties it after (null: sets as given).
    std::function<void(size_t, Set&)> fill;
    std::vector<uint32_t> rawTail;     // extra words after the data-set index
    int64_t firstLengthOverride = -1;  // the first record's length word (32 bits)
    int32_t typeLengthOverride = -1;   // the length word of every element type record

    bool Wide() const { return std::atof(release.c_str()) >= 5.5 - 1e-9; }

    // ---- building ----
    struct Segment {
        uint64_t word;
        std::vector<uint32_t> words;
    };
    std::vector<Segment> segments;

    static uint32_t TextWord(const std::string& t, size_t at)
    {
        uint8_t b[4] = {' ', ' ', ' ', ' '};
        for (size_t i = 0; i < 4 && at + i < t.size(); i++) b[i] = (uint8_t)t[at + i];
        return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
    }
    static void PutDouble(std::vector<uint32_t>& w, double d)
    {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        w.push_back((uint32_t)(bits >> 32));
        w.push_back((uint32_t)bits);
    }
    // An integer record at the end of w (its word position relative to the segment is returned).
    static int64_t IntRecord(std::vector<uint32_t>& w, const std::vector<int32_t>& data, int32_t count = -1)
    {
        const int64_t at = (int64_t)w.size();
        w.push_back((uint32_t)(4 * (data.size() + 1)));
        w.push_back((uint32_t)(count < 0 ? (int32_t)data.size() : count));
        for (int32_t v : data) w.push_back((uint32_t)v);
        w.push_back(0);
        return at;
    }
    static int64_t DoubleRecord(std::vector<uint32_t>& w, const std::vector<double>& data)
    {
        const int64_t at = (int64_t)w.size();
        w.push_back((uint32_t)(4 + 8 * data.size()));
        w.push_back(0);
        for (double d : data) PutDouble(w, d);
        w.push_back(0);
        return at;
    }

    void Build()
    {
        segments.clear();
        std::vector<uint32_t> w;
        const int32_t dofs = (int32_t)dofCodes.size();
        // Standard header.
        std::vector<int32_t> std(100, 0);
        std[1] = fileFormat;
        std[9] = (int32_t)TextWord(release, 0);
        for (int32_t i = 0; i < 3; i++) std[11 + i] = (int32_t)TextWord(machine, 4 * i);
        IntRecord(w, std, headerCount);
        if (firstLengthOverride >= 0) w[0] = (uint32_t)firstLengthOverride;
        const size_t resultsAt = w.size();
        IntRecord(w, std::vector<int32_t>(40, 0), resultsCount);
        IntRecord(w, dofCodes);
        const int64_t nodesAt = IntRecord(w, nodeIds);
        const int64_t elemsAt = IntRecord(w, elementIds);
        // Geometry: type records, type index, descriptions.
        int32_t highest = 0;
        for (auto& [t, r] : routines) highest = std::max(highest, t);
        for (int32_t t : missingTypes) highest = std::max(highest, t);
        std::map<int32_t, int64_t> typeAt;
        for (auto& [t, r] : routines) {
            std::vector<int32_t> rec((size_t)typeRecordLength, 0);
            rec[1] = r;
            typeAt[t] = IntRecord(w, rec);
            if (typeLengthOverride >= 0) w[(size_t)typeAt[t]] = (uint32_t)typeLengthOverride;
        }
        std::vector<int32_t> typeIndex((size_t)highest, 0);
        for (auto& [t, at] : typeAt) typeIndex[(size_t)(t - 1)] = (int32_t)at;
        const int64_t typeIndexAt = IntRecord(w, typeIndex);
        std::vector<int32_t> descPositions;
        for (size_t k = 0; k < elementIds.size(); k++) {
            std::vector<int32_t> rec(10, 0);
            rec[1] = k < elementTypes.size() ? elementTypes[k] : 0;
            rec[3] = elementIds[k];
            descPositions.push_back((int32_t)IntRecord(w, rec));
        }
        const int64_t descIndexAt = IntRecord(w, descPositions);
        std::vector<int32_t> geometry(20, 0);
        geometry[1] = highest;
        geometry[6] = (int32_t)typeIndexAt;
        geometry[10] = (int32_t)descIndexAt;
        geometry[18] = typeRecordLength;
        const int64_t geometryAt = IntRecord(w, geometry);
        // Data-set index: placeholders, filled once the sets are placed.
        const int32_t indexSize = (int32_t)sets.size();
        const int64_t indexAt = IntRecord(w, std::vector<int32_t>((size_t)(Wide() ? 2 * indexSize : indexSize), 0));
        for (uint32_t x : rawTail) w.push_back(x);
        // Sets.
        std::vector<uint64_t> setWords;
        std::vector<std::vector<uint32_t>> setBodies;
        uint64_t next = w.size();
        for (size_t index = 0; index < sets.size(); index++) {
            if (fill) fill(index, sets[index]);
            const Set& s = sets[index];
            const uint64_t at = s.base != 0 ? s.base : next;
            std::vector<uint32_t> b;
            const int64_t offset = Wide() ? 0 : (int64_t)at;  // positions inside the set
            std::vector<int32_t> header(100, 0);
            const size_t headerAt = b.size();
            IntRecord(b, header, s.headerCount);
            DoubleRecord(b, {s.value});
            int32_t nodalPos = 0, reactionPos = 0, elementPos = 0;
            if (!s.nodal.empty()) {
                std::vector<double> v;
                for (const auto& row : s.nodal) v.insert(v.end(), row.begin(), row.end());
                nodalPos = (int32_t)(DoubleRecord(b, v) + offset);
            }
            if (!s.reactionEntries.empty()) {
                reactionPos = (int32_t)(IntRecord(b, s.reactionEntries) + offset);
                DoubleRecord(b, s.reactionValues);
            }
            if (!s.elements.empty()) {
                std::vector<int32_t> indexPositions;
                for (const auto& results : s.elements) {
                    std::vector<int32_t> index((size_t)indexWords, 0);
                    for (const ElementResult& r : results)
                        index[(size_t)(r.word - 1)] = (int32_t)(DoubleRecord(b, r.values) + offset);
                    indexPositions.push_back((int32_t)(IntRecord(b, index) + offset));
                }
                elementPos = (int32_t)(IntRecord(b, indexPositions) + offset);
            }
            uint32_t* h = b.data() + headerAt + 1;  // word k of the header at h[k]
            h[2] = (uint32_t)s.elements.size();
            h[3] = (uint32_t)s.nodal.size();
            h[5] = (uint32_t)s.step;
            h[6] = (uint32_t)s.substep;
            h[8] = (uint32_t)s.reactionEntries.size();
            h[11] = (uint32_t)nodalPos;
            h[12] = (uint32_t)elementPos;
            h[13] = (uint32_t)reactionPos;
            h[19] = (uint32_t)s.complexPart;
            h[20] = (uint32_t)dofs;
            setWords.push_back(at);
            if (s.base == 0) next = at + b.size();
            setBodies.push_back(s.writeData ? std::move(b) : std::vector<uint32_t>());
            if (fill) {
                Set empty;
                empty.base = s.base;
                sets[index] = empty;
            }
        }
        for (size_t k = 0; k < setWords.size(); k++) {
            if (Wide()) {
                w[(size_t)indexAt + 2 + k] = (uint32_t)setWords[k];
                w[(size_t)indexAt + 2 + indexSize + k] = (uint32_t)(setWords[k] >> 32);
            } else {
                w[(size_t)indexAt + 2 + k] = (uint32_t)setWords[k];
            }
        }
        uint32_t* r = w.data() + resultsAt + 1;
        int32_t maxNode = 0, maxElem = 0;
        for (int32_t id : nodeIds) maxNode = std::max(maxNode, id);
        for (int32_t id : elementIds) maxElem = std::max(maxElem, id);
        r[2] = (uint32_t)maxNode;
        r[3] = (uint32_t)(nodesOverride >= 0 ? nodesOverride : (int32_t)nodeIds.size());
        r[4] = (uint32_t)indexSize;
        r[5] = (uint32_t)(dofsOverride >= 0 ? dofsOverride : dofs);
        r[6] = (uint32_t)maxElem;
        r[7] = (uint32_t)(elementsOverride >= 0 ? elementsOverride : (int32_t)elementIds.size());
        r[8] = (uint32_t)analysisKind;
        r[9] = (uint32_t)sets.size();
        r[11] = (uint32_t)(indexPositionOverride >= 0 ? indexPositionOverride : indexAt);
        r[14] = (uint32_t)elemsAt;
        r[15] = (uint32_t)nodesAt;
        r[16] = (uint32_t)geometryAt;
        segments.push_back({0, std::move(w)});
        for (size_t k = 0; k < setWords.size(); k++)
            if (!setBodies[k].empty()) segments.push_back({setWords[k], std::move(setBodies[k])});
    }

    // The file: segments at their words, holes left unwritten (sparse).
    bool Save(const std::string& path)
    {
        Build();
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        bool ok = true;
        for (const Segment& s : segments) {
            std::vector<uint8_t> bytes(s.words.size() * 4);
            for (size_t i = 0; i < s.words.size(); i++) {
                const uint32_t v = s.words[i];
                bytes[4 * i] = (uint8_t)(v >> 24);
                bytes[4 * i + 1] = (uint8_t)(v >> 16);
                bytes[4 * i + 2] = (uint8_t)(v >> 8);
                bytes[4 * i + 3] = (uint8_t)v;
            }
            ok = ok && fseeko(f, (off_t)(s.word * 4), SEEK_SET) == 0;
            ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        }
        return std::fclose(f) == 0 && ok;
    }
};

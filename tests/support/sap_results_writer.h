// Writes SAP4 results files (.011) for the reader's tests, the stand-in solver and the benchmark:
// little-endian integers and doubles with no record markers, in the order the solver writes them
// (header, boundary table, displacement sections, stress blocks or element sections).
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct SapResultsWriter {
    std::string bytes;

    SapResultsWriter& I(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>((u >> (8 * k)) & 0xFF);
        return *this;
    }
    SapResultsWriter& D(double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        for (int k = 0; k < 8; ++k) bytes += static_cast<char>((u >> (8 * k)) & 0xFF);
        return *this;
    }
    SapResultsWriter& Ds(const std::vector<double>& v)
    {
        for (double d : v) D(d);
        return *this;
    }
    // The 92-byte header.
    SapResultsWriter& Header(const std::string& title, int32_t nodes, int32_t groups, int32_t cases, int32_t freqs,
                             int32_t kind)
    {
        std::string t = title.substr(0, 72);
        t.resize(72, ' ');
        bytes += t;
        return I(nodes).I(groups).I(cases).I(freqs).I(kind);
    }
    struct Boundary {
        int32_t element, node;
        double x, y, z;
    };
    // One block of boundary entries and the closing zero count.
    SapResultsWriter& BoundaryTable(const std::vector<Boundary>& entries)
    {
        if (!entries.empty()) {
            I(static_cast<int32_t>(entries.size()));
            for (const Boundary& b : entries) I(b.element).I(b.node).D(b.x).D(b.y).D(b.z);
        }
        return I(0);
    }
    // A node record: its ID and six values per set.
    SapResultsWriter& Node(int32_t id, const std::vector<std::array<double, 6>>& perSet)
    {
        I(id);
        for (const auto& six : perSet)
            for (double d : six) D(d);
        return *this;
    }
    // A stress block's group control: type, count, and the corner flag as the eighth integer.
    SapResultsWriter& GroupControl(int32_t type, int32_t count, int32_t cornerFlag = 0)
    {
        I(type).I(count);
        for (int k = 2; k < 14; ++k) I(k == 7 ? cornerFlag : 0);
        return *this;
    }
    // A dynamic element record: position, value count, values.
    SapResultsWriter& Dynamic(int32_t position, const std::vector<double>& values)
    {
        return I(position).I(static_cast<int32_t>(values.size())).Ds(values);
    }
    SapResultsWriter& BoundaryRecord(int32_t element, double force, double moment)
    {
        return I(element).I(0).D(force).D(moment);
    }
    bool Save(const std::string& path) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && ok;
    }
};

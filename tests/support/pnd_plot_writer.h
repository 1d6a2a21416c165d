// Writes Pondrel result files for the results reader's tests: the binary plot files as Pondrel
// leaves them (little-endian 32-bit integers and floats, fixed records, no header) and the .anl
// listing's frequency table. Values are made from their position, so a test can name them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PndPlotWriter {
    std::vector<uint8_t> bytes;

    void Int(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int32_t k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
    }
    void Float(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        Int(static_cast<int32_t>(u));
    }
    // One .dis / .mod record.
    void Node(int32_t node, float x, float y, float z)
    {
        Int(node);
        Float(x);
        Float(y);
        Float(z);
    }
    // One record of n floats, float k = base + k.
    void Record(int32_t n, float base)
    {
        for (int32_t k = 0; k < n; ++k) Float(base + static_cast<float>(k));
    }
    bool Save(const std::string& path, size_t cut = 0) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const size_t n = bytes.size() - (cut < bytes.size() ? cut : bytes.size());
        const bool ok = std::fwrite(bytes.data(), 1, n, f) == n;
        return std::fclose(f) == 0 && ok;
    }
};

// A listing with the frequency table of modes 1 to n (Hz as given).
inline bool PndWriteListing(const std::string& path, const std::vector<double>& hz)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f, " PONDREL LISTING\n\n   CALCULATED FREQUENCIES FOR LOADING 1\n\n   MODE   FREQUENCY   PERIOD\n"
                    "          (CPS)      (SEC)\n   ----   ---------   ------\n");
    for (size_t k = 0; k < hz.size(); ++k) std::fprintf(f, "  %4zu  %12.5f  %10.5f\n", k + 1, hz[k], 1.0 / hz[k]);
    std::fprintf(f, "\n   END OF TABLE\n");
    return std::fclose(f) == 0;
}

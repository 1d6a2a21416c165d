// The fields of a neutral-file record put and got through one description of their order: field by
// field through the form's primitives, or, for a binary record that lies whole in the file buffer,
// encoded and decoded in place (the same bytes, without a call per value). A block writes its
// record's fields once as a template over these and measures the binary record with NeuRecordSize.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "interfaces/neutral/neu_fields.h"

// Field by field, in either form.
struct NeuFieldOut {
    void Int(int32_t v) { Neu_WriteInt(v); }
    void Bool(uint8_t v) { Neu_WriteBool(v); }
    void Ids(const int32_t* v, int32_t n) { Neu_WriteIds(v, n); }
    void Reals(const double* v, int32_t n) { Neu_WriteReals(v, n); }
    void Bools(const uint8_t* v, int32_t n) { Neu_WriteBools(v, n); }
    void EndLine() { Neu_EndLine(); }
};
struct NeuFieldIn {
    bool Id(bool csys, int32_t* v) { return Neu_ReadId(csys, v); }
    void Int(int32_t* v) { Neu_ReadInt(v); }
    void Short(int16_t* v) { Neu_ReadShort(v); }
    void UShort(uint16_t* v) { Neu_ReadUShort(v); }
    void Bool(uint8_t* v) { Neu_ReadBool(v); }
    void Ids(bool csys, int32_t* v, int32_t n) { Neu_ReadIds(csys, v, n); }
    void Reals(double* v, int32_t n) { Neu_ReadReals(v, n); }
    void Bools(uint8_t* v, int32_t n) { Neu_ReadBools(v, n); }
    void NextLine() { Neu_NextLine(); }
};

// The binary record's length: every integer and flag takes 4 bytes, every real 8.
struct NeuRecordSize {
    size_t bytes = 0;
    void Int(int32_t) { bytes += 4; }
    void Bool(uint8_t) { bytes += 4; }
    void Ids(const int32_t*, int32_t n) { bytes += 4 * static_cast<size_t>(n); }
    void Reals(const double*, int32_t n) { bytes += 8 * static_cast<size_t>(n); }
    void Bools(const uint8_t*, int32_t n) { bytes += 4 * static_cast<size_t>(n); }
    void EndLine() {}
    bool Id(bool, int32_t*) { return (bytes += 4), true; }
    void Int(int32_t*) { bytes += 4; }
    void Short(int16_t*) { bytes += 4; }
    void UShort(uint16_t*) { bytes += 4; }
    void Bool(uint8_t*) { bytes += 4; }
    void Ids(bool, int32_t*, int32_t n) { bytes += 4 * static_cast<size_t>(n); }
    void Reals(double*, int32_t n) { bytes += 8 * static_cast<size_t>(n); }
    void Bools(uint8_t*, int32_t n) { bytes += 4 * static_cast<size_t>(n); }
    void NextLine() {}
};

// In place, little-endian whatever the host, with the values the binary primitives give.
struct NeuBinaryOut {
    uint8_t* p;
    static constexpr bool LITTLE = std::endian::native == std::endian::little;
    void Le32(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        if constexpr (LITTLE) std::memcpy(p, &u, 4);
        else
            for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(u >> (8 * k));
        p += 4;
    }
    void Int(int32_t v) { Le32(v); }
    void Bool(uint8_t v) { Le32(v != 0 ? 1 : 0); }
    void Ids(const int32_t* v, int32_t n)
    {
        if constexpr (LITTLE) {
            std::memcpy(p, v, 4 * static_cast<size_t>(n));
            p += 4 * static_cast<size_t>(n);
        } else {
            for (int32_t i = 0; i < n; ++i) Le32(v[i]);
        }
    }
    void Reals(const double* v, int32_t n)
    {
        if constexpr (LITTLE) {
            std::memcpy(p, v, 8 * static_cast<size_t>(n));
            p += 8 * static_cast<size_t>(n);
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            const uint64_t u = std::bit_cast<uint64_t>(v[i]);
            for (int k = 0; k < 8; ++k) *p++ = static_cast<uint8_t>(u >> (8 * k));
        }
    }
    void Bools(const uint8_t* v, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) Bool(v[i]);
    }
    void EndLine() {}
};
struct NeuBinaryIn {
    const uint8_t* p;
    bool offset = Neu_ReadState()->idOffset != 0;  // IDs are moved (Neu_ApplyIdOffset)
    static constexpr bool LITTLE = std::endian::native == std::endian::little;
    int32_t Le32()
    {
        uint32_t u = 0;
        if constexpr (LITTLE) std::memcpy(&u, p, 4);
        else
            for (int k = 3; k >= 0; --k) u = u << 8 | p[k];
        p += 4;
        return static_cast<int32_t>(u);
    }
    bool Id(bool csys, int32_t* v)
    {
        *v = Le32();
        return !offset || Neu_ApplyIdOffset(csys, v);
    }
    void Int(int32_t* v) { *v = Le32(); }
    void Short(int16_t* v) { *v = static_cast<int16_t>(Le32()); }
    void UShort(uint16_t* v) { *v = static_cast<uint16_t>(Le32()); }
    void Bool(uint8_t* v) { *v = static_cast<uint8_t>(Le32()); }
    void Ids(bool csys, int32_t* v, int32_t n)
    {
        if constexpr (LITTLE) {
            if (!offset) {  // IDs kept as they are: the bytes are the values
                std::memcpy(v, p, 4 * static_cast<size_t>(n));
                p += 4 * static_cast<size_t>(n);
                return;
            }
        }
        for (int32_t i = 0; i < n; ++i) Id(csys, &v[i]);
    }
    void Reals(double* v, int32_t n)
    {
        if constexpr (LITTLE) {
            std::memcpy(v, p, 8 * static_cast<size_t>(n));
            p += 8 * static_cast<size_t>(n);
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            uint64_t u = 0;
            for (int k = 7; k >= 0; --k) u = u << 8 | p[k];
            p += 8;
            v[i] = std::bit_cast<double>(u);
        }
    }
    void Bools(uint8_t* v, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) Bool(&v[i]);
    }
    void NextLine() {}
};

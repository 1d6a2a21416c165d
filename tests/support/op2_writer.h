// A small OUTPUT2 writer for tests and benchmarks: Fortran-style records with begin and end
// markers of 1, 2 or 4 bytes in either byte order, optional bytes before the first record,
// continuation segments, the 8-record file header, 11 opening records per block, tables as two
// records, (length, data) pairs and a negative length, a length 0 ending the block, and after the
// last block the end-of-file record (the one word 0) that solvers write.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct Op2Writer {
    int32_t markerWidth = 4;
    bool bigEndian = false;
    std::string lead;             // bytes before the first record
    int64_t maxSegmentBytes = 0;  // > 0: records longer than this are written in continued segments
    int32_t maxPairWords = 0;     // > 0: table data split into (length, data) pairs of this size
    std::string out;
    FILE* sink = nullptr;  // when set, out is flushed to it as it grows
    bool finished = false;  // the end-of-file record is written: Save and Flush(true) add no other

    static uint32_t F(float f)
    {
        uint32_t w;
        memcpy(&w, &f, 4);
        return w;
    }
    static uint32_t Text(const char* four)
    {
        uint32_t w = 0x20202020u;
        memcpy(&w, four, std::min<size_t>(4, strlen(four)));
        return w;
    }

    void Start()
    {
        out += lead;
        std::vector<uint32_t> three = {3};
        Words(three, nullptr);
        for (int32_t i = 0; i < 7; i++) Words(std::vector<uint32_t>{(uint32_t)i, 0, 0}, nullptr);
    }

    // A record of raw bytes, split into segments by the marker width and maxSegmentBytes.
    void Record(const uint8_t* data, int64_t n)
    {
        const uint32_t cont = markerWidth == 1 ? 0x80u : markerWidth == 2 ? 0x8000u : 0x80000000u;
        const int64_t widthMax = markerWidth == 1 ? 127 : (int64_t)(cont - 1);
        int64_t at = 0;
        for (;;) {
            const int64_t left = n - at;
            if (markerWidth == 1) {
                if (left > 127) {
                    Segment(0x81u, data + at, 128);
                    at += 128;
                    continue;
                }
                Segment((uint32_t)left, data + at, left);
                break;
            }
            int64_t seg = std::min(left, widthMax);
            if (maxSegmentBytes > 0) seg = std::min(seg, maxSegmentBytes);
            if (seg < left) {
                Segment(cont | (uint32_t)seg, data + at, seg);
                at += seg;
                continue;
            }
            Segment((uint32_t)seg, data + at, seg);
            break;
        }
        Flush(false);
    }
    // Words in the machine's order; text words (mask set) keep their bytes in either order.
    void Words(const std::vector<uint32_t>& words, const std::vector<uint8_t>* text)
    {
        std::vector<uint8_t> bytes(words.size() * 4);
        for (size_t i = 0; i < words.size(); i++) {
            uint32_t w = words[i];
            if (bigEndian && !(text && i < text->size() && (*text)[i])) w = __builtin_bswap32(w);
            memcpy(bytes.data() + 4 * i, &w, 4);
        }
        Record(bytes.data(), (int64_t)bytes.size());
    }
    void Int(int32_t v) { Words(std::vector<uint32_t>{(uint32_t)v}, nullptr); }

    void BeginBlock(const char* name)
    {
        Int(1);
        char padded[8];
        memset(padded, ' ', 8);
        memcpy(padded, name, std::min<size_t>(8, strlen(name)));
        Record(reinterpret_cast<const uint8_t*>(padded), 8);
        for (int32_t i = 0; i < 9; i++) Int(-(i + 1));
    }
    // One logical table record.
    void Table(const std::vector<uint32_t>& words, const std::vector<uint8_t>* text = nullptr)
    {
        Int(-1);
        Int(7);
        size_t at = 0;
        do {
            size_t n = words.size() - at;
            if (maxPairWords > 0 && (int64_t)n > maxPairWords) n = (size_t)maxPairWords;
            Int((int32_t)n);
            std::vector<uint32_t> part(words.begin() + (long)at, words.begin() + (long)(at + n));
            std::vector<uint8_t> mask;
            if (text)
                mask.assign(text->begin() + (long)std::min(at, text->size()),
                            text->begin() + (long)std::min(at + n, text->size()));
            Words(part, text ? &mask : nullptr);
            at += n;
        } while (at < words.size());
        Int(-2);
    }
    void EndBlock()
    {
        Int(-1);
        Int(7);
        Int(0);
    }

    // An IDENT header: 146 words, the texts at words 51, 83 and 115 (1-based).
    static std::vector<uint32_t> Ident(int32_t approach, int32_t tableCode, int32_t subcase, uint32_t w5, uint32_t w6,
                                       uint32_t w7, int32_t format, int32_t width, const char* title = "",
                                       const char* subtitle = "", const char* label = "", int32_t w23 = 0)
    {
        std::vector<uint32_t> id(146, 0);
        id[0] = (uint32_t)(approach * 10 + 1);
        id[1] = (uint32_t)tableCode;
        id[3] = (uint32_t)subcase;
        id[4] = w5;
        id[5] = w6;
        id[6] = w7;
        id[8] = (uint32_t)format;
        id[9] = (uint32_t)width;
        id[22] = (uint32_t)w23;
        const char* texts[3] = {title, subtitle, label};
        for (int32_t t = 0; t < 3; t++) {
            char buf[128];
            memset(buf, ' ', sizeof buf);
            memcpy(buf, texts[t], std::min<size_t>(128, strlen(texts[t])));
            memcpy(id.data() + 50 + 32 * t, buf, 128);
        }
        return id;
    }
    static std::vector<uint8_t> IdentText()
    {
        std::vector<uint8_t> m(146, 0);
        for (size_t i = 50; i < 146; i++) m[i] = 1;
        return m;
    }
    // A header and its data record.
    void Pair(const std::vector<uint32_t>& ident, const std::vector<uint32_t>& data,
              const std::vector<uint8_t>* dataText = nullptr)
    {
        const std::vector<uint8_t> mask = IdentText();
        Table(ident, &mask);
        Table(data, dataText);
    }

    // The end-of-file record after the last block, once.
    void Finish()
    {
        if (finished) return;
        Int(0);
        finished = true;
    }

    bool Save(const std::string& path)
    {
        Finish();
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) return false;
        const bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
        return fclose(f) == 0 && ok;
    }
    void Flush(bool all)
    {
        if (all) Finish();
        if (!sink || (!all && out.size() < (8u << 20))) return;
        fwrite(out.data(), 1, out.size(), sink);
        out.clear();
    }

private:
    void Marker(uint32_t m)
    {
        uint8_t b[4];
        for (int32_t i = 0; i < markerWidth; i++) {
            const int32_t shift = bigEndian ? 8 * (markerWidth - 1 - i) : 8 * i;
            b[i] = (uint8_t)(m >> shift);
        }
        out.append(reinterpret_cast<const char*>(b), (size_t)markerWidth);
    }
    void Segment(uint32_t marker, const uint8_t* data, int64_t n)
    {
        Marker(marker);
        out.append(reinterpret_cast<const char*>(data), (size_t)n);
        Marker(marker);
    }
};

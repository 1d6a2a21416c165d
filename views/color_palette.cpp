// The program palette and the contour palette.
#include "views/color_palette.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

constexpr int32_t MSG_CONTOUR_EXTRA = 10601;
constexpr int32_t COLOR_LINE_MAX = 160;

// Fill patterns 8..14: rows top first, leftmost pixel in the high bit; a set bit stays black.
const uint8_t kPatternRows[7][8] = {
    {0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77}, {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55},
    {0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55}, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44}, {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},
    {0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88, 0x00},
};

struct PaletteState {
    HPALETTE palette;
    uint16_t contour[COLOR_CONTOUR_MAX];
    int32_t contourCount;
};
PaletteState s_palette;

bool ReadEntry(HPALETTE palette, int32_t index, PALETTEENTRY* e)
{
    return palette != 0 && GetPaletteEntries(palette, static_cast<UINT>(index), 1, e) == 1;
}

// Library header of a kind: "<caption> Version <version> <word> Library".
std::string Header(const char* word, double version)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s Version %G %s Library", Shell_Caption(), version, word);
    return text;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) b++;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) e--;
    return s.substr(b, e - b);
}

// Valid when the line holds the header's text from " Ver" on, for 7.1 or 4.0 .. 7.0.
bool HeaderMatches(const std::string& line, const char* word)
{
    const std::string got = Trim(line);
    for (int32_t tenth = 40; tenth <= 71; tenth++) {
        const std::string want = Header(word, tenth / 10.0);
        const size_t at = want.find(" Ver");
        if (at != std::string::npos && got.find(Trim(want.substr(at))) != std::string::npos) return true;
    }
    return false;
}

// Reads one line of any length; keeps at most `keep` characters of it. False at end of file.
bool ReadLine(FILE* f, std::string* line, size_t keep)
{
    line->clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line->size() < keep) line->push_back(static_cast<char>(c));
    }
    return any;
}

// Parses up to `want` integers; numbers beyond the 32-bit range saturate. Returns the count read.
int32_t ParseInts(const std::string& s, long long* out, int32_t want)
{
    const char* p = s.c_str();
    int32_t n = 0;
    while (n < want) {
        char* end = nullptr;
        const long long v = std::strtoll(p, &end, 0);
        if (end == p) break;
        out[n++] = v;
        p = end;
    }
    return n;
}

void NotValid(const char* file, const char* word)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, file, Header(word, 7.1).c_str());
}

}  // namespace

bool Color_CreatePalette(const char* paletteFile, const char* contourFile)
{
    Color_DestroyPalette();
    uint8_t block[8 + 4 * COLOR_PALETTE_SIZE];
    std::memset(block, 0, sizeof block);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block);
    lp->palVersion = 0x300;
    lp->palNumEntries = COLOR_PALETTE_SIZE;
    for (int32_t i = 0; i < COLOR_PALETTE_SIZE; i++) {
        PALETTEENTRY* e = &lp->palPalEntry[0] + i;
        Color_DefaultRgb(i, &e->peRed, &e->peGreen, &e->peBlue);
        e->peFlags = 0;
    }
    s_palette.palette = CreatePalette(lp);
    if (s_palette.palette == 0) return false;
    if (paletteFile != nullptr && paletteFile[0] != '\0') Color_LoadPaletteFile(0, paletteFile);
    Color_LoadContourPalette(Shell_MainWindow(), contourFile != nullptr ? contourFile : "default.cnt");
    return true;
}

void Color_DestroyPalette()
{
    if (s_palette.palette != 0) DeleteObject(s_palette.palette);
    s_palette.palette = 0;
}

bool Color_PaletteExists() { return s_palette.palette != 0; }
HPALETTE Color_Palette() { return s_palette.palette; }

void Color_Reset()
{
    Color_DestroyPalette();
    s_palette = PaletteState{};
}

HBRUSH Color_PatternBrush(HDC dc, HPALETTE palette, uint32_t color, int32_t pattern)
{
    if (pattern < 8 || pattern > 14) return 0;
    HDC mem = CreateCompatibleDC(dc);
    if (mem == 0) return 0;
    HBITMAP target = CreateCompatibleBitmap(dc, 8, 8);
    // Monochrome source: rows padded to 16 bits.
    uint8_t rows[16];
    for (int32_t r = 0; r < 8; r++) {
        rows[2 * r] = kPatternRows[pattern - 8][r];
        rows[2 * r + 1] = 0;
    }
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = 0;
    if (target != 0 && mono != 0) {
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ oldMem = SelectObject(mem, target);
        PatBlt(mem, 0, 0, 8, 8, BLACKNESS);
        if (src != 0) {
            HGDIOBJ oldSrc = SelectObject(src, mono);
            // Clear source bits take the text colour, set bits the background (black).
            SetTextColor(mem, Color_ToRgb(palette, color));
            SetBkColor(mem, 0);
            BitBlt(mem, 0, 0, 8, 8, src, 0, 0, SRCPAINT);
            SelectObject(src, oldSrc);
            DeleteDC(src);
        }
        SelectObject(mem, oldMem);
        brush = CreatePatternBrush(target);
    }
    if (mono != 0) DeleteObject(mono);
    if (target != 0) DeleteObject(target);
    DeleteDC(mem);
    return brush;
}

void Color_AdjustPaletteForPrint(HPALETTE palette, bool swap, bool monochrome)
{
    if (!swap && !monochrome) return;
    for (int32_t i = 0; i < COLOR_PALETTE_SIZE; i++) {
        PALETTEENTRY e;
        if (!ReadEntry(palette, i, &e)) continue;
        if (monochrome) {
            const uint8_t v = i == 0 ? 0 : 255;
            e.peRed = e.peGreen = e.peBlue = v;
        }
        // The swap looks at what the monochrome step left: with both options every line colour
        // turned white and becomes black, so nothing drawn disappears into the white background.
        if (swap) {
            const int32_t sum = e.peRed + e.peGreen + e.peBlue;
            if (e.peRed == 255 && e.peGreen == 255 && e.peBlue == 255) e.peRed = e.peGreen = e.peBlue = 0;
            else if (sum == 0) e.peRed = e.peGreen = e.peBlue = 255;
        }
        SetPaletteEntries(palette, static_cast<UINT>(i), 1, &e);
    }
}

void Color_SetEntry(int32_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    if (s_palette.palette == 0 || index < 0 || index >= COLOR_PALETTE_SIZE) return;
    PALETTEENTRY e{red, green, blue, 0};
    SetPaletteEntries(s_palette.palette, static_cast<UINT>(index), 1, &e);
}

bool Color_LoadPaletteFile(HWND dialog, const char* file)
{
    FILE* f = std::fopen(file, "rb");
    if (f == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, std::strerror(errno));
        return false;
    }
    std::string line;
    if (!ReadLine(f, &line, COLOR_LINE_MAX) || !HeaderMatches(line, "Palette")) {
        std::fclose(f);
        NotValid(file, "Palette");
        return false;
    }
    while (ReadLine(f, &line, COLOR_LINE_MAX)) {
        line = Trim(line);
        if (line.empty()) continue;
        long long v[4];
        if (ParseInts(line, v, 4) != 4) continue;
        if (v[0] < 0 || v[0] >= COLOR_PALETTE_SIZE) continue;
        // Each channel is taken as a byte.
        Color_SetEntry(static_cast<int32_t>(v[0]), static_cast<uint8_t>(v[1] & 0xFF), static_cast<uint8_t>(v[2] & 0xFF),
                       static_cast<uint8_t>(v[3] & 0xFF));
    }
    std::fclose(f);
    if (dialog != 0) Win_InvalidateRect(dialog, nullptr, true);
    return true;
}

bool Color_SavePaletteFile(const char* file)
{
    FILE* f = std::fopen(file, "w");
    if (f == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, std::strerror(errno));
        return false;
    }
    std::fprintf(f, "%s\n", Header("Palette", 7.1).c_str());
    for (int32_t i = 0; i < COLOR_PALETTE_SIZE; i++) {
        PALETTEENTRY e{0, 0, 0, 0};
        if (!ReadEntry(s_palette.palette, i, &e)) Color_DefaultRgb(i, &e.peRed, &e.peGreen, &e.peBlue);
        std::fprintf(f, "%3i %3i %3i %3i\n", i, e.peRed, e.peGreen, e.peBlue);
    }
    const bool ok = std::fclose(f) == 0;
    return ok;
}

bool Color_LoadContourPalette(HWND window, const char* file)
{
    s_palette.contourCount = 0;
    if (file == nullptr || file[0] == '\0') return false;
    FILE* f = std::fopen(file, "rb");
    if (f == nullptr) return false;
    std::string line;
    if (!ReadLine(f, &line, COLOR_LINE_MAX) || !HeaderMatches(line, "Contour Palette")) {
        std::fclose(f);
        NotValid(file, "Contour Palette");
        return false;
    }
    bool extra = false;
    while (ReadLine(f, &line, COLOR_LINE_MAX)) {
        long long v;
        if (ParseInts(line, &v, 1) != 1) continue;
        if (s_palette.contourCount >= COLOR_CONTOUR_MAX) {
            extra = true;
            continue;
        }
        s_palette.contour[s_palette.contourCount++] = static_cast<uint16_t>(v & 0xFFFF);
    }
    std::fclose(f);
    if (extra) Msg_Print(MSGF_WARNING, MSG_CONTOUR_EXTRA, file);
    if (window != 0) Win_InvalidateRect(window, nullptr, true);
    return true;
}

bool Color_SaveContourPalette(const char* file)
{
    FILE* f = std::fopen(file, "w");
    if (f == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, std::strerror(errno));
        return false;
    }
    std::fprintf(f, "%s\n", Header("Contour Palette", 7.1).c_str());
    for (int32_t i = 0; i < s_palette.contourCount; i++) std::fprintf(f, "%5i\n", s_palette.contour[i]);
    return std::fclose(f) == 0;
}

int32_t Color_ContourCount() { return s_palette.contourCount; }
const uint16_t* Color_ContourEntries() { return s_palette.contour; }

void Color_SetContourEntries(const uint16_t* words, int32_t count)
{
    if (count < 0) count = 0;
    if (count > COLOR_CONTOUR_MAX) count = COLOR_CONTOUR_MAX;
    std::memcpy(s_palette.contour, words, sizeof(uint16_t) * static_cast<size_t>(count));
    s_palette.contourCount = count;
}

void Color_ContourLevel(const ViewDrawState* ds, int32_t level, uint32_t* rgb, int32_t* lineStyle, int32_t* pattern)
{
    const ViewRecord* v = ds->view;
    const int32_t n = v->item_color[VIEW_ITEM_CONTOUR_LEVELS];
    HPALETTE pal = s_palette.palette;
    auto rgbOf = [&](uint16_t w) { return Color_ToRgb(pal, Color_ToDevice(ds->deviceKind, pal, w)); };
    if (level < 1 || level > n) {
        *rgb = rgbOf(0);
        *lineStyle = 0;
        *pattern = 0;
        return;
    }
    const auto key = [&](int32_t k) { return static_cast<uint16_t>(v->contour_key_colors[k]); };
    if (level == n) {
        *rgb = rgbOf(key(5));
        *lineStyle = (key(5) >> 12) & 7;
        *pattern = ((key(5) >> 8) & 0xF) % 15;
        return;
    }
    const double t = static_cast<double>(level - 1) / (n - 1) * 5.0;
    int32_t k = static_cast<int32_t>(t);
    if (k > 4) k = 4;
    const double f = t - k;
    const uint16_t a = key(k), b = key(k + 1);
    const uint32_t ca = rgbOf(a), cb = rgbOf(b);
    uint32_t out = 0;
    for (int32_t s = 0; s < 24; s += 8) {
        const int32_t x = static_cast<int32_t>((ca >> s) & 0xFF), y = static_cast<int32_t>((cb >> s) & 0xFF);
        const int32_t c = x + static_cast<int32_t>((y - x) * f);
        out |= static_cast<uint32_t>(c & 0xFF) << s;
    }
    *rgb = out;
    const int32_t sa = (a >> 12) & 7, sb = (b >> 12) & 7;
    const int32_t pa = (a >> 8) & 0xF, pb = (b >> 8) & 0xF;
    *lineStyle = sa + static_cast<int32_t>((sb - sa) * f);
    *pattern = pa + static_cast<int32_t>((pb - pa) * f);
}

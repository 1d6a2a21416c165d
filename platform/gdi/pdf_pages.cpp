// PDF documents of printed pages: an image object, a content stream and a page object for each
// page, the catalogue and the page tree at the end, then the cross-reference table.
#include "platform/gdi/pdf_pages.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

struct PdfPages {
    std::FILE* f = nullptr;
    std::string path;
    std::vector<long> offsets{0};  // byte offset of object n at index n; object 0 is the free head
    std::vector<int32_t> pages;    // object numbers of the page objects
    bool ok = true;
};

namespace {

constexpr int32_t OBJ_CATALOG = 1, OBJ_PAGES = 2, OBJ_FIRST_PAGE = 3;

// Starts object n at the current position of the file.
void BeginObject(PdfPages* d, int32_t n)
{
    if (static_cast<int32_t>(d->offsets.size()) <= n) d->offsets.resize(static_cast<size_t>(n) + 1, 0);
    d->offsets[static_cast<size_t>(n)] = std::ftell(d->f);
    std::fprintf(d->f, "%d 0 obj\n", n);
}

// Points of a length given in printer pixels.
double Points(int32_t pixels, int32_t dpi) { return pixels * 72.0 / dpi; }

// The picture as RGB rows compressed into one zlib stream; rows of one colour make short runs.
bool Compress(const uint32_t* px, int32_t w, int32_t h, std::vector<uint8_t>* out)
{
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    std::vector<uint8_t> chunk(1 << 16);
    bool ok = true;
    for (int32_t y = 0; y < h && ok; y++) {
        const uint32_t* src = px + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int32_t x = 0; x < w; x++) {
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(src[x] & 0xFF);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>((src[x] >> 8) & 0xFF);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>((src[x] >> 16) & 0xFF);
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        int r = Z_OK;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR) ok = false;
            out->insert(out->end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (ok && (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END)));
    }
    deflateEnd(&z);
    return ok;
}

}  // namespace

PdfPages* PdfPages_Open(const char* path)
{
    if (path == nullptr || path[0] == '\0') return nullptr;
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return nullptr;
    PdfPages* d = new PdfPages();
    d->f = f;
    d->path = path;
    // The comment of four bytes above 127 marks the file as binary for programs that guess.
    d->ok = std::fputs("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", f) >= 0;
    return d;
}

bool PdfPages_AddPage(PdfPages* d, const uint32_t* px, int32_t w, int32_t h, int32_t dpi, int32_t pageW,
                      int32_t pageH, int32_t offX, int32_t offY)
{
    if (d == nullptr || !d->ok) return false;
    if (px == nullptr || w <= 0 || h <= 0 || dpi <= 0 || pageW <= 0 || pageH <= 0) return d->ok = false;
    std::vector<uint8_t> data;
    if (!Compress(px, w, h, &data)) return d->ok = false;
    const int32_t image = OBJ_FIRST_PAGE + 3 * static_cast<int32_t>(d->pages.size());
    const int32_t content = image + 1, page = image + 2;
    BeginObject(d, image);
    std::fprintf(d->f,
                 "<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                 "/BitsPerComponent 8 /Filter /FlateDecode /Length %zu >>\nstream\n",
                 w, h, data.size());
    std::fwrite(data.data(), 1, data.size(), d->f);
    std::fputs("\nendstream\nendobj\n", d->f);
    // The picture's lower-left corner, measured from the page's lower-left corner.
    char draw[160];
    const int n = std::snprintf(draw, sizeof draw, "q %.4f 0 0 %.4f %.4f %.4f cm /Im0 Do Q\n", Points(w, dpi),
                                Points(h, dpi), Points(offX, dpi), Points(pageH - offY - h, dpi));
    BeginObject(d, content);
    std::fprintf(d->f, "<< /Length %d >>\nstream\n%sendstream\nendobj\n", n, draw);
    BeginObject(d, page);
    std::fprintf(d->f,
                 "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %.4f %.4f] /Resources << /XObject << /Im0 %d 0 R >> "
                 ">> /Contents %d 0 R >>\nendobj\n",
                 OBJ_PAGES, Points(pageW, dpi), Points(pageH, dpi), image, content);
    d->pages.push_back(page);
    if (std::ferror(d->f)) d->ok = false;
    return d->ok;
}

bool PdfPages_Close(PdfPages* d)
{
    if (d == nullptr) return false;
    BeginObject(d, OBJ_PAGES);
    std::fputs("<< /Type /Pages /Kids [", d->f);
    for (int32_t p : d->pages) std::fprintf(d->f, " %d 0 R", p);
    std::fprintf(d->f, " ] /Count %zu >>\nendobj\n", d->pages.size());
    BeginObject(d, OBJ_CATALOG);
    std::fprintf(d->f, "<< /Type /Catalog /Pages %d 0 R >>\nendobj\n", OBJ_PAGES);
    const long xref = std::ftell(d->f);
    std::fprintf(d->f, "xref\n0 %zu\n0000000000 65535 f \n", d->offsets.size());
    for (size_t i = 1; i < d->offsets.size(); i++) std::fprintf(d->f, "%010ld 00000 n \n", d->offsets[i]);
    std::fprintf(d->f, "trailer\n<< /Size %zu /Root %d 0 R >>\nstartxref\n%ld\n%%%%EOF\n", d->offsets.size(),
                 OBJ_CATALOG, xref);
    bool ok = d->ok && !std::ferror(d->f);
    ok = std::fclose(d->f) == 0 && ok;
    if (!ok) std::remove(d->path.c_str());
    delete d;
    return ok;
}

void PdfPages_Discard(PdfPages* d)
{
    if (d == nullptr) return;
    std::fclose(d->f);
    std::remove(d->path.c_str());
    delete d;
}

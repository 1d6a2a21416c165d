// JPEG encoding through libjpeg into memory; library errors come back as a false result.
#include "platform/gdi/jpeg_io.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// Compresses a raster to JPEG in memory and optionally writes the bytes to a file. A libjpeg error
// calls OnError, which finds this struct through cinfo->err and jumps back into Jpeg_Encode to
// clean up and return false; mgr must stay the first member for that cast to hold. Jpeg_WriteFile
// opens its file only after encoding succeeded, so a failed encoding leaves an existing file
// untouched.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void OnError(j_common_ptr cinfo)
{
    JpegError* e = reinterpret_cast<JpegError*>(cinfo->err);
    // error_exit must not return to libjpeg, so control leaves by the jump.
    longjmp(e->jump, 1);
}

// Replaces the default handler, which prints to stderr.
void Silent(j_common_ptr) {}

}  // namespace

bool Jpeg_Encode(const uint32_t* px, int width, int height, int quality, std::vector<uint8_t>* out)
{
    if (!px || !out || width <= 0 || height <= 0 || width > 65500 || height > 65500) return false;
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    err.mgr.output_message = Silent;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // Built before setjmp, so a jump back never skips its destructor.
    std::vector<JSAMPLE> row((size_t)width * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(mem);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which thus serves as the row counter.
        const uint32_t* src = px + (size_t)cinfo.next_scanline * width;
        for (int x = 0; x < width; x++) {
            // 0x00FF8040 is stored as 0x40, 0x80, 0xFF.
            row[(size_t)x * 3] = (JSAMPLE)(src[x] & 0xFF);
            row[(size_t)x * 3 + 1] = (JSAMPLE)((src[x] >> 8) & 0xFF);
            row[(size_t)x * 3 + 2] = (JSAMPLE)((src[x] >> 16) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress.
    out->assign(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return true;
}

bool Jpeg_WriteFile(const char* path, const uint32_t* px, int width, int height, int quality)
{
    std::vector<uint8_t> data;
    if (!path || !Jpeg_Encode(px, width, height, quality, &data)) return false;
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing flushes buffered data, so a late write error shows up here.
    if (fclose(f) != 0) ok = false;
    if (!ok) remove(path);
    return ok;
}

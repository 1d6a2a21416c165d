// PNG reading and writing through libpng.
#include "platform/gdi/png_io.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

// The libpng error handler jumps back here; what it says is not shown.
void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

}  // namespace

// A printed page is tens of millions of pixels, mostly rows of one colour: each row is filtered
// against the one above and the result compressed as runs. Trying every filter per row with the
// default deflate search takes four to five times as long for a file about a third smaller. Rows
// are converted one at a time, so no second copy of the picture is made.
bool Png_Write(const char* path, const uint32_t* px, int width, int height)
{
    if (!path || !px || width <= 0 || height <= 0 || width > 0x7FFFFFFF / 3) return false;
    FILE* f = fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError, PngWriteWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row((size_t)width * 3);
    volatile bool ok = false;
    if (png && info) {
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_init_io(png, f);
            png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
            png_set_compression_strategy(png, Z_RLE);
            png_write_info(png, info);
            for (int y = 0; y < height; y++) {
                const uint32_t* src = px + (size_t)y * width;
                for (int x = 0; x < width; x++) {
                    row[(size_t)x * 3] = (uint8_t)(src[x] & 0xFF);
                    row[(size_t)x * 3 + 1] = (uint8_t)((src[x] >> 8) & 0xFF);
                    row[(size_t)x * 3 + 2] = (uint8_t)((src[x] >> 16) & 0xFF);
                }
                png_write_row(png, row.data());
            }
            png_write_end(png, info);
            ok = true;
        }
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    const bool closed = fclose(f) == 0;
    if (!ok || !closed) {
        remove(path);
        return false;
    }
    return true;
}

bool Png_Read(const char* path, std::vector<uint32_t>* px, int* width, int* height)
{
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path)) return false;
    img.format = PNG_FORMAT_RGB;
    if (img.width == 0 || img.height == 0 || img.width > 32768 || img.height > 32768) {
        png_image_free(&img);
        return false;
    }
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&img, &white, rgb.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    *width = (int)img.width;
    *height = (int)img.height;
    px->resize((size_t)img.width * img.height);
    for (size_t i = 0; i < px->size(); i++)
        (*px)[i] = (uint32_t)rgb[i * 3] | ((uint32_t)rgb[i * 3 + 1] << 8) | ((uint32_t)rgb[i * 3 + 2] << 16);
    png_image_free(&img);
    return true;
}

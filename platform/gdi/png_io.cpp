// PNG reading and writing through libpng's simplified interface.
#include "platform/gdi/png_io.h"

#include <png.h>

#include <cstring>

bool Png_Write(const char* path, const uint32_t* px, int width, int height) {
  if (!path || !px || width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rgb((size_t)width * height * 3);
  for (size_t i = 0; i < (size_t)width * height; i++) {
    rgb[i * 3] = (uint8_t)(px[i] & 0xFF);
    rgb[i * 3 + 1] = (uint8_t)((px[i] >> 8) & 0xFF);
    rgb[i * 3 + 2] = (uint8_t)((px[i] >> 16) & 0xFF);
  }
  png_image img;
  memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32)width;
  img.height = (png_uint_32)height;
  img.format = PNG_FORMAT_RGB;
  int ok = png_image_write_to_file(&img, path, 0, rgb.data(), width * 3, nullptr);
  png_image_free(&img);
  return ok != 0;
}

bool Png_Read(const char* path, std::vector<uint32_t>* px, int* width, int* height) {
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

// JPEG files of rasters (pixels top-down, 0x00BBGGRR), encoded in-process through libjpeg: the
// JPEG pictures of the views and the frames of Motion JPEG videos.
#pragma once
#include <cstdint>
#include <vector>

// Encodes the raster as a baseline JPEG (quality 1..100) into out; false when it cannot.
bool Jpeg_Encode(const uint32_t* px, int width, int height, int quality, std::vector<uint8_t>* out);
// Encodes and writes a JPEG file; false when encoding or any write fails (a partial file is removed).
bool Jpeg_WriteFile(const char* path, const uint32_t* px, int width, int height, int quality);

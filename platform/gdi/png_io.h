// PNG files of rasters (pixels top-down, 0x00BBGGRR), through libpng: printer pages and the
// reference pictures of the tests.
#pragma once
#include <cstdint>
#include <vector>

bool Png_Write(const char* path, const uint32_t* px, int width, int height);
bool Png_Read(const char* path, std::vector<uint32_t>* px, int* width, int* height);

// The program's version: written into every model header and library file, and shown in the banner.
#pragma once

constexpr double TARKO_VERSION = 7.1;
constexpr const char* TARKO_CAPTION = "TARKO";

// modconv_60, modconv_50, modconv_45 and modconv_44: one source, the version chosen when built.
#include "converters/legacy/legacy_program.h"

#ifndef LEGACY_MODEL_VERSION
#define LEGACY_MODEL_VERSION 60
#endif

int main(int argc, char** argv) { return Legacy::Conv_WinMain(argc, argv, LEGACY_MODEL_VERSION); }

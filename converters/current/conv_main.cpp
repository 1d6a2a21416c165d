// modconv_71 and modconv_70: one source, the model layout chosen when the program is built.
#include "converters/current/conv_program.h"

#ifndef CONV_MODEL_LAYOUT
#define CONV_MODEL_LAYOUT 71
#endif

int main(int argc, char** argv) { return Conv_WinMain(argc, argv, CONV_MODEL_LAYOUT); }

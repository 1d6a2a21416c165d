// Link anchors: a file whose static object installs hooks into a lower tier names itself with
// TARKO_LINK_ANCHOR, and the link sets of CMakeLists.txt ask for every such name, so that each
// program that links the file's library links the file too and its installer runs, even where
// no call of the program reaches the file.
#pragma once

#define TARKO_LINK_ANCHOR(name)                                                                                        \
    extern "C" void TarkoLink_##name() {}

// Changing the order of planar elements: linear triangles and quadrilaterals of a list become
// parabolic ones, with one new midside node per edge shared by the elements that meet there.
#pragma once
#include <cstdint>

// Converts the Tria3 and Quad4 elements of the list to Tria6 and Quad8; new midside nodes are added
// to nodeList when it is not 0. Gives the number of elements converted, -1 when a store failed.
int32_t Elem_ConvertOrder(int32_t elementList, int32_t nodeList);

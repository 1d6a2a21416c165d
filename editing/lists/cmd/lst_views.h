// The view listing of the List menu: the title of each chosen view, or with the detailed choice
// a dump of its window, display, post-processing, XY plot and section settings and its layers.
#pragma once
#include <cstdint>

int32_t Lst_ViewsCmd();
// Lists the views of bit-set list 1 in ascending ID.
void Lst_ListViews(bool detailed);
// False when the user stopped the listing; true otherwise, also for a view that cannot be read.
bool Lst_ViewBlock(int32_t set, int32_t viewId, bool detailed);

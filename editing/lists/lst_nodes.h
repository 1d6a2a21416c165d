// The node and element listings of the List menu: the commands, the node table's page heading
// and line, and the element block. Owns no state.
#pragma once
#include <cstdint>

// Lists the nodes of bit-set list 1 (range list 1 the user's entries) by the sort options.
void Lst_ListNodes();
void Lst_NodePageHeader(int32_t set, int32_t listCsys);
void Lst_NodeLine(int32_t set, int32_t nodeId, int32_t listCsys);

// Lists the elements of bit-set list 1 by the sort options.
void Lst_ListElements();
void Lst_ElementBlock(int32_t set, int32_t id);

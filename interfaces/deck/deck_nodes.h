// The node section of a deck whose nodes are numbered 1 to N: every ID up to the highest, a gap
// filled by a fully fixed node at the origin. Shared by the writers of such decks, which give the
// card writer, the node temperature and their messages.
#pragma once
#include <cstdint>

struct DeckNumberedNodes {
    int32_t highestNode;
    bool constraintsOn;  // the nodal constraints of constraintSet fix codes as well
    int32_t constraintSet;
    void (*writeCard)(int32_t node, const uint8_t codes[6], double x, double y, double z, double temperature);
    double (*temperature)(int32_t node);
    int32_t notANumberMessage;  // a coordinate without a text in its columns (with the node ID)
    int32_t outputCsysMessage;  // a node with an output system (the node is written as it is)
    int32_t fillerMessage;      // the count of filler nodes and the entity-type name of nodes
};

// Writes the cards of nodes 1 to highestNode: boundary codes from the node's permanent constraints
// and its nodal constraint (fixed in the node's output system, turned to global axes), its stored
// global coordinates and temperature; then the count of nodes written and of fillers, and the
// nodes with an output system (their loads go out as global vectors too). False, reported, at the first node whose coordinates are not finite or
// are 1e30 or more in size (no text fits their columns): the deck cannot be completed.
bool Deck_WriteNumberedNodes(const DeckNumberedNodes& d);

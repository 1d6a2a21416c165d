// The offsets a deck format has no place for, named once each with their count and first and last
// element IDs: those of bars and beams (their ends standing off their nodes) and of point masses
// (the mass standing off its node).
#pragma once

// why: the end of the line, what the deck holds instead ("the deck holds the mass at its node").
void Deck_NameUnwrittenMassOffsets(const char* why);
void Deck_NameUnwrittenLineOffsets(const char* why);

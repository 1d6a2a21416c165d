// The front ends' Esc key: while a run lasts, a terminal on standard input is put into single-key
// mode so that a pressed Esc can be seen without waiting for a line end. Input that is not a
// terminal (a pipe, a file, the main program's hidden run) is never read.
#pragma once

constexpr int FE_KEY_ESC = 27;

// Starts watching standard input when it is a terminal; the terminal's settings are restored by
// Fe_KeysEnd (call it on every way out of the run).
void Fe_KeysBegin();
void Fe_KeysEnd();
// True when a key is waiting and it is Esc; the key is taken either way. False when standard
// input is not watched.
bool Fe_EscPressed();

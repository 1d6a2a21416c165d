// The queue as a client sees it: the active server's queue file, fetched through the transfer
// layer and kept when it is newer than the one read before.
#pragma once

// afresh: keep what is read whatever its time word. False when nothing could be fetched or read
// (what was read before stays).
bool Queue_ClientReadQueue(bool afresh);

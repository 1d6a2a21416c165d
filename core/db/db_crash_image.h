// The crash image of the open model: the whole model file (header, directory and every data page,
// cached or not) written to a prepared descriptor with the crash mark set, using only system calls
// and memory that already exists. The crash save calls it in a process that has just faulted.
#pragma once

// Writes the image to fd and syncs it; false when anything failed (the file is then incomplete).
// Takes no lock and allocates nothing; reads the database's state as it stands.
bool Db_WriteCrashImage(int fd);

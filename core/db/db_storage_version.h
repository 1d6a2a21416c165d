// The version a model file's header stream begins with, read from a storage already open: the
// model's own open reads it from the load it makes anyway instead of loading the file twice.
#pragma once

struct CfbStorage;

// The version at the start of the model storage's header stream; 0 when there is no such stream
// or it is shorter than the version (as Db_ReadStorageVersion tells of a file).
double Db_StorageVersionOf(CfbStorage* sub);

// A version no model file of any release holds (no number, negative, or past any release): the
// header is damaged, which is said as damage rather than as a model of another version.
inline bool Db_VersionIsDamaged(double version) { return !(version >= 0.0 && version < 100.0); }

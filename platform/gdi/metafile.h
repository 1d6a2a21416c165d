// Windows metafiles (plain and placeable) and enhanced metafiles: recording contexts that write
// the drawing calls as records, files loaded and checked record by record, and players that
// draw the records onto any context, whole or one record at a time.
#pragma once
#include <cstddef>

#include "platform/gdi/gdi.h"

typedef struct HMETAFILE__* HMETAFILE;
typedef struct HENHMETAFILE__* HENHMETAFILE;

// Record functions of Windows metafiles (the ones this layer writes or plays).
enum : WORD {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPALETTE = 0x00F7,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43
};

#pragma pack(push, 2)
struct METAHEADER {
    WORD mtType;        // 1 memory, 2 disk
    WORD mtHeaderSize;  // 9 (words)
    WORD mtVersion;     // 0x0300
    DWORD mtSize;       // words in the whole metafile
    WORD mtNoObjects;   // largest number of objects at one time
    DWORD mtMaxRecord;  // words in the largest record
    WORD mtNoParameters;
};
struct METARECORD {
    DWORD rdSize;  // words, including this 3-word head
    WORD rdFunction;
    WORD rdParm[1];  // parameters follow; read through the byte layout
};
// The 22-byte header of a placeable metafile, in front of a Windows metafile.
struct PLACEABLEMETAHEADER {
    DWORD key;  // PLACEABLE_KEY
    WORD hmf;
    int16_t left, top, right, bottom;
    WORD inch;
    DWORD reserved;
    WORD checksum;  // XOR of the ten words before it
};
#pragma pack(pop)
static_assert(sizeof(METAHEADER) == 18 && __builtin_offsetof(METAHEADER, mtSize) == 6, "METAHEADER");
static_assert(sizeof(METARECORD) == 8 && __builtin_offsetof(METARECORD, rdFunction) == 4, "METARECORD");
static_assert(sizeof(PLACEABLEMETAHEADER) == 22 && __builtin_offsetof(PLACEABLEMETAHEADER, inch) == 14 &&
                  __builtin_offsetof(PLACEABLEMETAHEADER, checksum) == 20,
              "PLACEABLEMETAHEADER");
constexpr DWORD PLACEABLE_KEY = 0x9AC6CDD7u;
WORD Wmf_PlaceableChecksum(const PLACEABLEMETAHEADER* h);

// The objects a metafile creates while it plays, indexed by the metafile's own object numbers.
// (Unlike the record layout this table is a plain in-memory pointer and count.)
struct HANDLETABLE {
    HGDIOBJ* objectHandle;
    UINT count;
};
typedef int (*MFENUMPROC)(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, intptr_t lParam);

// Recording: a context that writes a Windows metafile to a file (or memory with path null).
HDC CreateMetaFile(const char* path);
HMETAFILE CloseMetaFile(HDC hdc);
// A plain Windows metafile from a file or from memory; null when it fails the checks.
HMETAFILE GetMetaFile(const char* path);
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
UINT GetMetaFileBitsEx(HMETAFILE mf, UINT size, void* out);
BOOL DeleteMetaFile(HMETAFILE mf);
BOOL PlayMetaFile(HDC hdc, HMETAFILE mf);
BOOL EnumMetaFile(HDC hdc, HMETAFILE mf, MFENUMPROC proc, intptr_t lParam);
BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, const METARECORD* record, UINT objects);
// Checks a Windows metafile held in memory: header, record sizes, object numbers and counts.
bool Wmf_Check(const BYTE* data, size_t len);

// Enhanced metafiles.
enum : DWORD {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_REALIZEPALETTE = 52,
    EMR_LINETO = 54,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_CREATEDIBPATTERNBRUSHPT = 94
};
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520u;
constexpr DWORD ENHMETA_STOCK_OBJECT = 0x80000000u;

struct ENHMETAHEADER {
    DWORD iType, nSize;
    RECT rclBounds;  // device units, inclusive
    RECT rclFrame;   // 0.01 mm
    DWORD dSignature, nVersion, nBytes, nRecords;
    WORD nHandles, sReserved;
    DWORD nDescription, offDescription, nPalEntries;
    SIZE szlDevice, szlMillimeters;
};
static_assert(sizeof(ENHMETAHEADER) == 88 && __builtin_offsetof(ENHMETAHEADER, dSignature) == 40 &&
                  __builtin_offsetof(ENHMETAHEADER, szlDevice) == 72,
              "ENHMETAHEADER");

// A context recording an enhanced metafile against a reference context (null: the screen);
// frame in 0.01 mm (null: from what is drawn); path null keeps it in memory.
HDC CreateEnhMetaFile(HDC ref, const char* path, const RECT* frame, const char* description);
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
HENHMETAFILE GetEnhMetaFile(const char* path);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, BYTE* out);
UINT GetEnhMetaFileHeader(HENHMETAFILE mf, UINT size, ENHMETAHEADER* out);
BOOL DeleteEnhMetaFile(HENHMETAFILE mf);
// Plays the picture with its frame fitted to the box (logical units of the context).
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE mf, const RECT* box);
bool Emf_Check(const BYTE* data, size_t len);

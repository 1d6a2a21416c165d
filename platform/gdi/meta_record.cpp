// Metafile recording (placeholder until the recorder lands).
#include "platform/gdi/gdi_internal.h"

bool Rec_Is(const Dc* dc) { return dc->rec != nullptr; }
void Rec_Simple(Dc*, int, int32_t) {}
void Rec_Point(Dc*, int, int32_t, int32_t) {}
void Rec_Poly(Dc*, int, const POINT*, const int*, int) {}
void Rec_Box(Dc*, int, int, int, int, int) {}
void Rec_SetPixel(Dc*, int, int, COLORREF) {}
void Rec_TextOut(Dc*, int, int, const char*, int) {}
void Rec_Select(Dc*, HGDIOBJ) {}
void Rec_Deleted(HGDIOBJ) {}
void Rec_StretchDib(Dc*, int, int, int, int, const Raster&, int, int, int, int, DWORD) {}
void Rec_PatBlt(Dc*, int, int, int, int, DWORD) {}
void Meta_FreeRecorder(MetaRecorder*) {}
void Prn_FreeJob(PrintJob*) {}

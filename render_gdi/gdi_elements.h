// Element drawing: the draw callback every renderer uses for elements, the body by topology
// (lines, planar faces, solid faces or edges, mass symbols, spokes and node-list segments,
// contact pairs) with its decorations in one fixed order, face culling, the face list, the
// symbols of zero-length springs, links and gaps, and the arrow of directed links.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;

// The eight node slots of the face last listed (-1 for none).
struct GdiFaceList {
    int32_t slot[8];
};

bool Gdi_DrawElement(ViewDrawState* ds, int32_t id, int32_t face);
bool Gdi_DrawElementBody(ViewDrawState* ds, int32_t id, int32_t face, ElementRecord* element, int32_t lastSlot,
                         double (*points)[3], double centroid[3], int32_t (*positions)[2], int32_t cx, int32_t cy);
// fillFlags may be null (planar faces: no fill-flag changes).
bool Gdi_ElementFaceVisible(ViewDrawState* ds, uint8_t parabolic, int32_t elemType, const double (*points)[3],
                            const GdiFaceList* face, int32_t* fillFlags, int32_t* fillPattern, uint32_t* edgeColor,
                            int32_t* edgeStyle, uint8_t* facing);
void Gdi_AppendSegment(int32_t* counter, GdiFaceList* face, int32_t s0, int32_t s1, int32_t s2, int32_t s3, int32_t s4,
                       int32_t s5, int32_t s6, int32_t s7);
void Gdi_DrawZeroLengthSymbol(ViewDrawState* ds, int32_t elemType, int32_t x, int32_t y, uint32_t color, int32_t style);
void Gdi_DrawLinkArrow(ViewDrawState* ds, int32_t propertyId, const double a[3], const double b[3], uint32_t color,
                       int32_t style);

// Decorations drawn by later parts of the renderer (section outlines, orientation marks, curved
// beam arcs, deformation arrows, beam diagrams, contour vectors). Unset entries draw nothing;
// orientation marks then succeed.
struct GdiElementDecorations {
    void (*beamSection)(ViewDrawState* ds, const ElementRecord* e, const double (*points)[3], uint32_t color,
                        int32_t style);
    bool (*curvedBeamArc)(ViewDrawState* ds, const ElementRecord* e, const double (*points)[3], uint32_t color,
                          int32_t style);
    bool (*orientation)(ViewDrawState* ds, const ElementRecord* e, const double a[3], const double b[3], uint32_t color,
                        int32_t style);
    void (*beamDiagram)(ViewDrawState* ds, int32_t id, const ElementRecord* e, const double (*points)[3],
                        uint32_t color, int32_t style);
    void (*deformationArrows)(ViewDrawState* ds, const int32_t* nodes, const GdiFaceList* face, int32_t faces);
    void (*elementVectors)(ViewDrawState* ds, int32_t id, const int32_t* nodes, const GdiFaceList* face, int32_t faces,
                           const double centroid[3]);
    // View-plane centroid of a contact segment's entries; false when it has none.
    bool (*segmentCentroid)(ViewDrawState* ds, int32_t segment, double out[3]);
};
void Gdi_SetElementDecorations(const GdiElementDecorations& d);
const GdiElementDecorations& Gdi_ElementDecorations();
void Gdi_ElementsReset();

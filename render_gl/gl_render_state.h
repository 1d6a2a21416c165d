// The per-render switches of the OpenGL view renderer, set while it draws a window and read by
// the element drawers: back-face culling, texture contours, the current deformed and contour
// styles of the picture being compiled, and whether deformation data was built for it.
#pragma once
#include <cstdint>

struct GlRenderSwitches {
    uint8_t cullBackFaces;
    uint8_t textureContours;
    uint8_t vertexArrays;
    uint8_t dynamicEdges;
    uint8_t pointLight;
    uint8_t deformBuilt;
    uint8_t framesBuilding;
    uint8_t surfaceBoundary;
    uint8_t marksAllNodes;  // a contoured Draw Model picture: every node is marked, over the faces
    int32_t deformStyle;   // the picture's deformed style (0 while the undeformed model is compiled)
    int32_t contourStyle;  // the picture's contour style
};
GlRenderSwitches* Gl_Switches();

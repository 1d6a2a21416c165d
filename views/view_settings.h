// The user's preferences that views read (view library, aspect ratio, new-view switches, the
// palette files) and the colour depth of the screen. The shell fills them after every read of
// the preferences; programs without the shell keep the defaults.
#pragma once
#include <cstdint>

constexpr int32_t VIEW_PATH_SIZE = 260;

struct ViewSettings {
    char ViewLib[VIEW_PATH_SIZE];  // view library file ("view.zub")
    int32_t ViewDefault;           // 1-based entry of the library's default view; 0 none
    double AspectRatio;            // aspect ratio of a new view
    bool AltContPal;               // alternative contour key colours
    bool WPNewView;                // new views hide the workplane
    bool RenMidside;               // render options follow midside nodes
    int32_t screenColors;          // colours of the screen; 0 asks the display
    bool ClipBoardBitmap;          // Picture Copy puts a bitmap on the clipboard
    bool ClipBoardDIB;             // ... a device-independent bitmap
    bool ClipBoardMeta;            // ... an enhanced metafile
    bool RenRotAnim;               // animated OpenGL views keep their frames as display lists
};

ViewSettings& View_Settings();
void View_ResetSettings();

// Reads entry `entry` (0-based) of kind 22 from the view library into the 1536-byte record;
// false when there is no library, no such entry or it cannot be read. Installed by the shell.
typedef bool (*ViewLibraryReader)(const char* libraryFile, int32_t entry, void* record);
void View_SetLibraryReader(ViewLibraryReader reader);

// Input as a user gives it, through the X server's own input (XTest): the pointer moved and its
// first button pressed where the screen shows something, keys pressed and released, a key held
// around a drag. The events go where the server sends them (the focused window, the window under
// the pointer), not to a window the test chooses.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

inline void XInput_Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline void XInput_Move(Display* d, int x, int y)
{
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XSync(d, False);
    XInput_Pause(60);
}

inline void XInput_Button(Display* d, bool down)
{
    XTestFakeButtonEvent(d, 1, down ? True : False, 0);
    XSync(d, False);
}

inline void XInput_Click(Display* d, int x, int y)
{
    XInput_Move(d, x, y);
    XInput_Button(d, true);
    XInput_Button(d, false);
    XInput_Pause(150);
}

// Two presses in the double-click time at one place.
inline void XInput_DoubleClick(Display* d, int x, int y)
{
    XInput_Move(d, x, y);
    for (int i = 0; i < 2; i++) {
        XInput_Button(d, true);
        XInput_Button(d, false);
    }
    XInput_Pause(150);
}

inline void XInput_Key(Display* d, KeySym sym, bool down)
{
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), down ? True : False, 0);
    XSync(d, False);
}

inline void XInput_Tap(Display* d, KeySym sym)
{
    XInput_Key(d, sym, true);
    XInput_Key(d, sym, false);
    XInput_Pause(80);
}

// A letter with a modifier held (Alt for a mnemonic).
inline void XInput_Chord(Display* d, KeySym modifier, KeySym sym)
{
    XInput_Key(d, modifier, true);
    XInput_Tap(d, sym);
    XInput_Key(d, modifier, false);
    XInput_Pause(80);
}

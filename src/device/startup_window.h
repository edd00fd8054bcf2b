#pragma once

// How a program we start on Windows shows its first window: normally, or hidden when asked.
// Free of Qt: the tests cross-compile it and check under Wine what the started program sees.

#ifndef _WIN32
#error "startup_window.h is for Windows builds only"
#endif

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

inline void setStartupWindow(STARTUPINFOW& info, bool hidden) {
    info.dwFlags |= STARTF_USESHOWWINDOW;
    info.wShowWindow = hidden ? SW_HIDE : SW_SHOWNORMAL;
}

#pragma once
// The browser build's stand-in for libepoxy's <epoxy/gl.h>: WebGL 2 is OpenGL ES 3.0, whose functions
// Emscripten links directly, so the renderer's GL code compiles unchanged. Browser build only.

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}

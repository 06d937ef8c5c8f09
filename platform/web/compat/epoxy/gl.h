#pragma once
// The browser build's stand-in for libepoxy's <epoxy/gl.h>: WebGL 2 is OpenGL ES 3.0, whose functions
// Emscripten links directly, so the renderer's GL code compiles unchanged. Browser build only.

#include <GLES3/gl3.h>
#include <webgl/webgl2.h>

#include <cstring>
#include <vector>

inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
// Whether the context names the extension (WebGL's, as GL_EXT_... names).
inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

// WebGL 2 maps no buffers. A map for reading (the only kind the renderer makes) is a copy of the bytes, taken
// with getBufferSubData and let go of at the unmap; any other map fails, as a driver's may.
inline std::vector<unsigned char>& brittle_web_mapped_bytes() {
    static std::vector<unsigned char> bytes;
    return bytes;
}
inline void* brittle_web_map_buffer_range(GLenum target, GLintptr offset, GLsizeiptr length,
                                          GLbitfield access) {
    if (access != GL_MAP_READ_BIT || length <= 0) return nullptr;
    std::vector<unsigned char>& bytes = brittle_web_mapped_bytes();
    bytes.resize(size_t(length));
    glGetBufferSubData(target, offset, length, bytes.data());
    return bytes.data();
}
inline GLboolean brittle_web_unmap_buffer(GLenum) {
    brittle_web_mapped_bytes().clear();
    return GL_TRUE;
}
#define glMapBufferRange brittle_web_map_buffer_range
#define glUnmapBuffer brittle_web_unmap_buffer

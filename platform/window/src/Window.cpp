/*
 * Opens SDL's video, the window and its OpenGL context in Create, which returns the window only
 * once the context is current and its version checked. From then on the sizes are cached copies:
 * UpdateSizes reads them from SDL, PollEvents refreshes them on a size event before the handler
 * sees that event, and the estimated density and the safe area are worked out from them.
 * PollEvents also keeps the background flag in Application, which is static and outlives the
 * window. The destructor undoes Create in reverse order.
 */
#include "platform/window/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>
#endif

#if defined(__EMSCRIPTEN__)
#include "platform/device/WebPage.h"
#endif

namespace engine {
namespace {

// The browser build draws with WebGL 2, an OpenGL ES 3.0 context; every other target with OpenGL 3.3 core.
#if defined(__EMSCRIPTEN__)
constexpr bool kGles = true;
#else
constexpr bool kGles = false;
#endif

#if defined(__SANITIZE_ADDRESS__)
// Mesa unloads its driver when SDL ends the EGL display, before LeakSanitizer looks at what is still
// allocated; the driver's own allocations then have no module name and no suppression can match them.
// Sanitizer builds keep the driver loaded to the end, so tests/lsan.supp names its leaks.
void KeepGlDriverLoaded() {
    std::vector<std::string> drivers;
    // The callback only gathers names, and the reopening waits until the walk over the loaded
    // libraries is over. Returning 0 keeps the walk going; another value would end it at that
    // library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                         std::strstr(name, "libEGL_mesa") || std::strstr(name, "libglapi")))
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD reopens a library only if it is already in memory, and RTLD_NODELETE then keeps
    // it there whatever is closed later, so the handle need not be kept.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string* error) {
    auto fail = [error](std::string reason) -> std::unique_ptr<Window> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (desc.offscreen) {
        // SDL picks its video driver when video first starts; a later init only adds a reference,
        // so the hint below could no longer change a driver that is already running.
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentVideoDriver() &&
            std::string(SDL_GetCurrentVideoDriver()) != "offscreen")
            return fail("offscreen rendering asked for, but video already runs on another driver");
        // Override priority makes this win over an SDL_VIDEODRIVER environment variable, which a
        // plain SDL_SetHint would yield to.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(
            std::string(desc.offscreen ? "cannot start offscreen video: " : "cannot open a display: ") +
            SDL_GetError());

    // From here on a failed return destroys this object, and its destructor balances the
    // SDL_InitSubSystem above. The failures before this point have no such reference to give back.
    // The reason text is built before the destructor runs, so SDL_GetError still tells of the call
    // that failed.
    std::unique_ptr<Window> window(new Window());
    window->mOffscreen = desc.offscreen;
    // The GL attributes are global to SDL and are read when the window and context are made, so
    // they are cleared of earlier values and set before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, desc.glMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desc.glMinor);
    // macOS gives a core context only when it is forward compatible; OpenGL ES has no such flag.
    if (!kGles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window->mWindow = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       desc.width, desc.height, flags);
    if (!window->mWindow) return fail(std::string("cannot open the window: ") + SDL_GetError());
    window->mContext = SDL_GL_CreateContext(window->mWindow);
    KeepGlDriverLoaded();  // loaded by now even when no context could be had
    if (!window->mContext)
        return fail(
            fmt::format("no OpenGL {}.{} core context: {}", desc.glMajor, desc.glMinor, SDL_GetError()));
    if (SDL_GL_MakeCurrent(window->mWindow, window->mContext) != 0)
        return fail(std::string("cannot use the OpenGL context: ") + SDL_GetError());
    // Needs the current context made above. The version comes as major * 10 + minor: asking for
    // 3.3 means at least 33, so a driver at 4.5 (45) passes and one at 3.1 (31) fails. A context
    // of the other kind, ES or desktop, fails whatever its number.
    int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() == kGles || version < desc.glMajor * 10 + desc.glMinor)
        return fail(fmt::format("no OpenGL {}{}.{} {}context: the driver gives version {}.{}",
                                kGles ? "ES " : "", desc.glMajor, desc.glMinor, kGles ? "" : "core ",
                                version / 10, version % 10));
    // Covers a driver library loaded since the first call, such as while the context was made
    // current.
    KeepGlDriverLoaded();
    if (!kGles) SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);  // the browser paces a page's frames itself
    const char* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->mGlDescription =
        fmt::format("OpenGL {} on {}", glVersion ? glVersion : "?", glRenderer ? glRenderer : "?");
    // The size in desc is only a request, so the real sizes are read back.
    window->UpdateSizes();
    Log::Info("Window {}x{} (drawable {}x{}{}), {}", window->mWidth, window->mHeight, window->mDrawableWidth,
              window->mDrawableHeight, desc.offscreen ? ", offscreen" : "", window->mGlDescription);
    return window;
}

// Also runs on a window that Create gave up halfway, hence the null checks. The context goes
// before the window it draws to, and video last.
Window::~Window() {
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSizes() {
    SDL_GetWindowSize(mWindow, &mWidth, &mHeight);
    SDL_GL_GetDrawableSize(mWindow, &mDrawableWidth, &mDrawableHeight);
}

float Window::PixelsPerInch() const {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    // A display that reports no density, or zero, falls through to the estimate below.
    float diagonal = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(mWindow), &diagonal, nullptr, nullptr) == 0 &&
        diagonal > 0)
        return diagonal;
#endif
    // A window 540 wide with a drawable 1080 wide has density 2 and gives 192. A width of zero on
    // either side counts as density 1, giving 96.
    const float density = mWidth > 0 ? float(mDrawableWidth) / float(mWidth) : 1.0f;
    return 96.0f * (density > 0 ? density : 1.0f);
}

void Window::PollEvents(const EventHandler& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Nothing clears the flag again, and the queue is still drained to its end after a quit.
        if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) mQuitRequested = true;
        // SDL may send both events for one resize; reading the sizes twice gives the same result.
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateSizes();
        TrackBackground(event);
        if (handler) handler(event);
    }
}

// Out of sight while minimized or hidden (a page's hidden tab arrives as a hidden window) and while a phone
// keeps the app in the background.
void Window::TrackBackground(const SDL_Event& event) {
    if (event.type == SDL_APP_DIDENTERBACKGROUND) Application::inBackground = true;
    if (event.type == SDL_APP_WILLENTERFOREGROUND) Application::inBackground = false;
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            Application::inBackground = true;
            break;
        // A minimized window can come back maximized, so that counts as in sight too. Window
        // events not listed leave the flag as it was.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            Application::inBackground = false;
            break;
        default:
            break;
    }
}

void Window::SetVSync(bool on) {
    if (kGles) return;  // a page draws at the browser's animation frames, whatever is asked
    // Only a failure to turn waiting on is logged.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        Log::Warning("Window: the driver does not wait for the display's refresh: {}", SDL_GetError());
}

bool Window::SetDrawableSize(int width, int height) {
    UpdateSizes();
    if (mDrawableWidth == width && mDrawableHeight == height) return true;
    // Window coordinates times the pixel scale give the drawable; the scale is the same on both axes.
    const double scale = mWidth > 0 ? double(mDrawableWidth) / double(mWidth) : 1.0;
    // Adding 0.5 rounds to the nearest window coordinate. At scale 2 a width of 1080 asks for 540
    // and fits exactly, while 1081 asks for 541, whose drawable is 1082, so the comparison below
    // returns false.
    SDL_SetWindowSize(mWindow, int(width / scale + 0.5), int(height / scale + 0.5));
    UpdateSizes();
    return mDrawableWidth == width && mDrawableHeight == height;
}

std::optional<Rect> Window::SafeArea() const {
#if defined(__EMSCRIPTEN__)
    return web::CanvasSafeArea(mWidth, mHeight, mDrawableWidth, mDrawableHeight);
#else
    return std::nullopt;  // SDL2 reports none on any platform
#endif
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(mWindow);
}

}  // namespace engine

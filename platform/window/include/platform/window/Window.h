#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy), portrait by
// default, resizable, high-DPI aware; in the browser build the page's canvas, with a WebGL 2 (OpenGL ES 3.0)
// context, sized by the page. Offscreen mode renders the same frames with no display through SDL's
// offscreen video driver (EGL over Mesa's software GL).
//
// Phone conventions set before the window opens: portrait orientation, touches do not produce mouse events
// and the mouse does not produce touches, the drawable is sized in real pixels.
//
// One window per process. The renderer made for its context must be destroyed before the window.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Rect.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowDesc {
    std::string title = "Brittle";
    int width = 540;  // window size in screen coordinates
    int height = 960;
    bool resizable = true;
    bool offscreen = false;  // no display: SDL's offscreen driver
    bool vsync = false;
    // The context asked for; 3.3 core is what the renderer needs. Kept open so a test can ask for the
    // impossible.
#if defined(__EMSCRIPTEN__)
    int glMajor = 3;  // WebGL 2
    int glMinor = 0;
#else
    int glMajor = 3;
    int glMinor = 3;
#endif
};

class Window {
public:
    // Opens the window and makes its context current. Null with a one-line reason when there is no display or
    // no OpenGL 3.3 core context to be had (the program prints it and exits with status 2).
    static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Window size in screen coordinates, and the drawable size in pixels (larger on high-DPI screens).
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int DrawableWidth() const { return mDrawableWidth; }
    int DrawableHeight() const { return mDrawableHeight; }
    bool Offscreen() const { return mOffscreen; }
    // Drawable pixels per inch: a phone's display as the system reports it; elsewhere 96 per window
    // coordinate (a computer's convention), times the drawable's pixels per window coordinate (2 on a
    // high-DPI screen, a browser's device pixel ratio).
    float PixelsPerInch() const;
    // The part of the drawable no notch, rounded corner or system bar covers, in pixels from the
    // bottom-left; nothing when the platform does not say (the whole drawable then). A browser page says,
    // from its CSS safe-area insets.
    std::optional<Rect> SafeArea() const;
    // "OpenGL 4.5 (Core Profile) Mesa ..." and the GPU's name, for the log.
    const std::string& GlDescription() const { return mGlDescription; }

    // Drains SDL's event queue. The window itself follows size changes, a quit request and whether the app is
    // out of sight (Application::inBackground); every event, those included, is then passed to the handler
    // (the input layer), which may be empty.
    using EventHandler = std::function<void(const SDL_Event&)>;
    void PollEvents(const EventHandler& handler);
    // A quit was requested (window closed, or the system asked the app to end).
    bool QuitRequested() const { return mQuitRequested; }

    // Turns waiting for the display's refresh on or off (the game paces its own frames with it off).
    void SetVSync(bool on);
    // Sizes the window so that its drawable is width x height pixels, as nearly as the screen's pixel scale
    // allows (a pretended phone shape on a high-DPI display). False when the drawable ends up another size.
    bool SetDrawableSize(int width, int height);

    // Shows the frame just drawn. Read pixels before this call: afterwards the back buffer is undefined.
    void SwapBuffers();

    SDL_Window* Handle() const { return mWindow; }

private:
    Window() = default;
    void UpdateSizes();
    static void TrackBackground(const SDL_Event& event);

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    int mWidth = 0, mHeight = 0, mDrawableWidth = 0, mDrawableHeight = 0;
    bool mOffscreen = false;
    bool mQuitRequested = false;
    std::string mGlDescription;
};

}  // namespace engine

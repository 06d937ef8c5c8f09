/*
 * Runs real SDL windows in offscreen mode and checks what they report, how they handle events and
 * how creation fails. Events are pushed onto SDL's queue, which the whole process shares, and take
 * effect when PollEvents drains it. The background state ends up in the static
 * Application::inBackground, so it outlives the window and has to be put back after use.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/window/Window.h"

namespace engine {
namespace {

TEST(Window, OffscreenWindowHasAPortraitDrawableAndPassesEventsOn) {
    WindowDesc desc;
    desc.offscreen = true;
    desc.width = 90;
    desc.height = 160;
    std::string error;
    auto window = Window::Create(desc, &error);
    ASSERT_TRUE(window) << "no offscreen OpenGL 3.3 context: " << error;
    EXPECT_TRUE(window->Offscreen());
    EXPECT_EQ(window->Width(), 90);
    EXPECT_EQ(window->Height(), 160);
    // The drawable is counted in pixels and can exceed the window's size on a high-density
    // display, so only a lower bound and the portrait shape are checked.
    EXPECT_GE(window->DrawableWidth(), 90);
    EXPECT_GT(window->DrawableHeight(), window->DrawableWidth());
    EXPECT_NE(window->GlDescription().find("OpenGL"), std::string::npos);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::vector<Uint32> seen;
    // The handler must be given the quit event as well, although the window also notes it for
    // QuitRequested.
    window->PollEvents([&](const SDL_Event& e) { seen.push_back(e.type); });
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_KEYDOWN)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_QUIT)), seen.end());
    EXPECT_TRUE(window->QuitRequested());
    window->SwapBuffers();
}

TEST(Window, FollowsWhetherTheAppIsOutOfSight) {
    WindowDesc desc;
    desc.offscreen = true;
    desc.width = 32;
    desc.height = 32;
    std::string error;
    auto window = Window::Create(desc, &error);
    ASSERT_TRUE(window) << error;
    auto windowEvent = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    };
    auto appEvent = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // The steps run in order on one window, each starting from the state the last one left. Losing
    // focus keeps that state: true after MINIMIZED, false after WILLENTERFOREGROUND.
    const struct {
        SDL_Event event;
        bool away;  // Application::inBackground after it
    } steps[] = {
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true}, {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {windowEvent(SDL_WINDOWEVENT_RESTORED), false}, {windowEvent(SDL_WINDOWEVENT_HIDDEN), true},
        {windowEvent(SDL_WINDOWEVENT_SHOWN), false},    {appEvent(SDL_APP_DIDENTERBACKGROUND), true},
        {appEvent(SDL_APP_WILLENTERFOREGROUND), false}, {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false},
    };
    // Drains what creating the window may have queued, so that a stray shown or hidden event
    // cannot change the first step's result.
    window->PollEvents({});
    Application::inBackground = false;
    for (const auto& step : steps) {
        // SDL_PushEvent takes a non-const pointer, and the steps are const.
        SDL_Event e = step.event;
        SDL_PushEvent(&e);
        window->PollEvents({});
        EXPECT_EQ(Application::inBackground, step.away) << "event " << e.type << "/" << int(e.window.event);
    }
    Application::inBackground = false;
}

TEST(Window, AContextThatCannotBeHadIsOneClearLine) {
    WindowDesc desc;
    desc.offscreen = true;
    desc.width = 32;
    desc.height = 32;
    // No OpenGL 9.9 exists, so creation fails on every driver.
    desc.glMajor = 9;
    desc.glMinor = 9;
    std::string error;
    EXPECT_EQ(Window::Create(desc, &error), nullptr);
    EXPECT_NE(error.find("no OpenGL 9.9 core context"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

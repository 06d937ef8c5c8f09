/*
 * Answers size, safe area and pixel density queries from one process-wide state that the platform
 * layer fills through the setters. Each value is held as an optional, so an unset one falls
 * through to the next source when it is read. No result is cached, so a change made by a setter
 * shows in the next query.
 */
#include "platform/screen/Screen.h"

#include <optional>
#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

struct ScreenState {
    std::optional<std::pair<int, int>> window;
    std::optional<std::pair<int, int>> pretendedSize;
    std::optional<Rect> pretendedSafeArea;
    std::optional<Rect> windowSafeArea;
    std::optional<float> windowPixelsPerInch;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

std::pair<int, int> Size() {
    const ScreenState& s = State();
    if (s.pretendedSize) return *s.pretendedSize;
    if (s.window) return *s.window;
    return {Screen::kDefaultWidth, Screen::kDefaultHeight};
}

}  // namespace

int Screen::width() {
    return Size().first;
}

int Screen::height() {
    return Size().second;
}

Rect Screen::safeArea() {
    if (State().pretendedSafeArea) return *State().pretendedSafeArea;
    // The window's area describes the real window, so it is passed over while a size is pretended;
    // the pretended screen then counts as wholly safe unless an area was pretended too.
    if (State().windowSafeArea && !State().pretendedSize) return *State().windowSafeArea;
    auto [w, h] = Size();
    return Rect(0, 0, float(w), float(h));
}

void Screen::SetWindowSize(int width, int height) {
    ScreenState& s = State();
    if (width <= 0 || height <= 0) return;  // a minimised window keeps the last real size
    s.window = std::pair(width, height);
    // A report equal to the pretended size keeps the pretending: with 1080x1920 pretended,
    // 1080x1920 changes nothing, but 1080x1900 clears size and safe area together. A safe area
    // pretended without a size outlasts resizes.
    if (s.pretendedSize && *s.pretendedSize != *s.window) {
        Log::Info("Screen: the window is now {}x{}; the pretended {}x{} screen ends", width, height,
                  s.pretendedSize->first, s.pretendedSize->second);
        s.pretendedSize.reset();
        s.pretendedSafeArea.reset();
    }
}

float Screen::pixelsPerInch() {
    return State().windowPixelsPerInch.value_or(96.0f);
}

void Screen::SetWindowPixelsPerInch(float pixelsPerInch) {
    if (pixelsPerInch > 0) State().windowPixelsPerInch = pixelsPerInch;
}

void Screen::SetWindowSafeArea(const std::optional<Rect>& area) {
    State().windowSafeArea = area;
}

void Screen::PretendSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen: a {}x{} screen cannot be pretended", width, height);
        return;
    }
    State().pretendedSize = std::pair(width, height);
}

void Screen::PretendSafeArea(const Rect& area) {
    State().pretendedSafeArea = area;
}

bool Screen::pretendingSize() {
    return State().pretendedSize.has_value();
}

void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace engine

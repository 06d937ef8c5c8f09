#pragma once
// The browser build's link to its page (web/shell.html and web/pre.js): what the page knows that SDL does
// not tell, and the page's file keeping. Browser build only.

#include <optional>

#include "platform/core/Rect.h"

namespace engine::web {

// The part of the canvas that the phone's notch, rounded corners and system bars leave free (the page's CSS
// env(safe-area-inset-*)), in drawable pixels from the bottom-left. cssWidth x cssHeight is the canvas's size
// on the page, drawable the size of its pixels. Nothing when the page does not say.
std::optional<Rect> CanvasSafeArea(int cssWidth, int cssHeight, int drawableWidth, int drawableHeight);

// Copies the data folder (kept in IndexedDB) to the browser's storage now, without waiting: a change made
// before this call survives a reload or the tab being closed a moment later. Calls made while a copy is
// running are folded into one more copy after it. Does nothing when the browser refused storage (the page
// said so once, in the console).
void PersistFiles();

// Tells the page that the program has ended with this exit status (2: it could not start; the reason is in
// the console), so the page can say so in place of its loading bar.
void ProgramEnded(int status);

// Whether the browser has a vibrator to drive (the Vibration API), and the two things it does.
bool CanVibrate();
void StartVibration(int milliseconds);
void StopVibration();

}  // namespace engine::web

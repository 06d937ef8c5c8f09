#pragma once
// The back key and the browser's history. A browser's back button (and a phone's back gesture in a browser)
// goes back in the page's history, so the browser build keeps one history entry per thing the back key would
// close; going back over one presses the back key (web/pre.js). Elsewhere the back key is a real key and
// this does nothing.
//
//   engine::ReportBackDepth(int(openedWindows.size()));   // every frame; only changes reach the page

namespace engine {

#ifdef __EMSCRIPTEN__
void ReportBackDepth(int depth);
#else
inline void ReportBackDepth(int) {}
#endif

}  // namespace engine

#pragma once
// Who calls the frames. A desktop program owns its loop: frames run back to back, each paced to the frame
// rate asked for. A browser owns the loop instead: it calls one frame per display refresh and nothing may
// wait inside one (the page would freeze), so there is no pacing to do.
//
// RunFrameLoop runs `frame` until it returns false. framesPerSecond is asked after every frame (a game may
// change its target frame rate while it plays); 0 or less runs the next frame at once. Natively the call
// returns when the loop ends. In the browser it starts the page's loop and never returns to its caller;
// the callers' locals (main's included) stay alive for the frames that follow, though no destructor of
// theirs ever runs. When `frame` returns false the loop stops and the page keeps its last picture.

#include <functional>

namespace engine {

void RunFrameLoop(std::function<bool()> frame, std::function<int()> framesPerSecond);

}  // namespace engine

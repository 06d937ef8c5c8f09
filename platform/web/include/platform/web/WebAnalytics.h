#pragma once
// The browser's sender of analytics batches. The page has no worker thread for the game: once per frame
// the program hands a due batch to the page's fetch (web/pre.js: keepalive, gzip where the browser has
// CompressionStream, no credentials, no redirect followed), and the answer comes back through
// brittle_analytics_answered, which takes the batch out of the queue or schedules the next try as the
// desktop's uploader does. When the page is hidden (the player leaves it), what waits goes once more by
// sendBeacon; a beacon gets no answer, so those lines stay queued and are sent again by fetch later (the
// collector drops them by id).

namespace engine::web {

// Called after each frame; cheap when nothing is due or a batch is out.
void SendAnalytics();

}  // namespace engine::web

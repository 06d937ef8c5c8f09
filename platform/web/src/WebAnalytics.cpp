#include "platform/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsUpload.h"

// clang-format off
EM_JS(void, brittle_page_post, (const char* url, const char* body, const char* headers, int timeoutMs), {
    if (Module.brittle && Module.brittle.postBatch)
        Module.brittle.postBatch(UTF8ToString(url), UTF8ToString(body), UTF8ToString(headers), timeoutMs);
    else
        setTimeout(function () { Module._brittle_analytics_answered(0); }, 0);
});
// clang-format on

namespace engine::web {

namespace {
std::optional<AnalyticsUploader::Batch> gOut;  // the batch the page is sending

AnalyticsUploader* Uploader() {
    auto* queue = dynamic_cast<QueueFileAnalytics*>(&InstalledAnalytics());
    return queue ? queue->uploader() : nullptr;
}
}  // namespace

void SendAnalytics() {
    if (gOut) return;
    AnalyticsUploader* uploader = Uploader();
    if (!uploader) return;
    gOut = uploader->Prepare(AnalyticsUploader::Clock::now());
    if (!gOut) return;
    std::string headers;
    for (const std::string& h : gOut->request.headers) headers += h + '\n';
    brittle_page_post(gOut->request.url.c_str(), gOut->request.body.c_str(), headers.c_str(),
                      int(gOut->request.timeout.count()));
}

}  // namespace engine::web

// The page's answer to the batch out: the status, or 0 for none (no network, a time-out, refused).
extern "C" EMSCRIPTEN_KEEPALIVE void brittle_analytics_answered(int status) {
    using namespace engine;
    auto& out = web::gOut;
    if (!out) return;
    AnalyticsUploader* uploader = web::Uploader();
    if (uploader) {
        HttpAnswer answer;
        answer.status = status;
        if (status == 0) answer.error = "the page's fetch got no answer";
        uploader->Answered(*out, answer, AnalyticsUploader::Clock::now());
    }
    out.reset();
}

// What a page about to be hidden beacons: "URL\n" and the waiting lines, or nothing (no consent, no
// collector, nothing waits). The lines stay queued.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brittle_analytics_beacon() {
    using namespace engine;
    static std::string text;
    AnalyticsUploader* uploader = web::Uploader();
    auto* queue = dynamic_cast<QueueFileAnalytics*>(&InstalledAnalytics());
    if (!uploader || !queue || !uploader->sending()) return nullptr;
    const std::vector<std::string> lines = queue->Waiting(uploader->collector().batchSize);
    if (lines.empty()) return nullptr;
    text = uploader->collector().url + '\n';
    for (const std::string& l : lines) text += l + '\n';
    return text.c_str();
}

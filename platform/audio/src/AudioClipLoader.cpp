/*
 * Decodes clips in the background and publishes the results at one fixed point. Load queues a job,
 * Run (or DecodeQueued, without a worker) decodes it into mFinished, and Poll marks its request
 * done. mMutex guards both lists, mInFlight and mStopping. A request's clip and done flag are
 * written in Poll alone, so they change only while its caller is inside it.
 */
#include "platform/audio/AudioClipLoader.h"

#include <filesystem>

namespace engine {
namespace {

// A browser page has no threads to spare: there the clips are decoded on the main thread, at the start of
// the frame after the request (in Poll), which keeps the same frame order.
#if defined(__EMSCRIPTEN__)
constexpr bool kDecodeOnWorker = false;
#else
constexpr bool kDecodeOnWorker = true;
#endif

}  // namespace

AudioClipLoader::AudioClipLoader(Decoder decoder) : mDecoder(std::move(decoder)) {}

AudioClipLoader::~AudioClipLoader() {
    Shutdown();
}

void AudioClipLoader::Shutdown() {
    {
        std::lock_guard lock(mMutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. Queued jobs are dropped, but the join below waits for a decode that has
        // already begun.
        mStopping = true;
        mQueue.clear();
    }
    mWake.notify_all();
    if (mWorker.joinable()) mWorker.join();
}

std::shared_ptr<AudioClipRequest> AudioClipLoader::Load(const std::string& path, std::string name) {
    auto request = std::make_shared<AudioClipRequest>();
    request->mPath = path;
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    {
        std::lock_guard lock(mMutex);
        if (mStopping) return request;  // never completes; the engine is shutting down
        mQueue.push_back(Job{request, std::move(name), nullptr});
        ++mInFlight;
        // The worker starts with the first request; a loader that is never used costs no thread.
        if (kDecodeOnWorker && !mWorker.joinable()) mWorker = std::thread(&AudioClipLoader::Run, this);
    }
    mWake.notify_one();
    return request;
}

void AudioClipLoader::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [&] { return mStopping || !mQueue.empty(); });
        if (mStopping) return;
        Job job = std::move(mQueue.front());
        mQueue.pop_front();
        // Decoding runs without the lock, so Load and Poll need not wait for a slow file.
        lock.unlock();
        job.clip = mDecoder(job.request->Path(), job.name);
        // A failed decode still yields a clip, with only its name, so that the request completes
        // and its caller does not wait forever.
        if (!job.clip) job.clip = std::make_shared<const AudioClip>(job.name);
        lock.lock();
        mFinished.push_back(std::move(job));
        mDecoded.notify_all();
    }
}

void AudioClipLoader::Poll() {
    if (!kDecodeOnWorker) DecodeQueued();
    std::vector<Job> finished;
    {
        std::unique_lock lock(mMutex);
        if (mWaitForDecodes) {
            // mInFlight counts jobs from Load until Poll collects them. With three in flight and
            // one finished, this waits for the other two; stopping ends the wait, as dropped jobs
            // never finish.
            mDecoded.wait(lock, [&] { return mStopping || int(mFinished.size()) == mInFlight; });
        }
        finished.swap(mFinished);
        mInFlight -= int(finished.size());
    }
    for (Job& job : finished) {
        job.request->mClip = std::move(job.clip);
        job.request->mDone = true;
    }
}

void AudioClipLoader::DecodeQueued() {
    std::deque<Job> queue;
    {
        std::lock_guard lock(mMutex);
        queue.swap(mQueue);
    }
    for (Job& job : queue) {
        job.clip = mDecoder(job.request->Path(), job.name);
        if (!job.clip) job.clip = std::make_shared<const AudioClip>(job.name);
        std::lock_guard lock(mMutex);
        mFinished.push_back(std::move(job));
    }
}

int AudioClipLoader::Pending() const {
    std::lock_guard lock(mMutex);
    return mInFlight;
}

}  // namespace engine

#pragma once
// Loads audio clips off the main thread: a worker thread decodes the files one after another and hands
// the results back; the main thread completes them in Poll(), which the engine calls once per frame at its
// start, before any game code runs. A request made during a frame therefore completes in a later frame,
// never inside the call that made it. (In the browser build there is no worker: Poll decodes them first.)

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class AudioClipRequest {
public:
    // True once a Poll() has completed the load.
    bool IsDone() const { return mDone; }
    // The loaded clip once done: never null; an empty clip when the file was missing or unreadable.
    const std::shared_ptr<const AudioClip>& Clip() const { return mClip; }
    const std::string& Path() const { return mPath; }

private:
    friend class AudioClipLoader;
    std::string mPath;
    bool mDone = false;
    std::shared_ptr<const AudioClip> mClip;
};

class AudioClipLoader {
public:
    // Runs on the worker thread; returns the decoded clip, or an empty one (after one log line) on failure.
    using Decoder =
        std::function<std::shared_ptr<const AudioClip>(const std::string& path, const std::string& name)>;

    explicit AudioClipLoader(Decoder decoder);
    // Stops the worker after the decode in progress; requests not yet completed stay not done.
    ~AudioClipLoader();
    AudioClipLoader(const AudioClipLoader&) = delete;
    AudioClipLoader& operator=(const AudioClipLoader&) = delete;

    // Queues the file at path; name is the clip's name (empty: the file name without folder and extension).
    std::shared_ptr<AudioClipRequest> Load(const std::string& path, std::string name = {});
    // Main thread, once per frame: completes every request whose decode has finished, in request order.
    void Poll();
    // In deterministic runs Poll first waits for every decode queued before it, so each request completes
    // exactly in the next frame's poll whatever the machine's speed.
    void SetWaitForDecodes(bool wait) { mWaitForDecodes = wait; }
    // Requests queued and not yet completed by a poll.
    int Pending() const;

    // Stops the worker now (the backend calls this before it closes the device the decoder uses).
    void Shutdown();

private:
    struct Job {
        std::shared_ptr<AudioClipRequest> request;
        std::string name;
        std::shared_ptr<const AudioClip> clip;  // set by the worker
    };
    void Run();
    // Decodes every queued job here, on the calling thread (targets without a worker).
    void DecodeQueued();

    Decoder mDecoder;
    bool mWaitForDecodes = false;
    mutable std::mutex mMutex;
    std::condition_variable mWake;     // worker: a job was queued or shutdown
    std::condition_variable mDecoded;  // main: a decode finished
    std::deque<Job> mQueue;            // waiting for the worker
    std::vector<Job> mFinished;        // decoded, waiting for the main thread's poll
    int mInFlight = 0;                 // queued + being decoded + finished, not yet polled
    bool mStopping = false;
    std::thread mWorker;  // started on the first Load
};

}  // namespace engine

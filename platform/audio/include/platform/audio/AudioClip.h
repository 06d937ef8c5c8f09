#pragma once
// A decoded sound, shared by everything that plays it. A clip is immutable once made; its samples stay
// alive as long as any holder (a cache, a playing channel) keeps the shared pointer, so a clip can be
// dropped by its cache while it still plays.

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // An empty clip: what a load that found nothing gives. It has length 0 and plays nothing.
    explicit AudioClip(std::string name) : mName(std::move(name)) {}
    // data is the backend's decoded form (the mixer's chunk, or the PCM of a null backend), released by its
    // own deleter when the last holder lets go.
    AudioClip(std::string name, double lengthSeconds, std::shared_ptr<void> data)
        : mName(std::move(name)), mLength(lengthSeconds), mData(std::move(data)) {}

    // The resource's file name without folder and extension ("explosion" for "Sounds/explosion").
    const std::string& Name() const { return mName; }
    // Playing time in seconds at normal speed.
    double Length() const { return mLength; }
    bool IsEmpty() const { return mData == nullptr; }

    // For the backend that decoded the clip only.
    void* BackendData() const { return mData.get(); }

private:
    std::string mName;
    double mLength = 0;
    std::shared_ptr<void> mData;
};

}  // namespace engine

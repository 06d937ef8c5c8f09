#pragma once
// One engine's resource registries and caches; the engine owns it and completes the loads in its frame.
// Game code uses Resources.h.

#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/resources/Resources.h"

namespace engine {

class GameObject;

struct ResourceState {
    // The state made last is the current one (Resources' functions use it) until it goes.
    ResourceState();
    ~ResourceState();
    ResourceState(const ResourceState&) = delete;
    ResourceState& operator=(const ResourceState&) = delete;

    std::map<std::string, Resources::TemplateBuilder, std::less<>> templateBuilders;
    std::map<std::string, ObjectId, std::less<>> templates;  // built templates

    using AssetKey = std::pair<std::type_index, std::string>;
    struct CachedAsset {
        std::shared_ptr<void> asset;
        bool pinned = false;  // added ready-made: nothing could make it again
    };
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    std::map<AssetKey, std::function<std::shared_ptr<void>()>> factories;
    std::map<AssetKey, CachedAsset> assets;

    struct PendingTemplate {
        std::string path;
        TemplateRequest request;
        int64_t frame;
    };
    struct PendingText {
        std::future<std::optional<std::string>> text;
        TextRequest request;
        int64_t frame;
        std::string name;
        bool found;  // a file was found (a read failure is then worth a line)
    };
    std::map<std::type_index, Resources::ErasedAsyncLoader> asyncLoaders;
    struct PendingAsset {
        AssetKey key;
        Resources::ErasedPoll poll;  // none: made by the plain loader when it completes
        Resources::ErasedComplete complete;
        int64_t frame;
    };
    std::vector<PendingAsset> pendingAssets;
    std::vector<PendingTemplate> pendingTemplates;
    std::vector<PendingText> pendingTexts;
    std::vector<AsyncOperation> pendingUnloads;

    // Completes the requests made before this frame (main thread, routine step).
    void CompletePending(int64_t frame);
    void CompletePendingAssets(int64_t frame);
    void WaitForWorkers();
    // End of frame, after the scene change.
    void RunPendingUnloads();
};

}  // namespace engine

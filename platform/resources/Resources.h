#pragma once
// Resources: everything the game loads by resource path, all of it confined to the content root.
//
// Text resources are files under <content root>/resources, looked up by name without extension:
// "levels" -> <root>/resources/levels.json (then .txt). Every path handed to Resources is relative to the
// content root (or to resources/ for text): absolute paths, ".." components, backslashes and symbolic links
// that resolve outside the root are refused with one clear error line.
//
// Templates are objects built by a registered builder the first time their path is loaded
// ("Objects/PiggyBank", "Windows/SettingsWindow"); the built template is inactive, belongs to no scene,
// is cached, and is copied with Instantiate. A template path nobody registered gives none and one error
// line; whether that is fatal is the caller's decision.
//
// Assets (materials, meshes, audio clips, sprites...) are shared_ptr values cached by type and path. A
// module registers a loader per type (path -> asset) or a factory per path; Load<T> returns the cached
// asset or makes it. UnloadUnusedAssets drops the cached assets that nothing outside the cache holds (they
// are made again on the next Load); assets added with Add<T> are kept, as nothing could make them again.
//
// Asynchronous loads complete on the main thread in a later frame, in the frame's routine step, before
// the routines resume; text files are read on a worker thread meanwhile, and assets by the worker of the
// module whose asynchronous loader makes them (audio clips: the audio backend's decoder).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;

using TemplateRequest = AsyncResult<Ref<GameObject>>;
using TextRequest = AsyncResult<std::optional<std::string>>;
template <class T>
using AssetRequest = AsyncResult<std::shared_ptr<T>>;
// The answer of an asynchronous asset loader for one path: asked on the main thread, in the routine step
// of every frame after the one that started the load, until it gives a value: the asset, or nullptr when
// there is none. Until then it gives nullopt.
template <class T>
using AssetPoll = std::function<std::optional<std::shared_ptr<T>>()>;

class Resources {
public:
    // ---- the content root (chosen by the app: the folder beside the executable, or a test's folder)
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& contentRoot();

    // The absolute path of a file under the content root, or nullopt (and, when error is given, the reason
    // there; one error line is logged either way) when the path is not allowed or leaves the root.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view relativePath,
                                                            std::string* error = nullptr);
    // Bytes of a file under the content root; nullopt (with an error line) when it is missing or refused.
    static std::optional<std::string> ReadFile(std::string_view relativePath);

    // ---- text resources
    static std::optional<std::string> LoadText(std::string_view name);
    static TextRequest LoadTextAsync(std::string_view name);

    // ---- templates
    // The builder creates the template's root object (and its children and components) and returns it.
    using TemplateBuilder = std::function<Ref<GameObject>()>;
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // The template (built and cached on first use), or none with one error line.
    static Ref<GameObject> Load(std::string_view path);
    // A live copy of the template (see Instantiate), or none.
    static Ref<GameObject> Instantiate(std::string_view path, const Ref<Transform>& parent = {},
                                       bool worldPositionStays = false);
    static TemplateRequest LoadAsync(std::string_view path);
    // Lets go of the built template at path (destroyed at the end of this frame phase, as by Destroy): its
    // components and the meshes, textures and GPU copies that only it holds are freed, and the next Load
    // builds it again. Live copies are copies and stay. False when it was not built.
    static bool UnloadTemplate(std::string_view path);

    // ---- assets
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        RegisterLoaderErased(typeid(T), [loader = std::move(loader)](const std::string& p) {
            return std::static_pointer_cast<void>(loader(p));
        });
    }
    template <class T>
    static void RegisterAsset(std::string path, std::function<std::shared_ptr<T>()> factory) {
        RegisterFactoryErased(typeid(T), std::move(path), [factory = std::move(factory)] {
            return std::static_pointer_cast<void>(factory());
        });
    }
    // An asset made elsewhere, kept for the engine's life (never dropped by UnloadUnusedAssets).
    template <class T>
    static void Add(std::string path, std::shared_ptr<T> asset) {
        AddErased(typeid(T), std::move(path), std::static_pointer_cast<void>(std::move(asset)));
    }
    // The asset, or nullptr with one error line when no loader or factory can make it.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    // Asynchronous making of assets of type T: `start` begins the work for a path (on the module's own
    // worker) and returns the poll that tells when it is done. It receives the path as the caller gave it
    // and confines it itself (ResolvePath).
    template <class T>
    static void RegisterAsyncLoader(std::function<AssetPoll<T>(const std::string& path)> start) {
        RegisterAsyncLoaderErased(typeid(T), [start = std::move(start)](const std::string& p) -> ErasedPoll {
            AssetPoll<T> poll = start(p);
            return [poll = std::move(poll)]() -> std::optional<std::shared_ptr<void>> {
                std::optional<std::shared_ptr<T>> asset = poll();
                if (!asset) return std::nullopt;
                return std::static_pointer_cast<void>(std::move(*asset));
            };
        });
    }
    // The asset at path, completed in the routine step of a later frame (never inside this call): the cached
    // one when there is one; otherwise made by the asynchronous loader of T (several requests of a path not
    // cached yet each start their own work; the first to finish fills the cache, and every request then
    // gets the cached asset); otherwise by the plain loader or factory when it completes. nullptr, with one
    // error line, when nothing can make it.
    template <class T>
    static AssetRequest<T> LoadAssetAsync(std::string_view path) {
        AssetRequest<T> request = AssetRequest<T>::Create();
        LoadAsyncErased(typeid(T), path, [request](std::shared_ptr<void> asset) {
            request.Complete(std::static_pointer_cast<T>(std::move(asset)));
        });
        return request;
    }
    // Asynchronous asset loads started and not yet completed.
    static int PendingAssetLoads();

    // Drops cached assets referenced by nothing but the cache; returns how many.
    static int UnloadUnusedAssets();
    // The same at the end of this frame, after the frame's scene change: what the scene being replaced held
    // is released by then. The operation is done once the assets are dropped.
    static AsyncOperation UnloadUnusedAssetsAsync();

private:
    friend struct ResourceState;
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    using ErasedFactory = std::function<std::shared_ptr<void>()>;
    using ErasedPoll = std::function<std::optional<std::shared_ptr<void>>()>;
    using ErasedAsyncLoader = std::function<ErasedPoll(const std::string&)>;
    using ErasedComplete = std::function<void(std::shared_ptr<void>)>;
    static void RegisterAsyncLoaderErased(std::type_index type, ErasedAsyncLoader loader);
    static void LoadAsyncErased(std::type_index type, std::string_view path, ErasedComplete complete);
    static void RegisterLoaderErased(std::type_index type, ErasedLoader loader);
    static void RegisterFactoryErased(std::type_index type, std::string path, ErasedFactory factory);
    static void AddErased(std::type_index type, std::string path, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
};

}  // namespace engine

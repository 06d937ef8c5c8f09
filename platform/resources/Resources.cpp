/*
 * Finds, makes and caches what the game loads by path: text files, object templates and typed
 * assets. File paths are first checked as text, then resolved and compared with the content root.
 * Templates and assets are looked up in a cache before their builder, factory or loader runs.
 * Asynchronous requests are queued with the number of the frame that made them, and
 * CompletePending finishes them on a later frame. The caches and queues belong to the current
 * engine state, so apart from the content root and plain file reading these calls need an engine.
 */
#include "platform/resources/Resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Text loads read their file on a thread of their own; a browser page has none to spare, so there the file
// is read on the main thread when the request completes (a later frame either way).
#if defined(__EMSCRIPTEN__)
constexpr std::launch kTextReadPolicy = std::launch::deferred;
#else
constexpr std::launch kTextReadPolicy = std::launch::async;
#endif

ResourceState& State() {
    return EngineState::Current().resources;
}

// The content root is the process's, not one engine's: the catalogue and the strings are read before any
// scene exists, and tests read resources without an engine.
fs::path& ContentRootPath() {
    static fs::path root = "content";
    return root;
}

// Logs, hands the same message to the caller if wanted and returns false, so a check can report
// and leave in one statement. The message is moved last, after the log has used it.
bool Fail(std::string* error, std::string message) {
    Log::Error("Resources: {}", message);
    if (error) *error = std::move(message);
    return false;
}

// The checks that need no file system: what a resource path may look like.
bool CheckShape(std::string_view path, std::string* error) {
    if (path.empty()) return Fail(error, "an empty resource path was given");
    if (path.find('\0') != std::string_view::npos)
        return Fail(error, "a resource path holds a NUL character");
    if (path.find('\\') != std::string_view::npos)
        return Fail(error, fmt::format("\"{}\" refused: resource paths use '/' and no '\\'", path));
    // The second test catches drive letters such as "C:", which some platforms treat as absolute
    // or relative to a drive.
    if (path.front() == '/' || (path.size() > 1 && path[1] == ':'))
        return Fail(error,
                    fmt::format("\"{}\" refused: resource paths are relative to the content root", path));
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Compares whole components, so "a/../b" is refused while a name such as "a..b" passes.
        if (part == "..")
            return Fail(error, fmt::format("\"{}\" refused: \"..\" may not appear in resource paths", path));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Whether `path` is `root` or lies below it (both canonical).
bool IsInside(const fs::path& path, const fs::path& root) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator of the root
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file inserts nothing, which marks the output stream as failed but not the input.
    // Testing in.bad() therefore still gives an empty string for it, and nullopt is kept for real
    // read errors.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool HasTextExtension(std::string_view name) {
    return name.ends_with(".json") || name.ends_with(".txt");
}

// The file of a text resource, trying .json then .txt; nullopt with one error line when there is none.
std::optional<fs::path> FindText(std::string_view name) {
    std::string error;
    // The bare name is checked before "resources/" is put in front, because the prefix would hide
    // an empty name or a leading slash from the later check in ResolvePath.
    if (!CheckShape(name, &error)) return std::nullopt;
    std::vector<std::string> candidates;
    // "levels" tries levels.json and then levels.txt; "levels.txt" tries that one file alone.
    if (HasTextExtension(name)) {
        candidates.push_back("resources/" + std::string(name));
    } else {
        candidates.push_back("resources/" + std::string(name) + ".json");
        candidates.push_back("resources/" + std::string(name) + ".txt");
    }
    for (const std::string& c : candidates) {
        std::optional<fs::path> p = Resources::ResolvePath(c);
        if (!p) return std::nullopt;  // refused: the reason was logged
        std::error_code ec;
        // The error code overload does not throw, so a missing file just moves on to the next
        // candidate.
        if (fs::is_regular_file(*p, ec)) return p;
    }
    Log::Error("Resources: no text resource \"{}\" under {}", name,
               (ContentRootPath() / "resources").string());
    return std::nullopt;
}

}  // namespace

// ---- content root and files

void Resources::SetContentRoot(const fs::path& root) {
    // Stored as given and resolved anew by each ResolvePath call, so a relative root follows the
    // process's working directory. Requests whose file has already been found keep their old path.
    ContentRootPath() = root;
}
const fs::path& Resources::contentRoot() {
    return ContentRootPath();
}

// Checks the text of the path first, then brings root and target to canonical form so that
// IsInside can compare them. Success does not mean that the file exists: weakly_canonical accepts
// missing parts, and the caller finds out when it reads.
std::optional<fs::path> Resources::ResolvePath(std::string_view relativePath, std::string* error) {
    if (!CheckShape(relativePath, error)) return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(ContentRootPath(), ec), ec);
    if (ec) {
        Fail(error, fmt::format("the content root {} cannot be resolved: {}", ContentRootPath().string(),
                                ec.message()));
        return std::nullopt;
    }
    // weakly_canonical follows every symbolic link that exists along the way.
    const fs::path full = fs::weakly_canonical(root / fs::path(std::string(relativePath)), ec);
    if (ec) {
        Fail(error, fmt::format("\"{}\" cannot be resolved: {}", relativePath, ec.message()));
        return std::nullopt;
    }
    // The text check cannot see links, so this is the test that catches a link inside the root
    // leading out of it.
    if (!IsInside(full, root)) {
        Fail(error, fmt::format("\"{}\" refused: it leads outside the content root {} (to {})", relativePath,
                                root.string(), full.string()));
        return std::nullopt;
    }
    return full;
}

std::optional<std::string> Resources::ReadFile(std::string_view relativePath) {
    std::optional<fs::path> path = ResolvePath(relativePath);
    // ResolvePath has already logged a refusal; the line below covers a path that is allowed but
    // cannot be read.
    if (!path) return std::nullopt;
    std::optional<std::string> bytes = ReadWholeFile(*path);
    if (!bytes) Log::Error("Resources: cannot read \"{}\" ({})", relativePath, path->string());
    return bytes;
}

// ---- text

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::optional<fs::path> path = FindText(name);
    if (!path) return std::nullopt;
    std::optional<std::string> text = ReadWholeFile(*path);
    if (!text) Log::Error("Resources: cannot read text resource \"{}\" ({})", name, path->string());
    return text;
}

// The file is looked up now, on the calling thread, and just the reading is left to the future. A
// missing name is thus logged at once, yet its request still completes in a later frame with
// nullopt, like any other.
TextRequest Resources::LoadTextAsync(std::string_view name) {
    EngineState& e = EngineState::Current();
    TextRequest request = TextRequest::Create();
    std::optional<fs::path> path = FindText(name);
    std::future<std::optional<std::string>> text;
    if (path) {
        // The path is copied into the task, which can outlive this call.
        text = std::async(kTextReadPolicy, [p = *path] { return ReadWholeFile(p); });
    } else {
        // A future that is already fulfilled lets the missing case go through the same queue as a
        // real read.
        std::promise<std::optional<std::string>> none;
        none.set_value(std::nullopt);
        text = none.get_future();
    }
    // The last value records whether a file was found, so that CompletePending does not log a
    // missing one a second time.
    e.resources.pendingTexts.push_back(
        {std::move(text), request, e.clock.frameCount, std::string(name), bool(path)});
    return request;
}

// ---- templates

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    // Replaces an earlier builder for the path. A template already built stays cached until it is
    // unloaded or destroyed.
    State().templateBuilders[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) {
    const auto& b = State().templateBuilders;
    return b.find(path) != b.end();
}

// Builds on first use and caches the object's id instead of a reference, so a template destroyed
// elsewhere is noticed here as a failed lookup. A failed build is not cached, and the next Load
// runs the builder again.
Ref<GameObject> Resources::Load(std::string_view path) {
    EngineState& e = EngineState::Current();
    ResourceState& r = e.resources;
    if (auto it = r.templates.find(path); it != r.templates.end()) {
        if (auto* go = static_cast<GameObject*>(ObjectDB::Find(it->second))) return Ref<GameObject>(go);
        r.templates.erase(it);  // destroyed by somebody: build it again
    }
    auto b = r.templateBuilders.find(path);
    if (b == r.templateBuilders.end()) {
        Log::Error("Resources: no template registered at \"{}\"", path);
        return {};
    }
    // Works on a copy because the builder is free to register templates itself, which could
    // replace or move the stored function while it runs.
    TemplateBuilder builder = b->second;
    e.BeginDefer();
    e.PushTarget(nullptr);  // roots made now belong to no scene
    Ref<GameObject> root = builder();
    // Closes the two brackets in reverse order, before any of the checks can return early.
    e.PopTarget();
    e.EndDefer();
    GameObject* go = root.Get();
    if (!go) {
        Log::Error("Resources: the builder of \"{}\" returned no object", path);
        return {};
    }
    if (!go->isTemplate()) {
        Log::Error("Resources: the builder of \"{}\" put its object into a scene", path);
        return {};
    }
    // Stored through the key and not through an iterator kept from above, as the builder may have
    // loaded other templates into the same map.
    r.templates[std::string(path)] = go->id();
    return root;
}

// The entry is dropped even if its object is already gone, in which case the answer is false. The
// builder stays registered.
bool Resources::UnloadTemplate(std::string_view path) {
    ResourceState& r = State();
    auto it = r.templates.find(path);
    if (it == r.templates.end()) return false;
    auto* go = static_cast<GameObject*>(ObjectDB::Find(it->second));
    r.templates.erase(it);
    if (!go) return false;
    Destroy(Ref<GameObject>(go));
    return true;
}

Ref<GameObject> Resources::Instantiate(std::string_view path, const Ref<Transform>& parent,
                                       bool worldPositionStays) {
    Ref<GameObject> t = Load(path);
    if (!t) return {};
    // The namespace is needed: inside this class the plain name would find the member function and
    // not the free one that copies an object.
    return engine::Instantiate(t, parent, worldPositionStays);
}

// Nothing is built here. The builder runs on the main thread when the request completes, so this
// delays the work but does not move it to a worker. The path is copied because the view may not
// live that long.
TemplateRequest Resources::LoadAsync(std::string_view path) {
    EngineState& e = EngineState::Current();
    TemplateRequest request = TemplateRequest::Create();
    e.resources.pendingTemplates.push_back({std::string(path), request, e.clock.frameCount});
    return request;
}

// Finishes requests made before the given frame, in the order assets, texts, templates. A request
// made in frame 7 is left alone in frame 7 and completes in frame 8 at the earliest.
void ResourceState::CompletePending(int64_t frame) {
    CompletePendingAssets(frame);
    if (!pendingTexts.empty()) {
        std::vector<PendingText> due;
        std::erase_if(pendingTexts, [&](PendingText& p) {
            if (p.frame >= frame) return false;
            // Due entries leave the queue before any of them completes, as a completion may start
            // new loads and so change the queue being walked.
            due.push_back(std::move(p));
            return true;
        });
        for (PendingText& p : due) {
            std::optional<std::string> text =
                p.text.get();  // read by now, normally; waiting keeps runs exact
            if (!text && p.found) Log::Error("Resources: cannot read text resource \"{}\"", p.name);
            // Completes with nullopt as well, so a holder waiting on a failed read is not left
            // hanging.
            p.request.Complete(std::move(text));
        }
    }
    if (!pendingTemplates.empty()) {
        std::vector<PendingTemplate> due;
        std::erase_if(pendingTemplates, [&](PendingTemplate& p) {
            if (p.frame >= frame) return false;
            due.push_back(std::move(p));
            return true;
        });
        // A failed build completes the request with an empty reference, after Load has logged the
        // reason.
        for (PendingTemplate& p : due) p.request.Complete(Resources::Load(p.path));
    }
}

// Each due request takes the cached asset if there is one, otherwise asks its poll, otherwise
// makes the asset on the spot. With two requests for one path, the first to finish fills the cache
// and the other then takes that asset without asking its own poll again.
void ResourceState::CompletePendingAssets(int64_t frame) {
    if (pendingAssets.empty()) return;
    // Completions run game code (nothing here, but a request's holder may look at the cache), so the due
    // ones are taken out first; loads started meanwhile wait for a later frame.
    std::vector<PendingAsset> due;
    std::erase_if(pendingAssets, [&](PendingAsset& p) {
        if (p.frame >= frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (PendingAsset& p : due) {
        std::shared_ptr<void> asset;
        if (auto it = assets.find(p.key); it != assets.end()) {
            asset = it->second.asset;  // cached meanwhile (by an earlier request of the same path)
        } else if (p.poll) {
            std::optional<std::shared_ptr<void>> made = p.poll();
            if (!made) {
                // Goes back with its old frame number, so it is due again at the next call. The
                // loop runs over the separate list, and the push does not disturb it.
                pendingAssets.push_back(std::move(p));  // still working: asked again next frame
                continue;
            }
            asset = std::move(*made);
            if (asset) {
                // Cached as not pinned, so UnloadUnusedAssets may drop it later.
                assets[p.key] = {asset, false};
            } else {
                Log::Error("Resources: no asset of type {} at \"{}\"", p.key.first.name(), p.key.second);
            }
        } else {
            // Without a poll the plain factory or loader runs now, on this thread, and LoadErased
            // does its own caching and error logging.
            asset = Resources::LoadErased(p.key.first, p.key.second);
        }
        // Comes after the cache is filled, so code run by the completion already finds the asset
        // there.
        p.complete(std::move(asset));
    }
}

// Blocks until the running text reads have ended, then drops their requests without completing
// them. Under the deferred policy wait() performs the read itself.
void ResourceState::WaitForWorkers() {
    for (PendingText& p : pendingTexts) {
        if (p.text.valid()) p.text.wait();
    }
    pendingTexts.clear();
}

// ---- assets

void Resources::RegisterLoaderErased(std::type_index type, ErasedLoader loader) {
    State().loaders[type] = std::move(loader);
}

void Resources::RegisterFactoryErased(std::type_index type, std::string path, ErasedFactory factory) {
    // A later registration replaces an earlier one but leaves an asset already cached under the
    // same key in place.
    State().factories[{type, std::move(path)}] = std::move(factory);
}

void Resources::AddErased(std::type_index type, std::string path, std::shared_ptr<void> asset) {
    // The true marks the entry as pinned, which UnloadUnusedAssets respects. An asset already
    // cached at this key is replaced, and its holders keep the old one.
    State().assets[{type, std::move(path)}] = {std::move(asset), true};
}

// The key joins type and path, so one path can name a material and a mesh at once. A factory for
// the exact path wins over the type's general loader. Failures are not cached, so the next call
// tries again and logs again.
std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    ResourceState& r = State();
    ResourceState::AssetKey key{type, std::string(path)};
    if (auto it = r.assets.find(key); it != r.assets.end()) return it->second.asset;
    std::shared_ptr<void> asset;
    if (auto f = r.factories.find(key); f != r.factories.end()) {
        asset = f->second();
    } else if (auto l = r.loaders.find(type); l != r.loaders.end()) {
        // Checked for loaders alone, as they may read files; a factory's path is merely a key.
        // CheckShape logs the refusal, hence the return without a second line.
        if (!CheckShape(path, nullptr)) return nullptr;
        asset = l->second(key.second);
    }
    if (!asset) {
        Log::Error("Resources: no asset of type {} at \"{}\"", type.name(), path);
        return nullptr;
    }
    r.assets[key] = {asset, false};
    return asset;
}

void Resources::RegisterAsyncLoaderErased(std::type_index type, ErasedAsyncLoader loader) {
    State().asyncLoaders[type] = std::move(loader);
}

// Starts the asynchronous work at once if the asset is not cached, but always leaves completion to
// a later frame, so the caller can set up its waiting first. With no asynchronous loader the poll
// stays empty, and completion falls back to the plain way.
void Resources::LoadAsyncErased(std::type_index type, std::string_view path, ErasedComplete complete) {
    EngineState& e = EngineState::Current();
    ResourceState& r = e.resources;
    ResourceState::AssetKey key{type, std::string(path)};
    ErasedPoll poll;
    if (!r.assets.contains(key)) {
        if (auto l = r.asyncLoaders.find(type); l != r.asyncLoaders.end()) poll = l->second(key.second);
    }
    r.pendingAssets.push_back({std::move(key), std::move(poll), std::move(complete), e.clock.frameCount});
}

int Resources::PendingAssetLoads() {
    return int(State().pendingAssets.size());
}

AsyncOperation Resources::UnloadUnusedAssetsAsync() {
    AsyncOperation op = AsyncOperation::Create();
    State().pendingUnloads.push_back(op);
    return op;
}

// One pass serves all waiting operations. Taking the list out first means that an unload requested
// by a completion waits for the next run.
void ResourceState::RunPendingUnloads() {
    if (pendingUnloads.empty()) return;
    std::vector<AsyncOperation> due;
    due.swap(pendingUnloads);
    Resources::UnloadUnusedAssets();
    for (const AsyncOperation& op : due) op.Complete();
}

int Resources::UnloadUnusedAssets() {
    int dropped = 0;
    std::erase_if(State().assets, [&](const auto& entry) {
        const ResourceState::CachedAsset& a = entry.second;
        // A count of 1 is the cache's own reference. Raw pointers do not count, so code that keeps
        // one must also hold the shared pointer. An asset held by another cached asset may outlast
        // this pass and go in a later one.
        if (a.pinned || a.asset.use_count() > 1) return false;
        ++dropped;
        return true;
    });
    return dropped;
}

}  // namespace engine

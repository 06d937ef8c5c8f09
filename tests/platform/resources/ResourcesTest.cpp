#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/TempFolder.h"
#include "tests/platform/core/EngineFixture.h"

using namespace engine;
using namespace testing_engine;
namespace fs = std::filesystem;

namespace {

// A plain struct as asset type: loaders and cached assets are chosen by the type given to the
// templates, and no base class is needed.
struct Material {
    std::string name;
};

class ResourcesTest : public EngineTest {
protected:
    ResourcesTest() {
        mPreviousRoot = Resources::contentRoot();
        fs::create_directories(base / "content/resources/sub");
        fs::create_directories(base / "outside");
        Write(base / "content/resources/levels.json", R"({"levels":[]})");
        Write(base / "content/resources/notes.txt", "plain");
        Write(base / "content/resources/sub/deep.json", "[1]");
        Write(base / "outside/secret.json", "secret");
        Resources::SetContentRoot(base / "content");
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~ResourcesTest() override {
        Log::SetCapture({});
        Resources::SetContentRoot(mPreviousRoot);  // the next test finds the root it would find alone
    }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    brittle::test::TempFolder folder{"brittle-resources-"};
    const fs::path base = folder.path();
    std::vector<std::string> errors;
    fs::path mPreviousRoot;
};

// Text resources by name: the file <root>/resources/<name>.json (or .txt), folders with "/"; a name that is
// missing or would leave the resources folder gives nothing and one error line naming it.
TEST_F(ResourcesTest, TextResourcesByName) {
    // Points at base, so link/outside/secret names a file that really exists and has to be refused
    // for where the link leads.
    fs::create_directory_symlink(base, base / "content/resources/link");
    // The length 8 is spelled out because the literal would otherwise end at the NUL and become
    // "levels", a name that loads.
    const std::string withNul("levels\0x", 8);
    struct Case {
        std::string name;
        std::optional<std::string> text;
    } cases[] = {
        {"levels", R"({"levels":[]})"},
        {"notes", "plain"},
        {"sub/deep", "[1]"},
        {"missing", std::nullopt},
        {"../../outside/secret", std::nullopt},
        {"sub/../levels", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"..\\outside\\secret", std::nullopt},
        {"sub\\deep", std::nullopt},
        {withNul, std::nullopt},
        {"", std::nullopt},
        {"link/outside/secret", std::nullopt},  // a link that leads out of the content root
    };
    for (const Case& c : cases) {
        // Cleared for each name, so that the count below belongs to this name alone.
        errors.clear();
        EXPECT_EQ(Resources::LoadText(c.name), c.text) << c.name;
        ASSERT_EQ(errors.size(), c.text ? 0u : 1u) << c.name << " gives one clear line";
        if (!c.text && c.name == "missing") {
            EXPECT_NE(errors[0].find("missing"), std::string::npos) << errors[0];
        }
    }
}

// Unlike the names above, these are paths below the content root, with folder and extension. A
// ".." is refused even where it would lead back to an existing file, while a single dot and a link
// that stays inside pass.
TEST_F(ResourcesTest, PathsAreConfinedToTheContentRoot) {
    fs::create_symlink(base / "outside", base / "content/resources/escape");
    fs::create_symlink(base / "content/resources/sub", base / "content/resources/alias");
    struct Case {
        std::string path;
        bool allowed;
    } cases[] = {
        {"resources/levels.json", true},
        {"resources/./sub/deep.json", true},
        {"resources/alias/deep.json", true},  // a link that stays inside
        {"resources/../resources/levels.json", false},
        {"../outside/secret.json", false},
        {"/etc/passwd", false},
        {(base / "outside/secret.json").string(), false},
        {"resources\\levels.json", false},
        {"resources/escape/secret.json", false},  // a link that leads out
        {"", false},
    };
    for (const auto& c : cases) {
        errors.clear();
        std::string reason;
        const bool allowed = Resources::ResolvePath(c.path, &reason).has_value();
        EXPECT_EQ(allowed, c.allowed) << c.path;
        EXPECT_EQ(errors.size(), c.allowed ? 0u : 1u) << c.path << " gives one clear line";
        if (!c.allowed) {
            EXPECT_FALSE(reason.empty());
        }
    }
    // The reading functions must keep the same limits as ResolvePath, for names as well as for
    // paths.
    EXPECT_FALSE(Resources::LoadText("escape/secret"));
    EXPECT_FALSE(Resources::LoadText("../../outside/secret"));
    EXPECT_FALSE(Resources::ReadFile("../outside/secret.json"));
}

TEST_F(ResourcesTest, TemplatesBuildOnceAndMissingOnesGiveNone) {
    int builds = 0;
    Resources::RegisterTemplate("Objects/PiggyBank", [&] {
        ++builds;
        return GameObject::Create("PiggyBank");
    });
    auto t = Resources::Load("Objects/PiggyBank");
    ASSERT_TRUE(t);
    // The second load returns the same template object, so the builder's count stays at 1.
    EXPECT_EQ(Resources::Load("Objects/PiggyBank"), t);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_EQ(t->sceneName(), "");

    auto live = Resources::Instantiate("Objects/PiggyBank");
    ASSERT_TRUE(live);
    EXPECT_EQ(live->sceneName(), SceneManager::activeSceneName());

    EXPECT_FALSE(Resources::Load("Objects/Nothing"));
    // The list was not cleared before, so a count of 1 also shows that the steps above logged no
    // error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Objects/Nothing"), std::string::npos);
}

// Unloading a template destroys it at the end of the phase; its live copies stay, and the next Load builds
// it again.
TEST_F(ResourcesTest, AnUnloadedTemplateIsBuiltAgainAndItsCopiesStay) {
    int builds = 0;
    Resources::RegisterTemplate("Objects/Vase", [&] {
        ++builds;
        auto root = GameObject::Create("Vase");
        GameObject::Create("Piece", root->transform());
        return root;
    });
    EXPECT_FALSE(Resources::UnloadTemplate("Objects/Vase")) << "not built yet";
    auto first = Resources::Load("Objects/Vase");
    auto live = Resources::Instantiate("Objects/Vase");
    EXPECT_TRUE(Resources::UnloadTemplate("Objects/Vase"));
    EXPECT_FALSE(Resources::UnloadTemplate("Objects/Vase"));
    Frame();
    EXPECT_FALSE(first);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->transform().childCount(), 1);
    auto again = Resources::Load("Objects/Vase");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isTemplate());
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(errors.empty());
}

// Both requests are made before the first wait, so they run side by side and the two co_awaits
// cost one frame together. The routine writes to out after waiting, so the vector must outlive it.
Routine LoadBoth(std::vector<std::string>* out) {
    TemplateRequest t = Resources::LoadAsync("Windows/Settings");
    TextRequest text = Resources::LoadTextAsync("levels");
    out->push_back("asked at frame " + std::to_string(Time::frameCount()));
    co_await t;
    co_await text;
    out->push_back("done at frame " + std::to_string(Time::frameCount()) + ": " + t.result()->name + " " +
                   text.result().value_or("?"));
}

TEST_F(ResourcesTest, AsynchronousLoadsCompleteOnTheMainThreadInALaterFrame) {
    Resources::RegisterTemplate("Windows/Settings", [] { return GameObject::Create("Settings"); });
    auto owner = MakeProbe("owner");
    std::vector<std::string> out;
    Frame();
    // Runs at once to the first co_await, still in frame 1. The next Frame() completes both
    // requests and resumes the routine in frame 2.
    owner->StartRoutine(LoadBoth(&out));
    Frame();
    EXPECT_EQ(out, (Lines{"asked at frame 1", "done at frame 2: Settings {\"levels\":[]}"}));
    TextRequest missing = Resources::LoadTextAsync("missing");
    Frame();
    EXPECT_TRUE(missing.isDone());
    EXPECT_FALSE(missing.result().has_value());
}

TEST_F(ResourcesTest, AssetCacheAndUnloadingUnusedAssets) {
    int loads = 0;
    // The loader makes assets from their path, RegisterAsset covers one named path and Add stores
    // a finished object. So loads counts Wood and Stone but not Blinking or Elsewhere.
    Resources::RegisterLoader<Material>([&](const std::string& path) {
        ++loads;
        return std::make_shared<Material>(Material{path});
    });
    Resources::RegisterAsset<Material>("Objects/Blinking",
                                       [] { return std::make_shared<Material>(Material{"blink"}); });
    Resources::Add<Material>("Made/Elsewhere", std::make_shared<Material>(Material{"kept"}));

    auto held = Resources::Load<Material>("Materials/Wood");
    EXPECT_EQ(held->name, "Materials/Wood");
    EXPECT_EQ(Resources::Load<Material>("Materials/Wood"), held);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Resources::Load<Material>("Objects/Blinking")->name,
              "blink");  // dropped right after: nobody holds it
    Resources::Load<Material>("Materials/Stone");

    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);  // Blinking and Stone; Wood is held; Elsewhere is kept
    EXPECT_EQ(Resources::Load<Material>("Made/Elsewhere")->name, "kept");
    EXPECT_EQ(Resources::Load<Material>("Materials/Wood"), held);
    // Wood and the first Stone made two loads; Stone was dropped since, so this is the third.
    Resources::Load<Material>("Materials/Stone");
    EXPECT_EQ(loads, 3) << "a dropped asset is made again";
    EXPECT_TRUE(errors.empty());

    // Asked for while a scene still holds an asset: dropped at the end of the frame, after the change.
    SceneManager::Register("Empty", [] {});
    // A pointer to the pointer: the callback below copies the outer one, so its reset() releases
    // the single inner reference to Stone.
    auto holder = std::make_shared<std::shared_ptr<Material>>(Resources::Load<Material>("Materials/Stone"));
    SceneManager::Register("Old", [] {});
    SceneManager::LoadFirstScene("Old");
    auto user = GameObject::Create("user");
    user->AddComponent<Probe>("user")->onDestroy = [holder](Probe&) { holder->reset(); };
    SceneManager::LoadScene("Empty");
    AsyncOperation unload = Resources::UnloadUnusedAssetsAsync();
    // Nothing can go yet: holder has Stone, held has Wood, and the scene change waits for the next
    // frame. There the old scene's user is destroyed first, and the queued unloading then finds
    // Stone free.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
    Frame();
    EXPECT_TRUE(unload.isDone());
    Resources::Load<Material>("Materials/Stone");
    EXPECT_EQ(loads, 4) << "dropped once the old scene let go of it";

    struct Unknown {};
    EXPECT_EQ(Resources::Load<Unknown>("x"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

// Asynchronous assets: a module's own worker (here a flag the test sets), the shared cache, the plain loader
// as fallback, and nothing made when nothing can make it.
TEST_F(ResourcesTest, AsynchronousAssetsCompleteInALaterFrameAndShareTheCache) {
    bool decoded = false;
    int started = 0;
    // Starts the work and returns a function to be polled: nullopt means ask again, a value means
    // finished. The path is copied into it because the polls run in later frames; decoded stays a
    // reference to the test's flag.
    Resources::RegisterAsyncLoader<Material>([&](const std::string& path) -> AssetPoll<Material> {
        ++started;
        return [&decoded, path]() -> std::optional<std::shared_ptr<Material>> {
            if (!decoded) return std::nullopt;
            return std::make_shared<Material>(Material{path});
        };
    });
    auto first = Resources::LoadAssetAsync<Material>("Materials/Glass");
    auto second = Resources::LoadAssetAsync<Material>("Materials/Glass");
    EXPECT_EQ(started, 2);  // not cached yet: each request starts its own work
    Frame(3);
    EXPECT_FALSE(first.isDone());  // the worker is not done: asked again each frame
    EXPECT_EQ(Resources::PendingAssetLoads(), 2);
    decoded = true;
    Frame();
    ASSERT_TRUE(first.isDone() && second.isDone());
    ASSERT_NE(first.result(), nullptr);
    EXPECT_EQ(first.result()->name, "Materials/Glass");
    // Each poll would make a Material of its own, so equal pointers prove that the second request
    // took the cached one.
    EXPECT_EQ(second.result(), first.result());  // the first to finish filled the cache
    EXPECT_EQ(Resources::Load<Material>("Materials/Glass"), first.result());

    // Cached: no new work, still completed in a later frame, never inside the call.
    auto cached = Resources::LoadAssetAsync<Material>("Materials/Glass");
    EXPECT_FALSE(cached.isDone());
    Frame();
    EXPECT_EQ(cached.result(), first.result());
    EXPECT_EQ(started, 2);

    // A type with only a plain loader is made when the request completes; an unknown type gives nullptr.
    struct Mesh {
        std::string path;
    };
    struct Unknown {};
    Resources::RegisterLoader<Mesh>([](const std::string& p) { return std::make_shared<Mesh>(Mesh{p}); });
    auto mesh = Resources::LoadAssetAsync<Mesh>("Meshes/Box");
    auto unknown = Resources::LoadAssetAsync<Unknown>("x");
    Frame();
    ASSERT_TRUE(mesh.isDone() && unknown.isDone());
    EXPECT_EQ(mesh.result()->path, "Meshes/Box");
    EXPECT_EQ(unknown.result(), nullptr);
    // This one line comes from the unknown type; the Material and Mesh requests logged no error.
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace

#include "app/Program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>

#include "app/AssetCheck.h"
#include "app/AutoplayBot.h"
#include "content/layouts/Scenes.h"
#include "content/layouts/Viewer.h"
#include "game/core/App.h"
#include "game/core/ContentCheck.h"
#include "game/localization/Localizing.h"
#include "game/localization/StringResourceCheck.h"
#include "game/profile/AnalyticsConsent.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/ConsentQuestion.h"
#include "game/ui/WindowsManager.h"
#include "platform/audio/AudioDevices.h"
#include "platform/core/Application.h"
#include "platform/core/Excerpt.h"
#include "platform/core/FrameLoop.h"
#include "platform/device/Folders.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/input/InputScript.h"
#include "platform/json/Json.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSystem.h"
#include "platform/screen/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsUpload.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Image.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/PersistedStore.h"
#include "platform/web/WebAnalytics.h"
#endif
#include "platform/window/Window.h"

namespace brittle {
namespace fs = std::filesystem;

namespace {

// The phases of the start-up, each with the milliseconds since the program began, in the log (debug lines);
// the last is the moment the first frame was shown, with its wall-clock time, which the start-up benchmark
// (scripts/bench.sh) reads.
class StartupPhases {
public:
    void Reached(const char* phase) { engine::Log::Debug("Start-up: {} after {:.1f} ms", phase, Elapsed()); }
    void FirstFramePresented() {
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        engine::Log::Debug("Start-up: first frame presented at {:.6f} ({:.1f} ms)", now, Elapsed());
    }

private:
    double Elapsed() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart).count();
    }
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

// SIGTERM, SIGINT and SIGHUP ask the run to end the way a window's close does: the frame loop stops after
// the frame in progress, the store makes its final save and the analytics queue writes what waits, and the
// program exits with 0. The handler only raises the flag; the frame loop reads it.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    gStopSignal = signal;
}

void InstallStopSignals() {
#if !defined(__EMSCRIPTEN__)
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

// Whether the string table (already checked) offers the language.
bool OffersLanguage(const std::string& code) {
    const std::optional<std::string> text = engine::Resources::LoadText("strings");
    const engine::JsonNode languages = engine::JsonNode::Parse(text ? *text : std::string())["languages"];
    for (int i = 0; i < languages.Count(); ++i)
        if (languages[i].AsString() == code) return true;
    return false;
}

// The frame times of --frame-times, written as the frames end; a frame's line goes out when the next one
// begins (or at the end of the run), once its whole length is known.
class FrameTimesFile {
public:
    explicit FrameTimesFile(const std::string& path) {
        if (path.empty()) return;
        mFile = std::fopen(path.c_str(), "w");
        if (!mFile) mError = "--frame-times " + engine::Excerpt(path) + ": cannot write the file";
    }
    ~FrameTimesFile() {
        if (!mFile) return;
        Ended(mWork);  // the last frame: no next one to end it
        std::fclose(mFile);
    }
    FrameTimesFile(const FrameTimesFile&) = delete;
    FrameTimesFile& operator=(const FrameTimesFile&) = delete;

    const std::string& error() const { return mError; }
    void Worked(int64_t frame, double seconds, bool covered) {
        if (!mFile) return;
        mFrame = frame, mWork = seconds, mCovered = covered, mPending = true;
    }
    void Ended(double length) {
        if (!mFile || !mPending) return;
        std::fprintf(mFile, "%lld %.3f %.3f %d\n", static_cast<long long>(mFrame), length * 1e3, mWork * 1e3,
                     mCovered ? 1 : 0);
        mPending = false;
    }

private:
    std::FILE* mFile = nullptr;
    std::string mError;
    int64_t mFrame = 0;
    double mWork = 0;
    bool mCovered = false, mPending = false;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "brittle: %s\n", message.c_str());
    return 2;
}

// The same for a start-up stage that refuses the run.
bool Refuse(const std::string& message) {
    Fail(message);
    return false;
}

// The data folder: the one given, or the player's own. Created when missing.
std::string PrepareDataFolder(const Options& options, std::string& error) {
    std::string dir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    if (dir.empty()) {
        error = "the system gives no data folder; name one with --data-dir DIR";
        return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        error = "cannot use the data folder " + dir + (ec ? ": " + ec.message() : "");
        return {};
    }
    return dir;
}

// The game's content: beside the program in a build folder (content/), or where a package installs it
// (the program in <prefix>/games, the content in <prefix>/share/games/brittle). The build's own folder wins;
// with neither present the build's folder is named in the error.
fs::path DefaultContentFolder() {
    const fs::path exe = engine::ExecutableFolder();
    const fs::path beside = exe / "content";
    const fs::path installed = exe / ".." / "share" / "games" / "brittle";
    std::error_code ec;
    if (!fs::is_directory(beside / "resources", ec) && fs::is_directory(installed / "resources", ec))
        return installed.lexically_normal();
    return beside;
}

// The options that only make sense together, checked before anything opens.
std::string CheckScreenshotOptions(const Options& o) {
    if (o.screenshotFrame && o.screenshotFile.empty()) return "--screenshot-frame needs --screenshot FILE";
    if (o.screenshotFile.empty()) return {};
    if (o.headless) return "--screenshot needs drawn pixels: use --offscreen or the window, not --headless";
    if (o.screenshotFrame && o.frames && *o.screenshotFrame > *o.frames)
        return "--screenshot-frame " + std::to_string(*o.screenshotFrame) +
               " comes after the last frame (--frames " + std::to_string(*o.frames) + ")";
    return {};
}

// A pretended safe area must lie on the screen.
std::string CheckSafeArea(const Options& o) {
    if (!o.safeArea) return {};
    const ScreenRect& a = *o.safeArea;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (a.x + a.width > float(w) || a.y + a.height > float(h))
        return "--safe-area " + std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + "," +
               std::to_string(int(a.width)) + "," + std::to_string(int(a.height)) + " does not fit the " +
               std::to_string(w) + "x" + std::to_string(h) + " screen";
    return {};
}

// Opens a window by name when the first scene change has completed (its overlay has fully hidden), once.
// The subscription ends with the run, so nothing is left behind on the game's static event.
class ShowWindowAfterStart {
public:
    explicit ShowWindowAfterStart(std::string name) : mName(std::move(name)) {
        if (mName.empty()) return;
        mToken = ScenesManager::OnFadeInComplete.Add([this] {
            if (mName.empty()) return;
            WindowsManager::ShowWindow(mName, false);
            mName.clear();
        });
    }
    ~ShowWindowAfterStart() {
        if (mToken) ScenesManager::OnFadeInComplete.Remove(mToken);
    }
    ShowWindowAfterStart(const ShowWindowAfterStart&) = delete;
    ShowWindowAfterStart& operator=(const ShowWindowAfterStart&) = delete;

private:
    std::string mName;
    engine::EventToken mToken = 0;
};

}  // namespace

constexpr const char* kAnalyticsResource = "analytics";

static std::string ReadCollectorSettings(engine::CollectorSettings& collector) {
    // Content without the resource names no collector: nothing is sent.
    const std::optional<std::string> text = engine::Resources::LoadText(kAnalyticsResource);
    return text ? engine::ParseCollectorSettings(*text, collector) : std::string();
}

std::vector<std::string> CheckContent() {
    std::vector<std::string> problems = CheckStringResources();
    if (problems.empty()) {
        problems = CheckAskedStringKeys(engine::Resources::LoadText(kStringsResource),
                                        engine::Resources::LoadText(kStringsGdprResource));
    }
    std::vector<std::string> catalogue =
        CheckCatalogue([](std::string_view name) { return engine::Resources::LoadText(name); });
    problems.insert(problems.end(), catalogue.begin(), catalogue.end());
    engine::CollectorSettings collector;
    if (std::string fault = ReadCollectorSettings(collector); !fault.empty()) problems.push_back(fault);
    return problems;
}

// The start-up runs in stages, each a function (or an object) that makes what it names and hands back what
// it owns, in this order: the options; the content (its rules, then, once the engine exists, its templates);
// the store (the data folder with the log; the store itself opened on a worker once every file of the
// content is found sound); the window and the renderer; the engine's services; the first scene; then the
// frame loop. The first frame waits only for what it shows: the glow's shaders are built after it. A stage
// that refuses the run has said why (stderr; the log once it is open): the program then ends with status 2.
namespace {

// Options: what the command line asks that can be checked without building anything. The scripted input
// is read here: a line that cannot be read ends the run at once.
bool CheckOptions(const Options& options, engine::InputScript& script) {
    if (std::string error = CheckScreenshotOptions(options); !error.empty()) return Refuse(error);
    if (options.levels && !options.autoplay) return Refuse("--levels N needs --autoplay");
    if (options.human && !options.autoplay) return Refuse("--human needs --autoplay");
    if (!options.inputFile.empty()) {
        script = engine::LoadInputScript(options.inputFile);
        if (!script.error.empty()) return Refuse(script.error);
    }
    return true;
}

// Content: the content root, every rule of its string and catalogue resources, and the language the
// options ask for, which only the checked string table can confirm. Nothing is built from content that
// breaks a rule: every fault is named, then the program ends. Writes nothing.
bool OpenContent(const Options& options) {
    const fs::path content =
        options.contentDir.empty() ? DefaultContentFolder() : fs::path(options.contentDir);
    if (!fs::is_directory(content / "resources"))
        return Refuse("no game content in " + content.string() + " (expected a resources folder there)");
    engine::Resources::SetContentRoot(content);
    const std::vector<std::string> problems = CheckContent();
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "brittle: content: %s\n", p.c_str());
        return false;
    }
    if (!options.language.empty() && !OffersLanguage(options.language))
        return Refuse("--language " + engine::Excerpt(options.language) + ": the game has no such language");
    return true;
}

// The data folder: made when missing, with the log in it. The store and the analytics queue in it are
// opened by OpenStore, after the last content check.
std::string OpenDataFolder(const Options& options) {
    std::string error;
    std::string dataDir = PrepareDataFolder(options, error);
    if (dataDir.empty()) {
        Fail(error);
        return {};
    }
    engine::Log::SetFile((fs::path(dataDir) / "brittle.log").string());
    return dataDir;
}

// The rest of the content, once the engine exists: the random seed, the game's content registered, and every
// level's object, hammer and find checked to have its template, before any scene object exists.
bool RegisterGameContent(uint64_t seed) {
    engine::Random::InitState(seed);
    RegisterContent();
    const std::vector<std::string> problems =
        CheckLevelTemplates([](std::string_view name) { return engine::Resources::LoadText(name); },
                            [](std::string_view path) { return engine::Resources::HasTemplate(path); });
    for (const std::string& p : problems) std::fprintf(stderr, "brittle: content: %s\n", p.c_str());
    return problems.empty();
}

// The store: every file the game draws or plays is checked (AssetCheck.h) on a worker while the window, the
// renderer and the engine's services are made, and once they are sound the worker opens the store in the
// data folder (a first start creates it: tens of milliseconds of waiting for the disk). Nothing is written
// to the store by a run that the content refuses. In a browser it all runs at once.
class StoreOpening {
public:
    StoreOpening() = default;
    StoreOpening(const StoreOpening&) = delete;
    StoreOpening& operator=(const StoreOpening&) = delete;
    ~StoreOpening() {
        if (mWork.valid()) mWork.wait();
    }

    void Start(const std::string& dataDir) {
        auto work = [path = (fs::path(dataDir) / "store.sqlite").string()] {
            Opened opened{CheckAssets(), nullptr};
            if (opened.assets.problems.empty()) opened.store = std::make_unique<engine::SqliteStore>(path);
            return opened;
        };
#if defined(__EMSCRIPTEN__)
        std::promise<Opened> done;  // a page has no threads to spare
        done.set_value(work());
        mWork = done.get_future();
#else
        mWork = std::async(std::launch::async, std::move(work));
#endif
    }

    // The store, with the checked fonts given to the interface; none when a file is faulty, each fault
    // then said on stderr.
    std::unique_ptr<engine::KeyValueStore> Finish() {
        Opened opened = mWork.get();
        for (const std::string& p : opened.assets.problems)
            std::fprintf(stderr, "brittle: content: %s\n", p.c_str());
        if (opened.store) opened.assets.InstallFonts();
        return std::move(opened.store);
    }

private:
    struct Opened {
        CheckedAssets assets;
        std::unique_ptr<engine::KeyValueStore> store;
    };
    std::future<Opened> mWork;
};

// The window and its renderer (none and the null renderer when headless), and the screen they give: a
// pretended phone shape, or the window's drawable, or the portrait default. The audio device starts
// opening on a worker while they are made.
struct Display {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
};

std::optional<Display> OpenDisplay(const Options& options, const std::string& dataDir,
                                   StartupPhases& phases) {
    engine::Screen::Reset();
    if (options.screen) engine::Screen::PretendSize(options.screen->first, options.screen->second);
    Display display;
    std::string error;
    if (options.headless) {
        display.renderer = engine::CreateNullRenderer();
    } else {
        engine::AudioDevices::PrepareForRun(false);
        engine::WindowDesc desc;
        desc.offscreen = options.offscreen;
        if (options.screen) {
            desc.width = options.screen->first;
            desc.height = options.screen->second;
        }
        display.window = engine::Window::Create(desc, &error);
        if (!display.window) {
            Fail(error);
            return std::nullopt;
        }
        engine::Window& window = *display.window;
        if (options.screen && !window.SetDrawableSize(options.screen->first, options.screen->second))
            engine::Log::Warning(
                "The window's drawable is {}x{}, not the {}x{} asked for; the game follows the window",
                window.DrawableWidth(), window.DrawableHeight(), options.screen->first,
                options.screen->second);
        engine::Screen::SetWindowSize(window.DrawableWidth(), window.DrawableHeight());
        phases.Reached("window open");
        engine::GlRendererOptions rendererOptions;
        rendererOptions.cacheFolder = dataDir;
        display.renderer = engine::CreateGlRenderer(&error, rendererOptions);
        if (!display.renderer) {
            Fail(error);
            return std::nullopt;
        }
        phases.Reached("renderer ready");
    }
    if (error = CheckSafeArea(options); !error.empty()) {
        Fail(error);
        return std::nullopt;
    }
    if (options.safeArea) {
        const ScreenRect& a = *options.safeArea;
        engine::Screen::PretendSafeArea(engine::Rect(a.x, a.y, a.width, a.height));
    }
    return display;
}

// Services: the engine's systems (audio, physics, input with the scripted taps and the bot, the scene
// renderer with the renderer handed over).
struct Services {
    std::unique_ptr<AutoplayBot> bot;             // --autoplay; it taps through the engine's input
    engine::SceneRenderSystem* render = nullptr;  // the engine owns it
};

Services StartServices(const Options& options, uint64_t seed, engine::InputScript& script, Display& display,
                       engine::Engine& engine, StartupPhases& phases) {
    engine::AudioDevices::InstallForRun(options.headless);
    phases.Reached("audio ready");
    engine.SetPhysics(std::make_unique<engine::PhysicsSimulation>());  // real physics in every mode
    engine::ui::RegisterSpriteLoader();
    Services services;
    auto input = std::make_unique<engine::InputManager>(display.window.get());
    input->Schedule(script.actions);
    // --autoplay: the bot taps through the same scripted input; its lines go to stdout as they come.
    if (options.autoplay) {
        services.bot = std::make_unique<AutoplayBot>(*input, options.levels);
        services.bot->onReport = [](const AutoplayBot::Report& report) {
            std::printf("%s\n", report.Json().c_str());
            std::fflush(stdout);
        };
        if (options.human) services.bot->PlayAsPerson(seed);
    }
    engine.SetInput(std::move(input));
    auto render = std::make_unique<engine::SceneRenderSystem>(std::move(display.renderer));
    if (display.window) render->SetPresent([w = display.window.get()] { w->SwapBuffers(); });
    // Default: the last frame, which --frames names; without it, the frame in which the run is asked to end.
    if (!options.screenshotFile.empty())
        render->RequestScreenshot(options.screenshotFile,
                                  options.screenshotFrame ? options.screenshotFrame : options.frames);
    services.render = render.get();
    engine.SetRenderer(std::move(render));

    return services;
}

// Closes the store and lets go of the analytics queue whichever way the run ends (both are opened by
// OpenStore); made before the engine, so that it outlives it.
struct StoreClosing {
    StoreClosing() = default;
    StoreClosing(const StoreClosing&) = delete;
    StoreClosing& operator=(const StoreClosing&) = delete;
    ~StoreClosing() {
        engine::InstalledAnalytics().Flush();
        engine::SetStore(nullptr);
        engine::SetAnalytics(nullptr);
    }
};

// The store (opened by StoreOpening) installed, the analytics queue in the data folder, and the privacy
// answer --consent gives.
void InstallStore(const Options& options, const std::string& dataDir,
                  std::unique_ptr<engine::KeyValueStore> store) {
#if defined(__EMSCRIPTEN__)
    store = std::make_unique<engine::PersistedStore>(std::move(store));  // each change reaches IndexedDB
#endif
    engine::SetStore(std::move(store));
    auto analytics = std::make_unique<engine::QueueFileAnalytics>(dataDir);
    engine::CollectorSettings collector;
    ReadCollectorSettings(collector);  // checked with the rest of the content
    if (!collector.url.empty()) {
#if defined(__EMSCRIPTEN__)
        // The page sends the batches with its fetch, handed over after each frame.
        auto uploader = std::make_unique<engine::AnalyticsUploader>(collector, BRITTLE_VERSION, *analytics,
                                                                    engine::HttpPost());
#else
        // The desktop's: libcurl on a worker thread.
        auto uploader = std::make_unique<engine::AnalyticsUploader>(collector, BRITTLE_VERSION, *analytics,
                                                                    engine::CurlPost);
        uploader->Start();
#endif
        analytics->SetUploader(std::move(uploader));
    }
    engine::SetAnalytics(std::move(analytics));
    // --consent yes / no stores the answer as the player's own, so the question does not come; ask forgets
    // the stored one, so it comes again.
    if (!options.consent.empty())
        AnalyticsConsent::Set(options.consent == "yes"  ? engine::Consent::Given
                              : options.consent == "no" ? engine::Consent::Refused
                                                        : engine::Consent::Unknown);
    AnalyticsConsent::Apply();
}

// Each analytics batch names the game's language of the moment.
class LanguageForBatches {
public:
    LanguageForBatches() : mToken(Localizing::OnLanguageChange.Add([] { Tell(); })) { Tell(); }
    ~LanguageForBatches() { Localizing::OnLanguageChange.Remove(mToken); }
    LanguageForBatches(const LanguageForBatches&) = delete;
    LanguageForBatches& operator=(const LanguageForBatches&) = delete;

private:
    static void Tell() {
        auto* queue = dynamic_cast<engine::QueueFileAnalytics*>(&engine::InstalledAnalytics());
        if (queue && queue->uploader()) queue->uploader()->SetLanguage(Localizing::currentLanguage());
    }
    engine::EventToken mToken = 0;
};

// The first scene and what watches the run from it: the privacy question, the window --show-window opens,
// the language of the analytics batches. Build loads the scene: the main scene, or the content authors'
// viewer in its place.
class FirstScene {
public:
    // The privacy question comes in a run a player plays; a run that a script or the bot plays, or that ends
    // after a set number of frames, would find a dialog it does not expect (unless --consent ask).
    explicit FirstScene(const Options& options)
        : consentQuestion(options.consent == "ask" ||
                          (options.consent.empty() && !options.autoplay && !options.frames &&
                           options.inputFile.empty() && options.viewObject.empty())),
          mOptions(options) {}

    bool Build() {
        const Options& options = mOptions;
        if (!options.showWindow.empty() && !WindowsManager::HasWindowTemplate(options.showWindow))
            return Refuse("--show-window " + engine::Excerpt(options.showWindow) +
                          ": the game has no such window");
        // --show-window: the window opens once the first scene change has uncovered the screen.
        mShowWindow.emplace(options.showWindow);
        // An object the viewer cannot show ends the run before anything is built.
        const char* firstScene = kFirstScene;
        if (!options.viewObject.empty()) {
            if (std::string error = PrepareViewer(options.viewObject); !error.empty()) return Refuse(error);
            firstScene = kViewerScene;
        }
        if (!engine::SceneManager::LoadFirstScene(firstScene))
            return Refuse("the first scene cannot be built");
        // The start-up has logged each of its problems once already.
        if (!App::startupProblems.empty()) return false;
        mLanguageForBatches.emplace();
        return true;
    }

    ConsentQuestion consentQuestion;

private:
    const Options& mOptions;
    std::optional<ShowWindowAfterStart> mShowWindow;
    std::optional<LanguageForBatches> mLanguageForBatches;
};

// The frame loop, until the run ends; returns the exit status. A window plays in real time, paced to the
// frame rate the game asked for (vertical sync as it asked, off in this game); headless and offscreen runs
// step a fixed frame time as fast as they can, so the same inputs give the same frames.
int RunFrames(const Options& options, engine::Engine& engine, engine::Window* window, Services& services,
              FirstScene& firstScene, StartupPhases& phases) {
    engine::SceneRenderSystem& renderSystem = *services.render;
    AutoplayBot* bot = services.bot.get();
    int status = 0;
    const bool realTime = window && !window->Offscreen();
    if (window) window->SetVSync(engine::Application::vSyncCount > 0);
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart = Clock::now();
    int64_t frame = 0;
    // --frame-times: per frame (counting from 1), "FRAME LENGTH_MS WORK_MS COVERED": the time from its start
    // to the next frame's, less the bot's thinking (what a player sees: more than 16.7 ms at 60 Hz is a
    // frame shown twice), the time of its own work (the engine's frame and the store's flush), and 1 while
    // the scene-change overlay was up.
    FrameTimesFile frameTimes(options.frameTimesFile);
    if (!frameTimes.error().empty()) return Fail(frameTimes.error());
    // --language switches after the first frame, as a player would (offered: checked with the content).
    bool languageSet = options.language.empty();
    // Set when the run is to end after one more frame, drawn as the run's last (a stop signal, the bot's
    // last level decided): the frame in which the end is asked for, as a window's close.
    bool finalFrame = false;
    auto EndAfterOneMoreFrame = [&] {
        finalFrame = true;
        engine.RequestQuit();
    };
    // One frame per call; false ends the run (a browser calls these itself, see FrameLoop.h).
    auto runFrame = [&]() -> bool {
        if (gStopSignal) {
            engine::Log::Info("Signal {} received: ending the run as a window's close does",
                              int(gStopSignal));
            gStopSignal = 0;
            EndAfterOneMoreFrame();
        }
        if (!finalFrame && (engine.quitRequested() || (options.frames && frame >= *options.frames)))
            return false;
        double seconds = engine::Engine::kDefaultFrameTime;
        const Clock::time_point now = Clock::now();
        if (frame > 0) frameTimes.Ended(std::chrono::duration<double>(now - frameStart).count());
        if (realTime && frame > 0) seconds = std::chrono::duration<double>(now - frameStart).count();
        frameStart = now;
        engine.RunFrame(seconds);
        firstScene.consentQuestion.AfterFrame();
#if defined(__EMSCRIPTEN__)
        engine::web::SendAnalytics();
#endif
        if (frame == 0 && window) phases.FirstFramePresented();
        if (frame == 0) {
            std::string error;
            if (!renderSystem.renderer().BuildDeferred(&error)) {
                status = Fail(error);
                return false;
            }
            // The glow's shaders (checked as text before the first scene) are built once the first frame is
            // out, before the first level frame needs them; a driver that refuses them ends the run as a
            // content fault does.
            if (std::vector<std::string> problems = BuildGlowShaders(renderSystem.renderer());
                !problems.empty()) {
                for (const std::string& p : problems)
                    std::fprintf(stderr, "brittle: content: %s\n", p.c_str());
                status = 2;
                return false;
            }
        }
        ++frame;
        engine::Store().Flush();  // changes the store could not write yet (a full disk, a lock)
        frameTimes.Worked(frame, std::chrono::duration<double>(Clock::now() - frameStart).count(),
                          ScenesManager::isFadeShown());
        if (finalFrame) {
            if (!renderSystem.screenshotError().empty()) status = Fail(renderSystem.screenshotError());
            return false;
        }
        if (bot) {
            // The bot thinks between frames, where a player's thinking costs the game nothing: its time is
            // left out of the next frame's length and of the game's clock (a level's first look took a
            // third of a second, which the next frame ran as sixteen physics steps at once).
            const Clock::time_point thinking = Clock::now();
            bot->AfterFrame();
            frameStart += Clock::now() - thinking;
            if (!bot->stalled().empty()) {
                status = Fail("--autoplay: " + bot->stalled());
                return false;
            }
            if (bot->finished()) {
                // The last frame is the one in which the run is asked to end: one more is drawn (and taken
                // by --screenshot without a frame number).
                EndAfterOneMoreFrame();
                return true;
            }
        }
        if (!renderSystem.screenshotError().empty()) {
            status = Fail(renderSystem.screenshotError());
            return false;
        }
        if (!languageSet) {
            Localizing::SetCurrentLanguage(options.language);
            languageSet = true;
        }
        return true;
    };
    engine::RunFrameLoop(runFrame, [&] { return realTime ? engine::Application::targetFrameRate : 0; });
    if (status == 0 && renderSystem.screenshotPending())
        status =
            Fail("the run ended at frame " + std::to_string(frame) + ", before the screenshot was taken");
    return status;
}

}  // namespace

int RunProgram(const Options& options) {
    StartupPhases phases;
    // Before SDL starts: it then leaves these handlers in place instead of setting its own.
    InstallStopSignals();
    engine::InputScript script;
    if (!CheckOptions(options, script) || !OpenContent(options)) return 2;
    const std::string dataDir = OpenDataFolder(options);
    if (dataDir.empty()) return 2;
    // Owned here in this order, so that each outlives what uses it: the store's worker and the window outlive
    // the engine (which owns the renderer), the store outlives the engine, the first scene's watchers end
    // before it.
    StoreOpening storeOpening;
    std::optional<Display> display;
    StoreClosing storeClosing;
    engine::Engine engine;
    const uint64_t seed =
        options.seed ? *options.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    if (!RegisterGameContent(seed)) return 2;
    phases.Reached("content checked");
    storeOpening.Start(dataDir);
    if (display = OpenDisplay(options, dataDir, phases); !display) return 2;
    Services services = StartServices(options, seed, script, *display, engine, phases);
    std::unique_ptr<engine::KeyValueStore> store = storeOpening.Finish();
    if (!store) return 2;
    phases.Reached("assets checked");
    InstallStore(options, dataDir, std::move(store));
    phases.Reached("store open");
    FirstScene firstScene(options);
    if (!firstScene.Build()) return 2;
    phases.Reached("first scene built");
    return RunFrames(options, engine, display->window.get(), services, firstScene, phases);
}

}  // namespace brittle

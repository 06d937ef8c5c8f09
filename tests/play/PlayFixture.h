#pragma once
// The whole game played by the autoplay bot, headless and in process: the first scene with its managers,
// the shipped content, real physics, the headless audio and haptics, the null renderer, scripted input
// (which the bot fills), the SQLite store in a temporary data folder, a recording analytics client and a
// fixed seed. Frames last the engine's default 1/60 s, as a headless run of the program.
//
// Play(levels) launches the game (the bot playing as a person when asPerson is set) and runs frames until
// the bot has reported that many decided levels (or stalled, or a frame limit passed); the bot's reports
// are kept, and every piece that breaks is recorded with its level, its frame since that level began and
// its position among the object's pieces.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "content/layouts/Scenes.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "game/level/WinPanel.h"
#include "platform/audio/AudioDevices.h"
#include "platform/physics/PhysicsSimulation.h"
#include "platform/services/Analytics.h"
#include "platform/store/SqliteStore.h"
#include "tests/game/HeadlessGame.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {

class PlayTest : public testing::Test {
protected:
    struct Break {
        int level;  // the bot's count of decided levels when it broke (0 for the first level)
        int frame;  // frames since that level's controller appeared
        int part;   // position among the object's parts
    };

    PlayTest() { Open(); }
    ~PlayTest() override { Close(); }

    // Everything a run needs, fresh: also what a second run in the same process starts from.
    void Open() {
        Close();  // a run still open ends first
        mRun = std::make_unique<HeadlessGame>("brittle-play-");
        dataDir = mRun->dataDir;
        analytics = mRun->analytics;
        mEngine = std::make_unique<engine::Engine>();
        input_ = &mRun->SetUpEngine(*mEngine, kSeed);
        reports.clear();
        breaks.clear();
        mLevel = {};
    }
    // The engine first, while the services it ran on are still there.
    void Close() {
        mEngine.reset();
        mRun.reset();
    }

    // Launches the game and lets the bot play until it has decided `levels` levels. Fails the test when
    // the bot stalls or the run takes longer than `frameLimit` frames.
    void Play(int64_t levels, std::set<LevelKind> loseOnceIn = {}, int frameLimit = 400 * 60) {
        AutoplayBot bot(*input_, levels);
        bot.LoseOnceIn(std::move(loseOnceIn));
        if (asPerson) bot.PlayAsPerson(kSeed);
        bot.onReport = [this](const AutoplayBot::Report& report) { reports.push_back(report); };
        ASSERT_TRUE(engine::SceneManager::LoadFirstScene(kFirstScene));
        for (int frame = 0; frame < frameLimit && !bot.finished(); ++frame) {
            mEngine->RunFrame(engine::Engine::kDefaultFrameTime);
            FollowBreaks();
            bot.AfterFrame();
            ASSERT_EQ(bot.stalled(), "");
        }
        ASSERT_TRUE(bot.finished()) << "the bot decided " << reports.size() << " of " << levels
                                    << " levels in " << frameLimit << " frames";
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) mEngine->RunFrame(engine::Engine::kDefaultFrameTime);
    }

    static constexpr uint64_t kSeed = 20241224;
    // Play as a person (AutoplayBot::PlayAsPerson), with the fixture's seed.
    bool asPerson = false;

    std::string dataDir;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::InputManager* input_ = nullptr;
    std::vector<AutoplayBot::Report> reports;
    std::vector<Break> breaks;

private:
    void FollowBreaks() {
        const engine::Ref<Level> level = Level::instance;
        if (!level || level == mLevel || !level->breakableObject) return;
        mLevel = level;
        const int decided = int(reports.size());
        const int begun = engine::Time::frameCount();
        const engine::Ref<BreakableObject> object = level->breakableObject;
        object->OnPartBreak.Add(object, [this, decided, begun, object](engine::Ref<BreakablePart> part) {
            int index = -1;
            for (size_t i = 0; i < object->parts.size(); ++i)
                if (object->parts[i] == part) index = int(i);
            breaks.push_back({decided, engine::Time::frameCount() - begun, index});
        });
    }

    std::unique_ptr<HeadlessGame> mRun;
    std::unique_ptr<engine::Engine> mEngine;
    engine::Ref<Level> mLevel;
};

}  // namespace brittle::test

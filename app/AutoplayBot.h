#pragma once
// AutoplayBot (--autoplay): plays the game as a person would, through the real input path. After every
// frame it looks at the level screen and, when it wants to tap, schedules a tap on the engine's scripted
// input for the next frame, as --input does: the level controller then sees an ordinary press, casts it
// through its camera and strikes what it meets. It aims by projecting unbroken pieces to screen points
// through the level camera (turned as far as it will have turned in the next frame) and keeps a point
// only when a tap there would strike what it wants, by the level's own rule (ChooseTapTarget), and is not
// on the interface.
//
//   kind      plays well                                        plays badly (loses)
//   Regular   taps any unbroken piece                           as well: a Regular level cannot be lost
//   Bomb      digs towards the bomb, strikes it once in sight   wastes its taps on fallen pieces, never
//                                                               the bomb
//   Time      after the countdown, taps any unbroken piece      taps nothing until the time is over
//   Chain     taps the blinking piece only                      taps a piece far from the blinking one
//   Fragile   taps unbroken pieces, never the gem               digs towards the gem and strikes it
//
// A tap every 0.2 s of game time (pieces struck fall out of the way meanwhile). When the level is decided
// it reports one line, waits a second of real time for the result panel and presses its button through
// the event system (a tap on the button's middle): next after a win, replay after a loss. It is done when
// it has reported the number of levels it was asked for.
//
// One JSON line per decided level, the level's number as the title shows it, the profile's coins after
// the result:
//   {"level":3,"kind":"Time","object":"ColumnAntique","result":"won","taps":14,"seconds":6,"coins":115}

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "game/core/LevelKind.h"
#include "platform/core/Engine.h"

namespace engine {
class InputManager;
}

namespace brittle {

class BreakablePart;
class Level;

class AutoplayBot {
public:
    struct Report {
        int32_t level = 0;
        LevelKind kind = LevelKind::Regular;
        std::string object;
        bool won = false;
        int32_t taps = 0;
        int32_t seconds = 0;
        int64_t coins = 0;
        std::string Json() const;
    };

    // levels: how many decided levels end the run (none: play on).
    AutoplayBot(engine::InputManager& input, std::optional<int64_t> levels);

    // Plays badly once in each of these kinds: the first level of each loses, its replay is played well.
    void LoseOnceIn(std::set<LevelKind> kinds) { mLoseOnce = std::move(kinds); }
    // Called with every report as it is made.
    std::function<void(const Report&)> onReport;

    // Looks at the frame that has just run and schedules the bot's taps for the next one.
    void AfterFrame();

    bool finished() const { return mLevels && mReported >= *mLevels; }
    // Set when a level made no progress for a minute of game time (nothing left that a tap can strike):
    // what the bot saw. The run should end with it.
    const std::string& stalled() const { return mStalled; }

    // Seconds of game time between the bot's taps.
    static constexpr float kTapInterval = 0.2f;

private:
    void Begin(const engine::Ref<Level>& level);
    void Decided();
    void Play();
    void PressResultButton();
    std::optional<engine::Vector2> ChooseTap();

    engine::InputManager& mInput;
    std::optional<int64_t> mLevels;
    std::set<LevelKind> mLoseOnce;
    int64_t mReported = 0;
    std::string mStalled;

    // The level being played.
    engine::Ref<Level> mLevel;
    int32_t mLevelNumber = 0;
    bool mBadly = false;
    bool mDecided = false;
    bool mWon = false;
    double mNextTap = 0;       // game time
    double mDecidedAt = 0;     // real time
    float mPressedAt = -1;    // real time; -1 before the button was pressed
    double mLastProgress = 0;  // game time of the last accepted tap or break
    int32_t mSeenTaps = 0, mSeenBroken = 0;
};

}  // namespace brittle

#pragma once
// AutoplayBot (--autoplay): plays the game as a person would, through the real input path. After every
// frame it looks at the level screen and, when it wants to tap, schedules a tap on the engine's scripted
// input for the next frame, as --input does: the level controller then sees an ordinary press, casts it
// through the picture on screen and strikes what it meets. It aims by projecting unbroken pieces to screen
// points through that picture (the level camera as the frame that has just run drew it) and keeps a point
// only when a tap there would strike what it wants, by the level's own rule (Level::ChooseTapAt, the
// assist included), and is not on the interface.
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
// As a person (--autoplay --human, PlayAsPerson): the bot taps only what a person could see. It looks at the
// frame just drawn (PersonsEye: a piece hidden behind others or off screen is not chosen), picks its point
// there, and taps it kReactionTime later, wherever the piece has gone by then, with its hand landing up to
// kHandSpread from the point (uniformly over a disc, from its own random numbers seeded by --seed), the
// finger down for kFingerDown; at most kPersonsTapsPerSecond taps a second. Which piece, and what it
// avoids, by kind: see PersonsEye.h. Result panels are pressed as the bot presses them.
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
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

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

    // Plays as a person, the hand's random numbers from `seed`. Millimetres on screen are the screen's
    // (Screen::pixelsPerInch: a phone's density, or 96 dpi times the window's pixel ratio on a computer).
    void PlayAsPerson(uint64_t seed);
    bool asPerson() const { return mAsPerson; }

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
    // As a person: seconds from the frame seen to the tap, the hand's spread in millimetres on screen, the
    // fastest tapping and how long a finger stays down (seconds).
    static constexpr float kReactionTime = 0.25f;
    static constexpr float kHandSpread = 2.0f;
    static constexpr float kPersonsTapsPerSecond = 3.0f;
    static constexpr float kFingerDown = 0.1f;

private:
    void Begin(const engine::Ref<Level>& level);
    void Decided();
    void Play();
    void PlayAsPerson();
    void PressResultButton();
    std::optional<engine::Vector2> ChooseTap();

    engine::InputManager& mInput;
    std::optional<int64_t> mLevels;
    std::set<LevelKind> mLoseOnce;
    int64_t mReported = 0;
    std::string mStalled;
    bool mAsPerson = false;
    engine::RandomGenerator mHand;

    // The level being played.
    engine::Ref<Level> mLevel;
    int32_t mLevelNumber = 0;
    bool mBadly = false;
    bool mDecided = false;
    bool mWon = false;
    double mNextTap = 0;       // game time
    double mDecidedAt = 0;     // real time
    float mPressedAt = -1;     // real time; -1 before the button was pressed
    double mLastProgress = 0;  // game time of the last accepted tap or break
    int32_t mSeenTaps = 0, mSeenBroken = 0;
    // As a person: the tap decided on a seen frame, due at a game time; when the next look may come; since
    // when nothing wanted was seen without risk (game time).
    std::optional<engine::Vector2> mAimed;
    float mAimedDue = 0;
    float mLastTap = -1;  // game time of the last tap, -1 before the first
    float mNextLook = 0;
    float mUnseenSince = 0;
};

}  // namespace brittle

// The level controller's rules, played headless through the real level screen with scripted taps: what
// a tap strikes, when each kind of level is won or lost, and that one frame is decided once.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/Bomb.h"
#include "game/level/StartDescription.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/level/LevelFixture.h"

namespace brittle {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// Checks the rules that decide a level, from the choice of a tap's target to the win or loss of
// each kind. A test loads a level with PlayLevel, then either taps through the scripted input or
// breaks parts directly with BreakNow, runs frames and reads Result. Direct breaks do not count as
// taps and are judged at the end of the next frame, which lets a test place a last break in an
// exact frame. Tests that play several cases load the first scene again after each one. The target
// choice is tested apart, on hand-made hits without a level.
class LevelRulesTest : public test::LevelPlayTest {};

// ---- what a tap strikes

TEST(TapTargetTest, TheNearestCandidateBeyondZeroIsStruckAndTheFirstOfATie) {
    // Declared first, so that the engine exists before the game objects are created and outlives
    // the references to their colliders.
    engine::Engine engine;
    auto make = [](const char* tag) {
        auto go = engine::GameObject::Create(tag);
        go->tag = tag;
        return go->AddComponent<engine::SphereCollider>().As<engine::Collider>();
    };
    const Ref<engine::Collider> part = make("BreakablePart"), other = make("BreakablePart"),
                                bomb = make("Bomb"), treasure = make("Treasure"), plain = make("Untagged");
    auto hit = [](Ref<engine::Collider> c, float distance) {
        engine::RaycastHit h;
        h.collider = c;
        h.distance = distance;
        return h;
    };
    struct Case {
        const char* name;
        // In the order handed to ChooseTapTarget, which is what settles a tie.
        std::vector<engine::RaycastHit> hits;
        LevelKind kind;
        bool completed;
        Ref<engine::Collider> struck;  // none: the tap is not accepted
    };
    // The tag decides whether a hit is a candidate at all, and only then does distance count. In
    // "nearest" the untagged collider at 0.5 is passed over and the part at 1.0 beats the bomb at
    // 1.5. A treasure is a candidate only in a Fragile level that is not yet decided; otherwise
    // the ray goes on to the part behind it, or to nothing.
    const Case cases[] = {
        {"nearest", {hit(plain, 0.5f), hit(part, 1.0f), hit(bomb, 1.5f)}, LevelKind::Regular, false, part},
        {"a tie goes to the first", {hit(bomb, 1.0f), hit(part, 1.0f)}, LevelKind::Bomb, false, bomb},
        {"a tie goes to the first (other order)",
         {hit(other, 1.0f), hit(bomb, 1.0f)},
         LevelKind::Bomb,
         false,
         other},
        {"inside a collider: not struck", {hit(part, 0.0f)}, LevelKind::Regular, false, {}},
        {"inside one, the next is struck",
         {hit(part, 0.0f), hit(other, 0.7f)},
         LevelKind::Regular,
         false,
         other},
        {"nothing but the sky", {}, LevelKind::Regular, false, {}},
        {"untagged only", {hit(plain, 0.4f)}, LevelKind::Regular, false, {}},
        {"the treasure in a Fragile level",
         {hit(treasure, 0.6f), hit(part, 0.9f)},
         LevelKind::Fragile,
         false,
         treasure},
        {"the treasure after the result",
         {hit(treasure, 0.6f), hit(part, 0.9f)},
         LevelKind::Fragile,
         true,
         part},
        {"the treasure elsewhere", {hit(treasure, 0.6f), hit(part, 0.9f)}, LevelKind::Regular, false, part},
        {"the treasure alone elsewhere", {hit(treasure, 0.6f)}, LevelKind::Chain, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto struck = ChooseTapTarget(c.hits, c.kind, c.completed);
        // An assertion rather than an expectation, so that a mismatch ends the test before the two
        // colliders are compared.
        ASSERT_EQ(struck.has_value(), bool(c.struck));
        if (struck) {
            EXPECT_EQ(struck->collider, c.struck);
        }
    }
}

// ---- Regular

TEST_F(LevelRulesTest, ARegularLevelIsWonInTheFrameItsLastPartBreaksAndNeverLost) {
    PlayLevel(LevelKind::Regular);
    EXPECT_TRUE(level->started);
    int completions = 0;
    level->OnComplete.Add([&completions] { ++completions; });
    int hits = 0;
    level->OnHit.Add([&hits, this] { hits = level->hitsCount; });

    ASSERT_TRUE(TapSomePart());
    EXPECT_EQ(level->hitsCount, 1);
    EXPECT_EQ(hits, 1) << "OnHit comes after the count";
    Frame(120);
    EXPECT_GT(Broken(), 0);
    EXPECT_FALSE(level->completed) << "parts left, two seconds on: a Regular level is never lost";

    std::vector<Ref<BreakablePart>> rest = Unbroken();
    const Ref<BreakablePart> last = TakeStandingPart(rest);
    BreakNow(rest);
    Frame(2);
    EXPECT_FALSE(level->completed);
    BreakNow({last});
    Frame();
    EXPECT_TRUE(level->completed) << "decided at the end of the frame of the last break";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Result(), "won");
}

// Nothing is broken directly here: each break comes from a tap, so the aiming, the hit areas and
// the final decision must work together to empty the object.
TEST_F(LevelRulesTest, PlayedThroughWithTapsTheLevelIsWon) {
    PlayLevel(LevelKind::Regular);
    // The bound ends the loop if the level cannot be finished. A round that finds no target and
    // only waits uses up one of the 60 as well.
    for (int taps = 0; taps < 60 && !level->completed; ++taps) {
        if (!TapSomePart()) Frame(30);  // the rest is hidden behind falling pieces for a moment
        // A tap's pieces break in later physics frames, so the next search for unbroken parts must
        // wait for them.
        Frame(6);
    }
    EXPECT_TRUE(level->completed);
    EXPECT_EQ(Broken(), int(object->parts.size()));
    EXPECT_TRUE(Heard("win"));
}

// ---- Bomb

TEST_F(LevelRulesTest, ABombLevelOfThreeTapsIsWonByTheBombOnAnyOfThemAndLostByAThirdTapOnAPart) {
    // taps on parts before the bomb, then the bomb (or a part for the last tap) -> won?
    struct Case {
        int partTaps;
        bool bombLast;
        bool won;
    };
    // The limit is three taps. The third row puts the bomb on the last one, which still wins; the
    // fourth spends the last one on a part, which loses. The first two rows win with taps to
    // spare.
    const Case cases[] = {{0, true, true}, {1, true, true}, {2, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.partTaps << " taps on parts, then " << (c.bombLast ? "the bomb" : "a part"));
        PlayLevel(LevelKind::Bomb, [](LevelInfo& info) { info.hitsCount = 3; });
        ASSERT_TRUE(level->treasure->bomb);
        const Ref<Bomb> bomb = level->treasure->bomb;
        EXPECT_NEAR(glm::length(bomb->transform().position() - object->bombPoint->position()), 0, 1e-4f)
            << "the bomb sits at the object's bomb point";
        // Done before the part taps, so that the bomb can be reached in each case and these breaks
        // stay out of the tap count.
        ASSERT_TRUE(ClearWayTo(bomb->gameObject(), bomb->transform().position(), 0.03f));
        EXPECT_FALSE(level->completed) << "breaks without taps decide nothing";
        for (int i = 0; i < c.partTaps; ++i) {
            ASSERT_TRUE(TapSomePart());
            // Gives the tap's pieces time to break and the level time to judge them, so an early
            // decision would be seen below.
            Frame(3);
            EXPECT_FALSE(level->completed);
        }
        if (c.bombLast) {
            // Aimed afresh, because the taps on parts have set pieces moving since the way was
            // cleared.
            auto point = PointOn(bomb->gameObject(), bomb->transform().position(), Vector3(0.03f));
            ASSERT_TRUE(point);
            TapAt(*point);
            EXPECT_EQ(Broken(), int(object->parts.size())) << "the bomb breaks every part within the tap";
            EXPECT_FALSE(bomb) << "the bomb went off";
        } else {
            ASSERT_TRUE(TapSomePart());
        }
        // Only taps are counted, not the breaks of ClearWayTo: two part taps and the bomb make 3.
        EXPECT_EQ(level->hitsCount, c.partTaps + 1);
        EXPECT_TRUE(level->completed) << "decided at the end of the tap's frame";
        EXPECT_EQ(Result(), c.won ? "won" : "lost");
        Frame(3);
        if (!c.won) {
            EXPECT_GT(Broken(), 0) << "the last tap's pieces broke a frame later, too late";
        }
        engine::SceneManager::LoadFirstScene(kFirstScene);  // a fresh launch for the next case
        Frame();
    }
}

// Sound and vibration are compared for two taps of one level. The limit of three leaves the level
// open after the tap on a part, so no result effect mixes with that tap's own.
TEST_F(LevelRulesTest, APartsTapPeeksTheBombsTapExplodesAndTheWinPops) {
    PlayLevel(LevelKind::Bomb, [](LevelInfo& info) { info.hitsCount = 3; });
    const Ref<Bomb> bomb = level->treasure->bomb;
    ASSERT_TRUE(ClearWayTo(bomb->gameObject(), bomb->transform().position(), 0.03f));
    auto pulses = [] {
        std::vector<double> lengths;  // each pulse's length, milliseconds
        const auto& events = haptics().Events();
        // Events come in pairs, the start and the end of a pulse, hence the step of two. Testing i
        // + 1 leaves out an end that is not there and gives an empty list when nothing was felt.
        for (size_t i = 0; i + 1 < events.size(); i += 2)
            lengths.push_back(events[i + 1].timeMs - events[i].timeMs);
        return lengths;
    };
    // Forgets what launching the level and clearing the way left behind, so that the checks see
    // the tap alone.
    haptics().Clear();
    ForgetHeard();
    ASSERT_TRUE(TapSomePart());
    Frame(4);
    EXPECT_TRUE(Heard(object->hitSound)) << object->hitSound;
    EXPECT_EQ(pulses(), std::vector<double>{50}) << haptics().Describe();

    // Only the pulses are cleared. The sounds heard keep adding up, which does no harm as the next
    // checks look for other names.
    haptics().Clear();
    TapAt(*PointOn(bomb->gameObject(), bomb->transform().position(), Vector3(0.03f)));
    Frame(4);
    EXPECT_EQ(Result(), "won");
    EXPECT_TRUE(Heard("explosion"));
    EXPECT_TRUE(Heard("win"));
    EXPECT_EQ(pulses(), std::vector<double>{100})
        << "no peek for the bomb, the pop of the win: " << haptics().Describe();
}

// ---- Time

TEST_F(LevelRulesTest, ATimeLevelIgnoresTapsInTheCountdownAndCountsItsLimitFromItsEnd) {
    PlayLevel(LevelKind::Time, [](LevelInfo& info) { info.time = 10; });
    EXPECT_FALSE(level->started);
    int starts = 0;
    level->OnStart.Add([&starts] { ++starts; });
    // The assertion proves that the tap was aimed at a part that could be struck. The zero count
    // below is therefore due to the countdown and not to a miss.
    ASSERT_TRUE(TapSomePart());
    Frame(3);
    EXPECT_EQ(level->hitsCount, 0) << "no tap before the countdown ends";
    EXPECT_EQ(Broken(), 0);

    ASSERT_GT(FramesUntil([this] { return level->started; }), 0);
    EXPECT_EQ(starts, 1);
    // The opening time is taken one frame before the level's first, which adds 1/64 s: 3.515625 s
    // in all. Both terms are exact in binary.
    EXPECT_FLOAT_EQ(level->startTime - openedAt, float(kFrame) + 3.5f)
        << "3.5 s after the level's first frame";
    EXPECT_TRUE(level->startDescription == nullptr || level->startDescription->isHidden());
    ASSERT_TRUE(TapSomePart());
    EXPECT_EQ(level->hitsCount, 1);

    // Exactly 10 s: not lost.
    Frame(int((10.0 - Elapsed()) * 64.0 + 0.5));
    // Adding 0.5 before the cast rounds to the nearest frame. After one frame of play, 9.984375 s
    // are left, which makes 639 frames.
    EXPECT_FLOAT_EQ(Elapsed(), 10.0f);
    EXPECT_FALSE(level->completed) << "elapsed exactly at the limit";
    // This frame brings the elapsed time to 10.015625 s, the first value greater than the limit.
    Frame();
    EXPECT_TRUE(level->completed) << "the first frame past the limit with parts left";
    EXPECT_EQ(Result(), "lost");
    Frame(3);
    EXPECT_TRUE(Heard("fail"));
}

TEST_F(LevelRulesTest, ATimeLevelWonAtExactlyItsLimitAndLostWhenTheLastPartBreaksAsTimeRunsOut) {
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "the last part breaks in the first frame past the limit"
                          : "at exactly the limit");
        PlayLevel(LevelKind::Time, [](LevelInfo& info) { info.time = 10; });
        ASSERT_GT(FramesUntil([this] { return level->started; }), 0);
        std::vector<Ref<BreakablePart>> rest = Unbroken();
        const Ref<BreakablePart> last = TakeStandingPart(rest);
        BreakNow(rest);
        // The check of a break made now runs at the end of the next frame.
        const float breakAt = late ? 10.0f : 10.0f - float(kFrame);
        Frame(int((breakAt - Elapsed()) * 64.0 + 0.5));
        ASSERT_FLOAT_EQ(Elapsed(), breakAt);
        EXPECT_FALSE(level->completed);
        BreakNow({last});
        Frame();
        EXPECT_TRUE(level->completed);
        EXPECT_EQ(Result(), late ? "lost" : "won") << "over the limit the level is lost, all parts or not";
        engine::SceneManager::LoadFirstScene(kFirstScene);
        Frame();
    }
}

// ---- Chain

TEST_F(LevelRulesTest, AChainLevelMovesTheBlinkOnAndIsWonByItsLastChainPart) {
    PlayLevel(LevelKind::Chain);
    // With a single chain part the first break would win at once, and there would be no blink to
    // move on.
    ASSERT_GE(object->chainParts.size(), 2u);
    EXPECT_TRUE(level->started);
    ASSERT_TRUE(object->chainPart);
    const Ref<BreakablePart> first = object->chainParts[0];
    EXPECT_EQ(object->chainPart, first);

    // The blinking part, with other parts in the same frame: one decision, the blink moves on once.
    std::vector<Ref<BreakablePart>> together = {first};
    // Adds three parts from outside the chain to the blinking one. Broken alone, such a part loses
    // the level; in the same frame as the blinking part it must not.
    for (const auto& part : Unbroken())
        if (together.size() < 4 &&
            std::find(object->chainParts.begin(), object->chainParts.end(), part) == object->chainParts.end())
            together.push_back(part);
    BreakNow(together);
    Frame(2);
    EXPECT_FALSE(level->completed);
    EXPECT_EQ(object->chainPart, object->chainParts[1]) << "one evaluation: the blink moved on once";
    Frame(2);
    EXPECT_TRUE(Heard("success"));

    // The chain parts left, the blinking one each time, by taps where they can be struck (a tap may
    // take the next chain parts with it).
    for (int round = 0; round < 20 && !level->completed; ++round) {
        // A copy, because object->chainPart moves on to another part once this one is broken.
        const Ref<BreakablePart> current = object->chainPart;
        ASSERT_TRUE(current);
        if (!TapPart(current)) BreakNow({current});  // hidden from this side: broken as a hit area would
        // A tapped part breaks a little after its tap, so up to 10 frames are allowed. A part
        // broken directly passes after the first.
        ASSERT_GT(FramesUntil([&] { return current->broken(); }, 10), 0);
        // One more frame lets the level judge the break before the result is read.
        Frame();
        ASSERT_NE(Result(), "lost");
    }
    EXPECT_TRUE(level->completed);
    EXPECT_EQ(Result(), "won");
    EXPECT_EQ(Broken(), int(object->parts.size())) << "the rest flew off";
}

// The counterpart of the test above: the same kind of break, but without the blinking part in its
// frame.
TEST_F(LevelRulesTest, AChainLevelIsLostByBreakingAnotherPartFirst) {
    PlayLevel(LevelKind::Chain);
    Ref<BreakablePart> other;
    for (const auto& part : Unbroken())
        if (std::find(object->chainParts.begin(), object->chainParts.end(), part) == object->chainParts.end())
            other = part;
    // Fails if the object consists of chain parts only, since the rule could not be tried on it.
    ASSERT_TRUE(other);
    BreakNow({other});
    Frame();
    EXPECT_TRUE(level->completed) << "another part before the blinking one";
    EXPECT_EQ(Result(), "lost");
}

// Covers the short time before a chain part is chosen, when there is no right part to break. A
// break made then must not be held against the player once the chain starts.
TEST_F(LevelRulesTest, APartBrokenInAChainLevelBeforeTheChainStartsIsUndecided) {
    PlayLevel(LevelKind::Chain);
    // The level screen once more, and a break in its first frame.
    OpenLevelScene();
    // Reload would not do here: it waits for the fade to end, and by then the chain part is
    // chosen.
    Frame();
    // The fixture still refers to the level that PlayLevel opened. OpenLevelScene does not update
    // these two, so they are set by hand.
    level = Level::instance;
    object = level->breakableObject;
    ASSERT_TRUE(object);
    ASSERT_FALSE(object->chainPart) << "the first chain part is chosen two frames in";
    Ref<BreakablePart> other;
    for (const auto& part : object->parts)
        if (std::find(object->chainParts.begin(), object->chainParts.end(), part) == object->chainParts.end())
            other = part;
    BreakNow({other});
    // Long enough for the chain to start and for the early break to be judged, so the level
    // staying open is a decision and not a delay.
    Frame(3);
    EXPECT_TRUE(object->chainPart);
    EXPECT_FALSE(level->completed);
}

// ---- Fragile

TEST_F(LevelRulesTest, AFragileLevelIsLostByStrikingItsTreasureAndWonWhenTheLastPartBreaksInThatFrame) {
    for (bool lastPartToo : {false, true}) {
        SCOPED_TRACE(lastPartToo ? "the last part breaks in the frame of the strike" : "parts left");
        PlayLevel(LevelKind::Fragile);
        // Kept apart from the collider: the model tells whether the gem is broken, while the tap
        // has to strike the collider's own object, which may be a child.
        const Ref<TreasureModel> gem = level->treasure->model;
        ASSERT_TRUE(gem) << "the level's shattering gem";
        Frame(2);
        Ref<engine::Collider> collider = gem->GetComponentInChildren<engine::Collider>();
        ASSERT_TRUE(collider);
        ASSERT_TRUE(collider->CompareTag("Treasure"));
        const Vector3 at = collider->transform().position();
        ASSERT_TRUE(ClearWayTo(collider->gameObject(), at, 0.02f));
        auto point = PointOn(collider->gameObject(), at, Vector3(0.02f));
        ASSERT_TRUE(point);
        // The point is found before the parts break, and no frame runs in between. The strike and
        // the last break are thus judged together at the end of the tap's frame, where having no
        // parts left outweighs the struck treasure.
        if (lastPartToo) BreakNow(Unbroken());
        TapAt(*point);
        EXPECT_TRUE(gem->broken);
        EXPECT_EQ(level->hitsCount, 1);
        EXPECT_TRUE(level->completed);
        EXPECT_EQ(Result(), lastPartToo ? "won" : "lost");
        // Decided: the treasure is no target any more; the tap passes through it.
        const int taps = level->hitsCount;
        // Either nothing is struck now or something behind the treasure is, so only the treasure
        // itself is ruled out.
        if (auto struck = StruckAt(*point)) {
            EXPECT_NE(&struck->collider->gameObject(), &collider->gameObject());
        }
        TapAt(*point);
        // The count may grow by one if the tap goes through to a part, or stay as it was if it
        // meets nothing.
        EXPECT_LE(level->hitsCount, taps + 1);
        engine::SceneManager::LoadFirstScene(kFirstScene);
        Frame();
    }
}

// ---- pieces left hanging

bool Touches(const Ref<BreakablePart>& a, const Ref<BreakablePart>& b) {
    return std::find(a->neighbours.begin(), a->neighbours.end(), b) != a->neighbours.end();
}

// In every kind a piece that loses its last hold falls and counts as broken, and decides nothing by itself:
// a Bomb level's taps are the taps made (none here), a Fragile level's gem stays whole where it is, a Time
// level's clock runs on.
TEST_F(LevelRulesTest, AHangingPieceFallsAndCountsAsBrokenInEveryKind) {
    for (LevelKind kind : {LevelKind::Regular, LevelKind::Bomb, LevelKind::Time, LevelKind::Fragile}) {
        SCOPED_TRACE(LevelKindName(kind));
        PlayLevel(kind, [](LevelInfo& info) { info.time = 60; });
        ASSERT_GT(FramesUntil([this] { return level->started; }), 0);
        ASSERT_TRUE(object->contactGraph);
        std::vector<Ref<BreakablePart>> rest = Unbroken();
        // The highest piece, and a piece on the ground that does not touch it.
        Ref<BreakablePart> high = rest.front();
        for (const auto& part : rest)
            if (part->transform().position().y > high->transform().position().y) high = part;
        ASSERT_FALSE(high->onGround);
        Ref<BreakablePart> last;
        for (const auto& part : rest)
            if (part->onGround && !Touches(part, high)) last = part;
        ASSERT_TRUE(last);
        std::erase(rest, high);
        std::erase(rest, last);
        const float highAt = high->transform().position().y;
        int reported = 0;
        object->OnPartBreak.Add([&reported](Ref<BreakablePart>) { ++reported; });

        BreakNow(rest);
        EXPECT_TRUE(high->broken()) << "nothing holds it up";
        EXPECT_FALSE(last->broken()) << "it stands on the ground";
        EXPECT_EQ(reported, int(rest.size()) + 1) << "the fall is reported like a break";
        Frame(30);
        EXPECT_LT(high->transform().position().y, highAt - 0.1f) << "it fell";
        EXPECT_FALSE(level->completed) << "a piece is left";
        EXPECT_EQ(level->hitsCount, 0);
        if (kind == LevelKind::Fragile) {
            EXPECT_FALSE(level->treasure->model->broken) << "the gem stays whole";
        }
        BreakNow({last});
        Frame();
        EXPECT_EQ(Result(), "won");
        engine::SceneManager::LoadFirstScene(kFirstScene);
        Frame();
    }
}

// A Chain level: the blinking piece that falls because its last hold broke counts as broken in its turn
// (the blink moves on); a later chain piece that falls is skipped when its turn comes, as a chain piece
// broken early by a tap is.
TEST_F(LevelRulesTest, AChainPieceThatFallsIsBrokenInItsTurnOrSkipped) {
    PlayLevel(LevelKind::Chain);
    ASSERT_GE(object->chainParts.size(), 4u);
    const Ref<BreakablePart> first = object->chainParts[0];
    ASSERT_EQ(object->chainPart, first);
    ASSERT_FALSE(first->onGround);
    // What holds the first up goes (none of it a chain piece): the first falls with it.
    std::vector<Ref<BreakablePart>> holds;
    for (const auto& part : first->neighbours)
        if (std::find(object->chainParts.begin(), object->chainParts.end(), part) == object->chainParts.end())
            holds.push_back(part);
    ASSERT_EQ(holds.size(), first->neighbours.size()) << "the first chain piece touches another";
    BreakNow(holds);
    EXPECT_TRUE(first->broken());
    Frame(2);
    EXPECT_FALSE(level->completed) << "not lost: the blinking piece went down with its hold";
    ASSERT_TRUE(object->chainPart);
    EXPECT_NE(object->chainPart, first);

    // The blinking piece, and in the same frame the hold of a later chain piece: that one falls too, and
    // its turn is skipped.
    const Ref<BreakablePart> current = object->chainPart;
    Ref<BreakablePart> later;
    for (const auto& part : object->chainParts)
        if (part != current && !part->broken() && !part->onGround && !Touches(part, current)) later = part;
    ASSERT_TRUE(later);
    std::vector<Ref<BreakablePart>> together = {current};
    for (const auto& part : later->neighbours)
        if (!part->broken()) together.push_back(part);
    BreakNow(together);
    EXPECT_TRUE(later->broken());
    Frame(2);
    EXPECT_NE(Result(), "lost");
    if (!level->completed) {
        ASSERT_TRUE(object->chainPart);
        EXPECT_FALSE(object->chainPart->broken());
        EXPECT_NE(object->chainPart, later);
    }
}

}  // namespace
}  // namespace brittle

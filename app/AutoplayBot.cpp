#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/PersonsEye.h"
#include "content/layouts/LevelTemplates.h"
#include "game/level/Bomb.h"
#include "game/level/BreakableObject.h"
#include "game/level/BreakablePart.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/TapTarget.h"
#include "game/level/Treasure.h"
#include "game/level/TreasureModel.h"
#include "game/profile/Profile.h"
#include "platform/input/InputManager.h"
#include "platform/json/Json.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/screen/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHits.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGeometry.h"

namespace brittle {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// Real seconds the bot looks at a result panel before pressing its button.
constexpr float kPanelLook = 1.0f;
// Real seconds after a press with the level still on screen before the bot presses again.
constexpr float kPressAgain = 3.0f;
// Unbroken pieces, nearest the camera first, that the bot tries to aim at for one tap.
constexpr int kPiecesTried = 16;
// Game seconds the bot waits before aiming again when it found nothing to tap.
constexpr float kRetryInterval = 0.05f;
// Game seconds without an accepted tap or a break before the bot gives up on a level.
constexpr float kStallSeconds = 60.0f;

// Aiming through the level camera by the level's own rule for what a tap strikes.
class Aim {
public:
    // The tap the bot schedules now is cast in the next frame through the picture on screen then: the one
    // the frame that has just run drew.
    explicit Aim(const Ref<Level>& level) : mLevel(level), mView(level->levelCamera->drawnView()) {}

    // A point on screen and how far from the camera the point of the world under it lies, in units.
    struct Sight {
        Vector2 point;
        float depth = 0;
    };

    // What a tap at a screen point would strike; none off screen, on the interface, at nothing, or when a
    // falling piece is about to cross the way to the aimed depth (`why`, when given, then says which).
    std::optional<engine::RaycastHit> Struck(const Sight& sight, std::string* why = nullptr) const {
        auto none = [why](const char* reason) -> std::optional<engine::RaycastHit> {
            if (why) *why = reason;
            return std::nullopt;
        };
        const Vector2 point = sight.point;
        if (point.x < 1 || point.y < 1 || point.x > float(engine::Screen::width()) - 1 ||
            point.y > float(engine::Screen::height()) - 1)
            return none("off screen");
        const engine::Ray ray = mView.ScreenPointToRay(point);
        if (FallingAcross(ray, sight.depth)) return none("a falling piece across");  // cheap: before the cast
        const std::optional<TapStrike> strike = mLevel->ChooseTapAt(mView, point);
        if (!strike || !strike->hit.collider) return none("nothing within reach");
        const std::optional<engine::RaycastHit> struck = strike->hit;
        if (FallingAcross(ray, struck->distance)) return none("a falling piece across");
        // Last, as it walks the whole interface: a press there would be the interface's, not the field's.
        if (auto events = engine::ui::EventSystem::current();
            events && events->IsPointerOverGameObject(point))
            return none("under the interface");
        return struck;
    }

    // Whether a falling piece is about to cross the ray before it reaches `distance`: by the time the tap is
    // cast (the next frame's physics has run) it could be what the tap strikes instead.
    bool FallingAcross(const engine::Ray& ray, float distance) const {
        const Vector3 direction = glm::normalize(ray.direction);
        for (const auto& part : mLevel->breakableObject->parts) {
            if (!part || !part->broken()) continue;
            auto body = part->GetComponent<engine::Rigidbody>();
            auto renderer = part->GetComponent<engine::MeshRenderer>();
            if (!body || !renderer) continue;
            const float speed = glm::length(body->velocity());
            if (speed < 0.05f) continue;
            const engine::Bounds b = renderer->bounds();
            const Vector3 c = b.Center();
            const float along = glm::dot(c - ray.origin, direction);
            const float reach = glm::length(b.Extents()) + speed * 3 * engine::Time::fixedDeltaTime() + 0.02f;
            if (along < 0 || along > distance + reach) continue;
            if (glm::length(ray.origin + direction * along - c) < reach) return true;
        }
        return false;
    }

    // Screen points over a world box: its middle, then towards its sides.
    std::vector<Sight> PointsOver(Vector3 center, Vector3 extents) const {
        std::vector<Sight> points;
        const Vector3 eye = mView.camera.position;
        const Vector3 offsets[] = {Vector3(0),           Vector3(0.45f, 0, 0),  Vector3(-0.45f, 0, 0),
                                   Vector3(0, 0.45f, 0), Vector3(0, -0.45f, 0), Vector3(0, 0, 0.45f),
                                   Vector3(0, 0, -0.45f)};
        for (const Vector3& offset : offsets) {
            const Vector3 world = center + extents * offset;
            const Vector3 s = mView.WorldToScreenPoint(world);
            if (s.z > 0) points.push_back({Vector2(s.x, s.y), glm::length(world - eye)});
        }
        return points;
    }
    std::vector<Sight> PointsOver(const engine::GameObject& object) const {
        auto renderer = object.GetComponent<engine::MeshRenderer>();
        if (!renderer) return PointsOver(object.transform().position(), Vector3(0.02f));
        const engine::Bounds b = renderer->bounds();
        return PointsOver(b.Center(), b.Extents());
    }

    // The unbroken piece of the level's object a tap would strike, or none.
    Ref<BreakablePart> UnbrokenPiece(const engine::RaycastHit& hit) const {
        if (!hit.collider->CompareTag("BreakablePart")) return {};
        auto part = hit.collider->GetComponent<BreakablePart>();
        return part && !part->broken() ? part : Ref<BreakablePart>();
    }

    // A point whose tap strikes this very object (a piece, the bomb, the gem).
    std::optional<Vector2> At(const engine::GameObject& target) const {
        for (const Sight& p : PointsOver(target))
            if (auto s = Struck(p); s && &s->collider->gameObject() == &target) return p.point;
        return std::nullopt;
    }

    // A point whose tap strikes some unbroken piece, trying the pieces nearest the camera first;
    // `away` (when set) keeps the piece at least that far from a world point.
    std::optional<Vector2> AnyPiece(std::optional<std::pair<Vector3, float>> away = std::nullopt) const {
        const Vector3 eye = mView.camera.position;
        std::vector<Ref<BreakablePart>> pieces;
        for (const auto& part : mLevel->breakableObject->parts)
            if (part && !part->broken()) pieces.push_back(part);
        std::sort(pieces.begin(), pieces.end(), [&](const auto& a, const auto& b) {
            return glm::length(a->transform().position() - eye) <
                   glm::length(b->transform().position() - eye);
        });
        auto wanted = [&](const Ref<BreakablePart>& part) {
            return !away || glm::length(part->transform().position() - away->first) >= away->second;
        };
        int tried = 0;
        for (const auto& piece : pieces) {
            if (!wanted(piece)) continue;
            // The nearest few are enough: a piece further back is behind them.
            if (++tried > kPiecesTried) break;
            for (const Sight& p : PointsOver(piece->gameObject())) {
                auto s = Struck(p);
                if (!s) continue;
                auto part = UnbrokenPiece(*s);
                if (part && wanted(part)) return p.point;
            }
        }
        // Hidden behind fallen pieces (the view holds still while the bot taps, so pieces fall in front of
        // what is left): a blow on a fallen piece close enough in front of one reaches it.
        tried = 0;
        for (const auto& piece : pieces) {
            if (!wanted(piece)) continue;
            if (++tried > kPiecesTried) break;
            auto renderer = piece->GetComponent<engine::MeshRenderer>();
            if (!renderer) continue;
            const engine::Bounds b = renderer->bounds();
            for (const Sight& p : PointsOver(piece->gameObject())) {
                auto s = Struck(p);
                if (!s || UnbrokenPiece(*s)) continue;
                const Vector3 nearest = glm::clamp(s->point, b.min, b.max);
                if (glm::length(nearest - s->point) < kHitAreaRadius * 0.6f) return p.point;
            }
        }
        return std::nullopt;
    }

    // Towards a target inside the object: a point that strikes it when it is in sight, otherwise one
    // that strikes the unbroken piece in front of it.
    std::optional<Vector2> DigTo(const engine::GameObject& target, const std::string& tag) const {
        std::optional<Vector2> dig;
        for (const Sight& p : PointsOver(target)) {
            auto s = Struck(p);
            if (!s) continue;
            if (&s->collider->gameObject() == &target || s->collider->CompareTag(tag)) return p.point;
            if (!dig && UnbrokenPiece(*s)) dig = p.point;
        }
        return dig;
    }

    // Why no tap strikes this piece: what each aimed point meets instead, each answer once.
    std::string WhyNot(const BreakablePart& piece) const {
        std::vector<std::string> reasons;
        for (const Sight& p : PointsOver(piece.gameObject())) {
            std::string reason;
            if (auto s = Struck(p, &reason)) {
                const engine::GameObject& hit = s->collider->gameObject();
                auto part = hit.GetComponent<BreakablePart>();
                reason = &hit == &piece.gameObject()
                             ? "struck"
                             : (part && part->broken() ? "fallen " : "") + hit.name + " in front";
            }
            if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
        }
        if (reasons.empty()) return "behind the camera";
        std::string text;
        for (const auto& r : reasons) text += (text.empty() ? "" : ", ") + r;
        return text;
    }

    // A point that strikes a fallen piece (a tap that breaks nothing new), or none.
    std::optional<Vector2> FallenPiece() const {
        for (const auto& part : mLevel->breakableObject->parts) {
            if (!part || !part->broken() || part->transform().position().y > 0.15f) continue;
            for (const Sight& p : PointsOver(part->gameObject())) {
                auto s = Struck(p);
                if (!s || &s->collider->gameObject() != &part->gameObject()) continue;
                // Far enough from every unbroken piece that the blow cannot reach one.
                bool clear = true;
                for (const auto& other : mLevel->breakableObject->parts)
                    if (other && !other->broken() &&
                        glm::length(other->transform().position() - s->point) < 0.45f)
                        clear = false;
                if (clear) return p.point;
            }
        }
        return std::nullopt;
    }

private:
    Ref<Level> mLevel;
    engine::CameraView mView;
};

// The descendant of root named name, or none.
Ref<engine::GameObject> FindNamed(const engine::GameObject& root, std::string_view name) {
    for (const auto& t : root.GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name == name) return Ref<engine::GameObject>(t->gameObject());
    return {};
}

int32_t BrokenCount(const BreakableObject& object) {
    int32_t n = 0;
    for (const auto& part : object.parts) n += part && part->broken() ? 1 : 0;
    return n;
}

}  // namespace

std::string AutoplayBot::Report::Json() const {
    std::string line = "{\"level\":";
    engine::json::AppendInt(line, level);
    line += ",\"kind\":";
    engine::json::AppendQuoted(line, LevelKindName(kind));
    line += ",\"object\":";
    engine::json::AppendQuoted(line, object);
    line += won ? ",\"result\":\"won\"" : ",\"result\":\"lost\"";
    line += ",\"taps\":";
    engine::json::AppendInt(line, taps);
    line += ",\"seconds\":";
    engine::json::AppendInt(line, seconds);
    line += ",\"coins\":";
    engine::json::AppendInt(line, coins);
    return line + "}";
}

AutoplayBot::AutoplayBot(engine::InputManager& input, std::optional<int64_t> levels)
    : mInput(input), mLevels(levels) {}

void AutoplayBot::PlayAsPerson(uint64_t seed) {
    mAsPerson = true;
    mHand.Seed(seed);
}

void AutoplayBot::AfterFrame() {
    if (finished() || !mStalled.empty()) return;
    const Ref<Level> level = Level::instance;
    if (!level || !level->breakableObject || !level->levelCamera || !Profile::currentLevel) return;
    if (level != mLevel) Begin(level);
    if (!mDecided) {
        if (level->completed) return Decided();
        if (level->started) Play();
        return;
    }
    PressResultButton();
}

void AutoplayBot::Begin(const Ref<Level>& level) {
    mLevel = level;
    // The number the title shows (the order has not moved on yet: it moves at a win).
    mLevelNumber = level->LevelNumber();
    const LevelKind kind = Profile::currentLevel->info.kind;
    mBadly = RulesOf(kind).CanBeLost() && mLoseOnce.count(kind) > 0;
    mDecided = false;
    mWon = false;
    mNextTap = engine::Time::timeAsDouble();
    mPressedAt = -1;
    mLastProgress = engine::Time::timeAsDouble();
    mSeenTaps = 0;
    mSeenBroken = 0;
    mAimed.reset();
    mNextLook = engine::Time::time();
    mLastTap = -1;
    mUnseenSince = engine::Time::time();
}

void AutoplayBot::Decided() {
    mDecided = true;
    mWon = mLevel->winPanel && mLevel->winPanel->activeSelf();
    mDecidedAt = engine::Time::unscaledTimeAsDouble();
    const LevelInfo& info = Profile::currentLevel->info;
    if (!mWon && mBadly) mLoseOnce.erase(info.kind);
    Report report;
    report.level = mLevelNumber;
    report.kind = info.kind;
    report.object = info.objectId;
    report.won = mWon;
    report.taps = mLevel->hitsCount;
    report.seconds = int32_t(engine::Time::timeAsDouble() - mLevel->startTime);  // as the level counts it
    report.coins = Profile::coins();
    ++mReported;
    if (onReport) onReport(report);
}

void AutoplayBot::Play() {
    const double now = engine::Time::timeAsDouble();
    const int32_t broken = BrokenCount(*mLevel->breakableObject);
    if (broken != mSeenBroken || mLevel->hitsCount != mSeenTaps) {
        mSeenBroken = broken;
        mSeenTaps = mLevel->hitsCount;
        mLastProgress = now;
    }
    // A Time level played badly waits for its limit; everything else must keep going.
    const bool waiting = mBadly && RulesOf(Profile::currentLevel->info.kind).hasTimeLimit;
    if (!waiting && now - mLastProgress > kStallSeconds) {
        mStalled = "level " + std::to_string(mLevelNumber) + " (" + Profile::currentLevel->info.objectId +
                   ", " + std::string(LevelKindName(Profile::currentLevel->info.kind)) +
                   "): nothing a tap could strike for " + std::to_string(int(kStallSeconds)) + " s, " +
                   std::to_string(mSeenBroken) + " of " +
                   std::to_string(mLevel->breakableObject->parts.size()) + " pieces broken";
        // What stands in the way, for the few pieces left.
        const Aim aim(mLevel);
        int named = 0;
        for (const auto& part : mLevel->breakableObject->parts) {
            if (!part || part->broken()) continue;
            if (++named > 3) break;
            const Vector3 at = part->transform().position();
            char where[64];
            std::snprintf(where, sizeof where, " at (%.2f, %.2f, %.2f): ", at.x, at.y, at.z);
            mStalled += "; " + part->gameObject().name + where + aim.WhyNot(*part);
        }
        return;
    }
    if (mAsPerson) return PlayAsPerson();
    if (now < mNextTap || mInput.pendingActions() > 0) return;
    if (std::optional<Vector2> point = ChooseTap()) {
        mInput.Tap(engine::Time::frameCount() + 1, *point);
        mNextTap = now + kTapInterval;
    } else {
        mNextTap = now + kRetryInterval;
    }
}

void AutoplayBot::PlayAsPerson() {
    const float now = engine::Time::time();
    if (mAimed) {
        // Due in the next frame: scheduled now, cast then (a frame's time ahead, within rounding).
        if (now + engine::Time::deltaTime() < mAimedDue - 1e-4f || mInput.pendingActions() > 0) return;
        const int64_t frame = engine::Time::frameCount() + 1;
        mInput.Down(frame, *mAimed);
        mInput.Up(frame + std::max<int64_t>(1, std::lround(kFingerDown / engine::Time::deltaTime())),
                  *mAimed);
        mAimed.reset();
        mLastTap = mAimedDue;
        mNextLook = mAimedDue + 1.0f / kPersonsTapsPerSecond - kReactionTime;
        return;
    }
    if (now < mNextLook) return;
    const float spread = kHandSpread / 25.4f * engine::Screen::pixelsPerInch();  // pixels
    // The view holds still for a while after each tap; otherwise it may turn at its full pace before the tap.
    const Ref<LevelCamera> view = mLevel->viewTurn;
    const bool still = view && view->held() && view->pace() == 0 &&
                       mLastTap + Level::kViewHoldSeconds >= now + kReactionTime;
    const float turn = still ? 0.0f : LevelCamera::kDegreesPerSecond * kReactionTime;
    const PersonsEye eye(mLevel, spread, kReactionTime, turn);
    const std::optional<Vector2> point = eye.Aim(now - mUnseenSince < PersonsEye::kPatience);
    if (!point) return;  // looks again at the next frame
    mUnseenSince = now;
    // Where the hand lands: uniform over the disc of the spread.
    const float r = spread * std::sqrt(mHand.Value());
    const float a = 6.2831853f * mHand.Value();
    mAimed = *point + r * Vector2(std::cos(a), std::sin(a));
    mAimedDue = now + kReactionTime;
}

std::optional<Vector2> AutoplayBot::ChooseTap() {
    const Aim aim(mLevel);
    const LevelInfo& info = Profile::currentLevel->info;
    const BreakableObject& object = *mLevel->breakableObject;
    // Played badly, the bot loses the way the kind's rules lose: a stray piece in a chain, taps wasted away
    // from the bomb, the time limit waited out, the gem struck.
    const LevelKindRules& rules = RulesOf(info.kind);
    if (rules.target == LevelTarget::BlinkingPiece) {
        // The first blinking piece is chosen two frames into the level.
        if (!object.chainPart) return std::nullopt;
        if (mBadly) return aim.AnyPiece(std::make_pair(object.chainPart->transform().position(), 0.5f));
        return aim.At(object.chainPart->gameObject());
    }
    if (rules.target == LevelTarget::Bomb) {
        const Ref<Bomb> bomb = mLevel->treasure ? mLevel->treasure->bomb : Ref<Bomb>();
        if (mBadly) {
            if (auto fallen = aim.FallenPiece()) return fallen;
            if (bomb) return aim.AnyPiece(std::make_pair(bomb->transform().position(), 0.35f));
            return aim.AnyPiece();
        }
        if (bomb)
            if (auto point = aim.DigTo(bomb->gameObject(), "Bomb")) return point;
        return aim.AnyPiece();
    }
    if (mBadly && rules.hasTimeLimit) return std::nullopt;
    if (mBadly && rules.findCanShatter) {
        const Ref<TreasureModel> gem = mLevel->treasure ? mLevel->treasure->model : Ref<TreasureModel>();
        if (gem && !gem->broken) {
            const Ref<engine::GameObject> shown = gem->partsObject ? gem->partsObject : gem->fullObject;
            if (shown) {
                for (const auto& t : shown->GetComponentsInChildren<engine::Transform>())
                    if (t->gameObject().CompareTag("Treasure"))
                        if (auto point = aim.DigTo(t->gameObject(), "Treasure")) return point;
            }
        }
    }
    return aim.AnyPiece();  // strikes pieces only: never the gem
}

void AutoplayBot::PressResultButton() {
    if (finished()) return;
    const double now = engine::Time::unscaledTimeAsDouble();
    if (now < mDecidedAt + kPanelLook) return;
    if (mPressedAt >= 0 && now < mPressedAt + kPressAgain) return;
    const Ref<engine::GameObject> panel = mWon ? mLevel->winPanel : mLevel->losePanel;
    if (!panel || !panel->activeInHierarchy() || mInput.pendingActions() > 0) return;
    const Ref<engine::GameObject> button = FindNamed(*panel, mWon ? "NextButton" : "ReplayButton");
    if (!button) return;
    auto rect = button->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const Vector2 middle = engine::ui::ScreenRect(*rect).center();
    // Only when the button itself is what a press there reaches (nothing lies over it).
    auto events = engine::ui::EventSystem::current();
    if (!events) return;
    const auto hits = events->Raycast(middle);
    if (hits.empty() || !hits.front().gameObject ||
        !hits.front().gameObject->transform().IsChildOf(button->transform()))
        return;
    mInput.Tap(engine::Time::frameCount() + 1, middle);
    mPressedAt = now;
}

}  // namespace brittle

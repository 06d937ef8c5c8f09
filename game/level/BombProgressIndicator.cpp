/*
 * A coroutine builds the marks and only then subscribes to the level, so the hit handler works on
 * a finished list. Each hit redraws the marks from the level's counter instead of adding one.
 */
#include "game/level/BombProgressIndicator.h"

#include <string>

#include "game/level/Level.h"
#include "game/profile/Profile.h"

namespace brittle {

void HitItem::Start() {
    if (fill) fill->SetActive(false);
}

void BombProgressIndicator::Start() {
    ProgressIndicator::Start();
    if (sourceHitItem) sourceHitItem->SetActive(false);
    items.clear();
    StartRoutine(Subscribe());
}

engine::Routine BombProgressIndicator::Subscribe() {
    // The profile's level and the live Level are read after these waits and must be set by then;
    // without a profile level no marks are made.
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitEndOfFrame();
    const int32_t count = Profile::currentLevel ? Profile::currentLevel->info.hitsCount : 0;
    if (sourceHitItem) {
        const engine::Ref<engine::Transform> parent = sourceHitItem->transform().parent();
        for (int32_t i = 0; i < count; ++i) {
            auto mark = engine::Instantiate(sourceHitItem, parent, false);
            mark->name = sourceHitItem->name + " (" + std::to_string(i) + ")";
            mark->SetActive(true);
            items.push_back(mark->GetComponent<HitItem>());
        }
    }
    Level* level = Level::instance.Get();
    if (!level) {
        engine::Log::Error("{}: no level to follow", gameObject().name);
        co_return;
    }
    const engine::Ref<engine::Object> self(this);
    mHitToken = level->OnHit.Add(self, [this] { OnLevelHit(); });
    level->OnComplete.Add(self, [this] { OnLevelComplete(); });
}

void BombProgressIndicator::OnLevelHit() {
    Level* level = Level::instance.Get();
    if (!level) return;
    for (size_t i = 0; i < items.size(); ++i) {
        // With hitsCount 2, marks 0 and 1 are filled and the rest are emptied.
        if (items[i] && items[i]->fill) items[i]->fill->SetActive(int32_t(i) < level->hitsCount);
    }
}

void BombProgressIndicator::OnLevelComplete() {
    // A zero token means there is no subscription to remove.
    if (Level* level = Level::instance.Get(); level && mHitToken) level->OnHit.Remove(mHitToken);
    mHitToken = 0;
}

}  // namespace brittle

/*
 * Places and sizes rectangles by turning a wanted corner or size into a local position or a pair
 * of offsets. The corner setters share one idea: the local position is where the pivot sits, so
 * each adds or subtracts the pivot's distance from its corner. They use the size at the time of
 * the call, so a later resize can move the corner away again. GetScreenRect goes the other way,
 * from world corners to pixels.
 */
#include "game/ui/LayoutRectUtils.h"

#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace brittle {

namespace {
void SetLocalXY(engine::ui::RectTransform& trans, float x, float y) {
    trans.SetLocalPosition({x, y, trans.localPosition().z});
}
}  // namespace

void LayoutRectUtils::SetDefaultScale(RectTransform& trans) {
    trans.SetLocalScale({1, 1, 1});
}

void LayoutRectUtils::SetPivotAndAnchors(RectTransform& trans, engine::Vector2 vec) {
    trans.SetPivot(vec);
    trans.SetAnchors(vec, vec);
}

engine::Vector2 LayoutRectUtils::GetSize(const RectTransform& trans) {
    return trans.size();
}
float LayoutRectUtils::GetWidth(const RectTransform& trans) {
    return trans.size().x;
}
float LayoutRectUtils::GetHeight(const RectTransform& trans) {
    return trans.size().y;
}

void LayoutRectUtils::SetPivotPosition(RectTransform& trans, engine::Vector2 newPos) {
    SetLocalXY(trans, newPos.x, newPos.y);
}

void LayoutRectUtils::SetLeftBottomPosition(RectTransform& trans, engine::Vector2 newPos) {
    const engine::Vector2 size = trans.size(), pivot = trans.pivot();
    // For a 200 x 100 rectangle with pivot (0.5, 0.5) and target (10, 20), the pivot goes to (110,
    // 70).
    SetLocalXY(trans, newPos.x + pivot.x * size.x, newPos.y + pivot.y * size.y);
}

void LayoutRectUtils::SetLeftTopPosition(RectTransform& trans, engine::Vector2 newPos) {
    const engine::Vector2 size = trans.size(), pivot = trans.pivot();
    // The pivot lies below the top edge by (1 - pivot.y) of the height: a target y of 20, height
    // 100 and pivot 0.5 give -30.
    SetLocalXY(trans, newPos.x + pivot.x * size.x, newPos.y - (1 - pivot.y) * size.y);
}

void LayoutRectUtils::SetRightBottomPosition(RectTransform& trans, engine::Vector2 newPos) {
    const engine::Vector2 size = trans.size(), pivot = trans.pivot();
    SetLocalXY(trans, newPos.x - (1 - pivot.x) * size.x, newPos.y + pivot.y * size.y);
}

void LayoutRectUtils::SetRightTopPosition(RectTransform& trans, engine::Vector2 newPos) {
    const engine::Vector2 size = trans.size(), pivot = trans.pivot();
    SetLocalXY(trans, newPos.x - (1 - pivot.x) * size.x, newPos.y - (1 - pivot.y) * size.y);
}

void LayoutRectUtils::SetSize(RectTransform& trans, engine::Vector2 newSize) {
    const engine::Vector2 pivot = trans.pivot();
    // Taken before either offset changes, since both must share one difference. Widening from 100
    // to 140 with pivot.x 0.25 moves the left edge by -10 and the right edge by +30.
    const engine::Vector2 d = newSize - trans.size();
    trans.SetOffsetMin(trans.offsetMin() - d * pivot);
    trans.SetOffsetMax(trans.offsetMax() + d * (engine::Vector2(1) - pivot));
}

void LayoutRectUtils::SetWidth(RectTransform& trans, float newSize) {
    // Passing the current height makes the vertical difference zero, so the vertical offsets stay
    // put.
    SetSize(trans, {newSize, GetHeight(trans)});
}

void LayoutRectUtils::SetHeight(RectTransform& trans, float newSize) {
    SetSize(trans, {GetWidth(trans), newSize});
}

engine::Rect LayoutRectUtils::GetScreenRect(const RectTransform& trans, const engine::ui::Canvas& canvas) {
    const auto corners = trans.GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
    const engine::Camera* camera =
        canvas.renderMode == engine::ui::RenderMode::ScreenSpaceCamera ? canvas.worldCamera.Get() : nullptr;
    auto toScreen = [camera](const engine::Vector3& world) {
        return camera ? camera->WorldToScreenPoint(world) : world;
    };
    engine::Vector3 p0 = toScreen(corners[1]);
    engine::Vector3 p1 = toScreen(corners[3]);
    const float screenHeight = float(engine::Screen::height());
    // After the flip the upper corner has the smaller y, which keeps the height positive: on a
    // 2340-pixel screen, corners at 2000 and 1900 become 340 and 440, height 100.
    p0.y = screenHeight - p0.y;
    p1.y = screenHeight - p1.y;
    return {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
}

}  // namespace brittle

// Grid and horizontal layout groups: where each child goes (start corner, alignment, padding, spacing,
// constraints), sizes they control, children left out, and a content sized to its grid by a fitter, as the
// paged collection list builds it.

#include "UiTestScene.h"
#include "platform/ui/LayoutGroup.h"

namespace engine::ui::test {
namespace {

class LayoutGroupTest : public UiTest {
protected:
    LayoutGroupTest() {
        canvas = MakeCanvas("Canvas");
        // A 400 x 300 group whose lower-left corner is at the screen's (100, 100).
        group = MakeRect("Group", Ref<Transform>(canvas->transform()), {0, 0}, {100, 100}, {400, 300});
    }
    std::vector<Ref<RectTransform>> Children(int count, Vector2 size = {50, 50}) {
        std::vector<Ref<RectTransform>> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(
                MakeRect("Child" + std::to_string(i), Ref<Transform>(*group), {0.5f, 0.5f}, {0, 0}, size));
        }
        return children;
    }
    // A child's upper-left corner relative to the group's upper-left corner (y down), in canvas units.
    static Vector2 UpperLeft(const Ref<RectTransform>& child, const Ref<RectTransform>& of) {
        const Vector3 c = child->GetWorldCorners()[1];
        const Vector3 g = of->GetWorldCorners()[1];
        return {c.x - g.x, g.y - c.y};
    }
    Ref<Canvas> canvas;
    Ref<RectTransform> group;
};

TEST_F(LayoutGroupTest, AGridFillsRowsFromItsStartCornerWithPaddingAndSpacing) {
    auto grid = group->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 20};
    grid->padding = {5, 0, 7, 0};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    auto children = Children(5);
    canvas->UpdateLayout();

    struct Case {
        GridLayoutGroup::Corner corner;
        std::vector<Vector2> places;
    };
    using C = GridLayoutGroup::Corner;
    const Case cases[] = {
        {C::UpperLeft, {{5, 7}, {115, 7}, {225, 7}, {5, 107}, {115, 107}}},
        {C::UpperRight, {{225, 7}, {115, 7}, {5, 7}, {225, 107}, {115, 107}}},
        {C::LowerLeft, {{5, 107}, {115, 107}, {225, 107}, {5, 7}, {115, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.corner));
        grid->startCorner = c.corner;
        canvas->UpdateLayout();
        for (size_t i = 0; i < children.size(); ++i) {
            const Vector2 at = UpperLeft(children[i], group);
            EXPECT_NEAR(at.x, c.places[i].x, 1e-3f) << "child " << i;
            EXPECT_NEAR(at.y, c.places[i].y, 1e-3f) << "child " << i;
            EXPECT_NEAR(children[i]->rect().width, 100, 1e-3f);
            EXPECT_NEAR(children[i]->rect().height, 80, 1e-3f);
        }
    }
    EXPECT_NEAR(grid->PreferredSize().x, 5 + 3 * 100 + 2 * 10, 1e-3f);
    EXPECT_NEAR(grid->PreferredSize().y, 7 + 2 * 80 + 20, 1e-3f);
}

TEST_F(LayoutGroupTest, AGridAlignsItsBlockAndFitsAsManyColumnsAsTheWidthTakes) {
    auto grid = group->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {120, 100};
    grid->childAlignment = ChildAlignment::MiddleCenter;
    auto children = Children(4);
    // Flexible: 400 wide takes 3 columns of 120; two rows. Block 360 x 200, centred in 400 x 300.
    canvas->UpdateLayout();
    EXPECT_NEAR(UpperLeft(children[0], group).x, 20, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[0], group).y, 50, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[3], group).x, 20, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[3], group).y, 150, 1e-3f);
    // Inactive children and those that ignore layout take no cell.
    children[0]->gameObject().SetActive(false);
    children[1]->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    canvas->UpdateLayout();
    EXPECT_NEAR(UpperLeft(children[2], group).x, 80, 1e-3f);  // two cells: block 240 wide, one row
    EXPECT_NEAR(UpperLeft(children[2], group).y, 100, 1e-3f);
}

TEST_F(LayoutGroupTest, PagesInOneRowMakeTheContentAsWideAsTheyAre) {
    // The collection list: a content whose grid has one row of page-sized cells, sized by a fitter.
    Ref<RectTransform> content = MakeRect("Content", Ref<Transform>(*group), {0, 0.5f}, {0, 0}, {10, 300});
    content->SetPivot({0, 0.5f});
    auto grid = content->gameObject().AddComponent<GridLayoutGroup>();
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    grid->cellSize = {400, 300};
    content->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        MakeRect("Page (" + std::to_string(i) + ")", Ref<Transform>(*content), {0, 0}, {0, 0}, {1, 1});
    canvas->UpdateLayout();
    EXPECT_NEAR(content->rect().width, 1200, 1e-3f);
    EXPECT_NEAR(UpperLeft(RectTransformOf(content->transform().GetChild(2)->gameObject()), content).x, 800,
                1e-3f);
}

TEST_F(LayoutGroupTest, ARowPlacesChildrenLeftToRightAndSharesTheSpareWidth) {
    auto row = group->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->padding = {20, 20, 10, 10};
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    auto children = Children(3, {60, 40});
    canvas->UpdateLayout();
    EXPECT_NEAR(UpperLeft(children[0], group).x, 20, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[1], group).x, 90, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[2], group).x, 160, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[2], group).y, 10, 1e-3f);

    // Centred: the row of 200 in the padded 360 starts 80 in; each child in the middle of the height.
    row->childAlignment = ChildAlignment::MiddleCenter;
    canvas->UpdateLayout();
    EXPECT_NEAR(UpperLeft(children[0], group).x, 20 + 80, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[0], group).y, 10 + (280 - 40) / 2.0f, 1e-3f);

    // Controlling and expanding: the spare 360 - 200 = 160 is shared, heights fill the padded height.
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = true;
    row->childForceExpandHeight = true;
    children[1]->gameObject().AddComponent<LayoutElement>()->preferredWidth = 100;  // 60 + 100 + 60 = 220
    canvas->UpdateLayout();
    const float share = (360 - 220 - 20) / 3.0f;
    EXPECT_NEAR(children[0]->rect().width, 60 + share, 1e-3f);
    EXPECT_NEAR(children[1]->rect().width, 100 + share, 1e-3f);
    EXPECT_NEAR(children[1]->rect().height, 280, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[2], group).x, 20 + (60 + share) + 10 + (100 + share) + 10, 1e-3f);

    // Expanding without control: equal slots, children keep their size in the middle of theirs.
    row->childControlWidth = false;
    row->childControlHeight = false;
    children[1]->SetSizeDelta({60, 40});
    canvas->UpdateLayout();
    const float slot = 60 + (360 - 180 - 20) / 3.0f;
    EXPECT_NEAR(children[1]->rect().width, 60, 1e-3f);
    EXPECT_NEAR(UpperLeft(children[1], group).x, 20 + slot + 10 + (slot - 60) / 2, 1e-3f);
}

}  // namespace
}  // namespace engine::ui::test

// The settings window and a message dialog drawn by the real GL renderer on the offscreen driver at the
// game's reference size, 1080 x 1920: their texts are where the layout puts them and sharp. The pictures
// are written beside the test build (gl-windows-*.png) to be looked at.

#include <algorithm>
#include <filesystem>
#include <set>

#include "GlTestWindow.h"
#include "content/layouts/PreviewPictures.h"
#include "game/ui/MessageDialog.h"
#include "game/ui/SettingsWindow.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "tests/game/ui/GameUiFixture.h"

namespace brittle::test {
namespace {

using engine::Color32;
using engine::Ref;

constexpr int kWidth = 1080, kHeight = 1920;

// A rectangle of the picture in pixels from its top-left.
struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 excluded
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class GlWindowsTest : public GameUiTest {
protected:
    static void SetUpTestSuite() { sWindow = CreateTestWindow(kWidth, kHeight, &sError); }
    static void TearDownTestSuite() { sWindow.reset(); }

    void SetUp() override {
        ASSERT_TRUE(sWindow) << "no offscreen OpenGL 3.3 context: " << sError;
        ASSERT_EQ(sWindow->DrawableWidth(), kWidth);
        std::string error;
        render = InstallGlRenderer(engine, &error);
        ASSERT_TRUE(render) << error;
        Start();
    }

    engine::Image Draw(const std::string& name) {
        Frame(2);
        engine::Image image;
        std::string error;
        EXPECT_TRUE(render->renderer().ReadPixels(image, &error)) << error;
        const auto path =
            std::filesystem::path(BRITTLE_CONTENT_DIR).parent_path() / ("gl-windows-" + name + ".png");
        EXPECT_TRUE(engine::WritePng(path.string(), image, &error)) << error;
        return image;
    }

    // Where a label's rectangle is drawn, in pixels from the top-left of the picture.
    static PixelBox BoxOf(const engine::ui::Text& label) {
        const auto c = engine::ui::RectTransformOf(label.gameObject())->GetWorldCorners();
        return {int(c[0].x), kHeight - int(c[1].y), int(c[2].x), kHeight - int(c[0].y)};
    }

    // The pixels of a label's colour inside a box: their bounding box and how sharp their edges are.
    struct Ink {
        int count = 0;
        PixelBox bounds{kWidth, kHeight, 0, 0};
        int sharpEdges = 0;  // neighbours across which the colour jumps by more than half its range
    };
    template <class IsInk>
    static Ink FindInk(const engine::Image& image, const PixelBox& box, IsInk isInk, int range) {
        Ink ink;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const Color32 c = image.At(x, y);
                if (isInk(c)) {
                    ++ink.count;
                    ink.bounds = {std::min(ink.bounds.x0, x), std::min(ink.bounds.y0, y),
                                  std::max(ink.bounds.x1, x + 1), std::max(ink.bounds.y1, y + 1)};
                }
                if (x + 1 < box.x1) {
                    const Color32 n = image.At(x + 1, y);
                    if (std::abs(int(c.g) - int(n.g)) * 2 > range) ++ink.sharpEdges;
                }
            }
        }
        return ink;
    }
    static bool White(Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    static bool Dark(Color32 c) { return c.r < 120 && c.g < 90 && c.b < 70; }

    static inline std::unique_ptr<engine::Window> sWindow;
    static inline std::string sError;
    engine::SceneRenderSystem* render = nullptr;
};

TEST_F(GlWindowsTest, AMessageDialogShowsItsTitleAndMessageSharpAndInPlace) {
    Ref<MessageDialog> dialog =
        WindowsManager::ShowMessage(MessageDialog::Kind::Warning, "Your progress stays on this phone.", true);
    ASSERT_TRUE(dialog);
    const engine::Image image = Draw("message");

    // The title: white letters on the red ribbon, centred in their rectangle.
    const PixelBox titleBox = BoxOf(*dialog->title);
    const Ink title = FindInk(image, titleBox, White, 255 - 60);
    EXPECT_GT(title.count, 800) << "\"" << dialog->title->text() << "\" is drawn";
    EXPECT_NEAR((title.bounds.x0 + title.bounds.x1) / 2, (titleBox.x0 + titleBox.x1) / 2, 6) << "centred";
    EXPECT_GT(title.sharpEdges, 60) << "crisp letter edges, not a blur";

    // The message: dark ink on the cream panel, centred, one line inside its rectangle.
    const PixelBox messageBox = BoxOf(*dialog->message);
    const Ink message = FindInk(image, messageBox, Dark, 240 - 60);
    EXPECT_GT(message.count, 1500);
    EXPECT_NEAR((message.bounds.x0 + message.bounds.x1) / 2, (messageBox.x0 + messageBox.x1) / 2, 6);
    EXPECT_NEAR((message.bounds.y0 + message.bounds.y1) / 2, (messageBox.y0 + messageBox.y1) / 2, 12);
    EXPECT_LT(message.bounds.y1 - message.bounds.y0, 70) << "a 48-unit font on one line";
    EXPECT_GT(message.sharpEdges, 200);

    // No ink outside the box: the dimmed level around it.
    const Color32 outside = image.At(60, 200);
    EXPECT_LT(int(outside.r) + outside.g + outside.b, 3 * 140) << "the dimmed level";
}

TEST_F(GlWindowsTest, TheSettingsWindowShowsItsTitleAndItsLabelsInPlace) {
    Ref<SettingsWindow> window = WindowsManager::ShowWindow("SettingsWindow", true).As<SettingsWindow>();
    ASSERT_TRUE(window);
    Frame();  // the labels take their texts before their first frame
    const engine::Image image = Draw("settings");

    auto label = [&](const char* path) {
        auto t = window->transform().Find(path);
        EXPECT_TRUE(t) << path;
        return t->GetComponent<engine::ui::Text>();
    };
    const auto title = label("Container/SafeArea/Header/Title");
    const PixelBox titleBox = BoxOf(*title);
    const Ink titleInk = FindInk(image, titleBox, White, 255 - 60);
    EXPECT_GT(titleInk.count, 800) << "\"" << title->text() << "\"";
    EXPECT_NEAR((titleInk.bounds.x0 + titleInk.bounds.x1) / 2, (titleBox.x0 + titleBox.x1) / 2, 6);
    EXPECT_GT(titleInk.sharpEdges, 60);

    for (const char* row :
         {"Container/SafeArea/Box/SoundsRow/Label", "Container/SafeArea/Box/VibrationRow/Label"}) {
        SCOPED_TRACE(row);
        const auto text = label(row);
        EXPECT_FALSE(text->text().empty());
        const PixelBox box = BoxOf(*text);
        const Ink ink = FindInk(image, box, Dark, 240 - 60);
        EXPECT_GT(ink.count, 700);
        EXPECT_LT(ink.bounds.x0 - box.x0, 8) << "left-aligned";
        EXPECT_NEAR((ink.bounds.y0 + ink.bounds.y1) / 2, (box.y0 + box.y1) / 2, 14) << "middle of the row";
        EXPECT_GT(ink.sharpEdges, 80);
    }
}

// The collection windows' previews are drawn from the finds' own templates: the find fills the middle of
// a transparent picture; the gem family's silhouette is one flat, dim colour of the gem's shape.
TEST_F(GlWindowsTest, CollectionPreviewsShowTheFindOnATransparentGround) {
    for (const char* path : {"Hammers/Previews/woodenmallet", "Treasures/Previews/crown",
                             "Treasures/Gems/Previews/ruby_1", "Treasures/Gems/Previews/ruby_fill"}) {
        SCOPED_TRACE(path);
        auto sprite = engine::Resources::Load<engine::Sprite>(path);
        ASSERT_TRUE(sprite);
        const engine::Image& image = sprite->image;
        ASSERT_EQ(image.width, kPreviewSize);
        ASSERT_EQ(image.height, kPreviewSize);
        for (auto [x, y] : {std::pair{0, 0}, {kPreviewSize - 1, 0}, {0, kPreviewSize - 1}})
            EXPECT_EQ(image.At(x, y).a, 0) << "transparent ground at " << x << "," << y;
        int shown = 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Color32 c = image.At(x, y);
                if (c.a == 0) continue;
                ++shown;
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        }
        EXPECT_GT(shown, kPreviewSize * kPreviewSize / 20) << "the find takes a good part of the picture";
        if (std::string_view(path).ends_with("_fill")) {
            EXPECT_EQ(colours.size(), 1u) << "a flat silhouette";
        } else {
            EXPECT_GT(colours.size(), 50u) << "lit and shaded";
        }
        std::string error;
        const auto file =
            std::filesystem::path(BRITTLE_CONTENT_DIR).parent_path() /
            ("gl-preview-" + std::string(path).substr(std::string(path).rfind('/') + 1) + ".png");
        EXPECT_TRUE(engine::WritePng(file.string(), image, &error)) << error;
    }
}

}  // namespace
}  // namespace brittle::test

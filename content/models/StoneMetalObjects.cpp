// The antique column (marble) and the bell (bronze).

#include <cmath>
#include <numbers>

#include "content/models/ObjectRecipes.h"

namespace brittle {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using namespace recipe;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// The column is two square blocks with a turned, hollow part between them. That part is added as
// three shells cut from one shared surface, each starting at the profile position where the one
// below ends, so a changed boundary must change in both neighbours.
ObjectModel BuildColumnAntique() {
    ModelBuilder b(0xC01A);
    Rng& rng = b.Random();
    const Color marble(0.94f, 0.93f, 0.89f);
    // Faint grey veins running through the stone.
    DetailColor veins = [](Vector3 p) {
        // The inner sine bends what would otherwise be straight stripes. Only crests above 0.86
        // darken the stone, down to a factor of 0.86 at 0.99 and beyond, which keeps the veins
        // thin.
        float v = std::sin(p.x * 23 + p.y * 11 + 2.2f * std::sin(p.z * 19 + p.y * 7));
        float k = 1 - 0.14f * Smooth(0.86f, 0.99f, v);
        // Blue is raised by one percent and capped at 1, so plain marble stays neutral while a
        // vein at 0.86 gets a blue of about 0.869.
        return Color(k, k, k * 1.01f > 1 ? 1 : k * 1.01f);
    };
    PieceStyle stone;
    stone.color = marble;
    stone.detail = veins;
    stone.shade = 0.03f;

    // The turned profile starts at plinth and ends at abacus0, so moving either height moves the
    // block and the profile end together.
    const float plinth = 0.07f, abacus0 = 0.905f, abacus1 = 0.97f;
    PieceStyle block = stone;
    block.smooth = false;
    // The seed grid repeats the box's bounds so that its 2 by 1 by 3 cells, six seeds in all, fill
    // the block.
    b.AddVoronoi(BoxPoints({-0.26f, 0, -0.26f}, {0.26f, plinth, 0.26f}),
                 GridSeeds(rng, {-0.26f, 0, -0.26f}, {0.26f, plinth, 0.26f}, 2, 1, 3), block);
    b.AddVoronoi(BoxPoints({-0.24f, abacus0, -0.24f}, {0.24f, abacus1, 0.24f}),
                 GridSeeds(rng, {-0.24f, abacus0, -0.24f}, {0.24f, abacus1, 0.24f}, 2, 1, 3), block);

    LatheProfile outer = LatheProfile::Smooth({{0.205f, plinth},
                                               {0.222f, plinth + 0.025f},
                                               {0.205f, plinth + 0.052f},
                                               {0.18f, plinth + 0.064f},
                                               {0.168f, plinth + 0.085f},
                                               {0.166f, 0.3f},
                                               {0.16f, 0.55f},
                                               {0.15f, 0.77f},
                                               {0.162f, 0.785f},
                                               {0.152f, 0.8f},
                                               {0.17f, 0.83f},
                                               {0.212f, 0.875f},
                                               {0.226f, abacus0}});
    // Rows are given as positions along the profile from 0 to 1, not as heights, hence the
    // conversion through AtHeight.
    const float shaft0 = outer.AtHeight(0.165f), shaft1 = outer.AtHeight(0.776f);
    const int flutes = 16;
    Surface surface =
        Revolution(outer, 0.055f, {}, FluteFactor(flutes, 0.07f, shaft0 + 0.01f, shaft1 - 0.01f));
    ShellDesc base;
    base.surface = surface;
    base.rows = {0, shaft0};
    base.columns = {8};
    b.AddShell(base, stone);
    // The shaft breaks along its flutes' deepest lines, so each piece keeps its ridge.
    ShellDesc shaft;
    shaft.surface = surface;
    shaft.rows = {shaft0, outer.AtHeight(0.32f), outer.AtHeight(0.47f), outer.AtHeight(0.62f), shaft1};
    // One entry for each of the four bands between the five row edges. Using the flute count here
    // keeps the cuts in step with the flutes; another number would send some of them through the
    // ridges.
    shaft.columns = {flutes, flutes, flutes, flutes};
    shaft.alignColumns = true;
    shaft.rowJitter = 0.5f;
    b.AddShell(shaft, stone);
    ShellDesc capital;
    capital.surface = surface;
    capital.rows = {shaft1, 1};
    capital.columns = {10};
    b.AddShell(capital, stone);
    return b.FinishObject("ColumnAntique", "hit_stone_1", {0, 0.47f, 0}, {0, 0.42f, 0}, Color(0.9f, 0.9f, 1));
}

ObjectModel BuildBell() {
    ModelBuilder b(0xBE11);
    const Color bronze(0.84f, 0.63f, 0.3f);
    // Pairs are radius and height, from the lip upwards. The last radius is 0, which closes the
    // bell on its axis.
    LatheProfile outer = LatheProfile::Smooth({{0.34f, 0},
                                               {0.336f, 0.035f},
                                               {0.29f, 0.12f},
                                               {0.238f, 0.25f},
                                               {0.212f, 0.4f},
                                               {0.205f, 0.52f},
                                               {0.19f, 0.62f},
                                               {0.14f, 0.69f},
                                               {0.07f, 0.714f},
                                               {0, 0.72f}});
    // Cast rings round the waist and the shoulder.
    DetailColor rings = [](Vector3 p) {
        // The edges are given in falling order, so the result is 1 within 0.004 of the line, 0.5
        // at 0.008 and 0 from 0.012 outwards.
        auto line = [&](float y) { return Smooth(0.012f, 0.004f, std::abs(p.y - y)); };
        // Taking the strongest line rather than a sum keeps the factor from dropping below 0.65,
        // even if lines are moved close enough to overlap.
        float k = 1 - 0.35f * std::max({line(0.1f), line(0.135f), line(0.58f), line(0.61f)});
        return Color(k, k, k);
    };
    ShellDesc shell;
    shell.surface = Revolution(outer, 0.03f);
    shell.rows = {0,
                  outer.AtHeight(0.11f),
                  outer.AtHeight(0.22f),
                  outer.AtHeight(0.34f),
                  outer.AtHeight(0.46f),
                  outer.AtHeight(0.58f),
                  outer.AtHeight(0.68f),
                  1};
    // Seven entries match the seven bands between the eight row edges, so a row added above needs
    // an entry here too. The last band, which narrows to the axis, has its own count of 4.
    shell.columns = {0, 0, 0, 0, 0, 0, 4};
    shell.pieceWidth = 0.15f;
    PieceStyle metal;
    metal.color = bronze;
    metal.detail = rings;
    b.AddShell(shell, metal);
    // The hanging loop on the crown.
    std::vector<Vector3> loop;
    // Thirteen points trace a half circle from x = 0.055 over the top to x = -0.055, stretched to
    // rise 0.07 above its ends.
    for (int i = 0; i <= 12; ++i) {
        float a = kPi * float(i) / 12;
        loop.push_back(
            {0.055f * std::cos(a), 0.72f + 0.004f + 0.07f * std::sin(a), 0});  // ends set into the crown
    }
    PieceStyle crown = metal;
    // The style was copied from the shell, so its ring shading is dropped; the loop sits well
    // above the highest ring at 0.61.
    crown.detail = {};
    crown.color = Mul(bronze, 0.9f);
    // Steps of 4 over 13 points give three equal spans, 0 to 4, 4 to 8 and 8 to 12. A point count
    // that is not a multiple of 4 plus one would leave a shorter last piece.
    AddTube(b, loop, std::vector<float>(loop.size(), 0.018f), 4, crown);
    return b.FinishObject("Bell", "hit_metal_1", {0, 0.32f, 0}, {0, 0.28f, 0}, Color(1, 0.9f, 0.6f));
}

}  // namespace brittle

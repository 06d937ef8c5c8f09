// Wooden objects: the box, the barrel and the treasure chest. Boards split across their grain into a few
// pieces each; metal hoops and bands break into short segments.

#include <algorithm>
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

// A warm wood tone that differs from board to board.
Color BoardColor(Rng& rng, Color light, Color dark) {
    return Mix(light, dark, rng.Unit());
}

// A board (a box) split across its longest side into `pieces` pieces by slanted cuts.
void AddBoard(ModelBuilder& b, Vector3 lo, Vector3 hi, int pieces, const PieceStyle& style) {
    Vector3 size = hi - lo;
    int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    std::vector<Vector3> seeds;
    Rng& rng = b.Random();
    for (int i = 0; i < pieces; ++i) {
        Vector3 s = 0.5f * (lo + hi);
        s[axis] = lo[axis] + size[axis] * (float(i) + 0.5f + 0.3f * rng.Signed()) / float(pieces);
        for (int a = 0; a < 3; ++a)
            if (a != axis) s[a] += 0.5f * size[a] * rng.Signed();
        seeds.push_back(s);
    }
    b.AddVoronoi(BoxPoints(lo, hi), seeds, style);
}

// Points of a regular polygon prism between heights y0 and y1 (a barrel head), clipped to |x| <= halfWidth.
std::vector<Vector3> PolygonPrism(int sides, float radius, float y0, float y1) {
    std::vector<Vector3> pts;
    for (int i = 0; i < sides; ++i) {
        float a = 2 * kPi * float(i) / float(sides);
        for (float y : {y0, y1}) pts.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
    return pts;
}
}  // namespace

ObjectModel BuildBoxWooden() {
    ModelBuilder b(0xB0C5);
    Rng& rng = b.Random();
    const Color light(0.86f, 0.63f, 0.38f), dark(0.66f, 0.43f, 0.24f);
    const float hw = 0.39f, height = 0.8f, post = 0.06f, inset = 0.01f, t = 0.035f, gap = 0.006f;
    const float in = hw - post;  // half width of the inside
    PieceStyle style;
    style.shade = 0.03f;
    style.smooth = false;

    // Corner posts, each in three.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            style.color = Mul(BoardColor(rng, light, dark), 0.92f);
            Vector3 lo(sx > 0 ? in : -hw, 0, sz > 0 ? in : -hw),
                hi(sx > 0 ? hw : -in, height, sz > 0 ? hw : -in);
            AddBoard(b, lo, hi, 3, style);
        }
    // Walls of four boards each, between the posts, standing slightly back from them.
    const int boards = 4;
    float bh = (height - gap * float(boards - 1)) / float(boards);
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < boards; ++i) {
            style.color = BoardColor(rng, light, dark);
            float y0 = float(i) * (bh + gap), y1 = y0 + bh;
            Vector3 lo, hi;
            // clang-format off
            switch (side) {
                case 0: lo = {-in, y0, -hw + inset}; hi = {in, y1, -in}; break;   // front
                case 1: lo = {-in, y0, in}; hi = {in, y1, hw - inset}; break;     // back
                case 2: lo = {-hw + inset, y0, -in}; hi = {-in, y1, in}; break;   // left
                default: lo = {in, y0, -in}; hi = {hw - inset, y1, in}; break;    // right
            }
            // clang-format on
            AddBoard(b, lo, hi, i % 2 == 0 ? 3 : 2, style);
        }
    // Lid and bottom boards inside the walls, running front to back.
    const int lid = 4;
    float bw = (2 * in - gap * float(lid - 1)) / float(lid);
    for (int i = 0; i < lid; ++i) {
        float x0 = -in + float(i) * (bw + gap), x1 = x0 + bw;
        style.color = BoardColor(rng, light, dark);
        AddBoard(b, {x0, height - t, -in}, {x1, height, in}, 2, style);
        style.color = Mul(BoardColor(rng, light, dark), 0.85f);
        AddBoard(b, {x0, 0, -in}, {x1, t, in}, 2, style);
    }
    return b.FinishObject("BoxWooden", "hit_wood_1", {0, 0.4f, 0}, {0, 0.36f, 0}, Color(1, 0.9f, 0.7f));
}

ObjectModel BuildBarrel() {
    ModelBuilder b(0xBA22);
    Rng& rng = b.Random();
    const int staves = 16;
    const float height = 0.92f, thick = 0.03f;
    LatheProfile outer = LatheProfile::Smooth(
        {{0.25f, 0}, {0.29f, 0.23f}, {0.305f, height / 2}, {0.29f, 0.69f}, {0.25f, height}});
    // The staves: a sixteen-sided shell, each stave broken in three.
    {
        ShellDesc shell;
        shell.surface = Revolution(outer, thick, {}, PolygonFactor(staves));
        shell.rows = {0, 0.34f, 0.67f, 1};
        shell.columns = {staves, staves, staves};
        shell.alignColumns = true;
        shell.rowJitter = 0.45f;
        // Each stave gets its own tone; the shell helper colours per piece, so colour the staves by angle.
        std::vector<Color> tones;
        for (int i = 0; i < staves; ++i)
            tones.push_back(BoardColor(rng, Color(0.78f, 0.52f, 0.3f), Color(0.58f, 0.36f, 0.2f)));
        PieceStyle style;
        style.shade = 0.02f;
        style.detail = [tones](Vector3 p) {
            float u = std::atan2(p.z, p.x) / (2 * kPi);
            u -= std::floor(u);
            Color c = tones[size_t(std::min(int(u * float(tones.size())), int(tones.size()) - 1))];
            return Color(c.r / 0.78f, c.g / 0.52f, c.b / 0.3f);
        };
        style.color = Color(0.78f, 0.52f, 0.3f);
        b.AddShell(shell, style);
    }
    // Four iron hoops just outside the staves, in one segment per stave.
    {
        LatheProfile hoop = outer.Offset(0.011f);  // 8 mm thick, clearing the staves by 3 mm
        PieceStyle style;
        style.color = Color(0.3f, 0.29f, 0.28f);
        style.chainable = false;
        style.gap = 0.0015f;
        for (float y : {0.05f, 0.25f, height - 0.25f, height - 0.05f}) {
            ShellDesc band;
            band.surface = Revolution(hoop, 0.008f, {}, PolygonFactor(staves));
            band.rows = {hoop.AtHeight(y - 0.022f), hoop.AtHeight(y + 0.022f)};
            band.columns = {staves};
            band.alignColumns = true;
            b.AddShell(band, style);
        }
    }
    // The heads: boards inside the staves, a little below each end.
    {
        PieceStyle style;
        style.smooth = false;
        style.chainable = false;
        // Each head fits the staves' inside at its narrower end, 1 mm short of it: the staves hold it up.
        auto insideAt = [&](float y) { return outer.Point(outer.AtHeight(y)).x - thick - 0.001f; };
        for (auto [y0, y1] : {std::pair{0.03f, 0.06f}, std::pair{height - 0.06f, height - 0.03f}}) {
            const float r = std::min(insideAt(y0), insideAt(y1)) * std::cos(kPi / float(staves));
            style.color = BoardColor(rng, Color(0.72f, 0.48f, 0.28f), Color(0.6f, 0.38f, 0.22f));
            std::vector<Vector3> seeds;
            for (int i = 0; i < 4; ++i)
                seeds.push_back({-0.165f + 0.11f * float(i), 0.5f * (y0 + y1), 0.05f * rng.Signed()});
            b.AddVoronoi(PolygonPrism(staves, r, y0, y1), seeds, style);
        }
    }
    return b.FinishObject("Barrel", "hit_wood_1", {0, 0.46f, 0}, {0, 0.42f, 0}, Color(1, 0.85f, 0.6f));
}

ObjectModel BuildChest() {
    ModelBuilder b(0xC4E5);
    Rng& rng = b.Random();
    const Color light(0.62f, 0.36f, 0.2f), dark(0.46f, 0.25f, 0.13f);
    const Color brass(0.85f, 0.66f, 0.28f);
    const float hx = 0.4f, hz = 0.27f, height = 0.53f, t = 0.045f, gap = 0.005f;
    PieceStyle wood;
    wood.shade = 0.03f;
    wood.smooth = false;
    // Front and back walls run the full width; the side walls sit between them.
    const int boards = 4;
    float bh = (height - gap * float(boards - 1)) / float(boards);
    for (int i = 0; i < boards; ++i) {
        float y0 = float(i) * (bh + gap), y1 = y0 + bh;
        wood.color = BoardColor(rng, light, dark);
        AddBoard(b, {-hx, y0, -hz}, {hx, y1, -hz + t}, 3, wood);
        wood.color = BoardColor(rng, light, dark);
        AddBoard(b, {-hx, y0, hz - t}, {hx, y1, hz}, 3, wood);
        wood.color = BoardColor(rng, light, dark);
        AddBoard(b, {-hx, y0, -hz + t}, {-hx + t, y1, hz - t}, 2, wood);
        wood.color = BoardColor(rng, light, dark);
        AddBoard(b, {hx - t, y0, -hz + t}, {hx, y1, hz - t}, 2, wood);
    }
    wood.color = Mul(light, 0.8f);
    AddBoard(b, {-hx + t, 0, -hz + t}, {hx - t, t, hz - t}, 3, wood);

    // The lid: half a six-sided barrel lying along x, its boards broken in two.
    Frame lying;
    lying.origin = {0, height, 0};
    lying.axes = glm::mat3(Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 1, 0));
    {
        ShellDesc lid;
        lid.surface = Revolution(LatheProfile::Polyline({{hz, -hx}, {hz, hx}}), t, lying,
                                 PolygonFactor(6, 0, 0.5f), 0, kPi);
        lid.periodic = false;
        lid.rows = {0, 0.5f, 1};
        lid.columns = {6, 6};
        lid.alignColumns = true;
        wood.color = BoardColor(rng, light, dark);
        wood.smooth = true;
        b.AddShell(lid, wood);
        wood.smooth = false;
        // End boards closing the lid, set just inside it.
        float r = (hz - t - 0.004f) * std::cos(kPi / 12);
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vector3> pts;
            for (int i = 0; i <= 6; ++i) {
                float a = kPi * float(i) / 6;
                for (float x : {side * (hx - 0.035f), side * (hx - 0.004f)})
                    pts.push_back({x, height + r * std::sin(a), -r * std::cos(a)});
            }
            wood.color = BoardColor(rng, light, dark);
            b.AddVoronoi(
                pts,
                {{side * (hx - 0.02f), height + 0.06f, -0.1f}, {side * (hx - 0.02f), height + 0.12f, 0.1f}},
                wood);
        }
    }
    // Brass bands over the lid and down the front and back, and the lock.
    PieceStyle metal;
    metal.color = brass;
    metal.shade = 0.02f;
    metal.chainable = false;
    metal.gap = 0.0015f;
    for (float x : {-0.25f, 0.25f}) {
        ShellDesc band;
        band.surface =
            Revolution(LatheProfile::Polyline({{hz + 0.011f, x - 0.025f}, {hz + 0.011f, x + 0.025f}}), 0.008f,
                       lying, PolygonFactor(6, 0, 0.5f), 0, kPi);
        band.periodic = false;
        band.columns = {6};
        band.alignColumns = true;
        b.AddShell(band, metal);
        for (float z : {-1.0f, 1.0f}) {
            float z0 = z * (hz + 0.003f), z1 = z * (hz + 0.011f);
            Vector3 lo(x - 0.025f, 0.0f, std::min(z0, z1)), hi(x + 0.025f, height, std::max(z0, z1));
            AddBoard(b, lo, hi, 2, metal);
        }
    }
    std::vector<Vector3> lock =
        BoxPoints({-0.055f, height - 0.13f, -hz - 0.016f}, {0.055f, height - 0.01f, -hz - 0.003f});
    metal.color = Color(0.92f, 0.75f, 0.32f);
    b.AddPiece(lock, NormalHint{}, metal);
    return b.FinishObject("Chest", "hit_wood_1", {0, 0.34f, 0}, {0, 0.3f, 0}, Color(1, 0.85f, 0.5f));
}

}  // namespace brittle

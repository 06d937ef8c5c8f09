#pragma once
// Assembly of procedural models from convex pieces. Internal to content/models: the object recipes describe
// shapes (shells of revolution cut into rows and columns of shards, convex solids cut into Voronoi cells,
// single convex parts) and the builder turns each region into a piece whose mesh is the convex hull of the
// region's points.

#include <functional>
#include <string>
#include <vector>

#include "content/models/ModelGeometry.h"
#include "content/models/ObjectModel.h"
#include "platform/geometry/ConvexHull.h"

namespace brittle {

// A vertex colour multiplier at a point of the model (model space), for painted detail.
using DetailColor = std::function<engine::Color(engine::Vector3 p)>;
// A surface normal at a point of the model, for smooth shading of hull vertices that lie on a curved surface.
using NormalHint = std::function<engine::Vector3(engine::Vector3 p)>;

struct PieceStyle {
    engine::Color color{1, 1, 1, 1};
    float shade = 0.04f;  // each piece's colour varies by up to this fraction, so cracks read as pieces
    DetailColor detail;   // vertex colours (multipliers); none: the mesh has no colours
    bool transparent = false;
    bool smooth = true;  // use the surface's normals where a face follows the surface, flat faces elsewhere
    bool chainable = true;  // may become a chain piece (small trims and inlays may not)
    float gap =
        0.0025f;  // each piece shrinks about its centre by roughly this distance, leaving a thin crack
};

// A shell (a surface with a thickness) cut into rows along v and columns across u. Row boundaries wave and
// column cuts slant, like cracks in fired clay or glass; a row that closes at a pole is a cap of one or more
// wedges.
struct ShellDesc {
    Surface surface;
    bool periodic = true;           // u wraps round (a full turn); false: u = 0 and u = 1 are open edges
    std::vector<float> rows{0, 1};  // row boundaries along v, increasing from 0 to 1
    std::vector<int> columns;       // pieces across each row; 0 or missing: from pieceWidth
    float pieceWidth = 0.13f;       // wanted width of a piece across u, in units
    bool alignColumns = false;  // straight cuts at u = (j + columnPhase) / n in every row (staves, flutes)
    float columnPhase = 0;
    float rowJitter = 0.35f;     // waviness of inner row boundaries, as a fraction of half the smaller row
    float columnJitter = 0.25f;  // slant and shift of column cuts, as a fraction of a column
    float step = 0.017f;         // spacing of the surface samples, in units
};

// Builds the pieces of one model.
class ModelBuilder {
public:
    explicit ModelBuilder(uint64_t seed) : mRng(seed) {}
    Rng& Random() { return mRng; }

    // One piece: the hull of the points. hints is empty or one normal per point (zero vector: no hint).
    // Returns false (and adds nothing) when the points span no solid.
    bool AddPiece(const std::vector<engine::Vector3>& points, const std::vector<engine::Vector3>& hints,
                  const PieceStyle& style);
    bool AddPiece(const std::vector<engine::Vector3>& points, const NormalHint& hint,
                  const PieceStyle& style);
    // The convex solid cut into the Voronoi cells of the seeds; returns the number of pieces added.
    int AddVoronoi(const std::vector<engine::Vector3>& solid, const std::vector<engine::Vector3>& seeds,
                   const PieceStyle& style, const NormalHint& hint = {});
    // The shell cut into shards; returns the number of pieces added.
    int AddShell(const ShellDesc& shell, const PieceStyle& style);
    // A part that need not be convex (props only): the mesh in model space, re-centred on its centroid.
    void AddMesh(engine::MeshData mesh, const PieceStyle& style);

    size_t Count() const { return mPieces.size(); }
    std::vector<PieceModel>& Pieces() { return mPieces; }
    const std::vector<bool>& Chainable() const { return mChainable; }

    // Fills bounds and pieces of the object and picks chainCount chain pieces spread around it.
    ObjectModel FinishObject(std::string id, std::string hitSound, engine::Vector3 treasurePoint,
                             engine::Vector3 bombPoint, engine::Color rim, int chainCount = 6);
    PropModel FinishProp(std::string id);

private:
    engine::Color PieceColor(const PieceStyle& style);
    Rng mRng;
    std::vector<PieceModel> mPieces;
    std::vector<bool> mChainable;
};

// Mesh of a convex hull, positions relative to centre, each corner shrunk towards it by factor scale. A
// corner takes its point's hint as normal when the face follows the surface there, the face normal otherwise.
engine::MeshData HullMesh(const engine::ConvexHull& hull, const std::vector<engine::Vector3>& hints,
                          bool smooth, engine::Vector3 centre, float scale);
// Bounds of a set of pieces (positions plus local vertices).
void PieceBounds(const std::vector<PieceModel>& pieces, engine::Vector3& lo, engine::Vector3& hi);

}  // namespace brittle

#pragma once
// Which pieces of an object touch which, and which stand on the ground, as the model builds them: the
// object's contact graph. A level drops every piece that loses its last way down to the ground through
// unbroken pieces (BreakableObject), so nothing hangs in the air once what held it is gone.
//
// Two pieces touch when their convex shapes come within kContactTolerance of each other: the builder
// shrinks every piece a little about its centre (a crack of about 5 mm between neighbours), so cut faces
// that met before the shrink are a few millimetres apart. A piece stands on the ground when its lowest
// point is within the same distance of the plane y = 0, where every object stands.

#include <vector>

#include "content/models/ObjectModel.h"

namespace brittle {

inline constexpr float kContactTolerance = 0.012f;  // units

// The contact graph of the pieces (each mesh is convex, its vertices relative to the piece's position).
PieceContacts FindPieceContacts(const std::vector<PieceModel>& pieces, float tolerance = kContactTolerance);

}  // namespace brittle

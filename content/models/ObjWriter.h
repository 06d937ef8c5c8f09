#pragma once
// Wavefront OBJ text of a model, one group per piece, for looking at a model in any 3D viewer.

#include <string>
#include <vector>

#include "content/models/ObjectModel.h"

namespace brittle {

std::string ObjText(const std::vector<PieceModel>& pieces);
// Writes ObjText to the file; false (with a logged warning) when the file cannot be written.
bool WriteObj(const std::vector<PieceModel>& pieces, const std::string& path);

}  // namespace brittle

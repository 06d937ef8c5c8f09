#pragma once
// The shown parts of a template: child objects that each show one part of a model (a piece of a breakable
// object, a part of a prop) where the model puts it, with the shared material of its shader and colour.

#include <functional>
#include <string>

#include "content/layouts/PieceMaterials.h"
#include "content/models/ObjectModel.h"
#include "platform/core/GameObject.h"

namespace brittle {

// A child `name` of parent at the part's position, with a mesh filter (the part's mesh, as an asset named
// meshName) and a mesh renderer of the part's material from `materials`.
engine::Ref<engine::GameObject> AddShownPart(const std::string& name, const PieceModel& part,
                                             const engine::Ref<engine::Transform>& parent,
                                             PieceMaterials& materials, const std::string& meshName);

// Every part of a prop as a shown child "Part <i>" of parent, its mesh named meshPrefix + "/Part <i>", the
// parts of one material sharing it. `dress`, when given, adds to each part as soon as it is made.
void AddShownParts(const PropModel& model, const engine::Ref<engine::Transform>& parent,
                   const std::string& meshPrefix,
                   const std::function<void(const engine::Ref<engine::GameObject>&)>& dress = {});

}  // namespace brittle

#pragma once
// The collection windows' preview pictures, drawn from the same templates the level uses, lit by the
// level's light, on a transparent background:
//
// clang-format off
//   "Hammers/Previews/" + id            the hammer template "Hammers/" + id
//   "Treasures/Previews/" + id          the treasure template "Treasures/" + id
//   "Treasures/Gems/Previews/" + id     the gem template "Treasures/Gems/" + id
//   "Treasures/Gems/Previews/" + family + "_fill"
//                                       the silhouette of the family's first gem (ids "Family_N"), flat and dim
// clang-format on
// (ids lower-cased). Each is kPreviewSize pixels square, drawn through the running renderer the first time it
// is asked for and kept as a picture for the rest of the run; without a drawing renderer (headless) it is a
// transparent picture of the same size.

#include <memory>
#include <string_view>

#include "platform/ui/Sprite.h"

namespace brittle {

inline constexpr int kPreviewSize = 240;  // pixels on a side

// Registers the preview sprites of every hammer, treasure and gem model with the current engine's resources.
void RegisterPreviewPictures();

// Draws the template at templatePath as a preview (transparent without a drawing renderer), turned by
// rollDegrees about the view's axis.
std::shared_ptr<engine::Sprite> DrawPreview(std::string_view templatePath, std::string_view name,
                                            float rollDegrees = 0);

// Forgets the pictures drawn so far in this process, which every later engine would otherwise show again.
// Tests only: a headless test after one that drew with a real renderer starts from empty pictures.
void ForgetDrawnPreviewsForTests();

}  // namespace brittle

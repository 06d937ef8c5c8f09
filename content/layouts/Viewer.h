#pragma once
// The content authors' viewer scene ("Viewer"): the bootstrap and the managers of the first scene, the
// level's stage and an ObjectViewer of one object. The program opens it instead of the first scene when it
// is given `--view OBJECT_ID`.

#include <string>
#include <string_view>

namespace brittle {

inline constexpr const char* kViewerScene = "Viewer";

// Chooses the object the viewer scene shows and builds its template now, so a bad one ends the run before
// anything opens. Empty when it can be shown; otherwise what is wrong (no such template, a piece without a
// convex hull...).
std::string PrepareViewer(std::string_view objectId);

// Registers the scene "Viewer". Called by RegisterContent.
void RegisterViewer();

}  // namespace brittle

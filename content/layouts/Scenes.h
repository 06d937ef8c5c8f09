#pragma once
// The game's scenes and templates, registered with the engine by name and resource path.

namespace brittle {

// The name of the scene the program opens at launch: the bootstrap and the managers that live for the whole
// run.
inline constexpr const char* kFirstScene = "Main";

// Registers every scene ("Main", "Empty", ...) and every template of the game. Call once per engine.
void RegisterContent();

}  // namespace brittle

#include "platform/render/Renderer.h"

#include "ProgramCache.h"
// Climbing out of the engine into the game.
#include "../../../game/level/Level.h"

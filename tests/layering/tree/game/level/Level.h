#pragma once
#include "platform/render/Renderer.h"
// An engine internal by its path, and a game header by a name of its own folder.
#include "Piece.h"
#include "platform/render/src/ProgramCache.h"

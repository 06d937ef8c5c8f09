#pragma once
#include "game/level/Level.h"
// content/ below the program.
#include "app/Program.h"

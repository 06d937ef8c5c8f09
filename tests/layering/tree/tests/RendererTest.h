#pragma once
// The tests may reach an internal by its name.
#include "ProgramCache.h"
#include "app/Program.h"

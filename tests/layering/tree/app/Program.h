#pragma once
#include "content/layouts/LevelScene.h"

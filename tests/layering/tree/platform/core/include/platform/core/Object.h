#pragma once
// The base reaching up into the renderer.
#include "platform/render/Renderer.h"

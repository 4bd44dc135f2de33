#pragma once

#include "platform/render/renderer.h"

namespace tumble {

// Draws a mesh with a material (see Renderer for shared and own materials). Headless: no mesh data.
class MeshRenderer : public Renderer {};

}  // namespace tumble

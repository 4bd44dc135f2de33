#pragma once

#include "platform/render/renderer.h"

namespace tumble {

// Draws the tiles of a tilemap on its node. Headless: only its presence and its sorting (what a projectile
// stuck into a wall copies so it draws just behind the wall).
class TilemapRenderer : public Renderer {};

}  // namespace tumble

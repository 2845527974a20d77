#pragma once
// Marks a root canvas as drawn only on request (UIRenderer::RenderToTexture), never into the frame:
// the canvas a capture camera renders once into a render target.
#include "engine/Component.h"

namespace Engine {

class OffscreenCanvas : public Component {};

} // namespace Engine

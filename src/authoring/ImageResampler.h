#pragma once
// Resizes CPU images for the compiler: area averaging (with premultiplied alpha) when shrinking,
// so thin lines keep their weight, and nearest neighbour when enlarging, so flat colours stay
// exact. Each axis is treated on its own.
#include "engine/Image.h"

namespace Authoring {

class ImageResampler {
public:
    static Engine::Image Resize(const Engine::Image& source, int width, int height);
    // The size whose longest side is longestSide, keeping the aspect ratio (each side at least 1).
    static void FitSize(int width, int height, int longestSide, int& outWidth, int& outHeight);
};

} // namespace Authoring

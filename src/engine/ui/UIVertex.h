#pragma once
// One vertex of a graphic's mesh. position is in the graphic's rect local space (pivot origin,
// y up, canvas units; z is carried along and ignored by the 2D renderer). uv is in 0..1 texture
// space with v up like the local space: (0, 0) is the bottom-left of the image as it appears on
// screen, (1, 1) its top-right. A renderer whose backend has v down (SDL) flips v once, at the edge.
#include "common/Types.h"

namespace Engine {

struct UIVertex {
    Cobaltine::Vec3 position;
    Cobaltine::RgbaColor color = Cobaltine::RgbaColor::White();
    Cobaltine::Vec2 uv;
};

} // namespace Engine

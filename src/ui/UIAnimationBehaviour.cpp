/*
 * Gives the Shake() hook an empty body for subclasses to override.
 */
#include "ui/UIAnimationBehaviour.h"

namespace Cobaltine {

void UIAnimationBehaviour::Shake() {}

} // namespace Cobaltine

/*
 * Remembers the last sound allowed, tap or sweep, and measures a sweep's next one against it;
 * refused calls leave that memory unchanged.
 */
#include "ui/game/SweepSoundLimit.h"

namespace Cobaltine::Tintwork {

bool SweepSoundLimit::Allow(bool fromSweep, long long frame, double seconds) {
    if (fromSweep && played && (frame == lastFrame || seconds - lastSeconds < MinSeconds))
        return false;
    played = true;
    lastFrame = frame;
    lastSeconds = seconds;
    return true;
}

} // namespace Cobaltine::Tintwork

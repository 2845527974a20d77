#pragma once
// Shrinks a rect stretched over its parent so that it keeps clear of the device's unsafe areas
// (a notch at the top, a gesture bar at the bottom): its upper offset y becomes -topInset and its
// lower offset y +bottomInset, with the insets taken from the display's safe area in screen pixels
// and divided by the scale factor of the nearest enclosing canvas (so they are in canvas units).
// The x offsets are never touched.
//
// The adjustment runs before the component's first frame, and again whenever the display changes
// (size, safe area): a desktop window can be resized at any time and the insets in canvas units
// change with it. A rect with both flags off is never changed.
#include "ui/UIWidget.h"

namespace Cobaltine {

class AdjustRectForSafeArea : public UIWidget {
public:
    // Configured before creation.
    bool adjustForSafeArea = false;
    // Reserves room for the banner ad (its inset step is added by the ad placements); on a Screen it
    // also decides whether the banner is shown while the screen is.
    bool adjustForBannerAd = false;

    // Applies the insets now (see the file comment).
    void AdjustScreen();

protected:
    // Subclasses that override these call the base versions first.
    void OnFirstFrame() override;
    void OnUpdate() override;
    // The banner room added to the insets, in screen pixels; none without ad placements.
    virtual void AddBannerInsets(float& /*topInset*/, float& /*bottomInset*/) {}

private:
    uint64_t adjustedForDisplay = 0; // Display::Version() of the last adjustment; 0 for none
    float adjustedForScale = 0;
};

} // namespace Cobaltine

#pragma once
// Shrinks a rect stretched over its parent so that it keeps clear of the device's unsafe areas
// (a notch at the top, a gesture bar at the bottom): its upper offset y becomes -topInset and its
// lower offset y +bottomInset, with the insets taken from the display's safe area in screen pixels
// and divided by the scale factor of the nearest enclosing canvas (so they are in canvas units).
// The x offsets are never touched.
//
// With adjustForBannerAd the banner's height is added at its edge (top or bottom) while banner ads
// are enabled; the insets are computed again when the ads manager initializes and when ads are
// removed (the room then goes).
//
// The adjustment runs before the component's first frame, and again whenever the display changes
// (size, safe area): a desktop window can be resized at any time and the insets in canvas units
// change with it. A rect with both flags off is never changed.
#include "ui/UIWidget.h"

#include <functional>
#include <memory>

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
    // The ads manager initialized: the banner's room is known now.
    void OnAdManagerInitialized();

protected:
    // Subclasses that override these call the base versions first.
    void OnFirstFrame() override;
    void OnUpdate() override;
    // The banner room added to the insets, in screen pixels: with adjustForBannerAd and banner ads
    // enabled, the banner's height at the edge it is placed on. None without an ads manager.
    virtual void AddBannerInsets(float& topInset, float& bottomInset);
    // Wraps a callback handed to the ads manager (which outlives scenes) so that it does nothing
    // once this component is gone.
    std::function<void()> AliveGuarded(std::function<void()> callback) const;

private:
    void WatchAdManager();
    std::shared_ptr<char> alive = std::make_shared<char>(0);
    uint64_t adsInitializedToken = 0;
    uint64_t adjustedForDisplay = 0; // Display::Version() of the last adjustment; 0 for none
    float adjustedForScale = 0;
};

} // namespace Cobaltine

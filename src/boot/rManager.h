#pragma once
// Asks the app store's review service to show its review dialog (IAR, for a UI control): after
// 0.4 seconds it requests the review flow and, when that reports no error, launches it with the
// review info. The launch's outcome is not examined: the app never learns whether a review was
// written. Any error ends the request silently (the desktop form always reports NotAvailable).
#include "boot/ReviewService.h"
#include "engine/Scene.h"

#include <memory>

class rManager : public Engine::Component {
public:
    void IAR();
    // Requests started and flows launched in this run (tests, diagnostics).
    int Requests() const { return requests; }
    int Launches() const { return launches; }

private:
    Engine::Routine RequestReview();

    std::unique_ptr<ReviewService> service;
    std::shared_ptr<ReviewService::ReviewInfo> reviewInfo;
    int requests = 0, launches = 0;
};

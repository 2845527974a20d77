#include "boot/rManager.h"

void rManager::IAR() {
    StartRoutine(RequestReview());
}

Engine::Routine rManager::RequestReview() {
    co_await Engine::WaitForSeconds(0.4);
    service = ReviewService::Create();
    auto request = service->RequestReviewFlow();
    ++requests;
    // The waits capture plain pointers: the locals keep the operations alive, and GCC 12 destroys
    // a non-trivial capture of a lambda temporary in a co_await expression twice.
    const ReviewService::Operation* requested = request.get();
    co_await Engine::WaitUntil([requested] { return requested->done; });
    if (request->error != ReviewService::ErrorCode::NoError || !request->info)
        co_return;
    reviewInfo = request->info;
    auto launch = service->LaunchReviewFlow(*reviewInfo);
    ++launches;
    const ReviewService::Operation* launching = launch.get();
    co_await Engine::WaitUntil([launching] { return launching->done; });
    reviewInfo.reset();
}

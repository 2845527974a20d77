/*
 * Hands out review services through a replaceable factory, with a fallback whose operations are
 * already finished when returned, so a caller polling done sees NotAvailable at its first check.
 */
#include "boot/ReviewService.h"

#include "common/Log.h"

namespace {
// The function-local static is built on first use, so a factory can be registered even from
// another file's static initialiser.
std::function<std::unique_ptr<ReviewService>()>& Factory() {
    static std::function<std::unique_ptr<ReviewService>()> factory;
    return factory;
}
} // namespace

std::unique_ptr<ReviewService> ReviewService::Create() {
    if (Factory())
        return Factory()();
    return std::make_unique<DesktopReviewService>();
}

void ReviewService::SetFactory(std::function<std::unique_ptr<ReviewService>()> factory) {
    Factory() = std::move(factory);
}

std::shared_ptr<ReviewService::Operation> DesktopReviewService::RequestReviewFlow() {
    Cobaltine::LogInfo("[ReviewService] In-app review is not available on the desktop");
    auto op = std::make_shared<Operation>();
    op->done = true;
    op->error = ErrorCode::NotAvailable;
    return op;
}

std::shared_ptr<ReviewService::Operation> DesktopReviewService::LaunchReviewFlow(const ReviewInfo&) {
    auto op = std::make_shared<Operation>();
    op->done = true;
    op->error = ErrorCode::NotAvailable;
    return op;
}

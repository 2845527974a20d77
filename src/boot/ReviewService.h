#pragma once
// The app store's in-app review service, as the review request sees it: request a review flow
// (an error code and, without error, the review info), then launch the flow with that info. Both
// complete later; callers poll Done() once per frame.
//
// The composition root picks the form (SetFactory): the phone's store binding, or the desktop
// form, which has no store and answers every request with NotAvailable at once.
#include <functional>
#include <memory>

class ReviewService {
public:
    enum class ErrorCode { NoError = 0, NotAvailable = 1, Failed = 2 };
    struct ReviewInfo {};
    struct Operation {
        bool done = false;
        ErrorCode error = ErrorCode::NoError;
        std::shared_ptr<ReviewInfo> info; // the request's result when it succeeded
    };

    virtual ~ReviewService() = default;
    virtual std::shared_ptr<Operation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<Operation> LaunchReviewFlow(const ReviewInfo& info) = 0;

    // A new handle of the current form; the desktop form unless a factory is set.
    static std::unique_ptr<ReviewService> Create();
    static void SetFactory(std::function<std::unique_ptr<ReviewService>()> factory);
};

// The desktop has no app store: every request ends at once with NotAvailable and a log line.
class DesktopReviewService : public ReviewService {
public:
    std::shared_ptr<Operation> RequestReviewFlow() override;
    std::shared_ptr<Operation> LaunchReviewFlow(const ReviewInfo& info) override;
};

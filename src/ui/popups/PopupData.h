#pragma once
// What an opener hands a popup and what the popup hands back: an array of values of any type
// (a level record, an amount, the action string of a button). The opener and the popup agree on
// the order and the types; read a value with std::any_cast.
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Cobaltine {

using PopupData = std::vector<std::any>;

// Told how a popup closed: cancelled (the back key, a close button; outData empty) or with an action
// (cancelled false; by HideWithAction a one-element array holding the action string).
using PopupClosed = std::function<void(bool cancelled, const PopupData& outData)>;

// The action string of a closed popup's output: the first value when it is a string, else "".
inline std::string PopupAction(const PopupData& outData) {
    if (outData.empty())
        return {};
    if (const auto* s = std::any_cast<std::string>(&outData.front()))
        return *s;
    return {};
}

} // namespace Cobaltine

/*
 * Keeps one non-owning pointer to the SDK, null until set, unsynchronized.
 */
#include "ads/MobileAdsSdk.h"

namespace Cobaltine {
namespace {
MobileAdsSdk* current = nullptr;
}

MobileAdsSdk* MobileAdsSdk::Current() {
    return current;
}

void MobileAdsSdk::SetCurrent(MobileAdsSdk* sdk) {
    current = sdk;
}

} // namespace Cobaltine

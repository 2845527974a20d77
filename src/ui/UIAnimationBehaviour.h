#pragma once
// A widget whose Shake() hook does nothing by default; subclasses give it their own shake.
#include "ui/UIWidget.h"

namespace Cobaltine {

class UIAnimationBehaviour : public UIWidget {
public:
    using UIWidget::Shake; // keep the parameterised effect visible beside the hook
    virtual void Shake();
};

} // namespace Cobaltine

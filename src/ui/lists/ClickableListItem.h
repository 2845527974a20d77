#pragma once
// Base of list items that report a click with their index and data object. The item's Button is
// looked up on its own object (on first use, then cached); a click calls OnListItemClicked(Index,
// Data), or warns when nothing has been set to receive it. T is the list's data object, held by
// value (a pointer or handle in practice: items are rebound often and must stay cheap to bind).
#include "common/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/UIWidget.h"

#include <functional>

namespace Cobaltine {

template <class T> class ClickableListItem : public UIWidget {
public:
    using ClickHandler = std::function<void(int index, const T& data)>;

    int Index() const { return index; }
    void SetIndex(int i) { index = i; }
    const T& Data() const { return data; }
    void SetData(const T& d) { data = d; }
    const ClickHandler& OnListItemClicked() const { return onListItemClicked; }
    void SetOnListItemClicked(ClickHandler handler) { onListItemClicked = std::move(handler); }

    // The Button on this object, or none.
    Engine::Button* UIButton() {
        if (!uiButton || uiButton->IsDestroyed())
            uiButton = Object().template GetComponent<Engine::Button>();
        return uiButton;
    }

    void OnButtonClicked() {
        if (onListItemClicked)
            onListItemClicked(index, data);
        else
            LogWarning("[ClickableListItem] OnListItemClicked has not been set on object " + Object().Name());
    }

protected:
    // Subclasses that override OnFirstFrame call this first.
    void OnFirstFrame() override {
        if (Engine::Button* button = UIButton())
            button->OnClick().Add([this] { OnButtonClicked(); });
        else
            LogError("[ClickableListItem] " + Object().Name() + " has no Button to report clicks with.");
    }

private:
    int index = 0;
    T data{};
    ClickHandler onListItemClicked;
    Engine::Button* uiButton = nullptr; // on this object, which owns it
};

} // namespace Cobaltine

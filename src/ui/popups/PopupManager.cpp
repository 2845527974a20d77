/*
 * Keeps the registry of popups by id and the list of open ones, the latest at the back. Show adds
 * a popup once it accepts the opening; the popup's own OnHiding takes it out again through
 * OnPopupHiding, so CloseActivePopup only hides the popup and leaves the list alone.
 */
#include "ui/popups/PopupManager.h"

#include "common/Format.h"
#include "common/Log.h"
#include "ui/popups/Popup.h"

namespace Cobaltine {

void PopupManager::OnCreate() {
    SingletonComponent<PopupManager>::OnCreate();
    activePopups.clear();
    for (const PopupInfo& info : popupInfos)
        if (info.popup)
            info.popup->Initialize();
}

// Popups added before OnCreate are initialised there, later ones here, so neither route does it
// twice.
void PopupManager::AddPopup(const std::string& popupId, Popup& popup) {
    popupInfos.push_back({popupId, &popup});
    if (IsCreated())
        popup.Initialize();
}

Popup* PopupManager::GetPopupById(const std::string& id) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id)
            return info.popup;
    return nullptr;
}

std::string PopupManager::TopPopupId() const {
    if (Popup* top = TopPopup())
        for (const PopupInfo& info : popupInfos)
            if (info.popup == top)
                return info.popupId;
    return {};
}

void PopupManager::Show(const std::string& id, PopupData inData, PopupClosed popupClosed) {
    Popup* popup = GetPopupById(id);
    if (!popup) {
        LogError(Format("[PopupController] Popup with id {0} does not exist", id));
        return;
    }
    if (popup->Show(std::move(inData), std::move(popupClosed)))
        activePopups.push_back(popup);
}

bool PopupManager::CloseActivePopup() {
    if (activePopups.empty())
        return false;
    Popup* top = activePopups.back();
    if (top->CanAndroidBackClosePopup())
        top->Hide(true, {});
    // True also for a popup that refuses the back key, so the caller can tell that one was open.
    return true;
}

void PopupManager::OnPopupHiding(Popup& popup) {
    // Searches by pointer instead of taking the last entry, as the closed callback may have put
    // another popup above this one.
    for (size_t i = activePopups.size(); i-- > 0;)
        if (activePopups[i] == &popup) {
            activePopups.erase(activePopups.begin() + long(i));
            return;
        }
}

} // namespace Cobaltine

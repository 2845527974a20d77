#pragma once
// The registry of popups and the list of open ones. Code opens a popup by id with input values and,
// optionally, a callback told how it closed (PopupData.h). The open popups are kept in opening
// order, the top last, so the back key closes the top one (ScreenManager).
//
// Configure popupInfos before creation (AddConfigured) or register later with AddPopup; every
// registered popup is initialised (hidden) once. An unknown id is logged with
// "[PopupController] Popup with id {0} does not exist" and nothing opens. Main thread only.
#include "common/components/SingletonComponent.h"
#include "ui/popups/PopupData.h"
#include "ui/popups/PopupInfo.h"

#include <string>
#include <vector>

namespace Cobaltine {

class Popup;

class PopupManager : public SingletonComponent<PopupManager> {
public:
    // --- configuration ---
    std::vector<PopupInfo> popupInfos;

    // Registers (and initialises, once the manager is created) a popup under an id.
    void AddPopup(const std::string& popupId, Popup& popup);

    void Show(const std::string& id) { Show(id, {}, nullptr); }
    void Show(const std::string& id, PopupData inData) { Show(id, std::move(inData), nullptr); }
    void Show(const std::string& id, PopupData inData, PopupClosed popupClosed);

    // The back key: false when no popup is open; otherwise closes the top one as cancelled if it
    // allows that, and answers true either way.
    bool CloseActivePopup();
    // Told by Popup::OnHiding: removes the popup from the open ones (the topmost entry of it).
    void OnPopupHiding(Popup& popup);

    // Open popups, oldest first, the top last (each Showing or Shown).
    const std::vector<Popup*>& ActivePopups() const { return activePopups; }
    Popup* TopPopup() const { return activePopups.empty() ? nullptr : activePopups.back(); }
    // The registry id of the top popup; "" when none is open.
    std::string TopPopupId() const;
    // The registered popup with that id, or none (no log).
    Popup* FindPopup(const std::string& id) const { return GetPopupById(id); }

protected:
    void OnCreate() override;

private:
    Popup* GetPopupById(const std::string& id) const;

    std::vector<Popup*> activePopups;
};

} // namespace Cobaltine

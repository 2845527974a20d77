#pragma once
// The player's currencies ("coins", "hints", ...): whole-number amounts that are spent, given,
// announced and saved in the "currency_manager" section ({"amounts":{"coins":20,"hints":3}}).
//
// A currency exists while it is configured (a CurrencyInfo) and has an amount. Any operation on
// an id that does not exist logs "[CurrencyManager] TrySpend : The given currencyId \"<id>\" does
// not exist" (the same text whichever operation asked) and answers 0 / false / nothing.
//
// Amounts have no lower limit (a negative Give may take them below zero); they are held inside the
// 32-bit range, a change that would leave it stops at the limit with a warning.
//
// Saved form: a first run (no section) starts every configured currency at its startingAmount.
// A saved section gives the saved amounts of configured currencies (other names are ignored); a
// configured currency the section lacks starts at its startingAmount. A section in the wrong form
// (amounts not an object, an amount of a configured currency not a 32-bit integer) is reported to
// the save manager and the run starts from the starting amounts.
//
// Main thread only; OnCurrencyChanged runs synchronously inside the call that changed the amount.
#include "common/Callback.h"
#include "common/components/SingletonComponent.h"
#include "game/CurrencyInfo.h"
#include "save/ISaveable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Cobaltine::Tintwork {

class CurrencyManager : public SingletonComponent<CurrencyManager>, public ISaveable {
public:
    using Settings = CurrencySettings;
    // Shows the popup popupId with the single value [settings]. The popup layer sets it when it
    // exists; while it is unset a failed spend offers nothing.
    using NotEnoughCurrencyPopupHook =
        std::function<void(const std::string& popupId, const Settings& settings)>;

    explicit CurrencyManager(std::vector<CurrencyInfo> currencyInfos = {});

    // The amount, or 0 when the currency does not exist.
    int32_t GetAmount(const std::string& currencyId) const;
    // Spends when the amount held is at least amount (0 always succeeds and still notifies). When it
    // is not, offers the currency's not-enough-currency popup if configured and a popup layer exists.
    bool TrySpend(const std::string& currencyId, int32_t amount);
    // Adds amount, which may be negative.
    void Give(const std::string& currencyId, int32_t amount);
    // The same from the text "id;amount" (white space around the whole and around the amount allowed).
    void Give(std::string_view data);

    Callback<const std::string&>& OnCurrencyChanged() { return onCurrencyChanged; }

    void SetNotEnoughCurrencyPopupHook(NotEnoughCurrencyPopupHook hook) {
        notEnoughCurrencyPopup = std::move(hook);
    }

    const std::vector<CurrencyInfo>& CurrencyInfos() const { return currencyInfos; }

    // The start-up interstitial's routine (created, not started): 0.5 s, then an interstitial.
    Engine::Routine showinter();

    std::string SaveId() const override { return "currency_manager"; }
    nlohmann::ordered_json Save() const override;
    // Registered late (the save manager appeared after this manager): reads the section now.
    void SectionAvailable() override { LoadSave(); }
    // Reads the section; false when there is none (or it is damaged), so the starting amounts apply.
    bool LoadSave();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    const CurrencyInfo* FindInfo(const std::string& currencyId) const;
    const int32_t* FindAmount(const std::string& currencyId) const;
    int32_t* FindAmount(const std::string& currencyId);
    // Configured and holding an amount; logs the does-not-exist error otherwise.
    bool CurrencyExists(const std::string& currencyId) const;
    void ChangeAmount(const std::string& currencyId, int32_t& held, int64_t change);
    void SetAmount(const std::string& currencyId, int32_t amount);

    std::vector<CurrencyInfo> currencyInfos;
    // In insertion order: file order after a load, configuration order for starting amounts.
    std::vector<std::pair<std::string, int32_t>> currencyAmounts;
    Callback<const std::string&> onCurrencyChanged;
    NotEnoughCurrencyPopupHook notEnoughCurrencyPopup;
};

} // namespace Cobaltine::Tintwork

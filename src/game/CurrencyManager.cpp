/*
 * Keeps a 32-bit balance for each configured currency and moves it between the save, the game and
 * listeners. currencyInfos holds the configuration and currencyAmounts the balances; a currency
 * can be used only when it is in both. OnCreate fills the balances from the save or from the
 * starting amounts. After that TrySpend and Give check the id and pass through ChangeAmount, which
 * limits the result, tells the save manager and then the listeners.
 */
#include "game/CurrencyManager.h"

#include "ads/MobileAdsManager.h"
#include "common/Format.h"
#include "common/Log.h"
#include "save/SaveManager.h"

#include <charconv>
#include <limits>

namespace Cobaltine::Tintwork {
namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

// The result points into the caller's text and lives no longer than it. Blank text gives an empty
// view.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(WhiteSpace) - first + 1);
}

// A decimal int32 with an optional sign; white space around it allowed.
std::optional<int32_t> ParseInt32(std::string_view s) {
    s = Trim(s);
    // from_chars takes a '-' but not a '+'; a sign is followed by a digit.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this check "+-5" would be read as -5.
        if (!s.empty() && s.front() == '-')
            return std::nullopt;
    }
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12a" stops at the 'a' and is refused, as are empty text and
    // 3000000000, which does not fit.
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

CurrencyManager::CurrencyManager(std::vector<CurrencyInfo> infos) : currencyInfos(std::move(infos)) {}

void CurrencyManager::OnCreate() {
    // The start-up interstitial: requested half a second after the game scene starts.
    StartRoutine(showinter());
    SingletonComponent<CurrencyManager>::OnCreate();
    if (!IsInstance())
        return;
    currencyAmounts.clear();
    SaveManager::Enlist(*this); // registers now, or when the save manager appears (SectionAvailable)
    // False covers a missing save manager, no saved section and a damaged one. SetAmount is used
    // instead of ChangeAmount, so filling in the start values neither marks the save as changed
    // nor calls listeners.
    if (!LoadSave())
        for (const CurrencyInfo& info : currencyInfos)
            SetAmount(info.id, info.startingAmount);
}

Engine::Routine CurrencyManager::showinter() {
    co_await Engine::WaitForSeconds(0.5);
    // Checked after the wait, so an ads manager that appears during it is still used.
    if (MobileAdsManager::HasInstance())
        MobileAdsManager::Instance()->ShowInterstitialAd();
}

void CurrencyManager::OnDestroy() {
    // Only the instance enlisted itself in OnCreate, so only it withdraws.
    if (IsInstance())
        SaveManager::Withdraw(*this);
    SingletonComponent<CurrencyManager>::OnDestroy();
}

const CurrencyInfo* CurrencyManager::FindInfo(const std::string& currencyId) const {
    for (const CurrencyInfo& info : currencyInfos)
        if (info.id == currencyId)
            return &info;
    return nullptr;
}

// The pointer leads into currencyAmounts; do not keep it across SetAmount or LoadSave, which can
// add or clear entries.
const int32_t* CurrencyManager::FindAmount(const std::string& currencyId) const {
    for (const auto& [id, amount] : currencyAmounts)
        if (id == currencyId)
            return &amount;
    return nullptr;
}

int32_t* CurrencyManager::FindAmount(const std::string& currencyId) {
    // as_const picks the const overload; without it this function would call itself endlessly.
    // Casting const away is allowed because this object is not const here.
    return const_cast<int32_t*>(std::as_const(*this).FindAmount(currencyId));
}

bool CurrencyManager::CurrencyExists(const std::string& currencyId) const {
    if (FindInfo(currencyId) && FindAmount(currencyId))
        return true;
    LogError(Format("[CurrencyManager] TrySpend : The given currencyId \"{0}\" does not exist", currencyId));
    return false;
}

void CurrencyManager::SetAmount(const std::string& currencyId, int32_t amount) {
    if (int32_t* held = FindAmount(currencyId))
        *held = amount;
    else
        currencyAmounts.emplace_back(currencyId, amount);
}

void CurrencyManager::ChangeAmount(const std::string& currencyId, int32_t& held, int64_t change) {
    constexpr int64_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    // Added in 64 bits so the sum cannot overflow before the range check: 2147483647 plus 1
    // becomes 2147483648 and is held at 2147483647.
    int64_t next = int64_t(held) + change;
    if (next < Min || next > Max) {
        next = next < Min ? Min : Max;
        LogWarning(
            Format("[CurrencyManager] The amount of \"{0}\" would leave the 32-bit range; it is held at {1}.",
                   currencyId, next));
    }
    // Written before anyone is told, so a listener that calls GetAmount sees the new balance.
    held = int32_t(next);
    if (SaveManager::Exists())
        SaveManager::Instance()->NotifyChanged();
    onCurrencyChanged.Invoke(currencyId);
}

int32_t CurrencyManager::GetAmount(const std::string& currencyId) const {
    // An unknown id logs an error and counts as 0.
    return CurrencyExists(currencyId) ? *FindAmount(currencyId) : 0;
}

bool CurrencyManager::TrySpend(const std::string& currencyId, int32_t amount) {
    if (!CurrencyExists(currencyId))
        return false;
    int32_t* held = FindAmount(currencyId);
    if (*held >= amount) {
        // Widened before the minus sign, because the lowest int32 has no positive int32
        // counterpart.
        ChangeAmount(currencyId, *held, -int64_t(amount));
        return true;
    }
    // Too little is held, so the balance stays as it is. FindInfo cannot return null here, since
    // CurrencyExists has already found the entry.
    const Settings& settings = FindInfo(currencyId)->settings;
    if (settings.showNotEnoughCurrencyPopup && notEnoughCurrencyPopup)
        notEnoughCurrencyPopup(settings.notEnoughCurrencyPopupId, settings);
    return false;
}

void CurrencyManager::Give(const std::string& currencyId, int32_t amount) {
    if (CurrencyExists(currencyId))
        ChangeAmount(currencyId, *FindAmount(currencyId), amount);
}

void CurrencyManager::Give(std::string_view data) {
    const std::string_view trimmed = Trim(data);
    std::vector<std::string_view> pieces;
    // Splits at each semicolon and keeps empty pieces: "gems;5" gives two, while "gems" gives one
    // and "gems;5;" three, and both of those are refused below.
    for (size_t start = 0;;) {
        const size_t semicolon = trimmed.find(';', start);
        pieces.push_back(
            trimmed.substr(start, semicolon == std::string_view::npos ? semicolon : semicolon - start));
        if (semicolon == std::string_view::npos)
            break;
        start = semicolon + 1;
    }
    if (pieces.size() != 2) {
        LogError(Format(
            "[CurrencyManager] Give(string data) : Data format incorrect: \"{0}\", should be \"id;amount\"",
            data));
        return;
    }
    std::optional<int32_t> amount = ParseInt32(pieces[1]);
    if (!amount) {
        LogError(Format(
            "[CurrencyManager] Give(string data) : Amount must be an integer, given data: \"{0}\"", data));
        return;
    }
    // Space beside the semicolon is ignored for the amount but remains part of the id. An unknown
    // id is reported by the overload called here.
    Give(std::string(pieces[0]), *amount);
}

// Gives the shape LoadSave reads back, for example {"amounts":{"gems":5}}.
nlohmann::ordered_json CurrencyManager::Save() const {
    nlohmann::ordered_json amounts = nlohmann::ordered_json::object();
    for (const auto& [id, amount] : currencyAmounts)
        amounts[id] = amount;
    nlohmann::ordered_json section = nlohmann::ordered_json::object();
    section["amounts"] = std::move(amounts);
    return section;
}

// True means the balances were replaced and every configured currency has one; false means they
// were left alone and the caller has to provide them.
bool CurrencyManager::LoadSave() {
    SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr;
    std::optional<nlohmann::ordered_json> section = saves ? saves->LoadSave(*this) : std::nullopt;
    if (!section)
        return false;
    // Read everything first: a damaged section changes nothing.
    auto damaged = [&](const std::string& why) {
        saves->ReportDamaged(SaveId(), why);
        return false;
    };
    if (!section->is_object())
        return damaged("the section is not an object");
    std::vector<std::pair<std::string, int32_t>> loaded;
    // A section without "amounts" is not damaged: nothing is loaded, and each currency gets its
    // starting amount below.
    if (auto it = section->find("amounts"); it != section->end()) {
        if (!it->is_object())
            return damaged("\"amounts\" is not an object");
        for (const auto& [name, value] : it->items()) {
            // Ids that are no longer configured are passed over before their value is checked, so
            // a bad value there does not spoil the section. They are missing from the next save.
            if (!FindInfo(name))
                continue;
            // An unsigned number is checked as unsigned: the JSON comparison with a signed bound
            // turns it into int64 first, and 18446744073709551615 would pass as -1.
            constexpr int64_t Min = std::numeric_limits<int32_t>::min(),
                              Max = std::numeric_limits<int32_t>::max();
            // 2147483647 passes and 2147483648 does not; a fraction or a string fails because it
            // is no integer.
            const bool fits =
                value.is_number_unsigned()
                    ? value.get<uint64_t>() <= uint64_t(Max)
                    : value.is_number_integer() && value.get<int64_t>() >= Min && value.get<int64_t>() <= Max;
            if (!fits)
                return damaged(Format("the amount of \"{0}\" is not a 32-bit integer", name));
            loaded.emplace_back(name, value.get<int32_t>());
        }
    }
    // All values have passed by now, so the old balances can be dropped without risk of a
    // half-loaded state.
    currencyAmounts.clear();
    for (const auto& [name, amount] : loaded)
        SetAmount(name, amount);
    // Covers currencies that were added to the configuration after the save was written.
    for (const CurrencyInfo& info : currencyInfos) {
        if (!FindAmount(info.id)) {
            LogInfo(Format("[CurrencyManager] The saved amounts have no \"{0}\"; it starts at {1}.", info.id,
                           info.startingAmount));
            SetAmount(info.id, info.startingAmount);
        }
    }
    return true;
}

} // namespace Cobaltine::Tintwork

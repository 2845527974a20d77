/*
 * Checks how currency amounts are given, spent, limited, saved and shown in labels. The fixture
 * starts a game with 5 coins and 0 hints, and the tests then act on its currency manager. Results
 * are read from the amounts, from the trace of change notifications, from the popups the hook
 * recorded and from the log. Tests of saved data close the scene, write a save file by hand and
 * start again, so the manager has to read it.
 */
#include "GameFixture.h"
#include "engine/gfx/Text.h"
#include "game/CurrencyText.h"

using namespace TestSupport;

namespace {

struct CurrencyTest : GameFixture {
    std::vector<std::pair<std::string, std::string>> popups; // (popup id, currency title) offered
    // Only coins ask for a popup when short; hints keep the default settings as the contrasting
    // case. The trace is cleared last so that tests see only the changes they make themselves.
    CurrencyTest() {
        CurrencySettings coinSettings;
        coinSettings.showNotEnoughCurrencyPopup = true;
        coinSettings.notEnoughCurrencyPopupId = "not_enough_coins";
        coinSettings.popupTitleText = "Coins";
        currencyInfos = {{"coins", 5, coinSettings}, {"hints", 0, {}}};
        Start();
        HookPopups();
        trace.clear();
    }
    void HookPopups() {
        // Records the offer instead of opening anything. The hook is set on the manager that
        // exists now, hence after Start.
        currencies->SetNotEnoughCurrencyPopupHook(
            [this](const std::string& popupId, const CurrencySettings& settings) {
                popups.emplace_back(popupId, settings.popupTitleText);
            });
    }
    // GetAmount, TrySpend and Give all report an unknown id with this same text.
    const std::string missing = "[CurrencyManager] TrySpend : The given currencyId \"gems\" does not exist";
};

} // namespace

TEST_F(CurrencyTest, SpendingTakesWhatIsHeldAndOffersThePopupWhenShort) {
    EXPECT_FALSE(currencies->TrySpend("coins", 6));
    EXPECT_EQ(currencies->GetAmount("coins"), 5);
    EXPECT_EQ(popups, (std::vector<std::pair<std::string, std::string>>{{"not_enough_coins", "Coins"}}));
    EXPECT_TRUE(currencies->TrySpend("coins", 5));
    EXPECT_EQ(currencies->GetAmount("coins"), 0);
    EXPECT_TRUE(currencies->TrySpend("coins", 0)); // always succeeds, still notifies
    // Two entries for three coin calls: the refused spend notifies nobody, while the spend of 0
    // does although the amount stays the same.
    EXPECT_EQ(trace, (std::vector<std::string>{"coins=0", "coins=0"}));
    EXPECT_FALSE(currencies->TrySpend("hints", 1)); // no popup configured for hints
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(CurrencyTest, NoPopupIsOfferedWithoutAPopupLayer) {
    // Without a hook a short spend must still be refused normally, with nothing to call.
    currencies->SetNotEnoughCurrencyPopupHook(nullptr);
    EXPECT_FALSE(currencies->TrySpend("coins", 6));
    EXPECT_TRUE(popups.empty());
}

TEST_F(CurrencyTest, AmountsAreNotClampedAtZero) {
    currencies->Give("coins", -4);
    EXPECT_EQ(currencies->GetAmount("coins"), 1);
    // From 1, giving -3 ends at -2: Give applies no lower bound of zero.
    currencies->Give("coins", -3);
    EXPECT_EQ(currencies->GetAmount("coins"), -2);
    EXPECT_EQ(trace, (std::vector<std::string>{"coins=1", "coins=-2"}));
}

TEST_F(CurrencyTest, AmountsStopAtTheLimitsOfThe32BitRange) {
    // 5 + 2147483647 does not fit in 32 bits, so the amount stops at the maximum instead of
    // wrapping to a negative number.
    currencies->Give("coins", 2147483647);
    EXPECT_EQ(currencies->GetAmount("coins"), 2147483647);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[CurrencyManager] The amount of \"coins\" would leave the 32-bit "
                             "range; it is held at 2147483647."));
    // The minimum is written as a subtraction because 2147483648 does not fit an int literal.
    // Spending it would add 2147483648 to an amount already at the maximum, so the amount stays
    // there.
    EXPECT_TRUE(currencies->TrySpend("coins", -2147483647 - 1)); // a negative price adds
    EXPECT_EQ(currencies->GetAmount("coins"), 2147483647);
}

TEST_F(CurrencyTest, GiveFromTextParsesIdAndAmount) {
    struct Case {
        std::string data;
        int32_t hintsAfter;
        std::string error;
    };
    const std::string format = "[CurrencyManager] Give(string data) : Data format incorrect: ";
    const std::string integer =
        "[CurrencyManager] Give(string data) : Amount must be an integer, given data: ";
    // Spaces at the ends of the text and around the amount are accepted, but a space between the
    // id and the semicolon stays part of the id, so "hints " is unknown. One leading sign is
    // allowed, hence "+4" passes and "+-1" fails. 2147483648 is one above the largest amount and
    // is refused, not clamped.
    const Case cases[] = {
        {" hints;3 ", 3, ""},
        {"hints; -2 ", -2, ""},
        {"hints;+4", 4, ""},
        {"hints;3;4", 0, format + "\"hints;3;4\", should be \"id;amount\""},
        {"hints", 0, format + "\"hints\", should be \"id;amount\""},
        {"hints;x", 0, integer + "\"hints;x\""},
        {"hints;", 0, integer + "\"hints;\""},
        {"hints;+-1", 0, integer + "\"hints;+-1\""},
        {"hints;2147483648", 0, integer + "\"hints;2147483648\""},
        {"gems;3", 0, missing},
        {" hints ;3", 0, "[CurrencyManager] TrySpend : The given currencyId \"hints \" does not exist"},
    };
    for (const Case& c : cases) {
        // Giving the negated amount brings hints back to 0 for each case; the log is cleared after
        // it so that only the parsed call is judged.
        currencies->Give("hints", -currencies->GetAmount("hints"));
        log.Clear();
        currencies->Give(std::string_view(c.data));
        EXPECT_EQ(currencies->GetAmount("hints"), c.hintsAfter) << c.data;
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error})
            << c.data;
    }
}

TEST_F(CurrencyTest, CurrencyThatDoesNotExistAnswersZeroFalseAndNothing) {
    EXPECT_EQ(currencies->GetAmount("gems"), 0);
    // Even a price of 0 is refused for an unknown id, though for a known one it always succeeds.
    EXPECT_FALSE(currencies->TrySpend("gems", 0));
    currencies->Give("gems", 3);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{missing, missing, missing}));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(popups.empty());
}

TEST_F(CurrencyTest, StartingAmountsOnAFirstRunAndSavedAmountsLater) {
    EXPECT_EQ(currencies->Save().dump(), R"({"amounts":{"coins":5,"hints":0}})");
    currencies->Give("hints", 2);
    Restart();
    EXPECT_EQ(currencies->GetAmount("hints"), 2);
    EXPECT_EQ(currencies->GetAmount("coins"), 5);
}

TEST_F(CurrencyTest, SavedAmountsKeepFileOrderAndIgnoreUnknownNames) {
    // The running game is closed first, so that a save it makes on the way out cannot replace the
    // file written next.
    scene.reset();
    WriteSave(R"({"currency_manager":{"amounts":{"gems":9,"hints":7,"coins":1}}})");
    Start();
    // Hints come first as in the file, although the configuration lists coins first. The unknown
    // gems are dropped without an error and are not written back.
    EXPECT_EQ(currencies->Save().dump(), R"({"amounts":{"hints":7,"coins":1}})");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(CurrencyTest, CurrencyMissingFromTheSavedSectionStartsAtItsStartingAmount) {
    scene.reset();
    WriteSave(R"({"currency_manager":{"amounts":{"coins":12}}})");
    // Entry 1 is hints. Raising it from 0 to 2 tells a configured start apart from a plain zero.
    currencyInfos[1].startingAmount = 2;
    Start();
    EXPECT_EQ(currencies->GetAmount("coins"), 12);
    EXPECT_EQ(currencies->GetAmount("hints"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[CurrencyManager] The saved amounts have no \"hints\"; it starts at 2."));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// One bad value discards the whole section, so both currencies fall back to their configured 5 and
// 0. 4294967296 is 2 to the power 32: cut down to 32 bits it would pass as 0, so the range has to
// be checked before narrowing.
TEST_F(CurrencyTest, DamagedSectionStartsFromTheStartingAmounts) {
    struct Case {
        std::string section;
        std::string why;
    };
    const Case cases[] = {
        {R"(7)", "the section is not an object"},
        {R"({"amounts":[20]})", "\"amounts\" is not an object"},
        {R"({"amounts":{"coins":"20"}})", "the amount of \"coins\" is not a 32-bit integer"},
        {R"({"amounts":{"coins":2.5}})", "the amount of \"coins\" is not a 32-bit integer"},
        {R"({"amounts":{"coins":4294967296}})", "the amount of \"coins\" is not a 32-bit integer"},
        // Unsigned 64-bit values whose low 32 bits are those of -1 and of the int32 minimum.
        {R"({"amounts":{"coins":18446744073709551615}})", "the amount of \"coins\" is not a 32-bit integer"},
        {R"({"amounts":{"coins":18446744071562067968}})", "the amount of \"coins\" is not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        scene.reset();
        // The section is spliced in as raw JSON, so that a case such as 7 arrives as a number and
        // not as a quoted string.
        WriteSave(R"({"currency_manager":)" + c.section + "}");
        log.Clear();
        Start();
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "[SaveManager] The section \"currency_manager\" of the save file is "
                                 "damaged (" +
                                     c.why + "); it is treated as missing."))
            << c.section;
        EXPECT_EQ(currencies->GetAmount("coins"), 5) << c.section;
        EXPECT_EQ(currencies->GetAmount("hints"), 0) << c.section;
    }
}

TEST_F(CurrencyTest, CurrencyTextShowsTheAmountOrTheZeroString) {
    auto& label = scene->CreateObject("label").AddComponent<CurrencyText>("hints", true, "+");
    auto& coinLabel = scene->CreateObject("coin label").AddComponent<CurrencyText>("coins");
    std::vector<std::string> shown;
    // Subscribed before the first frame, so the first text the label sets is recorded as well.
    label.OnTextChanged().Add([&](const std::string& text) { shown.push_back(text); });
    scene->Step(clock); // first frame of the labels
    EXPECT_EQ(label.Text(), "+");
    EXPECT_EQ(coinLabel.Text(), "5");
    currencies->Give("hints", 1);
    // No frame is stepped in between: the label follows the change notification within Give
    // itself.
    EXPECT_EQ(label.Text(), "1");
    currencies->Give("coins", 1); // another currency: the hints label is not touched
    EXPECT_EQ(shown, (std::vector<std::string>{"+", "1"}));
    EXPECT_EQ(coinLabel.Text(), "6");
    currencies->Give("hints", -1);
    EXPECT_EQ(label.Text(), "+");
}

TEST_F(CurrencyTest, CurrencyTextWritesTheAmountIntoItsLabel) {
    auto& object = scene->CreateObject("hints label");
    auto& label = object.AddComponent<Engine::Text>();
    // A text neither amount could produce, which shows that the first frame overwrites it.
    label.SetText("placeholder");
    auto& currency = object.AddComponent<CurrencyText>("hints", true, "+");
    scene->Step(clock);
    EXPECT_EQ(currency.UiText(), &label);
    EXPECT_EQ(label.GetText(), "+");
    currencies->Give("hints", 12);
    EXPECT_EQ(label.GetText(), "12");
    currencies->Give("hints", -12);
    EXPECT_EQ(label.GetText(), "+");
}

TEST_F(CurrencyTest, CurrencyTextGoneBeforeTheManagerIsNoLongerNotified) {
    auto& object = scene->CreateObject("label");
    object.AddComponent<CurrencyText>("coins");
    scene->Step(clock);
    object.Destroy();
    scene->Step(clock);           // destroyed at the end of this frame
    currencies->Give("coins", 1); // would reach a freed label if it stayed subscribed
    EXPECT_EQ(currencies->GetAmount("coins"), 6);
}

// The managers read their sections and write them whichever of them, or the save manager, is
// created first.
TEST_F(CurrencyTest, ManagersCreatedBeforeTheSaveManagerReadAndWriteTheirSections) {
    currencies->Give("hints", 4);
    Restart(); // saves coins 5, hints 4 and the game's section
    const std::string saved = SavedText();
    ASSERT_NE(saved.find("\"game_manager\""), std::string::npos) << saved;
    // The file read next was written with the usual creation order, so this restart tests reading
    // with the save manager last. The restart after the extra coin then tests writing in that
    // order.
    saveManagerLast = true;
    Restart();
    EXPECT_EQ(currencies->GetAmount("hints"), 4) << "read its section when the save manager appeared";
    EXPECT_EQ(currencies->GetAmount("coins"), 5);
    currencies->Give("coins", 1);
    Restart();
    EXPECT_EQ(SavedText().find("\"currency_manager\":{\"amounts\":{\"coins\":6,\"hints\":4}}") !=
                  std::string::npos,
              true)
        << SavedText();
    EXPECT_NE(SavedText().find("\"game_manager\""), std::string::npos);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "No saveable is registered"));
}

/*
 * Checks how text rows become a table of tokens for one language, and how bad rows and broken
 * files are reported. Most tests put rows into the shared LocalizationsContainer, call
 * ApplyLanguage to build the table and read it through Localized, so rows must be in place before
 * that call. Others parse JSON directly or load an asset file. The captured log shows which
 * warnings and errors were raised.
 */
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "framework/localization/Localization.h"
#include "framework/tools/Utilities.h"
#include "support/TestSupport.h"

namespace {

using framework::Language;
using framework::Localization;
using framework::LocalizationsContainer;

class LocalizationTest : public testing_support::FreshState {
protected:
    // Replaces the rows of the shared container without touching the table in use. Translations
    // are held by position, Russian first and English second.
    void UseRows(std::vector<framework::LocalizationData> rows) {
        LocalizationsContainer::Instance().Localization = std::move(rows);
    }
};

TEST_F(LocalizationTest, BuildsTheTableOfOneLanguageFirstRowWinning) {
    UseRows({{"hard_not_enough", {"Мало кристаллов", "Not enough crystals"}},
             {"hard_not_enough", {"второй", "second"}},
             {"only_russian", {"только русский"}},
             {"blank", {"", ""}},
             {"two", {"## из ##", "## of ##"}}});
    int raised = 0;
    Localization::LanguageChangedEvent().Subscribe([&] { ++raised; });
    Localization::ApplyLanguage(Language::En);
    EXPECT_TRUE(log.Contains("\"hard_not_enough\" token already exists in localization", engine::LogLevel::Warning));
    EXPECT_EQ(Localization::CurrentLanguage(), Language::En);
    // Localized ignores the case of the token when it looks for a row.
    EXPECT_EQ(Localization::Localized("Hard_Not_Enough"), "Not enough crystals");
    EXPECT_EQ(Localization::Localized("only_russian"), "only_russian");  // no English entry
    EXPECT_EQ(Localization::Localized("blank"), "blank");                // empty text shows the token
    EXPECT_EQ(Localization::Localized("Missing_Token"), "Missing_Token"); // not lower-cased
    struct Case {
        std::vector<std::string> values;
        std::string expected;
    };
    // Values fill the ## marks from the left: marks without a value stay and extra values are
    // dropped. In the last case a value that is itself ## is not filled again, so the result is
    // "## of x" and not "x of ##".
    for (const Case& c : {Case{{}, "## of ##"}, Case{{"3"}, "3 of ##"}, Case{{"3", "10"}, "3 of 10"},
                          Case{{"3", "10", "99"}, "3 of 10"}, Case{{"##", "x"}, "## of x"}})
        EXPECT_EQ(Localization::Localized("two", c.values), c.expected);
    // Applying the language already in use raises the event again, hence two.
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(raised, 2);
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(Localization::Localized("only_russian"), "только русский");
    EXPECT_EQ(Localization::Localized(framework::Token::dd), "dd");  // no such row here
    // Reads the rows for the language given, although Russian is the current one. Unlike
    // Localized, it needs the token in its exact case.
    EXPECT_EQ(LocalizationsContainer::Instance().Get("hard_not_enough", Language::En), "Not enough crystals");
    EXPECT_EQ(LocalizationsContainer::Instance().Get("HARD_NOT_ENOUGH", Language::En), "HARD_NOT_ENOUGH");
}

TEST_F(LocalizationTest, SheetImportLowersPadsAndFillsRows) {
    UseRows({{"Soft_Not_Enough", {"", "Not enough cash"}}, {"soft_not_enough", {"x", "y"}}, {"empty", {}}, {"one", {"один"}}});
    // Lowering the tokens makes the first two rows duplicates; the first is kept and the second
    // goes with a warning, which leaves three. Gaps are then filled with the token, as in "one",
    // but a row without any text gets empty strings.
    LocalizationsContainer::Instance().OnParsed();
    const auto& rows = LocalizationsContainer::Instance().Localization;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Token, "soft_not_enough");
    EXPECT_EQ(rows[0].Translations, (std::vector<std::string>{"soft_not_enough", "Not enough cash"}));
    EXPECT_EQ(rows[1].Translations, (std::vector<std::string>{"", ""}));  // "empty" stays empty
    EXPECT_EQ(rows[2].Translations, (std::vector<std::string>{"один", "one"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(LocalizationTest, BadRowsAreNamedByPathAndLeftOut) {
    const auto json = engine::Json::parse(R"([
        {"Token": "good", "Translations": ["хорошо", "good"]},
        {"Token": 5, "Translations": []},
        {"Token": "bad_text", "Translations": ["ok", 7]},
        "not a row",
        {"Token": "no_texts"}
    ])");
    std::vector<framework::LocalizationData> rows;
    // False reports that something was wrong, yet the good rows are still delivered. Positions in
    // the messages count from zero, and a row without Translations is accepted where one of the
    // wrong kind is not.
    EXPECT_FALSE(LocalizationsContainer::Parse(json, "texts.json", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Token, "good");
    EXPECT_EQ(rows[1].Token, "no_texts");
    EXPECT_TRUE(log.Contains("texts.json: [1].Token: expected a text that is not empty; the row is left out"));
    EXPECT_TRUE(log.Contains("texts.json: [2].Translations[1]: expected a text, found number; the row is left out"));
    EXPECT_TRUE(log.Contains("texts.json: [3]: expected an object, found string; the row is left out"));
}

TEST_F(LocalizationTest, ABrokenAssetFileGivesTokensAndAClearError) {
    // Byte 131 in the second case: 32 bytes precede the run of brackets and already open two
    // levels, so 98 brackets reach level 100 and the 99th, at 32 + 99, is one too deep.
    const struct {
        std::string text;
        const char* named;
    } cases[] = {
        {"[{\"Token\": \"a\", \"Translations\": [\"a\", \"b\"]},\n  oops]", "line 2"},
        {"[{\"Token\": \"a\", \"Translations\": " + std::string(10000, '[') + std::string(10000, ']') + "}]",
         "nested deeper than 100 levels at byte 131"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        testing_support::TempDir dir;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(dir.Path() / "localization.json") << c.text;
        engine::Resources::SetAssetsDir(dir.Path());
        // Both are reset so that ApplyLanguage loads the new file and not the rows of the case
        // before; the log is cleared so that one error means one from this case.
        framework::LocalizationsContainer::Reset();
        Localization::Reset();
        log.Clear();
        Localization::ApplyLanguage(Language::En);
        EXPECT_EQ(Localization::Localized("a"), "a");
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
        const auto& line = log.Lines().back().text;
        EXPECT_NE(line.find("localization.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
    }
}

TEST_F(LocalizationTest, TheShippedAssetIsCleanAndCoversTheTokensUsedInCode) {
    // No rows are set here, so they come from the asset itself.
    Localization::ApplyLanguage(Language::En);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);  // no duplicate tokens
    const auto& rows = LocalizationsContainer::Instance().Localization;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Token);
        ASSERT_EQ(row.Translations.size(), 2u);
        EXPECT_NE(row.Translations[0], row.Token);  // the Russian text is really written
        EXPECT_FALSE(row.Translations[1].empty());
    }
    // A token without a text comes back as itself, so a different result proves that the row
    // exists.
    for (const char* token : {"dd", "hh", "mm", "ss", "loading", "exp3", "exp6", "soft_not_enough", "hard_not_enough",
                              "tokens_not_enough", "card_not_enough", "ads_ended", "welcome_back"})
        EXPECT_NE(Localization::Localized(token), token) << token;
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit; the unit letters come from the current
    // language.
    EXPECT_EQ(framework::TimeAndValuesDrawer::GetTimeStr(90061.0), "1d1h1m1s");
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(framework::TimeAndValuesDrawer::GetTimeStr(90061.0), "1д1ч1м1с");
}

TEST_F(LocalizationTest, TokenEnumKeepsItsValuesAndNames) {
    // Pins numbers and names, so that a member inserted in the middle or renamed shows up here.
    EXPECT_EQ(static_cast<int>(framework::Token::dd), 7);
    EXPECT_EQ(static_cast<int>(framework::Token::come_back_later), 104);
    EXPECT_EQ(framework::EnumTools::Name(framework::Token::press_to_continue), "press_to_continue");
    EXPECT_EQ(Localization::ToDescriptionToken(framework::Token::upgrade), "upgrade_desc");
}

}  // namespace

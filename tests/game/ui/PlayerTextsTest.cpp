// Every token the game can put in front of the player has a row in both languages: the literal tokens of
// the code's messages, texts and tutorial tips, and the names the balance and the building kinds bring.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "framework/localization/Localization.h"
#include "framework/tools/EnumTools.h"
#include "game/buildings/BuildingType.h"
#include "game/core/GameBalance.h"
#include "game/core/GameLocalization.h"
#include "GameScreensFixture.h"

namespace {


class PlayerTextsTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override { Load(true); }
};

// The tokens written out in the code: messages, localized texts and button captions.
std::set<std::string> CodeTokens() {
    const std::regex call(R"re((?:PlayerMessages::Show|Localized|LocalizedDescription|SetText|ShowTip|ShowTipWithDelay)\(\s*"([A-Za-z0-9_]+)")re");
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(MARAUDERS_TEST_SOURCES)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        // The developer tools speak to developers, in English.
        if (entry.path().parent_path().filename() == "dev") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), call), end; it != end; ++it) out.insert((*it)[1].str());
    }
    return out;
}

TEST_F(PlayerTextsTest, EveryMessageAndTextTheGameCanShowHasARowInBothLanguages) {
    std::set<std::string> tokens = CodeTokens();
    ASSERT_GT(tokens.size(), 40u) << "the code was read";
    EXPECT_TRUE(tokens.count("purchase_not_available"));
    for (const auto& o : game->Balance->Offers) tokens.insert(o.Name);
    for (const auto& c : game->Balance->Cards) tokens.insert(c.Name);
    // A taken building's task (and a type without a kind) says its own name, or "quest_" and the type when it
    // has none; the other kinds say the keys written out in their code.
    auto named = [&tokens](game::TaskType type, const std::string& name) {
        if (type != game::TaskType::TakeBuilding && type != game::TaskType::None) return;
        tokens.insert(name.empty() ? "quest_" + std::string(framework::EnumTools::Name(type)) : name);
    };
    for (const auto& t : game->Balance->Tasks) named(t.TaskType, t.Name);
    for (const auto& t : game->Balance->RandomTasks) named(t.Type, t.Name);
    EXPECT_TRUE(tokens.count("upgrade_building"));
    for (game::BuildingType type : framework::EnumTools::GetValues<game::BuildingType>(true))
        if (type != game::BuildingType::None) tokens.insert(game::GameLocalization::GetToken(type));
    std::map<std::string, std::vector<std::string>> rows;
    for (const auto& row : framework::LocalizationsContainer::Instance().Localization) {
        std::string key = row.Token;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        rows[key] = row.Translations;
    }
    std::vector<std::string> missing;
    for (const auto& token : tokens) {
        std::string key = token;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto it = rows.find(key);
        // Russian first, English second; a Russian text equal to the token was never written.
        if (it == rows.end() || it->second.size() < 2 || it->second[0].empty() || it->second[0] == token ||
            it->second[1].empty())
            missing.push_back(token);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace

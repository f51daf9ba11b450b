// The game's picture tables: every look-up answers a picture that is painted, a name they do not know
// the placeholder, and greying switches an image's look both ways.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/SceneArt.h"
#include "game/core/GameResources.h"
#include "game/core/Reward.h"
#include "game/ui/DailyWindows.h"
#include "game/ui/HudElements.h"
#include "game/ui/ScreenArt.h"
#include "game/views/CityArt.h"
#include "support/TestSupport.h"

namespace {

using game::BuildingType;
using game::GameResourcesTools;

// Adds nothing to FreshState: no game is loaded, so the look-ups must answer without models and
// the tests build the elements they need by hand.
class GameResourcesTest : public testing_support::FreshState {};

TEST_F(GameResourcesTest, EachLookUpAnswersItsPictureOrItsPlaceholder) {
    using Look = std::function<std::string()>;
    // A row keeps its look-up as a callable, so it runs in the loop beside its own name. The rows
    // tell three fallbacks apart: plain keys fall back to Placeholder, building kinds to
    // Buildings/None and cards to CardPlaceholder. Keys match by exact case, and the kind 99
    // checks that a value outside the enumeration is not used as an index.
    const struct {
        const char* what;
        Look look;
        std::string expected;
    } table[] = {
        {"a key", [] { return GameResourcesTools::GetSprite("IconSoft"); }, "IconSoft"},
        {"an unknown key", [] { return GameResourcesTools::GetSprite("IconNoSuchThing"); }, "Placeholder"},
        {"no key", [] { return GameResourcesTools::GetSprite(""); }, "Placeholder"},
        {"a key differing in case", [] { return GameResourcesTools::GetSprite("iconsoft"); }, "Placeholder"},
        {"an enumeration member", [] { return GameResourcesTools::GetSprite(game::RewardType::Tokens); }, "Tokens"},
        {"a building kind", [] { return GameResourcesTools::GetSprite(BuildingType::Police); }, "Buildings/Police"},
        {"the kind of no building", [] { return GameResourcesTools::GetSprite(BuildingType::None); }, "Buildings/None"},
        {"a kind past the list", [] { return GameResourcesTools::GetSprite(static_cast<BuildingType>(99)); },
         "Buildings/None"},
        {"a card", [] { return GameResourcesTools::GetCardSprite("Boxer"); }, "Boxer"},
        {"a card's text token", [] { return GameResourcesTools::GetCardSprite("card_boxer"); }, "CardPlaceholder"},
        {"a building picture asked as a card", [] { return GameResourcesTools::GetCardSprite("Police"); },
         "CardPlaceholder"},
    };
    for (const auto& c : table) EXPECT_EQ(c.look(), c.expected) << c.what;
}

// What the tables answer is drawn, and nothing drawn is missing from them.
TEST_F(GameResourcesTest, TheTablesAndThePaintedPicturesAgree) {
    // Pictures registered by an earlier test would turn up in SpriteNames() below and fail as
    // unknown to the tables.
    engine::SceneArt::Reset();
    game::CityArt::Register();
    game::ScreenArt::Register();
    const game::GameResources& r = *game::GameResources::Instance();
    // The fallbacks are answers too: they have to be painted, and left out of this set they would
    // be reported by the second loop.
    std::set<std::string> answered{r._placeholder, r.Cards.Placeholder, r.BuildingsIcons.Placeholder};
    for (const auto& entry : r._spritesData) answered.insert(entry.Value);
    answered.insert(r.Cards.Sprites.begin(), r.Cards.Sprites.end());
    answered.insert(r.BuildingsIcons.Sprites.begin(), r.BuildingsIcons.Sprites.end());
    for (const std::string& name : answered) EXPECT_NE(engine::SceneArt::FindSprite(name), nullptr) << name;
    // The reverse direction: a picture painted without a table entry fails here under its own
    // name, so a painter and its entry have to be added or removed together.
    for (const std::string& name : engine::SceneArt::SpriteNames()) EXPECT_TRUE(answered.count(name)) << name;
    engine::SceneArt::Reset();
}

TEST_F(GameResourcesTest, AWrongPictureNameInTheDataShowsThePlaceholder) {
    auto* item = engine::GameObject::Create("Day")->AddComponent<game::DailyRewardItem>();
    // Wired by hand, because no window builds this item and Show writes the picture's name into
    // _icon.
    item->_icon = engine::GameObject::Create("Icon", &item->transform())->AddComponent<engine::Image>();
    const game::DailyReward known{1, game::RewardType::Hard, 10, "IconHard"};
    // Two letters are swapped on purpose. The data takes the string as it is, and the name is
    // resolved when the item is shown.
    const game::DailyReward unknown{2, game::RewardType::Hard, 10, "IconHrad"};
    item->Show(false, &known, false, false);
    EXPECT_EQ(item->_icon->sprite, "IconHard");
    // The same item is shown again, so the placeholder has to replace the IconHard left by the
    // first call and not just fill an empty icon.
    item->Show(false, &unknown, false, false);
    EXPECT_EQ(item->_icon->sprite, "Placeholder");
}

TEST_F(GameResourcesTest, GreyingTurnsOnAndOffAndButtonsGreyThroughIt) {
    auto* image = engine::GameObject::Create("Image")->AddComponent<engine::Image>();
    GameResourcesTools::SetGrayscaleState(image, true);
    // Two steps: the image takes the material the resources name, and the next line pins that
    // material to the engine's Grey.
    EXPECT_EQ(image->material, game::GameResources::Instance()->GrayscaleSpriteMaterial);
    EXPECT_EQ(image->material, engine::ImageMaterial::Grey);
    GameResourcesTools::SetGrayscaleState(image, true);
    EXPECT_EQ(image->material, engine::ImageMaterial::Grey) << "twice on stays on";
    GameResourcesTools::SetGrayscaleState(image, false);
    EXPECT_EQ(image->material, engine::ImageMaterial::Default);
    GameResourcesTools::SetGrayscaleState(nullptr, true);  // an element without its image is left alone

    auto* button = engine::GameObject::Create("Button")->AddComponent<framework::PlainButton>();
    // The image is back at Default here, so the grey after SetUsable(false) comes from that call
    // and not from the direct greying above.
    button->_image = image;
    button->_button = button->gameObject().AddComponent<engine::Button>();
    game::ui_tools::SetUsable(button, false);
    EXPECT_EQ(image->material, engine::ImageMaterial::Grey);
    game::ui_tools::SetUsable(button, true);
    EXPECT_EQ(image->material, engine::ImageMaterial::Default);
}

}  // namespace

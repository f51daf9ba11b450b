/*
 * Turns keys, card names and building kinds into picture names. LoadAsset fills three tables from
 * the built-in lists and the building enum, and each look-up walks its table for an exact match,
 * falling back to that table's placeholder. The static forwarders at the end reach the same tables
 * through the singleton, and the last three functions switch an image's material between grey and
 * default.
 */
#include "game/core/GameResources.h"

#include <algorithm>

namespace game {
namespace {

// Every picture the game paints, by the key it is asked for.
constexpr const char* PICTURES[] = {
    "Ad", "ApartmentHouse1", "ApartmentHouse2", "ApartmentHouse3", "Arrow", "ArrowLeft", "ArrowRight",
    "AutoCollectOff", "AutoCollectOn", "Bank", "BeginnersSet", "Box", "BoxCommon", "BoxEpic", "BoxFree",
    "BoxLegendary", "CardPlaceholder", "CheckMark", "Close", "Coin", "Coins", "Diamond", "FireStation",
    "FlagEn", "FlagRu", "GasStation", "Gem", "Gems", "Hard", "Hospital", "IconAllBuildings", "IconAutoSpawn",
    "IconBoxCommon", "IconBoxEpic", "IconBuildingPrice", "IconCards", "IconClock", "IconCoin", "IconDaily",
    "IconExtraChance", "IconGem", "IconHard", "IconHardBig", "IconPower", "IconSettings", "IconSoft",
    "IconSoftTask", "IconSpawnMarauders", "IconSpeed", "IconStore", "IconTimeSkip", "IconToken", "IconTokens",
    "IconUpgradeArrow", "IconUpgradeCards", "IconUpgrades", "Lock", "MarauderBase", "Market", "NightClub",
    "Off", "On", "Pizza", "Police", "Soft", "StartOffer1", "StartOffer2", "StartOffer3", "StartOffer4",
    "StartOffer5", "StoreItem1", "StoreItem10", "StoreItem2", "StoreItem3", "StoreItem4", "StoreItem5",
    "StoreItem6", "StoreItem7", "StoreItem8", "StoreItem9", "Tap", "Token", "Tokens", "Transparent",
    "cash_per_four_hour", "cash_per_hour", "cash_per_twenty_four_hour",
};
constexpr const char* CARD_PICTURES[] = {"Biker", "Boxer", "Bruiser", "Ghost", "Hacker", "Kingpin", "Punk", "Rookie"};

GameResources& Asset() {
    // The tables are built in, so the asset is always there.
    return *GameResources::Instance();
}

}  // namespace

// The reference points into this object, at the table entry or the placeholder, so it holds only
// while the tables are left unchanged. "Ghost" gives "Ghost"; a name outside the table gives
// "CardPlaceholder".
const std::string& CardsSprites::GetSprite(const std::string& cardName) const {
    for (const std::string& sprite : Sprites)
        if (sprite == cardName) return sprite;
    return Placeholder;
}

const std::string& BuildingsIcons::GetSprite(BuildingType type) const {
    // The name is built exactly as LoadAsset builds the entries, folder first; changing one side
    // alone would turn every building into the placeholder.
    const std::string name = FOLDER + framework::EnumTools::Name(type);
    for (const std::string& sprite : Sprites)
        if (sprite == name) return sprite;
    return Placeholder;
}

std::unique_ptr<GameResources> GameResources::LoadAsset() {
    auto r = std::make_unique<GameResources>();
    // Key and value are the same text here, so a known key such as "Coin" returns "Coin".
    for (const char* name : PICTURES) r->_spritesData.push_back({name, name});
    r->_placeholder = "Placeholder";
    for (const char* name : CARD_PICTURES) r->Cards.Sprites.emplace_back(name);
    r->Cards.Placeholder = "CardPlaceholder";
    for (BuildingType type : framework::EnumTools::GetValues<BuildingType>(true))
        r->BuildingsIcons.Sprites.push_back(BuildingsIcons::FOLDER + framework::EnumTools::Name(type));
    r->BuildingsIcons.Placeholder = std::string(BuildingsIcons::FOLDER) + "None";
    // The placeholders are no picture of their own tables: a look-up never returns them as found.
    std::erase(r->Cards.Sprites, r->Cards.Placeholder);
    // A kind named "None" yields the same path as the placeholder, "Buildings/None". With the
    // entry erased, asking for it still gives that text, but through the fallback.
    std::erase(r->BuildingsIcons.Sprites, r->BuildingsIcons.Placeholder);
    return r;
}

// The match is case-sensitive: "Coin" is found, while "coin" runs through the whole table and
// gives "Placeholder".
const std::string& GameResources::GetSprite(const std::string& key) const {
    for (const TextureDataValues& entry : _spritesData)
        if (entry.Key == key) return entry.Value;
    return _placeholder;
}

const std::string& GameResourcesTools::GetSprite(const std::string& key) { return Asset().GetSprite(key); }

// For a BuildingType this plain overload wins over the enum template, so buildings use their own
// table with the folder prefix, while other enums are looked up by bare name among the general
// pictures.
const std::string& GameResourcesTools::GetSprite(BuildingType type) { return Asset().GetSprite(type); }

const std::string& GameResourcesTools::GetCardSprite(const std::string& name) { return Asset().GetCardSprite(name); }

void GameResourcesTools::SetGrayscaleState(engine::Image* image, bool active) {
    if (active)
        SetGrayscaleMaterial(image);
    else
        RestoreDefaultMaterial(image);
}

void GameResourcesTools::SetGrayscaleMaterial(engine::Image* image) {
    // A null image is ignored, so callers need not check for an optional picture.
    if (image) image->material = Asset().GrayscaleSpriteMaterial;
}

void GameResourcesTools::RestoreDefaultMaterial(engine::Image* image) {
    if (image) image->material = engine::ImageMaterial::Default;
}

}  // namespace game

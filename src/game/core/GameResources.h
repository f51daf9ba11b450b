#pragma once
// The game's pictures by key, each table with the picture shown for a name it does not know, so a
// wrong name in the data shows the placeholder and never nothing; and the grey look of locked items.
// A picture is the name the drawing backend paints.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/Graphic.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/SingletonAsset.h"
#include "game/buildings/BuildingType.h"

namespace game {

struct TextureDataValues {
    std::string Key;
    std::string Value;
};

// Card pictures by the card's picture name.
class CardsSprites {
public:
    std::vector<std::string> Sprites;
    std::string Placeholder;

    const std::string& GetSprite(const std::string& cardName) const;
};

// Building pictures, one per kind, under "Buildings/" and the kind's name.
class BuildingsIcons {
public:
    static constexpr const char* FOLDER = "Buildings/";

    std::vector<std::string> Sprites;
    std::string Placeholder;

    const std::string& GetSprite(BuildingType type) const;
};

class GameResources : public framework::SingletonAsset<GameResources> {
public:
    std::vector<TextureDataValues> _spritesData;
    std::string _placeholder;
    engine::ImageMaterial GrayscaleSpriteMaterial = engine::ImageMaterial::Grey;
    CardsSprites Cards;
    game::BuildingsIcons BuildingsIcons;

    // The game's own tables.
    static std::unique_ptr<GameResources> LoadAsset();

    const std::string& GetSprite(const std::string& key) const;
    const std::string& GetSprite(BuildingType type) const { return BuildingsIcons.GetSprite(type); }
    template <class E>
        requires std::is_enum_v<E>
    const std::string& GetSprite(E value) const {
        return GetSprite(framework::EnumTools::Name(value));
    }
    const std::string& GetCardSprite(const std::string& name) const { return Cards.GetSprite(name); }
};

// Forwarders to the one resource asset.
class GameResourcesTools {
public:
    static const std::string& GetSprite(const std::string& key);
    static const std::string& GetSprite(BuildingType type);
    template <class E>
        requires std::is_enum_v<E>
    static const std::string& GetSprite(E value) {
        return GetSprite(framework::EnumTools::Name(value));
    }
    static const std::string& GetCardSprite(const std::string& name);

    // Locked or unaffordable: the image draws grey; otherwise with its own look.
    static void SetGrayscaleState(engine::Image* image, bool active);
    static void SetGrayscaleMaterial(engine::Image* image);
    static void RestoreDefaultMaterial(engine::Image* image);
};

}  // namespace game

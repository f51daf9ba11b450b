#pragma once
// The city's look, built in code: ground, road tiles, one low-poly model per building kind with its
// destruction stages, and the currency icons. Registered with the engine's scene art by view type,
// so a drawing backend finds every view in the scene; headless nothing is built.
namespace game {

class CityArt {
public:
    // Once per program, before the first drawn frame.
    static void Register();
};

}  // namespace game

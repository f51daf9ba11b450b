#pragma once
// The screens' plates and icons for a drawing backend, made in code: button and panel styles by the names
// the screen templates use, a few icons of their own, and the city's icons under the screens' names.
// Headless nothing asks for them.
namespace game {

class ScreenArt {
public:
    // Once per program, after the city's art (it reuses the city's icons).
    static void Register();
};

}  // namespace game

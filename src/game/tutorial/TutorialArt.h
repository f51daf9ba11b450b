#pragma once
// The tutorial overlay's pictures for a drawing backend, made in code: the tip's plate, the pointing finger
// and the arrow, by the names the overlay's templates use. Headless nothing asks for them.
namespace game {

class TutorialArt {
public:
    // Once per program, with the screens' art.
    static void Register();
};

}  // namespace game

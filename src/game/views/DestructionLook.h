#pragma once
// How one piece of a building's wreckage looks. The city's art draws the piece by its kind, in the colour
// and opacity its object's mesh renderer shows, so what the destruction effects do to the piece (fly it
// in, fade it, turn it, tip it over) is what the player sees. Headless it is only a mark.
#include "engine/Scene.h"

namespace game {

class DestructionLook : public engine::Cloneable<DestructionLook> {
public:
    enum class Kind {
        Plank,     // a board of the barricade nailed over the door
        Tape,      // the warning tape strung across the lot's front
        Graffiti,  // a tag sprayed on the pavement
        Soot,      // a scorch mark on the pavement
        Showcase,  // the glass case on the pavement, whole
        Shard,     // a piece of its glass
        Sign,      // the loose sign that spins on its pole
        Pole,      // the sign's pole
        Bin,       // the bin that tips over (its animator's clip)
        Fire,      // the flames of a burning barrel
        Barrel,    // the barrel
        Brick,     // debris flying in
        Digit,     // the stage counter's number
    };

    Kind kind = Kind::Brick;
    // The number a digit shows.
    int value = 0;
};

}  // namespace game

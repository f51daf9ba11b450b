#pragma once
// Boxes: a box id turns into copies of one random card of the box's quality, handed to the reward window.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/JsonFwd.h"
#include "framework/model/BaseModel.h"
#include "game/catchup/IStepSkipping.h"
#include "game/core/GameBalance.h"

namespace game {

class CardsModel;

class BoxesModel : public framework::BaseModel, public IStepSkipping {
public:
    // Box 6 is the card tutorial's box: always five copies of card 3.
    static constexpr int TUTORIAL_BOX_ID = 6;
    static constexpr int TUTORIAL_BOX_CARD = 3;
    static constexpr int TUTORIAL_BOX_COPIES = 5;

    framework::BaseModel* Start() override;
    // Boxes keep no time: every step is quiet.
    long long QuietSteps(float, long long limit) const override { return limit; }
    void SkipSteps(long long, float) override {}

    // True when a reward was handed on.
    bool Open(int boxId, bool force);
    void OpenFreeBox();
    // The reward a box gives, drawn now; none (with an error line) when it gives nothing.
    std::optional<Reward> Draw(int boxId) const;
    void CopyFrom(const BoxesModel& source);
    const std::vector<int>& WaitingBoxes() const { return _waitingBoxes; }

    // Whether the main screen is the top window; the window manager sets it. Without one, always.
    static std::function<bool()>& MainScreenOnTop();
    static void Reset() { MainScreenOnTop() = nullptr; }

    // Stored form: {"_waitingBoxes": [id, ...]}.
    engine::Json ToJson() const;
    static std::unique_ptr<BoxesModel> FromJson(const engine::Json& j);

private:
    std::vector<int> _waitingBoxes;
    const GameBalance* _balance = nullptr;
    CardsModel* _cards = nullptr;
};

}  // namespace game

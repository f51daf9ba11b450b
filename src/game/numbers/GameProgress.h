/*
 * Ties a progress to a parameter kind and stores that kind beside the progress's own members. The
 * document writer, the text writer and FromJson share the "_type" key and must stay in step.
 */
#pragma once
// A progress tagged with the kind it serves.
#include <memory>

#include "game/numbers/GameParamType.h"
#include "engine/JsonText.h"
#include "game/numbers/Progress.h"

namespace game {

class GameProgress : public Progress {
public:
    GameProgress(GameParamType type, std::shared_ptr<BigNumber> target, bool looped)
        : Progress(std::move(target), looped), _type(type) {}
    // Both numbers may be shared with other owners; a change to either raises this progress's
    // UpdatedEvent without checking for completion.
    GameProgress(GameParamType type, std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target)
        : Progress(std::move(current), std::move(target)), _type(type) {}

    GameParamType Type() const { return _type; }

    template <class J>
    friend void to_json(J& j, const GameProgress& p) {
        p.WriteJson(j);
        j["_type"] = static_cast<int>(p._type);
    }

    void WriteText(engine::JsonText& out) const;

    // A stored progress as read from a save, with a target of its own.
    static std::unique_ptr<GameProgress> FromJson(const engine::Json& j) {
        int type = 0;
        json_read::Integer(j, "_type", type);
        // The fresh target is filled in place by ReadJson, which keeps the subscription made in
        // the constructor. Looping starts as false and gives way to the stored flag.
        auto p = std::make_unique<GameProgress>(static_cast<GameParamType>(type), std::make_shared<BigNumber>(), false);
        // Reading raises no events, so a progress stored at its target does not complete merely by
        // being loaded.
        p->ReadJson(j);
        return p;
    }

private:
    GameParamType _type = GameParamType::None;
};

inline void GameProgress::WriteText(engine::JsonText& out) const {
    out.BeginObject();
    WriteTextMembers(out);
    out.Member("_type", static_cast<int>(_type));
    out.EndObject();
}

}  // namespace game

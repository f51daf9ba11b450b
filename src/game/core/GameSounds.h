#pragma once
// The scene's sound player: one music loop and one-shot effects chosen by kind, following the settings'
// mute switches. It also answers the interface's click, window-open and window-close events.
#include <array>
#include <vector>

#include "engine/Audio.h"
#include "engine/Event.h"
#include "framework/tools/EnumTools.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

enum class GameSoundType {
    None = 0,
    ButtonClick = 1,
    Tap = 2,
    Pickup = 3,
    Open = 4,
    Close = 5,
    Background = 6,
    Police = 7,
    Crush = 8,
    Celebration = 9,
};

// Declared for the scene data; no code selects sounds by them.
enum class MusicTypes { Meta = 0 };
enum class SoundTypes { None = 0, ReceiveCoins = 1 };

struct GameSound {
    GameSoundType Type = GameSoundType::None;
    engine::AudioClipPtr Clip;
};

class GameSounds : public engine::Cloneable<GameSounds, framework::BaseBehaviour> {
public:
    GameSounds() = default;
    GameSounds(const GameSounds& other);
    ~GameSounds() override;

    // The scene's player, set when its object is created; none before.
    static GameSounds* Instance() { return _instance; }
    // The player's scene object under parent: a music and an effects source and the game's sound list.
    static GameSounds* Create(engine::Transform* parent);
    // The kinds the game has clips for; Tap has none, since the game never plays it.
    static std::vector<GameSound> DefaultSounds();

    void SetSources(engine::AudioSource* music, engine::AudioSource* sound);
    std::vector<GameSound>& Sounds() { return _sounds; }
    engine::AudioSource* MusicSource() const { return _sourceMusic; }
    engine::AudioSource* SoundSource() const { return _sourceSound; }

    // Subscribes to the interface's click-sound and window events and the settings' sound switches, then
    // applies the switches.
    void Init();
    void PlayMusic(GameSoundType type);
    void PlaySound(GameSoundType type);
    void UpdateSoundsSettings();

    // Handlers for the interface's button click-sound and window events.
    void OnClickSound(int /*sound*/) { PlaySound(GameSoundType::ButtonClick); }
    void OnWindowOpened() { PlaySound(GameSoundType::Open); }
    void OnWindowClosed() { PlaySound(GameSoundType::Close); }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const GameSound* Find(GameSoundType type) const;
    void Unsubscribe();

    std::vector<GameSound> _sounds;
    // The loop asked for last, so switching the music on plays it even when it was off at the start.
    GameSoundType _music = GameSoundType::None;
    engine::AudioSource* _sourceMusic = nullptr;
    engine::AudioSource* _sourceSound = nullptr;
    engine::EventHandle _soundChangedHandle = 0;
    engine::EventHandle _clickHandle = 0;
    engine::EventHandle _openedHandle = 0;
    engine::EventHandle _closedHandle = 0;

    static inline GameSounds* _instance = nullptr;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::GameSoundType> {
    using E = game::GameSoundType;
    static constexpr std::array<EnumMember<E>, 10> list{{{E::None, "None"},
                                                        {E::ButtonClick, "ButtonClick"},
                                                        {E::Tap, "Tap"},
                                                        {E::Pickup, "Pickup"},
                                                        {E::Open, "Open"},
                                                        {E::Close, "Close"},
                                                        {E::Background, "Background"},
                                                        {E::Police, "Police"},
                                                        {E::Crush, "Crush"},
                                                        {E::Celebration, "Celebration"}}};
};

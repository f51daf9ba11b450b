/*
 * Plays the game's music loop and effects through two audio sources. Create builds the scene
 * object and its sources, and Init must follow to connect the click, window and settings events.
 * Those events end in PlaySound or UpdateSoundsSettings, which consult the mute switches at each
 * call. The event handlers capture this object, so both OnDestroy and the destructor disconnect
 * them.
 */
#include "game/core/GameSounds.h"

#include <memory>

#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "game/core/GameSettings.h"

namespace game {

// The event handles are left at 0 on purpose of ownership: they belong to the original, and a copy
// holding them would disconnect the original when destroyed. The copy needs its own Init. Its
// source pointers still name the original's sources until RemapReferences runs.
GameSounds::GameSounds(const GameSounds& other)
    : Cloneable(other), _sounds(other._sounds), _sourceMusic(other._sourceMusic), _sourceSound(other._sourceSound) {}

GameSounds::~GameSounds() {
    Unsubscribe();
    // Cleared only when it is this object, since another player may have taken the place in its
    // Awake.
    if (_instance == this) _instance = nullptr;
}

void GameSounds::Awake() { _instance = this; }

void GameSounds::OnDestroy() {
    Unsubscribe();
    if (_instance == this) _instance = nullptr;
}

void GameSounds::Unsubscribe() {
    if (_soundChangedHandle) GameSettings::SoundChangedEvent().Unsubscribe(_soundChangedHandle);
    if (_clickHandle) framework::BaseButton::ClickSoundEvent().Unsubscribe(_clickHandle);
    if (_openedHandle) framework::BaseWindow::WindowOpenedEvent().Unsubscribe(_openedHandle);
    if (_closedHandle) framework::BaseWindow::WindowClosedEvent().Unsubscribe(_closedHandle);
    // Zero means not subscribed, so running this again, as the destructor does after OnDestroy,
    // has no effect.
    _soundChangedHandle = _clickHandle = _openedHandle = _closedHandle = 0;
}

void GameSounds::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_sourceMusic);
    map.Remap(_sourceSound);
}

GameSounds* GameSounds::Create(engine::Transform* parent) {
    auto* object = engine::GameObject::Create("GameSounds", parent);
    auto* music = engine::GameObject::Create("Music", &object->transform())->AddComponent<engine::AudioSource>();
    auto* sound = engine::GameObject::Create("Sound", &object->transform())->AddComponent<engine::AudioSource>();
    auto* sounds = object->AddComponent<GameSounds>();
    sounds->SetSources(music, sound);
    sounds->_sounds = DefaultSounds();
    return sounds;
}

std::vector<GameSound> GameSounds::DefaultSounds() {
    std::vector<GameSound> list;
    for (auto type : {GameSoundType::ButtonClick, GameSoundType::Pickup, GameSoundType::Open, GameSoundType::Close,
                      GameSoundType::Background, GameSoundType::Police, GameSoundType::Crush,
                      GameSoundType::Celebration})
        list.push_back(GameSound{type, std::make_shared<engine::AudioClip>(
                                           engine::AudioClip{framework::EnumTools::Name(type), 0.0f})});
    return list;
}

void GameSounds::SetSources(engine::AudioSource* music, engine::AudioSource* sound) {
    _sourceMusic = music;
    _sourceSound = sound;
}

void GameSounds::Init() {
    // Without this a second Init would leave the old handlers connected and each click would sound
    // twice.
    Unsubscribe();
    _clickHandle = framework::BaseButton::ClickSoundEvent().Subscribe([this](int sound) { OnClickSound(sound); });
    _openedHandle = framework::BaseWindow::WindowOpenedEvent().Subscribe([this](framework::BaseUI*) { OnWindowOpened(); });
    _closedHandle = framework::BaseWindow::WindowClosedEvent().Subscribe([this](framework::BaseUI*) { OnWindowClosed(); });
    _soundChangedHandle = GameSettings::SoundChangedEvent().Subscribe([this] { UpdateSoundsSettings(); });
    UpdateSoundsSettings();
}

// The pointer leads into _sounds and is valid only until that list changes; a kind without an
// entry, such as Tap in the default list, gives null and the callers stay silent.
const GameSound* GameSounds::Find(GameSoundType type) const {
    for (const auto& sound : _sounds)
        if (sound.Type == type) return &sound;
    return nullptr;
}

void GameSounds::PlayMusic(GameSoundType type) {
    // Remembered before the mute check, so a loop asked for while muted can start later from
    // UpdateSoundsSettings.
    _music = type;
    if (GameSettings::IsMuteMusic() || !_sourceMusic) return;
    const GameSound* sound = Find(type);
    if (!sound || !sound->Clip) return;
    _sourceMusic->clip = sound->Clip;
    _sourceMusic->loop = true;
    // Asking for music begins the clip from its start, even when the same kind is already playing.
    _sourceMusic->time = 0.0f;
    _sourceMusic->Play();
}

void GameSounds::PlaySound(GameSoundType type) {
    // An effect asked for while muted is dropped, not kept for later as the music is.
    if (GameSettings::IsMuteSound() || !_sourceSound) return;
    const GameSound* sound = Find(type);
    if (!sound || !sound->Clip) return;
    _sourceSound->PlayOneShot(sound->Clip);
}

void GameSounds::UpdateSoundsSettings() {
    if (_sourceMusic) _sourceMusic->SetMute(GameSettings::IsMuteMusic());
    // While music is muted PlayMusic returns at once, so this starts a loop only after unmuting. A
    // loop that still counts as playing is not restarted and keeps its position.
    if (_sourceMusic && !_sourceMusic->isPlaying() && _music != GameSoundType::None) PlayMusic(_music);
    if (_sourceSound) _sourceSound->SetMute(GameSettings::IsMuteSound());
}

}  // namespace game

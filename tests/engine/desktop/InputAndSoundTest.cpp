// Device events through the window backend, made sounds, PNG files and the mixer without a device.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <SDL.h>
#include <cstdlib>
#include <SDL_mixer.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/MixerAudioPlayer.h"
#include "engine/desktop/PngFile.h"
#include "engine/desktop/SynthClips.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::desktop::SynthClip;
using engine::desktop::SynthClips;

// Feeds hand-made SDL events into a real but hidden window and watches what reaches the engine's
// input and a button. The backend is a member, so each test opens its own window and starts with
// no touches held.
class WindowInputTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        engine::desktop::WindowOptions w;
        w.width = 200;
        w.height = 400;
        w.hidden = true;
        std::string error;
        // The window is opened in SetUp because a skip here also keeps the test body from running.
        // Machines without a display then report a skip, not a failure.
        if (!backend.Open(w, error)) GTEST_SKIP() << "no window can be opened here: " << error;
        // A button over the window's centre.
        GameObject* o = GameObject::Create("Button");
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {300.0f, 300.0f};
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>()->onClick->Subscribe([this] { ++clicks; });
    }
    // Runs a frame after each event, so a press and its release fall into separate frames.
    // Coordinates are window pixels, and which tells a real mouse from the one SDL makes out of
    // touches.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        backend.HandleEvent(e);
        // The interface takes the pointer within a frame.
        backend.RunFrame(engine::HeadlessBackend::FIXED_STEP);
    }
    // Positions are fractions of the window from 0 to 1, as SDL reports fingers. Unlike Mouse, no
    // frame is run, so several finger events can be gathered into one.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        backend.HandleEvent(e);
    }
    void Frame() { backend.RunFrame(engine::HeadlessBackend::FIXED_STEP); }

    engine::desktop::DesktopBackend backend;
    int clicks = 0;
};

TEST_F(WindowInputTest, AMouseClickOverAButtonClicksItOnceAndTouchCopiesAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEBUTTONUP, 100, 200);
    EXPECT_EQ(clicks, 1);
    // A touch arrives as fingers and again as this mouse: the mouse copy does nothing.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, 100, 200, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(clicks, 1);
    // Press and release both arrive before the single frame that follows, and such a quick tap
    // must still count as one click.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(clicks, 2);
    // Released away from the button: no click.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEBUTTONUP, 5, 5);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowInputTest, TwoFingersAreTwoTouchesWithSmallIdsForThePinch) {
    // Finger fractions are scaled by the backend's own screen size, so the expected positions are
    // derived from it and not from the window's 200 by 400.
    const glm::vec2 screen = backend.ScreenSize();
    Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 2002, 0.75f, 0.5f);
    // Events are only collected by HandleEvent; touches can be read once BeginFrame has taken them
    // in. SDL's ids 1001 and 2002 become 0 and 1 in order of arrival.
    engine::Input::BeginFrame();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);
    EXPECT_NEAR(engine::Input::GetTouch(1).position.x, screen.x * 0.75f, 1.0f);
    Finger(SDL_FINGERMOTION, 2002, 0.9f, 0.5f);
    engine::Input::BeginFrame();
    // The finger went from 0.75 to 0.9 of the width, so the movement is 0.15 of it.
    EXPECT_NEAR(engine::Input::GetTouch(1).deltaPosition.x, screen.x * 0.15f, 1.0f);
    // The first finger lifts; a new one takes the lowest free id.
    Finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
    // Two frames pass so that the lifted touch has left the list and its id is free before the
    // next finger lands.
    engine::Input::BeginFrame();
    engine::Input::BeginFrame();
    Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.2f);
    engine::Input::BeginFrame();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    // Index and id are different things: the finger that stayed down is now at index 0 and keeps
    // id 1, while the new one is at index 1 with id 0.
    EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 0);
}

TEST_F(WindowInputTest, WindowFocusIsTheApplicationsFocusAndTheWheelScrolls) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    backend.HandleEvent(e);
    // Focus changes as soon as the event is handled, without a frame in between. The wheel below
    // is read only after BeginFrame.
    EXPECT_FALSE(engine::Application::HasFocus());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    backend.HandleEvent(e);
    EXPECT_TRUE(engine::Application::HasFocus());

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-step field y stays zero, so the -2 read back can only come from preciseY.
    wheel.wheel.preciseY = -2.0f;
    backend.HandleEvent(wheel);
    engine::Input::BeginFrame();
    EXPECT_FLOAT_EQ(engine::Input::mouseScrollDelta(), -2.0f);
}

TEST(SynthClipsTest, EveryClipIsAudibleWithinRangeAndOfItsLength) {
    // The shortest and longest length accepted for a clip, in seconds. The ranges are wide, so a
    // sound can be retuned without touching the test.
    struct Case {
        SynthClip clip;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{SynthClip::Click, 0.03f, 0.2f},      {SynthClip::WindowOpen, 0.1f, 0.5f},
                          {SynthClip::WindowClose, 0.1f, 0.5f}, {SynthClip::Pickup, 0.1f, 0.6f},
                          {SynthClip::Crush, 0.2f, 1.0f},       {SynthClip::Siren, 1.0f, 3.0f},
                          {SynthClip::Music, 4.0f, 30.0f}};
    for (const auto& c : cases) {
        const auto pcm = SynthClips::Make(c.clip);
        // One sample per moment, as the clips are mono. The cast keeps the division from dropping
        // the fraction, which would turn short clips into 0 seconds.
        const float seconds = static_cast<float>(pcm.size()) / SynthClips::RATE;
        EXPECT_GE(seconds, c.minSeconds) << static_cast<int>(c.clip);
        EXPECT_LE(seconds, c.maxSeconds) << static_cast<int>(c.clip);
        int peak = 0;
        // Widening to int lets -32768 become 32768, so the upper check below rejects that one
        // sample value, which has no positive counterpart in 16 bits.
        for (std::int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000) << static_cast<int>(c.clip) << " is nearly silent";
        EXPECT_LE(peak, 32767);
    }
}

TEST(SynthClipsTest, TheMusicLoopsWithoutAClickAndEveryGameSoundHasItsRecipe) {
    const auto music = SynthClips::Make(SynthClip::Music);
    // The ends meet quietly, so the loop has no jump.
    EXPECT_LT(std::abs(music.front()), 2000);
    EXPECT_LT(std::abs(music.back()), 2000);
    // The last name matches no recipe and stands for any unknown sound: it gets the click.
    const std::pair<const char*, SynthClip> names[] = {
        {"ButtonClick", SynthClip::Click}, {"Pickup", SynthClip::Pickup},  {"Open", SynthClip::WindowOpen},
        {"Close", SynthClip::WindowClose}, {"Background", SynthClip::Music}, {"Police", SynthClip::Siren},
        {"Crush", SynthClip::Crush},       {"Something", SynthClip::Click}};
    for (const auto& [name, clip] : names) EXPECT_EQ(SynthClips::ForName(name), clip) << name;
}

TEST(SynthClipsTest, TheWavFormReadsBackAsMonoSixteenBit) {
    const auto pcm = SynthClips::Make(SynthClip::Pickup);
    const auto wav = SynthClips::Wav(pcm);
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the memory stream itself, even on failure. The stream does not copy
    // its bytes, so wav has to stay alive during the call.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &format, &data, &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(format.freq, SynthClips::RATE);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    // Length is in bytes, two for each sample. It is asserted first so that the comparison can't
    // read past the end of either buffer.
    ASSERT_EQ(length, pcm.size() * 2);
    // The file's samples are little-endian and are compared with memory as it stands, so this
    // holds on little-endian machines.
    EXPECT_EQ(std::memcmp(data, pcm.data(), length), 0);
    // SDL allocated the decoded samples, so they go back through its own release call.
    SDL_FreeWAV(data);
}

TEST(PngFileTest, PicturesRoundTripAndBadFilesSayWhatAndWhere) {
    testing_support::TempDir dir;
    // Unequal sides would show up swapped width and height. The bytes run from 0 to 230 and all
    // differ, alpha included, so mixed-up channels or colours altered by alpha would be noticed
    // too.
    engine::SpritePixels p{3, 2, {}};
    for (int i = 0; i < 3 * 2 * 4; ++i) p.rgba.push_back(static_cast<std::uint8_t>(i * 10));
    const auto file = dir.Path() / "shot.png";
    ASSERT_EQ(engine::desktop::PngFile::Write(file, p), "");
    engine::SpritePixels back;
    ASSERT_EQ(engine::desktop::PngFile::Read(file, back), "");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, p.rgba);

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Read opens the file.
    std::ofstream(dir.Path() / "broken.png") << "not a picture";
    const auto error = engine::desktop::PngFile::Read(dir.Path() / "broken.png", back);
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    // Write does not create missing folders; it reports the path it could not write.
    const auto missing = engine::desktop::PngFile::Write(dir.Path() / "no" / "such" / "shot.png", p);
    EXPECT_NE(missing.find("shot.png"), std::string::npos) << missing;
    // A picture without pixels is refused, even though the path itself can be written.
    EXPECT_NE(engine::desktop::PngFile::Write(file, engine::SpritePixels{}), "");
}

TEST(MixerTest, ThePlayerPlaysStopsAndKeepsMutedSourcesQuiet) {
    auto player = engine::desktop::MixerAudioPlayer::Open();
    if (!player) GTEST_SKIP() << "no sound device, not even the dummy one";
    engine::AudioSource music, effects;
    engine::AudioClip loop{"Background", 0.0f}, click{"ButtonClick", 0.0f};
    player->Play(music, loop, true);
    // Channel -1 asks SDL_mixer for the number of channels playing, over all sources. The music is
    // stopped before the one-shots start so that the later count belongs to effects alone.
    EXPECT_EQ(Mix_Playing(-1), 1);
    player->SetMute(music, true);
    player->Stop(music);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // One-shots overlap.
    player->PlayOneShot(effects, click);
    player->PlayOneShot(effects, click);
    EXPECT_EQ(Mix_Playing(-1), 2);
    // Clears the two clicks still sounding, so that the final zero shows the muted source started
    // nothing new.
    Mix_HaltChannel(-1);
    effects.SetMute(true);
    player->PlayOneShot(effects, click);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace

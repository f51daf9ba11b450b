// The browser build's pieces that run natively as well: the mixer and the sound player on SDL's audio,
// the stb_truetype font faces beside the desktop's, the fixed steps, the page's query and the
// home-screen icons.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/WebIcons.h"
#include "engine/desktop/FontFace.h"
#include "engine/web/FixedSteps.h"
#include "engine/web/PageQuery.h"
#include "engine/web/SdlAudioPlayer.h"
#include "engine/web/SoftMixer.h"
#include "engine/web/StbFontFace.h"
#include "game/ui/ScreenArt.h"
#include "game/views/CityArt.h"

namespace {

using engine::web::SoftMixer;

SoftMixer::Samples Clip(std::vector<std::int16_t> s) {
    return std::make_shared<const std::vector<std::int16_t>>(std::move(s));
}

std::vector<std::int16_t> Pull(SoftMixer& mixer, int frames) {
    // The buffer starts at 123 rather than 0, so frames that Mix leaves unwritten fail the checks
    // for silence.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames), 123);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(SoftMixerTest, VoicesAddUpClipToTheSampleRangeAndEndOrLoop) {
    SoftMixer mixer;
    ASSERT_NE(mixer.Start(Clip({20000, 20000, -20000}), false, 1.0f), 0);
    ASSERT_NE(mixer.Start(Clip({20000, 100, -20000}), false, 1.0f), 0);
    const int loop = mixer.Start(Clip({1, 2}), true, 1.0f);
    // Frame by frame with the loop's 1, 2, 1, 2 added: 20000 + 20000 + 1 is cut to 32767, 20000 +
    // 100 + 2 gives 20102, -39999 is cut to -32768, and the last frame holds the loop alone.
    EXPECT_EQ(Pull(mixer, 4), (std::vector<std::int16_t>{32767, 20102, -32768, 2}));
    // The one-shots are done after their samples; the loop wraps and plays on.
    EXPECT_EQ(mixer.Playing(), 1);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // Four frames are two whole rounds of the two-sample loop, so this pull starts again at 1.
    EXPECT_EQ(Pull(mixer, 3), (std::vector<std::int16_t>{1, 2, 1}));
    mixer.Stop(loop);
    EXPECT_EQ(Pull(mixer, 2), (std::vector<std::int16_t>{0, 0}));
}

TEST(SoftMixerTest, AStaleIdNeverReachesAnotherSoundAndMutedVoicesKeepTheirPlace) {
    SoftMixer mixer;
    const int first = mixer.Start(Clip({5}), false, 1.0f);
    Pull(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(first));
    const int second = mixer.Start(Clip({10, 20, 30, 40}), true, 0.0f);
    EXPECT_NE(second, first);
    // The first sound has ended, so its id must do nothing. If it still reached the second voice,
    // Stop would end it and SetGain would make it heard in the muted pull below.
    mixer.Stop(first);
    mixer.SetGain(first, 1.0f);
    EXPECT_TRUE(mixer.IsPlaying(second));
    // Muted, the loop still walks: unmuted it sounds where it would have been.
    EXPECT_EQ(Pull(mixer, 2), (std::vector<std::int16_t>{0, 0}));
    // Two muted frames moved the loop past 10 and 20, so 30 and 40 come next, halved to 15 and 20.
    mixer.SetGain(second, 0.5f);
    EXPECT_EQ(Pull(mixer, 2), (std::vector<std::int16_t>{15, 20}));
}

TEST(SoftMixerTest, VoicesAreLimitedAndEmptyClipsDoNotStart) {
    SoftMixer mixer;
    // An id of 0 means that nothing was started, for an empty clip as for a null one.
    EXPECT_EQ(mixer.Start(Clip({}), false, 1.0f), 0);
    EXPECT_EQ(mixer.Start(nullptr, false, 1.0f), 0);
    // Looping voices do not run out, so each keeps its place until the limit is reached and the
    // next Start is refused.
    for (int i = 0; i < SoftMixer::VOICES; ++i) EXPECT_NE(mixer.Start(Clip({1}), true, 1.0f), 0);
    EXPECT_EQ(mixer.Start(Clip({1}), true, 1.0f), 0);
}

TEST(SdlAudioPlayerTest, MutedSourcesStaySilentAndASourceHoldsOneSound) {
    // The last argument overwrites a driver the caller chose, and the call has to come before
    // Open, which picks the device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto player = engine::web::SdlAudioPlayer::Open();
    if (!player) GTEST_SKIP() << "no dummy sound device";
    engine::AudioSource music, effects;
    engine::AudioClip tune{"music_loop", 8.0f}, click{"click", 0.1f};
    music.SetMute(true);
    effects.SetMute(true);
    player->PlayOneShot(effects, click);
    EXPECT_EQ(player->Playing(), 0) << "a muted source's one-shot does not start";
    player->Play(music, tune, true);
    // Playing the same loop again on the same source must not add a second voice.
    player->Play(music, tune, true);
    EXPECT_EQ(player->Playing(), 1) << "a muted loop plays on, unheard, once";
    effects.SetMute(false);
    player->PlayOneShot(effects, click);
    // One-shots pile up even on one source: the loop and two clicks make 3, and stopping the music
    // leaves 2.
    player->PlayOneShot(effects, click);
    EXPECT_EQ(player->Playing(), 3);
    player->Stop(music);
    EXPECT_EQ(player->Playing(), 2);
    player->Forget(effects);
    EXPECT_EQ(player->Playing(), 2) << "one-shots belong to nobody and run out by themselves";
}

std::string DesktopFont() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"})
        if (std::filesystem::exists(p)) return p;
    // An empty path tells the test to skip itself.
    return {};
}

TEST(StbFontFaceTest, MeasuresLikeTheDesktopsFaceInBothLanguages) {
    const std::string font = DesktopFont();
    if (font.empty()) GTEST_SKIP() << "no DejaVu font";
    for (int size : {16, 42, 96}) {
        std::string error;
        auto stb = engine::web::StbFontFace::Open(font, size, error);
        auto ttf = engine::desktop::OpenFontFace(font, size, error);
        ASSERT_TRUE(stb && ttf) << error;
        EXPECT_NEAR(stb->LineSkip(), ttf->LineSkip(), 1) << size;
        for (const std::string text : {"Marauders 1234", "Мародёры захватили город", "x"}) {
            const double a = stb->Width(text), b = ttf->Width(text);
            // The two faces may differ by 2 pixels or 4 percent, whichever is more: a width of 30
            // allows 2, a width of 500 allows 20.
            EXPECT_NEAR(a, b, std::max(2.0, b * 0.04)) << text << " at " << size;
            engine::SpritePixels pixels;
            ASSERT_TRUE(stb->Draw(text, pixels)) << text;
            EXPECT_GE(pixels.width, stb->Width(text));
            int inked = 0;
            // Every fourth byte from index 3 is a pixel's alpha; those above 128 count as ink. At
            // size 16 more than 8 such pixels are needed, at size 96 more than 48.
            for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) inked += pixels.rgba[i] > 128;
            EXPECT_GT(inked, size / 2) << text << " at " << size;
        }
    }
}

TEST(StbFontFaceTest, AFileThatIsNoFontSaysWhichFile) {
    const auto dir = std::filesystem::temp_directory_path() / "marauders-stb-test";
    std::filesystem::create_directories(dir);
    const auto junk = dir / "junk.ttf";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(junk) << "not a font at all";
    std::string error;
    EXPECT_EQ(engine::web::StbFontFace::Open(junk.string(), 20, error), nullptr);
    EXPECT_NE(error.find(junk.string()), std::string::npos) << error;
    EXPECT_EQ(engine::web::StbFontFace::Open((dir / "missing.ttf").string(), 20, error), nullptr);
    // The same string served the failure before, so this also shows that the new message replaced
    // or followed the old one.
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(StbFontFaceTest, Utf8DecodesAndBrokenBytesBecomeReplacements) {
    // A broken sequence costs one replacement and does not swallow what follows: the lead byte C3
    // before a bracket gives FFFD and then the bracket itself. A lead byte cut off by the end of
    // the text, or a byte that can start nothing, gives one FFFD too.
    struct Case {
        std::string text;
        std::vector<int> codepoints;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"Мё", {0x41C, 0x451}},
        {"€", {0x20AC}},
        {"\xF0\x9F\x99\x82", {0x1F642}},
        {"a\xD0", {'a', 0xFFFD}},
        {"\xC3(", {0xFFFD, '('}},
        {"\xFF", {0xFFFD}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::web::DecodeUtf8(c.text), c.codepoints) << c.text;
}

TEST(FixedStepsTest, StepsFollowTheDisplaysRateAndALongGapRunsOnlyAFew) {
    const double step = 1.0 / 60.0;
    // Each frame's length in seconds is paired with the steps it should run. Half periods add up,
    // so at 120 Hz every second frame steps. After a gap of 600 seconds the time beyond MAX_STEPS
    // is dropped, as the next frame runs just 1, and a negative length leaves no debt to pay off.
    struct Case {
        const char* what;
        std::vector<double> frames;
        std::vector<int> steps;
    } cases[] = {
        {"60 Hz", {step, step, step}, {1, 1, 1}},
        {"120 Hz", {step / 2, step / 2, step / 2, step / 2}, {0, 1, 0, 1}},
        {"30 Hz", {step * 2, step * 2}, {2, 2}},
        {"a hidden page", {600.0, step}, {engine::web::FixedSteps::MAX_STEPS, 1}},
        {"a clock that went back", {-5.0, step}, {0, 1}},
    };
    for (const auto& c : cases) {
        engine::web::FixedSteps steps(step);
        std::vector<int> got;
        // A hair over each period, as real frame times never land exactly.
        for (double f : c.frames) got.push_back(steps.Advance(f > 0 ? f + 1e-9 : f));
        EXPECT_EQ(got, c.steps) << c.what;
    }
}

TEST(PageQueryTest, NamesAndValuesAreDecoded) {
    using Map = std::map<std::string, std::string>;
    // The leading question mark may be missing, a name without a value gets an empty one, and of a
    // repeated name the last value wins. In the fourth query %41%42+c becomes "AB c", the empty
    // pair and the pair without a name are skipped, and the cut-off escape %4 stays as written.
    struct Case {
        const char* query;
        Map expected;
    } cases[] = {
        {"?seed=7&clock-offset=3600&test", {{"seed", "7"}, {"clock-offset", "3600"}, {"test", ""}}},
        {"", {}},
        {"?", {}},
        {"a=%41%42+c&&=x&b=%4", {{"a", "AB c"}, {"b", "%4"}}},
        {"seed=1&seed=2", {{"seed", "2"}}},
        {"x=%zz", {{"x", "%zz"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::web::ParsePageQuery(c.query), c.expected) << c.query;
}

TEST(WebIconsTest, MaskableIconsKeepTheArtInsideTheMaskAndPlainOnesFillTheSquare) {
    game::CityArt::Register();
    game::ScreenArt::Register();
    // The sky's colour at a row: the background alone, without art over it.
    auto skyOnly = [](const engine::SpritePixels& p, int x, int y) {
        const std::uint8_t* px = &p.rgba[static_cast<std::size_t>(y * p.width + x) * 4];
        // Sky is opaque and clearly bluer than red; a see-through pixel therefore counts as
        // painted.
        return px[2] > px[0] + 20 && px[2] > px[1] && px[3] == 255;
    };
    for (bool maskable : {false, true}) {
        const auto icon = app::PaintWebIcon(512, maskable);
        ASSERT_EQ(icon.width, 512);
        int artInRing = 0, art = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                // The ring is 51 pixels wide on each side, about a tenth of 512: columns and rows
                // 0 to 50 and 461 to 511.
                const bool ring = x < 51 || y < 51 || x >= 461 || y >= 461;
                const bool painted = !skyOnly(icon, x, y);
                art += painted;
                if (ring) artInRing += painted;
            }
        EXPECT_GT(art, 512 * 512 / 5) << maskable;
        // A mask may cut off a maskable icon's border, so only sky may lie there. A plain icon is
        // shown whole and its art has to reach into the ring.
        if (maskable)
            EXPECT_EQ(artInRing, 0);
        else
            EXPECT_GT(artInRing, 0);
    }
}

}  // namespace

/*
 * Steps the engine frame by frame without drawing, and returns its global state to the start. The
 * services are reached through static calls, so state left by one run would carry over into the
 * next unless ResetEngine is called in between.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Advertising.h"
#include "engine/Analytics.h"
#include "engine/Payments.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneArt.h"
#include "engine/Storage.h"
#include "engine/Audio.h"
#include "engine/Vibrator.h"
#include "engine/Time.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

namespace engine {

void HeadlessBackend::RunFrame(float unscaledDelta) { RunFrame(unscaledDelta, {}); }

void HeadlessBackend::RunFrame(float unscaledDelta, const std::function<void()>& deliverPointer) {
    // Time and clock move first, so pointer handlers and scripts in this frame already work with
    // the new values.
    Time::BeginFrame(unscaledDelta);
    Clock::Advance(unscaledDelta);
    Input::BeginFrame();
    // Must follow Input::BeginFrame and precede EventSystem::Update, which adds this frame's delta
    // to a press delivered here.
    if (deliverPointer) deliverPointer();
    EventSystem::Update(unscaledDelta);
    Scene::Update();
    Scene::LateUpdate();
    // Runs after both script passes, so they finish walking the scene first.
    Scene::FlushDestroyed();
}

void ResetEngine() {
    Scene::Clear();
    Camera::Reset();
    Input::Reset();
    Time::Reset();
    Application::Reset();
    Log::Reset();
    Storage::Close();
    Audio::Reset();
    Vibrator::Reset();
    AdvertisingService::Reset();
    StatisticsService::Reset();
    AttributionService::Reset();
    AnalyticsJournal::Reset();
    PaymentService::Reset();
    Tweens::Reset();
    Input::Reset();
    EventSystem::Reset();
    Screen::Reset();
    Text::ResetMeasurer();
    SceneArt::Reset();
}

}  // namespace engine

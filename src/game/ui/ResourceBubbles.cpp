/*
 * Flies icons from a point to their counter in two legs. ResourceBubblesContainer::Show works out
 * how many bubbles to send, and ShowBubble takes each one from the pool and starts it. A bubble
 * first drifts to a random point near its start, then heads for the target; both legs run a tween
 * over _progress, which Place turns into a position. When the second leg ends, the callback takes
 * the bubble off the flying list and back to the pool, and the container hides once none is left.
 */
#include "game/core/GameResources.h"
#include "game/ui/ResourceBubbles.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widgets.h"
#include "framework/tools/Random.h"

namespace game {

// ---- ResourceBubbleUI ----

void ResourceBubbleUI::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_image);
    map.Remap(_currencyContainer);
}

// Wipes what the last flight left behind. _delta stays zero until SetRange, which therefore has to
// follow this call.
void ResourceBubbleUI::SetPositions(glm::vec2 startPos, glm::vec2 targetPos) {
    _startPos = _middlePos = startPos;
    _targetPos = targetPos;
    _delta = glm::vec2(0.0f);
    Place();
    transform().localScale = glm::vec3(1.0f);
    gameObject().SetActive(false);
}

void ResourceBubbleUI::SetTimings(float firstPhaseDuration, float secondPhaseDelay, float secondPhaseDuration) {
    _firstPhaseDuration = firstPhaseDuration;
    _secondPhaseDelay = secondPhaseDelay;
    _secondPhaseDuration = secondPhaseDuration;
}

void ResourceBubbleUI::Redraw(BubbleTypes type, double) {
    if (type == BubbleTypes::Card) return;
    if (_currencyContainer) _currencyContainer->SetActive(true);
    if (_image) _image->sprite = GameResourcesTools::GetSprite(fmt::format("Icon{}", framework::EnumTools::Name(type)));
}

void ResourceBubbleUI::SetRange(float range) {
    // A point inside the unit circle, drawn from the shared source.
    glm::vec2 p;
    // Points outside the unit circle are thrown away and drawn again, which spreads the rest
    // evenly over the disc; the plain square would reach further at its corners.
    do {
        p = glm::vec2(framework::Random::Range(-1.0f, 1.0f), framework::Random::Range(-1.0f, 1.0f));
    } while (glm::dot(p, p) > 1.0f);
    _middlePos = _startPos + p * range;
    _delta = _middlePos - _startPos;
}

void ResourceBubbleUI::StartPhase(Phase phase, float duration, float delay) {
    _phase = phase;
    StartTween(duration, delay);
}

void ResourceBubbleUI::Place() {
    if (auto* rt = rectTransform()) rt->SetPosition(_startPos + _delta * _progress);
}

// The ease is chosen by _phase, so that has to be set before this call. In the first leg the
// bubble stays hidden until its delay is over, because OnStart is what activates it.
void ResourceBubbleUI::StartTween(float duration, float delay) {
    _progress = 0.0f;
    _tween->Kill();
    *_tween = engine::Tweens::To([this] { return _progress; }, [this](const float& v) { _progress = v; }, 1.0f, duration);
    _tween->SetEase(_phase == Phase::First ? engine::Ease::OutCubic : engine::Ease::InCubic)
        .SetDelay(delay)
        .OnStart([this] { gameObject().SetActive(true); })
        .OnUpdate([this] { Place(); })
        .OnComplete([this] { OnTweenCompleted(); });
}

void ResourceBubbleUI::OnTweenCompleted() {
    if (_phase == Phase::First) {
        // The second leg begins where the first one ended: the middle point becomes the start and
        // _delta is measured afresh from there.
        _phase = Phase::Second;
        _startPos = _middlePos;
        _delta = _targetPos - _middlePos;
        StartTween(_secondPhaseDuration, _secondPhaseDelay);
        return;
    }
    // The container's callback calls Free, which clears _callback while the function is still
    // running, so a copy is what gets called.
    auto callback = *_callback;
    if (callback) callback();
    Free();
}

void ResourceBubbleUI::Free() {
    *_callback = nullptr;
    _tween->Kill();
    gameObject().SetActive(false);
}

// ---- ResourceBubblesContainer ----

void ResourceBubblesContainer::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    for (auto& s : _setups) map.Remap(s.Target);
}

void ResourceBubblesContainer::Init() {
    framework::Pool::Spawn<ResourceBubbleUI>(POOL_SIZE);
    BaseWindow::Init();
    gameObject().SetActive(true);
}

void ResourceBubblesContainer::SetTarget(BubbleTypes type, engine::RectTransform* target) {
    for (auto& s : _setups)
        if (s.Type == type) s.Target = target;
}

void ResourceBubblesContainer::Show(glm::vec2 startPos, BubbleTypes type, double count) {
    if (count < 0.0) return;
    auto setup = std::find_if(_setups.begin(), _setups.end(), [type](const auto& s) { return s.Type == type; });
    if (setup == _setups.end()) return;
    gameObject().SetActive(true);
    // Bubbles fly above every window opened since.
    transform().SetAsLastSibling();
    const int conversion = setup->Conversion > 0 ? setup->Conversion : 1;
    // With a Conversion of 100 and a Max of 10, a count of 250 gives 2 bubbles, 50 gives 1 and
    // 5000 gives 10. The clamp comes before the cast, since a double beyond the range of int must
    // not be converted.
    const double raw = std::trunc(count / conversion);
    const int n = static_cast<int>(std::clamp(raw, 1.0, static_cast<double>(std::max(setup->Max, 1))));
    // Without a bound counter the bubbles fly to the top centre of the screen.
    const glm::vec2 target = setup->Target ? setup->Target->ScreenCenter()
                                           : glm::vec2(engine::Screen::width() * 0.5f, engine::Screen::height());
    for (int i = 0; i < n; ++i) {
        ResourceBubbleUI* bubble = ShowBubble(startPos, target);
        // A null bubble ends the burst, and those already sent fly on.
        if (!bubble) return;
        bubble->Redraw(type, count);
        bubble->SetRange(_range);
        bubble->SetDelay(static_cast<float>(i) * _animDelay);
    }
}

void ResourceBubblesContainer::Show(BubbleTypes type, double count, glm::vec2 pos) {
    if (count == 0.0) return;
    Show(pos, type, count);
}

void ResourceBubblesContainer::Show(BubbleTypes type, int count) {
    if (count == 0) return;
    glm::vec2 start(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
    // The first hit with a Button is taken as the source. The search stops there even if it has no
    // RectTransform, and the start then stays at the centre of the screen.
    for (engine::GameObject* hit : engine::EventSystem::RaycastAll(engine::EventSystem::PointerPosition())) {
        if (hit->GetComponent<engine::Button>()) {
            if (auto* rt = hit->GetComponent<engine::RectTransform>()) start = rt->Position();
            break;
        }
    }
    Show(start, type, static_cast<double>(count));
}

ResourceBubbleUI* ResourceBubblesContainer::ShowBubble(glm::vec2 startPos, glm::vec2 targetPos) {
    ResourceBubbleUI* bubble = framework::Pool::Pop<ResourceBubbleUI>(&transform());
    if (!bubble) return nullptr;
    bubble->SetPositions(startPos, targetPos);
    bubble->SetTimings(_firstPhaseDuration, _secondPhaseDelay, _secondPhaseDuration);
    bubble->SetCallback([this, bubble] { RemoveBubble(bubble); });
    bubble->StartPhase(ResourceBubbleUI::Phase::First, _firstPhaseDuration, 0.0f);
    Flying().push_back(bubble);
    return bubble;
}

void ResourceBubblesContainer::RemoveBubble(ResourceBubbleUI* bubble) {
    // The tween is stopped before the bubble enters the pool, so that it cannot move a bubble
    // already handed out again.
    bubble->Free();
    std::erase(Flying(), bubble);
    framework::Pool::PushToPool<ResourceBubbleUI>(bubble);
    if (Flying().empty()) gameObject().SetActive(false);
}

}  // namespace game

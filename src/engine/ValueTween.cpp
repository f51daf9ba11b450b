/*
 * Runs a float animation as a tween on a shared heap value, which the getter, setter and update
 * closures keep alive after Start returns.
 */
#include "engine/ValueTween.h"

#include <memory>

namespace engine {

TweenId ValueTweens::Start(ValueTweenSettings s) {
    auto value = std::make_shared<float>(s.from);
    auto onUpdate = std::move(s.onUpdate);
    TweenHandle h = Tweens::To([value] { return *value; }, [value](const float& v) { *value = v; }, s.to, s.duration);
    h.SetDelay(s.delay).SetEase(s.ease).SetUpdate(s.unscaled);
    if (onUpdate) h.OnUpdate([value, onUpdate] { onUpdate(*value); });
    if (s.onComplete) h.OnComplete(std::move(s.onComplete));
    return h.Id();
}

}  // namespace engine

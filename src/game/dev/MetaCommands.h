#pragma once
namespace game {
// The runner's meta commands (boxes, cards, tasks, boosts, offers, rewarded videos, developer settings) and the
// dump's "cards", "boxes", "boosts", "tasks", "offers", "ads" and "analytics_sent".
void RegisterMetaCommands();
}  // namespace game

/*
 * Keeps the table that links each stored member name to its model's functions for writing, reading
 * and applying. The table fills itself on first use: each entry point calls EnsureFilled, which
 * registers the built-in models once. Parts added later go through the same AddPart and may
 * replace a built-in one.
 */
#include "game/core/SnapshotParts.h"

#include "game/units/UnitModel.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"

#include <utility>

#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/OfferModel.h"

namespace game {
namespace {

// A vector rather than a map, since parts are searched both by type name and by member.
struct PartsRegistry {
    std::vector<std::pair<std::string, SnapshotPart>> parts;  // type name -> part
    bool filled = false;
};

PartsRegistry& Parts() {
    static PartsRegistry r;
    return r;
}

// Every stored model, one line each.
void RegisterAll() {
    SnapshotParts::Add<GameModel>("_gameStr");
    // FromJson gives a list here instead of a single model, so Add needs this writer; it must
    // produce the same "All" form as the container's own ToJson.
    SnapshotParts::Add<BuildingsContainer>("_buildingsStr", [](const std::vector<std::unique_ptr<BuildingModel>>& all) {
        engine::Json list = engine::Json::array();
        for (const auto& b : all) list.push_back(b->ToJson());
        return engine::Json{{"All", list}};
    });
    SnapshotParts::Add<UnitsContainer>("_unitsStr", [](const std::vector<std::unique_ptr<UnitModel>>& all) {
        engine::Json list = engine::Json::array();
        for (const auto& u : all) list.push_back(u->ToJson());
        return engine::Json{{"All", list}};
    });
    SnapshotParts::Add<BoostsModel>("_boostsStr");
    SnapshotParts::Add<CardsModel>("_cardsStr");
    SnapshotParts::Add<BoxesModel>("_boxesStr");
    SnapshotParts::Add<OfferModel>("_offersStr");
    // A first-session stamp that does not parse is a broken save, not a fresh start date.
    SnapshotParts::SetCheck("_gameStr", [](const engine::Json& j) -> std::string {
        auto it = j.find("_firstSessionStartStr");
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return {};
        if (engine::DateTime::Parse(it->get<std::string>())) return {};
        return "/_firstSessionStartStr: not a time stamp";
    });
}

void EnsureFilled() {
    PartsRegistry& r = Parts();
    if (r.filled) return;
    // Set before RegisterAll, because each Add in there comes back through AddPart to
    // EnsureFilled; with the flag still false this would recurse without end.
    r.filled = true;
    RegisterAll();
}

}  // namespace

// The pointer leads into the vector, so a later AddPart may invalidate it.
const SnapshotPart* SnapshotParts::Find(std::string_view member) {
    EnsureFilled();
    for (const auto& [type, part] : Parts().parts)
        if (part.member == member) return &part;
    return nullptr;
}

void SnapshotParts::AddPart(SnapshotPart part, std::string typeName) {
    EnsureFilled();
    PartsRegistry& r = Parts();
    for (auto& [type, existing] : r.parts)
        if (type == typeName || existing.member == part.member) {
            type = std::move(typeName);
            existing = std::move(part);
            return;
        }
    r.parts.emplace_back(std::move(typeName), std::move(part));
}

// Does nothing for an unknown member, so the part must be added first.
void SnapshotParts::SetCheck(std::string_view member, std::function<std::string(const engine::Json&)> check) {
    EnsureFilled();
    for (auto& [type, part] : Parts().parts)
        if (part.member == member) part.check = std::move(check);
}

std::string SnapshotParts::MemberOfType(std::string_view typeName) {
    EnsureFilled();
    for (const auto& [type, part] : Parts().parts)
        if (type == typeName) return part.member;
    return {};
}

}  // namespace game

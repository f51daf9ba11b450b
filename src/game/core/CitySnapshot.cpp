/*
 * Turns the city's models into one JSON record and back. Each model is stored as its own JSON text
 * inside a string member, next to a time stamp. Saving goes through OnBeforeSerialize, which
 * collects the texts from the registered parts, and then ToText or ToJson. Loading goes through
 * Read, which checks the record's outline and hands over to OnAfterDeserialize; that repairs,
 * reads and checks each model without touching the live ones. ApplyToModels is the separate last
 * step. The texts last written are cached for the whole process, so unchanged models are not
 * printed again.
 */
#include "game/core/CitySnapshot.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include <fmt/format.h>

#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"
#include "game/core/GameModel.h"
#include "game/core/SaveRules.h"
#include "engine/JsonText.h"

namespace game {
namespace {

using engine::AppendJsonString;

bool HasNonFinite(const engine::Json& j) {
    // Integers are finite by their kind, so only floating numbers are tested.
    if (j.is_number_float()) return !std::isfinite(j.get<double>());
    if (j.is_object() || j.is_array())
        for (const auto& item : j)
            if (HasNonFinite(item)) return true;
    return false;
}

// The path of the first number in j that is not finite, or none. Paths are only built once one is known
// to exist: the check runs on every save.
std::optional<std::string> FindNonFinitePath(const engine::Json& j, const std::string& path) {
    if (j.is_number_float()) {
        // The path names keys and array positions from the root: an infinity in {"a": [1, inf]}
        // gives "/a/1". A bare number at the root has an empty path and is shown as "/".
        if (!std::isfinite(j.get<double>())) return path.empty() ? "/" : path;
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (auto p = FindNonFinitePath(it.value(), path + "/" + it.key())) return p;
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            if (auto p = FindNonFinitePath(j[i], path + "/" + std::to_string(i))) return p;
    }
    return std::nullopt;
}

std::optional<std::string> FindNonFinite(const engine::Json& j) {
    // The first pass builds no strings, so the usual finite tree costs one walk; only a bad one is
    // walked again for its path.
    return HasNonFinite(j) ? FindNonFinitePath(j, "") : std::nullopt;
}

// Compares a stored form with what its reader understood of it: every member the reader knows must hold
// the kind it writes. A reader keeps its default for a member of the wrong kind, so without this a broken
// member would silently become a fresh value.
std::string CheckKinds(const engine::Json& stored, const engine::Json& understood, const std::string& path) {
    const auto where = [&] { return path.empty() ? std::string("/") : path; };
    // A null on the reader's side states no kind, so whatever is stored there passes.
    if (understood.is_null()) return {};
    if (understood.is_object()) {
        if (!stored.is_object()) return fmt::format("{}: wanted an object, found {}", where(), stored.type_name());
        // The walk follows the reader's members, so stored members it does not know are never
        // looked at. One it knows but the save lacks is skipped too: it keeps the reader's
        // default.
        for (auto it = understood.begin(); it != understood.end(); ++it) {
            auto s = stored.find(it.key());
            if (s == stored.end()) continue;
            if (auto e = CheckKinds(*s, it.value(), path + "/" + it.key()); !e.empty()) return e;
        }
        return {};
    }
    if (understood.is_array()) {
        if (!stored.is_array()) return fmt::format("{}: wanted an array, found {}", where(), stored.type_name());
        // Only the positions both arrays have are compared; a difference in length is no error of
        // kind.
        const std::size_t n = std::min(stored.size(), understood.size());
        for (std::size_t i = 0; i < n; ++i)
            if (auto e = CheckKinds(stored[i], understood[i], path + "/" + std::to_string(i)); !e.empty()) return e;
        return {};
    }
    if (understood.is_number()) {
        if (!stored.is_number()) return fmt::format("{}: wanted a number, found {}", where(), stored.type_name());
        if (understood.is_number_integer() && stored.is_number_float()) {
            const double d = stored.get<double>();
            // A whole number may be stored in floating form: 3.0 passes, while 3.5 and
            // 3000000000.0 are refused. The bound is the largest 32-bit signed integer.
            if (d != std::trunc(d) || std::fabs(d) > 2147483647.0)
                return fmt::format("{}: wanted a whole number, found {}", where(), stored.dump());
        }
        return {};
    }
    if (understood.is_string() && !stored.is_string())
        return fmt::format("{}: wanted a string, found {}", where(), stored.type_name());
    if (understood.is_boolean() && !stored.is_boolean())
        return fmt::format("{}: wanted a boolean, found {}", where(), stored.type_name());
    return {};
}

// The members of a stored form that the city's consistency is judged on, copied before the rules change them;
// a building list keeps only each building's id and state.
engine::Json ConsistencyPart(const engine::Json& j, std::initializer_list<const char*> members) {
    engine::Json part = engine::Json::object();
    for (const char* m : members) {
        auto it = j.find(m);
        if (it == j.end()) continue;
        // Only an "All" that really is an array is cut down; anything else is copied as it stands,
        // wrong kinds included.
        if (std::string_view(m) != "All" || !it->is_array()) {
            part[m] = *it;
            continue;
        }
        engine::Json all = engine::Json::array();
        for (const auto& b : *it) {
            // An entry that is not an object still adds an empty one, so the copy has as many
            // entries as the stored list and in the same order.
            engine::Json kept = engine::Json::object();
            for (const char* key : {"_id", "_state"})
                if (b.is_object() && b.contains(key)) kept[key] = b[key];
            all.push_back(std::move(kept));
        }
        part[m] = std::move(all);
    }
    return part;
}

// MemberText and ReadModel return references, so their answer for an unknown name must be an
// object that outlives the call.
const std::string EMPTY;
const std::any NO_MODEL;

// Equal trees with the same kinds and the same bits in every number: such trees dump to the same text
// (0 and -0, or two NaNs, compare equal or unequal as numbers but print differently or not at all).
bool SameTree(const engine::Json& a, const engine::Json& b) {
    // Different kinds differ even at equal value: an integer 1 and a floating 1.0 may print
    // differently. A needless "different" only costs a fresh check and print, whereas a wrong
    // "same" would save old text.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case engine::Json::value_t::object: {
        const auto& x = a.get_ref<const engine::Json::object_t&>();
        const auto& y = b.get_ref<const engine::Json::object_t&>();
        if (x.size() != y.size()) return false;
        // Both objects are walked in step, which the size test above makes possible without
        // running past the end of y. A different key at the same place ends the comparison.
        for (auto i = x.begin(), k = y.begin(); i != x.end(); ++i, ++k)
            if (i->first != k->first || !SameTree(i->second, k->second)) return false;
        return true;
    }
    case engine::Json::value_t::array: {
        const auto& x = a.get_ref<const engine::Json::array_t&>();
        const auto& y = b.get_ref<const engine::Json::array_t&>();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!SameTree(x[i], y[i])) return false;
        return true;
    }
    case engine::Json::value_t::number_float: {
        const double x = a.get_ref<const double&>(), y = b.get_ref<const double&>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return a == b;
    }
}

// The last stored form written of each member and its text: a model that did not change since then reuses
// the text instead of being checked and printed again.
struct WrittenText {
    // The tree is null when the text came straight from a part's writeText; the text and its
    // literal are replaced together.
    engine::Json tree;
    std::string text;
    std::string literal;  // the text as a JSON string literal, as the record embeds it
    bool kept = false;
};
// One slot for each model member, in the order of MODEL_MEMBERS. The array is static, so the cache
// is shared by every snapshot and lasts from one save to the next.
std::array<WrittenText, CitySnapshot::MODEL_MEMBERS.size()>& Written() {
    static std::array<WrittenText, CitySnapshot::MODEL_MEMBERS.size()> written;
    return written;
}

}  // namespace

std::size_t CitySnapshot::IndexOf(std::string_view member) {
    for (std::size_t i = 0; i < MODEL_MEMBERS.size(); ++i)
        if (MODEL_MEMBERS[i] == member) return i;
    // The size stands for "not found"; callers compare the index with it before they use it.
    return MODEL_MEMBERS.size();
}

bool CitySnapshot::OnBeforeSerialize(std::string& error) {
    // Stays false until every member is written, so after an early return ToText escapes the texts
    // itself and does not rely on half-filled literals.
    _literalsMade = false;
    for (std::size_t i = 0; i < MODEL_MEMBERS.size(); ++i) {
        _texts[i].clear();
        // The literal of an empty text, so a member without a part or without a model is still
        // written, as an empty string.
        _literals[i] = "\"\"";
        const SnapshotPart* part = SnapshotParts::Find(MODEL_MEMBERS[i]);
        if (!part) continue;
        WrittenText& last = Written()[i];
        // The quick way: the part prints its text directly and no tree is built. If it reports a
        // number that is not finite, control falls through to the tree below, which can name the
        // place.
        if (part->writeText) {
            bool finite = true;
            std::optional<std::string> text = part->writeText(finite);
            if (!text) continue;
            if (finite) {
                // Escaping is the cost saved here: the literal is only made again when the text
                // differs from the last one.
                if (!(last.kept && *text == last.text)) {
                    last.literal.clear();
                    AppendJsonString(last.literal, *text);
                    last.text = std::move(*text);
                    // An older tree belongs to an older text. Left in place, it could match a
                    // later tree and bring back the wrong text.
                    last.tree = nullptr;
                    last.kept = true;
                }
                _texts[i] = last.text;
                _literals[i] = last.literal;
                continue;
            }
            // The stored form finds the number's path.
        }
        std::optional<engine::Json> j = part->write();
        if (!j) continue;
        // A match also skips the check for finite numbers: the kept tree passed it before it was
        // stored, and the same bits pass again.
        if (last.kept && SameTree(*j, last.tree)) {
            _texts[i] = last.text;
            _literals[i] = last.literal;
            continue;
        }
        if (auto bad = FindNonFinite(*j)) {
            error = fmt::format("{}{}: a number that is not finite", MODEL_MEMBERS[i], *bad);
            return false;
        }
        _texts[i] = j->dump();
        _literals[i].clear();
        AppendJsonString(_literals[i], _texts[i]);
        // The tree is moved into the cache only now, after the check and the dump that read it.
        last.tree = std::move(*j);
        last.text = _texts[i];
        last.literal = _literals[i];
        last.kept = true;
    }
    _timeStr = Time.ToString();
    _literalsMade = true;
    return true;
}

engine::Json CitySnapshot::ToJson() const {
    engine::Json j = engine::Json::object();
    // The model texts go in as strings, not as nested objects, so the outer record can be read
    // without understanding any model.
    for (std::size_t i = 0; i < MODEL_MEMBERS.size(); ++i) j[std::string(MODEL_MEMBERS[i])] = _texts[i];
    j[std::string(TIME_MEMBER)] = _timeStr;
    return j;
}

std::string CitySnapshot::ToText() const {
    std::size_t size = _timeStr.size() + 64;
    // An estimate to avoid regrowing the string: a quarter more for escaped quotes, and 32 for the
    // name and punctuation. A text of 1000 bytes counts as 1282. A low guess costs only a
    // reallocation.
    for (const auto& text : _texts) size += text.size() + text.size() / 4 + 32;
    std::string out;
    out.reserve(size);
    out += '{';
    for (std::size_t i = 0; i < MODEL_MEMBERS.size(); ++i) {
        AppendJsonString(out, MODEL_MEMBERS[i]);
        out += ':';
        if (_literalsMade)
            out += _literals[i];
        else
            AppendJsonString(out, _texts[i]);
        // A comma can follow every model member because the time stamp is written last.
        out += ',';
    }
    AppendJsonString(out, TIME_MEMBER);
    out += ':';
    AppendJsonString(out, _timeStr);
    out += '}';
    return out;
}

std::optional<CitySnapshot> CitySnapshot::Read(std::string_view text, std::string& error) {
    // The size is tested before parsing, so an oversized text costs no tree.
    if (text.size() > MAX_TEXT_BYTES) {
        error = fmt::format("{} bytes, more than a city can hold ({} at most)", text.size(), MAX_TEXT_BYTES);
        return std::nullopt;
    }
    std::string parseError;
    auto root = engine::ParseJson(text, parseError);
    if (!root) {
        error = "not JSON: " + parseError;
        return std::nullopt;
    }
    if (!root->is_object()) {
        error = fmt::format("/: wanted an object, found {}", root->type_name());
        return std::nullopt;
    }
    CitySnapshot snapshot;
    // Members this build does not know are ignored; a missing model text reads as empty.
    for (std::size_t i = 0; i < MODEL_MEMBERS.size(); ++i) {
        auto it = root->find(std::string(MODEL_MEMBERS[i]));
        if (it == root->end()) continue;
        if (!it->is_string()) {
            error = fmt::format("{}: wanted a string, found {}", MODEL_MEMBERS[i], it->type_name());
            return std::nullopt;
        }
        snapshot._texts[i] = it->get<std::string>();
    }
    auto time = root->find(std::string(TIME_MEMBER));
    // Unlike a model text, the time stamp is required: without it the whole record is refused.
    if (time == root->end() || !time->is_string()) {
        error = fmt::format("{}: wanted a string, found {}", TIME_MEMBER,
                            time == root->end() ? "nothing" : time->type_name());
        return std::nullopt;
    }
    snapshot._timeStr = time->get<std::string>();
    if (!snapshot.OnAfterDeserialize(error)) return std::nullopt;
    return snapshot;
}

bool CitySnapshot::OnAfterDeserialize(std::string& error) {
    _warnings.clear();
    const GameBalance* balance = framework::SingletonAsset<GameBalance>::Current();
    // The two forms the city's own consistency is judged on, as stored.
    std::optional<engine::Json> game, buildings;
    for (std::size_t i = 0; i < MODEL_MEMBERS.size(); ++i) {
        const std::string_view member = MODEL_MEMBERS[i];
        // Clears what an earlier read left, so a member with an empty text ends up with no model
        // and ApplyToModels passes over it.
        _models[i].reset();
        if (_texts[i].empty()) continue;
        std::string parseError;
        auto j = engine::ParseJson(_texts[i], parseError);
        if (!j) {
            error = fmt::format("{}: not JSON: {}", member, parseError);
            return false;
        }
        if (!j->is_object()) {
            error = fmt::format("{}/: wanted an object, found {}", member, j->type_name());
            return false;
        }
        const SnapshotPart* part = SnapshotParts::Find(member);
        if (!part) continue;  // kept as text: this build has no model for it
        if (auto bad = FindNonFinite(*j)) {
            error = fmt::format("{}{}: a number that is not finite", member, *bad);
            return false;
        }
        // Copied before SaveRules::Apply, which gets the tree to change. Moved below it, the final
        // contradiction test would judge repaired values instead of the stored ones.
        if (member == "_gameStr") game = ConsistencyPart(*j, {"_serializedFlags", "_firstSessionStartStr"});
        if (member == "_buildingsStr") buildings = ConsistencyPart(*j, {"All"});
        SaveRules::Apply(member, *j, balance, _warnings);
        // Readers do not throw on kinds they check, but a reader of another model may; a broken save is
        // then reported like any other.
        try {
            std::any model = part->read(*j);
            // The model is written out again and its kinds compared with the tree it was read
            // from, so a member the reader dropped for its wrong kind is reported. Both this and
            // the part's own check see the tree after the rules, while _texts keeps the stored
            // text.
            if (auto e = CheckKinds(*j, part->rewrite(model), ""); !e.empty()) {
                error = fmt::format("{}{}", member, e);
                return false;
            }
            if (part->check)
                if (auto e = part->check(*j); !e.empty()) {
                    error = fmt::format("{}{}", member, e);
                    return false;
                }
            _models[i] = std::move(model);
        } catch (const engine::Json::exception& ex) {
            error = fmt::format("{}: {}", member, ex.what());
            return false;
        }
    }
    // Runs after the loop because it needs both members; a null pointer tells it that one had no
    // text or no part.
    if (auto e = SaveRules::Contradiction(game ? &*game : nullptr, buildings ? &*buildings : nullptr); !e.empty()) {
        error = e;
        return false;
    }
    auto parsed = engine::DateTime::Parse(_timeStr);
    if (!parsed) {
        error = fmt::format("{}: \"{}\" is not a time stamp", TIME_MEMBER, _timeStr);
        return false;
    }
    Time = *parsed;
    // Works on the parsed time and adds to the warnings; it does not fail the read.
    SaveRules::CheckTime(game ? &*game : nullptr, Time, _timeStr, _warnings);
    return true;
}

const std::string& CitySnapshot::MemberText(std::string_view member) const {
    if (member == TIME_MEMBER) return _timeStr;
    const std::size_t i = IndexOf(member);
    return i < _texts.size() ? _texts[i] : EMPTY;
}

const std::any& CitySnapshot::ReadModel(std::string_view member) const {
    const std::size_t i = IndexOf(member);
    // The result is also empty for a known member that had no text or no part, so callers test
    // has_value.
    return i < _models.size() ? _models[i] : NO_MODEL;
}

const GameModel* CitySnapshot::Game() const {
    const auto* stored = Stored<GameModel>();
    // The pointer leads to the model this snapshot holds, so it should not be kept longer than the
    // snapshot.
    return stored ? stored->get() : nullptr;
}

void CitySnapshot::ApplyToModels() const {
    // Models are applied in APPLY_ORDER, not in the order they are stored. A member without a read
    // model is skipped, and its live model is left as it is.
    for (std::string_view member : APPLY_ORDER) {
        const std::any& model = ReadModel(member);
        if (!model.has_value()) continue;
        if (const SnapshotPart* part = SnapshotParts::Find(member)) part->apply(model);
    }
}

engine::Json CitySnapshot::ToReadableJson() const {
    engine::Json j = engine::Json::object();
    for (std::size_t i = 0; i < MODEL_MEMBERS.size(); ++i) {
        std::string ignored;
        auto parsed = _texts[i].empty() ? std::nullopt : engine::ParseJson(_texts[i], ignored);
        // The nested texts are unpacked into real objects for a person to read, which makes this a
        // different form from the one Read accepts. A text that is empty or does not parse is
        // shown as the plain string.
        j[std::string(MODEL_MEMBERS[i])] = parsed ? *parsed : engine::Json(_texts[i]);
    }
    j[std::string(TIME_MEMBER)] = _timeStr;
    return j;
}

}  // namespace game

#pragma once
// The stored models of the city snapshot: one part per member text, each knowing how to write its live model,
// read a fresh unregistered copy from a stored form and copy that copy into the live model.
//
// A model joins the save with one line in SnapshotParts.cpp, Add<Model>("_member"), when it offers
//   engine::Json ToJson()                                  its stored form,
//   static Stored FromJson(const engine::Json&)            a bare copy (a unique_ptr<Model> or a list of items),
//   void CopyFrom(const Model&) or CopyFrom(const Stored&) taking a bare copy over,
// and, when Stored is not a unique_ptr<Model>, a writer of Stored given to Add, so that a read can be checked.
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Json.h"
#include "framework/model/Models.h"

namespace game {

struct SnapshotPart {
    std::string member;
    // The live model's stored form; none while that model is not registered.
    std::function<std::optional<engine::Json>()> write;
    // The same form's text written straight, for a model that offers it (bool WriteText(std::string&), exactly
    // write's text, false for a number that is not finite): none where not offered or not registered.
    std::function<std::optional<std::string>(bool& finite)> writeText;
    // A fresh, unregistered copy made from a stored form.
    std::function<std::any(const engine::Json&)> read;
    // The stored form of a copy made by read: what the reader understood, used to check the text.
    std::function<engine::Json(const std::any&)> rewrite;
    // Copies a copy made by read into the live model; nothing while that model is not registered.
    std::function<void(const std::any&)> apply;
    // Further checks of a stored form beyond member types (texts that must parse); an error text or empty.
    std::function<std::string(const engine::Json&)> check;
};

class SnapshotParts {
public:
    // The part of a member text, or none while its model is not in the save.
    static const SnapshotPart* Find(std::string_view member);

    template <class Model, class Rewrite>
    static void Add(std::string member, Rewrite rewriteStored) {
        using Stored = decltype(Model::FromJson(std::declval<const engine::Json&>()));
        SnapshotPart part;
        part.member = std::move(member);
        part.write = []() -> std::optional<engine::Json> {
            Model* live = framework::Models::Get<Model>();
            if (!live) return std::nullopt;
            return live->ToJson();
        };
        if constexpr (requires(Model* m, std::string& s) { { m->WriteText(s) } -> std::same_as<bool>; })
            part.writeText = [](bool& finite) -> std::optional<std::string> {
                Model* live = framework::Models::Get<Model>();
                if (!live) return std::nullopt;
                std::string text;
                finite = live->WriteText(text);
                return text;
            };
        part.read = [](const engine::Json& j) { return std::any(std::make_shared<Stored>(Model::FromJson(j))); };
        part.rewrite = [rewriteStored](const std::any& a) {
            return rewriteStored(**std::any_cast<std::shared_ptr<Stored>>(&a));
        };
        part.apply = [](const std::any& a) {
            Model* live = framework::Models::Get<Model>();
            if (!live) return;
            const Stored& stored = **std::any_cast<std::shared_ptr<Stored>>(&a);
            if constexpr (requires { live->CopyFrom(stored); })
                live->CopyFrom(stored);
            else
                live->CopyFrom(*stored);
        };
        AddPart(std::move(part), typeid(Model).name());
    }
    // Sets the further check of a member's part.
    static void SetCheck(std::string_view member, std::function<std::string(const engine::Json&)> check);

    // For models whose bare copy is a unique_ptr<Model> with its own ToJson.
    template <class Model>
    static void Add(std::string member) {
        Add<Model>(std::move(member), [](const auto& stored) {
            static_assert(requires { stored->ToJson(); },
                          "give Add a writer of the stored copy when FromJson does not return a model");
            return engine::Json(stored->ToJson());
        });
    }

    // The bare copy a part read for Model, or none.
    template <class Model>
    static auto Stored(const std::any& a) -> const decltype(Model::FromJson(std::declval<const engine::Json&>()))* {
        using S = decltype(Model::FromJson(std::declval<const engine::Json&>()));
        auto* p = std::any_cast<std::shared_ptr<S>>(&a);
        return p && *p ? p->get() : nullptr;
    }

    // The member of Model's part, or empty.
    template <class Model>
    static std::string MemberOf() {
        return MemberOfType(typeid(Model).name());
    }

private:
    static void AddPart(SnapshotPart part, std::string typeName);
    static std::string MemberOfType(std::string_view typeName);
};

}  // namespace game

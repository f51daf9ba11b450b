#include "game/views/BuildingParts.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/Animator.h"
#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "framework/tools/GameLayers.h"
#include "game/input/ModelSelectionCollider.h"
#include "framework/ui/TextAutoSize.h"
#include "game/ui/HudElements.h"
#include "game/ui/UITemplates.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "game/views/Destruction.h"
#include "game/views/DestructionLook.h"
#include "game/views/GameVfx.h"
#include "game/views/MaterialComponents.h"

namespace game {
namespace {

constexpr int DEBRIS_PIECES = 3;
// Chips of confetti in the burst when a building is taken: a handful, so a frame stays cheap.
constexpr int CELEBRATION_CHIPS = 36;
using Look = DestructionLook::Kind;

engine::MeshRenderer* AddBox(engine::GameObject& object, const glm::vec3& size, std::shared_ptr<engine::Material> material) {
    object.AddComponent<engine::MeshFilter>(engine::Mesh::Box(size));
    return object.AddComponent<engine::MeshRenderer>(std::move(material));
}

std::shared_ptr<engine::Material> FacadeMaterial() {
    auto m = std::make_shared<engine::Material>("Facade");
    m->SetColor(engine::Shader::PropertyToID("_Color"), engine::Color(1.0f));
    m->SetFloat(engine::Shader::PropertyToID("_RimPower"), 2.0f);
    m->SetFloat(engine::Shader::PropertyToID("_Rim"), 0.0f);
    m->SetFloat(engine::Shader::PropertyToID("_Opacity"), 1.0f);
    return m;
}

// A piece of the wreckage: drawn by the art as its kind, with a renderer whose material values the effects animate.
engine::GameObject* Piece(engine::GameObject& parent, const char* name, Look kind, const glm::vec3& place,
                          const glm::vec3& size, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent.transform());
    o->transform().localPosition = place;
    AddBox(*o, size, material);
    o->AddComponent<DestructionLook>()->kind = kind;
    return o;
}

template <class T>
T* Effect(engine::GameObject& stage, const char* name) {
    return engine::GameObject::Create(name, &stage.transform())->AddComponent<T>();
}

// The effects that come once in a building's wreck, spread over its stages: the first stage marks the
// pavement, a middle one boards the door and tapes the lot off, a late one breaks, spins, tips and burns.
// The stages' axes stand as the world's, whichever way the lot turns: the pieces stand on the two strips
// of pavement the camera sees (+x and +z), only the planks go to the door.
void AddMarks(engine::GameObject& stage, const std::shared_ptr<engine::Material>& material) {
    auto* graffiti = Effect<DestructionSprite>(stage, "Graffiti");
    engine::GameObject* tag = engine::GameObject::Create("Tag", &graffiti->transform());
    tag->transform().localPosition = {-0.3f, 0.031f, 0.48f};
    tag->AddComponent<engine::SpriteRenderer>()->sprite = "Graffiti";
    tag->AddComponent<DestructionLook>()->kind = Look::Graffiti;

    auto* soot = Effect<DestructionMaterialInstanceFloat>(stage, "Soot");
    engine::GameObject* stain = Piece(soot->gameObject(), "Stain", Look::Soot, {0.02f, 0.032f, 0.47f}, {0.26f, 0.004f, 0.14f}, material);
    // The stain's shader reads the stain's world rectangle.
    stain->AddComponent<MaterialRect>();
    soot->_renderers = {stain->GetComponent<engine::MeshRenderer>()};
    soot->_floatProps = {"_Opacity"};
    soot->_from = 0.0f;
    soot->_to = 0.85f;
    soot->_duration = 0.8f;
    soot->_ease = engine::Ease::OutCubic;
}

// door: the direction the building's door faces, in the stages' axes.
void AddBarricade(engine::GameObject& stage, const std::shared_ptr<engine::Material>& material, const glm::vec3& door) {
    auto* planks = Effect<DestructionPlanks>(stage, "Planks");
    planks->_duration = 0.4f;
    planks->_operatePoint = door * 0.9f + glm::vec3(0.0f, 0.7f, 0.0f);
    const float facing = glm::degrees(std::atan2(door.x, door.z));
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* plank = Piece(planks->gameObject(), "Plank", Look::Plank,
                                          door * 0.46f + glm::vec3(0.0f, 0.07f + 0.07f * static_cast<float>(i), 0.0f),
                                          {0.3f, 0.04f, 0.02f}, material);
        plank->transform().SetLocalEulerAngles({0.0f, facing, i % 2 ? -8.0f : 7.0f});
    }
    auto* tape = Effect<DestructionSimpleObject>(stage, "Tape");
    tape->_objects = {Piece(tape->gameObject(), "Tape", Look::Tape, {-0.06f, 0.03f, 0.56f}, {0.88f, 0.14f, 0.02f}, material)};
}

void AddHavoc(engine::GameObject& stage, const std::shared_ptr<engine::Material>& material) {
    auto* shards = Effect<DestructionShards>(stage, "Showcase");
    shards->_baseObject = Piece(shards->gameObject(), "Case", Look::Showcase, {0.47f, 0.03f, -0.2f}, {0.08f, 0.18f, 0.12f}, material);
    shards->_operatePoint = {0.4f, 0.06f, -0.2f};
    shards->force = 0.9f;
    shards->torque = 400.0f;
    shards->_opacity = true;
    shards->_duration = 0.7f;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 1.05f;
        engine::GameObject* shard = Piece(shards->gameObject(), "Shard", Look::Shard,
                                          {0.47f + 0.03f * std::cos(a), 0.08f + 0.02f * static_cast<float>(i % 3), -0.2f + 0.04f * std::sin(a)},
                                          glm::vec3(0.04f), material);
        auto* body = shard->AddComponent<engine::Rigidbody>();
        // Light glass drifts apart as it fades; it does not drop through the pavement.
        body->useGravity = false;
        shards->_rigidBodies.push_back(body);
    }

    auto* spin = Effect<DestructionRotator>(stage, "Sign");
    engine::GameObject* pole = Piece(spin->gameObject(), "Pole", Look::Pole, {0.5f, 0.03f, -0.45f}, {0.03f, 0.36f, 0.03f}, material);
    spin->_object = &Piece(*pole, "Board", Look::Sign, {0.0f, 0.34f, 0.0f}, {0.2f, 0.1f, 0.02f}, material)->transform();
    spin->_fromSpeed = 0.0f;
    spin->_toSpeed = 0.6f;
    spin->_duration = 1.0f;
    spin->_ease = engine::Ease::InOutCubic;

    auto* tip = Effect<DestructionRunAnim>(stage, "Bin");
    engine::GameObject* bin = Piece(tip->gameObject(), "Bin", Look::Bin, {-0.5f, 0.03f, 0.48f}, {0.09f, 0.12f, 0.09f}, material);
    auto* animator = bin->AddComponent<engine::Animator>();
    animator->AddState("TipOver", 0.6f);
    tip->_animator = animator;
    // Stopped just before the clip would start again.
    tip->_duration = 0.55f;

    auto* fire = Effect<DestructionSimpleObject>(stage, "BurningBarrel");
    engine::GameObject* barrel = Piece(fire->gameObject(), "Barrel", Look::Barrel, {0.26f, 0.03f, 0.5f}, {0.08f, 0.1f, 0.08f}, material);
    engine::GameObject* flames = Piece(*barrel, "Flames", Look::Fire, {0.0f, 0.1f, 0.0f}, {0.08f, 0.12f, 0.08f}, material);
    auto* flicker = flames->AddComponent<MaterialInstancePulse>();
    flicker->_propName = "_Opacity";
    flicker->_range = {0.55f, 1.0f};
    flicker->_speed = 9.0f;
    fire->_objects = {barrel};
}

void BuildWidgets(BuildingView& view, const BuildingPartsSettings& settings) {
    engine::GameObject* root = engine::GameObject::Create("UI", &view.transform());
    root->transform().localPosition = {0.0f, settings.WidgetsHeight, 0.0f};
    root->AddComponent<engine::RectTransform>();
    // Drawn over the building wherever the camera shows it.
    root->AddComponent<engine::WorldCanvas>();
    auto* ui = root->AddComponent<BuildingUI>();

    ui->_lockButton = uibuild::AddButton<framework::WorldSpaceButton>(*root, "Lock", {80, 80}, {0, 0}, "Lock");
    // What opens it, on a dark strip under the lock so it reads over any roof.
    engine::GameObject* lockNote = uibuild::Child(ui->_lockButton->gameObject(), "Note", {440, 60}, {0, -70});
    uibuild::AddImage(*lockNote, "AmountBack", false);
    ui->_lockText = uibuild::AddText(*lockNote, "Text", "", {420, 52}, {0, 0}, 32);
    ui->_lockText->wordWrap = false;
    ui->_lockText->autoSize = true;
    ui->_lockText->fontSizeMin = 20;
    ui->_lockText->fontSizeMax = 32;
    ui->_unlockButton = uibuild::AddButton<framework::WorldSpaceButton>(*root, "Unlock", {200, 80}, {0, 0}, "Button");
    ui->_unlockButton->_text = uibuild::AddText(ui->_unlockButton->gameObject(), "Price", "", {200, 60});
    ui->_unlockText = uibuild::AddText(ui->_unlockButton->gameObject(), "UnlockText", "", {200, 40}, {0, 60});
    ui->_iconUnlock = uibuild::AddImage(*uibuild::Child(ui->_unlockButton->gameObject(), "Icon", {60, 60}, {-120, 0}), "");

    engine::GameObject* progress = uibuild::Child(*root, "Progress", {200, 60});
    ui->_progressContainer = progress;
    // The strength on a plate that fits its text, so a long number in any language keeps a back.
    engine::GameObject* plate = uibuild::Child(*progress, "Plate", {160, 60});
    uibuild::AddImage(*plate, "CounterBack");
    auto* fit = plate->AddComponent<framework::TextAutoSize>();
    fit->_text = uibuild::AddText(*plate, "Strength", "", {160, 60});
    fit->_targetRect = plate->GetComponent<engine::RectTransform>();
    fit->_textRect = fit->_text->rectTransform();
    fit->_offset = {36, 8};
    fit->_minSize = {110, 56};
    fit->_maxSize = {240, 64};
    ui->_textProgress = plate->AddComponent<TextProgressUI>();
    ui->_textProgress->_text = fit->_text;
    ui->_textProgress->_textAutoSize = fit;
    ui->_iconProgress = uibuild::AddImage(*uibuild::Child(*progress, "Icon", {60, 60}, {-110, 0}), "");

    // The cycle: a round gauge that fills as the cycle runs, the building's picture over it.
    engine::GameObject* circle = uibuild::Child(*root, "Cycle", {80, 80}, {0, -70});
    uibuild::AddImage(*circle, "CycleBack");
    engine::GameObject* fill = uibuild::Child(*circle, "Fill", {80, 80});
    ui->_circleProgress = circle->AddComponent<CircleProgressUI>();
    ui->_circleProgress->_fill = uibuild::AddImage(*fill, "CycleFill");
    ui->_circleProgress->_fill->fillAmount = 0.0f;
    ui->_iconCircle = uibuild::AddImage(*uibuild::Child(*circle, "Icon", {50, 50}), "");

    engine::GameObject* money = uibuild::Child(*root, "Money", {200, 60}, {0, 40});
    ui->_moneyContainer = money;
    ui->_money = uibuild::AddText(*money, "Amount", "", {200, 60});

    ui->_pickupButton = uibuild::AddButton<framework::WorldSpaceButton>(*root, "Pickup", {220, 220}, {0, 0}, "Transparent");

    engine::GameObject* texts = uibuild::Child(*root, "LevelUp", {200, 200});
    engine::GameObject* income = uibuild::Child(*texts, "IncomeText", {200, 60}, {0, 80});
    income->AddComponent<IncomeRisingText>()->_text = uibuild::AddText(*income, "Text", "", {200, 60});
    engine::GameObject* note = uibuild::Child(*texts, "UpgradeText", {300, 60}, {0, 120});
    note->AddComponent<PermanentUpgradeText>()->_text = uibuild::AddText(*note, "Text", "", {300, 60});

    // The widgets float in the world: screen pointer routing must not take them for screen elements.
    for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true)) g->raycastTarget = false;

    // The pointer reaches the world buttons through these areas, as through a world-space canvas:
    // the pickup button covers the building, the price and lock buttons float above it.
    engine::GameObject* area = engine::GameObject::Create("PickupArea", &view.transform());
    area->SetLayer(framework::GameLayers::BUILDING_UI);
    area->AddComponent<engine::BoxCollider>(glm::vec3(0.0f, settings.ColliderSize.y * 0.5f, 0.0f), settings.ColliderSize);
    auto* pickup = area->AddComponent<WorldButtonArea>();
    pickup->Buttons = {ui->_pickupButton};
    pickup->Solid = true;
    engine::GameObject* buttons = engine::GameObject::Create("ButtonsArea", &view.transform());
    buttons->SetLayer(framework::GameLayers::BUILDING_UI);
    buttons->AddComponent<engine::BoxCollider>(glm::vec3(0.0f, settings.WidgetsHeight, 0.0f), settings.ButtonAreaSize);
    buttons->AddComponent<WorldButtonArea>()->Buttons = {ui->_unlockButton, ui->_lockButton};

    view.SetUI(ui);
}

void BuildSelection(BuildingView& view, const BuildingPartsSettings& settings) {
    engine::GameObject* o = engine::GameObject::Create("Selection", &view.transform());
    o->SetLayer(framework::GameLayers::MODEL_SELECTION);
    o->AddComponent<engine::BoxCollider>(glm::vec3(0.0f, settings.ColliderSize.y * 0.5f, 0.0f), settings.ColliderSize);
    view.SetSelectionCollider(o->AddComponent<ModelSelectionCollider>());
}

void BuildStages(BuildingAsset& asset, const BuildingPartsSettings& settings) {
    engine::GameObject& assetObject = asset.gameObject();
    auto facadeMaterial = FacadeMaterial();
    engine::GameObject* body = engine::GameObject::Create("Body", &assetObject.transform());
    body->transform().localPosition = {0.0f, settings.ColliderSize.y * 0.5f, 0.0f};
    engine::MeshRenderer* facade = AddBox(*body, settings.ColliderSize * 0.9f, facadeMaterial);
    body->SetTag(BuildingParts::WINDOWS_TAG);
    asset.SetFacade(facade);
    auto pieceMaterial = std::make_shared<engine::Material>("Wreckage");
    pieceMaterial->SetColor(engine::Shader::PropertyToID("_Color"), engine::Color(1.0f));
    pieceMaterial->SetFloat(engine::Shader::PropertyToID("_Opacity"), 1.0f);
    const int stageCount = settings.DestructionStages;
    // The stages that get the effects that come once.
    const int marksStage = 0, barricadeStage = stageCount / 3, havocStage = stageCount * 2 / 3;

    auto debrisMaterial = std::make_shared<engine::Material>("Debris");
    debrisMaterial->SetFloat(engine::Shader::PropertyToID("_Opacity"), 1.0f);
    engine::GameObject* stages = engine::GameObject::Create("Destruction", &assetObject.transform());
    // The world's axes, so that what the stages add stands where the camera sees it.
    const glm::quat turn = assetObject.transform().rotation();
    stages->transform().localRotation = glm::inverse(turn);
    const glm::vec3 door = glm::round(turn * glm::vec3(0.0f, 0.0f, 1.0f));
    for (int k = 0; k < settings.DestructionStages; ++k) {
        engine::GameObject* stage = engine::GameObject::Create(fmt::format("Stage {}", k), &stages->transform());
        stage->AddComponent<DestructionContainer>();

        // Windows go dark a little more with every stage.
        engine::GameObject* windows = engine::GameObject::Create("Windows", &stage->transform());
        auto* window = windows->AddComponent<DestructionWindow>();
        window->_renderers = {facade};
        const float dark = 1.0f - 0.6f * static_cast<float>(k + 1) / static_cast<float>(settings.DestructionStages);
        window->_lightTint = {dark, dark, dark, 1.0f};
        window->_contrast = 0.5f;
        window->_intensity = static_cast<float>(k + 1) / static_cast<float>(settings.DestructionStages);
        window->_duration = 0.3f;
        window->_ease = engine::Ease::OutCubic;

        // Debris flies in from in front of the building and grows into place.
        engine::GameObject* debris = engine::GameObject::Create("Debris", &stage->transform());
        auto* fly = debris->AddComponent<DestructionStaticObject>();
        fly->_move = true;
        fly->_scale = true;
        fly->_scaleToDefault = true;
        fly->_opacity = true;
        fly->_duration = 0.4f;
        fly->_delayOffsetMove = 0.1f;
        fly->_delayOffsetScale = 0.1f;
        fly->_delayOffsetOpacity = 0.1f;
        fly->_operatePoint = {0.0f, 1.0f, 1.0f};
        // Rubble piles up along the lot's side that faces the camera, higher with every stage.
        for (int i = 0; i < DEBRIS_PIECES; ++i) {
            engine::GameObject* piece = engine::GameObject::Create(fmt::format("Piece {}", i), &debris->transform());
            piece->transform().localPosition = {0.52f, 0.03f + 0.035f * static_cast<float>(k),
                                                0.02f + 0.11f * static_cast<float>(i) + 0.04f * static_cast<float>(k % 2)};
            fly->_renderers.push_back(AddBox(*piece, glm::vec3(0.08f), debrisMaterial));
            piece->AddComponent<DestructionLook>()->kind = Look::Brick;
        }

        // A puff of smoke.
        engine::GameObject* smoke = engine::GameObject::Create("Smoke", &stage->transform());
        smoke->transform().localPosition = {0.0f, settings.ColliderSize.y, 0.0f};
        auto* particles = smoke->AddComponent<engine::ParticleSystem>();
        particles->duration = 0.5f;
        particles->burstCount = 12;
        particles->startLifetime = 0.8f;
        smoke->AddComponent<DestructionVFX>()->_particles = {particles};

        if (k == marksStage) AddMarks(*stage, pieceMaterial);
        if (k == barricadeStage) AddBarricade(*stage, pieceMaterial, door);
        if (k == havocStage) AddHavoc(*stage, pieceMaterial);
    }

    // The stage counter on the building's sign: one number per stage reached.
    if (settings.DestructionStages > 0) {
        engine::GameObject* counter = engine::GameObject::Create("Counter", &assetObject.transform());
        // On a post at the lot's corner nearest the camera; nothing shows before the first stage.
        counter->transform().localRotation = glm::inverse(assetObject.transform().rotation());
        counter->transform().localPosition = glm::inverse(assetObject.transform().rotation()) * glm::vec3(0.52f, 0.03f, 0.52f);
        auto* numbers = counter->AddComponent<DestructionStaticNumbers>();
        for (int k = 0; k <= settings.DestructionStages; ++k) {
            engine::GameObject* number = engine::GameObject::Create(fmt::format("{}", k), &counter->transform());
            if (k > 0) {
                auto* look = number->AddComponent<DestructionLook>();
                look->kind = Look::Digit;
                look->value = k;
            }
            numbers->_numbers.push_back(number);
        }
    }

    // The burst when the building's boost level completes.
    engine::GameObject* vfx = engine::GameObject::Create("UpgradeVfx", &assetObject.transform());
    auto* burst = vfx->AddComponent<GameVfx>();
    burst->_type = GameVfxType::BuildingUpgrade;
    burst->_particle = vfx->AddComponent<engine::ParticleSystem>();
    asset.SetUpgradeVfx(burst);

    // Confetti over the roof when the building is taken: one burst of the marauders' colours and gold.
    engine::GameObject* party = engine::GameObject::Create("CelebrationVfx", &assetObject.transform());
    party->transform().localPosition = {0.0f, settings.ColliderSize.y, 0.0f};
    auto* celebration = party->AddComponent<GameVfx>();
    celebration->_type = GameVfxType::Celebration;
    engine::ParticleSystem* confetti = party->AddComponent<engine::ParticleSystem>();
    confetti->duration = 0.1f;
    confetti->burstCount = CELEBRATION_CHIPS;
    confetti->startLifetime = 1.6f;
    confetti->startSpeed = 2.4f;
    confetti->gravity = 3.2f;
    confetti->colors = {{1.0f, 0.8f, 0.1f, 1.0f}, {0.95f, 0.25f, 0.35f, 1.0f}, {0.2f, 0.7f, 1.0f, 1.0f},
                        {0.35f, 0.9f, 0.35f, 1.0f}, {0.85f, 0.4f, 1.0f, 1.0f}};
    celebration->_particle = confetti;
    asset.SetCelebrationVfx(celebration);
}

}  // namespace

framework::BaseButton* WorldButtonArea::Pressable() const {
    for (framework::BaseButton* b : Buttons)
        if (b && b->gameObject().activeInHierarchy() && b->Interactable()) return b;
    return nullptr;
}

bool WorldButtonArea::Shown() const {
    for (framework::BaseButton* b : Buttons)
        if (b && b->gameObject().activeInHierarchy()) return true;
    return false;
}

void BuildingParts::Build(BuildingView& view, const BuildingPartsSettings& settings) {
    if (BuildingAsset* asset = view.Asset()) BuildStages(*asset, settings);
    BuildSelection(view, settings);
    BuildWidgets(view, settings);
}

}  // namespace game

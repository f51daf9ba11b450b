// The building window sits in the lower half of the screen so the building the camera centres stays in
// view above it; the improvements window is a centred list.
#include "engine/ui/LayoutGroup.h"
#include "framework/ui/ButtonClickRepeater.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/UITemplates.h"

namespace game {
namespace {

using namespace uibuild;

// Makes the label that LevelUpLabels later copies for each rising gain. The position is stored in
// _defaultPos as well as given to the object, because every play starts again from there.
InfoWindowLevelUp* AddLevelUpTemplate(engine::GameObject& parent, glm::vec2 position, glm::vec2 size, float rise) {
    engine::GameObject* object = Child(parent, "LevelUp", size, position);
    auto* label = object->AddComponent<InfoWindowLevelUp>();
    label->_defaultPos = position;
    label->_rise = rise;
    label->_text = AddText(*object, "Text", "", size, {0.0f, 0.0f}, 44.0f);
    label->_text->color = engine::Color(0.4f, 1.0f, 0.4f, 1.0f);
    // Stays off for good: only its copies are shown.
    object->SetActive(false);
    return label;
}

// Builds the building panel over a clear full-screen button. Presses on the panel's controls stay
// with the panel, and those around it reach BuildingInfoWindow::OnPressedFrameButton.
std::unique_ptr<engine::GameObject> BuildingInfoTemplate() {
    BuildingInfoWindow* w = nullptr;
    // No dimmed back: the city stays visible; a tap around the panel goes to the frame button.
    WindowShell shell = MakeWindow("BuildingInfoWindow", w, {1000.0f, 780.0f}, {0.0f, 0.0f}, false);
    engine::GameObject& root = *shell.root;
    engine::GameObject* frame = Stretched(root, "FrameButton");
    AddImage(*frame, "Clear")->color = engine::Colors::Clear;
    frame->AddComponent<engine::Button>();
    auto* frameButton = frame->AddComponent<framework::PlainButton>();
    // The button component works through these two pointers, so both parts must already be on the
    // object when they are looked up.
    frameButton->_image = frame->GetComponent<engine::Image>();
    frameButton->_button = frame->GetComponent<engine::Button>();
    w->_closeFrameButton = frameButton;
    // The panel is drawn above the frame button: it comes last.
    shell.inner->transform().SetAsLastSibling();
    auto* innerRt = shell.inner->GetComponent<engine::RectTransform>();
    // Both anchors sit at the middle of the bottom edge, so the panel keeps its distance from the
    // bottom on screens of any height. With the pivot in its middle, the 780 high panel runs from
    // 40 to 820.
    innerRt->anchorMin = innerRt->anchorMax = {0.5f, 0.0f};
    innerRt->anchoredPosition = {0.0f, 430.0f};
    engine::GameObject& in = *shell.inner;
    // A dark panel: the income reads in white on it.
    in.GetComponent<engine::Image>()->sprite = "PanelBack";

    w->_title = AddText(in, "Title", "", {720.0f, 80.0f}, {0.0f, 330.0f}, 52.0f);
    w->_icon = AddPicture(in, "Icon", "Buildings/Police", {210.0f, 210.0f}, {-350.0f, 150.0f});
    // The level leaves the row's end to the rising gain, which stays under the title.
    w->_levelText = AddText(in, "LevelText", "", {420.0f, 56.0f}, {-10.0f, 230.0f}, 40.0f);
    w->_incomeText = AddText(in, "IncomeText", "", {560.0f, 56.0f}, {60.0f, 160.0f}, 38.0f);
    w->_cycleDelayText = AddText(in, "CycleDelayText", "", {560.0f, 56.0f}, {60.0f, 95.0f}, 38.0f);
    w->_autoCollectImage = AddPicture(in, "AutoCollectImage", "AutoCollectOff", {100.0f, 100.0f}, {390.0f, 128.0f});
    w->_autoCollectText = AddText(in, "AutoCollectText", "", {560.0f, 40.0f}, {60.0f, 45.0f}, 28.0f);
    w->_bonusText = AddText(in, "BonusText", "", {820.0f, 56.0f}, {0.0f, 0.0f}, 36.0f);
    engine::GameObject* bar = Child(in, "Slider", {820.0f, 30.0f}, {0.0f, -65.0f});
    AddImage(*bar, "SliderBack", false);
    w->_slider = bar->AddComponent<engine::Slider>();
    w->_upgradeText = AddText(in, "UpgradeText", "", {500.0f, 50.0f}, {0.0f, -150.0f}, 34.0f);
    w->_upgradeButton = AddButton(in, "UpgradeButton", {500.0f, 140.0f}, {0.0f, -250.0f}, "GreenButton", "");
    // The label is a child of its own, 480 by 120 inside a button of 500 by 140; the window writes
    // either the price or the ad offer into it.
    w->_upgradeButton->_text = AddText(w->_upgradeButton->gameObject(), "Text", "", {480.0f, 120.0f}, {0.0f, 0.0f}, 44.0f);
    // Has to sit on the button's own object, because the window's Init looks for it there to end a
    // held press.
    w->_upgradeButton->gameObject().AddComponent<framework::ButtonClickRepeater>();
    w->_prevBuildingButton = AddButton(in, "PrevBuildingButton", {110.0f, 110.0f}, {-430.0f, -250.0f}, "ArrowLeft");
    w->_nextBuildingButton = AddButton(in, "NextBuildingButton", {110.0f, 110.0f}, {430.0f, -250.0f}, "ArrowRight");
    // Half of 90 added to 455 and 345 gives 500 and 390, half the panel's width and height, so the
    // button fills the top right corner exactly.
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {455.0f, 345.0f}, "Close");
    // The label starts at x 220, clear of the level text that ends at 200. Its top rises from 253
    // to 278, below the title's lower edge at 290. No window field holds it: Init finds it by its
    // type.
    AddLevelUpTemplate(in, {320.0f, 225.0f}, {200.0f, 56.0f}, 25.0f);
    DarkTexts(*shell.inner);
    // The root is a member of a local, which a return does not move by itself, so the unique
    // pointer needs the explicit move.
    return std::move(shell.root);
}

// Builds the improvements list with a single row, which the window copies for each thing on sale.
std::unique_ptr<engine::GameObject> UpgradeBuildingsTemplate() {
    UpgradeBuildingsWindow* w = nullptr;
    WindowShell shell = MakeWindow("UpgradeBuildingsWindow", w, {980.0f, 1400.0f});
    engine::GameObject& in = *shell.inner;
    w->_title = AddText(in, "Title", "", {800.0f, 90.0f}, {0.0f, 620.0f}, 56.0f);
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {445.0f, 640.0f}, "Close");
    w->_noImprovementsText = AddText(in, "NoImprovementsText", "", {800.0f, 200.0f}, {0.0f, 0.0f}, 40.0f);

    // Six rows of 180 with five gaps of 16 take 1160 of the 1180 units of height.
    engine::GameObject* list = Child(in, "List", {920.0f, 1180.0f}, {0.0f, -40.0f});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 16.0f;
    layout->childAlignment = engine::TextAnchor::UpperCenter;

    // Placed inside the layout because NewItem puts each copy under the parent of this row; the
    // window's Init hides the row itself.
    engine::GameObject* row = Child(*list, "ItemTemplate", {900.0f, 180.0f});
    AddImage(*row, "RowBack", false);
    auto* item = row->AddComponent<UpgradeBuildingsItem>();
    item->_icon = AddPicture(*row, "Icon", "IconAutoSpawn", {140.0f, 140.0f}, {-360.0f, 0.0f});
    item->_itemName = AddText(*row, "ItemName", "", {440.0f, 60.0f}, {-70.0f, 35.0f}, 40.0f);
    item->_upgradeName = AddText(*row, "UpgradeName", "", {440.0f, 50.0f}, {-70.0f, -30.0f}, 32.0f);
    item->_upgradeText = AddText(*row, "UpgradeText", "", {280.0f, 40.0f}, {300.0f, 58.0f}, 28.0f);
    item->_upgradeButton = AddButton(*row, "UpgradeButton", {280.0f, 100.0f}, {300.0f, -16.0f}, "GreenButton");
    item->_upgradeButton->_text = AddText(item->_upgradeButton->gameObject(), "Text", "", {270.0f, 90.0f}, {0.0f, 0.0f}, 36.0f);
    w->_itemPrefab = item;
    DarkTexts(*shell.inner);
    return std::move(shell.root);
}

}  // namespace

void AddBuildingWindowTemplates(TemplateList& out) {
    out.push_back(BuildingInfoTemplate());
    out.push_back(UpgradeBuildingsTemplate());
}

}  // namespace game

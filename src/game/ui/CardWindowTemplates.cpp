// The cards grid (four tiles a row), the card window, the box-opening show and the task-reward window.
#include "engine/ui/LayoutGroup.h"
#include "game/ui/CardWindows.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/UITemplates.h"

namespace game {

namespace {

using namespace uibuild;

// A card tile of the given size; the big one in the card window uses the same parts scaled up.
CardUI* AddCardTile(engine::GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position = {}) {
    // Sizes, offsets and fonts inside the tile are given for a width of 230 and scaled by width
    // alone: the card window's 414 gives k = 1.8, so the 26-point title becomes 46.8 points.
    // Height does not enter k, so a tile with taller proportions (414 by 504) gets its spare
    // height as empty space around the parts.
    const float k = size.x / 230.0f;
    engine::GameObject* object = Child(parent, name, size, position);
    auto* tile = object->AddComponent<CardUI>();
    tile->_frame = AddImage(*object, "Common", false);
    // The button spans the whole tile, and its image is made clear so that it does not cover the
    // art. The visible frame is the image on the tile object itself.
    tile->_button = AddButton(*object, "Button", size, {0.0f, 0.0f}, "Clear");
    tile->_button->_image->color = engine::Colors::Clear;
    tile->_icon = AddPicture(*object, "Icon", "CardPlaceholder", glm::vec2(150.0f) * k, glm::vec2(0.0f, 5.0f) * k);
    // Sized from both sides of the tile instead of by k, so 230 by 255 gives 207 by 229.5. It
    // starts hidden; CardUI::DrawComingSoon switches it on and SetCard switches it off.
    tile->_comingSoon = AddPicture(*object, "ComingSoon", "ComingSoon", size * 0.9f);
    tile->_comingSoon->gameObject().SetActive(false);
    tile->_nameContainer = Child(*object, "Name", glm::vec2(220.0f, 40.0f) * k, glm::vec2(0.0f, 105.0f) * k);
    tile->_title = AddText(*tile->_nameContainer, "Title", "", glm::vec2(220.0f, 40.0f) * k, {}, 26.0f * k);
    tile->_level = AddText(*object, "Level", "", glm::vec2(60.0f, 40.0f) * k, glm::vec2(-85.0f, 70.0f) * k, 28.0f * k);
    // The track and the count share one container, so DrawComingSoon hides both with one switch.
    tile->_amountContainer = Child(*object, "Amount", glm::vec2(210.0f, 40.0f) * k, glm::vec2(0.0f, -100.0f) * k);
    engine::GameObject* bar = Child(*tile->_amountContainer, "Slider", glm::vec2(210.0f, 30.0f) * k);
    AddImage(*bar, "SliderBack", false);
    tile->_amountProgressSlider = bar->AddComponent<engine::Slider>();
    tile->_amountProgress = AddText(*tile->_amountContainer, "AmountProgress", "", glm::vec2(210.0f, 36.0f) * k, {}, 26.0f * k);
    // Light ink on the dark track.
    tile->_amountProgress->color = engine::Color(1.0f, 0.95f, 0.75f, 1.0f);
    // Hidden until CardUI::RedrawValues finds that the card can be upgraded, so a tile that has
    // not been drawn yet shows no arrow.
    tile->_upgradeIcon = Child(*object, "UpgradeIcon", glm::vec2(50.0f) * k, glm::vec2(85.0f, 70.0f) * k);
    AddImage(*tile->_upgradeIcon, "IconUpgradeArrow", false);
    tile->_upgradeIcon->SetActive(false);
    return tile;
}

// Builds the grid window with a single tile in it, which CardsWindow::InitCards copies. MakeWindow
// sets w, so the window's fields can be filled only after that call; the same holds for the other
// templates below.
std::unique_ptr<engine::GameObject> CardsTemplate() {
    CardsWindow* w = nullptr;
    // Below the currency band at the top of the screen: the counters stay in view above the window.
    WindowShell shell = MakeWindow("CardsWindow", w, {1040.0f, 1700.0f}, {0.0f, -90.0f});
    engine::GameObject& in = *shell.inner;
    w->_title = AddText(in, "Title", "", {800.0f, 80.0f}, {0.0f, 795.0f}, 52.0f);
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {470.0f, 795.0f}, "Close");
    // Six rows fit under the title and the close button.
    engine::GameObject* grid = Child(in, "Grid", {992.0f, 1590.0f}, {0.0f, -65.0f});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // The grid's size follows from these numbers: 4 * 230 + 3 * 24 = 992 across and 6 * 255 + 5 *
    // 12 = 1590 down. A change to the cell, the spacing or the column count has to be carried over
    // to it.
    layout->cellSize = {230.0f, 255.0f};
    layout->spacing = {24.0f, 12.0f};
    layout->constraintCount = 4;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // The tile has to be a child of the grid: InitCards takes the parent of its copies from it, so
    // a template placed elsewhere would put the cards outside the layout.
    w->_cardUi = AddCardTile(*grid, "CardTemplate", {230.0f, 255.0f});
    DarkTexts(*shell.inner);
    // root is a member of the local shell, so a plain return would try to copy it, which a
    // unique_ptr does not allow. The move hands the whole tree to the caller.
    return std::move(shell.root);
}

// Builds one row of the card window. The name also picks the picture, "Power" giving "IconPower",
// so renaming a row changes the sprite it asks for.
CardInfoAttribute* AddAttribute(engine::GameObject& parent, const std::string& name, float y) {
    engine::GameObject* object = Child(parent, name, {820.0f, 90.0f}, {0.0f, y});
    AddImage(*object, "RowBack", false);
    auto* row = object->AddComponent<CardInfoAttribute>();
    // The columns nearly touch inside a row that runs from -410 to 410: picture -395 to -325, name
    // -310 to 50, value 60 to 260, gain 265 to 405. Widening one runs into its neighbour.
    row->_image = AddPicture(*object, "Image", "Icon" + name, {70.0f, 70.0f}, {-360.0f, 0.0f});
    row->_name = AddText(*object, "Name", "", {360.0f, 60.0f}, {-130.0f, 0.0f}, 36.0f);
    row->_value = AddText(*object, "Value", "", {200.0f, 60.0f}, {160.0f, 0.0f}, 38.0f);
    // The gain has a column of its own at the row's end and rises within the row.
    engine::GameObject* label = Child(*object, "LevelUp", {140.0f, 44.0f}, {335.0f, -12.0f});
    auto* levelUp = label->AddComponent<InfoWindowLevelUp>();
    // Repeats the position given to the label object above, because a played label is placed from
    // this field; change both together. With a rise of 24 the 44-high label goes from -34..10 to
    // -10..34, inside the row's -45..45.
    levelUp->_defaultPos = {335.0f, -12.0f};
    levelUp->_rise = 24.0f;
    levelUp->_text = AddText(*label, "Text", "", {140.0f, 44.0f}, {}, 32.0f);
    // A long gain shrinks, down to 20 points, to stay within its column of 140.
    levelUp->_text->autoSize = true;
    levelUp->_text->fontSizeMin = 20.0f;
    levelUp->_text->fontSizeMax = 32.0f;
    levelUp->_text->color = engine::Color(0.4f, 1.0f, 0.4f, 1.0f);
    // The label is a template and stays hidden; CardInfoAttribute::Setup passes true when looking
    // for it, so that an inactive one is found.
    label->SetActive(false);
    return row;
}

std::unique_ptr<engine::GameObject> CardInfoTemplate() {
    CardInfoWindow* w = nullptr;
    WindowShell shell = MakeWindow("CardInfoWindow", w, {960.0f, 1500.0f});
    engine::GameObject& in = *shell.inner;
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {430.0f, 700.0f}, "Close");
    w->_cardUI = AddCardTile(in, "Card", {414.0f, 504.0f}, {0.0f, 380.0f});
    w->_attributesText = AddText(in, "AttributesText", "", {700.0f, 70.0f}, {0.0f, 70.0f}, 44.0f);
    // Rows are 90 high in steps of 100, which leaves gaps of 10. The last one ends at -375, above
    // the upgrade button's top edge at -490.
    w->_power = AddAttribute(in, "Power", -30.0f);
    w->_speed = AddAttribute(in, "Speed", -130.0f);
    w->_extraChance = AddAttribute(in, "ExtraChance", -230.0f);
    // The picture set here is a starting one: CardInfoWindow::Redraw swaps in the clock or the
    // soft-currency icon to suit the bonus.
    w->_incomeBonus = AddAttribute(in, "IncomeBonus", -330.0f);
    w->_upgradeButton = AddButton(in, "UpgradeButton", {460.0f, 140.0f}, {0.0f, -560.0f}, "GreenButton", "");
    w->_upgradeButton->_text = AddText(w->_upgradeButton->gameObject(), "Text", "", {440.0f, 120.0f}, {}, 44.0f);
    DarkTexts(*shell.inner);
    return std::move(shell.root);
}

std::unique_ptr<engine::GameObject> RewardOpeningTemplate() {
    RewardOpeningWindow* w = nullptr;
    // No scale-in: the show fades itself in.
    WindowShell shell = MakeWindow("RewardOpeningWindow", w, {1080.0f, 1920.0f});
    shell.inner->SetName("Show");
    // The panel's own image is reused as the backdrop, black at three quarters, so what lies
    // behind still shows through. This relies on MakeWindow putting an Image on the inner object.
    auto* back = shell.inner->GetComponent<engine::Image>();
    back->sprite = "Dim";
    back->color = engine::Color(0.0f, 0.0f, 0.0f, 0.75f);
    engine::GameObject& in = *shell.inner;
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {470.0f, 700.0f}, "Close");
    engine::GameObject* strip = Child(in, "Strip", {4000.0f, 400.0f}, {0.0f, 0.0f});
    auto* rt = strip->GetComponent<engine::RectTransform>();
    // With the pivot on the left edge, the strip extends to the right from its position instead of
    // to both sides. At the template's width of 260 and a spacing of 20, tiles start at 0, 280,
    // 560 and so on from that edge.
    rt->pivot = {0.0f, 0.5f};
    auto* layout = strip->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 20.0f;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    w->_cardsContainer = rt;

    engine::GameObject* tileObject = Child(in, "RewardTemplate", {260.0f, 330.0f}, {0.0f, -700.0f});
    auto* tile = tileObject->AddComponent<BoxRewardItemUI>();
    // The card and the hard-currency picture are both centred on the tile, so they overlap and a
    // tile can sensibly show one of them at a time.
    tile->_cardUI = AddCardTile(*tileObject, "Card", {260.0f, 316.0f});
    tile->_hardReward = Child(*tileObject, "Hard", {200.0f, 200.0f});
    AddImage(*tile->_hardReward, "IconHardBig", false);
    // Under the card, clear of its own amount bar.
    engine::GameObject* plate = Child(*tileObject, "AmountPlate", {160.0f, 60.0f}, {0.0f, -205.0f});
    AddImage(*plate, "AmountBack", false);
    tile->_amount = AddText(*plate, "Amount", "", {160.0f, 60.0f}, {}, 40.0f);
    // The mark of a card the player did not have, on the tile's corner.
    tile->_newMark = Child(*tileObject, "NewMark", {130.0f, 56.0f}, {95.0f, 150.0f});
    AddImage(*tile->_newMark, "Badge", false);
    AddText(*tile->_newMark, "Text", "", {120.0f, 50.0f}, {}, 28.0f);
    tile->_newMark->SetActive(false);
    w->_boxRewardPrefab = tile;

    w->_pickupButton = AddButton(in, "PickupButton", {420.0f, 140.0f}, {0.0f, -400.0f}, "GreenButton", "");
    w->_pickupButton->_text = AddText(w->_pickupButton->gameObject(), "Text", "", {400.0f, 120.0f}, {}, 48.0f);
    w->_pickupButton->gameObject().AddComponent<engine::Animator>()->AddState("Idle", 1.0f);
    // Heights of the button by kind of reward; the card entry repeats the -400 it is built with.
    // The button is 140 high, so at -350 its top is at -280, still below the summary, which ends
    // at -270.
    w->_pickupButtonPositions = {{RewardType::Card, -400}, {RewardType::Hard, -350}};
    w->_selectedPosition = 260.0f;
    // Between the won card and the pick-up button: what the box gave, in words.
    w->_summary = Child(in, "Summary", {800.0f, 200.0f}, {0.0f, -170.0f});
    w->_summaryTitle = AddText(*w->_summary, "Title", "", {800.0f, 60.0f}, {0.0f, 60.0f}, 40.0f);
    w->_summaryText = AddText(*w->_summary, "Text", "", {800.0f, 120.0f}, {0.0f, -20.0f}, 44.0f);
    w->_summaryText->wordWrap = true;
    w->_summary->SetActive(false);
    DarkTexts(*shell.inner);
    // Has to come after DarkTexts, which goes over the same panel: these two lines stand on the
    // dark backdrop and need white as their last colour.
    for (engine::Text* t : {w->_summaryTitle, w->_summaryText}) t->color = engine::Colors::White;
    return std::move(shell.root);
}

std::unique_ptr<engine::GameObject> ReceiveRewardTemplate() {
    ReceiveRewardWindow* w = nullptr;
    WindowShell shell = MakeWindow("ReceiveRewardWindow", w, {900.0f, 1000.0f});
    engine::GameObject& in = *shell.inner;
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {405.0f, 450.0f}, "Close");
    w->_title = AddText(in, "Title", "", {700.0f, 80.0f}, {0.0f, 420.0f}, 52.0f);
    w->_icon = AddPicture(in, "Icon", "IconSoftTask", {160.0f, 160.0f}, {0.0f, 260.0f});
    w->_taskText = AddText(in, "TaskText", "", {780.0f, 110.0f}, {0.0f, 120.0f}, 38.0f);
    engine::GameObject* bar = Child(in, "Slider", {700.0f, 36.0f}, {0.0f, 30.0f});
    AddImage(*bar, "SliderBack", false);
    w->_slider = bar->AddComponent<engine::Slider>();
    // Placed at the slider's own centre, so the progress reads on the track; hence the same light
    // ink as the count on a card tile.
    w->_taskProgressText = AddText(in, "ProgressText", "", {400.0f, 50.0f}, {0.0f, 30.0f}, 32.0f);
    w->_taskProgressText->color = engine::Color(1.0f, 0.95f, 0.75f, 1.0f);
    w->_rewardTitleText = AddText(in, "RewardTitle", "", {600.0f, 60.0f}, {0.0f, -80.0f}, 38.0f);
    w->_rewardText = AddText(in, "RewardText", "", {500.0f, 80.0f}, {0.0f, -170.0f}, 52.0f);
    // The two buttons share a line: this one covers -370 to 50 and the other 100 to 360, so a
    // wider caption box has 50 to spare between them.
    w->_getButton = AddButton(in, "GetButton", {420.0f, 130.0f}, {-160.0f, -360.0f}, "GreenButton", "");
    w->_getButton->_text = AddText(w->_getButton->gameObject(), "Text", "", {400.0f, 110.0f}, {}, 40.0f);
    w->_focusTaskTarget = AddButton(in, "FocusButton", {260.0f, 130.0f}, {230.0f, -360.0f}, "BlueButton", "go");
    DarkTexts(*shell.inner);
    return std::move(shell.root);
}

}  // namespace

// Appends the four window trees to the list and hands over their ownership; entries already in the
// list are left alone.
void AddCardWindowTemplates(TemplateList& out) {
    out.push_back(CardsTemplate());
    out.push_back(CardInfoTemplate());
    out.push_back(RewardOpeningTemplate());
    out.push_back(ReceiveRewardTemplate());
}

}  // namespace game

// The daily-rewards calendar (seven days in rows of three, the seventh under them) and the welcome-back window.
#include "game/ui/DailyWindows.h"
#include "game/ui/UITemplates.h"

namespace game {
namespace {

using namespace uibuild;

// Makes one 280 by 300 cell and hands its children to the DailyRewardItem that sits on the cell
// itself. The day and count texts stay empty here because DailyRewardItem::Show writes them.
DailyRewardItem* AddDay(engine::GameObject& parent, int day, glm::vec2 position) {
    engine::GameObject* object = Child(parent, "Day" + std::to_string(day), {280.0f, 300.0f}, position);
    AddImage(*object, "DayBack", false);
    auto* item = object->AddComponent<DailyRewardItem>();
    // Ten units larger than the cell both ways, so the frame stands out by 5 on each side.
    engine::GameObject* current = Child(*object, "Current", {290.0f, 310.0f});
    AddImage(*current, "DayFrame", false);
    item->_current = current;
    item->_glow = Child(*object, "Glow", {280.0f, 300.0f});
    AddImage(*item->_glow, "Glow", false);
    item->_glow->SetActive(false);
    item->_day = AddText(*object, "DayText", "", {260.0f, 50.0f}, {0.0f, 115.0f}, 34.0f);
    item->_icon = AddPicture(*object, "Icon", "IconHard", {140.0f, 140.0f}, {0.0f, 10.0f});
    item->_count = AddText(*object, "Count", "", {260.0f, 50.0f}, {0.0f, -100.0f}, 38.0f);
    // The mark and the lock share one place and size. That works because Redraw passes received as
    // day > i and locked as day < i, which cannot both be true for one cell.
    engine::GameObject* mark = Child(*object, "Mark", {90.0f, 90.0f}, {80.0f, -60.0f});
    AddImage(*mark, "CheckMark", false);
    item->_mark = mark;
    engine::GameObject* lock = Child(*object, "Lock", {90.0f, 90.0f}, {80.0f, -60.0f});
    AddImage(*lock, "Lock", false);
    item->_lock = lock;
    return item;
}

std::unique_ptr<engine::GameObject> DailyRewardsTemplate() {
    // MakeWindow takes this pointer by reference and fills it in, so it must not be used before
    // that call.
    DailyRewardsWindow* w = nullptr;
    WindowShell shell = MakeWindow("DailyRewardsWindow", w, {1000.0f, 1500.0f});
    engine::GameObject& in = *shell.inner;
    w->_title = AddText(in, "Title", "", {800.0f, 90.0f}, {0.0f, 670.0f}, 56.0f);
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {455.0f, 690.0f}, "Close");
    const float xs[3] = {-310.0f, 0.0f, 310.0f};
    // The whole division picks the row before the cast to float. For i = 4, day 5, the column is 4
    // % 3 = 1 and x is 0, the row is 4 / 3 = 1 and y is 430 - 330 = 100. The days are made in
    // calendar order because the window later pairs items with rewards by index.
    for (int i = 0; i < 6; ++i) AddDay(in, i + 1, {xs[i % 3], 430.0f - 330.0f * static_cast<float>(i / 3)});
    // Day 7 stands alone in the middle of the third row: 430 - 2 * 330 = -230.
    AddDay(in, 7, {0.0f, -230.0f});
    w->_timer = AddText(in, "Timer", "", {600.0f, 60.0f}, {0.0f, -450.0f}, 40.0f);
    w->_get = AddButton(in, "GetButton", {420.0f, 140.0f}, {0.0f, -590.0f}, "GreenButton", "get");
    DarkTexts(*shell.inner);
    // The move must be written out: root is a member of a local object, so a plain return would
    // try to copy a unique_ptr and not compile.
    return std::move(shell.root);
}

std::unique_ptr<engine::GameObject> ReturnToGameTemplate() {
    ReturnToGameWindow* w = nullptr;
    WindowShell shell = MakeWindow("ReturnToGameWindow", w, {920.0f, 1100.0f});
    engine::GameObject& in = *shell.inner;
    w->_title = AddText(in, "Title", "", {760.0f, 90.0f}, {0.0f, 460.0f}, 56.0f);
    w->_text = AddText(in, "Text", "", {800.0f, 140.0f}, {0.0f, 330.0f}, 36.0f);
    w->_incomeText = AddText(in, "IncomeText", "", {700.0f, 90.0f}, {0.0f, 190.0f}, 60.0f);
    w->_time3 = AddText(in, "TimeAway", "", {300.0f, 50.0f}, {0.0f, 95.0f}, 34.0f);
    engine::GameObject* bar = Child(in, "Slider", {780.0f, 40.0f}, {0.0f, 40.0f});
    AddImage(*bar, "SliderBack", false);
    w->_slider = bar->AddComponent<engine::Slider>();
    w->_time1 = AddText(in, "TimeStart", "", {200.0f, 50.0f}, {-330.0f, -20.0f}, 30.0f);
    w->_time2 = AddText(in, "TimeEnd", "", {200.0f, 50.0f}, {330.0f, -20.0f}, 30.0f);
    // Centres at -200 and 200 with a width of 360 leave a gap of 40 between this button and the ad
    // button.
    w->_hardButton = AddButton(in, "HardButton", {360.0f, 140.0f}, {-200.0f, -300.0f}, "PurpleButton", "");
    // The button is made without a caption and gets its own text, which ReturnToGameWindow::Open
    // fills through Text(). At 340 by 120 it keeps 10 units clear of each edge of the button.
    w->_hardButton->_text = AddText(w->_hardButton->gameObject(), "Text", "", {340.0f, 120.0f}, {0.0f, 0.0f}, 44.0f);
    w->_adButton = AddButton(in, "AdButton", {360.0f, 140.0f}, {200.0f, -300.0f}, "GreenButton", "");
    w->_adButton->_text = AddText(w->_adButton->gameObject(), "Text", "", {340.0f, 120.0f}, {0.0f, 0.0f}, 44.0f);
    // The plain way: the income as it is, said on the button, for who does not want it doubled.
    w->_takeButton = AddButton(in, "TakeButton", {560.0f, 110.0f}, {0.0f, -450.0f}, "BlueButton", "");
    w->_takeButton->_text = AddText(w->_takeButton->gameObject(), "Text", "", {540.0f, 96.0f}, {0.0f, 0.0f}, 40.0f);
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {415.0f, 500.0f}, "Close");
    DarkTexts(*shell.inner);
    return std::move(shell.root);
}

}  // namespace

void AddDailyWindowTemplates(TemplateList& out) {
    out.push_back(DailyRewardsTemplate());
    out.push_back(ReturnToGameTemplate());
}

}  // namespace game

// The store in three sections (boxes, skip time, crystals), the starter set, the helicopter's bonus and the
// time-skip confirmation.
#include "game/ui/StoreWindows.h"
#include "game/ui/UITemplates.h"

namespace game {

namespace {

using namespace uibuild;

// Builds one store card with empty texts and hands back its StoreItem, whose Redraw fills them
// from the offer. The two buttons share one spot on purpose: Redraw leaves one of them active at a
// time, so they never show together.
StoreItem* AddStoreItem(engine::GameObject& parent, int id, glm::vec2 position) {
    engine::GameObject* object = Child(parent, "Item" + std::to_string(id), {300.0f, 330.0f}, position);
    AddImage(*object, "StoreItemBack", false);
    auto* item = object->AddComponent<StoreItem>();
    item->_id = id;
    item->_title = AddText(*object, "Title", "", {290.0f, 70.0f}, {0.0f, 125.0f}, 30.0f);
    // The picture's name is made from the id, so item 7 asks for "StoreItem7"; a new id needs a
    // picture of that name.
    AddPicture(*object, "Picture", "StoreItem" + std::to_string(id), {160.0f, 130.0f}, {0.0f, 20.0f});
    item->_value = AddText(*object, "Value", "", {290.0f, 50.0f}, {0.0f, -60.0f}, 36.0f);
    item->_buyButton = AddButton(*object, "BuyButton", {270.0f, 90.0f}, {0.0f, -120.0f}, "GreenButton", "");
    item->_buyButton->_text = AddText(item->_buyButton->gameObject(), "Text", "", {260.0f, 80.0f}, {}, 32.0f);
    item->_adButton = AddButton(*object, "AdButton", {270.0f, 90.0f}, {0.0f, -120.0f}, "BlueButton", "");
    item->_adButton->_text = AddText(item->_adButton->gameObject(), "Text", "", {260.0f, 80.0f}, {}, 30.0f);
    return item;
}

// The ids written here are the link to the balance: StoreWindow::Open looks up the offer of each
// id and hides the cards that have none. MakeWindow sets w, which is why it can be used right
// after the call.
std::unique_ptr<engine::GameObject> StoreTemplate() {
    StoreWindow* w = nullptr;
    WindowShell shell = MakeWindow("StoreWindow", w, {1040.0f, 1720.0f}, {0.0f, -60.0f});
    engine::GameObject& in = *shell.inner;
    w->_title = AddText(in, "Title", "", {800.0f, 90.0f}, {0.0f, 800.0f}, 56.0f);
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {470.0f, 810.0f}, "Close");
    // Column centres for four and for three cards across. Cards are 300 wide, so at a spacing of
    // 335 three of them leave gaps of 35. At a spacing of 250 four would overlap by 50; scaled to
    // 0.8 they are 240 wide and leave gaps of 10.
    const float xs[4] = {-375.0f, -125.0f, 125.0f, 375.0f};
    const float x3[3] = {-335.0f, 0.0f, 335.0f};
    w->_boxesTitle = AddText(in, "BoxesTitle", "", {600.0f, 60.0f}, {0.0f, 700.0f}, 40.0f);
    int i = 0;
    for (int id : {1, 2, 3}) w->_items.push_back(AddStoreItem(in, id, {x3[i++], 510.0f}));
    w->_skipTimeTitle = AddText(in, "SkipTimeTitle", "", {600.0f, 60.0f}, {0.0f, 300.0f}, 40.0f);
    // The column index starts again for every row; carried over from the boxes it would read past
    // the end of x3.
    i = 0;
    for (int id : {4, 5, 6}) w->_items.push_back(AddStoreItem(in, id, {x3[i++], 110.0f}));
    w->_crystalsTitle = AddText(in, "CrystalsTitle", "", {600.0f, 60.0f}, {0.0f, -100.0f}, 40.0f);
    i = 0;
    for (int id : {7, 8, 9, 10}) {
        StoreItem* item = AddStoreItem(in, id, {xs[i++], -300.0f});
        // Four across: a little narrower.
        item->gameObject().transform().localScale = glm::vec3(0.8f);
        w->_items.push_back(item);
    }
    DarkTexts(*shell.inner);
    // The root is a member of shell, so a plain return would not move it; the explicit move hands
    // the ownership over.
    return std::move(shell.root);
}

std::unique_ptr<engine::GameObject> StartOfferTemplate() {
    StartOfferWindow* w = nullptr;
    WindowShell shell = MakeWindow("StartOfferWindow", w, {920.0f, 1300.0f});
    // The countdown is drawn in UpdateMe, so this window asks for updates; the other windows built
    // here redraw on events and presses.
    w->SetUpdatable(true);
    engine::GameObject& in = *shell.inner;
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {415.0f, 600.0f}, "Close");
    w->_title = AddText(in, "Title", "", {760.0f, 90.0f}, {0.0f, 570.0f}, 56.0f);
    // The timer text is a child of its plate, because StartOfferWindow::UpdateMe hides the text's
    // parent together with the text.
    engine::GameObject* plate = Child(in, "TimerPlate", {360.0f, 70.0f}, {0.0f, 470.0f});
    AddImage(*plate, "TimerBack", false);
    w->_timer = AddText(*plate, "Timer", "", {340.0f, 60.0f}, {}, 38.0f);
    // Rows go down from 330 in steps of 130: 330, 200, 70, -60, -190. Their order is that of the
    // keys in StartOfferWindow::Open, and the icons count from 1, so the three have to change
    // together.
    for (int row = 0; row < 5; ++row) {
        engine::GameObject* object = Child(in, "Row" + std::to_string(row + 1), {780.0f, 110.0f},
                                           {0.0f, 330.0f - 130.0f * static_cast<float>(row)});
        AddImage(*object, "RowBack", false);
        AddPicture(*object, "Icon", "StartOffer" + std::to_string(row + 1), {90.0f, 90.0f}, {-320.0f, 0.0f});
        auto* item = object->AddComponent<OfferItemUI>();
        item->_text1 = AddText(*object, "Text", "", {620.0f, 90.0f}, {60.0f, 0.0f}, 36.0f);
        w->_items.push_back(item);
    }
    // This label gives way to the price, or to the word for an unavailable purchase, when the
    // window draws its money button.
    w->_buyButton = AddButton(in, "BuyButton", {460.0f, 140.0f}, {0.0f, -500.0f}, "GreenButton", "get");
    DarkTexts(*shell.inner);
    return std::move(shell.root);
}

std::unique_ptr<engine::GameObject> HelicopterTemplate() {
    HelicopterWindow* w = nullptr;
    WindowShell shell = MakeWindow("HelicopterWindow", w, {880.0f, 1000.0f});
    engine::GameObject& in = *shell.inner;
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {395.0f, 455.0f}, "Close");
    w->_title = AddText(in, "Title", "", {700.0f, 80.0f}, {0.0f, 420.0f}, 52.0f);
    // The three bonus pictures lie on the same spot; HelicopterWindow::Open activates the one that
    // fits the bonus.
    w->_typeHard = Child(in, "TypeHard", {260.0f, 260.0f}, {0.0f, 200.0f});
    AddImage(*w->_typeHard, "IconHardBig", false);
    w->_typeBuildingPrice = Child(in, "TypeBuildingPrice", {260.0f, 260.0f}, {0.0f, 200.0f});
    AddImage(*w->_typeBuildingPrice, "IconBuildingPrice", false);
    w->_typeTimeSkip = Child(in, "TypeTimeSkip", {260.0f, 260.0f}, {0.0f, 200.0f});
    AddImage(*w->_typeTimeSkip, "IconTimeSkip", false);
    w->_description = AddText(in, "Description", "", {760.0f, 120.0f}, {0.0f, -20.0f}, 40.0f);
    // HelicopterWindow::Init remembers this position as the ad button's place beside the hard
    // button; when that one is hidden, Open moves x from -190 to 0 and keeps y.
    w->_adButton = AddButton(in, "AdButton", {340.0f, 130.0f}, {-190.0f, -330.0f}, "GreenButton", "");
    w->_adButton->_text = AddText(w->_adButton->gameObject(), "Text", "", {320.0f, 110.0f}, {}, 40.0f);
    w->_hardButton = AddButton(in, "HardButton", {340.0f, 130.0f}, {190.0f, -330.0f}, "PurpleButton", "");
    w->_hardButton->_text = AddText(w->_hardButton->gameObject(), "Text", "", {320.0f, 110.0f}, {}, 40.0f);
    DarkTexts(*shell.inner);
    return std::move(shell.root);
}

std::unique_ptr<engine::GameObject> SkipTimeTemplate() {
    SkipTimeWindow* w = nullptr;
    WindowShell shell = MakeWindow("SkipTimeWindow", w, {860.0f, 900.0f});
    engine::GameObject& in = *shell.inner;
    AddButton<framework::CloseWindowButton>(in, "CloseButton", {90.0f, 90.0f}, {385.0f, 405.0f}, "Close");
    w->_title = AddText(in, "Title", "", {700.0f, 80.0f}, {0.0f, 370.0f}, 52.0f);
    // A starting picture: SkipTimeWindow::Open replaces it for the offers it has a key for.
    w->_icon = AddPicture(in, "Icon", "cash_per_hour", {220.0f, 220.0f}, {0.0f, 170.0f});
    w->_infoText = AddText(in, "InfoText", "", {740.0f, 70.0f}, {0.0f, 0.0f}, 40.0f);
    w->_cashText = AddText(in, "CashText", "", {700.0f, 90.0f}, {0.0f, -110.0f}, 56.0f);
    w->_buyButton = AddButton(in, "BuyButton", {420.0f, 130.0f}, {0.0f, -300.0f}, "PurpleButton", "");
    w->_buyButton->_text = AddText(w->_buyButton->gameObject(), "Text", "", {400.0f, 110.0f}, {}, 44.0f);
    DarkTexts(*shell.inner);
    return std::move(shell.root);
}

}  // namespace

// Hands the four finished window trees to the list, which owns them from then on.
void AddStoreWindowTemplates(TemplateList& out) {
    out.push_back(StoreTemplate());
    out.push_back(StartOfferTemplate());
    out.push_back(HelicopterTemplate());
    out.push_back(SkipTimeTemplate());
}

}  // namespace game

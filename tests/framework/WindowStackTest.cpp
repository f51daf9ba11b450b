/*
 * Drives windows through opening and closing and checks the stack they form, who gets input, which
 * events fire and when, and how GameUI finds or creates screens. Stacked windows join a shared
 * list in opening order; the last is the top one and takes input, while those below have their
 * raycasts blocked. Windows are normally initialised before they are opened. Animations advance
 * only when a test steps the tweens, so states halfway through can be checked.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "framework/tools/Prefabs.h"
#include "UiTestKit.h"

namespace {

using framework::BaseWindow;
using framework::GameUI;
using framework::GUIState;
using uitest::OtherWindow;
using uitest::TestWindow;
using uitest::ThirdWindow;

class WindowStackTest : public uitest::UiFixture {};

TEST_F(WindowStackTest, TheWindowBelowAStackedOneRefusesInputUntilItIsTopAgain) {
    auto* hud = uitest::MakeWindow<TestWindow>(*root, "Hud", {1000.0f, 2000.0f});
    // Centred at y 800, the button spans 750 to 850, while the 400 by 400 window A reaches only to
    // 200. A tap on it never hits A, so only the block on the HUD can stop it.
    auto* hudButton = uitest::MakeButton(hud->gameObject(), "Settings", {100.0f, 100.0f}, {0.0f, 800.0f});
    int hudClicks = 0;
    hudButton->SetCallback([&] { ++hudClicks; });
    auto* a = uitest::MakeWindow<OtherWindow>(*root, "A");
    auto* b = uitest::MakeWindow<ThirdWindow>(*root, "B");
    for (auto* w : std::initializer_list<BaseWindow*>{hud, a, b}) w->Init();
    int aboveOpened = 0, aboveClosed = 0;
    hud->AboveWindowOpened->Subscribe([&](BaseWindow*) { ++aboveOpened; });
    hud->AboveWindowClosed->Subscribe([&](BaseWindow*) { ++aboveClosed; });

    hud->Open();
    // Shows that the button answers while the HUD is on top; without this the later refusals would
    // prove nothing.
    engine::EventSystem::Tap(uitest::Center(*hudButton));
    EXPECT_EQ(hudClicks, 1);
    a->Open();
    EXPECT_FALSE(hud->CanvasGroup->blocksRaycasts);
    engine::EventSystem::Tap(uitest::Center(*hudButton));  // outside A, but the HUD is covered
    EXPECT_EQ(hudClicks, 1);
    b->Open();
    EXPECT_FALSE(a->CanvasGroup->blocksRaycasts);
    EXPECT_EQ(BaseWindow::TopWindow(), b);

    a->Close();  // from the middle: nobody hears of it
    EXPECT_EQ(BaseWindow::GetOpenedWindows(), (std::vector<BaseWindow*>{hud, b}));
    EXPECT_EQ(BaseWindow::TopWindow(), b);
    EXPECT_FALSE(hud->CanvasGroup->blocksRaycasts);
    EXPECT_EQ(aboveClosed, 0);

    b->Close();
    // Opening B told only A, the window directly below it, so the HUD still counts one. With A
    // gone the HUD is B's direct neighbour and hears B close.
    EXPECT_EQ(aboveOpened, 1);
    EXPECT_EQ(aboveClosed, 1);
    EXPECT_TRUE(hud->IsTop());
    EXPECT_TRUE(hud->CanvasGroup->blocksRaycasts);
    engine::EventSystem::Tap(uitest::Center(*hudButton));
    EXPECT_EQ(hudClicks, 2);
}

TEST_F(WindowStackTest, OnlyTheTopWindowShowsItsCloseButton) {
    auto* hud = uitest::MakeWindow<TestWindow>(*root, "Hud");
    auto* a = uitest::MakeWindow<OtherWindow>(*root, "A");
    auto* b = uitest::MakeWindow<ThirdWindow>(*root, "B");
    auto* closeA = uitest::MakeButton<framework::CloseWindowButton>(a->gameObject(), "CloseButton", {90.0f, 90.0f}, {400.0f, 400.0f});
    uitest::MakeButton<framework::CloseWindowButton>(b->gameObject(), "CloseButton", {90.0f, 90.0f}, {400.0f, 400.0f});
    for (auto* w : std::initializer_list<BaseWindow*>{hud, a, b}) w->Init();
    // Reads the state afresh at each call, as the button is switched on and off by windows opening
    // and closing above A.
    auto shown = [closeA] { return closeA->gameObject().activeSelf(); };
    hud->Open();
    a->Open();
    EXPECT_TRUE(shown());
    b->Open();
    EXPECT_FALSE(shown()) << "two close buttons in sight";
    b->Close();
    EXPECT_TRUE(shown());
    // Closed while covered, it opens again with its button.
    b->Open();
    // A closes while its button is hidden, and B's later close has no A below it to restore.
    // Opening A has to bring the button back by itself.
    a->Close();
    b->Close();
    a->Open();
    EXPECT_TRUE(shown());
}

TEST_F(WindowStackTest, ClosingInStackKeepsUnstackedWindowsAndCloseWindowBeforeClosesOne) {
    auto* hud = uitest::MakeWindow<TestWindow>(*root, "Hud");
    auto* a = uitest::MakeWindow<OtherWindow>(*root, "A");
    auto* layer = uitest::MakeWindow<ThirdWindow>(*root, "Layer");
    // Set before opening, so the layer is open and drawn without ever entering the stack.
    layer->SetAddToOpenedStack(false);
    for (auto* w : std::initializer_list<BaseWindow*>{hud, a, layer}) w->Init();
    hud->Open();
    layer->Open();
    EXPECT_EQ(BaseWindow::TopWindow(), hud);  // an unstacked window never becomes top nor blocks below
    EXPECT_TRUE(hud->CanvasGroup->blocksRaycasts);
    a->Open();

    // Closes the stacked window just under the given one, here the HUD, and leaves the given one
    // open.
    BaseWindow::CloseWindowBefore(a);
    EXPECT_TRUE(hud->IsClosed());
    EXPECT_TRUE(a->IsOpened());
    BaseWindow::CloseWindowBefore(a);  // only a is left: nothing to close
    EXPECT_TRUE(a->IsOpened());

    // Reopening puts the HUD above A, so the stack holds A and the HUD when it is emptied.
    hud->Open();
    BaseWindow::CloseAllInStack();
    EXPECT_TRUE(BaseWindow::GetOpenedWindows().empty());
    EXPECT_EQ(BaseWindow::TopWindow(), nullptr);
    EXPECT_TRUE(layer->IsOpened());
    // Reaches the unstacked layer too, which CloseAllInStack had left open.
    BaseWindow::CloseAll();
    EXPECT_TRUE(layer->IsClosed());
    EXPECT_TRUE(BaseWindow::AllOpened().empty());
}

TEST_F(WindowStackTest, ClosedEventAtTheCallTheScreenEventAfterTheHideAnimation) {
    auto* w = uitest::MakeWindow<TestWindow>(*root, "W", {1000.0f, 2000.0f});
    // The child is recognised by its name and must exist before Init, which attaches the animation
    // to it.
    uitest::Rect(w->gameObject(), BaseWindow::INNER_WINDOW, {300.0f, 300.0f});
    w->Init();  // the inner "Window" gets the default scale animation
    ASSERT_EQ(w->CustomAnims.size(), 1u);
    std::vector<std::string> order;
    BaseWindow::WindowOpenedEvent().Subscribe([&](framework::BaseUI*) { order.push_back("WindowOpened"); });
    BaseWindow::WindowClosedEvent().Subscribe([&](framework::BaseUI*) { order.push_back("WindowClosed"); });
    w->Closed->Subscribe([&] { order.push_back("Closed"); });
    w->Open();
    // ViewState follows the picture and State the logical status, so the two can differ while an
    // animation runs.
    EXPECT_EQ(w->ViewState(), framework::BaseUIBehaviour::State::PlayingAnim);
    EXPECT_FALSE(w->CanvasGroup->blocksRaycasts);  // no input while it animates
    uitest::Step(0.3f);
    EXPECT_EQ(w->ViewState(), framework::BaseUIBehaviour::State::Opened);
    EXPECT_TRUE(w->CanvasGroup->blocksRaycasts);
    w->Close();
    // The logical state changes and WindowClosed fires inside the call. The object stays active so
    // the hide animation can play; its end raises Closed and switches the object off.
    EXPECT_EQ(w->State(), GUIState::Closed);
    EXPECT_EQ(order, (std::vector<std::string>{"WindowOpened", "WindowClosed"}));
    EXPECT_TRUE(w->gameObject().activeSelf());
    uitest::Step(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"WindowOpened", "WindowClosed", "Closed"}));
    EXPECT_FALSE(w->gameObject().activeSelf());
    w->Close();  // closing a closed screen: silently nothing
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(WindowStackTest, OpeningTwiceOrUninitialisedIsLoggedAndRepaired) {
    auto* w = uitest::MakeWindow<TestWindow>(*root, "Lonely");
    // Without Init the call warns and then opens the window all the same.
    w->Open();
    EXPECT_TRUE(log.Contains("Trying to open not initialized Lonely", engine::LogLevel::Warning));
    EXPECT_TRUE(w->IsOpened());
    w->Open();
    // One warning from the first Open and two from the second make three.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);  // the window's and the screen's warning
    EXPECT_TRUE(log.Contains("Gui TestWindow is already opened", engine::LogLevel::Warning));
    // The repeated Open did not enter the window into the list again.
    EXPECT_EQ(BaseWindow::GetOpenedWindows().size(), 1u);
    w->Init();
    EXPECT_TRUE(log.Contains("Calling Init() for already initialized ui (TestWindow)"));
}

TEST_F(WindowStackTest, TheRegistryFindsScreensUnderTheRootOrCopiesTemplates) {
    framework::Prefabs::SetAsset([] {
        std::vector<std::unique_ptr<engine::GameObject>> list;
        auto object = std::make_unique<engine::GameObject>("OtherTemplate");
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<OtherWindow>();
        list.push_back(std::move(object));
        return list;
    });
    // Windows placed under the root before it is created are gathered and hidden.
    engine::Scene::Clear();
    // The fixture has already made a root. It is dropped here so that one can be built by hand,
    // with a window in place before GameUI is added; from here on holder takes the place of root.
    GameUI::Reset();
    auto* holder = engine::GameObject::Create("UI");
    holder->AddComponent<engine::RectTransform>()->Stretch();
    auto* placed = uitest::MakeWindow<TestWindow>(*holder, "Placed");
    holder->AddComponent<GameUI>();
    EXPECT_FALSE(placed->gameObject().activeSelf());
    EXPECT_EQ(GameUI::Get<TestWindow>(), placed);
    EXPECT_TRUE(placed->IsNotInitialized());  // found under the root: left to Init
    GameUI::Init();
    EXPECT_TRUE(placed->IsClosed());

    auto* before = GameUI::GetBeforeInit<OtherWindow>();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->IsNotInitialized());
    // The second call returns the same uninitialised copy instead of making another.
    EXPECT_EQ(GameUI::GetBeforeInit<OtherWindow>(), before);
    auto* copy = GameUI::Get<OtherWindow>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, before);  // Get looks among the screens, GetBeforeInit filled only the windows
    EXPECT_TRUE(copy->IsClosed());
    EXPECT_EQ(&copy->transform().parent()->gameObject(), holder);
    EXPECT_EQ(GameUI::Get<OtherWindow>(), copy);
    // Neither placed under the root nor among the templates, so there is nothing to find or copy.
    EXPECT_EQ(GameUI::Get<ThirdWindow>(), nullptr);

    GameUI::Destroy<OtherWindow>();
    EXPECT_TRUE(GameUI::GetAll<OtherWindow>().empty());
}

TEST_F(WindowStackTest, UpdatableScreensAreDrivenWhileOpenIncludingOnesOpenedDuringThePass) {
    auto* a = uitest::MakeWindow<TestWindow>(*root, "A");
    auto* b = uitest::MakeWindow<TestWindow>(*root, "B");
    // Both windows opt in to updates; the pass at the end of the test shows that being open is
    // needed as well.
    a->SetUpdatable(true);
    b->SetUpdatable(true);
    a->Init();
    b->Init();
    a->Open();
    a->onUpdate = [b] {
        // Opens B from within A's update. The check keeps later passes from opening it a second
        // time, which would log warnings.
        if (!b->IsOpened()) b->Open();
    };
    GameUI::UpdateMe(0.016f);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);  // opened inside the pass, visited in it
    a->Close();
    GameUI::UpdateMe(0.016f);
    // A closed and is skipped, while B, still open, receives its second update.
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 2);
}

}  // namespace

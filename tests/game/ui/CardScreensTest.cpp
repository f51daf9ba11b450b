#include <gtest/gtest.h>

#include "game/meta/CardData.h"
#include "game/meta/CardsModel.h"
#include "game/ui/CardWindows.h"
#include "game/numbers/PrettyPrint.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/ScreenTexts.h"
#include "GameScreensFixture.h"

namespace {

using game::CardInfoWindow;
using game::CardsWindow;
using game::GameEvents;
using game::RewardOpeningWindow;
using S = RewardOpeningWindow::AnimsState;
using T = game::GameParamType;

class CardScreensTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override {
        Load();
        cards = framework::Models::Get<game::CardsModel>();
        ASSERT_NE(cards, nullptr);
    }
    CardsWindow* Grid() { return framework::GameUI::Get<CardsWindow>(); }
    CardInfoWindow* Info() { return framework::GameUI::Get<CardInfoWindow>(); }
    RewardOpeningWindow* Show() { return framework::GameUI::Get<RewardOpeningWindow>(); }
    // "C" for a card tile, "H" for a hard tile, along the strip.
    std::string Strip() {
        std::string out;
        for (auto* tile : Show()->Rewards()) out += tile->IsHard() ? 'H' : 'C';
        return out;
    }
    game::CardsModel* cards = nullptr;
};

TEST_F(CardScreensTest, TheGridListsTheCardsThenComingSoonPlacesUpToTwentyOne) {
    Script("press HUD/CardsButton\nframes 30\n");
    ASSERT_TRUE(Grid()->IsOpened());
    EXPECT_TRUE(Raised(GameEvents::FirstOpenCardsWindow));
    const auto listed = cards->WindowCards().size();
    ASSERT_EQ(Grid()->Cards().size(), static_cast<std::size_t>(CardsWindow::TOTAL_CARDS));
    for (std::size_t i = 0; i < Grid()->Cards().size(); ++i)
        EXPECT_EQ(Grid()->Cards()[i]->IsComingSoon(), i >= listed) << i;
    // Counters stay in view above the grid.
    EXPECT_EQ(hud->_soft->gameObject().Parent(), &hud->Overlay()->gameObject());
    EXPECT_EQ(Dump()["ui"]["CardsWindow"]["CardsWindow/Window/Title"], "Marauders");
    const auto* boxer = Grid()->Cards()[0];
    EXPECT_EQ(boxer->_title->text, "Boxer");
    EXPECT_EQ(boxer->_frame->sprite, "Epic");
    EXPECT_EQ(boxer->_icon->color, engine::Colors::Black);  // not owned
}

TEST_F(CardScreensTest, OnlyAnOwnedCardOpensItsWindow) {
    Script("press HUD/CardsButton\nframes 30\npress CardsWindow/Card3/Button\n");
    EXPECT_FALSE(Info()->IsOpened());
    game->ClaimCard(3, 1);
    EXPECT_EQ(Grid()->Cards()[1]->_amountProgress->text.substr(0, 2), "1/");  // the grid follows the card
    Script("press CardsWindow/Card3/Button\nframes 30\n");
    ASSERT_TRUE(Info()->IsOpened());
    EXPECT_TRUE(Raised(GameEvents::FirstOpenCardInfoWindow));
    // One copy of the several the next level needs: the upgrade does not look pressable, whatever the tokens.
    game->GetParam(game::GameParamType::Tokens, true)->SetValue(1e6);
    Info()->Redraw(Info()->Card);
    EXPECT_EQ(Info()->UpgradeButton()->_image->material, engine::ImageMaterial::Grey);
    EXPECT_EQ(Grid()->GetCard(3), Grid()->Cards()[1]->Button());
    const auto ui = Dump()["ui"]["CardInfoWindow"];
    EXPECT_EQ(ui["CardInfoWindow/Window/AttributesText"], "Attributes");
    EXPECT_EQ(ui["CardInfoWindow/Window/Power/Name"], "Power");
    const auto* punk = cards->FindCard(3);
    // A single-precision speed reads as written, not as its widened double.
    EXPECT_EQ(ui["CardInfoWindow/Window/Speed/Value"], "0.6m/s");
    EXPECT_EQ(ui["CardInfoWindow/Window/ExtraChance/Value"], "40%");
    EXPECT_EQ(ui["CardInfoWindow/Window/IncomeBonus/Value"].get<std::string>().front(), 'x');
    EXPECT_EQ(ui["CardInfoWindow/Window/UpgradeButton/Text"], fmt::format("{}<sprite name=Tokens>", punk->NextLevelHardCost));
}

TEST_F(CardScreensTest, UpgradesAreRefusedWithTheirMessagesAndShowTheirGains) {
    game::CardData* punk = cards->FindCard(3);
    game->ClaimCard(3, 1);
    Info()->Open(punk);
    Frames(30);
    // Too few copies, then enough copies but no tokens.
    Script("press CardInfoWindow/UpgradeButton\n");
    game->ClaimCard(3, punk->NextLevelAmount);
    game->GetParam(T::Tokens)->SetValue(0);
    Script("press CardInfoWindow/UpgradeButton\n");
    EXPECT_EQ(Messages(), (engine::Json{"Not enough cards", "Not enough tokens"}));
    EXPECT_EQ(punk->Level(), 1);

    game->GetParam(T::Tokens)->SetValue(1e6);
    const double power = punk->ParamValue(T::MarauderValue);
    Script("press CardInfoWindow/UpgradeButton\n");
    EXPECT_EQ(punk->Level(), 2);
    ASSERT_GT(punk->ParamValue(T::MarauderValue), power);
    ASSERT_EQ(Info()->_power->Labels().Shown().size(), 1u);
    EXPECT_EQ(Info()->_power->Labels().Shown()[0]->Text(),
              "+" + game::PrettyPrint::ToFormattedString(punk->ParamValue(T::MarauderValue) - power, "0.##"));
    // Each row's labels are its own: they stand under that row, not under the building window's.
    EXPECT_EQ(Info()->_power->Labels().Shown()[0]->gameObject().Parent(), &Info()->_power->gameObject());
    // From its start to the top of its rise it stays over its own row and leaves the row's texts readable.
    const auto* label = Info()->_power->Labels().Shown()[0]->gameObject().GetComponent<engine::RectTransform>();
    const auto* row = Info()->_power->gameObject().GetComponent<engine::RectTransform>();
    auto screenRect = [](const engine::RectTransform* rt) {
        const glm::vec2 a = rt->LocalToScreen(rt->rect().min()), b = rt->LocalToScreen(rt->rect().max());
        return engine::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    };
    for (int frame = 0; frame < 50; frame += 10) {
        const engine::Rect l = screenRect(label), r = screenRect(row);
        EXPECT_TRUE(r.Contains(l.min()) && r.Contains(l.max())) << "frame " << frame;
        for (const engine::Text* text : {Info()->_power->_value, Info()->_power->_name, Info()->_speed->_value})
            EXPECT_FALSE(l.Overlaps(screenRect(text->gameObject().GetComponent<engine::RectTransform>())))
                << text->gameObject().name() << " at frame " << frame;
        Frames(10);
    }
    Frames(60);
    EXPECT_TRUE(Info()->_power->Labels().Shown().empty());
}

TEST_F(CardScreensTest, ABoxShowsItsStripLiftsTheWonCardAndWaitsForThePickUp) {
    game->ClaimReward(game::RewardType::Box, 2);
    ASSERT_TRUE(Show()->IsOpened());
    const game::Reward won = Show()->GetReward();
    ASSERT_EQ(won.Type, game::RewardType::Card);
    EXPECT_EQ(Strip(), "CHCHCHCHCHCHC");
    const auto* wonTile = Show()->Rewards()[10];
    ASSERT_NE(wonTile->ShownCard(), nullptr);
    EXPECT_EQ(wonTile->ShownCard()->Id(), won.Id);
    const bool wasOwned = cards->FindCard(won.Id)->IsExists();
    // Only what is won looks won: no tile of the strip shows copies, a card not owned is a dark figure.
    for (const auto* tile : Show()->Rewards()) {
        if (tile->IsHard()) continue;
        SCOPED_TRACE(tile->ShownCard()->Id());
        EXPECT_FALSE(tile->GetCardUI()->_amountContainer->activeSelf());
        const bool owned = cards->FindCard(tile->ShownCard()->Id())->IsExists();
        EXPECT_EQ(tile->GetCardUI()->_icon->color, owned ? engine::Colors::White : engine::Colors::Black);
        EXPECT_EQ(tile->GetCardUI()->_icon->material, owned ? engine::ImageMaterial::Default : engine::ImageMaterial::Grey);
    }
    EXPECT_FALSE(Show()->_summary->activeSelf());

    // The fade-in cannot be skipped; the scroll can, and the reward then waits.
    EXPECT_EQ(Show()->State(), S::IntroFade);
    Show()->OnPressedClose();
    EXPECT_EQ(Show()->State(), S::IntroFade);
    Script("seconds 1.2\n");
    EXPECT_EQ(Show()->State(), S::CardsAppearance);
    Script("press RewardOpeningWindow/CloseButton\n");
    EXPECT_TRUE(Show()->_pickupButton->gameObject().activeSelf());
    EXPECT_EQ(Show()->_pickupButton->Text(), "Get");
    EXPECT_FLOAT_EQ(Show()->_cardsContainer->anchoredPosition.x, Show()->TargetPosition());
    EXPECT_FLOAT_EQ(wonTile->transform().localScale.x, Show()->_selectedScale);
    EXPECT_EQ(wonTile->_amount->text, fmt::format("+{}", won.AmountInt()));
    // The end: the won card in colour with the copies it comes to, marked new when it is, and the summary.
    const int start = cards->FindCard(won.Id)->Amount();
    EXPECT_TRUE(wonTile->GetCardUI()->_amountContainer->activeSelf());
    EXPECT_EQ(wonTile->GetCardUI()->_amountProgress->text.substr(0, std::to_string(start + won.AmountInt()).size() + 1),
              std::to_string(start + won.AmountInt()) + "/");
    EXPECT_EQ(wonTile->GetCardUI()->_icon->color, engine::Colors::White);
    EXPECT_EQ(wonTile->_newMark->activeSelf(), !wasOwned);
    ASSERT_TRUE(Show()->_summary->activeSelf());
    const std::string name = framework::Localization::Localized(wonTile->ShownCard()->Config()->Name);
    EXPECT_EQ(Show()->_summaryTitle->text, "From the box");
    EXPECT_EQ(Show()->_summaryText->text,
              fmt::format("{}: +{} cards", name, won.AmountInt()) + (wasOwned ? "" : "\nA new card for the collection!"));
    // The state did not move: a second press skips again and pushes the neighbours one more width out.
    const float left = Show()->Rewards()[9]->rectTransform()->anchoredPosition.x;
    Script("press RewardOpeningWindow/CloseButton\n");
    EXPECT_TRUE(Show()->IsOpened());
    EXPECT_FLOAT_EQ(Show()->Rewards()[9]->rectTransform()->anchoredPosition.x,
                    left - Show()->Rewards()[9]->rectTransform()->sizeDelta.x);

    const int before = cards->FindCard(won.Id)->Amount();
    Script("press RewardOpeningWindow/PickupButton\n");
    EXPECT_EQ(cards->FindCard(won.Id)->Amount(), before + won.AmountInt());
    EXPECT_TRUE(Raised(GameEvents::FirstCollectCard));
    EXPECT_TRUE(Show()->IsClosed());
    EXPECT_TRUE(Show()->Rewards().empty());
}

TEST_F(CardScreensTest, ASecondBoxWaitsForTheFirstToBePickedUp) {
    game->ClaimReward(game::RewardType::Box, 2);
    const game::Reward first = Show()->GetReward();
    game->ClaimReward(game::RewardType::Box, 3);
    EXPECT_EQ(Show()->Waiting(), 1u);
    EXPECT_EQ(Show()->GetReward().Id, first.Id);
    // Played to its end, the show waits for the pick-up and cannot be closed.
    Script("seconds 7\npress RewardOpeningWindow/CloseButton\n");
    EXPECT_EQ(Show()->State(), S::WaitingForPickup);
    EXPECT_TRUE(Show()->IsOpened());
    Script("press RewardOpeningWindow/PickupButton\n");
    ASSERT_TRUE(Show()->IsOpened());
    EXPECT_EQ(Show()->Waiting(), 0u);
    EXPECT_EQ(Show()->State(), S::IntroFade);
    Script("seconds 7\npress RewardOpeningWindow/PickupButton\n");
    EXPECT_TRUE(Show()->IsClosed());
}

TEST_F(CardScreensTest, FillersEndAndAlternateWithFewCandidates) {
    // Two candidates only: a filler that must differ from the won card and from the last filler finds none.
    auto* balance = const_cast<game::GameBalance*>(game->Balance);
    std::vector<int> kept;
    for (auto& c : balance->Cards) {
        if (!c.DefaultCard && kept.size() < 2)
            kept.push_back(c.Id);
        else
            c.DefaultCard = true;
    }
    ASSERT_EQ(kept.size(), 2u);
    const auto cardAt = [this](std::size_t i) {
        const auto* tile = Show()->Rewards()[i];
        return tile->IsHard() ? -1 : tile->ShownCard()->Id();
    };
    for (auto type : {game::RewardType::Card, game::RewardType::Hard}) {
        for (int fake : {10, 9}) {
            SCOPED_TRACE(fake);
            Show()->_fakeCardsCount = fake;
            Show()->Open(game::Reward(type, kept[0], 2));
            const auto n = static_cast<std::size_t>(fake);
            ASSERT_EQ(Show()->Rewards().size(), n + 3);
            // The plain fillers before the won tile take turns; the two beside it never show the won card.
            int last = -1;
            for (std::size_t i = 0; i + 1 < n; ++i)
                if (const int id = cardAt(i); id >= 0) {
                    EXPECT_NE(id, last) << i;
                    last = id;
                }
            if (type == game::RewardType::Card) {
                for (std::size_t i : {n - 1, n + 1}) EXPECT_NE(cardAt(i), kept[0]) << i;
            }
            Script("seconds 7\npress RewardOpeningWindow/PickupButton\n");
            ASSERT_TRUE(Show()->IsClosed());
        }
    }

    // A single candidate: every filler card is that card.
    for (auto& c : balance->Cards)
        if (c.Id == kept[1]) c.DefaultCard = true;
    Show()->_fakeCardsCount = 10;
    Show()->Open(game::Reward(game::RewardType::Card, kept[0], 1));
    for (std::size_t i = 0; i < Show()->Rewards().size(); ++i)
        if (cardAt(i) >= 0) {
            EXPECT_EQ(cardAt(i), kept[0]) << i;
        }
}

}  // namespace

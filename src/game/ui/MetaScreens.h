#pragma once
// The screens of the cards, boxes, boosts, tasks, offers and ads compile once those models are in the tree.
#if __has_include("game/meta/CardsModel.h") && __has_include("game/meta/TaskModel.h") && \
    __has_include("game/meta/OfferModel.h") && __has_include("game/meta/AdModel.h") && \
    __has_include("game/meta/BoostsModel.h")
#define MARAUDERS_META_SCREENS 1
#else
#define MARAUDERS_META_SCREENS 0
#endif

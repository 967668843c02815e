#pragma once

// What the house and the character share in their data helpers: the piece of a kind among those a model has, the
// choices that a chapter's tasks have given, and the purchase of a piece.

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameProto/Network/NetworkManager.h"

#include <map>

namespace GameLogic::DressPieces {

/// The first of `pieces` whose row in `table` has `type` in its member `kind`; 0 when none has.
template <class Pieces, class Table, class Row, class Kind>
int FirstOfKind(const Pieces& pieces, const Table& table, Kind Row::*kind, Kind type) {
    for (const int id : pieces)
        if (const Row* row = table.GetOrDefault(id); row && row->*kind == type)
            return id;
    return 0;
}

/// For each kind, the first finished task of the chapter that let the player choose: `kindOf` gives a task's kind when
/// it is a choice, and nothing otherwise.
template <class Kind, class KindOf>
std::map<Kind, const DRDressTask*> FinishedChoices(int chapterId, KindOf kindOf) {
    std::map<Kind, const DRDressTask*> choices;
    for (const DRDressTask* task : GTaskMgr::GetFinishedTaskList(chapterId))
        if (const std::optional<Kind> kind = kindOf(*task))
            choices.try_emplace(*kind, task);
    return choices;
}

/// What the choice of that kind offered (`offers` of its task); nothing when there was none.
template <class Kind, class Offers>
auto OfferedBy(const std::map<Kind, const DRDressTask*>& choices, Kind type, Offers offers)
    -> decltype(offers(std::declval<const DRDressTask&>())) {
    const auto choice = choices.find(type);
    if (choice == choices.end())
        return {};
    return offers(*choice->second);
}

/// Buys a piece. Its reply is heard for the whole run, whichever screen bought.
template <class Request>
void Buy(RouteType route, int accId, BuyNumType buyType) {
    Request request;
    request.set_accid(accId);
    request.set_buytype(buyType);
    NetworkManager::SendClaim(Owner::Run(), route, request);
}

} // namespace GameLogic::DressPieces

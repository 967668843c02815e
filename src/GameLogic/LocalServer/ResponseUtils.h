#pragma once

#include "GameProto/Network/Messages.h"

#include <vector>

/// What the local server tells the client unasked. Each builder fills its message from the rows as they are at the
/// call; the message leaves once the unit of work has committed. One whose row is optional and absent sends nothing.
namespace LocalStorage::ResponseUtils {

void SendResponse(RouteType route, const NetMessage& message);
/// Sets the code and the text of a message that has them, and sends it.
void SendResponseError(RouteType route, NetMessage& message, ErrCodes code, std::string_view errString);

void SendResponseLocalReady();
void SendResponsePlayerInfo();
void SendResponsePlayerStastics();
void SendResponseUserFinishGuideInfo();
void SendResponseHeadFrameInfoUpdate();
void SendResponseLevelUpdate(const Reward& reward);
void SendResponseLiveLimitUpdate();

/// `totals` holds the new value of each counter that has changed.
void SendResponsePlayerCounter(const PlayerCounter& totals);
void SendResponsePlayerCounterDiamond();
void SendResponsePlayerCounterLive();
/// These three, like the two above, carry the one total as it stands.
void SendResponsePlayerCounterCoin();
void SendResponsePlayerCounterHeart();
void SendResponsePlayerCounterExp();
/// When the next life is due.
void SendResponseTick();
/// Tells of lives that have already been added.
void SendResponseAutoRecoverPlayerLive(int liveAdd);

void SendResponseBagInfo();
void SendResponseBagUpdate(const std::vector<int>& goodsIds);
/// One goods at the count given, whatever the bag holds.
void SendResponseBagUpdate(int goodsId, int count);
void SendResponseCollectionInfo();
void SendResponseCollectionUpdate(const std::vector<int>& goodsIds);
/// These two leave out the mails whose reward has been taken.
void SendResponseMailListInfo();
void SendResponseMailListUpdate();

void SendResponseScrewInfo();
void SendResponseGalleryUpdate();
void SendResponseStoreDate();
void SendResponsePlayerGiftData();
void SendResponsePiggyBankInfo();
/// The limited gifts are the game server's; this passes its list on as it is. Nothing without one.
void SendResponseLimitGiftData(const S2C_LimitGiftData* data);
void SendResponseDaySignList();
void SendResponseLuckySpinInfo();
void SendResponseLuckySpinUpdate();
void SendResponseFashionPassInfo();
void SendResponseLevelPassInfo();

void SendResponseDressTaskInfo();
void SendResponseHouseInfo();
void SendResponseHouseItemUpdate(int houseId);
void SendResponseCurrentHouseUpdate();
void SendResponseHumanInfo();
void SendResponseHumanItemUpdate(int humanId);
void SendResponseCurrentHumanUpdate();

} // namespace LocalStorage::ResponseUtils

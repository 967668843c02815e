#include "Checks.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Screw/ScrewConstant.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/GenConfig/TbLevelPass.h"
#include "GameProto/GenConfig/TbMailContent.h"
#include "GameProto/GenConfig/TbScene.h"
#include "GameProto/GenConfig/TbScrewBuyTool.h"
#include "GameProto/GenConfig/TbScrewExitConfig.h"
#include "GameProto/GenConfig/TbSound.h"
#include "GameProto/GenConfig/TbStore.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/GenConfig/TbStoreTab.h"
#include "GameProto/GenConfig/TbTipTransition.h"
#include "GameProto/GenConfig/TbUserHead.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/Cron.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Templates.h"

#include <nlohmann/json.hpp>

namespace ContentCheck {
namespace {

using TableMgr::Table;

Place Row(std::string_view table, const auto& id) {
    return {fmt::format("{}, row {}", table, id)};
}

/// Goods and texts go by the same field names in every table.
void CheckGoodsAndTexts() {
    const std::set<std::string_view> textFields = {
        "LocalName", "NameLocalId", "PreUnlockLocalId", "SeriesName", "Title", "Title2", "Tip", "Tip2",
        "Name",      "Desc",        "GuideTxt",         "Body",       "Text",  "Sender", "Tag"};
    for (const AssetFile& file : Assets::List("Configs", ".json")) {
        // The table loader has named what does not parse, and an empty file is an empty table.
        const auto json = nlohmann::json::parse(ReadFile(file.path), nullptr, false);
        if (json.is_discarded())
            continue;
        const auto values = json.flatten();
        for (const auto& [path, value] : values.items()) {
            const Place place{file.name + path};
            const std::vector<std::string_view> steps = Split(path, '/'); // "", the row, the field, ...
            if (steps.size() > 3 && steps[2].ends_with("Goods") && steps.back() == "Id")
                place.Require(Table().TbGoods().GetOrDefault(value), "there are no goods {}", value.dump());
            if (textFields.contains(steps.back()))
                place.RequireText(value.get<std::string>());
        }
    }
}

/// The puzzle names these sprites by a colour's number: the screw, its ball and rope, its stitch and its order.
void CheckColourSprites() {
    constexpr int LastColour = static_cast<int>(ColorIndex::DeepNavyBlue);
    for (int colour = 1; colour <= LastColour; ++colour) {
        const Place place{fmt::format("colour {} ({})", colour, EnumName(static_cast<ColorIndex>(colour)))};
        for (const std::string& name :
             {fmt::format("atlas_screw_items/{}", colour), fmt::format("wool/ball_{}", colour),
              fmt::format("wool/rope_{}", colour), fmt::format("atlas_screw_rope_cell/{}", colour),
              fmt::format("atlas_screw_rope_order/{}", colour)})
            place.Require(Sprites::Find(name) != nullptr, "there is no sprite {}", name);
    }
    for (const char* name : {"atlas_screw_rope_cell/0", "atlas_screw_rope_order/locked"})
        Place{name}.Require(Sprites::Find(name) != nullptr, "the sprite is missing");
}

void CheckSprites() {
    using namespace ResourceHelper;
    const auto require = [](const Place& place, const SpritePtr& sprite) {
        place.Require(sprite != nullptr, "its sprite is missing");
    };
    for (const DRGoods& row : Table().TbGoods().DataList())
        require(Row("TbGoods", row.Id), GetRewardSprite(GetRewardType(row.MainType), row.Id));
    for (const DRUserHead& row : Table().TbUserHead().DataList())
        require(Row("TbUserHead", row.Id), LoadPlayerHeadFrameSprite(row.AssetName));
    for (const DRGameFunc& row : Table().TbGameFunc().DataList()) {
        if (row.Position != EGameFuncPos::None)
            require(Row("TbGameFunc", int(row.Id)), LoadFuncSprite(row.BigIcon));
    }
    for (const DRLevelAdvance& row : Table().TbLevelAdvance().DataList())
        require(Row("TbLevelAdvance", row.ID), LoadScrewFeatureUnlock(row.Icon));
    for (const DRScrewExitConfig& row : Table().TbScrewExitConfig().DataList()) {
        require(Row("TbScrewExitConfig", row.ID), LoadScrewToastBgSprite(row.Icon));
        require(Row("TbScrewExitConfig", row.ID), LoadScrewToastBgSprite(row.Icon2));
    }
    for (const DRMailContent& row : Table().TbMailContent().DataList())
        require(Row("TbMailContent", row.ID), LoadSprite(row.IconAtlas, row.Icon));
    for (const DRStoreItem& row : Table().TbStoreItem().DataList()) {
        if (!row.Icon.empty())
            require(Row("TbStoreItem", row.Id), LoadOtherSprite(row.Icon));
    }
    for (const RewardType type : {RewardType::Exp, RewardType::Diamond, RewardType::Coin, RewardType::Live})
        require({std::string(EnumName(type))}, GetRewardSprite(type, 0));
    CheckColourSprites();
}

/// Rows that the code asks for by id.
void CheckNamedRows() {
    const int mail = LocalStorage::LocalStorageManager::MAIL_ID_SEASONPASS_REWARD;
    Row("TbMailContent", mail)
        .Require(Table().TbMailContent().GetOrDefault(mail) != nullptr, "the pass's mail is missing");
    using enum RopeCommon::LevelToolType;
    for (const RopeCommon::LevelToolType tool : {Coil, Clear, Hammer, Refresh}) {
        Row("TbGoods", static_cast<int>(tool))
            .Require(Table().TbGoods().GetOrDefault(static_cast<int>(tool)) != nullptr, "the tool {} is missing",
                     EnumName(tool));
    }
}

void CheckSoundsAndScenes() {
    for (const DRSound& row : Table().TbSound().DataList())
        Row("TbSound", row.Id).Require(Assets::Exists("Audio/" + row.AssetName, ".ogg"), "no clip {}", row.AssetName);
    for (const DRScene& row : Table().TbScene().DataList()) {
        const Place place = Row("TbScene", row.Id);
        place.Require(Templates::Exists(row.AssetName), "no template {}", row.AssetName);
        place.Require(Table().TbSound().GetOrDefault(row.BackgroundMusicId), "no sound {}", row.BackgroundMusicId);
    }
    for (const DRTipTransition& row : Table().TbTipTransition().DataList())
        Row("TbTipTransition", row.Id).Require(Templates::Exists(row.PrafabName), "no template {}", row.PrafabName);
}

/// What a store section can show at once, in the order its views take them: the rows always on sale in table order,
/// then each random group's draws. A row is named by its id, a draw by its group.
std::vector<std::string> SectionOffers(EStoreTab tab, EStoreSection section) {
    std::vector<std::string> offers;
    std::vector<std::pair<int, int>> draws; // a group and how many rows of this section it may draw
    for (const DRStore& slot : Table().TbStore().DataList()) {
        if (slot.ItemType != EStoreType::Store || slot.ItemTab != tab || slot.ItemSection != section ||
            !TableConfigHelper::GetItemBySlotId(slot.SlotId))
            continue;
        if (slot.RandomGroup < 1) {
            offers.push_back(fmt::format("TbStore, row {}", slot.Id));
            continue;
        }
        auto group = std::ranges::find(draws, slot.RandomGroup, &std::pair<int, int>::first);
        if (group == draws.end())
            group = draws.insert(group, {slot.RandomGroup, 0});
        ++group->second;
    }
    for (const auto& [group, rows] : draws) {
        // The group draws as many as its first row of the whole table says.
        const DRStore* first =
            Table().TbStore().FindFirst([&](const DRStore& slot) { return slot.RandomGroup == group; });
        for (int i = 0; i < std::min(rows, first->RandomCount); ++i)
            offers.push_back(fmt::format("a draw of random group {}", group));
    }
    return offers;
}

/// A section of a store page fills its fixed views with its offers in order; an offer beyond the last view would not
/// be shown, though the section is sized for it.
void CheckStoreSectionViews(const DataNode& element) {
    if (const std::string_view section = element.Get("sectionName");
        !section.empty() && !element.Get("items").empty()) {
        const Place place{fmt::format("{}:{}", element.place.file ? *element.place.file : "", element.place.line)};
        const auto tab = ParseEnum<EStoreTab>(element.Get("tabName").empty() ? "Default" : element.Get("tabName"));
        const auto sectionName = ParseEnum<EStoreSection>(section);
        if (tab && sectionName) {
            const std::size_t views = Split(element.Get("items"), ',').size();
            const std::vector<std::string> offers = SectionOffers(*tab, *sectionName);
            place.Require(offers.size() <= views, "the section {}/{} has {} views for {} offers, and {} has none",
                          EnumName(*tab), section, views, offers.size(), offers.size() > views ? offers[views] : "");
        }
    }
    for (const DataNode& child : element.children)
        CheckStoreSectionViews(child);
}

void CheckStore() {
    for (const DRStore& slot : Table().TbStore().DataList()) {
        Row("TbStore", slot.Id).Require(slot.Id == slot.SlotId, "Id and SlotId differ");
        Row("TbStore", slot.Id).Require(TableConfigHelper::GetItemBySlotId(slot.SlotId), "the slot has no item");
        // Tab 0 sells in no tab of the store, only in the popups that name the slot.
        Row("TbStore", slot.Id)
            .Require(static_cast<int>(slot.ItemTab) == 0 || Table().TbStoreTab().GetOrDefault(slot.ItemTab),
                     "there is no store tab {}", static_cast<int>(slot.ItemTab));
    }
    for (const DRStoreItem& item : Table().TbStoreItem().DataList()) {
        const DRStoreSku* product = Table().TbStoreSku().GetOrDefault(item.ProductKey);
        const Place place = Row("TbStoreItem", item.Id);
        place.Require((product ? product->Money : 0) == item.CostCounter.Money, "its product has another price");
        place.Require(!product || product->StoreId == item.SlotId, "its product is of another slot");
    }
    for (const AssetFile& file : Assets::List("Templates", ".xml"))
        Place{file.name}.Try([&] { CheckStoreSectionViews(DataNode::Load(file.name)); });
    for (const DRGoods& row : Table().TbGoods().DataList()) {
        const bool hasContents = Table().TbBox().GetOrDefault(row.Id) != nullptr;
        Row("TbGoods", row.Id).Require(hasContents == (row.MainType == GoodsMainType::Box), "only boxes are in TbBox");
    }
}

/// What a key of the global configuration holds, for each key that the game reads. The game reads a value that does
/// not fit as 0 or as nothing, and goes on with that: a new player would start with no lives, say.
struct GlobalKey {
    /// A `PlayerLevel` is a number that is also a row of the player levels.
    enum Kind { Number, PlayerLevel, Product, Slot, Slots };

    const char* key;
    Kind kind = Number;
    int least = 0; ///< Of a number.
};

constexpr GlobalKey GlobalKeys[] = {
    {"tick_seconds", GlobalKey::Number, 1},
    {"player_init_level", GlobalKey::PlayerLevel, 1},
    {"player_init_coin"},
    {"player_init_diamond"},
    {"player_init_heart"},
    {"player_init_live"},
    {"player_init_live_limit", GlobalKey::Number, 1},
    {"player_init_live_cd", GlobalKey::Number, 1},
    {"merge_finite_live_get_times"},
    {"merge_finite_live_count"},
    {"change_name_free_times"},
    {"change_name_cost"},
    {"score_guide_show_level"},
    {"redpoint_level_levelpass"},
    {"daily_coin_addition"},
    {"daily_coin_limit_lower"},
    {"daily_coin_limit"},
    {"minimum_level_cycle_interval"},
    {"fashionpass_win_points"},
    {"store_daily_item_open_Level"},
    {"store_free_diamond_unlock_level"},
    {"store_daily_item_refresh_interval", GlobalKey::Number, 1},
    {"newplayer_invalid_time"},
    {"starter_pack_invalid_time"},
    {"travel_pack_invalid_time"},
    {"gift_daily_show_delay_second"},
    {"no_ad_second_oepn_level"},
    {"weekly_card_max_energy"},
    {"weekly_card_seed_discount"},
    {"monthly_card_max_energy"},
    {"monthly_card_seed_discount"},
    {"shopid_slot_live_diamond", GlobalKey::Slot},
    {"shopid_slot_live_ad", GlobalKey::Slot},
    {"level_buy_tool_pack_list", GlobalKey::Slots},
    {"level_exit_pack_list", GlobalKey::Slots},
    {"shopid_gift_newplayer1", GlobalKey::Product},
    {"shopid_gift_newplayer2", GlobalKey::Product},
    {"shopid_gift_newplayer3", GlobalKey::Product},
    {"shopid_gift_luckpack1", GlobalKey::Product},
    {"shopid_gift_luckpack2", GlobalKey::Product},
    {"shopid_gift_luckpack3", GlobalKey::Product},
    {"shopid_gift_luckpack4", GlobalKey::Product},
    {"shopid_gift_livepack1", GlobalKey::Product},
    {"shopid_gift_noad1", GlobalKey::Product},
    {"shopid_gift_levelpass", GlobalKey::Product},
};

/// Each key that the game reads holds what the game reads it as. `plot_before_game` is the plots' to check.
void CheckGlobalConfig() {
    for (const GlobalKey& global : GlobalKeys) {
        const DRGlobalConfig* row = TableConfigHelper::GetGlobalConfigItem(global.key);
        // A key without a row reads as 0 or as nothing, which only a count that may be 0 can mean.
        if (!row) {
            Place{fmt::format("TbGlobalConfig, key {}", global.key)}.Require(
                global.kind == GlobalKey::Number && global.least <= 0, "it has no row, which reads as {}",
                global.kind == GlobalKey::Number ? "0" : "nothing");
            continue;
        }
        const Place place{fmt::format("TbGlobalConfig, key {}, field Value", global.key)};
        const std::string& value = row->Value;
        const auto number = [&]() -> std::optional<int> {
            // The game reads past blanks around a number, but a number that a blank hides is an editing slip.
            const std::optional<int> parsed = StringUtils::ParseInt(value);
            if (!parsed || value != StringUtils::Trim(value)) {
                place.Require(false, "\"{}\" is not a whole number", value);
                return std::nullopt;
            }
            place.Require(*parsed >= global.least, "{} is below {}", *parsed, global.least);
            return parsed;
        };
        const auto slot = [&](std::string_view text) {
            const std::optional<int> id = StringUtils::ParseInt(text);
            place.Require(id && Table().TbStore().GetOrDefault(*id), "\"{}\" is no store slot", text);
        };
        switch (global.kind) {
        case GlobalKey::Number:
            number();
            break;
        case GlobalKey::PlayerLevel:
            if (const std::optional<int> level = number())
                place.Require(Table().TbLevel().GetOrDefault(*level), "there is no player level {}", *level);
            break;
        case GlobalKey::Product:
            place.Require(Table().TbStoreSku().GetOrDefault(value), "\"{}\" is no product", value);
            break;
        case GlobalKey::Slot:
            slot(value);
            break;
        case GlobalKey::Slots:
            for (const std::string_view piece : Split(value, ','))
                slot(piece);
            break;
        }
    }
    // A new player starts with no more lives than the limit that the lives refill to.
    const int lives = TableConfigHelper::GetGlobalConfigValueInt("player_init_live");
    const int limit = TableConfigHelper::GetGlobalConfigValueInt("player_init_live_limit");
    Place{"TbGlobalConfig, key player_init_live, field Value"}.Require(
        lives <= limit, "{} lives are above player_init_live_limit {}", lives, limit);
}

void CheckThatNobodyHasToPay() {
    const DRScrewExitConfig* first = TableConfigHelper::GetExitConfig(true, 0);
    Place{"TbScrewExitConfig"}.Require(first && !TableConfigHelper::IsLastExitConfig(true, first->Step + 1),
                                       "a loss needs two steps, since the last offers no revive");
    for (const DRLevelAdvance& unlock : Table().TbLevelAdvance().DataList()) {
        const auto packs = TableConfigHelper::GetScrewBuToolsByGoodId(unlock.Goods.at(0).Id);
        const bool forDiamonds = std::ranges::any_of(packs, [](auto* pack) { return pack->Cost.Diamond > 0; });
        Row("TbLevelAdvance", unlock.ID).Require(forDiamonds, "its tool cannot be bought for diamonds");
    }
}

void CheckSeasonPass() {
    const std::vector<DRFashionPass>& levels = Table().TbFashionPass().DataList(); // The loader requires rows.
    // A level's free side has two cells, and the choice between its rewards shows one free and one ad prize.
    const auto entries = [](const GameConfig::Counter& counter, const std::vector<GameConfig::Pair>& goods) {
        return GameLogic::CounterExtension::ToRewardItems(GameLogic::CounterExtension::ConvertNetReward(counter, goods))
            .size();
    };
    for (const DRFashionPass& level : levels) {
        const Place place = Row("TbFashionPass", level.Id);
        place.Require(entries(level.FreeCounter, level.FreeGoods) <= 1, "its free reward has more than one entry");
        place.Require(entries(level.AdCounter, level.AdGoods) <= 1, "its ad reward has more than one entry");
    }
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const DRFashionPass& level = levels[i];
        const Place place = Row("TbFashionPass", level.Id);
        place.Require(level.Id == static_cast<int>(i), "levels run from 0 without gaps");
        place.Require(level.IsLoop == (i + 1 == levels.size()), "the last level, and only that, loops");
        place.Require(level.FashionPoint > (level.IsLoop ? 0 : levels[i - 1].FashionPoint), "it costs no points");
    }
}

/// Each player level has its row of the level pass; each activity's schedule occurs, and its rounds last.
void CheckPasses() {
    for (const DRLevel& level : Table().TbLevel().DataList())
        Row("TbLevel", level.Id)
            .Require(Table().TbLevelPass().GetOrDefault(level.Id), "the level pass has no row for it");
    for (const DRActivity& activity : Table().TbActivity().DataList()) {
        const Place place = Row("TbActivity", static_cast<int>(activity.Id));
        place.Try([&] {
            place.Require(CronSchedule::Parse(activity.Crontab).Previous(WallClock::UnixSeconds()).has_value(),
                          "its Crontab \"{}\" never occurs", activity.Crontab);
        });
        place.Require(activity.Duration >= 1, "it lasts {} seconds", activity.Duration);
        place.Require(activity.Interval >= 0, "it pauses for {} seconds between rounds", activity.Interval);
    }
}

} // namespace

void CheckTables() {
    CheckGoodsAndTexts();
    CheckSprites();
    CheckNamedRows();
    CheckSoundsAndScenes();
    CheckStore();
    CheckGlobalConfig();
    CheckThatNobodyHasToPay();
    CheckSeasonPass();
    CheckPasses();
}

} // namespace ContentCheck

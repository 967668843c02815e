#include "GameLogic/Screw/LevelWarmUp.h"

#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/PsdExportData.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Error.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace GameLogic::LevelWarmUp {
namespace {

/// What the holding row's pool makes a slot of (`RopeTempOrder`'s `tmpBgPrefab`).
constexpr std::string_view HoldingSlotTemplate = "Screw/HoldingSlot";
/// The level director's `ScrewPrefab`.
constexpr std::string_view ScrewTemplate = "Screw/ScrewItem";

std::string ScrewHeadSprite(ColorIndex colour) {
    return fmt::format("atlas_screw_items/{}", static_cast<int>(colour));
}

} // namespace

void DecodeComingLevel() {
    const Ref<ScrewLoader> loader = ScrewLoader::Instance();
    if (!loader)
        return;
    const auto progress = GameData::Instance().GetScrewInfo();
    const DRScrewLevel* row = progress ? TableMgr::Table().TbScrewLevel().GetOrDefault(progress->levelid()) : nullptr;
    if (!row)
        return;
    // In the order in which the level's frames show them: a level's worth is handed to the threads ahead a part at a
    // time, and what a frame shows that is still to be handed over, that frame decodes itself.
    std::vector<std::string> sprites;
    try {
        sprites = loader->ScrewSceneSprites();
    } catch (const Error&) {
        // The scene's own load reports it.
    }
    // The picture's cells, the bare ones that the screen's first frame shows and every wool's stitch that its
    // painting may add.
    std::ranges::move(PaintGrid::AllCellSprites(), std::back_inserter(sprites));
    try {
        // What its pools make for the frame that deals the boards: the holding row's slots, and the screws with the
        // veil of those that a board covers.
        std::ranges::move(Templates::SpritesOf(HoldingSlotTemplate), std::back_inserter(sprites));
        std::ranges::move(Templates::SpritesOf(ScrewTemplate), std::back_inserter(sprites));
    } catch (const Error&) {
        // The pools' own loads report it.
    }
    // Every colour's screw head, among which the deal picks: asked for only once the picture has been read, a few
    // frames before the deal, they were still being decoded on a busy machine when the boards came.
    for (const auto& [colour, name] : EnumEntries(ColorIndex{})) {
        if (colour != ColorIndex::Unknown)
            sprites.push_back(ScrewHeadSprite(colour));
    }
    const int levelId = row->EnableCycle ? progress->reuselevelid() : progress->levelid();
    // Its picture first, which the screen's first frame reads, before the sprites of the frames after it.
    RopeCommon::LoadLevelConfigAhead(levelId);
    const std::shared_ptr<const DataNode> level = LevelDirector::TemplateOf(levelId);
    // Its boards, those of the layers in play at the deal first.
    if (level)
        std::ranges::move(LevelDirector::BoardSprites(*level), std::back_inserter(sprites));
    WarmUp::DecodeAhead(sprites);
    SoundHelper::PrepareLevelSounds();
    // A level's first board is built in the frame that shows it; after that, the board stays for the next level.
    const Ref<ScrewSceneManager> scene = ScrewSceneManager::Instance();
    if (const Ref<LevelDirector> director = scene ? scene->Director() : nullptr)
        director->BuildSoon(levelId, level);
}

std::vector<std::string> ColourSprites(const PsdExportData& picture) {
    std::set<int> colours;
    for (const SampleExportData& entry : picture.textures) {
        if (!entry.IsSpecialTexture())
            colours.insert(static_cast<int>(entry.color));
    }
    std::vector<std::string> sprites;
    for (const int colour : colours) {
        sprites.push_back(ScrewHeadSprite(static_cast<ColorIndex>(colour)));
        sprites.push_back(fmt::format("atlas_screw_rope_order/{}", colour));
        // The wool that its screws send to the orders.
        for (const SpritePtr& wool : {RopeCommon::BallSprite(static_cast<ColorIndex>(colour)),
                                      RopeCommon::RopeSprite(static_cast<ColorIndex>(colour))}) {
            if (wool)
                sprites.push_back(wool->name);
        }
    }
    return sprites;
}

void DecodeColours(const PsdExportData& picture) {
    WarmUp::DecodeIntoRoom(ColourSprites(picture));
}

std::vector<std::string> ImageSprites(const Node& node) {
    std::vector<std::string> sprites;
    for (const Ref<Image>& image : node.GetComponentsInChildren<Image>(Inactive::Include)) {
        if (const SpritePtr& sprite = image->Sprite(); sprite && !sprite->name.empty())
            sprites.push_back(sprite->name);
    }
    return sprites;
}

void DecodeSign(const Node& sign) {
    WarmUp::DecodeIntoRoom(ImageSprites(sign));
}

} // namespace GameLogic::LevelWarmUp

/*
 * Runs one story level from entry to ending: LoadLevel clears the old state, reads the paint data,
 * has the director load the board and slides picture and board in. An accepted tap tries to claim
 * an unpainted step of the screw's colour, and a rope then reveals that step's stitches while the
 * screw turns and vanishes. Ending ropes and a cleared board both lead to CheckGameFinish, which
 * starts the closing animation once, and that runs the caller's callback. Timelines and delays
 * hang on _play, so a reset cancels it before touching anything they use.
 */
#include "GameLogic/Screw/ScrewMiniScene.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Screw/Rope/RopeTexture.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Timer.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

constexpr float SecondsPerStitch = 0.02f;
/// The screw begins to vanish so long before its rope ends.
constexpr float UnscrewLead = 0.2f;
constexpr float ScrewAnimSpeed = 1.5f;

constexpr float EnterSeconds = 0.5f;
constexpr float GuideDelay = 0.2f;
/// Where the picture (in pixels) and the board (in world units) come from.
constexpr float PictureEnterY = 400;
constexpr float BoardEnterY = -10;

} // namespace

REGISTER_COMPONENT(ScrewMiniScene);

void ScrewMiniScene::Describe(Fields& fields) {
    fields("director", _director)("line", _line)("listTrans", _listTrans)("ropeRect", _ropeRect);
    fields("screwRect", _screwRect)("paintNode", _paintNode)("paintCG", _paintCG)("rectList", _rectList);
    fields("effect1", _effect1)("effect2", _effect2)("fingerRect", _fingerRect);
    fields("clothRect", _clothRect)("flowerRect", _flowerRect)("keyRect", _keyRect);
}

void ScrewMiniScene::OnAwake() {
    _paintNodeInitPosY = _paintNode->AnchoredPosition().y;
    _paintNode->SetActive(false);
    _minRopeAnimTime = Settings().GetFloat("MinRopeAnimTime222", 0.5f);
    // The upper limit is raised to the lower one if the settings cross, since std::clamp in
    // PlayAnim is undefined when its minimum exceeds its maximum.
    _maxRopeAnimTime = std::max(Settings().GetFloat("MaxRopeAnimTime222", 0.75f), _minRopeAnimTime);
    _director->SetListener(this);
}

void ScrewMiniScene::ResetAllData() {
    // Pending callbacks capture ropes and screw animations and change the counters below, so they
    // are cancelled before any of these are cleared.
    _play.Cancel();
    // This also runs on destruction, when there may be no pool to give the screws back to.
    if (const Ref<RopePoolManager> pool = RopePoolManager::IfMade()) {
        for (const Ref<Node>& screwAnim : _screwRect->Children())
            pool->PutScrewAnim(screwAnim);
    }
    NodeExtension::RemoveChildren(_ropeRect);
    for (const int sound : std::exchange(_paintSoundList, {}))
        SoundHelper::StopSound(sound);
    for (const Ref<Node>& node : {_clothRect, _flowerRect, _keyRect, _effect1, _effect2, _fingerRect})
        node->SetActive(false);
    _playStepList.clear();
    _clickScrewList.clear();
    _guideItems.clear();
    _runningPaints = 0;
    _isLevelComplete = _isBoardCleared = _isFinishing = false;
}

// Leaves the cloth, flower and key as they are; ResetAllData switches them off when the next level
// loads.
void ScrewMiniScene::OnClean() {
    for (const Ref<Node>& node : {_effect1, _effect2, _paintNode})
        node->SetActive(false);
    _director->CleanLevel();
}

// Starting

void ScrewMiniScene::LoadLevel(int level, Action action) {
    ResetAllData();
    _curLevel = level;
    // Stored before the configuration is read, because the failure path ends by calling it too.
    _finishCallback = std::move(action);
    if (!RopeCommon::LoadLevelConfig(_paintData, level))
        return OnLevelLoadFailed();

    _director->LoadLevel(level, _paintData);
    _paintNode->SetActive(true);
    // The closing animation moves this node, so each level puts it back where OnAwake found it.
    _paintNode->SetAnchoredPosition({0, _paintNodeInitPosY});
    _listTrans->Show(Embroidery::AtStart(*_paintData));
    _startTime = WallClock::UnixSeconds();
    VemtRecord::Record_level_start(level, 0, level, 0, "new");
    Coroutine::Start(_play, PlayEnterAnim());
}

void ScrewMiniScene::OnLevelLoadFailed() {
    OnClean();
    // Waiting a frame lets LoadLevel return before the caller's callback runs; a new LoadLevel in
    // between cancels the call.
    Timer::NextFrame(_play, [this] { Finish(); });
}

/// The area moves with the level's root, which is still sliding in when the level is placed.
Rect ScrewMiniScene::GetScrewAreaRect() {
    const Rect area = RopeCommon::GetScrewRect(_rectList);
    // With the root still at y = -10, an area centred at y = 1 is reported at y = -9.
    return Rect::FromCenter(area.Center() + _director->LevelRoot()->Position(), area.Size());
}

void ScrewMiniScene::OnLevelInitCompleted() {
    // The story's dialog lies over the whole screen.
    _director->SetJudgeUI(false);
    // Releases the wait in PlayEnterAnim.
    _isLevelComplete = true;
}

Task<> ScrewMiniScene::PlayEnterAnim() {
    const Ref<Node> picture = _paintCG->GetNode();
    const Ref<Node> board = _director->LevelRoot();
    _paintCG->SetAlpha(0);
    picture->SetAnchoredPosition({0, PictureEnterY});
    board->SetPosition({0, BoardEnterY});
    co_await Tweens::Sequence(_play)
        .Append(Tweens::AnchorPosY(picture, 0, EnterSeconds))
        .Join(Tweens::Fade(_paintCG, 1, EnterSeconds))
        .Join(Tweens::MoveY(board, 0, EnterSeconds));
    // The board may be ready before or after the slide ends; the guide needs both.
    co_await WaitUntil([this] { return _isLevelComplete; });
    co_await Delay(GuideDelay);
    if (const Ref<Node> firstLayer = board->FindDescendant("Layers/Layer1", Inactive::Include))
        _guideItems = firstLayer->GetComponentsInChildren<ScrewItem>(Inactive::Include);
    StartGuide();
}

void ScrewMiniScene::StartGuide() {
    const auto next = std::ranges::find_if(_guideItems, [this](const Ref<ScrewItem>& screw) {
        // Screws tapped before the guide began are in the click list already, so the finger passes
        // over them, as it does over null entries.
        return screw && std::ranges::count(_clickScrewList, screw) == 0;
    });
    _fingerRect->SetActive(next != _guideItems.end());
    if (next != _guideItems.end())
        _fingerRect->SetPosition((*next)->GetNode().Position());
}

// Painting

bool ScrewMiniScene::OnScrewClicked(Ref<ScrewItem> screw, Action hideAction, Action removeAction) {
    SoundHelper::ClickScrewEffect();
    if (!screw || std::ranges::count(_clickScrewList, screw) > 0)
        return false;
    // Recorded before StartGuide, which would otherwise keep pointing at this screw, and a second
    // tap on it is refused from here on.
    _clickScrewList.push_back(screw);
    StartGuide();

    const SampleExportData* entry = ClaimStep(screw->ColorIndex());
    // A step without stitches stays claimed and so still counts as painted. No rope will run for
    // this screw, so it is removed at once and the finish is checked here instead of at a rope's
    // end.
    if (!entry || entry->sampleCount < 1) {
        Log::Error("Level {} has nothing to paint in {}", _curLevel, EnumName(screw->ColorIndex()));
        removeAction();
        CheckGameFinish();
        return true;
    }

    hideAction();
    const Vec2 position = screw->GetNode().Position();
    const Ref<Node> screwAnim = RopePoolManager::Instance().GetScrewAnim(screw->ColorIndex(), _screwRect,
                                                                         _director->CurrentLevel()->ScrewLevelScale());
    screwAnim->SetPosition(position);
    const auto skeleton = screwAnim->GetComponent<SkeletonAnimation>();
    skeleton->SetTimeScale(ScrewAnimSpeed);
    skeleton->Play(RopeCommon::ScrewRotateAnimName, true);
    PlayAnim(*entry, position, [this, screwAnim, removeAction] { Unscrew(screwAnim, removeAction); });
    return true;
}

/// The first real step of the colour that no screw has taken yet; null when there is none.
const SampleExportData* ScrewMiniScene::ClaimStep(ColorIndex color) {
    for (const SampleExportData& entry : _paintData->textures) {
        // The insertion comes last so that a step is claimed only when its colour fits. With red
        // steps 3 and 7, the first red screw takes 3, the second 7, and a third gets null.
        if (!entry.IsSpecialTexture() && entry.color == color && _playStepList.insert(entry.step).second)
            return &entry;
    }
    return nullptr;
}

void ScrewMiniScene::PlayAnim(const SampleExportData& entry, Vec2 startPos, Action finishAct) {
    const auto count = static_cast<float>(entry.sampleCount);
    // With the default limits of 0.5 and 0.75 s, 10 stitches (0.2 s) are stretched to 0.5 s, 30
    // take 0.6 s, and 100 (2 s) are squeezed into 0.75 s.
    const float seconds = std::clamp(count * SecondsPerStitch, _minRopeAnimTime, _maxRopeAnimTime);
    const Ref<RopeTexture> rope = _line.Instantiate(_ropeRect)->GetComponent<RopeTexture>();
    rope->GetNode().SetPosition(startPos);
    const int sound = _paintSoundList.emplace_back(SoundHelper::PaintingEffect());
    ++_runningPaints;

    const Sequence run = Tweens::Sequence(_play);
    for (int i = 0; i < entry.sampleCount; ++i) {
        // The sample and colour are copied, as the callback runs long after this method has
        // returned.
        const auto stitch = [this, rope, sample = entry.samples[i], color = entry.color] {
            _listTrans->Reveal(sample, color);
            rope->MoveToTarget(rope->GetNode().WorldToLocal(_listTrans->CellPosition(sample)), 0, color);
        };
        // Stitches are spread evenly from time 0: 30 of them in 0.6 s come every 0.02 s, the last
        // at 0.58 s.
        run.InsertCallback(seconds * static_cast<float>(i) / count, stitch);
    }
    // A 0.6 s rope lets its screw go at 0.4 s; one shorter than the lead does so at the start,
    // never at a negative time.
    run.InsertCallback(std::max(seconds - UnscrewLead, 0.0f), std::move(finishAct));
    run.InsertCallback(seconds, [this, rope, sound] {
        SoundHelper::StopSound(sound);
        std::erase(_paintSoundList, sound);
        rope->DestroyByReset(0);
        // Lowered before the check, which gives up while any rope is still running.
        --_runningPaints;
        CheckGameFinish();
    });
}

void ScrewMiniScene::Unscrew(Ref<Node> screwAnim, Action removeAction) {
    const float seconds = screwAnim->GetComponent<SkeletonAnimation>()->Play(RopeCommon::ScrewHideAnimName);
    // The animation goes back to the pool once its hiding has played. If a reset cancels this
    // delay, ResetAllData returns it instead, as it is still under _screwRect.
    Timer::After(_play, seconds, [screwAnim, removeAction] {
        RopePoolManager::Instance().PutScrewAnim(screwAnim);
        removeAction();
    });
}

// The end

void ScrewMiniScene::OnScrewFinished() {
    // Ropes may still be running; the check then does nothing, and the last rope to end repeats it
    // with this flag set.
    _isBoardCleared = true;
    CheckGameFinish();
}

/// A cleared board ends the level too, or one whose screws do not match its picture could never be left.
void ScrewMiniScene::CheckGameFinish() {
    // Steps count from the moment they are claimed, not when their stitches are done, which is why
    // running ropes are tested as well.
    const bool isPainted = std::ssize(_playStepList) >= _paintData->GetRealPaintCount();
    // The exchange must stay last: it sets the flag only when the other conditions are met, and it
    // stops a second finish from recording the success twice.
    if (_runningPaints > 0 || !(isPainted || _isBoardCleared) || std::exchange(_isFinishing, true))
        return;
    VemtRecord::Record_level_success(
        {.level = _curLevel, .levelConfig = _curLevel, .secondsSpent = WallClock::UnixSeconds() - _startTime});
    PlayPixelArtAnim();
}

void ScrewMiniScene::PlayPixelArtAnim() {
    const auto level = static_cast<RopeCommon::SpecialLevel>(_curLevel);
    // Any level other than the first two special ones gets the key.
    const Ref<Node> storyObject = level == RopeCommon::SpecialLevel::level1   ? _clothRect
                                  : level == RopeCommon::SpecialLevel::level2 ? _flowerRect
                                                                              : _keyRect;
    SoundHelper::PlayPaintComplete();
    _effect2->SetPosition(storyObject->Position());
    // The first effect starts at 0.1 s, the picture has faded by 0.3 s, and the object appears at
    // 0.4 s. The node moves from 0.8 to 1.6 s, the callback runs at 2.1 s and the cleanup at 2.4
    // s. If the callback loads another level, the reset cancels this sequence, so the late cleanup
    // does not hit the new board.
    Tweens::Sequence(_play)
        .AppendInterval(0.1f)
        .AppendCallback([this] { _effect1->SetActive(true); })
        .Append(Tweens::Fade(_paintCG, 0, 0.2f))
        .AppendInterval(0.1f)
        .AppendCallback([this, storyObject] {
            storyObject->SetActive(true);
            _effect2->SetActive(true);
        })
        .AppendInterval(0.4f)
        .Append(Tweens::MoveY(_paintNode, 0, 0.8f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([this] { Finish(); })
        .AppendInterval(0.3f)
        .AppendCallback([this] { OnClean(); });
}

void ScrewMiniScene::Finish() {
    // The member is emptied before the call, so the callback runs at most once and may itself call
    // LoadLevel, whose new callback is then kept.
    if (const Action finished = std::exchange(_finishCallback, {}))
        finished();
}

} // namespace GameLogic

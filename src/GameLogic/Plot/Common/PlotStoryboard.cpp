/*
 * Sets image nodes off to the sides, slides them to the middle in turn, and later slides them all
 * out at once. Showing fills the panel list and the node list in the same order, so one index
 * serves both, and hiding uses it to find each panel's side. Both directions share one sequence,
 * which each call kills before building its own.
 */
#include "GameLogic/Plot/Common/PlotStoryboard.h"

#include "GameLogic/Framework/UIExtension/Adapters.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {

void StoryboardData::Describe(Fields& fields) {
    fields("Img", Img)("Left", Left)("MoveTime", MoveTime)("IntervalTime", IntervalTime);
}

void PlotStoryboard::OnAwake() {
    // Never less than 1500: a width of 1080 gives 1500, one of 2400 gives 2400.
    _dist = std::max(DefaultDistance, GetNode().Size().x);
}

Ref<Node> PlotStoryboard::PopImg() {
    Node& node = GetNode();
    for (const Ref<Node>& child : node.Children()) {
        // Only the first inactive child is considered; if it has no image, the search stops and a
        // new node is made.
        if (child->ActiveSelf())
            continue;
        if (child->GetComponent<Image>()) {
            child->SetActive(true);
            return child;
        }
        break;
    }
    const Ref<Node> img = Node::Create(fmt::format("img{}", node.ChildCount()), node);
    img->AddComponent<Image>();
    img->SetLocalScale(1);
    img->SetLocalRotation(0);
    img->SetAnchoredPosition(Vec2(0));
    img->SetActive(true);
    return img;
}

void PlotStoryboard::ShowStoryboard(const std::vector<StoryboardData>& panels, std::function<void()> action) {
    _storyboardDataList = panels;
    GetNode().SetActive(true);
    _imgList.clear();
    for (const StoryboardData& panel : _storyboardDataList) {
        const Ref<Node> img = PopImg();
        const Ref<Image> image = img->GetComponent<Image>();
        image->SetSprite(panel.Img);
        // Has to follow SetSprite, since the native size is that of the sprite.
        image->SetNativeSize();
        image->SetRaycastTarget(false);
        img->GetOrAddComponent<ScreenAdapter>()->OnResize();
        // A Left panel waits at plus the distance, any other at minus; the height is kept.
        img->SetAnchoredPosition({panel.Left ? _dist : -_dist, img->AnchoredPosition().y});
        _imgList.push_back(img);
    }
    _seq.Kill();
    _seq = Tweens::Sequence(this);
    for (size_t i = 0; i < _imgList.size(); ++i) {
        Tweens::Kill(_imgList[i]);
        _seq.Append(Tweens::AnchorPosX(_imgList[i], 0, _storyboardDataList[i].MoveTime));
        // No pause follows the last panel: two with the default times take 0.2 + 0.7 + 0.2 = 1.1 s
        // before the action runs.
        if (i + 1 < _imgList.size())
            _seq.AppendInterval(_storyboardDataList[i].IntervalTime);
    }
    _seq.AppendCallback([action] {
        if (action)
            action();
    });
}

void PlotStoryboard::HideStoryboard(std::function<void()> callback) {
    _seq.Kill();
    _seq = Tweens::Sequence(this);
    for (size_t i = _imgList.size(); i-- > 0;) {
        const float away = i < _storyboardDataList.size() && _storyboardDataList[i].Left ? _dist : -_dist;
        // Inserted at time 0, so all panels leave together whatever the order of the loop.
        _seq.Insert(0, Tweens::AnchorPosX(_imgList[i], away, HideSeconds));
    }
    // Keeps the callback at the same half second when there is nothing to slide.
    if (_imgList.empty())
        _seq.AppendInterval(HideSeconds);
    _seq.AppendCallback([this, callback] {
        // Deactivating the children also frees them for PopImg to use again at the next showing.
        for (const Ref<Node>& child : GetNode().Children())
            child->SetActive(false);
        GetNode().SetActive(false);
        _seq.Kill();
        if (callback)
            callback();
    });
}

REGISTER_COMPONENT(PlotStoryboard);

} // namespace GameLogic

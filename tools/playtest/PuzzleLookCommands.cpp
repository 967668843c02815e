// Commands that hold the board and the orders to what a player reads from them: an order that takes no more ropes
// looks done, and a screw that a tap cannot take looks covered.

#include "playtest/Script.h"

#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/InputController.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/ScrewLayer.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Host/OffscreenHost.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Bitmap.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Canvas.h"

namespace Playtest {
namespace {

using GameLogic::ColorIndex;
using GameLogic::RopeOrder;

/// The sorting order of the nearest canvas on or over the node.
int SortingOrderOf(const Node& node) {
    const Ref<Canvas> canvas = node.GetComponentInParent<Canvas>();
    return canvas ? canvas->SortingOrder() : 0;
}

/// The stitched label with a tick that a full order wears over its places, its tick drawn over every ball, so that a
/// ball in flight or landed never hides it.
bool LooksDone(const RopeOrder& order) {
    const Ref<Node> mark = order.GetNode().Find("Spool/Done");
    const Ref<Node> tick = order.GetNode().Find("Spool/Done/Tick"), balls = order.GetNode().Find("Spool/Balls");
    return mark && mark->ActiveInHierarchy() && mark->LocalScale().x > 0 && tick && tick->ActiveInHierarchy() &&
           balls && SortingOrderOf(*tick) > SortingOrderOf(*balls);
}

/// Looks at every order at the end of each frame, from the `watch orders` that made it until the run ends.
class OrderWatch : public Object {
public:
    OrderWatch() { Engine::On(Phase::EndOfFrame).Connect(this, &OrderWatch::Look); }

    /// What misled, once for each order and kind of fault until it is mended.
    std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }
    int FullOrdersSeen() const { return _fullSeen; }

private:
    void Look() {
        std::set<std::string> now;
        for (const Ref<RopeOrder>& order : Scene::FindComponents<RopeOrder>()) {
            if (!order->IsActiveAndEnabled())
                continue;
            // Full, or painted and waiting for its next colour.
            const bool isDone = order->RopeCount() == RopeOrder::RopeMax || order->Color() == ColorIndex::Unknown;
            _fullSeen += isDone && order->Color() != ColorIndex::Unknown && !_wasFull.contains(order->GetNode().Path());
            if (isDone && order->Color() != ColorIndex::Unknown)
                _wasFull.insert(order->GetNode().Path());
            else if (!isDone)
                _wasFull.erase(order->GetNode().Path());
            std::string fault;
            if (isDone && !LooksDone(*order))
                fault = fmt::format("the order in slot {} takes no rope ({} of {}, colour {}) but looks open",
                                    order->Index(), order->RopeCount(), RopeOrder::RopeMax,
                                    static_cast<int>(order->Color()));
            else if (!isDone && LooksDone(*order))
                fault = fmt::format("the order in slot {} has room ({} of {}) but looks done", order->Index(),
                                    order->RopeCount(), RopeOrder::RopeMax);
            if (fault.empty())
                continue;
            now.insert(fault);
            if (!_reported.contains(fault))
                _faults.push_back(fault);
        }
        _reported = std::move(now);
    }

    std::vector<std::string> _faults;
    std::set<std::string> _reported;
    std::set<std::string> _wasFull;
    int _fullSeen = 0;
};

PerRun<std::optional<OrderWatch>> watch;

/// The seconds that a screw's shade takes to follow a board that comes or goes, and a little more.
constexpr float ShadeSettles = 0.3f;

/// A screw's head as a player sees it, judged by the mean distance over its pixels between two looks' colours in CIELAB
/// (about 2.3 is the least that a trained eye tells apart). A covered head must be at least so far from every free
/// head's look, its own colour's and every other's: a shade that only darkens passes lilac off as plum and meadow as
/// pine, and hardly changes the darkest wools. A free one must be drawn as its colour's bright look.
constexpr float LeastCoveredDistance = 24;
constexpr float MostFreeDistance = 1;

/// A covered head must also show what covers it. Where the edge of a board crosses the head, it must draw both a line
/// darker and a line lighter than the head beneath it, each by this much in lightness (L*) on at least as many pixels
/// as a line one pixel wide across the head's radius: a light line alone vanishes into a light head and reads as its
/// rim, a dark one alone into a dark head. A head of which so much lies under a board's face shows it by the tint.
constexpr float LeastEdgeLightness = 24;
constexpr int LeastEdgePixels = 42;
/// How far the shade of an empty hole must take what shows through it from its bare look, on the mean.
constexpr float LeastDepthDistance = 20;
/// What shows through an empty hole that is no more colourful (mean C*) and no lighter (mean L*) than this is greyed
/// already: a covered head, a board still to come, a board's dark outline.
constexpr float MostGreyedChroma = 20;
constexpr float MostGreyedLightness = 75;
/// Screen pixels that a point of a hole's inside keeps from the edge of its cut.
constexpr float HoleMargin = 1.5f;
constexpr float MostlyUnder = 0.25f;

using Lab = std::array<float, 3>;

Lab ToLab(Color color) {
    const auto linear = [](float channel) {
        channel = std::clamp(channel, 0.0f, 1.0f);
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear(color.r), g = linear(color.g), b = linear(color.b);
    // Relative to the D65 white.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f, y = 0.2126f * r + 0.7152f * g + 0.0722f * b,
                z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

/// A head's colour at each pixel of its sprite, in CIELAB; none where the sprite is less than half opaque.
using Look = std::vector<std::optional<Lab>>;

float Distance(const Lab& one, const Lab& other) {
    return std::hypot(one[0] - other[0], one[1] - other[1], one[2] - other[2]);
}

float Distance(const Look& one, const Look& other) {
    float sum = 0;
    int count = 0;
    for (size_t i = 0; i < std::min(one.size(), other.size()); ++i) {
        if (one[i] && other[i]) {
            sum += Distance(*one[i], *other[i]);
            ++count;
        }
    }
    return count == 0 ? std::numeric_limits<float>::infinity() : sum / static_cast<float>(count);
}

/// Where a world point falls on a sprite drawn at the node, mirrored as it is: (0, 0) is its bottom left corner and
/// (1, 1) its top right.
Vec2 ShareAt(const Node& node, const Sprite& sprite, Vec2 size, bool flipX, bool flipY, Vec2 world) {
    Vec2 local = node.WorldToLocal(world);
    local = {flipX ? -local.x : local.x, flipY ? -local.y : local.y};
    return local / size + sprite.pivot;
}

/// The texel of a sprite at a share of it, as ShareAt gives; clear outside the sprite.
Color TexelOf(const Sprite& sprite, Vec2 share) {
    const Bitmap& pixels = sprite.Pixels();
    const int x = static_cast<int>(std::floor(share.x * static_cast<float>(pixels.Width())));
    const int y = static_cast<int>(std::floor((1 - share.y) * static_cast<float>(pixels.Height())));
    if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height())
        return {0, 0, 0, 0};
    return pixels.At(x, y).ToColor();
}

/// The texel of the renderer's sprite that lies at the world point, tinted; clear outside the sprite.
Color TexelAt(const SpriteRenderer& renderer, Vec2 world) {
    const Color texel = TexelOf(*renderer.Sprite(), ShareAt(renderer.GetNode(), *renderer.Sprite(), renderer.Size(),
                                                            renderer.FlipX(), renderer.FlipY(), world));
    const Color tint = renderer.Color();
    return {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a};
}

/// Whether the masks let the renderer show at the world point: a mask acts where it is more than half opaque, on the
/// orders of its range.
bool ShowsAt(const SpriteRenderer& renderer, Vec2 world, const std::vector<Ref<SpriteMask>>& masks) {
    if (renderer.MaskInteraction() == MaskInteraction::None)
        return true;
    const int order = renderer.SortingOrder();
    const bool isMasked = std::ranges::any_of(masks, [&](const Ref<SpriteMask>& mask) {
        return mask->BackOrder() < order && order <= mask->FrontOrder() && mask->Sprite() &&
               TexelOf(*mask->Sprite(), ShareAt(mask->GetNode(), *mask->Sprite(), mask->Sprite()->size / PixelsPerUnit,
                                                false, false, world))
                       .a > 0.5f;
    });
    return isMasked == (renderer.MaskInteraction() == MaskInteraction::VisibleInsideMask);
}

/// The head as drawn now: its sprite, whatever of the screw is drawn over it, and then `above` (what covers it),
/// blended in order and as the masks let them show.
Look DrawnLook(const GameLogic::ScrewItem& screw, const std::vector<Ref<SpriteRenderer>>& above = {}) {
    const SpriteRenderer& head = *screw.ScrewImage();
    std::vector<Ref<SpriteRenderer>> over;
    for (const Ref<SpriteRenderer>& renderer : screw.GetNode().GetComponentsInChildren<SpriteRenderer>()) {
        if (renderer.Get() == &head || !renderer->IsActiveAndEnabled() || !renderer->Sprite())
            continue;
        if (renderer->SortingOrder() >= head.SortingOrder())
            over.push_back(renderer);
    }
    for (const Ref<SpriteRenderer>& renderer : above) {
        if (renderer->IsActiveAndEnabled() && renderer->Sprite() && renderer->SortingOrder() > head.SortingOrder())
            over.push_back(renderer);
    }
    std::ranges::stable_sort(over, {}, [](const Ref<SpriteRenderer>& renderer) { return renderer->SortingOrder(); });
    const auto plain = [](const SpriteRenderer& renderer) {
        const MaterialPtr material = renderer.Material();
        return !material || material->shading == Shading::Plain;
    };
    if (!plain(head) || !std::ranges::all_of(over, [&](const Ref<SpriteRenderer>& drawn) { return plain(*drawn); }))
        throw Error("a screw's head is drawn with a shading that this check cannot follow");
    // Only the masks that reach the head, such as the holes of a board over it, can hide what lies over it.
    const Rect bounds = head.Bounds();
    std::vector<Ref<SpriteMask>> masks = Scene::FindComponents<SpriteMask>();
    std::erase_if(masks, [&](const Ref<SpriteMask>& mask) {
        if (!mask->IsActiveAndEnabled() || !mask->Sprite())
            return true;
        const float reach = glm::length(mask->Sprite()->size) / PixelsPerUnit;
        return !Rect::FromCenter(mask->GetNode().Position(), Vec2(2 * reach)).Overlaps(bounds);
    });
    const Bitmap& pixels = head.Sprite()->Pixels();
    const Vec2 size = head.Size();
    Look look(static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()));
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const Vec2 share{(static_cast<float>(x) + 0.5f) / static_cast<float>(pixels.Width()),
                             1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(pixels.Height())};
            const Vec2 world = head.GetNode().LocalToWorld((share - head.Sprite()->pivot) * size);
            Color color = TexelAt(head, world);
            if (color.a < 0.5f)
                continue;
            for (const Ref<SpriteRenderer>& renderer : over) {
                if (!ShowsAt(*renderer, world, masks))
                    continue;
                const Color layer = TexelAt(*renderer, world);
                color = {glm::mix(color.r, layer.r, layer.a), glm::mix(color.g, layer.g, layer.a),
                         glm::mix(color.b, layer.b, layer.a), color.a};
            }
            look[static_cast<size_t>(y * pixels.Width() + x)] = ToLab(color);
        }
    }
    return look;
}

/// Each colour's head as a free screw shows it.
std::map<ColorIndex, Look> FreeLooks() {
    std::map<ColorIndex, Look> looks;
    for (int index = 1; index <= static_cast<int>(ColorIndex::DeepNavyBlue); ++index) {
        const SpritePtr sprite = Sprites::Find("atlas_screw_items", std::to_string(index));
        if (!sprite)
            continue;
        const Bitmap& pixels = sprite->Pixels();
        Look& look = looks[static_cast<ColorIndex>(index)];
        for (const Rgba texel : pixels.Pixels())
            look.push_back(texel.a >= 128 ? std::optional(ToLab(Rgba(texel.r, texel.g, texel.b).ToColor()))
                                          : std::nullopt);
    }
    return looks;
}

using CoverStates = std::map<const GameLogic::ScrewItem*, std::pair<Ref<GameLogic::ScrewItem>, bool>>;

/// Whether a board covers each screw in play.
CoverStates CoverOfScrews() {
    const Ref<GameLogic::LevelDirector> director = GameLogic::LevelDirector::Instance();
    if (!director)
        throw Error("no level is being played");
    CoverStates states;
    if (!director->CurrentLevel())
        return states;
    for (const Ref<GameLogic::ScrewLayer>& layer : director->CurrentLevel()->GetScrewLayers()) {
        if (!layer->IsWorkLayer())
            continue;
        for (const Ref<GameLogic::ScrewItem>& screw : layer->GetRemainScrews())
            states[screw.Get()] = {screw, director->IsCovered(*screw)};
    }
    return states;
}

/// What is drawn of the boards that cover the screw: each board of a higher layer that overlaps its outline, with
/// its holes and the screws in them.
std::vector<Ref<SpriteRenderer>> CoverOf(const GameLogic::ScrewItem& screw) {
    std::vector<Ref<SpriteRenderer>> drawn;
    for (const Ref<PolygonCollider>& board : GameLogic::InputController::BoardsAbove(screw.Layer()->LayerMask())) {
        if (!board->Overlaps(*screw.ClickShape()))
            continue;
        std::ranges::copy(board->GetNode().GetComponentsInChildren<SpriteRenderer>(), std::back_inserter(drawn));
        if (const Ref<GameLogic::BoardItem> item = board->GetNode().GetComponent<GameLogic::BoardItem>()) {
            for (const Ref<GameLogic::ScrewItem>& held : GameLogic::WorkingScrews(item->ScrewItems()))
                std::ranges::copy(held->GetNode().GetComponentsInChildren<SpriteRenderer>(), std::back_inserter(drawn));
        }
    }
    return drawn;
}

/// Why the boards over a covered head do not show that they cover it, or nothing when they do. `head` is the head as
/// drawn, `under` the same with the boards over it.
std::string UnseenCover(const Look& head, const Look& under) {
    int pixels = 0, tinted = 0, darker = 0, lighter = 0;
    for (size_t i = 0; i < std::min(head.size(), under.size()); ++i) {
        if (!head[i] || !under[i])
            continue;
        ++pixels;
        const float lightness = (*under[i])[0] - (*head[i])[0];
        darker += lightness <= -LeastEdgeLightness;
        lighter += lightness >= LeastEdgeLightness;
        tinted += Distance(*head[i], *under[i]) >= LeastCoveredDistance;
    }
    if (static_cast<float>(tinted) >= MostlyUnder * static_cast<float>(pixels) ||
        (darker >= LeastEdgePixels && lighter >= LeastEdgePixels))
        return "";
    return fmt::format("a board covers it with {} of its {} pixels unlike the head, {} darker and {} lighter", tinted,
                       pixels, darker, lighter);
}

/// How far from its centre a hole's cut may reach, in world units: its mask's sprite, at the least.
float HoleReach(const GameLogic::HoleItem& hole) {
    const Ref<SpriteMask> mask = hole.GetComponent<SpriteMask>();
    return mask && mask->Sprite() ? std::max(mask->Sprite()->size.x, mask->Sprite()->size.y) / 2 / PixelsPerUnit *
                                        hole.GetNode().WorldScale().x
                                  : 0;
}

/// An empty hole of a board in play: its screw has gone, and what lies under the board shows through it.
std::vector<Ref<GameLogic::HoleItem>> EmptyHoles() {
    std::vector<Ref<GameLogic::HoleItem>> holes;
    const Ref<GameLogic::LevelDirector> director = GameLogic::LevelDirector::Instance();
    if (!director || !director->CurrentLevel())
        return holes;
    GameLogic::ScrewList headsOver;
    for (const Ref<GameLogic::ScrewLayer>& layer : director->CurrentLevel()->GetScrewLayers()) {
        if (layer->IsWorkLayer())
            std::ranges::copy(layer->GetRemainScrews(), std::back_inserter(headsOver));
    }
    for (const Ref<GameLogic::ScrewLayer>& layer : director->CurrentLevel()->GetScrewLayers()) {
        if (!layer->IsWorkLayer())
            continue;
        for (const Ref<GameLogic::BoardItem>& board :
             layer->GetNode().GetComponentsInChildren<GameLogic::BoardItem>()) {
            for (const Ref<GameLogic::HoleItem>& hole : board->HoleItems()) {
                // Its own screw still in it, or any head or board drawn over it, hides what lies below.
                const Vec2 at = hole->GetNode().Position();
                const float reach = HoleReach(*hole);
                const bool isHidden =
                    std::ranges::any_of(headsOver,
                                        [&](const Ref<GameLogic::ScrewItem>& screw) {
                                            return screw->Layer()->LayerMask() >= layer->LayerMask() &&
                                                   glm::distance(screw->GetNode().Position(), at) <
                                                       reach + screw->ScrewImage()->Bounds().Width() / 2;
                                        }) ||
                    std::ranges::any_of(GameLogic::InputController::BoardsAbove(layer->LayerMask()),
                                        [&](const Ref<PolygonCollider>& above) { return above->Contains(at); });
                // Only a board in play below, or a screw, can pass for a head there.
                const bool showsPlay = std::ranges::any_of(
                    director->CurrentLevel()->GetScrewLayers(), [&](const Ref<GameLogic::ScrewLayer>& below) {
                        return below->IsWorkLayer() && below->LayerMask() < layer->LayerMask() &&
                               std::ranges::any_of(below->GetNode().GetComponentsInChildren<GameLogic::BoardItem>(),
                                                   [&](const Ref<GameLogic::BoardItem>& other) {
                                                       return other->Collider()->Contains(at);
                                                   });
                    });
                if (hole->GetNode().ActiveInHierarchy() && !isHidden && showsPlay)
                    holes.push_back(hole);
            }
        }
    }
    return holes;
}

/// The screen's pixels well inside a hole's cut, clear of its rim, by their places in the screen's picture.
std::vector<std::array<int, 2>> InsideOf(const GameLogic::HoleItem& hole, const Bitmap& screen) {
    std::vector<std::array<int, 2>> inside;
    const Ref<SpriteMask> mask = hole.GetComponent<SpriteMask>();
    const Ref<Camera> camera = GameLogic::LevelDirector::Instance()->ScrewCamera();
    if (!mask || !mask->Sprite() || !camera)
        return inside;
    const Vec2 centre = hole.GetNode().Position();
    const float toPixels = static_cast<float>(screen.Width()) / Screen::Width();
    const float reach = HoleReach(hole);
    const Vec2 low = camera->WorldToScreen(centre - Vec2(reach)) * toPixels,
               high = camera->WorldToScreen(centre + Vec2(reach)) * toPixels;
    for (int y = std::max(0, static_cast<int>(low.y)); y <= std::min(screen.Height() - 1, static_cast<int>(high.y));
         ++y) {
        for (int x = std::max(0, static_cast<int>(low.x)); x <= std::min(screen.Width() - 1, static_cast<int>(high.x));
             ++x) {
            const auto acts = [&](float dx, float dy) {
                return mask->ActsAt(camera->ScreenToWorld(
                    Vec2(static_cast<float>(x) + 0.5f + dx, static_cast<float>(y) + 0.5f + dy) / toPixels));
            };
            if (acts(0, 0) && acts(-HoleMargin, 0) && acts(HoleMargin, 0) && acts(0, -HoleMargin) &&
                acts(0, HoleMargin))
                inside.push_back({x, screen.Height() - 1 - y});
        }
    }
    return inside;
}

/// Why what shows through an empty hole looks as bright as what lies on top, or nothing when it is seen to lie below:
/// the hole's inside as the screen shows it, set beside the same with its board not drawn, must be at least
/// `LeastDepthDistance` unlike it on the mean, unless what lies there is greyed already. Cut clean open, a hole shows a
/// board below, its face, bright rim and dark outline in a ring, as a free head.
std::string UnseenDepth(Player& player, const GameLogic::HoleItem& hole, const Bitmap& screen) {
    const std::vector<std::array<int, 2>> inside = InsideOf(hole, screen);
    const Ref<Node> board = hole.GetNode().Parent();
    if (inside.empty() || !board)
        return "";
    std::vector<Ref<SpriteRenderer>> hidden;
    for (const Ref<SpriteRenderer>& renderer : board->GetComponentsInChildren<SpriteRenderer>()) {
        if (renderer->Enabled()) {
            renderer->SetEnabled(false);
            hidden.push_back(renderer);
        }
    }
    const Bitmap bare = player.Host().Capture();
    for (const Ref<SpriteRenderer>& renderer : hidden)
        renderer->SetEnabled(true);
    float sum = 0;
    for (const auto& [x, y] : inside)
        sum += Distance(ToLab(screen.At(x, y).ToColor()), ToLab(bare.At(x, y).ToColor()));
    const float mean = sum / static_cast<float>(inside.size());
    if (mean >= LeastDepthDistance)
        return "";
    // What is greyed already, such as a covered head or a board still to come, cannot pass for a free one.
    Lab bareMean{};
    for (const auto& [x, y] : inside) {
        const Lab lab = ToLab(bare.At(x, y).ToColor());
        for (size_t i = 0; i < lab.size(); ++i)
            bareMean[i] += lab[i] / static_cast<float>(inside.size());
    }
    if (std::hypot(bareMean[1], bareMean[2]) <= MostGreyedChroma && bareMean[0] <= MostGreyedLightness)
        return "";
    const Vec2 at = hole.GetNode().Position();
    return fmt::format("the empty hole at ({:.1f}, {:.1f}) of {} shows what lies under it only {:.1f} unlike it bare",
                       at.x, at.y, board->Name(), mean);
}

/// Judges the screws that were covered, or free, at both looks, by how their heads are drawn now. A board that covers
/// a screw with no more than the thin edge of a corner covers it all the same, and must be seen to.
void ExpectHonestScrews(Player& player) {
    player.WaitWhile([] { return CoverOfScrews().empty() ? "no screw is in play" : ""; });
    const CoverStates before = CoverOfScrews();
    player.Wait(ShadeSettles);
    const std::map<ColorIndex, Look> freeLooks = FreeLooks();
    int covered = 0, free = 0;
    std::vector<std::string> faults;
    for (const auto& [key, now] : CoverOfScrews()) {
        const auto& [screw, isCovered] = now;
        const auto was = before.find(key);
        if (was == before.end() || was->second.second != isCovered)
            continue;
        ++(isCovered ? covered : free);
        const Vec2 at = screw->GetNode().Position();
        const std::string name =
            fmt::format("the screw of colour {} at ({:.1f}, {:.1f}) in {}", static_cast<int>(screw->ColorIndex()), at.x,
                        at.y, screw->Layer()->GetNode().Name());
        const Look drawn = DrawnLook(*screw);
        if (isCovered) {
            const auto nearest =
                std::ranges::min_element(freeLooks, {}, [&](const auto& look) { return Distance(drawn, look.second); });
            if (nearest == freeLooks.end())
                throw Error("no colour has a screw's head to compare with");
            if (const float distance = Distance(drawn, nearest->second); distance < LeastCoveredDistance)
                faults.push_back(fmt::format("{} is covered but drawn only {:.1f} from a free screw of colour {}", name,
                                             distance, static_cast<int>(nearest->first)));
            if (const std::string unseen = UnseenCover(drawn, DrawnLook(*screw, CoverOf(*screw))); !unseen.empty())
                faults.push_back(fmt::format("{} is covered, but {}: its edge does not read", name, unseen));
        } else if (const auto own = freeLooks.find(screw->ColorIndex()); own == freeLooks.end()) {
            faults.push_back(name + " has no head of its colour");
        } else if (const float distance = Distance(drawn, own->second); distance > MostFreeDistance) {
            faults.push_back(fmt::format("{} is free but drawn {:.1f} from its bright look", name, distance));
        }
    }
    // What shows through the empty holes of the boards in play, as the screen shows it.
    const std::vector<Ref<GameLogic::HoleItem>> holes = EmptyHoles();
    const size_t holeCount = holes.size();
    if (!holes.empty()) {
        const Bitmap screen = player.Host().Capture();
        for (const Ref<GameLogic::HoleItem>& hole : holes) {
            if (std::string fault = UnseenDepth(player, *hole, screen); !fault.empty())
                faults.push_back(std::move(fault));
        }
    }
    if (!faults.empty())
        throw Error(
            "{} of {} screws and empty holes mislead (a covered one must be at least {} from every free look, and "
            "the edge over it hold lines {} darker and lighter on {} pixels each; an empty hole's inside must be at "
            "least {} unlike what lies under it): {}",
            faults.size(), covered + free + holeCount, LeastCoveredDistance, LeastEdgeLightness, LeastEdgePixels,
            LeastDepthDistance, fmt::join(faults, "; "));
    if (covered == 0 || free == 0)
        throw Error("the board shows {} covered and {} free screws at rest: that proves nothing", covered, free);
}

const Command commands[] = {
    {"watch orders",
     [](const Line&) {
         if (!*watch)
             watch->emplace();
     }},
    {"expect honest orders",
     [](const Line& line) {
         if (!*watch)
             throw Error("nothing watches the orders: begin with `watch orders`");
         if (const std::vector<std::string> faults = (*watch)->TakeFaults(); !faults.empty())
             throw Error("an order misled: {}", fmt::join(faults, "; "));
         const int least = line.Has(0) ? line.Word<int>(0) : 1;
         if ((*watch)->FullOrdersSeen() < least)
             throw Error("only {} orders were seen full, not {}", (*watch)->FullOrdersSeen(), least);
     }},
    {"expect honest screws", [](const Line& line) { ExpectHonestScrews(line.player); }},
};

} // namespace
} // namespace Playtest

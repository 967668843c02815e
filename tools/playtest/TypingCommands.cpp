// Commands that watch the typed texts of the stories: a letter, once it shows, stays where it is while the rest of its
// line types and after the line has ended.

#include "playtest/Script.h"

#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Text.h"

#include <map>

namespace Playtest {
namespace {

/// Design units that a letter may shift by rounding alone.
constexpr float Slack = 0.5f;

/// Looks at every typed text at the end of each frame, from the `watch typing` that made it until the run ends.
class TypingWatch : public Object {
public:
    TypingWatch() { Engine::On(Phase::EndOfFrame).Connect(this, &TypingWatch::Look); }

    /// What moved, once for each line of each text.
    std::vector<std::string> TakeMoves() { return std::exchange(_moves, {}); }

private:
    struct Seen {
        std::string text;
        /// Where each quad of the mesh first showed, in the node's space.
        std::vector<std::optional<Vec2>> places;
        bool reported = false;
    };

    void Look() {
        for (const Ref<GameLogic::CommonStoryText>& typewriter : Scene::FindComponents<GameLogic::CommonStoryText>()) {
            const Ref<Text> text = typewriter->GetComponent<Text>();
            if (!typewriter->IsActiveAndEnabled() || !text)
                continue;
            Seen& seen = _seen[typewriter->GetNode().Path()];
            if (seen.text != text->GetText())
                seen = {.text = text->GetText()};
            const std::vector<Vertex>& vertices = text->CurrentMesh().vertices;
            seen.places.resize(vertices.size() / 4);
            for (std::size_t quad = 0; quad < seen.places.size(); ++quad) {
                const Vertex& corner = vertices[quad * 4];
                if (corner.color.a == 0)
                    continue;
                std::optional<Vec2>& place = seen.places[quad];
                if (!place)
                    place = corner.position;
                else if (glm::distance(*place, corner.position) > Slack && !std::exchange(seen.reported, true))
                    _moves.push_back(
                        fmt::format("in {} \"{}\" letter {} moved from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})",
                                    typewriter->GetNode().Path(), seen.text, quad, place->x, place->y,
                                    corner.position.x, corner.position.y));
            }
        }
    }

    std::map<std::string, Seen> _seen;
    std::vector<std::string> _moves;
};

PerRun<std::optional<TypingWatch>> watch;

const Command commands[] = {
    {"watch typing",
     [](const Line&) {
         if (!*watch)
             watch->emplace();
     }},
    {"expect steady typing",
     [](const Line&) {
         if (!*watch)
             throw Error("nothing watches the typing: begin with `watch typing`");
         if (const std::vector<std::string> moves = (*watch)->TakeMoves(); !moves.empty())
             throw Error("a typed letter moved: {}", fmt::join(moves, "; "));
     }},
};

} // namespace
} // namespace Playtest

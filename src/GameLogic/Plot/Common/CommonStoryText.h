#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Ui/Graphic.h"

namespace Platform {
class Text;
}

namespace GameLogic {

/// A typewriter on a text: every glyph starts hidden and is shown in steps, then the end action runs, once. Only the
/// alphas of the text's mesh change while it types; the text is never set again.
///
/// An empty text (or one of blanks) is complete at once: its end action runs in the next frame.
class CommonStoryText : public MeshEffect {
public:
    static constexpr float DefaultInterval = 0.02f;

    /// Ignored while another text types, unless the caller stops that first. Drops a completion still due.
    void PlayTextAnim(const std::string& contents, float updateInterval, std::function<void()> endAction, int step);
    /// About `duration` seconds for the whole text, at most 30 steps a second.
    void PlayTextAnimInDuration(const std::string& contents, float duration, std::function<void()> endAction);
    /// Shows the rest at once; the end action follows as after a normal finish. Nothing before the first pass.
    void ShowText();
    /// Shows the whole text, without the end action.
    void StopAnim();
    /// The same, and the effect is switched off.
    void FallbackAnim();

    /// Armed or typing.
    bool IsTyping() const { return _state != State::Idle; }
    /// The characters made visible so far, and in the mesh.
    int AlphaIndex() const { return _alphaIndex; }
    int CharLen() const { return _charLen; }

    void ModifyMesh(Mesh& mesh) override;

    /// The step and interval that make a text of `length` characters take about `duration` seconds.
    static std::pair<int, float> StepForDuration(int length, float duration);

private:
    enum class State { Idle, Armed, Typing };

    void Update() override;
    void Grow();
    Ref<Platform::Text> TextWidget() const;

    State _state = State::Idle;
    int _textIndex = 0;
    int _alphaIndex = 0;
    int _charLen = 0;
    std::vector<float> _arrVertex;
    bool _hasArray = false;
    double _charTime = 0;
    bool _aniComplete = false;
    float _textUpdateInterval = DefaultInterval;
    int _step = 1;
    std::function<void()> _endAction;
};

/// Code points, which is what a reader counts as characters.
int CharacterCount(std::string_view text);

} // namespace GameLogic

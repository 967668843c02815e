#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Text;
}

namespace GameLogic {

/// The lesson of a newly unlocked tool: it shades the level and shows a hint until the tool's button is pressed.
class ScrewLevelGuide : public Component {
public:
    /// Hides it, for a new attempt.
    void Init() { ShowGuideMask(false); }
    /// Without a text key it only shades.
    void ShowGuideMask(bool isShow, const std::string& lanKey = {});
    /// Teaches the first of the goods of this `DRLevelAdvance` row, if that is a tool with a button.
    void TryGuideTool(int advanceId);
    /// A tap that the shade takes makes the finger on the tool jab at it: not here, there.
    void Beckon();

    /// Fields: contentRect, guideTxt; method Beckon.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    Ref<Node> _contentRect;
    Ref<Text> _guideTxt;
};

} // namespace GameLogic

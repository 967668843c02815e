#pragma once

// Starting points to copy from, and aids for trying things out. The game itself uses none of them.

#include "GameLogic/Framework/Forms/UGuiForm.h"

namespace GameLogic {

struct Hello {
    void Run() {}
};

/// A form that listens to a game event and to a route while it is open.
class TestUIForm : public UGuiForm {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickOpenTestUIForm2Btn() {}
};

/// A form that switches the language, without saving the choice.
class TestUIForm2 : public UGuiForm {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnChangeLanguage_EN() { ChangeLanguage("English"); }
    void OnChangeLanguage_CN() { ChangeLanguage("ChineseTraditional"); }
    void OnClickCloseBtn() { Close(true); }
    void OnClickRefreshBtn() {}
    static void ChangeLanguage(std::string_view language);
};

/// Plays a character's states on the first animator at or below its node.
class PlayerTest : public Component {
public:
    void PlayIdle() { Play("idle"); }
    void PlayAttack() { Play("attack"); }
    void PlayAttackSkill() { Play("attack_skill"); }
    void PlayDead() { Play("dead"); }
    void PlayHurt() { Play("hurt"); }
    void PlayProvocation() { Play("provocation"); }
    void PlayShow() { Play("show"); }
    void PlayVictory() { Play("victory"); }
    void PlayWalk() { Play("walk"); }
    void PlaySad() { Play("sad"); }

private:
    void Play(std::string_view state);
};

/// The room that an editor leaves to the right of a group of fields.
struct GroupsRightPaddingAttribute {
    float Padding = 0;
};

} // namespace GameLogic

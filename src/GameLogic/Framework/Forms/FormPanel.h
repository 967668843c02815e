#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Framework/UIForm.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

/// A panel that a form passes its own life cycle on to. Home's panels are such, and the level's top bar borrows one.
class FormPanel : public Component {
public:
    virtual void OnInit(const UserData& userData) {}
    virtual void OnOpen(const UserData& userData) {}
    virtual void OnClose(bool isShutdown, const UserData& userData) {}
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}
    virtual void SetUIOrder(int order) {}
};

} // namespace GameLogic

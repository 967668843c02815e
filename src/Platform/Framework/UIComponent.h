#pragma once

#include "Platform/Framework/UIForm.h"
#include "Platform/Render/WarmUp.h"

#include <deque>
#include <map>

namespace Platform {

class Camera;

/// A form type with what it is, or is to be, opened with.
struct SingleUIInfo {
    int uiType = 0;
    UserData userData;
};

/// The form manager. A form is an instance of the template that its asset name names, called "Name(Clone)" and
/// stretched over its group. The groups are the `UIGroup`s under the instance root.
class UIComponent : public Component {
public:
    /// An opening was cancelled or its form failed to load, so no close will follow.
    Signal<> openAbandoned;

    /// The node that covers the screen and carries the root canvas.
    Node& InstanceRoot() const { return *_instanceRoot; }
    Ref<Camera> UICamera() const { return _uiCamera; }

    Ref<UIGroup> GetUIGroup(std::string_view name) const;

    /// Returns the serial id of the opening; the form opens in a later frame, after those asked for earlier or with a
    /// higher priority. One that the game asks for by itself waits while a tap is on its way, and then opens after what
    /// that tap asks for, so that the release clicks what the finger pressed; it waits as well while a tap that did
    /// nothing nods (`TapNod`), so that the player sees the nod whole. Throws for an unknown group.
    int OpenUIForm(std::string assetName, std::string_view groupName, int priority = 0, bool pauseCoveredUIForm = false,
                   UserData userData = {}, int uiType = 0);

    /// A form of a group that waits for its sprites is drawn at the latest so many frames after it opened.
    static constexpr std::int64_t MostWithheldFrames = 6;

    /// For a form that the player may soon ask for, in a frame with time to spare: builds its template now and keeps it
    /// out of sight with the closed forms, so that its opening only initialises and opens it. Nothing is done while a
    /// form of the template is kept, open or loading. Throws for an unknown group.
    void BuildAhead(std::string assetName, std::string_view groupName);

    /// Closes an open form, or cancels a loading one. Throws for any other serial id.
    void CloseUIForm(int serialId, const UserData& userData = {});
    void CloseUIForm(const UIForm& form, const UserData& userData = {}) { CloseUIForm(form.serialId, userData); }

    /// Cancels the opening if the form is still loading.
    bool TryRemoveLoadingUIForm(int serialId);
    /// Cancels the openings that came by themselves and wait for a tap on its way or its nod, but for those of the
    /// types that `keep` names, which open once the tap has landed as ever: for a tap that leaves the screen that they
    /// came for.
    void RemoveFormsHeldForTap(const std::function<bool(int uiType)>& keep = {});

    /// Brings an open form to the top of its group.
    void RefocusUIForm(int serialId, const UserData& userData = {});

    /// Empty unless the form is open.
    Ref<UIFormLogic> GetUIForm(int serialId) const;
    bool HasUIForm(int serialId) const { return static_cast<bool>(GetUIForm(serialId)); }
    bool HasUIForm(std::string_view assetName) const;
    bool IsLoadingUIForm(std::string_view assetName) const;

    /// Group by group, each from its top form down.
    std::vector<Ref<UIFormLogic>> GetAllLoadedUIForms() const;
    std::vector<int> GetAllLoadingUIFormSerialIds() const;

    /// One entry for each type of which a form is open or loading, with the data of the first of them.
    const std::vector<SingleUIInfo>& ShowedUIInfo() const { return _showedUIInfo; }
    const SingleUIInfo* GetUIInfo(int uiType) const;
    bool IsExist(int uiType) const { return GetUIInfo(uiType) != nullptr; }
    int FormCountExcept(const std::vector<int>& uiTypes) const;

    /// The forms that wait for their turn, the next one first. The game fills and serves it.
    std::deque<SingleUIInfo>& CacheUIInfo() { return _cacheUIInfo; }
    const SingleUIInfo* GetUIInfoFromCache(int uiType) const;

    /// Fields: instanceRoot, uiCamera.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    struct Loading {
        UIForm form;
        UserData userData;
        int priority;
        std::int64_t askedInFrame;
        /// It came by itself while a tap was on its way or nodding, and waits until the tap has landed and stopped.
        bool heldForTap = false;
        /// What its asking began to decode, for a group that waits for its sprites.
        WarmUp::SoonDecoded asked;
    };

    /// An open form that is not drawn until what it shows is in place, and the frame that it opened in.
    struct Withheld {
        int serialId;
        WarmUp::SoonDecoded shown;
        std::int64_t since;
    };

    void Update() override;
    /// Holds what comes by itself while a tap is on its way or nods; lets it go behind what the tap asked for once it
    /// lands and its nod has ended.
    void HoldForTap();
    /// Whether something that came by itself waits for a tap to land, for which a press only nods.
    bool IsHoldingForTap() const;
    void Queue(Loading request);
    /// Once the frame has set up what it shows, before it is drawn: lets the forms withheld for their sprites be drawn
    /// once those are in place, or once they have waited long enough.
    void ShowWhatIsInPlace();
    void Open(Loading request);
    Ref<UIFormLogic> Instantiate(const UIForm& form);
    Ref<UIFormLogic> RequireOpen(int serialId) const;
    void Close(UIFormLogic& logic, bool isShutdown, const UserData& userData);
    void Shutdown();
    void AddUIInfo(int uiType, const UserData& userData);
    /// Keeps the entry while another form of the type is open or loading.
    void RemoveUIInfo(int uiType);

    Ref<Node> _instanceRoot;
    Ref<Camera> _uiCamera;

    std::vector<Ref<UIGroup>> _groups;
    int _lastSerialId = 0;
    std::vector<Loading> _loading;
    std::vector<Withheld> _withheld;
    std::vector<Ref<UIFormLogic>> _closed;
    std::multimap<std::string, Ref<UIFormLogic>> _pool;
    std::vector<SingleUIInfo> _showedUIInfo;
    std::deque<SingleUIInfo> _cacheUIInfo;
};

} // namespace Platform

#pragma once

#include "GameLogic/Dressing/Beauty/BeautyConfig.h"
#include "GameLogic/Dressing/DressUp/UIDressBase.h"
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"

namespace GameLogic {

class HumanAccMount;
class HumanRender;
class HumanRenderMgr;
class NailArtDialog;

/// An accessory of the list.
class UIHumanDressAccItem : public UIDressItem {
public:
    void SetRow(const DRHumanAcc* row) { _data = row; }
    void SetAccessoryType(EHumanAccessoryType type) { accessoryType = type; }
    EHumanAccessoryType GetAccessoryType() const { return accessoryType; }
    const DRHumanAcc* GetAccessoryConfig() const { return _data; }
    const DRHumanAcc* Data() const { return _data; }

    int Id() const override { return _data ? _data->Id : 0; }
    int Cost() const override { return _data ? _data->Cost : 0; }
    bool IsCanUse() const override;
    SpritePtr GetIconSprite() const override;

    EHumanAccessoryType accessoryType{};

protected:
    bool HasData() const override { return _data != nullptr; }

private:
    const DRHumanAcc* _data = nullptr;
};

/// A type's marker: it follows the type's accessory mount on the character.
class UIHumanDressEditItem : public UIDressEditItem {
public:
    /// Without a mount the marker stays where the template puts it.
    void SetDataProvider(EHumanAccessoryType accessoryType, Ref<HumanAccMount> accMount,
                         std::function<void(EHumanAccessoryType)> onClick);
    EHumanAccessoryType AccessoryType() const { return static_cast<EHumanAccessoryType>(Type()); }
};

/// Form 413: the character standing in the scene behind it, dressed for a task or re-dressed in what the chapter's
/// finished choices offered.
class UIHumanDress : public UIDressBase {
public:
    void RefreshAccessoryEditUI() { RefreshEditUI(); }
    void RefreshViewAccessory(const std::vector<const DRHumanAcc*>& accList, EHumanAccessoryType accessoryType);
    void OnAccessoryEditClickHandler(EHumanAccessoryType accessoryType);

    /// Fields: those of the base, and nailArtDialog.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

    DressFormData ReadData(const UserData& userData) const override;
    void ResetScene() override;
    void RefreshEditUI() override;
    void EnterTaskMode(int taskId) override;
    void TryOn(const UIDressItem& item) override;
    int SavedOf(const UIDressItem& item) const override;
    void RemoveTryAccessory(const UIDressItem& tried, int savedId, std::function<void()> done) override;
    UIBuyAccessoryData BuyData(const UIDressItem& item, std::function<void(bool)> onObtained) const override;
    void SendBuy(int accId, BuyNumType buyType) override;
    bool HandOver(const UIDressItem& item, std::function<void()> apply) override;
    void PutOn(const UIDressItem& item, std::function<void()> done) override;
    void Save(const UIDressItem& item) override;
    void PlayEndEffect(std::function<void()> done) override;
    bool UseBaseView() override;
    void LetIdle() override;

private:
    void BeginAction(const DRDressTask& task);
    void TaskModeTryPlayBigAnimation(const DRDressTask& task);
    void TaskModeBeginSelect(const DRDressTask& task);
    /// The chapter whose choices are re-dressed.
    int Chapter() const;
    /// The character of the list: the current one, or the story chapter's.
    int ListHumanId() const;
    Ref<GameLogic::HumanRender> Render() const;
    /// Nails are chosen on the hand of the nail-art panel, with the character out of the way.
    void ShowNails(const UIDressItem& item);
    void HideNails();

    /// The panel on which nails are chosen.
    Ref<NailArtDialog> nailArtDialog;
    /// What the panel shows of the picked set.
    BeautyAccessoryConfig _nails;
};

} // namespace GameLogic

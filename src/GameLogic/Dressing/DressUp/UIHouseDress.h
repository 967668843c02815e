#pragma once

#include "GameLogic/Dressing/DressUp/UIDressBase.h"
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"

namespace GameLogic {

class FurnitureSlot;
class HouseRender;

/// A furniture of the list.
class UIHouseDressAccItem : public UIDressItem {
public:
    void SetRow(const DRDressFurniture* row) {
        _data = row;
        if (row)
            accessoryType = row->FurnitureType;
    }
    EFurnitureType GetAccessoryType() const { return accessoryType; }
    const DRDressFurniture* GetAccessoryConfig() const { return _data; }
    const DRDressFurniture* Data() const { return _data; }

    int Id() const override { return _data ? _data->Id : 0; }
    int Cost() const override { return _data ? _data->Cost : 0; }
    bool IsCanUse() const override;
    SpritePtr GetIconSprite() const override;

    EFurnitureType accessoryType{};

protected:
    bool HasData() const override { return _data && _data->HouseId >= 1; }

private:
    const DRDressFurniture* _data = nullptr;
};

/// A furniture type's marker: it stands over its slot, or over the point given to it in the slot's place.
class UIHouseDressEditItem : public UIDressEditItem {
public:
    void SetDataProvider(Ref<FurnitureSlot> slot, std::function<void(EFurnitureType)> onClick,
                         Ref<Node> followPoint = {});
    EFurnitureType AccessoryType() const { return static_cast<EFurnitureType>(Type()); }

protected:
    void OnDestroy() override;

private:
    Ref<FurnitureSlot> _slotPoint;
};

/// Form 411: the house in the scene behind it, furnished for a task or re-furnished with what the chapter's finished
/// choices offered. The character stays out of the way while it is open.
class UIHouseDress : public UIDressBase {
public:
    void EnterEditMode() { RefreshEditUI(); }
    void RefreshViewAccessory(const std::vector<const DRDressFurniture*>& list);
    void OnClickEditItem(EFurnitureType furnitureType);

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
    void PutOn(const UIDressItem& item, std::function<void()> done) override;
    void Save(const UIDressItem& item) override;
    void PlayEndEffect(std::function<void()> done) override { done(); }
    bool UseBaseView() override { return false; }

private:
    void BeginClean(const DRDressTask& task);
    int Chapter() const;
    int ListHouseId() const;
    Ref<GameLogic::HouseRender> Render() const;
};

} // namespace GameLogic

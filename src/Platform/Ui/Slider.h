#pragma once

#include "Platform/Scene/Component.h"
#include "Platform/Ui/EventSystem.h"

namespace Platform {

/// A value shown by how far the fill reaches across its parent, and by where the handle stands in its parent. One that
/// is not interactable is a progress bar.
class Slider : public Component, public IPointerPressHandler, public IDragHandler {
public:
    Platform::Event<float> onValueChanged;

    float Value() const { return _value; }
    /// Clamps to the range.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const { return InverseLerp(_minValue, _maxValue, _value); }

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float min, float max);

    void SetInteractable(bool on) { _interactable = on; }

    /// Fields: value, minValue, maxValue, wholeNumbers, vertical, fillRect, handleRect, interactable, onValueChanged.
    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
    bool WantsDrag(Vec2) const override { return _interactable; }
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnAwake() override { Set(_value, false); }

private:
    void Set(float value, bool notify);

    float _value = 0;
    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    bool _vertical = false;
    bool _interactable = true;
    Ref<Node> _fillRect;
    Ref<Node> _handleRect;
};

} // namespace Platform

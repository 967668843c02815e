/*
 * Types a text by hiding the vertices of its glyphs and revealing them in steps. PlayTextAnim sets
 * the words, resets the counters and asks for a mesh pass; that pass, ModifyMesh, counts the
 * glyphs and moves the state from armed to typing. Update then reveals glyphs at each interval and
 * asks for another pass. The pass that finds all of them revealed goes idle and leaves a flag, on
 * which Update runs the end action.
 */
#include "GameLogic/Plot/Common/CommonStoryText.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Core/Time.h"
#include "Platform/Ui/Text.h"

#include <cmath>

namespace GameLogic {
namespace {

constexpr int VerticesPerQuad = 4;
/// The shortest step of a text that is typed in a given time.
constexpr float ShortestStep = 1.0f / 30;

} // namespace

int CharacterCount(std::string_view text) {
    // Skips UTF-8 continuation bytes, those of the form 10xxxxxx, so a letter stored in two bytes
    // counts once.
    return static_cast<int>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Ref<Text> CommonStoryText::TextWidget() const {
    return GetComponent<Text>();
}

void CommonStoryText::PlayTextAnim(const std::string& contents, float updateInterval, std::function<void()> endAction,
                                   int step) {
    if (_state != State::Idle)
        return;
    const Ref<Text> text = TextWidget();
    if (!text) {
        Log::Error("CommonStoryText on {} has no text to type", GetNode().Path());
        return;
    }
    text->SetText(contents);
    _alphaIndex = _textIndex = 0;
    _arrVertex.clear();
    _hasArray = false;
    _step = std::max(1, step);
    _textUpdateInterval = updateInterval;
    _endAction = std::move(endAction);
    // The interval is measured from here, so the first glyphs appear after one interval and not at
    // once.
    _charTime = Time::Now();
    if (Trim(contents).empty()) {
        // Nothing to reveal: complete now, so that whoever waits for the end goes on.
        _state = State::Idle;
        _aniComplete = true;
        return;
    }
    _aniComplete = false;
    _state = State::Armed;
    SetVerticesDirty();
}

std::pair<int, float> CommonStoryText::StepForDuration(int length, float duration) {
    if (length <= 0 || duration <= 0)
        return {1, 0};
    // Finds the smallest step whose interval is no shorter than 1/30 s. For 100 characters in 1 s
    // each has 0.01 s; a step of 3 gives 0.03 s, which is too short, so the result is 4 characters
    // every 0.04 s, or 25 steps.
    const float perCharacter = duration / static_cast<float>(length);
    int step = 1;
    while (static_cast<float>(step) * perCharacter < ShortestStep)
        ++step;
    return {step, static_cast<float>(step) * perCharacter};
}

void CommonStoryText::PlayTextAnimInDuration(const std::string& contents, float duration,
                                             std::function<void()> endAction) {
    const auto [step, interval] = StepForDuration(CharacterCount(contents), duration);
    PlayTextAnim(contents, interval, std::move(endAction), step);
}

void CommonStoryText::ShowText() {
    if (!_hasArray)
        return;
    // With the counter at the end, the next mesh pass finishes the text just as it does after
    // normal typing.
    _alphaIndex = _textIndex = _charLen;
    std::ranges::fill(_arrVertex, 1.0f);
    SetVerticesDirty();
}

void CommonStoryText::StopAnim() {
    _state = State::Idle;
    SetVerticesDirty();
}

void CommonStoryText::FallbackAnim() {
    _state = State::Idle;
    SetEnabled(false);
}

void CommonStoryText::Grow() {
    // Only ever lengthens the array, and new entries start at 0, which means hidden; glyphs
    // already revealed stay so if the mesh gets longer.
    if (static_cast<int>(_arrVertex.size()) < _charLen)
        _arrVertex.resize(_charLen, 0.0f);
    _hasArray = true;
}

void CommonStoryText::ModifyMesh(Mesh& mesh) {
    if (_state == State::Idle)
        return;
    // The length comes from the mesh at four vertices a glyph, not from the string, and is taken
    // anew in each pass.
    _charLen = static_cast<int>(mesh.vertices.size()) / VerticesPerQuad;
    _state = State::Typing;
    Grow();
    // A shown glyph keeps the alpha that the text gave it.
    const int length = static_cast<int>(_arrVertex.size());
    for (int c = 0; c < _charLen; ++c) {
        if (length > 0 && _arrVertex[std::min(c, length - 1)] > 0)
            continue;
        for (int v = 0; v < VerticesPerQuad; ++v)
            mesh.vertices[c * VerticesPerQuad + v].color.a = 0;
    }
    if (_alphaIndex >= _charLen) {
        _state = State::Idle;
        _aniComplete = true;
    }
}

void CommonStoryText::Update() {
    if (_state == State::Typing) {
        Grow();
        const double now = Time::Now();
        // At most one step a frame, and lost time is not made up. At 60 frames a second an
        // interval of 0.02 s is passed on every second frame, about 30 steps a second.
        if (_textIndex < _charLen && now - _charTime > _textUpdateInterval) {
            _charTime = now;
            _textIndex += _step;
            // The index may overshoot, so the end is clamped: 10 glyphs at a step of 4 go to 4, 8
            // and then 12, cut to 10.
            for (const int end = std::min(_charLen, _textIndex); _alphaIndex < end; ++_alphaIndex)
                _arrVertex[_alphaIndex] = 1;
            SetVerticesDirty();
        }
    }
    // The flag is cleared and the action copied before the call, because the action may start
    // another text, which replaces the stored action and may set the flag again.
    if (std::exchange(_aniComplete, false)) {
        if (const auto action = _endAction)
            action();
    }
}

REGISTER_COMPONENT(CommonStoryText);

} // namespace GameLogic

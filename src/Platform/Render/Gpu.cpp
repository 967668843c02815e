/*
 * Draws the batches of draw lists with OpenGL ES into a letterboxed part of the window or into a
 * picture that can be read back. A frame starts with `BeginWindow` or `BeginPicture`, which set
 * the target area that later steps measure against; `FindCover` may then look for an opaque
 * picture that hides what lies under it, and `Draw` uploads a view and goes through its calls.
 * Each call picks a shader by its features, splits its triangles into runs by picture level, sets
 * mask, blending and scissor, and draws. Alongside, the combinations of driver state drawn in are
 * noted, so that `DrawInState` can have the driver prepare them ahead of need. What the steps
 * share, from the GL names to the current call's runs, is in `Gpu::State`.
 */
#include "Platform/Render/Gpu.h"

#include "Platform/Core/Error.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Render/GpuTexturesParts.h"
#include "Platform/Text/GlyphAtlas.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <span>

namespace Platform {

namespace {

// Positions come in the list's pixels, counted from the bottom left: with a `pixelSize` of 800 by
// 600, the point (400, 300) becomes (0, 0), the middle of the target. `rowScale` is the share of
// the stored rows that the picture takes, so v = 1, its top, reads row 0 and v = 0 reads
// `rowScale`.
constexpr const char* VertexSource = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texturePoint;
layout(location = 2) in vec4 tint;
layout(location = 3) in vec2 glyphEdge;
uniform vec2 pixelSize;
uniform float rowScale;
out vec2 pixel;
out vec2 uv;
out vec4 color;
out vec2 edge;

void main() {
    pixel = position;
    uv = vec2(texturePoint.x, (1.0 - texturePoint.y) * rowScale); // textures are stored top row first
    color = tint;
    edge = glyphEdge;
    gl_Position = vec4(position / pixelSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each feature is compiled in only for the draw calls that need it: without a graphics card, every instruction here
// costs frame time.
constexpr const char* FragmentSource = R"(
precision highp float;
uniform sampler2D picture;
uniform sampler2D shapePicture;
uniform vec4 shadingValues;
uniform vec4 glowColor;
uniform vec4 clipBox;
uniform vec2 clipSharpness;
uniform mat3x2 toShape;
uniform vec4 shapeBorder;
uniform vec4 shapeOuter;
uniform vec4 shapeInner;
uniform float shapeInverted;
uniform float shapeRowScale;
uniform vec2 fieldSize;
in vec2 pixel;
in vec2 uv;
in vec4 color;
in vec2 edge;
out vec4 result;

void main() {
#if GLYPHS
    float depth = texture(picture, uv).r * FIELD_RANGE - FIELD_SPREAD + edge.x;
    float texelsPerPixel = length(vec4(dFdx(uv), dFdy(uv)) * fieldSize.xyxy) * 0.7071;
    result = color * clamp(depth / (texelsPerPixel + edge.y + 0.001) + 0.5, 0.0, 1.0);
#elif GLOW
    const int Taps = 32;
    float cover = 0.0;
    for (int i = 0; i < Taps; ++i) {
        float turn = float(i) * 2.39996; // the golden angle spreads the taps evenly over a disc
        vec2 step = vec2(cos(turn), sin(turn)) * sqrt((float(i) + 0.5) / float(Taps)) * shadingValues.x;
        vec3 tap = textureLod(picture, uv + step / vec2(textureSize(picture, 0)), 2.0).rgb;
        cover += min(4.0 * max(tap.r, max(tap.g, tap.b)), 1.0);
    }
    result = vec4(glowColor.rgb, 1.0) * glowColor.a * min(4.0 * shadingValues.y * cover / float(Taps), 1.0) * color;
#elif UNTEXTURED
    result = color; // a white texel would change nothing, and its sampling is most of a pixel's cost
#else
    result = texture(picture, uv, LEVEL_BIAS) * color;
#endif

#if ADJUST
    vec3 adjusted = mix(vec3(dot(result.rgb, vec3(0.299, 0.587, 0.114))), result.rgb, shadingValues.x);
    adjusted = mix(vec3(0.5 * result.a), adjusted, shadingValues.y) * shadingValues.z;
    result.rgb = max(adjusted, 0.0);
#endif
#if SOFT_CLIP
    vec2 inside = clamp(min(pixel - clipBox.xy, clipBox.zw - pixel) * clipSharpness, 0.0, 1.0);
    result *= inside.x * inside.y;
#endif
#if SHAPE_CLIP
    vec2 at = toShape * vec3(pixel, 1.0);
    vec2 middle = 1.0 - shapeBorder.xy - shapeBorder.zw;
    vec2 shapeUv = shapeOuter.xy
        + (shapeInner.xy - shapeOuter.xy) * clamp(at / max(shapeBorder.xy, 1e-5), 0.0, 1.0)
        + (shapeInner.zw - shapeInner.xy) * clamp((at - shapeBorder.xy) / max(middle, 1e-5), 0.0, 1.0)
        + (shapeOuter.zw - shapeInner.zw) * clamp((at - 1.0 + shapeBorder.zw) / max(shapeBorder.zw, 1e-5), 0.0, 1.0);
    float shape = textureLod(shapePicture, vec2(shapeUv.x, (1.0 - shapeUv.y) * shapeRowScale), 0.0).a;
    result *= abs(shapeInverted - (at == clamp(at, 0.0, 1.0) ? shape : 0.0));
#endif
#if MASK
    if (result.a <= 0.5)
        discard;
#endif
}
)";

// Stays on the larger level down to a scale of 0.44, where bilinear filtering is still clean and much crisper.
constexpr float LevelBias = -0.7f;
// A pixel takes the nearest level to the logarithm of the texels that it spans, plus the bias. Drivers may count the
// texels along the axes rather than the diagonals, and take the logarithm roughly, up to 0.09 low; a triangle whose
// pixels lie this far more from where the level changes, whichever they do, takes that level in every pixel.
constexpr float LevelMargin = 0.05f, RoughLogarithm = 0.09f;
// Triangles that one level serves get a draw of their own only when they cover so many pixels: each draw costs the
// driver a change of state.
constexpr float LeastPixelsOfARun = 4096;

using enum DriverState::Feature;

// The bits choose the shader variant, and serve as the key of `programs` and as
// `DriverState::program`. Zero means a plain textured call, which `OpaqueBoxOf` and
// `ApplyBlending` rely on to know that the picture's own alpha reaches the target. A glow without
// a texture isn't `Untextured`, since its shader still samples; it gets the white texture.
unsigned FeaturesOf(const DrawCall& call) {
    const DrawState& state = call.state;
    const auto when = [](bool condition, DriverState::Feature feature) { return condition ? feature : 0u; };
    return when(state.texture && state.texture->Content() == Texture::Kind::Glyphs, Glyphs) |
           when(state.shading == Shading::Glow, Glow) | when(state.shading == Shading::Adjust, Adjust) |
           when(state.softness[0] > 0 || state.softness[1] > 0, SoftClip) | when(state.shape.has_value(), ShapeClip) |
           when(call.role != DrawCall::Role::Paint, Mask) |
           when(!state.texture && state.shading != Shading::Glow, Untextured);
}

// Leaves the new program in use. Each feature is defined as its masked bit, not as 1, which `#if`
// takes just as well, as anything but zero counts as true.
GLuint BuildProgram(unsigned features) {
    const std::string header =
        fmt::format("#version 300 es\n#define GLYPHS {}\n#define GLOW {}\n#define ADJUST {}\n#define SOFT_CLIP {}\n"
                    "#define SHAPE_CLIP {}\n#define MASK {}\n#define UNTEXTURED {}\n"
                    "#define FIELD_SPREAD {}.0\n#define FIELD_RANGE {}.0\n#define LEVEL_BIAS {:.2f}\n",
                    features & Glyphs, features & Glow, features & Adjust, features & SoftClip, features & ShapeClip,
                    features & Mask, features & Untextured, GlyphAtlas::Spread, GlyphAtlas::Range, LevelBias);

    const GLuint program = glCreateProgram();
    // Compile logs are gathered rather than acted upon: a stage that didn't compile makes the link
    // fail, and only then are they reported. Warnings of a program that links are dropped.
    std::string complaints;
    std::array<char, 512> log{};
    for (const auto& [stage, source] :
         {std::pair{GL_VERTEX_SHADER, VertexSource}, {GL_FRAGMENT_SHADER, FragmentSource}}) {
        const GLuint shader = glCreateShader(stage);
        // The header must be the first string, because `#version` has to come before anything else
        // in the shader.
        const std::array sources{header.c_str(), source};
        glShaderSource(shader, sources.size(), sources.data(), nullptr);
        glCompileShader(shader);
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        complaints += log.data();
        glAttachShader(program, shader);
        // While it is attached, the shader is only marked for deletion; it goes when the program
        // does, so nothing else has to keep its name.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        glDeleteProgram(program);
        throw Error("The graphics driver refused a shader: {}{}", complaints, log.data());
    }
    // A uniform can be set only on the program in use, and keeps its value there, so once is
    // enough for the texture unit. `picture` needs no such line, as samplers start out at unit 0.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "shapePicture"), 1);
    return program;
}

/// How many texels of the largest level a pixel of the target spans, the least and the most that a driver may count
/// (along the axes, or the longest step), and how many pixels the triangle covers.
struct Span {
    // All zero for a triangle without area, which callers tell by `pixels`.
    float leastTexels = 0, mostTexels = 0, pixels = 0;
};

// Solves for how the texel coordinates change per pixel. With sides of (100, 0) and (0, 50) pixels
// that span (200, 0) and (0, 100) texels, `turn` is 5000 and the steps are (2, 0) and (0, 2): 2
// texels a pixel, over 2500 pixels. Turned by 45 degrees, the same picture counts about 1.41 along
// the axes but still 2 along the step, which is why both are kept. The winding doesn't matter, as
// its sign cancels out.
Span SpanOf(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, Vec2 pixelsPerPoint, Vec2 texelsPerUv) {
    const Vec2 ab = Vec2(b.x - a.x, b.y - a.y) * pixelsPerPoint, ac = Vec2(c.x - a.x, c.y - a.y) * pixelsPerPoint;
    const Vec2 texelsAb = Vec2(b.u - a.u, b.v - a.v) * texelsPerUv;
    const Vec2 texelsAc = Vec2(c.u - a.u, c.v - a.v) * texelsPerUv;
    const float turn = ab.x * ac.y - ab.y * ac.x;
    // This also keeps the divisions below from dividing by zero.
    if (turn == 0)
        return {}; // covers no pixel
    // The texel coordinates' change with a step of one pixel to the right and one up.
    const Vec2 acrossX = (texelsAb * ac.y - texelsAc * ab.y) / turn;
    const Vec2 acrossY = (texelsAc * ab.x - texelsAb * ac.x) / turn;
    const Vec2 alongAxes = glm::max(glm::abs(acrossX), glm::abs(acrossY));
    return {std::max(alongAxes.x, alongAxes.y), std::max(glm::length(acrossX), glm::length(acrossY)),
            std::abs(turn) / 2};
}

// What is drawn has its colour multiplied by its alpha, and a bitmap to be kept should not. A
// channel of 64 at alpha 128 becomes 64 * 255 / 128 = 127, rounded down.
void DivideAlphaOut(Bitmap& bitmap) {
    for (Rgba& pixel : bitmap.Pixels()) {
        // The cap is for a channel larger than its alpha: 200 at alpha 100 would give 510, which
        // doesn't fit a byte.
        const auto scaled = [&](std::uint8_t channel) { return std::uint8_t(std::min(channel * 255 / pixel.a, 255)); };
        // Full alpha would change nothing, and zero can't be divided by, so pixels of either kind
        // stay as they are.
        if (pixel.a != 255 && pixel.a != 0)
            pixel = {scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
    }
}

} // namespace

// Some members mirror what GL has been told, such as `boundSampler` and `maskValue`, and have to
// change together with the GL calls. Others hold the current call's data from one step of `Draw`
// to the next.
struct Gpu::State {
    GLuint vertexArray = 0;
    // Vertices, then indices. Both are bound once, in the constructor, and the uploads in `Draw`
    // and `DrawInState` count on their still being bound.
    std::array<GLuint, 2> buffers{};
    GLuint framebuffer = 0;
    // Colour, then depth with stencil. `pictureSize` is the size that they were last made in, or
    // zeros if there is no usable picture yet.
    std::array<GLuint, 2> renderbuffers{};
    std::array<int, 2> pictureSize{};

    // By the bits of `FeaturesOf`. A program is built when a call or `DrawInState` first needs it,
    // and stays until the end.
    std::map<unsigned, GLuint> programs;
    /// Sample one level alone, the texture's base level, clamped and repeated: the driver then has no level to choose
    /// for each pixel.
    std::array<GLuint, 2> oneLevel{};
    // The sampler bound to unit 0, where 0 leaves the texture's own settings in force. Code that
    // binds another there must record it here, or `DrawTriangles` will skip a change that is
    // needed.
    GLuint boundSampler = 0;
    /// The current call's triangles, in runs that take one level each, or any (`AnyLevel`).
    static constexpr int AnyLevel = -1;
    // `firstIndex` counts from the start of the whole index list, not from the start of the call.
    // Neighbouring runs follow each other without a gap, which lets `ApplySampling` join them by
    // adding their counts.
    struct Run {
        std::size_t firstIndex = 0, indexCount = 0;
        int level = AnyLevel;
    };
    std::vector<Run> runs;
    bool repeats = false;
    GpuTextures textures;
    // Bound for calls without a texture, so that unit 0 has a known one.
    TexturePtr white = Texture::FromBitmap(Bitmap(1, 1, Rgba()));

    Rect area;         ///< of the current frame, in the target's pixels
    int maskValue = 0; ///< what the current mask wrote to the stencil buffer; counting up spares clearing it
    bool intoPicture = false;

    /// The current call's, but for how each run samples; and whether a run of it drew in a state not drawn in before.
    DriverState callState;
    // `Draw` empties it before each call, and `NoteState` fills it. `statesDrawn` lists the
    // members of `statesSeen` in the order in which they first came up.
    std::optional<DriverState> newState;
    std::set<DriverState> statesSeen;
    std::vector<DriverState> statesDrawn;
    /// For drawing in a state ahead: small textures held as the game's are, by how they are held.
    std::map<DriverState::Sampling, GLuint> standIns;

    GLuint StandInFor(DriverState::Sampling sampling);

    void Begin(GLuint target, Rect drawingArea, float alpha);
    float Bind(GLenum unit, const Texture& texture);
    void ApplyShading(const DrawCall& call, Vec2 pixelSize);
    void ApplySampling(const DrawCall& call, const Batches& batches);
    void DrawTriangles();
    PixelRect ScissorOf(const std::optional<PixelBox>& clip, Vec2 pixelSize) const;
    void ApplyScissor(const std::optional<PixelBox>& clip, Vec2 pixelSize) const;
    std::optional<PixelRect> OpaqueBoxOf(const Batches& batches, const DrawCall& call);
    void DrawAround(const DrawCall& call, Vec2 pixelSize, const PixelRect& covered);
    void ApplyMask(const DrawCall& call);
    void ApplyBlending(const DrawCall& call, const Batches& batches);
    DriverState::Sampling SamplingOf(const Texture& texture);
    void NoteState(const Run& run);
};

// The stencil buffer isn't cleared here: with `maskValue` back at 0, the first mask of the frame
// takes the value 1, and that makes `ApplyMask` clear it.
void Gpu::State::Begin(GLuint target, Rect drawingArea, float alpha) {
    textures.BeginFrame();
    area = drawingArea;
    maskValue = 0;
    intoPicture = target != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(int(area.min.x), int(area.min.y), int(area.Width()), int(area.Height()));
    // A clear heeds the scissor but not the viewport, so without the scissor the bars beside the
    // area are cleared as well.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The unit stays active afterwards, so later changes of texture parameters reach the texture bound
// last. Returns the texture's row scale for the shader.
float Gpu::State::Bind(GLenum unit, const Texture& texture) {
    glActiveTexture(unit);
    return textures.Bind(texture);
}

void Gpu::State::ApplyShading(const DrawCall& call, Vec2 pixelSize) {
    const DrawState& state = call.state;
    const unsigned features = FeaturesOf(call);
    // Zero until built. When the build throws, the entry stays zero, so the next call with these
    // features tries again.
    GLuint& program = programs[features];
    if (!program)
        program = BuildProgram(features);
    glUseProgram(program);
    // A name that this variant of the shader doesn't use gives location -1, and GL ignores values
    // set there. That is why `glowColor` may be set for `Adjust` too.
    const auto uniform = [&](const char* name) { return glGetUniformLocation(program, name); };

    glUniform2f(uniform("pixelSize"), pixelSize.x, pixelSize.y);
    if (features & (Adjust | Glow)) {
        const Color glow = state.glowColor.ToColor();
        glUniform4fv(uniform("shadingValues"), 1, state.shadingValues.data());
        glUniform4f(uniform("glowColor"), glow.r, glow.g, glow.b, glow.a);
    }
    if (features & SoftClip) {
        // With a softness of 20, a pixel 5 inside the edge gets 5 / 20, a quarter of its opacity.
        // The feature is on when either axis is soft, so the other may be zero; the lower limit
        // then makes a factor of 1000, in effect a hard edge, instead of a division by zero.
        const auto sharpness = [](float softness) { return 1 / std::max(softness, 0.001f); };
        // A softness above zero must come with a clip, which is read here without a test.
        glUniform4f(uniform("clipBox"), state.clip->left, state.clip->bottom, state.clip->right, state.clip->top);
        glUniform2f(uniform("clipSharpness"), sharpness(state.softness[0]), sharpness(state.softness[1]));
    }
    // The shape goes before the picture, because unit 0 has to be the active one when this method
    // ends: the wrap modes below and the base level in `DrawTriangles` are set on whatever the
    // active unit holds.
    if (const auto& shape = state.shape) {
        glUniform1f(uniform("shapeRowScale"), Bind(GL_TEXTURE1, *shape->texture));
        glUniformMatrix3x2fv(uniform("toShape"), 1, GL_FALSE, shape->fromPixels.data());
        glUniform4fv(uniform("shapeBorder"), 1, shape->border.data());
        glUniform4fv(uniform("shapeOuter"), 1, shape->uvOuter.data());
        glUniform4fv(uniform("shapeInner"), 1, shape->uvInner.data());
        glUniform1f(uniform("shapeInverted"), shape->inverted ? 1 : 0);
    }
    const float rowScale = Bind(GL_TEXTURE0, state.texture ? *state.texture : *white);
    glUniform1f(uniform("rowScale"), rowScale);
    // The glyph shader measures texels in the texture as stored. The atlas's `Side` rows take up
    // `rowScale` of it, so it has `Side / rowScale` rows.
    if (features & Glyphs)
        glUniform2f(uniform("fieldSize"), GlyphAtlas::Side, GlyphAtlas::Side / rowScale);
    // Wrapping belongs to the texture, and one call may repeat a texture that the next one clamps,
    // so it is set for each call. A bound sampler from `oneLevel` overrides it with its own.
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, state.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

/// For a log: the file of a picture, or what else a call draws from.
std::string NameOf(const Texture* texture) {
    if (!texture)
        return "a plain colour";
    // Pictures without a whole file go on to the names by kind below.
    if (const TextureFiles* files = TextureFiles::Of(*texture); files && !files->whole.empty())
        return files->whole.stem().string();
    switch (texture->Content()) {
    case Texture::Kind::Atlas:
        return "the sprite cache";
    case Texture::Kind::Glyphs:
        return "the glyphs";
    case Texture::Kind::Picture:
        return "a picture made at run time";
    default:
        return "a live texture";
    }
}

/// The level of a picture's copies that every pixel of a triangle takes, by how many texels of the largest it spans;
/// none where some might take another.
std::optional<int> LevelOf(const Span& span, int levels) {
    // At 4 texels a pixel the bounds are 2 - 0.84 = 1.16 and 2 - 0.65 = 1.35, both nearest to
    // level 1, which is returned. At 2.3 they are about 0.36 and 0.55, on both sides of the change
    // at 0.5, so there is no answer. A triangle that shows a single point of the picture spans 0
    // texels; its logarithm is minus infinity, which ends up at level 0.
    const float least = std::log2(span.leastTexels) + LevelBias - RoughLogarithm - LevelMargin;
    const float most = std::log2(span.mostTexels) + LevelBias + LevelMargin;
    const float nearest = std::clamp(std::round(most), 0.f, float(levels - 1));
    // The largest level has none below it to stray to and the smallest has none above, so there
    // just one bound counts. With a single level both tests hold.
    const bool fromBelow = nearest == 0 || least >= nearest - 0.5f;
    const bool fromAbove = nearest == float(levels - 1) || most < nearest + 0.5f;
    return fromBelow && fromAbove ? std::optional(int(nearest)) : std::nullopt;
}

/// Where a picture with smaller copies is shown at a size that takes the same level in every pixel, it is sampled
/// from that level alone, which gives the same pixels for less work: the driver has no level to choose for each
/// pixel. A call's triangles are drawn so in runs of one level, in their order, and those that might take either of
/// two as before.
void Gpu::State::ApplySampling(const DrawCall& call, const Batches& batches) {
    // The fallback for the early returns: the whole call in one run, with the level left to the
    // driver. `runs` must be set anew for each call, as `DrawTriangles` draws whatever it holds.
    runs.assign(1, {call.firstIndex, call.indexCount, AnyLevel});
    repeats = call.state.repeat;
    // The glow shader names the level that it reads, so there is nothing to choose for it.
    if (!call.state.texture || (FeaturesOf(call) & Glow) != 0)
        return;
    const std::optional<GpuTextures::Copies> copies = textures.CopiesOf(*call.state.texture);
    if (!copies)
        return;
    // The target may be larger or smaller than the list's pixels: an area 1600 wide for a
    // `pixelSize` of 800 gives 2, and halves the texels that a pixel spans.
    const Vec2 pixelsPerPoint = area.Size() / batches.pixelSize;
    runs.clear();
    std::vector<float> pixelsOfRuns;
    for (std::size_t first = call.firstIndex; first + 3 <= call.firstIndex + call.indexCount; first += 3) {
        const Span span = SpanOf(batches.vertices[batches.indices[first]], batches.vertices[batches.indices[first + 1]],
                                 batches.vertices[batches.indices[first + 2]], pixelsPerPoint, copies->texels);
        // A triangle without pixels takes the level of the run before it, so that it doesn't cut
        // that run in two.
        const int level = span.pixels > 0 ? LevelOf(span, copies->count).value_or(AnyLevel)
                          : runs.empty()  ? AnyLevel
                                          : runs.back().level; // covers no pixel
        // Triangles aren't gathered by level across the call, because later ones may overlap
        // earlier ones and must still be drawn after them.
        if (runs.empty() || runs.back().level != level) {
            runs.push_back({first, 0, level});
            pixelsOfRuns.push_back(0);
        }
        runs.back().indexCount += 3;
        pixelsOfRuns.back() += span.pixels;
    }
    // A call that is a single run keeps its level however small it is, since it needs no extra
    // draw.
    if (runs.size() < 2)
        return;
    // A run too small for a draw of its own joins the runs beside it.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The limit is the area of a square of 64 by 64 pixels. Leaving the level to the driver
        // gives the same picture, just with more work per pixel.
        if (pixelsOfRuns[i] < LeastPixelsOfARun)
            runs[i].level = AnyLevel;
    }
    // After a join `i` stays, so the next run is compared with the grown one. Levels 0, 1, 0 of
    // which the last two runs are small turn into 0, any, any, and then into 0, any.
    // `pixelsOfRuns` no longer matches `runs` from here on.
    for (std::size_t i = 1; i < runs.size();) {
        if (runs[i].level == runs[i - 1].level) {
            runs[i - 1].indexCount += runs[i].indexCount;
            runs.erase(runs.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// Tells how the texture is stored, not how it is drawn: `Draw` adds `repeats`, and `NoteState`
// adds `isOneLevel` for each run.
DriverState::Sampling Gpu::State::SamplingOf(const Texture& texture) {
    const GpuTextures::Storage storage = textures.StorageOf(texture);
    return {
        .isOneChannel = storage.isOneChannel,
        .isPowerOfTwo = {std::has_single_bit(unsigned(storage.width)), std::has_single_bit(unsigned(storage.height))},
        .hasCopies = storage.levels > 1};
}

// Which level a run takes isn't part of the state, just whether it is bound to one, so runs at
// levels 1 and 2 count as the same. An untextured call has no picture to mark.
void Gpu::State::NoteState(const Run& run) {
    DriverState state = callState;
    if (state.picture)
        state.picture->isOneLevel = run.level != AnyLevel;
    if (statesSeen.insert(state).second) {
        statesDrawn.push_back(state);
        newState = state;
    }
}

GLuint Gpu::State::StandInFor(DriverState::Sampling sampling) {
    sampling.isOneLevel = sampling.repeats = false;
    GLuint& id = standIns[sampling];
    if (!id) {
        // Sides of 16 and 24 texels have the four levels that any texture has at most.
        const auto side = [](bool isPowerOfTwo) { return isPowerOfTwo ? 16 : 24; };
        unsigned texture = 0;
        GpuTexturesParts::Allocate(texture, sampling.isOneChannel ? GL_R8 : GL_RGBA8, side(sampling.isPowerOfTwo[0]),
                                   side(sampling.isPowerOfTwo[1]), sampling.hasCopies ? 4 : 1);
        id = texture;
    }
    return id;
}

// Expects the program and textures from `ApplyShading` and the runs from `ApplySampling`, with
// unit 0 active. It may be called several times for one call, as `DrawAround` does with a
// different scissor each time.
void Gpu::State::DrawTriangles() {
    for (const Run& run : runs) {
        NoteState(run);
        // `repeats` serves as the index: 0 is the clamping sampler, 1 the repeating one.
        const GLuint sampler = run.level == AnyLevel ? 0 : oneLevel[repeats];
        if (std::exchange(boundSampler, sampler) != sampler)
            glBindSampler(0, sampler);
        // The samplers filter without smaller copies, so they read the base level alone; raising
        // it selects the run's level. It is put back after the draw, or later draws of this
        // texture would miss its larger levels. Level 0 is the base already.
        if (run.level > 0)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, run.level);
        // With an index buffer bound, GL takes this pointer as an offset in bytes.
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint32_t)));
        if (run.level > 0)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    }
}

// Turns a clip in the list's pixels into whole pixels of the target, held within the area so that
// nothing is drawn on the bars. For a list 800 wide in an area from 0 to 1600, a left edge of 100
// becomes 200. Edges are rounded one by one, so two clips that share an edge meet without a gap or
// an overlap. No clip means the whole area.
PixelRect Gpu::State::ScissorOf(const std::optional<PixelBox>& clip, Vec2 pixelSize) const {
    const PixelBox box = clip.value_or(PixelBox{0, 0, pixelSize.x, pixelSize.y});
    const auto toX = [&](float x) {
        return int(std::lround(area.min.x + std::clamp(x / pixelSize.x, 0.f, 1.f) * area.Width()));
    };
    const auto toY = [&](float y) {
        return int(std::lround(area.min.y + std::clamp(y / pixelSize.y, 0.f, 1.f) * area.Height()));
    };
    return {toX(box.left), toY(box.bottom), toX(box.right), toY(box.top)};
}

void Gpu::State::ApplyScissor(const std::optional<PixelBox>& clip, Vec2 pixelSize) const {
    const PixelRect box = ScissorOf(clip, pixelSize);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
}

/// Where the call's quads show the opaque middle of its picture, untinted by any clear vertex: of the pieces that
/// meet edge to edge, as a sliced panel's do, the largest, in whole pixels of the target.
std::optional<PixelRect> Gpu::State::OpaqueBoxOf(const Batches& batches, const DrawCall& call) {
    const DrawState& state = call.state;
    // Only a plain call surely replaces what is under it: soft edges, shapes, colour changes and
    // masks may let it show through, and the core is known just for a picture shown once, not
    // repeated.
    if (call.role != DrawCall::Role::Paint || !state.texture || state.texture->Content() != Texture::Kind::Picture ||
        state.repeat || FeaturesOf(call) != 0 || state.maskInteraction != MaskInteraction::None)
        return std::nullopt;
    // A quad as draw lists make them: two triangles over the same rectangle that share a diagonal, with u following x
    // and v following y.
    struct Quad {
        Rect pixels;
        Vec2 uvAtMin, uvAtMax;
    };
    std::vector<Quad> quads;
    const auto indices = std::span(batches.indices).subspan(call.firstIndex, call.indexCount);
    // Smaller quads, such as the corners of a sliced panel, are passed over before the closer
    // checks, so they can't add to the box either.
    constexpr float SmallestSide = 64;
    // Takes the indices six at a time. Triangles that aren't paired as quads fail the checks below
    // and are just left out.
    for (std::size_t first = 0; first + 6 <= indices.size(); first += 6) {
        std::array<const BatchVertex*, 6> corners{};
        for (std::size_t i = 0; i < 6; ++i)
            corners[i] = &batches.vertices[indices[first + i]];
        Rect pixels{{corners[0]->x, corners[0]->y}, {corners[0]->x, corners[0]->y}};
        for (const BatchVertex* corner : corners)
            pixels = {glm::min(pixels.min, Vec2(corner->x, corner->y)),
                      glm::max(pixels.max, Vec2(corner->x, corner->y))};
        if (pixels.Width() < SmallestSide || pixels.Height() < SmallestSide)
            continue;
        // Which corner each vertex takes, bit 0 right and bit 1 top, and the u of each side and the v of each end.
        std::array<int, 6> cornerOf{};
        std::array<std::optional<float>, 2> us, vs;
        bool valid = true;
        for (std::size_t i = 0; i < 6; ++i) {
            const BatchVertex& corner = *corners[i];
            // Both sides are at least 64 apart here, so a vertex can't be on the left and the
            // right at once.
            const bool right = corner.x == pixels.max.x, top = corner.y == pixels.max.y;
            // The first vertex on a side sets its u, and the others on that side must agree,
            // likewise for v. This rules out turned or skewed pictures, for which the core
            // wouldn't be an upright rectangle on the target. A vertex that isn't fully opaque
            // rules the quad out too.
            valid = valid && corner.color.a == 255 && (right || corner.x == pixels.min.x) &&
                    (top || corner.y == pixels.min.y) && us[right].value_or(corner.u) == corner.u &&
                    vs[top].value_or(corner.v) == corner.v;
            us[right] = corner.u;
            vs[top] = corner.v;
            // 0 is the bottom left, 1 the bottom right, 2 the top left and 3 the top right, so two
            // corners are opposite when their numbers differ in both bits: 0 ^ 3 and 1 ^ 2 are
            // both 3.
            cornerOf[i] = int(right) | int(top) << 1;
        }
        // As draw lists make quads: the first and the third corner opposite each other, and the triangles sharing them.
        valid = valid && (cornerOf[0] ^ cornerOf[2]) == 3 && (cornerOf[1] ^ cornerOf[4]) == 3 &&
                cornerOf[1] != cornerOf[0] && cornerOf[1] != cornerOf[2] && indices[first] == indices[first + 5] &&
                indices[first + 2] == indices[first + 3];
        // The first and third corner are opposite, so between them they have filled both entries
        // of `us` and of `vs`.
        if (valid)
            quads.push_back({pixels, {*us[0], *vs[0]}, {*us[1], *vs[1]}});
    }
    if (quads.empty())
        return std::nullopt;
    const std::optional<GpuTextures::UvBox> core = textures.OpaqueCore(*state.texture);
    if (!core)
        return std::nullopt;

    // The part of each quad whose texture coordinates lie in the core.
    std::vector<Rect> pieces;
    for (const Quad& quad : quads) {
        const auto within = [](float low, float high, float atLow, float atHigh, float coreLow, float coreHigh) {
            // The coordinate is the same across the quad, so it lies in the core everywhere or
            // nowhere, and the division below would be by zero. For nowhere the ends come back
            // swapped, which the test for `left < right` or `bottom < top` drops.
            if (atLow == atHigh)
                return atLow >= coreLow && atLow <= coreHigh ? std::pair{low, high} : std::pair{high, low};
            // Maps a texture coordinate to a position on the quad: where u runs from 0 to 0.5 over
            // pixels 0 to 200, the coordinate 0.25 lies at pixel 100.
            const auto at = [&](float value) { return low + (value - atLow) / (atHigh - atLow) * (high - low); };
            const auto [from, to] = std::minmax(at(coreLow), at(coreHigh));
            return std::pair{std::max(low, from), std::min(high, to)};
        };
        const auto [left, right] =
            within(quad.pixels.min.x, quad.pixels.max.x, quad.uvAtMin.x, quad.uvAtMax.x, (*core)[0], (*core)[2]);
        const auto [bottom, top] =
            within(quad.pixels.min.y, quad.pixels.max.y, quad.uvAtMin.y, quad.uvAtMax.y, (*core)[1], (*core)[3]);
        if (left < right && bottom < top)
            pieces.push_back({{left, bottom}, {right, top}});
    }
    // Pieces side by side over the same rows, or one above the other over the same columns, make one.
    for (bool joined = true; std::exchange(joined, false);) {
        // Starts over after each join, because the grown piece may now match one that it didn't
        // before. It ends because each join leaves one piece fewer.
        for (std::size_t i = 0; i < pieces.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                const Rect& a = pieces[i];
                const Rect& b = pieces[j];
                // Only pieces that share two full edges and touch or overlap are joined, so that
                // their bounds hold nothing that neither covers: 0 to 10 and 10 to 30 over the
                // same rows make 0 to 30.
                const bool sameRows =
                    a.min.y == b.min.y && a.max.y == b.max.y && a.min.x <= b.max.x && b.min.x <= a.max.x;
                const bool sameColumns =
                    a.min.x == b.min.x && a.max.x == b.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
                if (sameRows || sameColumns) {
                    pieces[i] = {glm::min(a.min, b.min), glm::max(a.max, b.max)};
                    pieces.erase(pieces.begin() + std::ptrdiff_t(j));
                    joined = true;
                }
            }
        }
    }
    // Only pixels whose whole square lies inside are surely drawn by the call.
    const Vec2 scale = area.Size() / batches.pixelSize;
    const PixelRect clip = ScissorOf(state.clip, batches.pixelSize);
    std::optional<PixelRect> largest;
    for (const Rect& piece : pieces) {
        // Rounds inwards: a piece from 10.3 to 20.7 surely fills just the pixels from 11 to 20.
        const Vec2 low = glm::ceil(area.min + piece.min * scale), high = glm::floor(area.min + piece.max * scale);
        const PixelRect box{std::max(int(low.x), clip.left), std::max(int(low.y), clip.bottom),
                            std::min(int(high.x), clip.right), std::min(int(high.y), clip.top)};
        // Intersecting with the clip may leave nothing. Of boxes equally large, the first stays.
        if (!box.IsEmpty() && (!largest || box.Area() > largest->Area()))
            largest = box;
    }
    return largest;
}

/// Draws the call in up to four bands: below, above, left and right of what covers it.
void Gpu::State::DrawAround(const DrawCall& call, Vec2 pixelSize, const PixelRect& covered) {
    // With a clip from 0 to 100 both ways and a cover from 20 to 60 across and 30 to 80 up, the
    // bands are the rows 0 to 30 and 80 to 100 in full width, and between them the columns 0 to 20
    // and 60 to 100. They don't overlap, so a translucent call isn't blended twice. Where the
    // cover misses the clip, the bands still add up to the whole clip.
    const PixelRect clip = ScissorOf(call.state.clip, pixelSize);
    const int bottom = std::max(clip.bottom, covered.bottom), top = std::min(clip.top, covered.top);
    const std::array bands{PixelRect{clip.left, clip.bottom, clip.right, std::min(clip.top, covered.bottom)},
                           PixelRect{clip.left, std::max(clip.bottom, covered.top), clip.right, clip.top},
                           PixelRect{clip.left, bottom, std::min(clip.right, covered.left), top},
                           PixelRect{std::max(clip.left, covered.right), bottom, clip.right, top}};
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& band : bands) {
        if (band.IsEmpty())
            continue;
        glScissor(band.left, band.bottom, band.right - band.left, band.top - band.bottom);
        DrawTriangles();
    }
}

void Gpu::State::ApplyMask(const DrawCall& call) {
    // Each new mask takes the next value, so marks left by earlier ones no longer match and
    // needn't be cleared. After 255, the most that the stencil holds, 255 % 255 + 1 starts again
    // at 1, and the old marks have to go. A mask call that doesn't begin a mask writes the current
    // value too, and so adds to the same mask.
    if (call.role == DrawCall::Role::BeginMask) {
        maskValue = maskValue % 255 + 1;
        if (maskValue == 1) {
            // The clear must reach the whole buffer, not just the last call's clip. The scissor is
            // switched on again before the triangles are drawn.
            glDisable(GL_SCISSOR_TEST);
            glClear(GL_STENCIL_BUFFER_BIT);
        }
    }
    const bool paints = call.role == DrawCall::Role::Paint;
    const MaskInteraction interaction = call.state.maskInteraction;
    // A mask leaves its mark in the stencil buffer alone and must not show in the picture.
    glColorMask(paints, paints, paints, paints);
    callState.writesColour = paints;
    using enum DriverState::Stencil;
    callState.stencil = !paints                                             ? Writes
                        : interaction == MaskInteraction::None              ? Off
                        : interaction == MaskInteraction::VisibleInsideMask ? Inside
                                                                            : Outside;
    if (paints && interaction == MaskInteraction::None) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    const GLenum test = interaction == MaskInteraction::VisibleInsideMask ? GL_EQUAL : GL_NOTEQUAL;
    glEnable(GL_STENCIL_TEST);
    // Inside the mask is where the buffer holds exactly the current value; zeros and older marks
    // both count as outside.
    glStencilFunc(paints ? test : GL_ALWAYS, maskValue, 0xff);
    // The mask's shader discards pixels of half opacity or less, and discarded pixels write no
    // stencil, so the mark follows the picture's outline rather than its quads.
    glStencilOp(GL_KEEP, GL_KEEP, paints ? GL_KEEP : GL_REPLACE);
}

/// A backdrop replaces what is under it, which spares reading every pixel of the screen.
void Gpu::State::ApplyBlending(const DrawCall& call, const Batches& batches) {
    // Where texture and vertices are all opaque, the blend would multiply what is under by zero,
    // so leaving it out gives the same pixels. The vertices are looked at last, once the cheaper
    // tests have passed.
    const auto isOpaque = [&](std::uint32_t index) { return batches.vertices[index].color.a == 255; };
    const bool covers =
        call.state.texture && FeaturesOf(call) == 0 && textures.IsOpaque(*call.state.texture) &&
        std::ranges::all_of(std::span(batches.indices).subspan(call.firstIndex, call.indexCount), isOpaque);
    covers ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    callState.blends = !covers;
}

// Needs a current GL context, as the destructor does. The vertex array bound here stays bound, so
// no later method sets up attributes again.
Gpu::Gpu() : _state(std::make_unique<State>()) {
    glGenVertexArrays(1, &_state->vertexArray);
    glBindVertexArray(_state->vertexArray);
    glGenBuffers(2, _state->buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, _state->buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _state->buffers[1]);
    // The locations are those of the layout in `VertexSource`. Types other than float are
    // normalised, so the colour's bytes from 0 to 255 reach the shader as 0 to 1.
    const auto attribute = [](GLuint location, int count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, count, type, type != GL_FLOAT, sizeof(BatchVertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Two floats are read from `x` on, so `y` must directly follow it in `BatchVertex`; the same
    // goes for `u` and `v`, and for `grow` and the field after it.
    attribute(0, 2, GL_FLOAT, offsetof(BatchVertex, x));
    attribute(1, 2, GL_FLOAT, offsetof(BatchVertex, u));
    attribute(2, 4, GL_UNSIGNED_BYTE, offsetof(BatchVertex, color));
    attribute(3, 2, GL_FLOAT, offsetof(BatchVertex, grow));

    glGenSamplers(2, _state->oneLevel.data());
    for (const GLuint sampler : _state->oneLevel) {
        // A minifying filter without a mipmap part reads the base level and no other, which is
        // what makes these samplers take one level.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = sampler == _state->oneLevel[1] ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glSamplerParameteri(sampler, axis, wrap);
    }
    glGenFramebuffers(1, &_state->framebuffer);
    glGenRenderbuffers(2, _state->renderbuffers.data());
    // Rows of one-byte texels may have any length, and the default alignment of 4 would expect
    // padding after them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    // For colours already multiplied by their alpha, as the shaders put them out.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

Gpu::~Gpu() {
    for (const auto& [features, program] : _state->programs)
        glDeleteProgram(program);
    for (const auto& [sampling, texture] : _state->standIns)
        glDeleteTextures(1, &texture);
    // This body runs before `_state` itself is destroyed, so the members still exist while their
    // GL names are deleted.
    glBindSampler(0, 0);
    glDeleteSamplers(2, _state->oneLevel.data());
    glDeleteRenderbuffers(2, _state->renderbuffers.data());
    glDeleteFramebuffers(1, &_state->framebuffer);
    glDeleteBuffers(2, _state->buffers.data());
    glDeleteVertexArrays(1, &_state->vertexArray);
}

// Clears to opaque black, which is what the bars beside the area show.
void Gpu::BeginWindow(int width, int height, Vec2 shape) {
    _state->Begin(0, Letterbox(width, height, shape), 1);
}

// Starts out fully transparent. The buffers are kept from one picture to the next and made anew
// only when the size changes.
void Gpu::BeginPicture(int width, int height) {
    if (_state->pictureSize != std::array{width, height}) {
        glBindFramebuffer(GL_FRAMEBUFFER, _state->framebuffer);
        const auto attach = [&](GLuint renderbuffer, GLenum format, GLenum attachment) {
            glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
        };
        attach(_state->renderbuffers[0], GL_RGBA8, GL_COLOR_ATTACHMENT0);
        attach(_state->renderbuffers[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT);
        // Forgotten until the new buffers are known to work: after a failure, asking for the same
        // size again goes through the set-up and the check once more, instead of drawing into a
        // broken target.
        _state->pictureSize = {};
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw Error("Cannot draw a picture of {} x {} pixels", width, height);
        _state->pictureSize = {width, height};
    }
    _state->Begin(_state->framebuffer, {Vec2(), Vec2(width, height)}, 0);
}

void Gpu::Fill(Color color) {
    // Without a clip the box is the whole area whatever the `pixelSize`, so any size above zero
    // does. The scissor keeps the fill off the bars.
    _state->ApplyScissor(std::nullopt, {1, 1});
    // Multiplied by alpha like everything drawn: (1, 0.5, 0) at alpha 0.5 is cleared to (0.5,
    // 0.25, 0, 0.5).
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Finds the last call, in drawing order, with a large enough opaque box, since that one hides what
// all calls before it draw there. Boxes are in pixels of the current area, so a frame must have
// begun.
std::optional<Gpu::Cover> Gpu::FindCover(std::span<const Batches> views, std::size_t firstView, std::size_t firstCall) {
    std::optional<Cover> found;
    for (std::size_t view = firstView; view < views.size(); ++view) {
        const Batches& batches = views[view];
        _state->textures.SetScale(_state->area.Height() / batches.pixelSize.y);
        const std::vector<DrawCall>& calls = batches.calls;
        // `firstCall` counts within the first view only; later views are searched from their
        // start.
        for (std::size_t call = view == firstView ? firstCall : 0; call < calls.size(); ++call) {
            const auto box = _state->OpaqueBoxOf(batches, calls[call]);
            // At least an eighth of the area: 60000 pixels of 800 by 600. For less, drawing the
            // calls below in bands wouldn't be worth it.
            if (box && box->Area() * 8 >= long(_state->area.Width() * _state->area.Height()))
                found = Cover{view, call, *box};
        }
    }
    return found;
}

// Calls before `firstCall` are skipped, and paint calls before `coveredUntil` are drawn only
// around `covered`. Both numbers count from the start of this view's calls.
void Gpu::Draw(const Batches& batches, std::size_t firstCall, std::size_t coveredUntil, PixelRect covered) {
    if (batches.background && firstCall == 0)
        Fill(*batches.background);
    // A `firstCall` past the end is cut to the end, which leaves nothing to draw but still marks
    // the textures of the skipped calls.
    const auto calls = std::span(batches.calls).subspan(std::min(firstCall, batches.calls.size()));
    // Skipped calls bind nothing, so their textures have to be reported as in use separately.
    // Within this loop `covered` is a call, and hides the rectangle of that name.
    for (const DrawCall& covered : std::span(batches.calls).first(batches.calls.size() - calls.size())) {
        for (const Texture* texture :
             {covered.state.texture, covered.state.shape ? covered.state.shape->texture : nullptr})
            if (texture)
                _state->textures.KeepInUse(*texture);
    }
    if (calls.empty())
        return;
    _state->textures.SetScale(_state->area.Height() / batches.pixelSize.y);
    std::vector<const Texture*> textures;
    for (const DrawCall& call : calls)
        textures.insert(textures.end(), {call.state.texture, call.state.shape ? call.state.shape->texture : nullptr});
    // Several new pictures in one frame are decoded side by side.
    _state->textures.DecodeTogether(textures);
    // Uploaded whole even when calls are skipped, because `firstIndex` and the indices themselves
    // count from the start of the view's lists.
    glBufferData(GL_ARRAY_BUFFER, batches.vertices.size() * sizeof(BatchVertex), batches.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, batches.indices.size() * sizeof(std::uint32_t), batches.indices.data(),
                 GL_STREAM_DRAW);
    DrawingWork& work = _state->textures.Work();
    for (std::size_t index = firstCall; const DrawCall& call : calls) {
        const double start = DrawingWork::ClockMs();
        // Time spent filling textures during the call is taken off again below, so that `ms` is
        // the cost of drawing alone.
        const double filled = work.FillMs();
        const unsigned features = FeaturesOf(call);
        // Must be asked before `ApplyShading`, which adds the missing program.
        const bool isNewShader = !_state->programs.contains(features);
        _state->ApplyShading(call, batches.pixelSize);
        DriverState& callState = _state->callState;
        // Replaces the last call's state whole, so it has to come before `ApplyMask` and
        // `ApplyBlending`, which fill in the stencil, colour and blending parts.
        callState = {.program = features, .intoPicture = _state->intoPicture};
        if ((features & Untextured) == 0) {
            const DrawState& state = call.state;
            callState.picture = _state->SamplingOf(state.texture ? *state.texture : *_state->white);
            callState.picture->repeats = state.repeat;
        }
        if (call.state.shape)
            callState.shape = _state->SamplingOf(*call.state.shape->texture);
        // Must happen before the triangles are drawn, as each run may set it. It stays empty if no
        // run draws in a new state, or if the cover leaves no band to draw.
        _state->newState.reset();
        _state->ApplySampling(call, batches);
        _state->ApplyMask(call);
        _state->ApplyBlending(call, batches);
        // A mask is made whole: what is drawn over the cover may show through it.
        if (index++ < coveredUntil && call.role == DrawCall::Role::Paint) {
            _state->DrawAround(call, batches.pixelSize, covered);
        } else {
            _state->ApplyScissor(call.state.clip, batches.pixelSize);
            _state->DrawTriangles();
        }
        const double ms = DrawingWork::ClockMs() - start - (work.FillMs() - filled);
        work.callsMs += ms;
        work.newStates += _state->newState.has_value();
        if (ms > work.slowestCall.ms)
            work.slowestCall = {ms, NameOf(call.state.texture), call.indexCount / 3, isNewShader,
                                _state->newState ? _state->newState->Describe() : ""};
    }
}

bool Gpu::Preload(const Texture& texture) {
    return _state->textures.Preload(texture);
}

void Gpu::MakeAhead() {
    _state->textures.MakeAhead();
}

// Reads from the target of the last `BeginWindow` or `BeginPicture`, and makes the processor wait
// until the drawing is finished.
Bitmap Gpu::ReadBack() {
    const Rect& area = _state->area;
    Bitmap bitmap(int(area.Width()), int(area.Height()));
    const int width = bitmap.Width();
    // Four bytes a pixel keep each row a multiple of the default pack alignment of 4, so the rows
    // arrive without padding.
    glReadPixels(int(area.min.x), int(area.min.y), width, bitmap.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.Pixels().data());
    // GL gives the bottom row first, and bitmaps start at the top. Rows are swapped in pairs from
    // the outside in; of three rows, the middle one stays.
    for (int top = 0, bottom = bitmap.Height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(&bitmap.At(0, top), &bitmap.At(0, top) + width, &bitmap.At(0, bottom));
    DivideAlphaOut(bitmap);
    return bitmap;
}

void Gpu::Flush() {
    glFlush();
}

const DrawingWork& Gpu::Work() const {
    return _state->textures.Work();
}

// The span points into a list that grows, so it may be invalid once another new state is drawn.
std::span<const DriverState> Gpu::StatesDrawn() const {
    return _state->statesDrawn;
}

// Returns false when the state belongs to the other kind of target, so the caller can ask again
// while drawing into that one. True means that the state has now been drawn in, or had been
// before.
bool Gpu::DrawInState(const DriverState& wanted) {
    State& state = *_state;
    if (state.intoPicture != wanted.intoPicture)
        return false;
    if (!state.statesSeen.insert(wanted).second)
        return true;
    // Noted as drawn, so a later call in this state doesn't count as new.
    state.statesDrawn.push_back(wanted);
    GLuint& program = state.programs[wanted.program];
    if (!program)
        program = BuildProgram(wanted.program);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "pixelSize"), state.area.Width(), state.area.Height());
    glUniform1f(glGetUniformLocation(program, "rowScale"), 1);
    // Bound before the picture for the same reason as in `ApplyShading`: the wrap modes below must
    // reach the texture on unit 0.
    if (wanted.shape) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, state.StandInFor(*wanted.shape));
    }
    glActiveTexture(GL_TEXTURE0);
    const DriverState::Sampling picture = wanted.picture.value_or(DriverState::Sampling{});
    glBindTexture(GL_TEXTURE_2D, state.StandInFor(picture));
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, picture.repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    const GLuint sampler = picture.isOneLevel ? state.oneLevel[picture.repeats] : 0;
    // Keeps `boundSampler` true to GL, so the next `DrawTriangles` knows whether it has to change
    // the sampler.
    if (std::exchange(state.boundSampler, sampler) != sampler)
        glBindSampler(0, sampler);
    wanted.blends ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    const bool writes = wanted.writesColour;
    glColorMask(writes, writes, writes, writes);
    using enum DriverState::Stencil;
    if (wanted.stencil == Off) {
        glDisable(GL_STENCIL_TEST);
    } else {
        // Zero is what the stencil buffer holds once cleared, and no mask matches it.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(wanted.stencil == Writes   ? GL_ALWAYS
                      : wanted.stencil == Inside ? GL_EQUAL
                                                 : GL_NOTEQUAL,
                      0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, wanted.stencil == Writes ? GL_REPLACE : GL_KEEP);
    }
    // A triangle over the corner pixel, cut away whole by the scissor: the driver builds the code for the state before
    // it looks at what is to be drawn.
    const Rgba clear(0, 0, 0, 0);
    const std::array<BatchVertex, 3> corner{
        {{0, 0, 0, 0, clear, 0, 0}, {2, 0, 1, 0, clear, 0, 0}, {0, 2, 0, 1, clear, 0, 0}}};
    // Overwrites what `Draw` uploaded, which does no harm as `Draw` uploads its own lists each
    // time it has calls to draw.
    glBufferData(GL_ARRAY_BUFFER, sizeof(corner), corner.data(), GL_STREAM_DRAW);
    const std::array<std::uint32_t, 3> indices{0, 1, 2};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices.data(), GL_STREAM_DRAW);
    glEnable(GL_SCISSOR_TEST);
    glScissor(int(state.area.min.x), int(state.area.min.y), 0, 0);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    return true;
}

// Lists the features and then what departs from plain drawing, so an ordinary blended call without
// a mask mentions neither blending nor stencil. The names must stand in the order of the feature
// bits: bits 0 and 3 read "glyphs, soft clip".
std::string DriverState::Describe() const {
    static constexpr std::array featureNames{"glyphs",     "glow", "adjust",    "soft clip",
                                             "shape clip", "mask", "untextured"};
    std::vector<std::string> parts;
    for (std::size_t bit = 0; bit < featureNames.size(); ++bit)
        if (program & (1u << bit))
            parts.emplace_back(featureNames[bit]);
    const auto describe = [&](const char* what, const std::optional<Sampling>& sampling) {
        if (!sampling)
            return;
        // The number of channels is given in any case, so the brackets are never empty; the rest
        // appears only where it holds.
        std::vector<std::string> its{sampling->isOneChannel ? "one channel" : "four channels"};
        for (const auto& [is, said] : {std::pair{sampling->hasCopies, "smaller copies"},
                                       {!sampling->isPowerOfTwo[0], "its width no power of two"},
                                       {!sampling->isPowerOfTwo[1], "its height no power of two"},
                                       {sampling->isOneLevel, "drawn from one level"},
                                       {sampling->repeats, "repeated"}})
            if (is)
                its.emplace_back(said);
        parts.push_back(fmt::format("{} ({})", what, fmt::join(its, ", ")));
    };
    describe("texture", picture);
    describe("shape", shape);
    if (!blends)
        parts.emplace_back("unblended");
    if (!writesColour)
        parts.emplace_back("colour unwritten");
    // Indexed by the value of `stencil`, so the order must follow that of the enumerators. The
    // empty first entry keeps the place of `Off`, which isn't described.
    static constexpr std::array stencils{"", "stencil written", "inside the mask", "outside the mask"};
    if (stencil != Stencil::Off)
        parts.emplace_back(stencils[std::size_t(stencil)]);
    if (intoPicture)
        parts.emplace_back("into a picture");
    return fmt::format("{}", fmt::join(parts, ", "));
}

// The largest area with the proportions of `shape` that fits, in the middle. For 1920 by 1200 and
// a shape of 16 by 9 the scale is min(120, 133.3) = 120, which gives 1920 by 1080 with its corner
// at (0, 60). Only the ratio of `shape` matters, but neither side may be zero.
Rect Letterbox(int width, int height, Vec2 shape) {
    const float scale = std::min(width / shape.x, height / shape.y);
    // Whole pixels, and at least one each way, so that code dividing by the area's size never
    // meets zero, even for a window without height.
    const Vec2 used = glm::max(glm::round(shape * scale), 1.0f);
    // Rounded down to a whole pixel: of 5 spare rows, 2 go below the area and 3 above.
    const Vec2 corner = glm::floor((Vec2(width, height) - used) / 2.0f);
    return {corner, corner + used};
}

} // namespace Platform

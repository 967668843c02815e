/*
 * The constructor leaves one program, one texture and one vertex buffer bound, so that DrawFrame
 * only refills the buffer and draws it in a single call. The three setup helpers return nothing
 * and share their results through the current context's state, so they must run after it is
 * created. Colours stay premultiplied by alpha from the texels to the blend function, and vertices
 * are drawn in the order added, the full-screen layers beneath the small quads.
 */
#include "Floor.h"

#include "Measure.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Bench {
namespace {

constexpr int Layers = 3;
constexpr int QuadColumns = 60;
constexpr int QuadRows = 50;
constexpr float QuadPixels = 8;
constexpr int TextureSide = 512;

constexpr const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec4 point;
layout(location = 1) in vec4 tint;
out vec2 uv;
out vec4 color;
void main() {
    uv = point.zw;
    color = tint;
    gl_Position = vec4(point.xy * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* FragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
in vec2 uv;
in vec4 color;
out vec4 result;
void main() {
    result = texture(picture, uv) * color;
})";

// The stride and offsets in BindVertexBuffer follow this layout, and x, y, u and v reach the
// shader as one vec4.
struct Vertex {
    float x, y, u, v;
    // Each byte arrives as 240 / 255, about 0.94, and scales colour and alpha alike, which keeps
    // the product premultiplied.
    std::uint32_t color = 0xf0f0f0f0;
};

// Position doubles as texture coordinate, so a full-screen quad shows the whole picture and a
// small one the part at its own place.
void AddQuad(std::vector<Vertex>& vertices, float x, float y, float width, float height) {
    const Vertex a{x, y, x, y}, b{x + width, y, x + width, y};
    const Vertex c{x + width, y + height, x + width, y + height}, d{x, y + height, x, y + height};
    vertices.insert(vertices.end(), {a, b, c, c, d, a});
}

void UseProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [stage, source] :
         {std::pair{GL_VERTEX_SHADER, VertexSource}, {GL_FRAGMENT_SHADER, FragmentSource}}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    // Fails with a GL error if the program did not link, which the constructor's glGetError then
    // finds.
    glUseProgram(program);
}

void BindTexture() {
    std::vector<std::uint32_t> texels(TextureSide * TextureSide);
    // On a little-endian machine the top byte is alpha, and the mask keeps the others at 0x7f or
    // less, below alpha's 0xc0. Texel 1 is 0xc0010305: red 5, green 3, blue 1.
    for (std::uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xc0000000 | (i * 0x010305 & 0x7f7f7f);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureSide, TextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The default filter wants mipmaps; with level 0 alone the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
}

void BindVertexBuffer() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The pointers keep the buffer bound at this moment, so the bind comes first.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

} // namespace

Floor::Floor() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(bits, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    _window = SDL_CreateWindow("Floor", 0, 0, Width, Height, SDL_WINDOW_OPENGL);
    _context = _window ? SDL_GL_CreateContext(_window) : nullptr;
    if (!_context)
        throw std::runtime_error(SDL_GetError());

    UseProgram();
    BindTexture();
    BindVertexBuffer();
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (glGetError() != GL_NO_ERROR)
        throw std::runtime_error("The graphics driver refused the floor");
}

Floor::~Floor() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Floor::DrawFrame() {
    SDL_GL_MakeCurrent(_window, _context);
    std::vector<Vertex> vertices;
    vertices.reserve((Layers + QuadColumns * QuadRows) * 6);
    for (int layer = 0; layer < Layers; ++layer)
        AddQuad(vertices, 0, 0, 1, 1);
    // Steps through 0 to 7 pixels and starts again: frame 9 gives 1 / 960.
    const float drift = static_cast<float>(++_frame % 8) / Height;
    for (float row = 0; row < QuadRows; ++row) {
        for (float column = 0; column < QuadColumns; ++column)
            AddQuad(vertices, column / QuadColumns, row / QuadRows + drift, QuadPixels / Width, QuadPixels / Height);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, vertices.size());
    SDL_GL_SwapWindow(_window);
    // Waits for the GPU, so that a clock around DrawFrame includes the drawing itself.
    glFinish();
}

} // namespace Bench

#include "engine/desktop/Renderer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine::desktop {
namespace {

// Vertex shaders stay at highp: lower precision there breaks depth on software rasterisers.
const char* SCENE_VS = R"(#version 100
precision highp float;
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
varying vec3 vNormal;
varying vec4 vColor;
varying float vHeight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vHeight = world.y;
    gl_Position = uViewProjection * world;
}
)";

const char* SCENE_FS = R"(#version 100
precision mediump float;
varying vec3 vNormal;
varying vec4 vColor;
varying float vHeight;
uniform vec3 uLight;
uniform vec3 uView;
uniform vec4 uTint;
uniform float uShadow;
void main() {
    if (uShadow > 0.5) {
        gl_FragColor = uTint;
        return;
    }
    vec3 n = normalize(vNormal);
    if (dot(n, uView) > 0.0) n = -n;
    float sun = max(dot(n, uLight), 0.0);
    vec3 sky = mix(vec3(0.55, 0.5, 0.55), vec3(0.85, 0.9, 1.0), n.y * 0.5 + 0.5);
    vec3 base = vColor.rgb * uTint.rgb;
    // Low walls sit in a little ambient occlusion from the ground.
    float ao = mix(0.82, 1.0, clamp(vHeight * 4.0, 0.0, 1.0));
    vec3 lit = base * (sky * 0.62 + vec3(1.0, 0.96, 0.88) * sun * 0.5) * ao;
    gl_FragColor = vec4(lit, vColor.a * uTint.a);
}
)";

const char* UI_VS = R"(#version 100
precision highp float;
attribute vec2 aPosition;
attribute vec2 aUv;
uniform mat4 uProjection;
varying vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* UI_FS = R"(#version 100
precision mediump float;
varying vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uSize;
uniform float uRadius;
uniform float uGrey;
void main() {
    vec4 c = texture2D(uTexture, vUv) * uColor;
    if (uRadius > 0.0) {
        vec2 q = abs(vUv - 0.5) * uSize - (uSize * 0.5 - vec2(uRadius));
        float d = length(max(q, 0.0)) - uRadius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (uGrey > 0.5) c.rgb = vec3(dot(c.rgb, vec3(0.3, 0.59, 0.11)));
    gl_FragColor = c;
}
)";

constexpr int SPRITE_SIZE = 128;
constexpr std::int64_t TEXT_KEEP_FRAMES = 120;
// The sun: from above, a little from the camera's side.
const glm::vec3 LIGHT = glm::normalize(glm::vec3(0.35f, 1.0f, 0.6f));

std::string ColorKey(const Color& c) {
    return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f}", c.r, c.g, c.b, c.a);
}

}  // namespace

GLint Renderer::Program::U(const std::string& name) {
    auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}

Renderer::~Renderer() { Shutdown(); }

bool Renderer::Build(Program& program, const char* vertex, const char* fragment,
                     const std::vector<const char*>& attributes, std::string& error) {
    auto compile = [&](GLenum type, const char* source) -> GLuint {
        GLuint s = _gl.CreateShader(type);
        _gl.ShaderSource(s, 1, &source, nullptr);
        _gl.CompileShader(s);
        GLint ok = 0;
        _gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            _gl.GetShaderInfoLog(s, sizeof(log), nullptr, log);
            error = std::string("a shader does not compile: ") + log;
            _gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        _gl.DeleteShader(vs);
        return false;
    }
    program.id = _gl.CreateProgram();
    _gl.AttachShader(program.id, vs);
    _gl.AttachShader(program.id, fs);
    for (std::size_t i = 0; i < attributes.size(); ++i)
        _gl.BindAttribLocation(program.id, static_cast<GLuint>(i), attributes[i]);
    _gl.LinkProgram(program.id);
    _gl.DeleteShader(vs);
    _gl.DeleteShader(fs);
    GLint ok = 0;
    _gl.GetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        _gl.GetProgramInfoLog(program.id, sizeof(log), nullptr, log);
        error = std::string("a shader program does not link: ") + log;
        return false;
    }
    for (const char* name : {"uViewProjection", "uModel", "uNormalMatrix", "uLight", "uView", "uTint", "uShadow",
                             "uProjection", "uTexture", "uColor", "uSize", "uRadius", "uGrey"})
        program.uniforms[name] = _gl.GetUniformLocation(program.id, name);
    return true;
}

bool Renderer::Init(std::string& error) {
    const char* missing = nullptr;
    if (!_gl.Load(missing)) {
        error = std::string("the GL call ") + missing + " is missing";
        return false;
    }
    if (!Build(_scene, SCENE_VS, SCENE_FS, {"aPosition", "aNormal", "aColor"}, error)) return false;
    if (!Build(_ui, UI_VS, UI_FS, {"aPosition", "aUv"}, error)) return false;
    _gl.GenBuffers(1, &_quadVbo);
    SpritePixels white{1, 1, {255, 255, 255, 255}};
    _white = Upload(white);
    std::string fontError;
    if (!_text.Open(fontError)) Log::Warning(fontError + "; texts are not drawn");
    if (_text.IsOpen())
        Text::SetMeasurer([this](const std::vector<TextRun>& runs, float size, float maxWidth) {
            return _text.Measure(runs, size, maxWidth);
        });
    _ready = true;
    return true;
}

void Renderer::Shutdown() {
    if (!_ready) return;
    _ready = false;
    Text::ResetMeasurer();
    for (auto& [key, m] : _meshes) _gl.DeleteBuffers(1, &m.vbo);
    _meshes.clear();
    for (auto& [key, t] : _sprites) _gl.DeleteTextures(1, &t);
    _sprites.clear();
    for (auto& [key, t] : _texts) _gl.DeleteTextures(1, &t.texture);
    _texts.clear();
    _gl.DeleteTextures(1, &_white);
    _gl.DeleteBuffers(1, &_quadVbo);
    _gl.DeleteProgram(_scene.id);
    _gl.DeleteProgram(_ui.id);
    _text.Close();
}

GLuint Renderer::Upload(const SpritePixels& pixels) {
    GLuint t = 0;
    _gl.GenTextures(1, &t);
    _gl.BindTexture(GL_TEXTURE_2D, t);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sizes are not powers of two: clamp to the edge, no mipmaps.
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels.rgba.data());
    return t;
}

Renderer::MeshBuffer* Renderer::Buffer(const ArtMeshPtr& mesh) {
    auto it = _meshes.find(mesh.get());
    if (it == _meshes.end()) {
        MeshBuffer b;
        b.mesh = mesh;
        std::vector<ArtVertex> flat, solid;
        const auto& v = mesh->vertices;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const bool low = v[i].position.y <= 0.05f && v[i + 1].position.y <= 0.05f && v[i + 2].position.y <= 0.05f;
            (low ? flat : solid).insert((low ? flat : solid).end(), v.begin() + static_cast<std::ptrdiff_t>(i),
                                        v.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
        b.flatCount = static_cast<GLsizei>(flat.size());
        b.solidCount = static_cast<GLsizei>(solid.size());
        flat.insert(flat.end(), solid.begin(), solid.end());
        _gl.GenBuffers(1, &b.vbo);
        _gl.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.size() * sizeof(ArtVertex)), flat.data(),
                       GL_STATIC_DRAW);
        it = _meshes.emplace(mesh.get(), std::move(b)).first;
    }
    it->second.lastFrame = _frame;
    return &it->second;
}

GLuint Renderer::SpriteTexture(const std::string& name) {
    if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    const auto* painter = SceneArt::FindSprite(name);
    GLuint t = 0;
    if (painter) {
        SpritePixels p;
        p.width = p.height = SPRITE_SIZE;
        p.rgba.assign(static_cast<std::size_t>(SPRITE_SIZE * SPRITE_SIZE) * 4, 0);
        (*painter)(p);
        t = Upload(p);
    }
    _sprites[name] = t;
    return t;
}

Renderer::TextTexture* Renderer::TextureForText(const std::string& key, const std::vector<TextRun>& runs,
                                                float pixelSize, float maxWidth) {
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        TextTexture t;
        SpritePixels p;
        if (_text.Render(runs, pixelSize, maxWidth, p)) {
            t.texture = Upload(p);
            t.width = p.width;
            t.height = p.height;
        }
        it = _texts.emplace(key, t).first;
    }
    it->second.lastFrame = _frame;
    return it->second.texture ? &it->second : nullptr;
}

void Renderer::CollectScene(const GameObject& object, std::vector<SceneItem>& items) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    bool haveMatrix = false;
    glm::mat4 model(1.0f);
    for (const auto& c : object.Components()) {
        ArtMeshPtr mesh = SceneArt::MeshFor(*c);
        if (!mesh || mesh->vertices.empty()) continue;
        if (!haveMatrix) {
            model = object.transform().LocalToWorldMatrix();
            haveMatrix = true;
        }
        items.push_back({Buffer(mesh), model});
    }
    for (const auto& child : object.Children()) CollectScene(*child, items);
}

void Renderer::DrawScene(glm::vec2 screen) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    std::vector<SceneItem> items;
    for (const auto& root : Scene::Roots()) CollectScene(*root, items);
    if (items.empty()) return;

    const Transform& t = camera->transform();
    const glm::quat rot = t.rotation();
    const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0), fwd = rot * glm::vec3(0, 0, 1);
    const glm::vec3 pos = t.position();
    const float size = std::max(camera->orthographicSize, 1e-3f);
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    constexpr float DEPTH = 200.0f;
    // The same mapping as the camera's own screen points, so what is drawn is where taps land.
    glm::mat4 rows(0.0f);
    rows[0] = glm::vec4(right / (size * aspect), -glm::dot(right, pos) / (size * aspect));
    rows[1] = glm::vec4(up / size, -glm::dot(up, pos) / size);
    rows[2] = glm::vec4(fwd / DEPTH, -glm::dot(fwd, pos) / DEPTH);
    rows[3] = glm::vec4(0, 0, 0, 1);
    const glm::mat4 viewProjection = glm::transpose(rows);

    _gl.Enable(GL_DEPTH_TEST);
    _gl.DepthFunc(GL_LESS);
    _gl.DepthMask(GL_TRUE);
    _gl.Disable(GL_BLEND);
    _gl.UseProgram(_scene.id);
    _gl.UniformMatrix4fv(_scene.U("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    _gl.Uniform3fv(_scene.U("uLight"), 1, &LIGHT[0]);
    _gl.Uniform3fv(_scene.U("uView"), 1, &fwd[0]);
    _gl.EnableVertexAttribArray(0);
    _gl.EnableVertexAttribArray(1);
    _gl.EnableVertexAttribArray(2);

    auto draw = [&](const SceneItem& item, const glm::mat4& model, const glm::vec4& tint, bool shadow, bool flat) {
        const GLsizei count = flat ? item.buffer->flatCount : item.buffer->solidCount;
        if (count == 0) return;
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        _gl.UniformMatrix4fv(_scene.U("uModel"), 1, GL_FALSE, &model[0][0]);
        _gl.UniformMatrix3fv(_scene.U("uNormalMatrix"), 1, GL_FALSE, &normal[0][0]);
        _gl.Uniform4fv(_scene.U("uTint"), 1, &tint[0]);
        _gl.Uniform1f(_scene.U("uShadow"), shadow ? 1.0f : 0.0f);
        _gl.BindBuffer(GL_ARRAY_BUFFER, item.buffer->vbo);
        const auto stride = static_cast<GLsizei>(sizeof(ArtVertex));
        _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ArtVertex, position)));
        _gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ArtVertex, normal)));
        _gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ArtVertex, color)));
        _gl.DrawArrays(GL_TRIANGLES, flat ? 0 : item.buffer->flatCount, count);
        ++_drawCalls;
    };
    const glm::vec4 white(1.0f);
    for (const auto& item : items) draw(item, item.model, white, false, true);
    // Shadows: every solid squashed onto the ground along the sun. One plane and the depth test keep
    // overlapping shadow triangles from darkening twice.
    glm::mat4 squash(1.0f);
    squash[1] = glm::vec4(-LIGHT.x / LIGHT.y, 0.0f, -LIGHT.z / LIGHT.y, 0.0f);
    squash[3] = glm::vec4(0.0f, 0.036f, 0.0f, 1.0f);
    _gl.Enable(GL_BLEND);
    _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::vec4 shade(0.12f, 0.16f, 0.28f, 0.28f);
    for (const auto& item : items) draw(item, squash * item.model, shade, true, false);
    _gl.Disable(GL_BLEND);
    for (const auto& item : items) draw(item, item.model, white, false, false);
    _gl.DisableVertexAttribArray(2);
    _gl.DisableVertexAttribArray(1);
}

void Renderer::DrawQuad(const glm::vec2 c[4], GLuint texture, const glm::vec4& color, float radius, bool grey) {
    // Corners: bottom-left, top-left, top-right, bottom-right; texture rows run from the top.
    const float v[] = {c[0].x, c[0].y, 0, 1, c[1].x, c[1].y, 0, 0, c[2].x, c[2].y, 1, 0,
                       c[0].x, c[0].y, 0, 1, c[2].x, c[2].y, 1, 0, c[3].x, c[3].y, 1, 1};
    _gl.BindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    _gl.BufferData(GL_ARRAY_BUFFER, sizeof(v), v, GL_STREAM_DRAW);
    _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    _gl.BindTexture(GL_TEXTURE_2D, texture ? texture : _white);
    _gl.Uniform4fv(_ui.U("uColor"), 1, &color[0]);
    _gl.Uniform2f(_ui.U("uSize"), glm::length(c[3] - c[0]), glm::length(c[1] - c[0]));
    _gl.Uniform1f(_ui.U("uRadius"), radius);
    _gl.Uniform1f(_ui.U("uGrey"), grey ? 1.0f : 0.0f);
    _gl.DrawArrays(GL_TRIANGLES, 0, 6);
    ++_drawCalls;
}

void Renderer::DrawUI(const GameObject& object, float alpha, glm::vec2 screen, float pixelScale) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    if (auto* group = object.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha <= 0.001f) return;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        const Rect r = rt->rect();
        glm::vec2 corners[4] = {rt->LocalToScreen({r.x, r.y}), rt->LocalToScreen({r.x, r.y + r.height}),
                                rt->LocalToScreen({r.x + r.width, r.y + r.height}), rt->LocalToScreen({r.x + r.width, r.y})};
        const float shortSide = std::min(glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0]));
        if (auto* slider = object.GetComponent<Slider>()) {
            const float radius = shortSide * 0.5f;
            DrawQuad(corners, 0, {0.18f, 0.2f, 0.3f, 0.85f * alpha}, radius, false);
            const float k = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            glm::vec2 fill[4] = {corners[0], corners[1], corners[1] + (corners[2] - corners[1]) * k,
                                 corners[0] + (corners[3] - corners[0]) * k};
            if (k > 0.0f) DrawQuad(fill, 0, {0.45f, 0.85f, 0.35f, alpha}, radius, false);
        }
        if (auto* image = object.GetComponent<Image>(); image && image->enabled) {
            glm::vec4 color = image->color;
            color.a *= alpha;
            const GLuint texture = image->sprite.empty() ? 0 : SpriteTexture(image->sprite);
            if (color.a > 0.001f)
                DrawQuad(corners, texture, color, texture ? 0.0f : std::min(18.0f, shortSide * 0.3f),
                         image->material == ImageMaterial::Grey);
        }
        if (auto* text = object.GetComponent<Text>(); text && text->enabled && !text->text.empty() && _text.IsOpen()) {
            glm::vec4 color = text->color;
            color.a *= alpha;
            const float size = text->LaidOutFontSize() * pixelScale;
            const float maxWidth = text->wordWrap ? r.width * pixelScale : 0.0f;
            const std::string key = fmt::format("{}|{}|{}|{}|{}", text->text, size, maxWidth, text->richText,
                                                ColorKey(text->color));
            // Runs without their own colour take the text's; the quad only carries the alpha.
            const auto runs = Text::Parse(text->text, text->color, text->richText);
            color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
            if (auto* tex = TextureForText(key, runs, size, maxWidth)) {
                const glm::vec2 center = rt->ScreenCenter();
                const glm::vec2 half(tex->width / pixelScale * 0.5f, tex->height / pixelScale * 0.5f);
                glm::vec2 q[4] = {center + glm::vec2(-half.x, -half.y), center + glm::vec2(-half.x, half.y),
                                  center + glm::vec2(half.x, half.y), center + glm::vec2(half.x, -half.y)};
                // A soft drop shadow keeps light text readable on any background.
                glm::vec2 s[4];
                for (int i = 0; i < 4; ++i) s[i] = q[i] + glm::vec2(0.0f, -2.0f);
                DrawQuad(s, tex->texture, {0.0f, 0.0f, 0.0f, 0.35f * color.a}, 0.0f, false);
                DrawQuad(q, tex->texture, color, 0.0f, false);
            }
        }
    }
    (void)screen;
    for (const auto& child : object.Children()) DrawUI(*child, alpha, screen, pixelScale);
}

void Renderer::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh nobody drew for a while, and nobody else holds, is gone for good.
        if (it->second.lastFrame + TEXT_KEEP_FRAMES < _frame && it->second.mesh.use_count() == 1) {
            _gl.DeleteBuffers(1, &it->second.vbo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (it->second.lastFrame + TEXT_KEEP_FRAMES < _frame) {
            if (it->second.texture) _gl.DeleteTextures(1, &it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Draw(glm::ivec2 drawable, glm::vec2 screen) {
    if (!_ready) return;
    ++_frame;
    _drawCalls = 0;
    _gl.Viewport(0, 0, drawable.x, drawable.y);
    _gl.ClearColor(CLEAR_COLOR.r, CLEAR_COLOR.g, CLEAR_COLOR.b, 1.0f);
    _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(screen);

    _gl.Disable(GL_DEPTH_TEST);
    _gl.DepthMask(GL_FALSE);
    _gl.Enable(GL_BLEND);
    _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _gl.UseProgram(_ui.id);
    _uiProjection = glm::mat4(1.0f);
    _uiProjection[0][0] = 2.0f / screen.x;
    _uiProjection[1][1] = 2.0f / screen.y;
    _uiProjection[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    _gl.UniformMatrix4fv(_ui.U("uProjection"), 1, GL_FALSE, &_uiProjection[0][0]);
    _gl.Uniform1i(_ui.U("uTexture"), 0);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.EnableVertexAttribArray(0);
    _gl.EnableVertexAttribArray(1);
    const float pixelScale = static_cast<float>(drawable.y) / std::max(screen.y, 1.0f);
    for (const auto& root : Scene::Roots()) DrawUI(*root, 1.0f, screen, pixelScale);
    _gl.DisableVertexAttribArray(1);
    _gl.DepthMask(GL_TRUE);
    if (_frame % 60 == 0) Collect();
}

bool Renderer::ReadPixels(glm::ivec2 drawable, SpritePixels& out) {
    if (!_ready || drawable.x <= 0 || drawable.y <= 0) return false;
    const auto w = static_cast<std::size_t>(drawable.x), h = static_cast<std::size_t>(drawable.y);
    std::vector<std::uint8_t> raw(w * h * 4);
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    _gl.ReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.width = drawable.x;
    out.height = drawable.y;
    out.rgba.resize(raw.size());
    // GL rows run from the bottom.
    for (std::size_t y = 0; y < h; ++y)
        std::copy_n(&raw[(h - 1 - y) * w * 4], w * 4, &out.rgba[y * w * 4]);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace engine::desktop

/*
 * Draws a frame of the engine's object trees with GL ES 2. Draw clears the buffers, lets DrawScene
 * render the meshes and their shadows, then walks the trees again with DrawUI, whose quads wait in
 * _pendingQuads until FlushQuads draws them in the order they were queued. Buffers and text
 * textures are cached with the frame that last used them, and Collect drops stale ones every 60
 * frames; sprite textures stay until Shutdown. Init has to succeed before anything is drawn, and
 * Shutdown needs the same GL context still current.
 */
#include "engine/desktop/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/LocalAdvertisingService.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace engine::desktop {
namespace {

// Vertex shaders stay at highp: lower precision there breaks depth on software rasterisers.
// Faces are flat, so light per vertex is light per face: the fragment stage only copies a colour, which
// keeps software rasterisers fast. Vertex shaders stay at highp: lower precision there breaks depth.
const char* SCENE_VS = R"(#version 100
precision highp float;
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uLight;
uniform vec3 uView;
uniform vec4 uTint;
uniform float uShadow;
varying vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    if (uShadow > 0.5) {
        vColor = uTint;
        return;
    }
    vec3 n = normalize(uNormalMatrix * aNormal);
    if (dot(n, uView) > 0.0) n = -n;
    float sun = max(dot(n, uLight), 0.0);
    vec3 sky = mix(vec3(0.55, 0.5, 0.55), vec3(0.85, 0.9, 1.0), n.y * 0.5 + 0.5);
    // Low walls sit in a little ambient occlusion from the ground.
    float ao = mix(0.82, 1.0, clamp(world.y * 4.0, 0.0, 1.0));
    vec3 lit = aColor.rgb * uTint.rgb * (sky * 0.62 + vec3(1.0, 0.96, 0.88) * sun * 0.5) * ao;
    vColor = vec4(lit, aColor.a * uTint.a);
}
)";

const char* SCENE_FS = R"(#version 100
precision mediump float;
varying vec4 vColor;
void main() {
    gl_FragColor = vColor;
}
)";

// The v coordinate is 0 at a quad's top and 1 at its bottom, as FlushQuads writes it. The fragment
// programs rely on that twice: as the texture row, and as the blend from the top colour to the
// bottom one.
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

// Pictures and texts: the texture tinted. Kept apart from the shapes' program, so neither pays per pixel for
// what only the other needs (a software rasteriser runs every instruction for every pixel).
const char* UI_TEXTURED_FS = R"(#version 100
precision mediump float;
varying vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColorTop;
uniform vec4 uColorBottom;
uniform float uGrey;
void main() {
    vec4 c = texture2D(uTexture, vUv) * mix(uColorTop, uColorBottom, vUv.y);
    if (uGrey > 0.5) c.rgb = vec3(dot(c.rgb, vec3(0.3, 0.59, 0.11)));
    gl_FragColor = c;
}
)";

// Plates: a gradient with rounded corners and a border. Sizes, radius and border are in framebuffer
// pixels, so edges stay one pixel soft at any scale.
const char* UI_SHAPE_FS = R"(#version 100
precision mediump float;
varying vec2 vUv;
uniform vec4 uColorTop;
uniform vec4 uColorBottom;
uniform vec4 uBorderColor;
uniform vec2 uSize;
uniform float uRadius;
uniform float uBorder;
uniform float uGrey;
void main() {
    vec4 c = mix(uColorTop, uColorBottom, vUv.y);
    if (uRadius > 0.0 || uBorder > 0.0) {
        vec2 q = abs(vUv - 0.5) * uSize - (uSize * 0.5 - vec2(uRadius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        if (uBorder > 0.0) {
            float edge = clamp(d + uBorder + 0.5, 0.0, 1.0);
            c = vec4(mix(c.rgb, uBorderColor.rgb, edge * uBorderColor.a), max(c.a, edge * uBorderColor.a));
        }
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (uGrey > 0.5) c.rgb = vec3(dot(c.rgb, vec3(0.3, 0.59, 0.11)));
    gl_FragColor = c;
}
)";

// Sprites are painted into square textures of this side whatever size they are shown at, 65536
// bytes each.
constexpr int SPRITE_SIZE = 128;
// Meshes up to this many vertices are drawn together: one call each for all their ground, solids and shadows.
constexpr std::size_t BATCH_VERTICES = 2048;
// A mesh has to meet both this limit and HULL_SIZE, its widest ground extent in model units, for
// its shadow to be cast by a box.
constexpr std::size_t HULL_VERTICES = 600;
constexpr float HULL_SIZE = 0.6f;
// Frames a cached buffer or text may go unused before Collect may drop it. As Collect runs only on
// multiples of 60, the drop comes 121 to 180 frames after the last use: an entry last used in
// frame 59 goes in frame 180, one from frame 60 in frame 240.
constexpr std::int64_t KEEP_FRAMES = 120;
// The sun: high, from the left of the camera, so shadows fall to the right where they are seen.
const glm::vec3 LIGHT = glm::normalize(glm::vec3(0.25f, 1.0f, -0.45f));
const glm::vec4 SMOKE{0.55f, 0.56f, 0.6f, 1.0f};

// Three decimals are kept, so colours closer than about a thousandth can share one text texture.
std::string ColorKey(const Color& c) { return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f}", c.r, c.g, c.b, c.a); }

// A squat many-sided ball for smoke and dust.
ArtMeshPtr MakePuff() {
    auto m = std::make_shared<ArtMesh>();
    m->AddPrism({0.0f, -0.5f, 0.0f}, 0.35f, 0.3f, 7, glm::vec4(1.0f), 0.5f);
    m->AddPrism({0.0f, -0.2f, 0.0f}, 0.5f, 0.4f, 7, glm::vec4(1.0f), 0.3f);
    m->AddPrism({0.0f, 0.2f, 0.0f}, 0.3f, 0.3f, 7, glm::vec4(1.0f), 0.0f);
    return m;
}

// Where the n-th particle of an effect rises: spread evenly around its source.
glm::vec3 PuffOffset(std::size_t n, float age) {
    const float a = static_cast<float>(n) * 2.39996f;  // the golden angle keeps neighbours apart
    // The starting distance cycles through three values and widens with age. Particle 4 at age 1
    // is 0.08 + 0.05 + 0.15 = 0.28 from the axis and has risen 0.55.
    const float r = 0.08f + 0.05f * static_cast<float>(n % 3) + age * 0.15f;
    return {std::cos(a) * r, age * 0.55f, std::sin(a) * r};
}

// A flat square chip of confetti, one unit across, centred on its origin.
ArtMeshPtr MakeChip() {
    auto m = std::make_shared<ArtMesh>();
    // The position is the middle of the box's underside, the way BoxFor passes it too, so starting
    // at -0.1 centres a box 0.2 high.
    m->AddBox({0.0f, -0.1f, 0.0f}, {1.0f, 0.2f, 1.0f}, glm::vec4(1.0f), true);
    return m;
}

// Where the n-th chip of a burst flies: up and out along its own direction, falling back with gravity.
glm::vec3 ChipOffset(std::size_t n, float age, float speed, float gravity) {
    // Everything follows from n and age, so a chip keeps its path from frame to frame without
    // stored state. Chip 1 has spread 0.35 + 0.1 = 0.45 and rise 0.75 + 0.125 = 0.875; at speed 4,
    // gravity 8 and age 0.5 it is 0.9 out and 1.75 - 1 = 0.75 up.
    const float a = static_cast<float>(n) * 2.39996f;
    const float spread = 0.35f + 0.3f * static_cast<float>(n % 4) / 3.0f;
    const float rise = 0.75f + 0.25f * static_cast<float>((n * 7) % 5) / 4.0f;
    return {std::cos(a) * spread * speed * age, rise * speed * age - 0.5f * gravity * age * age,
            std::sin(a) * spread * speed * age};
}

}  // namespace

Renderer::~Renderer() { Shutdown(); }

// Returns the linked program, which the caller must delete, or 0 with the reason in error.
// Whatever was created before a failure is deleted on the way out.
GLuint Renderer::Build(const char* vertex, const char* fragment, const std::vector<const char*>& attributes,
                       std::string& error) {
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
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        _gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = _gl.CreateProgram();
    _gl.AttachShader(program, vs);
    _gl.AttachShader(program, fs);
    // Locations take effect at the next link, so they are bound before it. A name's place in the
    // list becomes its location, which is why the drawing code can use plain numbers: in the scene
    // program 0 is the position, 1 the normal and 2 the colour. Reordering a list here means
    // changing the VertexAttribPointer calls as well.
    for (std::size_t i = 0; i < attributes.size(); ++i)
        _gl.BindAttribLocation(program, static_cast<GLuint>(i), attributes[i]);
    _gl.LinkProgram(program);
    // A shader still attached to a program is only marked for deletion and goes away with it, so
    // this is right whether or not the link worked.
    _gl.DeleteShader(vs);
    _gl.DeleteShader(fs);
    GLint ok = 0;
    _gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        _gl.GetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = std::string("a shader program does not link: ") + log;
        _gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

// Loads the GL calls first, since everything after goes through them. A program that fails to
// build is fatal and leaves _ready false; a font that fails to open costs only the texts.
bool Renderer::Init(std::string& error) {
    const char* missing = nullptr;
    if (!_gl.Load(missing)) {
        error = std::string("the GL call ") + missing + " is missing";
        return false;
    }
    _scene.id = Build(SCENE_VS, SCENE_FS, {"aPosition", "aNormal", "aColor"}, error);
    if (!_scene.id) return false;
    _ui.id = Build(UI_VS, UI_TEXTURED_FS, {"aPosition", "aUv"}, error);
    if (_ui.id) _shape.id = Build(UI_VS, UI_SHAPE_FS, {"aPosition", "aUv"}, error);
    // Shutdown does nothing while _ready is false, so the programs already built have to be
    // deleted here.
    if (!_ui.id || !_shape.id) {
        if (_ui.id) _gl.DeleteProgram(_ui.id);
        _gl.DeleteProgram(_scene.id);
        return false;
    }
    auto u = [this](GLuint p, const char* name) { return _gl.GetUniformLocation(p, name); };
    _scene.viewProjection = u(_scene.id, "uViewProjection");
    _scene.model = u(_scene.id, "uModel");
    _scene.normalMatrix = u(_scene.id, "uNormalMatrix");
    _scene.light = u(_scene.id, "uLight");
    _scene.view = u(_scene.id, "uView");
    _scene.tint = u(_scene.id, "uTint");
    _scene.shadow = u(_scene.id, "uShadow");
    // One struct serves both interface programs although each lacks some of these uniforms. A name
    // the program does not have gives location -1, which GL ignores when a value is set: the shape
    // program has no uTexture, the textured one no uBorderColor, uSize, uRadius or uBorder.
    for (UiProgram* p : {&_ui, &_shape}) {
        p->projection = u(p->id, "uProjection");
        p->texture = u(p->id, "uTexture");
        p->colorTop = u(p->id, "uColorTop");
        p->colorBottom = u(p->id, "uColorBottom");
        p->borderColor = u(p->id, "uBorderColor");
        p->size = u(p->id, "uSize");
        p->radius = u(p->id, "uRadius");
        p->border = u(p->id, "uBorder");
        p->grey = u(p->id, "uGrey");
    }
    GLint stencilBits = 0;
    _gl.GetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // A context without stencil bits still works; DrawScene then leaves the overlap of shadows to
    // the depth test.
    _stencil = stencilBits > 0;
    _gl.GenBuffers(1, &_quadVbo);
    _puff = MakePuff();
    _chip = MakeChip();
    std::string fontError;
    if (!_text.Open(fontError)) Log::Warning(fontError + "; texts are not drawn");
    if (_text.IsOpen())
        Text::SetMeasurer([this](const std::vector<TextRun>& runs, float size, float maxWidth) {
            return _text.Measure(runs, size, maxWidth);
        });
    _ready = true;
    return true;
}

// Does nothing before a successful Init or on a second call, so the destructor may follow an
// explicit Shutdown. The deletions are GL calls, so the owner must run this before it destroys the
// context.
void Renderer::Shutdown() {
    if (!_ready) return;
    _ready = false;
    // The installed measurer captures this renderer, so it is taken out before the font closes and
    // the object can go away.
    Text::ResetMeasurer();
    for (auto& [key, m] : _meshes) _gl.DeleteBuffers(1, &m.vbo);
    _meshes.clear();
    _boxes.clear();
    // A name without a painter is cached as texture 0, which has nothing to delete.
    for (auto& [key, t] : _sprites)
        if (t) _gl.DeleteTextures(1, &t);
    _sprites.clear();
    for (auto& [key, t] : _texts)
        if (t.texture) _gl.DeleteTextures(1, &t.texture);
    _texts.clear();
    _gl.DeleteBuffers(1, &_quadVbo);
    if (_batch.vbo) _gl.DeleteBuffers(1, &_batch.vbo);
    // Clearing the buffer's name to 0 makes DrawScene create a new one if the renderer is
    // initialised again.
    _batch = MeshBuffer{};
    _gl.DeleteProgram(_scene.id);
    _gl.DeleteProgram(_ui.id);
    _gl.DeleteProgram(_shape.id);
    _text.Close();
}

// The caller owns the returned texture. It is left bound, which disturbs no drawing because
// FlushQuads binds the texture of every textured quad itself. GL's default minifying filter
// expects mipmaps and its default wrapping repeats; with either, ES 2 treats a texture of such a
// size as incomplete and samples black.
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

// Gives the GPU copy of a mesh, building it on first use. Entries are keyed by address and hold a
// shared pointer to the mesh, so an address cannot be reused while its entry exists. The vertices
// are copied once, so later changes to the same mesh object do not show. SceneItems keep the
// returned pointer through the frame; Collect erases entries only after everything is drawn.
Renderer::MeshBuffer* Renderer::Buffer(const ArtMeshPtr& mesh) {
    auto it = _meshes.find(mesh.get());
    if (it == _meshes.end()) {
        MeshBuffer b;
        b.mesh = mesh;
        std::vector<ArtVertex> flat, solid;
        const auto& v = mesh->vertices;
        if (!v.empty()) {
            glm::vec3 lo = v.front().position, hi = lo;
            for (const auto& p : v) {
                lo = glm::min(lo, p.position);
                hi = glm::max(hi, p.position);
            }
            // A sphere around the bounding box, used to skip what is out of view: extents of 3, 4
            // and 0 have a diagonal of 5 and so a radius of 2.5.
            b.center = (lo + hi) * 0.5f;
            b.radius = glm::length(hi - lo) * 0.5f;
        }
        // Triangles with all three corners at or below 0.05 count as ground, the rest as solids.
        // One corner at 0.06 is enough to make a triangle solid and give it a shadow. A trailing
        // incomplete triangle is dropped.
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const bool low = v[i].position.y <= 0.05f && v[i + 1].position.y <= 0.05f && v[i + 2].position.y <= 0.05f;
            auto& into = low ? flat : solid;
            into.insert(into.end(), v.begin() + static_cast<std::ptrdiff_t>(i), v.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
        // The ground's layers (kerbs, asphalt, road lines) highest first: what a layer above covers is then
        // turned away by the depth test instead of being filled and filled over.
        using Triangle = std::array<ArtVertex, 3>;
        std::vector<Triangle> layers(flat.size() / 3);
        for (std::size_t i = 0; i < flat.size(); ++i) layers[i / 3][i % 3] = flat[i];
        // The sort is by the highest corner, and being stable it keeps the mesh's own order among
        // layers of equal height. At equal depth GL_LESS lets the first one drawn win, so that
        // order decides what is seen.
        std::stable_sort(layers.begin(), layers.end(), [](const Triangle& a, const Triangle& c) {
            auto top = [](const Triangle& t) { return std::max({t[0].position.y, t[1].position.y, t[2].position.y}); };
            return top(a) > top(c);
        });
        for (std::size_t i = 0; i < flat.size(); ++i) flat[i] = layers[i / 3][i % 3];
        b.flatCount = static_cast<GLsizei>(flat.size());
        b.solidCount = static_cast<GLsizei>(solid.size());
        // One buffer holds the ground and then the solids. With 6 ground and 36 solid vertices the
        // solids start at 6, and the shadow range is those same 36 vertices again.
        flat.insert(flat.end(), solid.begin(), solid.end());
        b.shadowFirst = b.flatCount;
        b.shadowCount = b.solidCount;
        // Only small meshes keep a copy in memory. An empty cpu is also the sign DrawScene reads
        // to draw a mesh with its own call instead of batching it.
        if (flat.size() <= BATCH_VERTICES) {
            b.cpu = flat;
            glm::vec3 lo(0.0f), hi(0.0f);
            if (!solid.empty()) lo = hi = solid.front().position;
            for (const auto& s : solid) {
                lo = glm::min(lo, s.position);
                hi = glm::max(hi, s.position);
            }
            // Only a small, compact thing casts a box for a shadow; a spread-out one (a row of trees) would
            // cast its whole area.
            if (!solid.empty() && solid.size() <= HULL_VERTICES && std::max(hi.x - lo.x, hi.z - lo.z) <= HULL_SIZE) {
                ArtMesh box;
                box.AddBox({(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f}, hi - lo, glm::vec4(1.0f));
                b.hull = std::move(box.vertices);
            }
        }
        _gl.GenBuffers(1, &b.vbo);
        _gl.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.size() * sizeof(ArtVertex)), flat.data(),
                       GL_STATIC_DRAW);
        it = _meshes.emplace(mesh.get(), std::move(b)).first;
    }
    // Stamped on every request, hits included, which keeps a mesh in use from being collected.
    it->second.lastFrame = _frame;
    return &it->second;
}

// Gives a plain box with the mesh's extents, for mesh renderers whose object brings no art of its
// own. The cache refers to the mesh weakly, so it does not keep the engine's mesh alive, but it
// does hold the box and with it the box's GL buffer.
ArtMeshPtr Renderer::BoxFor(const std::shared_ptr<Mesh>& mesh) {
    auto it = _boxes.find(mesh.get());
    // The address may be reused by a newer mesh once the old one is gone.
    if (it != _boxes.end() && !it->second.first.expired()) return it->second.second;
    glm::vec3 lo(0.0f), hi(0.0f);
    if (!mesh->vertices.empty()) {
        lo = hi = mesh->vertices.front();
        for (const auto& v : mesh->vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    auto art = std::make_shared<ArtMesh>();
    const glm::vec3 size = hi - lo;
    // A mesh without vertices, or with all of them in one point, gives art with no vertices, which
    // CollectScene skips.
    if (size.x > 0.0f || size.y > 0.0f || size.z > 0.0f)
        art->AddBox({(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f}, size, glm::vec4(1.0f));
    _boxes[mesh.get()] = {mesh, art};
    return art;
}

// Returns 0 for a name without a painter and remembers that, so the lookup happens once per name.
// DrawUI turns a 0 into a plain rounded plate.
GLuint Renderer::SpriteTexture(const std::string& name) {
    if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    const auto* painter = SceneArt::FindSprite(name);
    GLuint t = 0;
    if (painter) {
        SpritePixels p;
        p.width = p.height = SPRITE_SIZE;
        // The painter starts from a fully transparent picture, so whatever it leaves untouched
        // does not show.
        p.rgba.assign(static_cast<std::size_t>(SPRITE_SIZE * SPRITE_SIZE) * 4, 0);
        (*painter)(p);
        t = Upload(p);
    }
    _sprites[name] = t;
    return t;
}

// The key has to cover everything that changes the picture, since a hit returns the old texture
// without looking at the runs. A text that could not be rendered is kept with texture 0 and yields
// null, so it is not tried again every frame.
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

// The colour a renderer shows ("_Color", else the plain one) with its opacity ("_Opacity").
glm::vec4 Renderer::MaterialTint(const MeshRenderer& renderer, glm::vec4 plain) {
    // The ids are looked up once and kept for the life of the program.
    static const int COLOR = Shader::PropertyToID("_Color");
    static const int OPACITY = Shader::PropertyToID("_Opacity");
    const Material* material = renderer.sharedMaterial.get();
    const bool hasBlock = renderer.HasPropertyBlock();
    MaterialPropertyBlock block;
    if (hasBlock) renderer.GetPropertyBlock(block);
    glm::vec4 tint = plain;
    // The effective colour is asked for only when the property block or the material really has
    // one; otherwise the caller's plain colour stands.
    if ((hasBlock && block.Has(COLOR)) || (material && material->HasProperty(COLOR)))
        tint = renderer.GetEffectiveColor(COLOR);
    // Opacity multiplies the colour's alpha instead of replacing it: alpha 0.5 with opacity 0.5
    // gives 0.25.
    if ((hasBlock && block.Has(OPACITY)) || (material && material->HasProperty(OPACITY)))
        tint.a *= std::clamp(renderer.GetEffectiveFloat(OPACITY), 0.0f, 1.0f);
    return tint;
}

// Sorts everything drawable under an object into opaque and see-through items. An inactive or
// destroyed object takes its whole subtree out. A component that covers hides the plain mesh
// renderers of the objects below it, but not those on its own object, nor art meshes or particles
// anywhere. A tint with alpha below 0.99 goes to clear, and one at 0.01 or less is not drawn.
void Renderer::CollectScene(const GameObject& object, bool covered, std::vector<SceneItem>& solid,
                            std::vector<SceneItem>& clear) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    bool haveMatrix = false;
    glm::mat4 model(1.0f);
    // The world matrix is worked out on first request and then reused, so objects with nothing to
    // draw do not pay for it.
    auto matrix = [&]() -> const glm::mat4& {
        if (!haveMatrix) {
            model = object.transform().LocalToWorldMatrix();
            haveMatrix = true;
        }
        return model;
    };
    bool coversChildren = covered;
    for (const auto& c : object.Components()) {
        if (SceneArt::Covers(*c)) coversChildren = true;
        bool tinted = false;
        if (ArtMeshPtr mesh = SceneArt::MeshFor(*c, &tinted); mesh && !mesh->vertices.empty()) {
            glm::vec4 tint(1.0f);
            // Art that does not report itself as tinted stays white, and white is also what lets
            // DrawScene put it in the batch.
            if (tinted)
                if (const auto* renderer = object.GetComponent<MeshRenderer>()) tint = MaterialTint(*renderer, tint);
            if (tint.a <= 0.01f) continue;
            (tint.a < 0.99f ? clear : solid).push_back({Buffer(mesh), matrix(), tint});
            continue;
        }
        // The test uses the flag inherited from above, not coversChildren, so a component on this
        // object does not hide its neighbours.
        if (auto* renderer = dynamic_cast<const MeshRenderer*>(c.get()); renderer && renderer->enabled && !covered) {
            const auto* filter = object.GetComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh) continue;
            ArtMeshPtr box = BoxFor(filter->sharedMesh);
            if (box->vertices.empty()) continue;
            const glm::vec4 tint = MaterialTint(*renderer, glm::vec4(0.85f, 0.83f, 0.8f, 1.0f));
            if (tint.a <= 0.01f) continue;
            (tint.a < 0.99f ? clear : solid).push_back({Buffer(box), matrix(), tint});
            continue;
        }
        if (auto* particles = dynamic_cast<const ParticleSystem*>(c.get()); particles && !particles->Ages().empty()) {
            // Only the position of the source is used; its rotation and scale do not affect the
            // particles.
            const glm::vec3 origin = object.transform().position();
            // The lower limit avoids dividing by zero when no lifetime is set.
            const float life = std::max(particles->startLifetime, 0.01f);
            const auto& ages = particles->Ages();
            // Particles with colours of their own are confetti chips; without any they are smoke
            // puffs.
            if (!particles->colors.empty()) {
                for (std::size_t i = 0; i < ages.size(); ++i) {
                    const float k = std::clamp(ages[i] / life, 0.0f, 1.0f);
                    // Each chip tumbles about its own axis as it flies.
                    const float a = static_cast<float>(i) * 2.39996f;
                    const glm::vec3 axis = glm::normalize(glm::vec3(std::cos(a), 0.6f, std::sin(a)));
                    glm::mat4 m = glm::translate(glm::mat4(1.0f), origin + ChipOffset(i, ages[i], particles->startSpeed,
                                                                                       particles->gravity));
                    // The spin rate runs from 6 to 10 radians per unit of age, depending on the
                    // index, so neighbours do not turn in step.
                    m = glm::rotate(m, ages[i] * (6.0f + static_cast<float>(i % 5)), axis);
                    m = glm::scale(m, glm::vec3(0.07f));
                    glm::vec4 tint = particles->colors[i % particles->colors.size()];
                    // Whole until the last quarter of its life, then fading out.
                    tint.a *= std::clamp((1.0f - k) * 4.0f, 0.0f, 1.0f);
                    // A chip moves from one list to the other as it fades. With a life of 2 and an
                    // age of 1.8, k is 0.9 and the alpha is 0.1 * 4 = 0.4, so it is blended; at
                    // half its life it is still opaque if its colour is.
                    if (tint.a > 0.99f) solid.push_back({Buffer(_chip), m, tint});
                    else if (tint.a > 0.01f) clear.push_back({Buffer(_chip), m, tint});
                }
                continue;
            }
            for (std::size_t i = 0; i < ages.size(); ++i) {
                const float k = std::clamp(ages[i] / life, 0.0f, 1.0f);
                // A puff grows as it thins out: halfway through its life it has size 0.21 and
                // alpha 0.375, and at the end 0.32 and 0, when it is skipped.
                const float size = 0.1f + 0.22f * k;
                glm::mat4 m(1.0f);
                m[0][0] = m[1][1] = m[2][2] = size;
                m[3] = glm::vec4(origin + PuffOffset(i, ages[i]), 1.0f);
                glm::vec4 tint = SMOKE;
                tint.a = 0.75f * (1.0f - k);
                if (tint.a > 0.01f) clear.push_back({Buffer(_puff), m, tint});
            }
        }
    }
    for (const auto& child : object.Children()) CollectScene(*child, coversChildren, solid, clear);
}

// Collects the items, drops those out of view, joins small ones into one batch, and draws in a
// fixed order: solids, ground, shadows, see-through things. Each step relies on the depth left by
// those before it, so the order cannot be changed freely. Without a main camera nothing is drawn.
void Renderer::DrawScene(glm::vec2 screen) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    std::vector<SceneItem> items, clear;
    for (const auto& root : Scene::Roots()) CollectScene(*root, false, items, clear);
    _stats.sceneItems = static_cast<int>(items.size() + clear.size());
    _stats.sceneOutOfView = _stats.sceneVertices = 0;
    if (items.empty() && clear.empty()) return;

    const Transform& t = camera->transform();
    const glm::quat rot = t.rotation();
    const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0), fwd = rot * glm::vec3(0, 0, 1);
    const glm::vec3 pos = t.position();
    // A size of zero would make the divisions below blow up.
    const float size = std::max(camera->orthographicSize, 1e-3f);
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    constexpr float DEPTH = Camera::DEPTH;
    // The same mapping as the camera's own screen points, so what is drawn is where taps land.
    glm::mat4 rows(0.0f);
    // Each row, multiplied with a world point, gives one clip coordinate. With size 5 and aspect
    // 0.5 the half width is 2.5, so a point 2.5 to the right of the camera lands at x = 1, the
    // right edge. The constant last row keeps w at 1, so distance does not shrink anything.
    rows[0] = glm::vec4(right / (size * aspect), -glm::dot(right, pos) / (size * aspect));
    rows[1] = glm::vec4(up / size, -glm::dot(up, pos) / size);
    rows[2] = glm::vec4(fwd / DEPTH, -glm::dot(fwd, pos) / DEPTH);
    rows[3] = glm::vec4(0, 0, 0, 1);
    // glm stores columns, and the rows were written into them, so the matrix is turned over here.
    const glm::mat4 viewProjection = glm::transpose(rows);

    // What lies outside the view, its shadow too, costs a software rasteriser its vertices for nothing.
    const glm::vec2 half(size * aspect, size);
    // How far a sphere's shadow spreads, in radii. For this sun the sideways part is about 0.51 of
    // the upward part, so a point one radius higher lands 0.51 radii further on, and the reach is
    // about 1.51.
    const float shadowReach = 1.0f + std::sqrt(LIGHT.x * LIGHT.x + LIGHT.z * LIGHT.z) / std::max(std::abs(LIGHT.y), 1e-3f);
    auto inView = [&](const glm::vec3& c, float r) {
        // Only the sideways and upward distances are tested; depth is left to clipping.
        const glm::vec3 d = c - pos;
        return std::abs(glm::dot(d, right)) <= half.x + r && std::abs(glm::dot(d, up)) <= half.y + r;
    };
    auto missed = [&](const SceneItem& item) {
        const MeshBuffer& b = *item.buffer;
        const glm::mat3 m(item.model);
        // The largest of the three axis scales keeps the sphere around a mesh that is stretched
        // unevenly.
        const float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
        const glm::vec3 c = glm::vec3(item.model * glm::vec4(b.center, 1.0f));
        const float r = b.radius * scale;
        // The centre slid along the sun's direction to height 0. From height 2 it moves 0.5
        // towards negative x and 0.9 towards positive z. An item is dropped only if this shadow is
        // out of view as well, or the shadows of tall things would vanish at the edge of the
        // screen.
        const glm::vec3 shadow(c.x - c.y * LIGHT.x / LIGHT.y, 0.0f, c.z - c.y * LIGHT.z / LIGHT.y);
        return !inView(c, r) && !inView(shadow, r * shadowReach);
    };
    _stats.sceneOutOfView = static_cast<int>(std::erase_if(items, missed) + std::erase_if(clear, missed));

    _gl.Enable(GL_DEPTH_TEST);
    _gl.DepthFunc(GL_LESS);
    _gl.DepthMask(GL_TRUE);
    _gl.Disable(GL_BLEND);
    // Faces turned away are never filled: the art winds every face outwards. Right, up and forward of the
    // camera make a left-handed frame on the screen, so a face turned to it runs clockwise there; a
    // mirrored object turns that round.
    _gl.Enable(GL_CULL_FACE);
    _gl.CullFace(GL_BACK);
    bool mirrored = false;
    // The front face is set anew for every frame so that it matches mirrored, which starts as
    // false.
    _gl.FrontFace(GL_CW);
    _gl.UseProgram(_scene.id);
    _gl.UniformMatrix4fv(_scene.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    _gl.Uniform3fv(_scene.light, 1, &LIGHT[0]);
    _gl.Uniform3fv(_scene.view, 1, &fwd[0]);
    _gl.EnableVertexAttribArray(0);
    _gl.EnableVertexAttribArray(1);
    _gl.EnableVertexAttribArray(2);

    // Draws one range of an item's buffer. The model matrix is passed apart from the item because
    // shadows use a flattened one.
    auto draw = [&](const SceneItem& item, const glm::mat4& model, const glm::vec4& tint, bool shadow, bool flat) {
        const MeshBuffer& b = *item.buffer;
        const GLsizei count = shadow ? b.shadowCount : flat ? b.flatCount : b.solidCount;
        const GLint first = shadow ? b.shadowFirst : flat ? 0 : b.flatCount;
        if (count == 0) return;
        // Mirroring is judged by the item's own matrix. The flattened shadow matrix has
        // determinant 0 and would say nothing about the winding.
        if (const bool m = glm::determinant(glm::mat3(item.model)) < 0.0f; m != mirrored) {
            mirrored = m;
            _gl.FrontFace(m ? GL_CCW : GL_CW);
        }
        // The inverse transpose keeps normals at right angles to their faces under uneven scaling.
        // It too comes from the item's matrix, since the flattened one has no inverse; the shader
        // does not use normals for shadows.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        _gl.UniformMatrix4fv(_scene.model, 1, GL_FALSE, &model[0][0]);
        _gl.UniformMatrix3fv(_scene.normalMatrix, 1, GL_FALSE, &normal[0][0]);
        _gl.Uniform4fv(_scene.tint, 1, &tint[0]);
        _gl.Uniform1f(_scene.shadow, shadow ? 1.0f : 0.0f);
        _gl.BindBuffer(GL_ARRAY_BUFFER, item.buffer->vbo);
        const auto stride = static_cast<GLsizei>(sizeof(ArtVertex));
        _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ArtVertex, position)));
        _gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ArtVertex, normal)));
        _gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ArtVertex, color)));
        _gl.DrawArrays(GL_TRIANGLES, first, count);
        ++_drawCalls;
        _stats.sceneVertices += count;
    };
    // Small meshes join one buffer in world space: their ground parts first, then their solids.
    std::vector<SceneItem> own;
    own.reserve(items.size());
    auto& batch = _batch.cpu;
    // The vector belongs to the renderer, so its memory is reused from frame to frame.
    batch.clear();
    // Then what casts their shadows: the solids again, or for a small compact thing the box around it,
    // a blob that costs a tenth.
    for (int part = 0; part < 3; ++part) {
        for (const auto& item : items) {
            const MeshBuffer& b = *item.buffer;
            // The batch is drawn with a single white tint, so a tinted item has to be drawn by
            // itself, as does one too large to have a copy in memory. The loop passes each such
            // item three times and keeps it on the first pass only.
            if (b.cpu.empty() || item.tint != glm::vec4(1.0f)) {
                if (part == 0) own.push_back(item);
                continue;
            }
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            const auto flatEnd = b.cpu.begin() + b.flatCount;
            const bool hull = part == 2 && !b.hull.empty();
            // Part 0 takes the ground vertices, part 1 the solids, and part 2 the shadow casters,
            // which are the hull where there is one and the solids again otherwise.
            auto from = part == 0 ? b.cpu.begin() : hull ? b.hull.begin() : flatEnd;
            auto to = part == 0 ? flatEnd : hull ? b.hull.end() : b.cpu.end();
            // A mirrored thing's triangles are turned back round in world space, so they are culled as the rest.
            const bool flip = glm::determinant(glm::mat3(item.model)) < 0.0f;
            for (std::ptrdiff_t i = 0, n = to - from; i < n; ++i) {
                // Swapping a triangle's last two corners turns it round.
                const std::ptrdiff_t k = i % 3;
                // In the second triangle, vertices 3 to 5, index 4 reads 4 + 3 - 2 = 5 and index 5
                // reads 5 + 3 - 4 = 4, while index 3 stays.
                const ArtVertex& v = from[flip && k != 0 ? i + 3 - 2 * k : i];
                batch.push_back({glm::vec3(item.model * glm::vec4(v.position, 1.0f)), normal * v.normal, v.color});
            }
        }
        // The borders between the parts are noted as each part ends. With 12 ground, 72 solid and
        // 36 shadow vertices the solids start at 12 and the shadows at 84, the layout draw
        // expects.
        if (part == 0) _batch.flatCount = static_cast<GLsizei>(batch.size());
        if (part == 1) {
            _batch.solidCount = static_cast<GLsizei>(batch.size()) - _batch.flatCount;
            _batch.shadowFirst = static_cast<GLint>(batch.size());
        }
    }
    _batch.shadowCount = static_cast<GLsizei>(batch.size()) - _batch.shadowFirst;
    if (!batch.empty()) {
        if (!_batch.vbo) _gl.GenBuffers(1, &_batch.vbo);
        _gl.BindBuffer(GL_ARRAY_BUFFER, _batch.vbo);
        // The whole buffer is replaced every frame, as its vertices are in world space and follow
        // whatever has moved.
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(ArtVertex)), batch.data(),
                       GL_STREAM_DRAW);
        // The vertices already include their model matrices, so the batch goes in as one ordinary
        // item with the identity matrix. From here on, items holds the batch and whatever could
        // not join it.
        own.push_back({&_batch, glm::mat4(1.0f), glm::vec4(1.0f)});
    }
    items.swap(own);
    // Solids first, so the ground they stand on is hidden early; then the ground; then the shadows on it.
    for (const auto& item : items) draw(item, item.model, item.tint, false, false);
    for (const auto& item : items) draw(item, item.model, item.tint, false, true);
    // Shadows: every solid squashed onto the ground along the sun, hidden behind solids by the depth test.
    // The stencil lets each pixel darken once however many shadow triangles cover it (on one plane the
    // depth test alone lets rounding through in stripes).
    glm::mat4 squash(1.0f);
    // The second column says what a unit of height turns into: no height, but a shift away from
    // the sun of -0.25 in x and 0.45 in z.
    squash[1] = glm::vec4(-LIGHT.x / LIGHT.y, 0.0f, -LIGHT.z / LIGHT.y, 0.0f);
    // Lifts the shadows to 0.036, since at height 0 they would tie with ground lying there and
    // lose under GL_LESS.
    squash[3] = glm::vec4(0.0f, 0.036f, 0.0f, 1.0f);
    _gl.Enable(GL_BLEND);
    _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (_stencil) {
        _gl.Enable(GL_STENCIL_TEST);
        // A pixel passes while its stencil is 0, and drawing it raises that to 1, so later shadow
        // triangles fail there. This counts on Draw clearing the stencil to 0 each frame.
        _gl.StencilFunc(GL_EQUAL, 0, 0xff);
        _gl.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        // With the stencil at work the shadows need not write depth. Without it the writes stay
        // on, and the depth test turns away most repeats.
        _gl.DepthMask(GL_FALSE);
    }
    const glm::vec4 shade(0.12f, 0.16f, 0.28f, 0.28f);
    // Only opaque items cast shadows; the see-through ones are not in this list.
    for (const auto& item : items) draw(item, squash * item.model, shade, true, false);
    if (_stencil) {
        _gl.Disable(GL_STENCIL_TEST);
        _gl.DepthMask(GL_TRUE);
    }
    _gl.Disable(GL_BLEND);
    // See-through things last, farthest first, without hiding what lies behind them; their far sides show
    // through them.
    _gl.Disable(GL_CULL_FACE);
    if (!clear.empty()) {
        // The distance is measured along the view to each item's origin, not to its nearest face,
        // so the order is by object and not by triangle.
        for (auto& item : clear) item.depth = glm::dot(glm::vec3(item.model[3]) - pos, fwd);
        std::sort(clear.begin(), clear.end(), [](const SceneItem& a, const SceneItem& b) { return a.depth > b.depth; });
        _gl.Enable(GL_BLEND);
        _gl.DepthMask(GL_FALSE);
        for (const auto& item : clear) {
            // Here the ground part comes before the solids, the reverse of the opaque order:
            // nothing writes depth, so what is drawn later blends on top.
            draw(item, item.model, item.tint, false, true);
            draw(item, item.model, item.tint, false, false);
        }
        _gl.DepthMask(GL_TRUE);
        _gl.Disable(GL_BLEND);
    }
    // The interface has only two attributes. If this array stayed on, GL would keep fetching from
    // the scene's last buffer for every quad.
    _gl.DisableVertexAttribArray(2);
    _gl.DisableVertexAttribArray(1);
}

// Only queues the quad. Its texture must live until FlushQuads, which is why Collect runs after
// it. The corners go bottom left, top left, top right, bottom right, and the texture coordinates
// and the size measurement depend on that order.
void Renderer::DrawQuad(const Quad& q, float pixelScale) {
    _pendingQuads.push_back({q, pixelScale});
    ++_stats.uiQuads;
}

void Renderer::FlushQuads() {
    if (_pendingQuads.empty()) return;
    // One upload for every quad of the frame, not one for each.
    _quadVertices.clear();
    // A quad is two triangles of three corners, each with x, y, u and v: 24 floats.
    _quadVertices.reserve(_pendingQuads.size() * 24);
    for (const auto& [q, pixelScale] : _pendingQuads) {
        const glm::vec2* c = q.corners;
        // Texture rows run from the top.
        const float v[] = {c[0].x, c[0].y, 0, 1, c[1].x, c[1].y, 0, 0, c[2].x, c[2].y, 1, 0,
                           c[0].x, c[0].y, 0, 1, c[2].x, c[2].y, 1, 0, c[3].x, c[3].y, 1, 1};
        _quadVertices.insert(_quadVertices.end(), std::begin(v), std::end(v));
    }
    _gl.BindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quadVertices.size() * sizeof(float)), _quadVertices.data(),
                   GL_STREAM_DRAW);
    // The null pointer means offset 0 in the buffer bound above, so the binding has to come first.
    // A vertex is 16 bytes, with its texture coordinates at byte 8.
    _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    GLint first = 0;
    const UiProgram* current = nullptr;
    for (const auto& [q, pixelScale] : _pendingQuads) {
        const glm::vec2* c = q.corners;
        // Textured quads never have rounded corners or a border (DrawUI gives those only to plates).
        const UiProgram& p = q.texture ? _ui : _shape;
        // Programs change only where the kind of quad changes. The quads are not grouped by
        // program, because later ones must cover earlier ones.
        if (&p != current) {
            _gl.UseProgram(p.id);
            current = &p;
        }
        if (q.texture) _gl.BindTexture(GL_TEXTURE_2D, q.texture);
        _gl.Uniform4fv(p.colorTop, 1, &q.top[0]);
        _gl.Uniform4fv(p.colorBottom, 1, &q.bottom[0]);
        _gl.Uniform1f(p.grey, q.grey ? 1.0f : 0.0f);
        if (!q.texture) {
            // Measured between corners instead of along the axes, so a rotated plate keeps its
            // true width and height.
            const float w = glm::length(c[3] - c[0]) * pixelScale, h = glm::length(c[1] - c[0]) * pixelScale;
            _gl.Uniform4fv(p.borderColor, 1, &q.border[0]);
            _gl.Uniform2f(p.size, w, h);
            // The radius is limited to half the shorter side, as rounding has no room beyond that:
            // a radius of 40 on a plate of 60 by 30 pixels becomes 15.
            _gl.Uniform1f(p.radius, std::min(q.radius * pixelScale, std::min(w, h) * 0.5f));
            _gl.Uniform1f(p.border, q.borderWidth * pixelScale);
        }
        _gl.DrawArrays(GL_TRIANGLES, first, 6);
        first += 6;
        ++_drawCalls;
    }
    _pendingQuads.clear();
}

// Draws the text centred on a point, in interface pixels. A maxWidth of 0 is passed by callers
// that want no wrapping.
void Renderer::DrawText(const std::string& text, glm::vec2 center, float fontSize, glm::vec4 color, float pixelScale,
                        float maxWidth, bool rich) {
    if (!_text.IsOpen() || text.empty() || color.a <= 0.001f) return;
    // Glyphs are rasterised at framebuffer size so they are not stretched: size 40 at a pixelScale
    // of 1.5 is made at 60.
    const float size = fontSize * pixelScale;
    const float wrap = maxWidth * pixelScale;
    // Alpha is left out of the colour and so out of the key, which lets a fading text reuse one
    // texture instead of making a new one each frame.
    const Color base(color.r, color.g, color.b, 1.0f);
    const std::string key = fmt::format("{}|{}|{}|{}|{}", text, size, wrap, rich, ColorKey(base));
    // Runs without their own colour take the text's; the quad only carries the alpha.
    const auto runs = Text::Parse(text, base, rich);
    TextTexture* tex = TextureForText(key, runs, size, wrap);
    if (!tex) return;
    // Turns the texture's size back into interface pixels: 300 pixels wide at a scale of 1.5 is
    // 200, so half is 100.
    const glm::vec2 half(static_cast<float>(tex->width) / pixelScale * 0.5f, static_cast<float>(tex->height) / pixelScale * 0.5f);
    Quad q;
    q.texture = tex->texture;
    auto place = [&](glm::vec2 at) {
        q.corners[0] = at + glm::vec2(-half.x, -half.y);
        q.corners[1] = at + glm::vec2(-half.x, half.y);
        q.corners[2] = at + glm::vec2(half.x, half.y);
        q.corners[3] = at + glm::vec2(half.x, -half.y);
    };
    // A soft drop shadow keeps light text readable on any background.
    place(center + glm::vec2(0.0f, -2.0f / std::max(pixelScale, 0.25f)));
    // Black times the texture leaves only the glyphs' coverage, so the same texture serves as its
    // own shadow.
    q.top = q.bottom = {0.0f, 0.0f, 0.0f, 0.35f * color.a};
    DrawQuad(q, pixelScale);
    place(center);
    // The colours are already in the texture, so white leaves them as they are.
    q.top = q.bottom = {1.0f, 1.0f, 1.0f, color.a};
    DrawQuad(q, pixelScale);
    ++_stats.texts;
}

namespace {
// How small a held button is drawn.
constexpr float PRESSED_SCALE = 0.92f;
}  // namespace

// Draws an object and then its children on top of it, adding quads in painter's order.
// FindFloating draws nothing itself: it goes down until it meets a floating tree and draws that
// one with Floating, while Screen stops at such a tree. Canvas groups above a floating tree do not
// fade it, because the search does not multiply alpha.
void Renderer::DrawUI(const GameObject& object, float alpha, float pixelScale, UiPass pass) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    // Trees that float over the city are drawn in their own pass, below the screen's interface.
    const bool floating = object.GetComponent<WorldCanvas>() != nullptr;
    if (floating && pass == UiPass::Screen) return;
    if (pass == UiPass::FindFloating) {
        if (floating) {
            DrawUI(object, alpha, pixelScale, UiPass::Floating);
        } else {
            for (const auto& child : object.Children()) DrawUI(*child, alpha, pixelScale, pass);
        }
        return;
    }
    // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25. Near zero the whole subtree is
    // skipped.
    if (auto* group = object.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha <= 0.001f) return;
    bool squeezes = false;
    // A squeeze starts only when none is active, and it stays set while the button's children are
    // drawn, so the label shrinks with its plate about the same centre. The end of this call
    // resets it for the siblings.
    if (_squeeze == 1.0f && EventSystem::IsPressed() && EventSystem::PressTarget() == &object)
        if (const auto* button = object.GetComponent<Button>(); button && button->IsInteractable())
            if (const auto* rt = object.GetComponent<RectTransform>()) {
                squeezes = true;
                _squeeze = PRESSED_SCALE;
                _squeezeCenter = rt->ScreenCenter();
            }
    if (auto* rt = object.GetComponent<RectTransform>()) {
        const Rect r = rt->rect();
        Quad q;
        // Each corner is transformed separately, so a rotated or scaled rectangle comes out right.
        // From here on the corners are in interface pixels.
        q.corners[0] = Squeezed(rt->LocalToScreen({r.x, r.y}));
        q.corners[1] = Squeezed(rt->LocalToScreen({r.x, r.y + r.height}));
        q.corners[2] = Squeezed(rt->LocalToScreen({r.x + r.width, r.y + r.height}));
        q.corners[3] = Squeezed(rt->LocalToScreen({r.x + r.width, r.y}));
        const float shortSide = std::min(glm::length(q.corners[3] - q.corners[0]), glm::length(q.corners[1] - q.corners[0]));
        if (auto* slider = object.GetComponent<Slider>()) {
            Quad track = q;
            track.radius = shortSide * 0.5f;
            track.top = track.bottom = {0.18f, 0.2f, 0.3f, 0.85f * alpha};
            DrawQuad(track, pixelScale);
            const float k = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            if (k > 0.0f) {
                Quad fill = track;
                // The right corners move along the top and bottom edges: a value of 0.25 on a
                // track 200 wide fills 50. The fill keeps the track's radius, which FlushQuads
                // cuts down while the fill is still narrow.
                fill.corners[2] = q.corners[1] + (q.corners[2] - q.corners[1]) * k;
                fill.corners[3] = q.corners[0] + (q.corners[3] - q.corners[0]) * k;
                fill.top = {0.55f, 0.92f, 0.4f, alpha};
                fill.bottom = {0.3f, 0.72f, 0.25f, alpha};
                DrawQuad(fill, pixelScale);
            }
        }
        if (auto* image = object.GetComponent<Image>(); image && image->enabled && shortSide > 0.0f) {
            glm::vec4 color = image->color;
            color.a *= alpha;
            if (color.a > 0.001f) {
                Quad pic = q;
                pic.grey = image->material == ImageMaterial::Grey;
                // A gauge picture shows its filled share from the left.
                if (const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f); fill < 1.0f) {
                    pic.corners[2] = q.corners[1] + (q.corners[2] - q.corners[1]) * fill;
                    pic.corners[3] = q.corners[0] + (q.corners[3] - q.corners[0]) * fill;
                }
                // A panel style is looked up before a sprite of the same name. Its gradient is
                // multiplied by the image's colour, while its border takes over only the alpha.
                if (const PanelStyle* panel = image->sprite.empty() ? nullptr : SceneArt::FindPanel(image->sprite)) {
                    pic.top = panel->top * color;
                    pic.bottom = panel->bottom * color;
                    pic.border = panel->border;
                    pic.border.a *= color.a;
                    pic.radius = panel->radius;
                    pic.borderWidth = panel->borderWidth;
                    DrawQuad(pic, pixelScale);
                } else {
                    // A picture nobody painted shows as a softly rounded plate of its colour.
                    pic.texture = image->sprite.empty() ? 0 : SpriteTexture(image->sprite);
                    pic.top = pic.bottom = color;
                    // The radius follows small plates and stops at 18: a short side of 40 gives
                    // 12, one of 100 gives 18.
                    pic.radius = pic.texture ? 0.0f : std::min(18.0f, shortSide * 0.3f);
                    DrawQuad(pic, pixelScale);
                }
            }
        }
        if (auto* text = object.GetComponent<Text>(); text && text->enabled && !text->text.empty()) {
            glm::vec4 color = text->color;
            color.a *= alpha;
            // Texts wrap inside their rectangle, drawn at the rectangle's scale.
            const float scale = glm::length(q.corners[3] - q.corners[0]) / std::max(r.width, 1e-3f);
            // The scale comes from the squeezed corners, so text that fits a rectangle 100 wide
            // shown at 150 is drawn 1.5 times as large, and a held button's label shrinks too. A
            // new size means a new key and a texture of its own.
            DrawText(text->text, Squeezed(rt->ScreenCenter()), text->LaidOutFontSize() * scale, color, pixelScale,
                     text->wordWrap ? r.width * scale : 0.0f, text->richText);
        }
    }
    for (const auto& child : object.Children()) DrawUI(*child, alpha, pixelScale, pass);
    if (squeezes) _squeeze = 1.0f;
}

void Renderer::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh nobody drew for a while, and nobody else holds, is gone for good.
        if (it->second.lastFrame + KEEP_FRAMES < _frame && it->second.mesh.use_count() == 1) {
            _gl.DeleteBuffers(1, &it->second.vbo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    // This lets go of a box's art, after the loop above has run, so its buffer can be freed at the
    // next Collect at the earliest.
    std::erase_if(_boxes, [](const auto& entry) { return entry.second.first.expired(); });
    for (auto it = _texts.begin(); it != _texts.end();) {
        // Unlike a mesh, a text has no outside holder to ask about; if it comes back later it is
        // simply rendered again.
        if (it->second.lastFrame + KEEP_FRAMES < _frame) {
            if (it->second.texture) _gl.DeleteTextures(1, &it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

// The drawable is in framebuffer pixels and the screen in interface pixels. The steps share GL
// state and rely on how the one before left it: the scene needs depth writes, the interface needs
// them off and blending on.
void Renderer::Draw(glm::ivec2 drawable, glm::vec2 screen) {
    if (!_ready) return;
    ++_frame;
    _drawCalls = 0;
    _stats = Stats{};
    _gl.Viewport(0, 0, drawable.x, drawable.y);
    glm::vec4 clear = CLEAR_COLOR;
    if (const auto ground = SceneArt::GroundColor(); ground && Camera::Main()) {
        // Flat ground as the scene shader lights it: facing up, at height 0.
        const float sun = std::max(LIGHT.y, 0.0f);
        // Works out SCENE_VS by hand for a normal pointing straight up at height 0: the sky mix
        // gives its second colour and the occlusion its low end, 0.82. With the sun at about
        // 0.889, a ground red of 0.5 clears to about 0.40. If the shader's constants change, these
        // must follow, or the edge of the ground shows against the background.
        clear = glm::vec4(glm::vec3(*ground) * (glm::vec3(0.85f, 0.9f, 1.0f) * 0.62f + glm::vec3(1.0f, 0.96f, 0.88f) * sun * 0.5f) * 0.82f, 1.0f);
    }
    _gl.ClearColor(clear.r, clear.g, clear.b, 1.0f);
    _gl.ClearStencil(0);
    _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawScene(screen);

    _gl.Disable(GL_DEPTH_TEST);
    _gl.DepthMask(GL_FALSE);
    _gl.Enable(GL_BLEND);
    _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glm::mat4 projection(1.0f);
    // Maps the interface's rectangle to -1..1 with the origin at the bottom left: on a screen 800
    // high, y = 400 goes to 0 and y = 800 to 1.
    projection[0][0] = 2.0f / screen.x;
    projection[1][1] = 2.0f / screen.y;
    projection[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    // Uniform values belong to a program, so each one gets its own copy of the projection.
    for (const UiProgram* p : {&_shape, &_ui}) {
        _gl.UseProgram(p->id);
        _gl.UniformMatrix4fv(p->projection, 1, GL_FALSE, &projection[0][0]);
        if (p->texture >= 0) _gl.Uniform1i(p->texture, 0);
    }
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.EnableVertexAttribArray(0);
    _gl.EnableVertexAttribArray(1);
    // Framebuffer pixels per interface pixel, taken from the height: 1600 over 800 gives 2. The
    // same factor is used for widths.
    const float pixelScale = static_cast<float>(drawable.y) / std::max(screen.y, 1.0f);
    if (_drawInterface) {
        // Two full walks put every floating tree below the screen's interface, wherever it sits in
        // the hierarchy.
        for (const auto& root : Scene::Roots()) DrawUI(*root, 1.0f, pixelScale, UiPass::FindFloating);
        for (const auto& root : Scene::Roots()) DrawUI(*root, 1.0f, pixelScale, UiPass::Screen);
    }
    // The local ad stand-in's video: a full screen that says plainly what it is, counting down.
    if (const auto* ad = LocalAdvertisingService::Active(); ad && ad->IsShowing() && _text.IsOpen()) {
        // Queued after the interface, so it covers it.
        Quad cover;
        cover.corners[0] = {0.0f, 0.0f};
        cover.corners[1] = {0.0f, screen.y};
        cover.corners[2] = {screen.x, screen.y};
        cover.corners[3] = {screen.x, 0.0f};
        cover.top = {0.12f, 0.05f, 0.2f, 0.96f};
        cover.bottom = {0.02f, 0.02f, 0.05f, 0.96f};
        DrawQuad(cover, pixelScale);
        const glm::vec2 middle = screen * 0.5f;
        DrawText("REWARDED VIDEO PLACEHOLDER", middle + glm::vec2(0.0f, 60.0f), 56.0f, {1.0f, 0.85f, 0.3f, 1.0f},
                 pixelScale, screen.x * 0.9f, false);
        DrawText("local stand-in, no real advertisement", middle, 32.0f, {0.9f, 0.9f, 0.9f, 1.0f}, pixelScale,
                 screen.x * 0.9f, false);
        // Rounded up, so 4.2 seconds left shows as 5 and 0 appears only when the time is over.
        DrawText(fmt::format("{} s", static_cast<int>(std::ceil(ad->ShowTimeLeft()))), middle - glm::vec2(0.0f, 70.0f),
                 64.0f, {1.0f, 1.0f, 1.0f, 1.0f}, pixelScale, 0.0f, false);
    }
    if (!_overlay.empty() && _text.IsOpen()) {
        constexpr float FONT = 40.0f;
        const TextMetrics m = _text.Measure(Text::Parse(_overlay, Colors::White, false), FONT * pixelScale, 0.0f);
        // The metrics are in framebuffer pixels, so they are divided before the margins are added.
        // At scale 2, a text of 96 by 48 gives half sizes of 40 and 20, and on a screen 800 high
        // the plate's centre is at 56, 764.
        const glm::vec2 half(m.width / pixelScale * 0.5f + 16.0f, m.height / pixelScale * 0.5f + 8.0f);
        const glm::vec2 at(16.0f + half.x, screen.y - 16.0f - half.y);
        Quad back;
        back.corners[0] = at + glm::vec2(-half.x, -half.y);
        back.corners[1] = at + glm::vec2(-half.x, half.y);
        back.corners[2] = at + glm::vec2(half.x, half.y);
        back.corners[3] = at + glm::vec2(half.x, -half.y);
        back.top = back.bottom = {0.05f, 0.05f, 0.1f, 0.6f};
        back.radius = 12.0f;
        DrawQuad(back, pixelScale);
        DrawText(_overlay, at, FONT, {1.0f, 1.0f, 0.6f, 1.0f}, pixelScale, 0.0f, false);
    }
    // Everything queued since the scene goes out here, before Collect may delete a texture one of
    // the quads uses.
    FlushQuads();
    _gl.DisableVertexAttribArray(1);
    // glClear leaves the depth buffer alone while depth writes are off, so they go back on before
    // the next frame clears it.
    _gl.DepthMask(GL_TRUE);
    if (_frame % 60 == 0) Collect();
}

// Reads the frame as drawn, with rows from the top. It returns false and leaves out untouched when
// the renderer is not ready or the size is not positive.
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
    for (std::size_t y = 0; y < h; ++y) std::copy_n(&raw[(h - 1 - y) * w * 4], w * 4, &out.rgba[y * w * 4]);
    // Blending leaves stray alpha values in the back buffer; made opaque, the picture looks the
    // same as on the screen.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace engine::desktop

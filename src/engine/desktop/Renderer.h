#pragma once
// Draws the scene (every component an art provider knows, plain mesh renderers and particles, lit
// softly, with flat ground shadows), then the interface trees that float over the city, then the
// screen's interface (rectangles, panels, pictures, rich text, sliders) and an optional overlay line.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/SceneArt.h"
#include "engine/desktop/Gl.h"
#include "engine/desktop/TextRenderer.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
class RectTransform;
}  // namespace engine

namespace engine::desktop {

class Renderer {
public:
    // The sky behind the city.
    static constexpr glm::vec4 CLEAR_COLOR{0.55f, 0.78f, 0.93f, 1.0f};

    // What the last frame drew.
    struct Stats {
        int sceneItems = 0;
        // Of those, left out as the view does not reach them or their shadow.
        int sceneOutOfView = 0;
        // Vertices handed to the scene's draws, shadows included.
        int sceneVertices = 0;
        int uiQuads = 0;
        int texts = 0;
    };

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs the current context; false with the reason.
    bool Init(std::string& error);
    void Shutdown();

    // drawable: the framebuffer in pixels; screen: the interface's pixel space that maps onto it.
    void Draw(glm::ivec2 drawable, glm::vec2 screen);
    // Off draws the scene alone, for pictures of the city.
    void SetDrawInterface(bool draw) { _drawInterface = draw; }
    // A line drawn in the top-left corner over everything; empty draws none.
    void SetOverlay(std::string text) { _overlay = std::move(text); }
    // The framebuffer as it is now, rows from the top, alpha forced opaque.
    bool ReadPixels(glm::ivec2 drawable, SpritePixels& out);

    TextRenderer& Texts() { return _text; }
    const Gl& GL() const { return _gl; }
    int DrawCalls() const { return _drawCalls; }
    const Stats& LastFrame() const { return _stats; }

private:
    struct MeshBuffer {
        ArtMeshPtr mesh;
        GLuint vbo = 0;
        // Flat ground triangles first, then the solids that stand up and cast shadows.
        GLsizei flatCount = 0;
        GLsizei solidCount = 0;
        std::int64_t lastFrame = 0;
        // The range whose squashed copy is the shadow: the solids, or a box around them.
        GLint shadowFirst = 0;
        GLsizei shadowCount = 0;
        // The sorted vertices and the box that stands in for them in the shadow, kept for small meshes
        // that are drawn together.
        std::vector<ArtVertex> cpu;
        std::vector<ArtVertex> hull;
        // A sphere around every vertex, in the mesh's own space, for leaving out what the view misses.
        glm::vec3 center{0.0f};
        float radius = 0.0f;
    };
    struct SceneItem {
        MeshBuffer* buffer;
        glm::mat4 model;
        glm::vec4 tint;
        float depth = 0.0f;
    };
    struct TextTexture {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        std::int64_t lastFrame = 0;
    };
    struct SceneProgram {
        GLuint id = 0;
        GLint viewProjection = -1, model = -1, normalMatrix = -1, light = -1, view = -1, tint = -1, shadow = -1;
    };
    struct UiProgram {
        GLuint id = 0;
        GLint projection = -1, texture = -1, colorTop = -1, colorBottom = -1, borderColor = -1, size = -1,
              radius = -1, border = -1, grey = -1;
    };
    struct Quad {
        glm::vec2 corners[4];  // bottom-left, top-left, top-right, bottom-right
        GLuint texture = 0;
        glm::vec4 top{1.0f};
        glm::vec4 bottom{1.0f};
        glm::vec4 border{0.0f};
        float radius = 0.0f;
        float borderWidth = 0.0f;
        bool grey = false;
    };

    GLuint Build(const char* vertex, const char* fragment, const std::vector<const char*>& attributes,
                 std::string& error);
    MeshBuffer* Buffer(const ArtMeshPtr& mesh);
    ArtMeshPtr BoxFor(const std::shared_ptr<Mesh>& mesh);
    static glm::vec4 MaterialTint(const MeshRenderer& renderer, glm::vec4 plain);
    GLuint SpriteTexture(const std::string& name);
    TextTexture* TextureForText(const std::string& key, const std::vector<TextRun>& runs, float pixelSize, float maxWidth);
    GLuint Upload(const SpritePixels& pixels);

    void CollectScene(const GameObject& object, bool covered, std::vector<SceneItem>& solid,
                      std::vector<SceneItem>& clear);
    void DrawScene(glm::vec2 screen);
    // Floating trees are looked for through the scene and drawn first; the screen's interface after.
    enum class UiPass { FindFloating, Floating, Screen };
    void DrawUI(const GameObject& object, float alpha, float pixelScale, UiPass pass);
    // The button held down under the pointer is drawn a little smaller, around its own centre.
    glm::vec2 Squeezed(glm::vec2 p) const { return _squeezeCenter + (p - _squeezeCenter) * _squeeze; }
    float _squeeze = 1.0f;
    glm::vec2 _squeezeCenter{0.0f};
    void DrawText(const std::string& text, glm::vec2 center, float fontSize, glm::vec4 color, float pixelScale,
                  float maxWidth, bool rich);
    // Quads are gathered through the frame and drawn together, in order, by FlushQuads.
    void DrawQuad(const Quad& quad, float pixelScale);
    void FlushQuads();
    void Collect();

    Gl _gl;
    bool _ready = false;
    bool _stencil = false;
    bool _drawInterface = true;
    SceneProgram _scene;
    // Textured quads, and plates drawn as shapes.
    UiProgram _ui;
    UiProgram _shape;
    GLuint _quadVbo = 0;
    struct PendingQuad {
        Quad quad;
        float pixelScale = 1.0f;
    };
    std::vector<PendingQuad> _pendingQuads;
    std::vector<float> _quadVertices;
    // Small meshes (marauders, road tiles) moved into place on the CPU and drawn with one call.
    MeshBuffer _batch;
    ArtMeshPtr _puff;
    ArtMeshPtr _chip;
    std::unordered_map<const ArtMesh*, MeshBuffer> _meshes;
    std::map<const Mesh*, std::pair<std::weak_ptr<Mesh>, ArtMeshPtr>> _boxes;
    std::unordered_map<std::string, GLuint> _sprites;
    std::unordered_map<std::string, TextTexture> _texts;
    TextRenderer _text;
    std::string _overlay;
    std::int64_t _frame = 0;
    int _drawCalls = 0;
    Stats _stats;
};

}  // namespace engine::desktop

#pragma once
// Draws the scene (every component an art provider knows, lit softly, with flat ground shadows)
// and then the interface tree (rectangles, pictures, rich text, sliders) over it.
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
class RectTransform;
}  // namespace engine

namespace engine::desktop {

class Renderer {
public:
    // The sky behind the city.
    static constexpr glm::vec4 CLEAR_COLOR{0.55f, 0.78f, 0.93f, 1.0f};

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs the current context; false with the reason.
    bool Init(std::string& error);
    void Shutdown();

    // drawable: the framebuffer in pixels; screen: the interface's pixel space that maps onto it.
    void Draw(glm::ivec2 drawable, glm::vec2 screen);
    // The framebuffer as it is now, rows from the top, alpha forced opaque.
    bool ReadPixels(glm::ivec2 drawable, SpritePixels& out);

    TextRenderer& Texts() { return _text; }
    const Gl& GL() const { return _gl; }
    int DrawCalls() const { return _drawCalls; }

private:
    struct MeshBuffer {
        ArtMeshPtr mesh;
        GLuint vbo = 0;
        // Flat ground triangles first, then the solids that stand up and cast shadows.
        GLsizei flatCount = 0;
        GLsizei solidCount = 0;
        std::int64_t lastFrame = 0;
    };
    struct SceneItem {
        MeshBuffer* buffer;
        glm::mat4 model;
    };
    struct TextTexture {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        std::int64_t lastFrame = 0;
    };
    struct Program {
        GLuint id = 0;
        std::map<std::string, GLint> uniforms;
        GLint U(const std::string& name);
    };

    bool Build(Program& program, const char* vertex, const char* fragment, const std::vector<const char*>& attributes,
               std::string& error);
    MeshBuffer* Buffer(const ArtMeshPtr& mesh);
    GLuint SpriteTexture(const std::string& name);
    TextTexture* TextureForText(const std::string& key, const std::vector<TextRun>& runs, float pixelSize, float maxWidth);
    GLuint Upload(const SpritePixels& pixels);

    void CollectScene(const GameObject& object, std::vector<SceneItem>& items);
    void DrawScene(glm::vec2 screen);
    void DrawUI(const GameObject& object, float alpha, glm::vec2 screen, float pixelScale);
    void DrawQuad(const glm::vec2 corners[4], GLuint texture, const glm::vec4& color, float radius, bool grey);
    void Collect();

    Gl _gl;
    bool _ready = false;
    Program _scene, _ui;
    GLuint _quadVbo = 0;
    GLuint _white = 0;
    glm::mat4 _uiProjection{1.0f};
    std::unordered_map<const ArtMesh*, MeshBuffer> _meshes;
    std::unordered_map<std::string, GLuint> _sprites;
    std::unordered_map<std::string, TextTexture> _texts;
    TextRenderer _text;
    std::int64_t _frame = 0;
    int _drawCalls = 0;
};

}  // namespace engine::desktop

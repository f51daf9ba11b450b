#pragma once
// A player who knows only what the screen shows and acts only as a finger does. It reads the interface tree
// for what is drawn (the buttons shown and whether a finger at their middle would reach them, their texts,
// whether they are drawn in colour or grey, the tutorial's finger and tips, the arrow to the next building)
// and taps screen points through the same input a phone's touches take. It never reads a model.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace game {

// One button as the player sees it.
struct SeenButton {
    const engine::GameObject* object = nullptr;
    // The element's own name and the names of the elements above it, from the screen or the city object down.
    std::string name;
    std::string path;
    // The screen it is on ("HUD", a window), or "city" for the buttons floating over buildings.
    std::string screen;
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};
    // Drawn in colour: grey says it cannot be paid or used now.
    bool colour = true;
    // How opaque its picture is drawn: a dimmed button is not calling yet.
    float alpha = 1.0f;
    // A finger at its middle reaches it (nothing drawn over it takes the touch).
    bool reachable = true;
    // Its visible texts, joined by a space.
    std::string text;
    // The floating tree over one building it belongs to (city elements only).
    const engine::GameObject* tree = nullptr;
};

// What one look at the screen shows.
struct ScreenSight {
    std::vector<SeenButton> buttons;
    // The point the tutorial's finger touches, while one is shown.
    std::optional<glm::vec2> fingerTip;
    // A tutorial tip that asks for a tap ("Tap"), and where it stands.
    std::optional<glm::vec2> tapTip;
    // The texts the windows and the HUD show outside their buttons.
    std::vector<SeenButton> texts;
    // What is drawn over the buildings that is not a button (the waiting income, a strength counter), by name.
    std::vector<SeenButton> cityLabels;
    // Where each building's widgets float on the screen (off it too): the building stands under them.
    std::vector<glm::vec2> buildings;
    // The open windows from the bottom up, the HUD first; the last one is on top.
    std::vector<std::string> windows;
    glm::vec2 screenSize{0.0f};

    const SeenButton* Find(const std::string& screen, const std::string& name) const;
    std::vector<const SeenButton*> All(const std::string& screen, const std::string& name) const;
    const std::string& Top() const;
    // Whether the city shows that element of that building's tree.
    bool CityShows(const engine::GameObject* tree, const std::string& name) const;
    // The text of the screen's element of that name, or of the first one whose path starts so; empty when none.
    std::string TextOf(const std::string& screen, const std::string& name, const std::string& under = {}) const;
};

class ScreenPlayer {
public:
    // Runs one frame; deliverPointer hands the frame the finger's presses, as a device's events arrive.
    using Frame = std::function<void(const std::function<void()>& deliverPointer)>;
    // A look at the screen this long after a tap (the tap itself takes three frames), and this long after a
    // look that found nothing to tap.
    static constexpr double TAP_SECONDS = 0.3;
    static constexpr double IDLE_SECONDS = 1.0;
    // A building's income out of sight this long is worth the way back; its window's levels are looked at
    // this often.
    static constexpr double COLLECT_SECONDS = 8.0;
    static constexpr double UPGRADES_SECONDS = 10.0;
    // Auto-collect is worth it once it costs no more than this much of the income seen.
    static constexpr double AUTO_COLLECT_INCOME_SECONDS = 60.0;
    // How far from the screen's left edge a building's widgets stay when the player frames its buildings.
    static constexpr float FREE_MARGIN = 130.0f;
    // A shorter stroke hardly moves the city: the player does not bother.
    static constexpr float MIN_DRAG = 80.0f;
    // A tap on the city makes marauders run for a few seconds; a building's picture reaches this far
    // from its widgets.
    static constexpr double SPRINT_SECONDS = 2.5;
    static constexpr float CLEAR_OF_BUILDINGS = 350.0f;

    explicit ScreenPlayer(Frame frame) : _frame(std::move(frame)) {}

    // What the screen shows now.
    static ScreenSight Look();

    // One look and at most one tap. Returns what was tapped (empty when nothing was worth a tap).
    std::string Act();

    // A finger down for a frame, lifted, and one frame more for the lift to be seen.
    void Tap(glm::vec2 at);
    // A finger down, moved along over frames, lifted.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);
    // Two fingers from one distance to another about a point, lifted.
    void Pinch(glm::vec2 centre, float from, float to, int frames);

private:
    // A building the player has seen taken or bought, as a player remembers the map: its floating tree, when
    // its income was last seen or taken and whether marauders still have to take it.
    struct Place {
        const engine::GameObject* tree = nullptr;
        double seen = 0;
        bool waitsForMarauders = false;
    };

    std::string TapButton(const SeenButton& button, const std::string& why);
    std::string Decide(const ScreenSight& sight);
    std::string ActOnWindow(const ScreenSight& sight);
    std::string ActOnCity(const ScreenSight& sight);
    void Remember(const ScreenSight& sight);
    Place* Known(const engine::GameObject* tree);
    // Drags the city so the remembered place comes to the middle of the screen; empty when it is there.
    std::string GoTo(const ScreenSight& sight, const Place& place);
    // Drags the city so every remembered place shows clear of the HUD, when they fit on the screen together.
    std::string FrameAll(const ScreenSight& sight);
    std::string DragBy(const ScreenSight& sight, glm::vec2 move, const std::string& why);
    // Where the remembered places are on the screen now, off it too; false when there are none.
    bool PlacesSpan(glm::vec2& low, glm::vec2& high) const;
    // A point of the city with no building and no widget near it, for taps that only make marauders run.
    std::optional<glm::vec2> EmptyCity(const ScreenSight& sight) const;
    double Now() const;
    // Whether a level that costs price and adds gain a second pays for itself before the next building
    // could be bought by saving instead, as far as the player has seen prices and income.
    bool WorthALevel(double price, double gain) const;
    double IncomeSeen() const;
    // The level prices the building windows showed, by title: a window is worth opening once one is paid.
    void SetLevelPrice(const std::string& title, double price);
    bool CouldPayALevel() const;

    Frame _frame;
    std::vector<Place> _places;
    // After a tutorial the camera stands close: the player zooms out once it is free to.
    bool _zoomOut = true;
    // The number of places at which framing them all met the city's edge.
    std::size_t _framingBlocked = static_cast<std::size_t>(-1);
    // When the player last went through the building windows' upgrades.
    double _upgradesChecked = -1e9;
    double _sprintTapped = -1e9;
    int _infoWindowSteps = 0;
    // What the building windows showed: each building's income a second, by its window's title.
    std::vector<std::pair<std::string, double>> _incomes;
    std::vector<std::pair<std::string, double>> _levelPrices;
    // The last price seen on the next building's arrow or price button, and the coins in hand.
    double _nextPrice = 0;
    double _coins = 0;
};

// The numbers in a text as the player reads them: "1.5K" is 1500 (the suffixes the game shows for thousands,
// millions and on), "2.5s" is 2.5, "3 [Arrow]4" holds 3 and 4.
std::vector<double> ReadNumbers(const std::string& text);


}  // namespace game

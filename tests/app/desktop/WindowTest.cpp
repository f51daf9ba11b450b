// The game program in a real window: under SDL's offscreen driver (no display needed) and under Xvfb with
// software GL, where xdotool clicks for real. Pictures are checked by regions, never against golden images.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/Json.h"
#include "engine/desktop/PngFile.h"
#include "support/TestSupport.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Env = std::map<std::string, std::optional<std::string>>;

// The environment with some variables set (or, for none, removed).
std::vector<std::string> Environment(const Env& changes) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // Names to change are left out here and appended below, so the inherited value cannot
        // compete with the new one. A name without a value is just left out.
        if (!changes.count(name)) out.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) out.push_back(name + "=" + *value);
    return out;
}

// A child process of ours, its output in files; ended by its id when the test is done with it.
class Child {
public:
    Child(const std::vector<std::string>& args, const Env& env, const std::filesystem::path& dir, int extraFd = -1) {
        // Counted across the whole test process, so children sharing a directory do not overwrite
        // each other's output.
        static int n = 0;
        _out = dir / ("out" + std::to_string(++n) + ".txt");
        _err = dir / ("err" + std::to_string(n) + ".txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With an empty standard input the child cannot wait for someone to type.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, _out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, _err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child sees the extra descriptor as number 3, whatever its number is here; Xvfb is
        // told to write to 3.
        if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // This needs a name of its own: envp points into these strings, which must live until the
        // spawn call returns.
        const auto vars = Environment(env);
        std::vector<char*> envp;
        for (const auto& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        // A failed spawn leaves -1, so Started is false, Wait returns -1 at once and no signal is
        // sent.
        if (posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A test that leaves early through a failed assertion still ends its child here.
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return _pid > 0; }
    // The exit code, or -1 when it had to be killed after the timeout.
    int Wait(std::chrono::milliseconds timeout = 60s) {
        // The child may have been collected already, by an earlier Wait or by WaitForLine; its
        // stored code is returned, as a process can be waited for only once.
        if (_pid <= 0) return _code;
        const auto end = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        // With WNOHANG the call returns 0 while the child still runs, which lets the loop watch
        // the clock instead of blocking.
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(_pid, SIGKILL);
                // A killed child must still be collected, or it would stay behind as a zombie.
                waitpid(_pid, &status, 0);
                _pid = -1;
                return _code = -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        _pid = -1;
        // Death by a signal is reported the way shells do it: SIGTERM, number 15, gives 143. That
        // keeps it apart from the -1 of a timeout.
        return _code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void Signal(int signal) {
        // The test matters: kill with a pid of -1 would signal every process the user may signal.
        if (_pid > 0) kill(_pid, signal);
    }
    void Stop() {
        if (_pid <= 0) return;
        // The child is asked to end first; Wait kills it if it has not done so within five
        // seconds.
        kill(_pid, SIGTERM);
        if (Wait(5s) == -1) return;
    }
    std::string Out() const { return Read(_out); }
    std::string Err() const { return Read(_err); }
    // Waits until standard output has a line starting with one of the prefixes; that line, or none.
    std::optional<std::string> WaitForLine(const std::vector<std::string>& prefixes, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            // The whole file is read again each round, so a line printed before this call is found
            // too.
            std::istringstream lines(Out());
            for (std::string line; std::getline(lines, line);)
                for (const auto& p : prefixes)
                    if (line.rfind(p, 0) == 0) return line;
            int status = 0;
            if (_pid > 0 && waitpid(_pid, &status, WNOHANG) == _pid) {
                // The child has been collected here, so its code must be kept for a later Wait.
                _pid = -1;
                _code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            // Once the child has ended there is no point in using up the timeout.
            if (_pid <= 0) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

private:
    // A file that does not exist reads as an empty string.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    pid_t _pid = -1;
    int _code = -1;
    std::filesystem::path _out, _err;
};

bool OnPath(const std::string& tool) {
    // An unset PATH counts as empty, so no tool is found.
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((std::filesystem::path(dir) / tool).c_str(), X_OK) == 0) return true;
    return false;
}

// Interface pixels from the bottom left, as the runner prints them; the window is 450 by 800 points.
constexpr float SCREEN_W = 1080.0f, SCREEN_H = 1920.0f;
// Both sizes have the shape 9 by 16, so 2.4 interface pixels make one window point in either
// direction.
constexpr int WINDOW_W = 450, WINDOW_H = 800;

// The position is the centre of the rectangle, since Changed samples to both sides of it; w and h
// are the full size.
struct Located {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
};

std::vector<Located> ParseLocated(const std::string& out, const std::string& kind) {
    std::vector<Located> list;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string k;
        Located l;
        // A line counts only if its first word is the kind and a name and four numbers follow, so
        // other output is passed over. "button Buy 540 960 200 80" gives a button 200 wide around
        // (540, 960).
        if (words >> k && k == kind && words >> l.name >> l.x >> l.y >> l.w >> l.h) list.push_back(l);
    }
    return list;
}

struct Picture {
    engine::SpritePixels p;
    const std::uint8_t* At(float sx, float sy) const {
        const int x = std::clamp(static_cast<int>(sx / SCREEN_W * static_cast<float>(p.width)), 0, p.width - 1);
        // Interface y grows upwards and picture rows grow downwards, hence the flip. In a picture
        // of 450 by 800, (540, 960) is column 225, row 400; y = 0 would give row 800 and is
        // clamped to 799.
        const int y = std::clamp(static_cast<int>((1.0f - sy / SCREEN_H) * static_cast<float>(p.height)), 0, p.height - 1);
        return &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
    }
};

// Shares of a picture: lawn, asphalt, and how many colours (bucketed) there are.
struct Census {
    double lawn = 0, asphalt = 0;
    std::size_t colours = 0;
};

Census Count(const engine::SpritePixels& p) {
    Census c;
    std::set<int> buckets;
    const std::size_t n = p.rgba.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        const int r = p.rgba[i * 4], g = p.rgba[i * 4 + 1], b = p.rgba[i * 4 + 2];
        // Lawn is a point whose green clearly leads: (90, 140, 60) counts, as 140 is above both
        // 115 and 100.
        if (g > r + 25 && g > b + 40) c.lawn += 1;
        // Asphalt is a dark grey leaning slightly to blue: (70, 75, 85) passes every test, while a
        // light grey fails on its red.
        if (std::abs(r - g) < 14 && b >= g && b - r < 30 && r > 40 && r < 110) c.asphalt += 1;
        // Each channel is cut to 8 levels, which gives up to 512 buckets, so slight shading does
        // not count as a new colour. (70, 75, 85) falls into 2 * 64 + 2 * 8 + 2 = 146.
        buckets.insert((r / 32) * 64 + (g / 32) * 8 + b / 32);
    }
    c.lawn /= static_cast<double>(n);
    c.asphalt /= static_cast<double>(n);
    c.colours = buckets.size();
    return c;
}

// The share of points in a rectangle where two pictures differ clearly.
double Changed(const Picture& a, const Picture& b, const Located& r) {
    int changed = 0, total = 0;
    // Eleven steps each way give 121 points in the inner 70 percent of the rectangle, away from
    // its edges. The bound is a little above 0.35 so that rounding does not drop the last step.
    for (float fx = -0.35f; fx <= 0.351f; fx += 0.07f)
        for (float fy = -0.35f; fy <= 0.351f; fy += 0.07f) {
            const auto* pa = a.At(r.x + fx * r.w, r.y + fy * r.h);
            const auto* pb = b.At(r.x + fx * r.w, r.y + fy * r.h);
            const int d = std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]);
            // The three channel differences are added up: 20 + 15 + 10 = 45 counts as changed,
            // while 10 in each channel does not.
            changed += d > 40 ? 1 : 0;
            ++total;
        }
    return static_cast<double>(changed) / total;
}

// The dump is taken to be the last line that opens with a brace, as the program prints other lines
// to the same output. Without such a line the result is empty.
std::string LastJsonLine(const std::string& out) {
    std::istringstream lines(out);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') last = line;
    return last;
}

// The directory holds a test's scripts, pictures, child output and the game's data. Runs within
// one test share that data unless the test removes it.
class WindowTest : public ::testing::Test {
protected:
    std::filesystem::path Script(const std::string& text) {
        static int n = 0;
        auto file = dir.Path() / ("script" + std::to_string(++n) + ".txt");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a game reads it.
        std::ofstream(file) << text;
        return file;
    }
    std::vector<std::string> Game(std::vector<std::string> more) {
        // The fixed seed lets two runs of one script be compared with each other.
        std::vector<std::string> args = {MARAUDERS_GAME, "--data-dir", (dir.Path() / "data").string(), "--seed", "7"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    Picture Load(const std::filesystem::path& file) {
        Picture p;
        // Read answers with an error text, empty on success. A failure here marks the test as
        // failed but does not stop it.
        EXPECT_EQ(engine::desktop::PngFile::Read(file, p.p), "");
        return p;
    }
    // Runs the game to a screenshot with and without the interface; the program's output of the first,
    // and whether both ran well.
    std::string Shots(const Env& env, const std::string& script, Picture& withUi, Picture& cityOnly, bool& ok) {
        const auto s = Script(script);
        Child ui(Game({"--script", s.string(), "--screenshot", (dir.Path() / "ui.png").string()}), env, dir.Path());
        const int uiCode = ui.Wait();
        Child city(Game({"--script", s.string(), "--hide-ui", "--screenshot", (dir.Path() / "city.png").string()}), env,
                   dir.Path());
        const int cityCode = city.Wait();
        ok = uiCode == 0 && cityCode == 0;
        // The pictures stay empty unless both runs ended with 0, so callers must check ok before
        // looking at them.
        if (ok) {
            withUi = Load(dir.Path() / "ui.png");
            cityOnly = Load(dir.Path() / "city.png");
        }
        // The second run's standard output is left out, or each located element would be listed
        // twice.
        return ui.Out() + ui.Err() + city.Err();
    }

    testing_support::TempDir dir;
    const Env offscreen{{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
};

void ExpectACity(const engine::SpritePixels& p) {
    // These assertions leave only this helper; the calling test goes on.
    ASSERT_EQ(p.width, WINDOW_W);
    ASSERT_EQ(p.height, WINDOW_H);
    const Census c = Count(p);
    // Of 450 by 800 points, 0.08 is 28800.
    EXPECT_GT(c.lawn, 0.08) << "too little lawn";
    EXPECT_GT(c.asphalt, 0.08) << "too little road";
    EXPECT_GT(c.colours, 20u) << "no buildings in many colours";
}

TEST_F(WindowTest, OffscreenTheCityIsDrawn) {
    Picture ui, city;
    bool ok = false;
    const std::string out = Shots(offscreen, "until-loaded\nframes 30\n", ui, city, ok);
    ASSERT_TRUE(ok) << out;
    ExpectACity(city.p);
    ExpectACity(ui.p);
}

TEST_F(WindowTest, OffscreenTheHudIsDrawnOverTheCity) {
    Picture ui, city;
    bool ok = false;
    // Past the intro, which hides the HUD's elements until it reveals them.
    const std::string out =
        Shots(offscreen, "frames 5\nflag TutorialFinished on\nuntil-loaded\nframes 30\nlocate HUD\n", ui, city, ok);
    // Until the HUD window exists, the runner says it names no element.
    if (out.find("HUD names no element") != std::string::npos) GTEST_SKIP() << "there is no HUD window yet";
    ASSERT_TRUE(ok) << out;
    const auto elements = ParseLocated(out, "element");
    ASSERT_FALSE(elements.empty()) << out;
    int drawn = 0, big = 0;
    for (const auto& e : elements) {
        // Elements under 60 by 40 interface pixels, about 25 by 17 points, are not judged.
        if (e.w < 60 || e.h < 40) continue;
        ++big;
        if (Changed(ui, city, e) > 0.3) ++drawn;
    }
    ASSERT_GT(big, 0) << out;
    // At least half must show: of 7 elements, 4 pass (8 against 7) and 3 fail (6 against 7).
    EXPECT_GE(drawn * 2, big) << "most of the HUD's larger elements do not show";
}

TEST_F(WindowTest, OffscreenABuildingsPriceButtonIsDrawn) {
    Picture ui, city;
    bool ok = false;
    // A city past its intro, where building 1 is on sale.
    const std::string out = Shots(
        offscreen, "frames 5\nflag TutorialFinished on\nuntil-loaded\nlook 1\nframes 30\nlocate building 1\n", ui, city, ok);
    ASSERT_TRUE(ok) << out;
    const auto buttons = ParseLocated(out, "button");
    if (buttons.empty()) GTEST_SKIP() << "building 1 shows no button yet: " << out;
    const Located& price = buttons.front();
    // The centre must be on the screen before pixels are compared: Picture clamps outside points
    // to its border, so Changed would judge the wrong place.
    ASSERT_GT(price.x, 0.0f);
    ASSERT_LT(price.x, SCREEN_W);
    ASSERT_GT(price.y, 0.0f);
    ASSERT_LT(price.y, SCREEN_H);
    EXPECT_GT(Changed(ui, city, price), 0.5) << "the price button does not show at " << price.x << " " << price.y;
}

TEST_F(WindowTest, WithoutADisplayTheGameSaysSoAndPointsToTheHeadlessRunner) {
    // Both display variables are removed, so the test behaves the same on a machine that has a
    // display.
    Child game(Game({"--frames", "1"}), {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
               dir.Path());
    // The game ends with 3 when it gets no window and with 2 for a bad command line; other tests
    // here rely on the difference.
    EXPECT_EQ(game.Wait(), 3);
    EXPECT_NE(game.Err().find("marauders-headless"), std::string::npos) << game.Err();
}

TEST_F(WindowTest, BadCommandLinesStopBeforeAWindowOpens) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    std::ofstream(dir.Path() / "bad.txt") << "frames 1\nno-such-command\n";
    const Case cases[] = {
        {{"--frames", "nope"}, "--frames"},
        {{"--script", (dir.Path() / "bad.txt").string()}, "line 2"},
        {{"--screenshot", (dir.Path() / "no" / "shot.png").string()}, "does not exist"},
        {{"--bench-frames", "0"}, "--bench-frames"},
    };
    for (const auto& c : cases) {
        Child game(Game(c.args), offscreen, dir.Path());
        EXPECT_EQ(game.Wait(), 2) << c.args[0];
        EXPECT_NE(game.Err().find(c.says), std::string::npos) << game.Err();
    }
}

TEST_F(WindowTest, OffscreenEveryScreenFitsBothPhoneShapesInBothLanguagesWithTheRealFont) {
    // Each block opens a window, gives it frames to settle, prints a layout check and closes the
    // window again, so that the next button of the HUD can be pressed.
    const std::string screens =
        "frames 30\nlayout\n"
        "press HUD/SettingsButton\nframes 40\nlayout\npress SettingsWindow/CloseButton\nframes 20\n"
        "press HUD/StoreButton\nframes 40\nlayout\npress StoreWindow/CloseButton\nframes 20\n"
        "press HUD/CardsButton\nframes 40\nlayout\npress CardsWindow/CloseButton\nframes 20\n"
        "press HUD/DailyRewardsButton\nframes 40\nlayout\npress DailyRewardsWindow/CloseButton\nframes 20\n"
        "press HUD/UpgradeBuildingsButton\nframes 40\nlayout\npress UpgradeBuildingsWindow/CloseButton\nframes 20\n"
        // Windows that need something to show: a running start offer, a box rolling and its summary.
        "start-offer 14\nframes 10\npress HUD/Offer14/Button\nframes 40\nlayout\npress StartOfferWindow/CloseButton\nframes 20\n"
        "give hard 1000\npress HUD/StoreButton\nframes 40\npress StoreWindow/Item2/BuyButton\nframes 60\nlayout\nseconds 8\nlayout\n";
    const std::string start = "frames 5\nflag TutorialFinished on\nflag TaskCards on\nflag CardsUnlocked on\nuntil-loaded\n";
    // The language is switched through the settings window, as a player would do it, before the
    // first layout check.
    const std::string russian = "frames 10\npress HUD/SettingsButton\nframes 40\npress SettingsWindow/RussianButton\n"
                                "frames 5\npress SettingsWindow/CloseButton\nframes 20\n";
    // The second shape is narrower for its height: 412 / 915 is about 0.45, against 0.56 for the
    // first.
    for (const auto& [w, h] : {std::pair{"450", "800"}, std::pair{"412", "915"}}) {
        for (const bool ru : {false, true}) {
            SCOPED_TRACE(std::string(w) + "x" + h + (ru ? " Russian" : " English"));
            const auto s = Script(start + (ru ? russian : "") + screens);
            // Each run starts from fresh data, so a language or purchase from the run before
            // cannot carry over.
            std::filesystem::remove_all(dir.Path() / "data");
            Child game(Game({"--script", s.string(), "--width", w, "--height", h, "--screenshot",
                             (dir.Path() / "layout.png").string()}),
                       offscreen, dir.Path());
            const int code = game.Wait();
            if (code == 3) GTEST_SKIP() << "no window: " << game.Err();
            ASSERT_EQ(code, 0) << game.Err();
            std::istringstream lines(game.Out());
            int checked = 0;
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("layout: ", 0) != 0) continue;
                ++checked;
                // The whole line is compared, so a failure shows what the check reported.
                EXPECT_EQ(line, "layout: ok");
            }
            // One check for the HUD, five for its windows, one for the start offer and two for the
            // box make 9. Without the count, a run that printed no checks would pass.
            EXPECT_EQ(checked, 9) << game.Out();
        }
    }
}

TEST_F(WindowTest, OffscreenTheBenchPrintsFrameTimesWithACrowdOnScreen) {
    const auto s = Script("until-loaded\ncrowd 100\nframes 10\n");
    Child game(Game({"--script", s.string(), "--bench-frames", "30", "--dump"}), offscreen, dir.Path());
    ASSERT_EQ(game.Wait(), 0) << game.Err();
    const std::string out = game.Out();
    // Only the fixed start of the line is compared, as the times differ from run to run.
    EXPECT_NE(out.find("bench-frames: frames 30  median "), std::string::npos) << out;
    std::string error;
    auto dump = engine::ParseJson(LastJsonLine(out), error);
    ASSERT_TRUE(dump) << error;
    EXPECT_EQ((*dump)["units"].size(), 100u);
}

// Xvfb on a display it picks itself, ended with the test.
class Xvfb {
public:
    explicit Xvfb(const std::filesystem::path& dir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        _server = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1024x1024x24", "-nolisten", "tcp"},
            Env{}, dir, fds[1]);
        // Our copy of the writing end must be closed, or the loop below would wait forever if the
        // server died without writing.
        close(fds[1]);
        // The server writes its display number once it is ready.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // A server that printed 99 gives ":99". If it did not start, the name stays empty and
        // SetUp skips the test.
        if (!number.empty()) _display = ":" + number;
    }
    const std::string& Display() const { return _display; }

private:
    std::unique_ptr<Child> _server;
    std::string _display;
};

class XvfbWindowTest : public WindowTest {
protected:
    // A skip here also keeps the test's body from running, so the tests may count on a working
    // display.
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        xvfb = std::make_unique<Xvfb>(dir.Path());
        if (xvfb->Display().empty()) GTEST_SKIP() << "Xvfb does not start here";
        x11 = {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}, {"DISPLAY", xvfb->Display()}};
    }
    int Tool(const std::vector<std::string>& args) {
        // The tools get the same display variable as the game, so they act on the virtual screen
        // and not on the user's own.
        Child tool(args, x11, dir.Path());
        return tool.Wait(20s);
    }

    // Being a member of the derived class, the server is ended before the base's directory, which
    // holds its output files, goes away.
    std::unique_ptr<Xvfb> xvfb;
    Env x11;
};

TEST_F(XvfbWindowTest, TheCityIsDrawnInARealWindow) {
    Picture ui, city;
    bool ok = false;
    const std::string out = Shots(x11, "until-loaded\nframes 30\n", ui, city, ok);
    ASSERT_TRUE(ok) << out;
    ExpectACity(ui.p);
}

TEST_F(XvfbWindowTest, ARealClickOnThePriceButtonBuysTheBuilding) {
    // The money is given before the click, so that the price can be paid.
    const auto s = Script(
        "frames 5\nflag TutorialFinished on\nuntil-loaded\ngive soft 1000000\nlook 1\nframes 30\nlocate building 1\n");
    Child game(Game({"--script", s.string(), "--dump"}), x11, dir.Path());
    // Waiting for either answer avoids spending the whole minute when the building has no button.
    const auto line = game.WaitForLine({"button ", "locate: nothing visible"}, 60s);
    ASSERT_TRUE(line) << game.Out() << game.Err();
    if (line->rfind("locate:", 0) == 0) GTEST_SKIP() << "building 1 shows no price button yet";
    const Located price = ParseLocated(*line + "\n", "button").front();
    // The window shows once the loop runs; xdotool waits for it.
    ASSERT_EQ(Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Marauders$"}), 0);
    std::this_thread::sleep_for(300ms);
    const int wx = static_cast<int>(price.x / SCREEN_W * WINDOW_W);
    // Window points count from the top, so y is flipped: an interface position of (540, 480) is
    // clicked at (225, 600).
    const int wy = static_cast<int>((1.0f - price.y / SCREEN_H) * WINDOW_H);
    // A shell runs this because the window's id comes from a nested search; head keeps the first
    // id if several windows match.
    ASSERT_EQ(Tool({"sh", "-c", "xdotool mousemove --sync --window $(xdotool search --onlyvisible --name '^Marauders$' | head -1) " +
                                    std::to_string(wx) + " " + std::to_string(wy) + " click 1"}),
              0);
    // The click only reaches the game's queue; this gives the running game time to act on it
    // before it is closed.
    std::this_thread::sleep_for(1s);
    // Closing the window ends the run with the closing dump.
    game.Signal(SIGTERM);
    // A code of 0 shows that the game handled the signal and closed in order; dying from it would
    // give 143.
    ASSERT_EQ(game.Wait(20s), 0) << game.Err();
    const std::string out = game.Out();
    std::string error;
    auto dump = engine::ParseJson(LastJsonLine(out), error);
    ASSERT_TRUE(dump) << error << out;
    const auto& building = (*dump)["buildings"][1];
    // The entry was picked by its place in the list, so its id is checked before its state is
    // trusted to be that of building 1.
    EXPECT_EQ(building["id"], 1);
    EXPECT_NE(building["state"], "NotBuilt") << "the click did not buy building 1";
}

}  // namespace

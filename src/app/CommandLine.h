#pragma once
// The programs' command line. The option parser is a header-only library of some 10 s of -O3 code
// generation a unit: its one copy is compiled here, not once per program.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

class CommandLine {
public:
    // An added option: its checks, and whether the command line gave it.
    class Option {
    public:
        Option& NonNegative();
        Option& Positive();
        Option& Range(int min, int max);
        Option& Range(float min, float max);
        Option& Range(double min, double max);
        Option& OneOf(std::initializer_list<const char*> values);
        Option& ExistingDirectory();
        // Exactly count values, given as one argument split at delimiter.
        Option& Values(int count, char delimiter);
        bool Given() const;

    private:
        friend class CommandLine;
        explicit Option(CLI::Option* option) : _option(option) {}
        CLI::Option* _option;
    };

    explicit CommandLine(const std::string& description);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    Option Add(const std::string& name, std::string& into, const std::string& help);
    Option Add(const std::string& name, std::uint32_t& into, const std::string& help);
    Option Add(const std::string& name, int& into, const std::string& help);
    Option Add(const std::string& name, long long& into, const std::string& help);
    Option Add(const std::string& name, double& into, const std::string& help);
    Option Add(const std::string& name, std::vector<float>& into, const std::string& help);
    void Flag(const std::string& name, bool& into, const std::string& help);

    // The exit code when the program ends here: 0 after printing the help, 2 after "PROGRAM: why" on
    // standard error for a bad command line. None when it goes on.
    std::optional<int> Parse(int argc, char** argv, std::string_view program);

private:
    std::unique_ptr<CLI::App> _app;
};

}  // namespace app

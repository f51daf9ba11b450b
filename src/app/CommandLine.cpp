/*
 * Puts a small class in front of CLI11. Add and Flag bind an option to the caller's own variable,
 * the returned Option chains checks onto it, and Parse applies the checks and fills the variables.
 * Options are therefore added before Parse, the variables must live until it returns, and an
 * Option, a bare pointer into the parser, must not outlive its CommandLine.
 */
#include "app/CommandLine.h"

#include <iostream>

#include <CLI/CLI.hpp>

namespace app {

using Option = CommandLine::Option;

Option& Option::NonNegative() {
    _option->check(CLI::NonNegativeNumber);
    return *this;
}

Option& Option::Positive() {
    _option->check(CLI::PositiveNumber);
    return *this;
}

// The range's type is part of its help text ("INT in [64 - 8192]") and of how a value is read to test it.
Option& Option::Range(int min, int max) {
    _option->check(CLI::Range(min, max));
    return *this;
}

Option& Option::Range(float min, float max) {
    _option->check(CLI::Range(min, max));
    return *this;
}

Option& Option::Range(double min, double max) {
    _option->check(CLI::Range(min, max));
    return *this;
}

Option& Option::OneOf(std::initializer_list<const char*> values) {
    _option->check(CLI::IsMember(std::vector<const char*>(values)));
    return *this;
}

Option& Option::ExistingDirectory() {
    _option->check(CLI::ExistingDirectory);
    return *this;
}

Option& Option::Values(int count, char delimiter) {
    // With 4 and ',' the argument 10,0,20,0 fills a vector with four numbers; a check chained
    // after this tests each number, not the whole text.
    _option->expected(count)->delimiter(delimiter);
    return *this;
}

// Meaningful only after Parse. It tells an explicit --seed 0 from no seed at all, which leave the
// variable equal.
bool Option::Given() const { return static_cast<bool>(*_option); }

CommandLine::CommandLine(const std::string& description) : _app(std::make_unique<CLI::App>(description)) {}

// Defined here because the header only declares CLI::App, and unique_ptr needs the complete type
// to delete it.
CommandLine::~CommandLine() = default;

Option CommandLine::Add(const std::string& name, std::string& into, const std::string& help) {
    return Option(_app->add_option(name, into, help));
}

Option CommandLine::Add(const std::string& name, std::uint32_t& into, const std::string& help) {
    return Option(_app->add_option(name, into, help));
}

Option CommandLine::Add(const std::string& name, int& into, const std::string& help) {
    return Option(_app->add_option(name, into, help));
}

Option CommandLine::Add(const std::string& name, long long& into, const std::string& help) {
    return Option(_app->add_option(name, into, help));
}

Option CommandLine::Add(const std::string& name, double& into, const std::string& help) {
    return Option(_app->add_option(name, into, help));
}

Option CommandLine::Add(const std::string& name, std::vector<float>& into, const std::string& help) {
    return Option(_app->add_option(name, into, help));
}

void CommandLine::Flag(const std::string& name, bool& into, const std::string& help) { _app->add_flag(name, into, help); }

std::optional<int> CommandLine::Parse(int argc, char** argv, std::string_view program) {
    try {
        _app->parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it is caught first; the other way round, asking
        // for help would end as a bad command line with code 2.
        return _app->exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace app

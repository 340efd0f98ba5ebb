// A tool's arguments read one at a time as both tools read them: "--" ends the options, an
// option's value stands after "=" or in the next argument, and -h/--help and -V/--version ask
// for the help and the version whatever else is given.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace virlo {

class CommandLine {
public:
    explicit CommandLine(const std::vector<std::string>& args) : args_(args) {}

    // Moves to the next argument; false after the last.
    bool next();

    bool asksForHelp() const { return option_ && (written() == "--help" || written() == "-h"); }
    bool asksForVersion() const {
        return option_ && (written() == "--version" || written() == "-V");
    }
    // An option ("-o", "--lang=c") rather than an operand ("plan.vlp", "-", or after "--").
    bool isOption() const { return option_; }
    // The option without its "=value" ("--lang"), or the operand.
    const std::string& name() const { return name_; }
    // The argument as written.
    const std::string& written() const { return args_[at_]; }

    // The option's value: what follows "=", else the next argument, which is then used up;
    // nullopt when there is neither.
    std::optional<std::string> takeValue();
    // Whether the last value taken was the next argument, not written after "=".
    bool valueWasNextArgument() const { return valueWasNext_; }

private:
    const std::vector<std::string>& args_;
    size_t at_ = 0;
    bool started_ = false;
    bool optionsEnded_ = false;
    bool option_ = false;
    std::string name_;
    std::optional<std::string> value_;
    bool valueWasNext_ = false;
};

// Whether the argument asks for the help or the version, which options then says: the reading
// of the arguments ends there.
template <class Options> bool asksForHelpOrVersion(const CommandLine& line, Options& options) {
    options.help = line.asksForHelp();
    options.version = line.asksForVersion();
    return options.help || options.version;
}

} // namespace virlo

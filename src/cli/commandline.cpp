/*
 * Steps through a tool's arguments by one shared index: next() sorts each into option or operand,
 * and takeValue() may then use up the following one.
 */
#include "cli/commandline.h"

namespace virlo {

bool CommandLine::next() {
    for (;;) {
        at_ = started_ ? at_ + 1 : 0;
        started_ = true;
        if (at_ >= args_.size())
            return false;
        const std::string& arg = args_[at_];
        if (!optionsEnded_ && arg == "--") {
            optionsEnded_ = true;
            continue;
        }
        option_ = !optionsEnded_ && arg.size() > 1 && arg[0] == '-';
        name_ = arg;
        value_.reset();
        valueWasNext_ = false;
        if (const size_t eq = arg.find('='); option_ && eq != std::string::npos) {
            value_ = arg.substr(eq + 1);
            name_.resize(eq);
        }
        return true;
    }
}

std::optional<std::string> CommandLine::takeValue() {
    if (value_)
        return value_;
    if (at_ + 1 >= args_.size())
        return std::nullopt;
    valueWasNext_ = true;
    // Moving at_ on keeps next() from reading the value as an argument of its own; written() gives
    // the value from here.
    return args_[++at_];
}

} // namespace virlo

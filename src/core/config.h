// The settings file virlo.cfg: its default text and how its keys are read. Keys are found
// anywhere in the text (first occurrence wins); nothing is range-checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace virlo {

struct Settings {
    float minimumCellWidth = 0;
    float maximumCellWidth = 0;
    std::int16_t nameFontSize = 0;
    std::int16_t infoFontSize = 0;
    std::string fontName;
    std::optional<bool> doubleDraw; // none when the value is neither a truth word nor a number
    std::string actionKey;
};

// The eight default lines, each ended by CR LF.
std::string defaultConfigText();

Settings parseConfig(std::string_view text);

// True/False in any letter case, or a number (0 false, any other true); otherwise none.
std::optional<bool> truthValue(std::string_view text);

// virlo.cfg in the user's configuration folder: $XDG_CONFIG_HOME/virlo/, else ~/.config/virlo/.
std::string userConfigPath();

} // namespace virlo

// The page of the method information window: the selected method's fragment, or the whole
// project when no cell is selected, written to "VirloTemp.html" in the working directory while
// the window shows it; and the window's layout rule.
#pragma once

#include <optional>
#include <string>

namespace virlo {

struct App;

inline constexpr const char* kTempPageName = "VirloTemp.html";

// The page's text, without the CR LF that ends the file.
std::string methodInfoPage(const App& app);

// Writes the page, followed by CR LF, into the working directory, replacing whatever stands
// at that name (a symbolic link left there is replaced, never followed), and records the
// directory in tempFolder. The path written, or nullopt after telling the user why not.
std::optional<std::string> writeMethodInfoPage(App& app);

// Deletes the page from the folder recorded when it was written; a page already gone is fine.
void removeMethodInfoPage(const std::string& path);

// Where the button and the view go for an outer window size, all in twips.
struct MethodInfoLayout {
    float buttonLeft = 0, buttonTop = 0;
    float viewWidth = 0, viewHeight = 0;
};
inline constexpr float kInfoViewMargin = 120;
inline constexpr float kInfoButtonWidth = 1215;
inline constexpr float kInfoButtonHeight = 615;
// A window made too small gives an empty view rather than a negative size.
MethodInfoLayout methodInfoLayout(float outerWidth, float outerHeight);

} // namespace virlo

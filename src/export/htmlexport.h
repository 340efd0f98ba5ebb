// "Lagre som HTML": the whole project as one HTML document in a file the user names.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace virlo {

struct App;

// The document: opening, project heading, description block, one line per method, closing;
// every line ends in CR LF.
std::string htmlDocument(const App& app);
// The same handed over in parts (a method at a time), each ending at a line end.
void htmlDocumentInParts(const App& app, const std::function<void(std::string_view)>& part);

void saveHtml(App& app);

} // namespace virlo

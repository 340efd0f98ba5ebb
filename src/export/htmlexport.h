// "Lagre som HTML": the whole project as one HTML document in a file the user names.
#pragma once

#include <string>

namespace virlo {

struct App;

// The document: opening, project heading, description block, one line per method, closing;
// every line ends in CR LF.
std::string htmlDocument(const App& app);

void saveHtml(App& app);

} // namespace virlo

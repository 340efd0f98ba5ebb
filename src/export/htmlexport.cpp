/*
 * Builds the project's HTML document from a heading part, one part per method and a closing part.
 * saveHtml asks for the path first, so a cancelled dialog costs no building.
 */
#include "export/htmlexport.h"

#include "app/app.h"
#include "export/exportfile.h"
#include "export/htmlpages.h"

namespace virlo {
namespace {

constexpr const char* kHtmlFilter = "HTML-dokumenter (*.html)|*.html";
constexpr const char* kHtmlPattern = "*.html";

} // namespace

// Each view given to part may point into a temporary string, so part must copy what it wants to
// keep.
void htmlDocumentInParts(const App& app, const std::function<void(std::string_view)>& part) {
    part("<html><body>\r\n<h1>" + htmlText(app.store.projectName) + "</h1>\r\n<big><pre>" +
         htmlText(app.store.projectDescription) + "</pre></big><hr />\r\n");
    allMethodsHtmlInParts(app, "\r\n", part);
    part("</body></html>\r\n");
}

std::string htmlDocument(const App& app) {
    std::string out;
    htmlDocumentInParts(app, [&out](std::string_view text) { out += text; });
    return out;
}

void saveHtml(App& app) {
    if (std::optional<std::string> path = askExportPath(app, kHtmlFilter, kHtmlPattern))
        writeExportFile(app, *path, htmlDocument(app));
}

} // namespace virlo

#include "export/htmlexport.h"

#include "app/app.h"
#include "export/exportfile.h"
#include "export/htmlpages.h"

namespace virlo {
namespace {

constexpr const char* kHtmlFilter = "HTML-dokumenter (*.html)|*.html";
constexpr const char* kHtmlPattern = "*.html";

} // namespace

std::string htmlDocument(const App& app) {
    std::string out = "<html><body>\r\n";
    out += "<h1>" + htmlText(app.store.projectName) + "</h1>\r\n";
    out += "<big><pre>" + htmlText(app.store.projectDescription) + "</pre></big><hr />\r\n";
    out += allMethodsHtml(app, "\r\n");
    out += "</body></html>\r\n";
    return out;
}

void saveHtml(App& app) {
    if (std::optional<std::string> path = askExportPath(app, kHtmlFilter, kHtmlPattern))
        writeExportFile(app, *path, htmlDocument(app));
}

} // namespace virlo

// Shared by the export tests: a started program with scripted toolkit and fixed metrics, and
// methods and links added as the editor and the board add them.
#pragma once

#include <string>

#include "app/app.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/projectfixtures.h"
#include "support/testapp.h"

namespace virlo::test {

struct ExportApp : TestApp {
    ExportApp() { start(); }
    App& a() { return *app; }
    void method(const std::string& name, const std::string& summary = "",
                const std::string& procedure = "", const std::string& color = numberText(kWhite)) {
        app->store.addMethod(
            makeItemRecord({numberText(0), numberText(0), name, summary, color, numberText(0)}),
            procedure);
    }
    void link(const std::string& source, const std::string& target) {
        app->store.addLink(makeLinkRecord(source, target));
    }
};

} // namespace virlo::test

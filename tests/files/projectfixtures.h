// Shared by the project-file tests: raw file access, the demo project built in the store, and
// the settings lines that make a hand-written project text valid.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/app.h"
#include "core/numbers.h"
#include "core/records.h"
#include "files/projectcommands.h"
#include "support/testapp.h"

namespace virlo::test {

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string demoBytes() {
    return readBytes(testDataPath("demo.vlp"));
}

// Appends a method as the method editor does: record, long description, placeholder box.
inline void addMethod(App& app, int x, int y, const std::string& name, const std::string& summary,
                      const std::string& longDescription) {
    app.store.addMethod(makeItemRecord({numberText(x), numberText(y), name, summary,
                                        numberText(kWhite), numberText(0)}),
                        longDescription);
}

inline void addLinkRecord(App& app, const std::string& source, const std::string& target) {
    app.store.addLink(makeLinkRecord(source, target));
}

// The example project: Demo/Test, Alpha with a two-line procedure, Gamma, a link between them.
inline void buildDemo(App& app) {
    app.store.projectName = "Demo";
    app.store.projectDescription = "Test";
    addMethod(app, 120, 80, "Alpha", "Beta", "First line\r\nSecond line");
    addMethod(app, 300, 80, "Gamma", "", "");
    addLinkRecord(app, "Alpha", "Gamma");
}

// Header and valid settings, for project texts written out in a test.
inline const std::string kValidHeader = "<?xml version=\"1.0\"?>\r\n"
                                        "<projectName>P</projectName>"
                                        "<minimumCellWidth> 25</minimumCellWidth>"
                                        "<maximumCellWidth> 50</maximumCellWidth>"
                                        "<nameFontSize> 6</nameFontSize>"
                                        "<infoFontSize> 4</infoFontSize>"
                                        "<fontName>Arial</fontName>\r\n";

// A started program with the demo opened from folder()/demo.vlp, then changed.
struct OpenedDemo {
    OpenedDemo() {
        t.start();
        path = t.folder() + "demo.vlp";
        writeBytes(path, test::demoBytes());
        t.toolkit.openChoices = {path};
        openproject_Click(*t.app);
        t.app->store.projectName = "Changed";
        t.app->state.markModified();
        t.toolkit.messages.clear();
        t.toolkit.openDialogs.clear();
    }
    test::TestApp t;
    std::string path;
};

} // namespace virlo::test

// Shared by the robustness tests: a started program whose exports really write their files
// (the bitmap too, painted small), and the check that the board, a save and every export
// still work after whatever the test did to it.
#pragma once

#include <QTest>
#include <string>

#include "board/redraw/redraw.h"
#include "core/textfile.h"
#include "export/htmlexport.h"
#include "export/picturecommands.h"
#include "export/textsummary.h"
#include "files/projectfile.h"
#include "platform/qt/surfacebitmap.h"
#include "startup/startup.h"
#include "support/invariants.h"
#include "support/testapp.h"

namespace virlo::test {

// The scripted toolkit with the real bitmap writer, at a tenth of a pixel per millimetre so
// that even a board of a hundred thousand cells gives a small picture.
class PaintingToolkit : public ScriptedToolkit {
public:
    static constexpr double kPixelsPerMm = 0.1;
    PixelSize surfacePixelSize(const Surface& surface) const override {
        return virlo::surfacePixelSize(surface, kPixelsPerMm);
    }
    bool saveSurfaceBitmap(const Surface& surface, const std::string& path,
                           std::string* reason) override {
        return writeSurfaceBitmap(surface, kPixelsPerMm, path, reason);
    }
};

struct RobustApp {
    RobustApp() : app(std::make_unique<App>(toolkit, metrics)) {
        StartupEnvironment env;
        env.programPath = folder() + "virlo";
        startUp(*app, env);
    }
    std::string folder() const { return dir.path().toStdString() + "/"; }
    bool saidAnything(std::string_view part) const {
        for (const ShownMessage& m : toolkit.messages)
            if (m.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    QTemporaryDir dir;
    PaintingToolkit toolkit;
    FixedMetrics metrics;
    std::unique_ptr<App> app;
};

#define VERIFY_INVARIANTS(app, afterRedraw)                                                        \
    do {                                                                                           \
        const std::string broken = ::virlo::test::brokenInvariant(app, afterRedraw);               \
        QVERIFY2(broken.empty(), broken.c_str());                                                  \
    } while (false)

// Redraw, save, read back, and the three file exports; no failure is said on the way.
inline void checkStillWorks(RobustApp& r) {
    App& app = *r.app;
    redrawAll(app);
    VERIFY_INVARIANTS(app, true);
    const int methods = app.store.itemList.count();
    const int links = app.store.linkList.count();
    r.toolkit.messages.clear();
    QVERIFY(writeProjectFile(app, "lagret.vlp", r.folder()));
    QVERIFY(app.state.isSaved);
    QVERIFY(readProjectFile(app, r.folder() + "lagret.vlp"));
    QCOMPARE(app.store.itemList.count(), methods);
    QCOMPARE(app.store.linkList.count(), links);
    VERIFY_INVARIANTS(app, true);

    r.toolkit.messages.clear();
    for (const char* name : {"sammendrag.txt", "prosjekt.html", "brett.bmp"})
        r.toolkit.saveChoices.push_back(r.folder() + name);
    saveText(app);
    saveHtml(app);
    savePicture(app);
    QVERIFY(!r.saidAnything("kunne ikke"));
    QVERIFY(fileSize(r.folder() + "sammendrag.txt") > 0 || methods == 0);
    QVERIFY(fileSize(r.folder() + "prosjekt.html") > 0);
    // A board beyond what BMP holds is said before the file is asked for.
    QVERIFY(fileSize(r.folder() + "brett.bmp") > 0 || r.saidAnything("for stort"));
}

} // namespace virlo::test

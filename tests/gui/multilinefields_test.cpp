#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include "dialogs/textfields.h"
#include "support/testmain.h"

using namespace virlo;

class MultiLineFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // The procedure and description fields: a paste of data without text (a clipboard no
    // program owns, or one a message box's Ctrl+C filled) leaves the text as it was, where
    // Qt's own field crashes; text pastes as ever.
    void pasteOfNoTextLeavesTheField() {
        std::unique_ptr<QPlainTextEdit> field(makeMultiLineField(nullptr, "longDescription"));
        showMultiLineText(field.get(), "Første linje");
        field->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QVERIFY(!field->canPaste());
        field->paste();
        QCOMPARE(multiLineText(field.get()), "Første linje");

        QGuiApplication::clipboard()->setText(" og mer");
        QVERIFY(field->canPaste());
        field->paste();
        QCOMPARE(multiLineText(field.get()), "Første linje og mer");
    }
};

VIRLO_TEST(MultiLineFieldsTest)
#include "multilinefields_test.moc"

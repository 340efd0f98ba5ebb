#include "dialogs/textfields.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

namespace virlo {
namespace {

// Every change of a one-line field's text passes here: typing, pasting by key, menu or middle
// button, and dropping. A line break would be stored inside the record, where the board drops
// it and the field shows it as two spaces.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const qsizetype before = lineBreaksAsSpaces(input.left(pos)).size();
        input = lineBreaksAsSpaces(input);
        pos = static_cast<int>(before);
        return Acceptable;
    }
};

} // namespace

QLineEdit* makeLineField(QWidget* parent, const char* objectName, int limit) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMaxLength(limit);
    field->setValidator(new OneLineValidator(field));
    return field;
}

void showLineText(QLineEdit* field, const std::string& text, int limit) {
    const QString shown = QString::fromStdString(text);
    // Qt cuts a text longer than the limit; a name from a file must come back as it was.
    field->setMaxLength(std::max(limit, static_cast<int>(shown.size())));
    // Nor is a line break a file brought changed by merely showing it: the name must stay
    // the one its links hold. Once the text is edited, the field makes it one line.
    const QValidator* oneLine = field->validator();
    field->setValidator(nullptr);
    field->setText(shown);
    field->setValidator(oneLine);
}

std::string lineText(const QLineEdit* field) {
    return field->text().toStdString();
}

QString lineBreaksAsSpaces(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QChar('\r'), QChar(' '));
    out.replace(QChar('\n'), QChar(' '));
    return out;
}

namespace {

// Qt's text fields crash when they paste or take a drop of data that holds no text: what the
// clipboard holds when no program owns it, or after a message box's own Ctrl+C. Such data
// gives the field nothing to insert; text is inserted as Qt inserts it.
class MultiLineField : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source && source->hasText();
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (source && source->hasText())
            QPlainTextEdit::insertFromMimeData(source);
    }
};

} // namespace

QPlainTextEdit* makeMultiLineField(QWidget* parent, const char* objectName) {
    auto* field = new MultiLineField(parent);
    field->setObjectName(objectName);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field->setTabChangesFocus(true);
    return field;
}

void showMultiLineText(QPlainTextEdit* field, const std::string& text) {
    // CR LF, a lone CR and a lone LF all start a new line of the field.
    field->setPlainText(QString::fromStdString(text));
}

std::string multiLineText(const QPlainTextEdit* field) {
    // The raw text keeps non-breaking spaces, which the plain text would turn into spaces; its
    // lines are separated by the paragraph separator.
    QString text = field->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text.toStdString();
}

} // namespace virlo

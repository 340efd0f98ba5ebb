#include "dialogs/textfields.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

namespace virlo {

QLineEdit* makeLineField(QWidget* parent, const char* objectName, int limit) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMaxLength(limit);
    return field;
}

void showLineText(QLineEdit* field, const std::string& text, int limit) {
    const QString shown = QString::fromStdString(text);
    // Qt cuts a text longer than the limit; a name from a file must come back as it was.
    field->setMaxLength(std::max(limit, static_cast<int>(shown.size())));
    field->setText(shown);
}

std::string lineText(const QLineEdit* field) {
    return field->text().toStdString();
}

QPlainTextEdit* makeMultiLineField(QWidget* parent, const char* objectName) {
    auto* field = new QPlainTextEdit(parent);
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

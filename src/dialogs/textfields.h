// The text fields of the dialogs and the way their texts reach the store: one-line fields with
// a typing limit that never cuts a longer text brought by a file and that make a pasted line
// break a space, and multi-line fields whose line breaks are stored as CR LF, as a project file
// holds them.
#pragma once

#include <QString>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace virlo {

// A one-line field that takes at most limit characters by typing, and turns every line break
// typed, pasted or dropped into it into one space.
QLineEdit* makeLineField(QWidget* parent, const char* objectName, int limit = 32767);
// Shows text as it stands, line breaks included; a text beyond the limit is shown whole, and
// typing cannot make it longer.
void showLineText(QLineEdit* field, const std::string& text, int limit = 32767);
std::string lineText(const QLineEdit* field);

// Every line break (CR LF, a lone LF, a lone CR) of text as one space.
QString lineBreaksAsSpaces(const QString& text);

// A multi-line field with word wrap and a vertical scroll bar; Tab moves on to the next control.
QPlainTextEdit* makeMultiLineField(QWidget* parent, const char* objectName);
void showMultiLineText(QPlainTextEdit* field, const std::string& text);
// The text with every line break as CR LF, and every other character as it stands.
std::string multiLineText(const QPlainTextEdit* field);

} // namespace virlo

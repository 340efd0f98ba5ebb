// The file dialog's list in the program's own language. Qt's file model writes sizes and dates
// in the environment's locale and names a folder in English whatever its translation says, so
// the dialog shows it through a model that writes them in the default locale (Bokmål).
#pragma once

class QFileDialog;

namespace virlo {

// Sizes, types and dates in the default locale, each column wide enough for its texts.
void showFileColumnsInDefaultLocale(QFileDialog& dialog);

} // namespace virlo

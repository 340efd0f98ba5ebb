/*
 * Sets Qt's process-wide default locale, then layers two translators on the application object,
 * which must already exist.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace virlo {

void speakNorwegian() {
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    installQtTranslations();
}

void installQtTranslations() {
    QCoreApplication* application = QCoreApplication::instance();
    // Qt asks the translator installed last first, so Bokmål goes in after Nynorsk.
    auto* nynorsk = new QTranslator(application);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The second name is tried only when the first does not load; if neither does, this translator
    // is left uninstalled.
    if (nynorsk->load("qtbase_nb", qtFolder) || nynorsk->load("qtbase_nn", qtFolder))
        QCoreApplication::installTranslator(nynorsk);
    auto* bokmal = new QTranslator(application);
    if (bokmal->load(":/translations/qtdialogs_nb.qm"))
        QCoreApplication::installTranslator(bokmal);
}

} // namespace virlo

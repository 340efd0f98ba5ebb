/*
 * Turns the toolkit's requests into Qt Widgets calls: modal dialogs that run until answered and
 * come back as plain answers or optional paths, and short calls on the main window, the clipboard
 * and the surface writers. The file and folder dialogs share lastChosenPath_, so each starts from
 * where the last accepted one ended. The main window is held by a guarded pointer, and once it is
 * gone the calls on it do nothing or give a default. Progress goes from a begin call through
 * progress to endProgress, and a message box in between makes the progress window step aside.
 */
#include "platform/qtwidgets/qttoolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QThread>
#include <filesystem>

#include "platform/qt/surfacebitmap.h"
#include "platform/qt/surfacepainter.h"
#include "platform/qt/surfacepicture.h"
#include "platform/qtwidgets/filedialogcolumns.h"

namespace virlo {

namespace {

// Each type's "label|pattern" pair; a label without its pattern in brackets gets it added.
struct FilterType {
    QString label;
    QString pattern;
};

// Splits at the bars and takes the parts in pairs: "Bitmap|*.bmp|Web|*.htm;*.html" gives two
// types. A last label without a partner gets an empty pattern.
QList<FilterType> filterTypesOf(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QList<FilterType> types;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        types.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : QString()});
    return types;
}

// "bmp" for "*.bmp"; the first pattern's when there are several ("*.htm;*.html").
QString extensionOfPattern(const QString& pattern) {
    const QString first = pattern.section(';', 0, 0);
    const qsizetype dot = first.lastIndexOf('.');
    return dot < 0 ? QString() : first.mid(dot + 1);
}

} // namespace

// Gives one entry for each type, in the order of filterTypesOf; runFileDialog relies on this when
// it uses a position in one list for the other. "Bitmap|*.bmp" becomes "Bitmap (*.bmp)", while a
// label that already holds "(*.bmp)" stays as it is.
QStringList qtFiltersOf(const std::string& filter) {
    QStringList filters;
    for (const FilterType& type : filterTypesOf(filter)) {
        if (type.pattern.isEmpty() || type.label.contains("(" + type.pattern + ")"))
            filters.push_back(type.label);
        else
            filters.push_back(type.label + " (" + type.pattern + ")");
    }
    return filters;
}

Answer QtToolkit::messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons) {
    // Neither window may hide or block the other.
    if (progress_)
        progress_->stepAside();
    // The box has no parent, so disabling the main window does not disable the box; application
    // modality then blocks the other windows.
    QMessageBox box;
    box.setObjectName("messageBox");
    box.setWindowTitle(title.empty() ? QStringLiteral("Virlo") : QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(icon == MessageIcon::Critical      ? QMessageBox::Critical
                : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::NoIcon);
    // Buttons that the chosen set lacks stay null. The comparisons after exec therefore test
    // pressed first: without that, a box ended with no button would match the null yes and answer
    // Yes.
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* ok = nullptr;
    switch (buttons) {
    case MessageButtons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setEscapeButton(ok);
        break;
    case MessageButtons::YesNo:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nei"), QMessageBox::NoRole);
        // Escape and the window's close button count as this button, so dismissing the question
        // gives No.
        box.setEscapeButton(no);
        break;
    case MessageButtons::YesNoCancel:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nei"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    }
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    if (pressed && pressed == yes)
        return Answer::Yes;
    if (pressed && pressed == no)
        return Answer::No;
    // Reached when neither "Ja" nor "Nei" was pressed: after "OK" or "Avbryt", or when the box
    // ended without a button, as when endProgram hides it. The answer is then one that the shown
    // buttons could have given.
    if (buttons == MessageButtons::Ok)
        return Answer::Ok;
    if (buttons == MessageButtons::YesNo)
        return Answer::No;
    return Answer::Cancel;
}

namespace {

// Qt's own file dialog, which on its own takes a typed name in a folder that does not exist
// and leaves the write to fail afterwards. Here the save dialog says so and stays open.
class FileDialog : public QFileDialog {
public:
    // Runs when the user confirms the choice. Returning before the base class's accept leaves the
    // dialog open with the typed name still in it.
    void accept() override {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            // An existing folder passes, since the base class then enters it instead of finishing.
            // For "/a/b/x.txt" the test is on "/a/b", and that is the folder the message names.
            if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
                QMessageBox box(this);
                box.setObjectName("messageBox");
                box.setWindowTitle(QStringLiteral("Virlo"));
                box.setIcon(QMessageBox::Warning);
                box.setText(QString::fromUtf8("Mappen «%1» finnes ikke.\nVelg en mappe som finnes.")
                                .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
                box.exec();
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

// Serves both opening and saving. Gives nullopt when the dialog is dismissed; otherwise the full
// path, the bare file name and the zero-based position of the chosen type in type.filter.
std::optional<ChosenFile> QtToolkit::runFileDialog(const FileType& type, bool save) {
    FileDialog dialog;
    dialog.setObjectName(save ? "saveFileDialog" : "openFileDialog");
    // Set before the other properties, because Qt settles which kind of dialog it uses from this
    // option.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    showFileColumnsInDefaultLocale(dialog);
    dialog.setNameFilters(qtFiltersOf(type.filter));
    dialog.setDefaultSuffix(QString::fromStdString(type.defaultExtension));
    // A name typed without an extension gets the one of the type chosen in the list.
    QStringList suffixes;
    // Runs parallel to the name filters: the first type takes type.defaultExtension, the others
    // the extension of their first pattern. With "bmp" as default, "Bitmap|*.bmp|Web|*.htm;*.html"
    // gives "bmp" and "htm".
    for (const FilterType& t : filterTypesOf(type.filter))
        suffixes.push_back(suffixes.isEmpty() ? QString::fromStdString(type.defaultExtension)
                                              : extensionOfPattern(t.pattern));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixes](const QString& chosen) {
                         // Choosing "Web (*.htm;*.html)" in that example finds index 1 and sets
                         // "htm". A text that is not in the list gives -1 and leaves the suffix
                         // alone.
                         const qsizetype index = dialog.nameFilters().indexOf(chosen);
                         if (index >= 0 && index < suffixes.size())
                             dialog.setDefaultSuffix(suffixes[index]);
                     });
    dialog.setWindowModality(Qt::ApplicationModal);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setWindowTitle(QStringLiteral("Lagre som"));
        // Saving starts in the last folder without proposing a name, whereas opening selects the
        // last file itself.
        if (!lastChosenPath_.isEmpty())
            dialog.setDirectory(QFileInfo(lastChosenPath_).absolutePath());
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setWindowTitle(QStringLiteral("Åpne"));
        if (!lastChosenPath_.isEmpty())
            dialog.selectFile(lastChosenPath_);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().first();
    // Set after acceptance, so a cancelled dialog leaves the earlier starting place.
    lastChosenPath_ = path;
    // indexOf gives -1 when the selected text is not in the list; the first type is then reported.
    const auto typeIndex =
        std::max<qsizetype>(0, dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return ChosenFile{path.toStdString(), QFileInfo(path).fileName().toStdString(),
                      static_cast<int>(typeIndex)};
}

std::optional<ChosenFile> QtToolkit::openFileDialog(const FileType& type) {
    return runFileDialog(type, false);
}

std::optional<ChosenFile> QtToolkit::saveFileDialog(const FileType& type) {
    return runFileDialog(type, true);
}

// Gives the folder with a closing slash, so that a file name can be added directly, or nullopt
// when dismissed or when the result is not an existing folder.
std::optional<std::string> QtToolkit::folderDialog(const std::string& title) {
    QFileDialog dialog;
    dialog.setObjectName("folderDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    showFileColumnsInDefaultLocale(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!lastChosenPath_.isEmpty())
        dialog.setDirectory(QFileInfo(lastChosenPath_).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString folder = dialog.selectedFiles().first();
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    // The slash makes absolutePath yield the folder itself next time: "/a/b/" gives "/a/b", but
    // "/a/b" would give "/a".
    lastChosenPath_ = folder + '/';
    std::string path = folder.toStdString();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

void QtToolkit::setCaption(const std::string& caption) {
    if (mainWindow_)
        mainWindow_->setWindowTitle(QString::fromStdString(caption));
}

std::string QtToolkit::caption() const {
    return mainWindow_ ? mainWindow_->windowTitle().toStdString() : std::string();
}

void QtToolkit::setMainWindowEnabled(bool enabled) {
    if (mainWindow_)
        mainWindow_->setEnabled(enabled);
}

bool QtToolkit::mainWindowEnabled() const {
    return mainWindow_ && mainWindow_->isEnabled();
}

// Activation brings the window the keyboard, and setFocus picks the widget in it that receives the
// keys.
void QtToolkit::focusMainWindow() {
    if (!mainWindow_)
        return;
    mainWindow_->activateWindow();
    mainWindow_->raise();
    mainWindow_->setFocus(Qt::OtherFocusReason);
}

// update only queues the repaint, so nothing shows until events run; several calls before that may
// merge into one.
void QtToolkit::repaintMainWindow() {
    if (mainWindow_)
        mainWindow_->update();
}

ClientArea QtToolkit::mainClientArea() const {
    QWidget* client = mainWindow_ ? mainWindow_->findChild<QWidget*>("clientArea") : nullptr;
    if (!client)
        return {};
    // The horizontal resolution serves both directions. At 96 dpi, a client area 800 pixels wide
    // is about 211.7 mm.
    double ppm = client->logicalDpiX() / 25.4;
    return {static_cast<float>(client->width() / ppm), static_cast<float>(client->height() / ppm)};
}

std::int32_t QtToolkit::windowColor() const {
    return kLightWindowColor;
}

std::int32_t QtToolkit::windowTextColor() const {
    return kLightWindowTextColor;
}

// Sends an ordinary close event, which the window may refuse.
void QtToolkit::closeMainWindow() {
    if (mainWindow_)
        mainWindow_->close();
}

void QtToolkit::setPointerShape(PointerShape shape) {
    if (!mainWindow_)
        return;
    if (shape == PointerShape::Move)
        mainWindow_->setCursor(Qt::SizeAllCursor);
    else
        mainWindow_->unsetCursor();
}

// Handles user input too, so other handlers can run, and change state, before this returns to its
// caller.
void QtToolkit::processPendingEvents() {
    QCoreApplication::processEvents();
}

void QtToolkit::beep() {
    QApplication::beep();
}

void QtToolkit::clearClipboard() {
    QGuiApplication::clipboard()->clear();
}

void QtToolkit::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// Both formats go into one QMimeData, because each new clipboard content replaces the one before;
// two separate calls would leave just the second.
void QtToolkit::setClipboardMethods(const std::string& projectText, const std::string& plainText) {
    auto* data = new QMimeData;
    data->setData(kProjectMimeType, QByteArray::fromStdString(projectText));
    data->setText(QString::fromStdString(plainText));
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

// A format the clipboard lacks leaves its field as ClipboardContents starts it, so the caller can
// tell what was there.
ClipboardContents QtToolkit::clipboardContents() const {
    ClipboardContents contents;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return contents;
    if (data->hasFormat(kProjectMimeType))
        contents.projectText = data->data(kProjectMimeType).toStdString();
    if (data->hasText())
        contents.plainText = data->text().toStdString();
    return contents;
}

void QtToolkit::setClipboardImage(const Surface& surface) {
    QGuiApplication::clipboard()->setImage(renderSurface(surface, boardPixelsPerMm()));
}

// Hiding a dialog ends its exec, so one still open further down the stack returns to its caller as
// dismissed. The exit call then ends the event loops running on this thread.
void QtToolkit::endProgram() {
    endRequested_ = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    // Before the event loop runs (start-up) the caller sees endRequested and returns; telling
    // a loop that does not run to quit would make every later loop quit at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

// There is one progress window at a time. A second begin replaces the first window along with its
// cancelled state, and a single endProgress ends them both.
void QtToolkit::beginProgress(const std::string& label) {
    progress_ = std::make_unique<ProgressWindow>(QString::fromStdString(label), mainWindow_);
}

void QtToolkit::progress(std::int64_t done, std::int64_t total) {
    if (progress_)
        progress_->setProgress(done, total);
}

void QtToolkit::endProgress() {
    progress_.reset();
}

void QtToolkit::beginCancellableProgress(const std::string& label) {
    progress_ = std::make_unique<ProgressWindow>(QString::fromStdString(label), mainWindow_,
                                                 CancelButton::Shown);
}

// The answer goes with the window, so ask before endProgress; afterwards this is false.
bool QtToolkit::progressCancelled() const {
    return progress_ && progress_->cancelled();
}

// ---- Exports and the method information window ----

double QtToolkit::boardPixelsPerMm() const {
    // Without a main window, 96 dpi is assumed: 96 / 25.4 is about 3.78 pixels per millimetre.
    // Clipboard images, saved bitmaps and surfacePixelSize share this figure, so their sizes
    // agree.
    return (mainWindow_ ? mainWindow_->logicalDpiX() : 96) / 25.4;
}

// Uses the error_code form, so a failure gives an empty string instead of an exception. Otherwise
// the folder ends in a slash.
std::string QtToolkit::workingDirectory() const {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error || folder.empty())
        return {};
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

PixelSize QtToolkit::surfacePixelSize(const Surface& surface) const {
    // The qualifier is needed: inside the class the plain name finds this member, which takes one
    // argument.
    return virlo::surfacePixelSize(surface, boardPixelsPerMm());
}

bool QtToolkit::saveSurfaceBitmap(const Surface& surface, const std::string& path,
                                  std::string* reason) {
    return writeSurfaceBitmap(surface, boardPixelsPerMm(), path, reason);
}

bool QtToolkit::saveSurfacePicture(const Surface& surface, const PictureRequest& request,
                                   const std::string& path, std::string* reason) {
    return writeSurfacePicture(surface, request, path, reason);
}

} // namespace virlo

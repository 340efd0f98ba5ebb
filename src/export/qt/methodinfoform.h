// The method information window "methodInfoForm": the page of the selected method or of the
// whole project in an HTML view, with an OK button; or a comparison of the plan with code, with
// "Merk i brettet" beside OK. OK hides it, keeping its size and place for the next opening; its
// close box destroys it. Either way the main window is enabled again and the temporary page
// deleted.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QTextBrowser;

namespace virlo {

struct App;

// Client area when first created, in twips.
inline constexpr int kInfoWidthTwips = 11505;
inline constexpr int kInfoHeightTwips = 8820;

class MethodInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit MethodInfoForm(App& app);
    ~MethodInfoForm() override;

    // Shows the page written at path; false, with the user told, when it cannot be read back.
    bool showPage(const std::string& path);
    // Shows the page given, with "Merk i brettet" to select cellsToMark (disabled for none).
    void showComparison(const std::string& html, const std::vector<int>& cellsToMark);
    void Command1_Click();
    void markInBoard_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape
    void accept() override; // Enter on the default button

private:
    void layOut();
    void releasePage();

    App& app_;
    QTextBrowser* methodInfoBox_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* markInBoard_ = nullptr; // shown with a comparison only
    std::string pagePath_;               // while a page is shown
    std::vector<int> cellsToMark_;       // of the comparison shown
};

// The window of one App: made on first use, destroyed with the App (its page goes with it).
class MethodInfoWindow {
public:
    MethodInfoWindow(App& app, QWidget* mainWindow) : app_(app), mainWindow_(mainWindow) {}
    ~MethodInfoWindow();
    MethodInfoWindow(const MethodInfoWindow&) = delete;
    MethodInfoWindow& operator=(const MethodInfoWindow&) = delete;

    // Writes the page and shows the window with it; the main window stays disabled until it
    // closes. When the page cannot be written the user is told and the window does not open.
    void showMethodInfo();
    // The same with a comparison's page, given as it is.
    void showComparison(const std::string& html, const std::vector<int>& cellsToMark);
    MethodInfoForm* form() const { return form_; }

private:
    // Shown in front of the disabled main window, made on first use.
    MethodInfoForm* shownForm();

    App& app_;
    QWidget* mainWindow_; // the window shown in front of
    QPointer<MethodInfoForm> form_;
};

} // namespace virlo

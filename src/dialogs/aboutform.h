// The About window "aboutForm": the program's name, version and a few fixed lines. It lives
// only while shown; OK and the close box both end it the same way.
#pragma once

#include <QDialog>
#include <functional>

namespace virlo {

// Client area in twips.
inline constexpr int kAboutWidthTwips = 5355;
inline constexpr int kAboutHeightTwips = 7545;

class AboutForm : public QDialog {
    Q_OBJECT
public:
    // onClosed runs when the window goes, by OK or by its close box.
    explicit AboutForm(std::function<void()> onClosed);

    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    std::function<void()> onClosed_;
    bool closed_ = false;
};

} // namespace virlo

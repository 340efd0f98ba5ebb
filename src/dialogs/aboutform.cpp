/*
 * Lays out a fixed-size window from measures in twips, scaled to the screen's resolution, and
 * reports once when it closes. OK and Escape both call close(), so they end in closeEvent like the
 * close box. The window deletes itself on closing, so it must be created with new.
 */
#include "dialogs/aboutform.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace virlo {
namespace {

// A twip is 1/1440 inch: at 96 dpi the width of 5355 twips becomes 357 pixels and a line of 300
// becomes 20.
int px(int twips, double dpi) {
    return static_cast<int>(std::lround(twips / 1440.0 * dpi));
}

} // namespace

AboutForm::AboutForm(std::function<void()> onClosed)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      onClosed_(std::move(onClosed)) {
    setObjectName("aboutForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("Om..."));
    const double dpi = logicalDpiX();
    setFixedSize(px(kAboutWidthTwips, dpi), px(kAboutHeightTwips, dpi));

    auto* name = new QLabel(QStringLiteral("Virlo"), this);
    name->setObjectName("programNameLabel");
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(72);
    name->setFont(big);
    name->setAlignment(Qt::AlignHCenter);
    name->setGeometry(0, px(240, dpi), width(), px(1800, dpi));

    const char* lines[] = {
        "Versjon 0.1",
        "",
        "Et verktøy for å planlegge et program",
        "før det skrives: metoder som celler,",
        "bruk som koblinger mellom dem.",
        "",
        "Programmet er gratis å bruke",
        "og fritt å kopiere.",
        "",
        "Takk til alle som har prøvd programmet",
        "og kommet med gode råd.",
    };
    int y = px(2200, dpi);
    const int lineHeight = px(300, dpi);
    for (const char* line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line), this);
        label->setAlignment(Qt::AlignHCenter);
        label->setGeometry(0, y, width(), lineHeight);
        // y has its starting value only on the first pass, so just the version line gets this
        // name. The empty texts still take a label's height and make the gaps.
        if (y == px(2200, dpi))
            label->setObjectName("versionLabel");
        y += lineHeight;
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("Command1");
    ok->setDefault(true);
    ok->setGeometry(px(2160, dpi), px(6960, dpi), px(1215, dpi), px(495, dpi));
    connect(ok, &QPushButton::clicked, this, &AboutForm::Command1_Click);
}

void AboutForm::Command1_Click() {
    close();
}

void AboutForm::closeEvent(QCloseEvent* event) {
    // The flag is set before the callback runs, so a second close event, even one caused by the
    // callback, does not report again.
    if (!closed_) {
        closed_ = true;
        if (onClosed_)
            onClosed_();
    }
    event->accept();
}

// Escape closes the window like its close box.
void AboutForm::reject() {
    close();
}

} // namespace virlo

#include "info/ui/about_window.h"

#include <QDesktopServices>
#include <algorithm>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include "info/info_texts.h"
#include "platform/frame_size.h"
#include "platform/language.h"

namespace tavro {
namespace {

constexpr int window_width = 5160;
constexpr int window_height = 2010;
constexpr int right_margin = 120;

// A round badge with a letter: the logos of the two firms and the small picture of the notice.
QPixmap badge(int size, const QColor& color, const QString& letter) {
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(color);
    g.setPen(Qt::NoPen);
    g.drawEllipse(1, 1, size - 2, size - 2);
    QFont f("Tahoma");
    f.setBold(true);
    f.setPixelSize(size * 3 / 5);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    return p;
}

// A label as large as its text, descenders included: some faces draw them below their own
// descent, where a label only as high as the font would cut them.
void fit_to_text(QLabel* l) {
    l->adjustSize();
    if (l->text().isEmpty()) return;
    const QFontMetrics fm(l->font());
    const int ink_bottom = fm.ascent() + fm.tightBoundingRect(l->text()).bottom();
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->resize(l->width(), std::max(l->height(), ink_bottom + 1));
}

QLabel* label_at(QWidget* parent, const char* name, int left, int top, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(tw(left), tw(top));
    fit_to_text(l);
    return l;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : InfoWindow("About", parent) {
    setFixedSize(tw(window_width), tw(window_height));
    Image1 = label_at(this, "Image1", 540, 660, {});
    Image1->setPixmap(badge(tw(720), QColor(0x2E, 0x7D, 0x32), "Q"));
    Image1->setFixedSize(tw(720), tw(720));
    Label1 = label_at(this, "Label1", 1830, 240, about_partner_product);
    Label2 = label_at(this, "Label2", 1830, 570, about_version);
    Label3 = label_at(this, "Label3", 1830, 915, about_partner_notice_head);
    Image2 = label_at(this, "Image2", 2640, 900, {});
    Image2->setPixmap(badge(tw(240), QColor(0x2E, 0x7D, 0x32), "R"));
    Image2->setFixedSize(tw(240), tw(240));
    Label6 = label_at(this, "Label6", 2910, 915, about_partner_notice_rest);
    Label4 = label_at(this, "Label4", 1830, 1245, about_rights);
    Label5 = label_at(this, "Label5", 1830, 1590, about_partner_address);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->installEventFilter(this);
    Image3 = badge(tw(480), QColor(0x15, 0x65, 0xC0), "T");
    open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

void AboutWindow::apply_edition(bool partner) {
    if (partner) return;
    Image1->setPixmap(Image3.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Label1->setText(about_product);
    Label3->setText(about_notice);
    Label6->hide();
    Image2->hide();
    Label5->setText(about_address);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5}) {
        l->move(l->x() - tw(75), l->y());
        fit_to_text(l);
    }
}

void AboutWindow::change_my_language() {
    // The address has a font of its own, underlined.
    QFont address("Tahoma", cur_lang == 0 ? 11 : 9);
    address.setUnderline(true);
    Label5->setFont(address);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6}) fit_to_text(l);
    // The notice, its small picture and the rest of it stay on one line whatever the font.
    Image2->move(Label3->x() + Label3->width() + tw(10), Label3->y() - tw(10));
    Label6->move(Image2->x() + Image2->width() + tw(30), Label6->y());
    // A line longer than the window in the language's font widens the window rather than being
    // cut at its edge.
    int right = tw(window_width);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6})
        if (!l->isHidden()) right = std::max(right, l->geometry().right() + 1 + tw(right_margin));
    if (width() != right) {
        setFixedSize(right, tw(window_height));
        frame_follows_window(this);
    }
}

void AboutWindow::Label5_Click() {
    // Only a web address: the label's text never opens a file or starts a program.
    if (opens_as_web_address(Label5->text())) open_url(QUrl(Label5->text().trimmed()));
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease) Label5_Click();
    return InfoWindow::eventFilter(watched, event);
}

}  // namespace tavro

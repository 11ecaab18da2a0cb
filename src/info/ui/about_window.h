#pragma once
// About: product name, version, the notice of rights and the web address. As defined it carries
// the partner edition's texts and logo; the standard edition's step puts the maker's in their
// place and hides the partner line. The labels carry no LangTag (the same in both languages);
// the language step only lays the notice line out again in the new font and gives the address
// its own font. A click on the address opens it when it is an http or https address.
// A close by the user hides the window. User-interface thread only.
#include <QPixmap>
#include <functional>

#include "info/ui/info_window.h"

class QLabel;
class QUrl;

namespace tavro {

class AboutWindow : public InfoWindow {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);

    void apply_edition(bool partner) override;
    void change_my_language() override;
    // The click on the web address.
    void Label5_Click();
    // Opens a web address with the system's browser; tests put their own here.
    std::function<void(const QUrl&)> open_url;

    QLabel* Image1;  // the logo
    QLabel* Label1;  // product name
    QLabel* Label2;  // version
    QLabel* Label3;  // notice of rights (its first word in the partner edition)
    QLabel* Image2;  // small picture inside the partner's notice
    QLabel* Label6;  // the rest of the partner's notice
    QLabel* Label4;  // the rights sentence
    QLabel* Label5;  // web address
    QPixmap Image3;  // the maker's logo, never shown itself

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavro

#pragma once
// More Motors: a top-level window with a line pointing to the maker's web site (its LangTag) and
// the motor list, the whole of sys/motorcode.ini as plain text, read once when the window is made,
// in a fixed-pitch face so that its columns line up. The window is as wide as the list's longest
// line needs in that face, and as tall as its lines, as far as the screen allows.
// A missing file leaves the list empty, without a message. A close by the user hides it.
// User-interface thread only.
#include "info/ui/info_window.h"

class QLabel;
class QPlainTextEdit;

namespace tavro {

class MotorcodesWindow : public InfoWindow {
    Q_OBJECT
  public:
    explicit MotorcodesWindow(const QString& sys_folder, QWidget* parent = nullptr);
    // The list keeps a fixed-pitch face in the size of the language's font; the window takes the
    // width its lines need in it.
    void change_my_language() override;

    QLabel* Label1;
    QPlainTextEdit* RichTextBox1;

  private:
    int width_for_lines() const;
    int widest_on_screen() const;
    // As tall as the lines, with a scroll bar along the foot where they are cut across.
    int height_for_lines(bool cut_across) const;
    int tallest_on_screen() const;
    void lay_out(QSize size);
};

}  // namespace tavro

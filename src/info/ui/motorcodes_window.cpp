#include "info/ui/motorcodes_window.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>

#include "info/info_texts.h"

namespace tavro {

MotorcodesWindow::MotorcodesWindow(const QString& sys_folder, QWidget* parent)
    : InfoWindow("Motorcodes", parent) {
    setFixedSize(tw(7575), tw(6810));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(0, 0, tw(7575), tw(375));
    set_tag(Label1, QString::fromUtf8("最新的电机信息请访问 tavro.example/"
                                      "For newer motor information visit tavro.example"));
    RichTextBox1 = new QPlainTextEdit(this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setGeometry(0, tw(360), tw(7575), tw(6375));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichTextBox1->setPlainText(read_motor_list(sys_folder));
}

void MotorcodesWindow::change_my_language() {
    // The file's columns are lined up with blanks: every character as wide as every other.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    RichTextBox1->setFont(fixed);
}

}  // namespace tavro

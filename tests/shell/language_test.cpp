// The language switch over every window: the walker's rules on tagged controls, its independent
// steps, the settings entry, the menus, the page name columns and the sizes that follow the
// language.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <array>
#include <map>
#include <stdexcept>

#include "drawn_face.h"
#include "link/ui/form1_window.h"
#include "pages/page_grid.h"
#include "pages/page_window_size.h"
#include "pages/ui/param_page_window.h"
#include "platform/ini_file.h"
#include "platform/lang_tag_ui.h"
#include "platform/twips.h"
#include "scope/scope_model.h"
#include "setup/ui/digital_io_window.h"
#include "shell/all_forms.h"
#include "shell/language_walker.h"
#include "shell/workspace_table.h"
#include "shell_fixture.h"

using namespace tavro;
using tavro::testing::drawn_face;
using tavro::testing::ShellFixture;

namespace {

// A window with a few tagged controls; its own step can be made to fail.
class TaggedWindow : public QWidget, public WorkspaceWindow {
  public:
    explicit TaggedWindow(bool fails = false) : fails_(fails) {
        link = new QPushButton(QString::fromUtf8("关闭"), this);
        set_tag(link, QString::fromUtf8("打开/OPEN|关闭/CLOSE"));
        sto = new QLabel("STO1", this);
        set_tag(sto, "STO1");
        plain = new QLabel("as designed", this);
    }
    QWidget* widget() override { return this; }
    std::uint8_t meindex() const override { return 0; }
    void set_meindex(std::uint8_t) override {}
    bool must_fresh() const override { return false; }
    void set_must_fresh(bool) override {}
    QString lang_tag() const override { return tag; }
    void set_lang_tag(const QString& t) override { tag = t; }
    void change_my_language() override {
        if (fails_) throw std::runtime_error("not built");
        own_steps++;
    }
    QString tag;
    QPushButton* link;
    QLabel* sto;
    QLabel* plain;
    int own_steps = 0;

  private:
    bool fails_;
};

struct Walker : ::testing::Test {
    std::vector<WindowRow> table;
    TaggedWindow a, b{true}, c;
    AllForms forms;

    void SetUp() override {
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            table.push_back({names[i], i, -1, "", "", FrameKind::child, FontClass::main,
                             Placement::keep, PollEffect::none, false, false, nullptr, {}});
        table[2].font = FontClass::compact;
        a.tag = QString::fromUtf8("甲窗/Window A");
        b.tag = QString::fromUtf8("乙窗/Window B");
        c.tag = "EASY Setup Wizard";
        c.setWindowTitle("EASY Setup Wizard");
        TaggedWindow* windows[] = {&a, &b, &c};
        forms.plan(
            table,
            [windows](const WindowRow& r) -> FormRef {
                TaggedWindow* w = windows[r.meindex];
                return {{}, nullptr, w, w, nullptr};
            },
            nullptr);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(forms[i].made()) << i;
    }
};

TEST_F(Walker, CaptionsFollowTheTagsAndAFailingStepDoesNotEndTheWalk) {
    const QStringList failed = change_all_language(forms, 1);
    EXPECT_EQ(failed, QStringList{"B: own step"});
    EXPECT_EQ(a.windowTitle(), "Window A");
    EXPECT_EQ(b.windowTitle(), "Window B");
    EXPECT_EQ(c.windowTitle(), "EASY Setup Wizard");
    // The windows after the failing one had their own steps.
    EXPECT_EQ(a.own_steps, 1);
    EXPECT_EQ(c.own_steps, 1);
    // Two-state button keeps its state; a Tag without "/" leaves the English caption alone; an
    // untagged control is not touched.
    EXPECT_EQ(a.link->text(), "CLOSE");
    EXPECT_EQ(a.sto->text(), "STO1");
    EXPECT_EQ(a.plain->text(), "as designed");
    EXPECT_EQ(c.font().family(), language_fonts(1).compact.family());
    EXPECT_DOUBLE_EQ(c.font().pointSizeF(), 8.5);
    EXPECT_DOUBLE_EQ(a.font().pointSizeF(), 9);

    change_all_language(forms, 0);
    EXPECT_EQ(a.windowTitle(), QString::fromUtf8("甲窗"));
    EXPECT_EQ(a.link->text(), QString::fromUtf8("关闭"));
    change_all_language(forms, 1);
    EXPECT_EQ(a.sto->text(), "STO1");
    EXPECT_EQ(a.plain->text(), "as designed");
}

struct Switch : ShellFixture {
    QString ini() const {
        QFile f(dir.filePath("sys/sys.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Every data row of every page grid shows the name of `lang`.
    // Every window whose LangTag names both captions shows the language's one on its frame.
    void expect_captions(int lang) {
        for (const WindowRow& r : workspace_table()) {
            const QString tag = QString::fromUtf8(r.lang_tag).section(QLatin1Char('\\'), 0, 0);
            if (!tag.contains(QLatin1Char('/'))) continue;
            const FormRef* f = w->all_forms.at(r);
            ASSERT_NE(f, nullptr) << r.name;
            EXPECT_EQ(f->frame()->windowTitle(), tag.split(QLatin1Char('/'))[lang]) << r.name;
        }
    }
    void expect_names(std::uint8_t lang) {
        for (const auto& page : w->program().pages.pages.pages())
            for (int g = 0; g < page->grid_count(); ++g) {
                const PageGrid& grid = page->grid(g);
                for (int r = 1; r < grid.Rows(); ++r)
                    ASSERT_EQ(grid.TextMatrix(r, col_name),
                              grid.TextMatrix(r, lang == 0 ? col_name_cn : col_name_en))
                        << page->Name().toStdString() << " row " << r;
            }
    }
    // Each PDO window, once shown, shows every row of each of its tabs without scrolling.
    void expect_pdo_rows_shown() {
        for (const char* name : {"TPDOSet", "RPDOSet"}) {
            ParamPageWindow* page = w->page_window(name);
            page->parentWidget()->show();
            for (int tab = 0; tab < page->SSTab1->count(); ++tab) {
                page->SSTab1->setCurrentIndex(tab);
                QApplication::processEvents();
                QTableWidget* t = page->MSHFlexGrid1();
                EXPECT_GE(t->viewport()->height(), t->verticalHeader()->length())
                    << name << " tab " << tab;
            }
            page->SSTab1->setCurrentIndex(0);
            page->parentWidget()->hide();
        }
    }
};

TEST_F(Switch, TheChoiceIsWrittenOnlyWhenItChanges) {
    locale_2052 = true;
    ASSERT_TRUE(start());
    ASSERT_EQ(cur_lang, 0);
    EXPECT_TRUE(ini().isEmpty());  // the start-up writes nothing
    w->switch_to_english();
    EXPECT_EQ(get_private_profile_string("sys", "lang", "", 5, dir.filePath("sys/sys.ini")), "1");
    write_ini("[sys]\r\nlang=1\r\n; untouched\r\n");
    w->switch_to_english();
    EXPECT_TRUE(ini().contains("; untouched"));
    EXPECT_EQ(w->menu("English")->text(), "*English");
    EXPECT_EQ(w->menu("chinese")->text(), QString::fromUtf8("中文"));
    EXPECT_EQ(w->menu("deling")->text(), "Delete");
    w->switch_to_chinese();
    EXPECT_EQ(get_private_profile_string("sys", "lang", "", 5, dir.filePath("sys/sys.ini")), "0");
    EXPECT_EQ(w->menu("chinese")->text(), QString::fromUtf8("*中文"));
}

TEST_F(Switch, NamesCaptionsAndLanguageSizesFollowOnEveryWindow) {
    locale_2052 = true;
    ASSERT_TRUE(start());
    expect_names(0);
    expect_pdo_rows_shown();
    expect_captions(0);
    EXPECT_EQ(w->all_forms.find("About")->sub->windowTitle(), QString::fromUtf8("关于"));
    w->switch_to_english();
    expect_names(1);
    expect_captions(1);
    expect_pdo_rows_shown();
    EXPECT_EQ(w->all_forms.find("About")->sub->windowTitle(), "About");
    EXPECT_EQ(w->all_forms.find("modbus")->window->windowTitle(), "ModBus List");
    EXPECT_EQ(w->all_forms.find("EASY1")->sub->windowTitle(), "EASY Setup Wizard");
    // The link button keeps its state through the switch.
    EXPECT_EQ(w->Form1->findChild<QPushButton*>("Command1")->text(), "OPEN");
}

TEST_F(Switch, PartnerEditionSaysController) {
    QFile::copy(dir.filePath("tavro.dat"), dir.filePath("Servo.dat"));
    ASSERT_TRUE(start());
    w->switch_to_english();
    EXPECT_EQ(w->menu("DirverSettings")->text(), "Co&ntroller");
    EXPECT_EQ(w->menu("import_export")->text(), "R/W Controller Configuration");
    EXPECT_EQ(w->tool("importx")->toolTip(), "Write Settings to Controller");
    EXPECT_EQ(w->all_forms.find("Driver_Property")->sub->windowTitle(), "Controller Property");
    w->switch_to_chinese();
    EXPECT_EQ(w->menu("DirverSettings")->text(), QString::fromUtf8("驱动器&D"));
}

// The windows take the faces the layouts were drawn with (Wine's Tahoma, AR PL UMing for 宋体,
// both installed with the program), in the sizes of each font class, in both languages.
TEST_F(Switch, WindowsTakeTheFacesTheirLayoutsWereDrawnWith) {
    ASSERT_TRUE(start());
    struct Case {
        std::uint8_t lang;
        const char* window;
        const char* family;
        double points;
    };
    const Case cases[] = {
        {1, "Form1", "Tahoma", 9},   {1, "Scope", "Tahoma", 8.5},
        {0, "Form1", "AR PL UMing CN", 11}, {0, "Scope", "AR PL UMing CN", 9},
    };
    for (const Case& c : cases) {
        c.lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        const QWidget* window = w->all_forms.find(c.window)->window;
        const QFontInfo face(window->font());
        EXPECT_EQ(face.family(), c.family) << c.window << " lang " << int(c.lang);
        EXPECT_DOUBLE_EQ(window->font().pointSizeF(), c.points) << c.window << " lang " << int(c.lang);
        // The controls take the window's font.
        for (const QLabel* l : window->findChildren<QLabel*>()) {
            if (!l->font().underline() && !l->font().bold()) {
                EXPECT_EQ(QFontInfo(l->font()).family(), c.family) << l->objectName().toStdString();
            }
        }
    }
    EXPECT_TRUE(chinese_font_present());
}

// Chinese characters in an English window (a name, a file's text) look as they do in the Chinese
// windows: the Latin face hands them to the same Song face, not to whichever CJK face the system
// lists first (with fonts-noto-cjk that is Noto's Japanese cut, whose forms differ).
TEST_F(Switch, ChineseCharactersInEnglishWindowsAreDrawnInTheChineseWindowsFace) {
    ASSERT_TRUE(start());
    const QString chinese = QString::fromUtf8("通信设置示波器");
    auto face_in = [&](const char* window) {
        return drawn_face(chinese, w->all_forms.find(window)->window->font());
    };
    w->switch_to_chinese();
    const QString song = face_in("Form1");
    EXPECT_EQ(face_in("Scope"), song);
    w->switch_to_english();
    for (const char* window : {"Form1", "Scope"})
        EXPECT_EQ(face_in(window).toStdString(), song.toStdString()) << window;
}

// In Chinese the standard buttons speak Qt's own Chinese; back in English they read English again.
TEST_F(Switch, StandardButtonsFollowTheLanguageFromQtsTranslations) {
    ASSERT_TRUE(start());
    struct Case {
        std::uint8_t lang;
        const char* ok;
        const char* cancel;
        const char* yes;
    };
    const Case cases[] = {{0, "确定", "取消", "是"}, {1, "OK", "Cancel", "&Yes"},
                          {0, "确定", "取消", "是"}};
    for (const Case& c : cases) {
        c.lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8(c.ok)) << int(c.lang);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QString::fromUtf8(c.yes)))
            << box.button(QMessageBox::Yes)->text().toStdString();
    }
}

// A face the system lacks falls back to a substitute; asking for it neither fails nor crashes.
TEST(InterfaceFonts, AMissingFaceFallsBackToASubstitute) {
    use_interface_fonts();
    use_interface_fonts();
    const QFont missing("No Such Face Anywhere", 9);
    EXPECT_FALSE(QFontInfo(missing).family().isEmpty());
    QFont::insertSubstitution("No Such Face Anywhere Either", "DejaVu Sans");
    EXPECT_EQ(QFontInfo(QFont("No Such Face Anywhere Either", 9)).family(), "DejaVu Sans");
}

}  // namespace

// Every control is drawn after a switch in the face it has when its window is made in that
// language: its window's, or a face of its own the same in both languages (a fixed-pitch list, an
// address in Tahoma). A control must not keep the face of the language before, and a heading or
// a control with a style of its own, to which the toolkit gives a class font of the desktop's
// that does not follow the window's, takes its owner's face and size. The switches are made with
// the scope's read-outs at their longest (they shrink to fit the cursor frame) and with a Digital
// IO picker open (its row's ">>" coloured), then closed.
TEST_F(Switch, EveryControlTakesTheFaceOfItsWindowAfterAnySwitch) {
    const auto face = [](const QWidget* w) {
        const QFontInfo info(w->font());
        return info.family() + " " + QString::number(info.pixelSize()) + " px";
    };
    QString report;
    // The face of each control shown, by window, place among the window's controls and name.
    using Faces = std::map<QString, QString>;
    const auto faces_of = [&](const FormRef& f, const char* phase) {
        Faces faces;
        const QList<QWidget*> controls = f.window->findChildren<QWidget*>();
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QWidget* c = controls[i];
            if (!c->isVisibleTo(f.window)) continue;
            const QString name = QString("%1/%2 %3 (%4)")
                                     .arg(f.name)
                                     .arg(i)
                                     .arg(c->objectName(), c->metaObject()->className());
            faces[name] = QFontInfo(c->font()).family();
            const QWidget* owner = c->parentWidget();
            if ((qobject_cast<const QHeaderView*>(c) || c->testAttribute(Qt::WA_StyleSheet)) &&
                face(c) != face(owner))
                report +=
                    QString("\n  %1 %2: %3, its %4 %5")
                        .arg(name, phase, face(c), owner->metaObject()->className(), face(owner));
        }
        return faces;
    };
    const auto all_faces = [&](const char* phase) {
        Faces faces;
        for (const FormRef& f : w->all_forms) {
            w->show_window(f, f.row->placement);
            QApplication::processEvents();
            faces.merge(faces_of(f, phase));
            f.frame()->hide();
        }
        return faces;
    };
    const auto compare = [&](const Faces& made, const Faces& now, const std::string& phase) {
        for (const auto& [name, family] : now) {
            const auto it = made.find(name);
            if (it != made.end() && it->second != family)
                report += QString("\n  %1 %2: %3, made in this language %4")
                              .arg(name, QString::fromStdString(phase), family, it->second);
        }
    };
    const auto longest_readouts = [&] {
        ASSERT_TRUE(w->all_forms.find("Scope")->made());  // made when first asked for
        ScopeCursors& c = w->program().scope.model.cursors;
        c.y1_text = "-2147483648";
        c.y2_text = "2147483647";
        c.dy_text = "-4294967295.000";
        c.y_unit_text = "inc";
        c.changed();
    };
    std::array<Faces, 2> made;  // by language
    for (const std::uint8_t lang : {std::uint8_t{1}, std::uint8_t{0}}) {
        locale_2052 = lang == 0;
        ASSERT_TRUE(start());
        ASSERT_EQ(cur_lang, lang);
        longest_readouts();
        made[lang] = all_faces(lang == 0 ? "made in Chinese" : "made in English");
    }
    // The program started last, in Chinese, switches.
    const FormRef& dio = *w->all_forms.find("DigitalIO");
    auto* dio_window = qobject_cast<DigitalIOWindow*>(dio.window);
    ASSERT_TRUE(dio_window);
    QPushButton* more = dio_window->rows[0].Command1;  // DIN1's ">>"
    for (const std::uint8_t lang : {std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{1}}) {
        const std::string phase =
            std::string("after a switch to ") + (lang == 0 ? "Chinese" : "English");
        w->show_window(dio, dio.row->placement);
        more->click();
        QApplication::processEvents();
        ASSERT_EQ(dio_window->open_io_row(), 0);
        lang == 0 ? w->switch_to_chinese() : w->switch_to_english();
        QApplication::processEvents();
        compare(made[lang], faces_of(dio, (phase + ", a picker open").c_str()),
                phase + ", a picker open");
        more->click();
        QApplication::processEvents();
        ASSERT_EQ(dio_window->open_io_row(), -1);
        dio.frame()->hide();
        compare(made[lang], all_faces(phase.c_str()), phase);
    }
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

#include "pages/page_set.h"

#include <QDir>

#include "pages/grid_forms.h"
#include "pages/page_key_file.h"

namespace tavro {
namespace {

QStringList numbered(const QString& stem) {
    QStringList files;
    for (int i = 1; i <= 8; ++i) files << stem + QString::number(i) + QStringLiteral(".ini");
    return files;
}

PageInfo plain(const char* name, const char* cn, const char* en, const char* file, int slot,
               int meindex, const char* menu) {
    const QString tag = QString::fromUtf8(cn) + u'/' + QString::fromUtf8(en);
    return {QString::fromUtf8(name),   tag,  QString::fromUtf8(en),
            {QString::fromUtf8(file)}, slot, meindex,
            QString::fromUtf8(menu),   true};
}

PageInfo untagged(const char* name, const char* caption, QStringList files, int slot, int meindex,
                  const char* menu, bool own_window = true) {
    return {QString::fromUtf8(name), QString(), QString::fromUtf8(caption),
            std::move(files),        slot,      meindex,
            QString::fromUtf8(menu), own_window};
}

}  // namespace

const std::vector<PageInfo>& page_catalog() {
    static const std::vector<PageInfo> catalog = [] {
        std::vector<PageInfo> c;
        c.push_back(plain("AN_SPEED", "模拟速度模式", "Analog Speed Mode", "AnalogVelocityMode.ini",
                          0, 0, "ANSPD"));
        c.push_back(plain("AN_Torque", "模拟力矩模式", "Analog Torque Mode", "AnalogTorqueMode.ini",
                          1, 1, "ANTorque"));
        c.push_back(
            plain("Auto_Reverse", "自动翻转", "Auto Reverse", "AutoReverse.ini", 2, 2, "reverse"));
        c.push_back(
            plain("AutoTuning", "自整定", "AutoTuning", "AutoTuning.ini", 3, 3, "autotune"));
        c.push_back(plain("Basic", "基本操作", "Basic Operation", "BasicOperate.ini", 4, 4,
                          "Basic_Operation"));
        c.push_back(plain("CLoop", "电流环", "Current Loop", "CurrentLoop.ini", 5, 5, "CurLoop"));
        c.push_back(plain("Driver_CFG", "驱动器配置", "Driver Configration", "DriverConfig.ini", 6,
                          9, "Driver_Configrations"));
        c.push_back(plain("Driver_Property", "驱动器属性", "Driver Property", "DriverProperty.ini",
                          7, 10, "driver_propertyx"));
        c.push_back(
            untagged("F000", "Control Command Setting(F000)", {"F000.ini"}, 8, 11, "F000x"));
        c.push_back(plain("F002", "控制命令相关设置(F002)", "Control Loop Setting(F002)",
                          "F002.ini", 9, 12, "F002x"));
        c.push_back(plain("F003", "IO与工作模式设置(F003)", "DI DO & Operation Mode Setting(F003)",
                          "F003.ini", 10, 13, "F003x"));
        c.push_back(
            plain("F004", "电机设置(F004)", "Motor Setting(F004)", "F004.ini", 11, 14, "F004x"));
        c.push_back(plain("F005", "控制器设置(F005)", "Controller Setting(F005)", "F005.ini", 12,
                          15, "F005x"));
        c.push_back(
            plain("Homing", "原点模式设置", "Homing Mode", "HomingMode.ini", 13, 17, "Homingx"));
        c.push_back(plain("Motor", "电机配置", "Motor Settings", "MotorConfig.ini", 14, 19,
                          "Motor_Config"));
        c.push_back(plain("PD_MODE", "脉冲模式", "Pulse Mode", "PulseMode.ini", 15, 21, "PDMode"));
        c.push_back(
            plain("PLoop", "位置环", "Position Loop", "PositionLoop.ini", 16, 22, "PosLoop"));
        c.push_back(plain("Pos_Table", "DIN位置模式", "DIN Position Mode", "MultiPositionMode.ini",
                          17, 23, "Ptable"));
        c.push_back(plain("Speed_Table", "DIN速度模式", "DIN Velocity Mode",
                          "MultiVelocityMode.ini", 18, 24, "Vtable"));
        c.push_back(
            plain("VLoop", "速度环", "Velocity Loop", "VelocityLoop.ini", 19, 25, "SPDLoop"));
        PageInfo history = plain("ErrorHistory", "历史故障", "Error History", "ErrorHistory.ini",
                                 22, 31, "ErrHistory1");
        history.own_window = false;
        c.push_back(history);
        c.push_back(untagged("TPDOSet", "TPDOSet", numbered("TPDO"), 24, 32, "TPDOx"));
        c.push_back(untagged("RPDOSet", "RPDOSet", numbered("RPDO"), 25, 33, "RPDOx"));
        c.push_back(untagged("ZELNset", "ZELN Settings", {"PdoOther.ini"}, 26, 34, "Zeln_Other"));
        c.push_back(untagged("Download", "Download", {"download.ini"}, 28, 7, "", false));
        return c;
    }();
    return catalog;
}

const QStringList& page_key_file_order() {
    static const QStringList order = [] {
        QStringList o{"BasicOperate.ini",
                      "PositionLoop.ini",
                      "VelocityLoop.ini",
                      "AnalogTorqueMode.ini",
                      "AnalogVelocityMode.ini",
                      "AutoReverse.ini",
                      "AutoTuning.ini",
                      "CurrentLoop.ini",
                      "DriverConfig.ini",
                      "DriverProperty.ini",
                      "F000.ini",
                      "F002.ini",
                      "F003.ini",
                      "F004.ini",
                      "F005.ini",
                      "HomingMode.ini",
                      "MotorConfig.ini",
                      "MultiPositionMode.ini",
                      "MultiVelocityMode.ini",
                      "PulseMode.ini",
                      "ErrorHistory.ini"};
        o << numbered("TPDO") << numbered("RPDO") << "PdoOther.ini"
          << "download.ini";
        return o;
    }();
    return order;
}

PageSet::PageSet() {
    for (const PageInfo& s : page_catalog()) {
        auto p = std::make_unique<ParamPage>(s.name, s.tag, s.design_caption,
                                             static_cast<int>(s.key_files.size()));
        p->meindex = static_cast<std::uint8_t>(s.meindex);
        pages_.push_back(std::move(p));
    }
}

ParamPage* PageSet::page(const QString& name) const {
    for (const auto& p : pages_)
        if (p->Name() == name) return p.get();
    return nullptr;
}

const PageInfo* PageSet::info(const QString& name) const {
    for (const PageInfo& s : page_catalog())
        if (s.name == name) return &s;
    return nullptr;
}

bool PageSet::load_page_grids(const QString& sys_folder, const Dictionary& dict) {
    const QDir dir(sys_folder);
    for (const QString& file : page_key_file_order()) {
        for (std::size_t i = 0; i < page_catalog().size(); ++i) {
            const int g = static_cast<int>(page_catalog()[i].key_files.indexOf(file));
            if (g < 0) continue;
            if (!load_page_grid(dir.filePath(file), pages_[i]->grid(g), dict)) return false;
        }
    }
    return true;
}

void PageSet::register_in(GridForms& forms) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        forms.set(page_catalog()[i].slot, pages_[i].get());
}

}  // namespace tavro

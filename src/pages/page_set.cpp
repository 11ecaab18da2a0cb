/*
 * Holds one ParamPage per catalogue entry, created in catalogue order so that pages_[i] always
 * belongs to page_catalog()[i]; that shared index is how load_page_grids finds the grid each key
 * file fills. The catalogue and the read order are built once and then shared by every caller.
 * Loading walks the read order and hands each key file to the one grid it belongs to.
 */
#include "pages/page_set.h"

#include <QDir>

#include "pages/page_key_file.h"

namespace tavro {
namespace {

// Eight tab files for one stem, e.g. "TPDO" gives TPDO1.ini to TPDO8.ini; a page's grid g is
// filled from its file g.
QStringList numbered(const QString& stem) {
    QStringList files;
    for (int i = 1; i <= 8; ++i) files << stem + QString::number(i) + QStringLiteral(".ini");
    return files;
}

// own_window defaults to true; only ErrorHistory and Download pass false.
PageInfo page(const char* name, const char* caption, QStringList files, bool own_window = true) {
    return {QString::fromUtf8(name), QString::fromUtf8(caption), std::move(files), own_window};
}

}  // namespace

const std::vector<PageInfo>& page_catalog() {
    // Function-local static: the list is built on the first call and the same object is returned
    // afterwards.
    static const std::vector<PageInfo> catalog = [] {
        std::vector<PageInfo> c;
        c.push_back(page("AN_SPEED", "Analog Speed Mode", {"AnalogVelocityMode.ini"}));
        c.push_back(page("AN_Torque", "Analog Torque Mode", {"AnalogTorqueMode.ini"}));
        c.push_back(page("Auto_Reverse", "Auto Reverse", {"AutoReverse.ini"}));
        c.push_back(page("AutoTuning", "AutoTuning", {"AutoTuning.ini"}));
        c.push_back(page("Basic", "Basic Operation", {"BasicOperate.ini"}));
        c.push_back(page("CLoop", "Current Loop", {"CurrentLoop.ini"}));
        c.push_back(page("Driver_CFG", "Driver Configration", {"DriverConfig.ini"}));
        c.push_back(page("Driver_Property", "Driver Property", {"DriverProperty.ini"}));
        c.push_back(page("F000", "Control Command Setting(F000)", {"F000.ini"}));
        c.push_back(page("F002", "Control Loop Setting(F002)", {"F002.ini"}));
        c.push_back(page("F003", "DI DO & Operation Mode Setting(F003)", {"F003.ini"}));
        c.push_back(page("F004", "Motor Setting(F004)", {"F004.ini"}));
        c.push_back(page("F005", "Controller Setting(F005)", {"F005.ini"}));
        c.push_back(page("Homing", "Homing Mode", {"HomingMode.ini"}));
        c.push_back(page("Motor", "Motor Settings", {"MotorConfig.ini"}));
        c.push_back(page("PD_MODE", "Pulse Mode", {"PulseMode.ini"}));
        c.push_back(page("PLoop", "Position Loop", {"PositionLoop.ini"}));
        c.push_back(page("Pos_Table", "DIN Position Mode", {"MultiPositionMode.ini"}));
        c.push_back(page("Speed_Table", "DIN Velocity Mode", {"MultiVelocityMode.ini"}));
        c.push_back(page("VLoop", "Velocity Loop", {"VelocityLoop.ini"}));
        c.push_back(page("ErrorHistory", "Error History", {"ErrorHistory.ini"}, false));
        c.push_back(page("TPDOSet", "TPDOSet", numbered("TPDO")));
        c.push_back(page("RPDOSet", "RPDOSet", numbered("RPDO")));
        c.push_back(page("ZELNset", "ZELN Settings", {"PdoOther.ini"}));
        c.push_back(page("Download", "Download", {"download.ini"}, false));
        return c;
    }();
    return catalog;
}

const QStringList& page_key_file_order() {
    static const QStringList order = [] {
        // The twenty single-grid pages and ErrorHistory, in the start-up's order rather than the
        // catalogue's; together with the TPDO, RPDO, PdoOther and download files below it names
        // each of the catalogue's 39 key files exactly once, so each grid is loaded once.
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
        // The last argument is the page's grid count: eight for TPDOSet and RPDOSet, one for every
        // other page.
        pages_.push_back(std::make_unique<ParamPage>(s.name, QString(), s.design_caption,
                                                     static_cast<int>(s.key_files.size())));
    }
}

// Linear search; the first page whose Name() matches is returned, nullptr when none does.
ParamPage* PageSet::page(const QString& name) const {
    for (const auto& p : pages_)
        if (p->Name() == name) return p.get();
    return nullptr;
}

bool PageSet::load_page_grids(const QString& sys_folder, const Dictionary& dict) {
    const QDir dir(sys_folder);
    for (const QString& file : page_key_file_order()) {
        for (std::size_t i = 0; i < page_catalog().size(); ++i) {
            // The file's position in that page's own list is the grid it fills, e.g. "RPDO3.ini"
            // gives grid 2 of RPDOSet; -1 on every page that does not use the file.
            const int g = static_cast<int>(page_catalog()[i].key_files.indexOf(file));
            if (g < 0) continue;
            // The first failed load ends the walk: grids read before it keep their rows, and files
            // later in the order are not read.
            if (!load_page_grid(dir.filePath(file), pages_[i]->grid(g), dict)) return false;
        }
    }
    return true;
}

}  // namespace tavro

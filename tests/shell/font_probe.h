#pragma once
// Runs a probe program of the tests under fonts of the test's choosing: fontconfig reads its
// configuration once per process, so a test that asks "what if the system had these fonts"
// asks another process.
#include <QFile>
#include <QProcess>
#include <QString>

namespace tavro::testing {

// Writes a fontconfig file holding `body` (elements of <fontconfig>).
inline bool write_fonts_conf(const QString& path, const QString& body) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                           "<fontconfig>%1</fontconfig>\n")
                .arg(body)
                .toUtf8());
    return true;
}

// The machine's own fontconfig file, as this process reads it.
inline QString own_fonts_conf() {
    return qEnvironmentVariable("FONTCONFIG_FILE", QStringLiteral("/etc/fonts/fonts.conf"));
}

// What `probe` prints offscreen with the fonts of `fonts_conf`, or why it printed nothing.
inline QString run_with_fonts(const QString& probe, const QString& fonts_conf) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", fonts_conf);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(probe, {});
    if (!p.waitForFinished(60000)) return "no answer";
    if (p.exitCode() != 0) return "failed: " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace tavro::testing

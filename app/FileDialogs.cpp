#include "app/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "res/StringTable.h"

// "Name|pattern|Name|pattern||" -> Qt's "Name (pattern)" list.
QStringList ConfigFileFilters() {
    QStringList parts = QString::fromStdString(res::LoadString(58416)).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt takes the patterns from the parentheses of the name, so the
        // name's own "(*.*)" must change with the pattern.
        QString name = parts[i].section('(', 0, 0).trimmed();
        QString pattern = parts[i + 1] == "*.*" ? QString("*") : parts[i + 1];
        filters << name + " (" + pattern + ")";
    }
    return filters;
}

namespace {

QFileDialog::Options Options() { return {}; }

}  // namespace

std::string CQtFileDialogs::AskOpenPath() {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QDir::currentPath());
    dialog.setNameFilters(ConfigFileFilters());
    dialog.setDefaultSuffix("CFG");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOptions(Options());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

std::string CQtFileDialogs::AskSavePath() {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QDir::currentPath());
    dialog.setNameFilters(ConfigFileFilters());
    dialog.setDefaultSuffix("cfg");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(Options());  // asks before overwriting
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

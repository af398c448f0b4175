#include "app/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include "res/StringTable.h"

namespace {

// "Name|pattern|Name|pattern||" -> Qt's "Name (pattern);;Name (pattern)".
QStringList Filters() {
    QStringList parts = QString::fromStdString(res::LoadString(58416)).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        filters << (name.contains('(') ? name : name + " (" + parts[i + 1] + ")");
    }
    return filters;
}

QFileDialog::Options Options() { return {}; }

}  // namespace

std::string CQtFileDialogs::AskOpenPath() {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QDir::currentPath());
    dialog.setNameFilters(Filters());
    dialog.setDefaultSuffix("CFG");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOptions(Options());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

std::string CQtFileDialogs::AskSavePath() {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QDir::currentPath());
    dialog.setNameFilters(Filters());
    dialog.setDefaultSuffix("cfg");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(Options());  // asks before overwriting
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

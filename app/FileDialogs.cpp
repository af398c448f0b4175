#include "app/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include "framelink/TransferActions.h"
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

enum class Ask { Open, Save, Delete };

// On the heap under its owner: a dialog on the stack would be deleted twice
// when its owner goes away while it is open.
std::string AskPath(QWidget* owner, Ask ask) {
    const QString title = ask == Ask::Delete ? QString::fromStdString(res::LoadString(IDS_DELETE_FILE_TITLE)) : QString();
    QPointer<QFileDialog> dialog = new QFileDialog(owner, title, QDir::currentPath());
    dialog->setNameFilters(ConfigFileFilters());
    dialog->setDefaultSuffix(ask == Ask::Save ? "cfg" : "CFG");
    if (ask != Ask::Save) dialog->setFileMode(QFileDialog::ExistingFile);
    // Saving asks before overwriting (no option turns that off).
    dialog->setAcceptMode(ask == Ask::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return {};
    std::string path;
    if (accepted && !dialog->selectedFiles().isEmpty()) path = dialog->selectedFiles().first().toStdString();
    delete dialog;
    return path;
}

}  // namespace

std::string CQtFileDialogs::AskOpenPath(QWidget* owner) { return AskPath(owner, Ask::Open); }

std::string CQtFileDialogs::AskSavePath(QWidget* owner) { return AskPath(owner, Ask::Save); }

std::string CQtFileDialogs::AskDeletePath(QWidget* owner) { return AskPath(owner, Ask::Delete); }

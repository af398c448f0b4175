/*
 * Edits one column width and hands it to the key strip list while the dialog stays open. Typing
 * raises the changed flag and enables Apply; a valid Apply lowers both again, and Close asks for
 * confirmation while the flag is up.
 */
#include "configure/ColumnWidthDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "configure/KeyStripListDlg.h"
#include "controls/ControlId.h"
#include "platform/MessageBox.h"

CColumnWidthDlg::CColumnWidthDlg(CKeyStripListDlg* list, QWidget* parent)
    : QDialog(parent ? parent : list), m_pList(list) {
    setWindowTitle("Resize Columns");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Column Width:", this));
    m_pEdit = new QLineEdit(this);
    SetControlId(m_pEdit, 1377);
    row->addWidget(m_pEdit);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    m_pApply = new QPushButton("&Apply", this);
    m_pClose = new QPushButton("&Close", this);
    SetControlId(m_pApply, 1);
    SetControlId(m_pClose, 2);
    m_pApply->setDefault(true);
    m_pApply->setEnabled(false);
    buttons->addWidget(m_pApply);
    buttons->addWidget(m_pClose);
    layout->addLayout(buttons);
    connect(m_pApply, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pEdit, &QLineEdit::textChanged, this, [this] {
        if (m_bLoading) return;
        m_bChanged = true;
        m_pApply->setEnabled(true);
    });
}

void CColumnWidthDlg::SetWidth(int width) {
    m_nWidth = width;
    // setText emits textChanged before it returns, so the flag must be up around it; otherwise a
    // width set by the program would count as typed and Close would ask about it.
    m_bLoading = true;
    m_pEdit->setText(QString::number(width));
    m_bLoading = false;
}

void CColumnWidthDlg::accept() {
    bool ok = false;
    const int value = m_pEdit->text().trimmed().toInt(&ok);
    // Both limits are allowed: 20 and 200 pass, while 19, 201, an empty field and "3.5" bring up
    // the message and leave the text selected for retyping.
    if (!ok || value < kMinWidth || value > kMaxWidth) {
        platform::AppMessageBox("Please enter an integer between " + std::to_string(kMinWidth) + " and " +
                                    std::to_string(kMaxWidth) + ".",
                                platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    // The base accept() is not called, which is what keeps the dialog open for another width.
    m_nWidth = value;
    m_bChanged = false;
    m_pApply->setEnabled(false);
    if (m_pList) m_pList->SetColumnWidth(value);
}

void CColumnWidthDlg::reject() {
    // Any answer but Yes returns with the typed width and the changed flag intact.
    if (m_bChanged &&
        platform::AppMessageBox("Abandon Changes?", platform::BoxButtons::YesNo) != platform::IDYES)
        return;
    QDialog::reject();
}

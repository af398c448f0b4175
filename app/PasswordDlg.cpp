/*
 * Collects the start-up password and hands it back through EnteredText; nothing here checks it,
 * and OK accepts any text, even an empty one.
 */
#include "app/PasswordDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CPasswordDlg::CPasswordDlg(QWidget* parent) : QDialog(parent), m_pEdit(new QLineEdit(this)) {
    setWindowTitle("Password Entry");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter Program Password:", this));
    m_pEdit->setEchoMode(QLineEdit::Password);
    // textEdited fires for the user's edits only, so the setText below does not call this handler
    // again. setText moves the cursor to the end, hence the saved position.
    connect(m_pEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString upper = text.toUpper();
        if (upper != text) {
            int cursor = m_pEdit->cursorPosition();
            m_pEdit->setText(upper);
            m_pEdit->setCursorPosition(cursor);
        }
    });
    layout->addWidget(m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string CPasswordDlg::EnteredText() const { return m_pEdit->text().toStdString(); }

#pragma once
// "Password Entry": asks for the program password at start-up. Letters are
// turned into capitals as they are typed; the text is shown as bullets.
#include <QDialog>

class QLineEdit;

class CPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPasswordDlg(QWidget* parent = nullptr);
    std::string EnteredText() const;
    QLineEdit* Edit() const { return m_pEdit; }

private:
    QLineEdit* m_pEdit;
};

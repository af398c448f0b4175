#pragma once
// The modal "Resize Columns" dialog of the key strips: one width for every
// column of every strip, applied without closing.
#include <QDialog>

class CKeyStripListDlg;
class QLineEdit;
class QPushButton;

class CColumnWidthDlg : public QDialog {
public:
    explicit CColumnWidthDlg(CKeyStripListDlg* list, QWidget* parent = nullptr);

    void SetWidth(int width);
    int Width() const { return m_nWidth; }
    bool Changed() const { return m_bChanged; }

    QLineEdit* Edit() const { return m_pEdit; }
    QPushButton* ApplyButton() const { return m_pApply; }
    QPushButton* CloseButton() const { return m_pClose; }

    // "&Apply" (Enter): validate and hand the width to the strips.
    void accept() override;
    // "&Close", Esc and the close box: ask before dropping a typed width.
    void reject() override;

    static constexpr int kMinWidth = 20;
    static constexpr int kMaxWidth = 200;

private:
    CKeyStripListDlg* m_pList;
    QLineEdit* m_pEdit;
    QPushButton* m_pApply;
    QPushButton* m_pClose;
    int m_nWidth = 0;
    bool m_bChanged = false;
    bool m_bLoading = false;
};

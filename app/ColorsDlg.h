#pragma once
// "Change On-Line or Off-Line Colors": picks a pair of colours, an off-line
// and an on-line one. It does not know which pair it edits: the view passes
// its background colours, the on-line indicator its status colours; the
// caller sets both before the dialog runs and takes them back after OK.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QPushButton;
class QWidget;

class CColorsDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 278 };
    using ColorRef = std::uint32_t;  // 0x00BBGGRR
    // The common colour dialog: the chosen colour, or nothing when cancelled.
    using ColorPicker = std::function<std::optional<ColorRef>(ColorRef initial, QWidget* parent)>;

    explicit CColorsDlg(QWidget* parent = nullptr);

    // Runs the dialog on the pair; true (and the pair changed) after OK.
    // Fits CMainFrame::SetColorsDialog.
    static bool Run(QWidget* parent, ColorRef& offLine, ColorRef& onLine);
    // Replaces the common colour dialog (tests); null restores it. Returns
    // the previous picker.
    static ColorPicker SetColorPicker(ColorPicker picker);

    void OnChangeOffLineColor();
    void OnChangeOnLineColor();

    QWidget* OffLineSample() const { return m_pOffSample; }
    QWidget* OnLineSample() const { return m_pOnSample; }
    QPushButton* OffLineButton() const { return m_pOffButton; }
    QPushButton* OnLineButton() const { return m_pOnButton; }
    QPushButton* HelpButton() const { return m_pHelp; }

    ColorRef m_crOffLine = 0;
    ColorRef m_crOnLine = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PaintSamples();
    void Change(ColorRef& colour);

    QWidget* m_pOffSample;
    QWidget* m_pOnSample;
    QPushButton* m_pOffButton;
    QPushButton* m_pOnButton;
    QPushButton* m_pHelp = nullptr;
};

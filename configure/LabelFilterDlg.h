#pragma once
// The label filter panel above the Key Assignments page's list: which class
// of labels is listed and, with the linking features, from which frame.
#include <QWidget>
#include <array>

class CCfgKeyAsgnPg720;
class QComboBox;
class QLabel;
class QRadioButton;

class CLabelFilterDlg : public QWidget {
public:
    explicit CLabelFilterDlg(CCfgKeyAsgnPg720* page, QWidget* parent = nullptr);

    void FillFrameList();
    // Frame number of the chosen entry, -1 for "Local Frame".
    int GetSelectedFrame() const;
    // Checks the radio button of that id (1200 Station ...).
    void SelectClass(int radioId);
    // Back to "Local Frame" without listing anything.
    void ResetFrameChoice();

    QRadioButton* Radio(int index) const { return m_radios[index]; }
    QComboBox* FrameList() const { return m_pFrames; }
    QLabel* LinkingText() const { return m_pLinkingText; }

    // Radio ids in class-index order.
    static constexpr std::array<int, 6> kRadioIds{1200, 1206, 1203, 1201, 1204, 1205};
    static constexpr int kIdFrameList = 1454;

private:
    void OnRadioClicked(int index);
    void OnFrameChosen(int index);

    CCfgKeyAsgnPg720* m_pPage;
    std::array<QRadioButton*, 6> m_radios{};
    QComboBox* m_pFrames;
    QLabel* m_pLinkingText;
    int m_nRadio = 0;
    int m_nFrameIndex = 0;
    std::array<int, 4> m_frameNumbers{};
    bool m_bFilling = false;
};

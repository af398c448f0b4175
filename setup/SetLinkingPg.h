#pragma once
// "Linking", page 3 of the Setup sheet (linking features only): this frame's
// ID, name and hub role, and per label the aliases under which the other
// linked frames know it and whether it is offered to them.
#include <vector>

#include "controls/ControlLayout.h"
#include "controls/Datatbl.h"
#include "controls/GridSorter.h"
#include "app/EditorPage.h"
#include "setup/Katakana.h"
#include "setup/SetLinkingPgRows.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CSetLinkingPg : public CEditorPage {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdFrameId = 1455,
        kIdFrameNameStatic = 1463,
        kIdFrameName = 1453,
        kIdHubFrame = 1284,
        kIdClassGroup = 1443,
        kIdStation = 1444,
        kIdInterface = 1445,
        kIdPartyLines = 1446,
        kIdFixedGroups = 1447,
        kIdControls = 1448,
        kIdGrid = 1449,
        kIdPicture = 1450,
        kIdTalkStatic = 1451,
        kIdDescriptionStatic = 1452,
        kIdLine = 1475,
        kIdEnterKatakana = 1285,
    };
    static constexpr int kDialogId = 272;
    static constexpr int kPageIndex = 3;

    explicit CSetLinkingPg(QWidget* parent = nullptr);
    ~CSetLinkingPg() override;

    bool OnInitDialog() override;
    void OnRelayout() override;
    void OnDestroy() override;
    bool PreTranslateMessage(QObject* target, QEvent* event) override;

    void OnFrameIdChanged();
    void OnFrameIdEdited();
    void EnableLinkingControls(bool on);
    void ShowView(setlinking::View view);

    int CurrentLabel() const { return m_nLabel; }
    bool KatakanaMode() const { return m_katakana.mode != 0; }
    CDatatbl& Grid() { return m_grid; }

private:
    void BuildGrid();
    void FillGrid(setlinking::View view);
    void SetAliasListenColumn();
    void OnRowChanged();
    // The local label a row stands for; 0 for none.
    int LocalLabelOfRow(int row) const;
    void OnCellChanged(int row, int column);
    void OnAliasTalkChanged(int row, int id, const std::string& t);
    void OnAliasListenChanged(int row, int id, const std::string& t);
    // Shows the message naming the holder and returns true when another id
    // already has text as a label or alias.
    bool IsDuplicateAlias(int id, const std::string& text);
    void SetAvailable(int row, int id, bool on);
    setlinking::View SelectedView() const;

    CDatatbl m_grid;
    CGridSorter m_sorter;
    int m_nLabel = -1;
    unsigned char m_bPortsView = 1;
    RomajiEntryState m_katakana;
    bool m_bFirstInitDone = false;

    QComboBox* m_pFrameId = nullptr;
    QLabel* m_pFrameNameStatic = nullptr;
    QLineEdit* m_pFrameName = nullptr;
    QCheckBox* m_pHubFrame = nullptr;
    QGroupBox* m_pClassGroup = nullptr;
    std::vector<QRadioButton*> m_radios;  // in the order of setlinking::View
    QLabel* m_pPicture = nullptr;
    QLabel* m_pTalk = nullptr;
    QLabel* m_pDescription = nullptr;
    QCheckBox* m_pEnterKatakana = nullptr;

};

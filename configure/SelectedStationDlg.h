#pragma once
// The selected-station panel at the top right of the Key Assignments page:
// the station whose keys are shown, and "Select New" to end key editing.
#include <QWidget>
#include <string>

class CCfgKeyAsgnPg720;
class QLabel;
class QPushButton;

class CSelectedStationDlg : public QWidget {
public:
    explicit CSelectedStationDlg(CCfgKeyAsgnPg720* page, QWidget* parent = nullptr);

    // picture: a type picture index; a negative index (or the empty slot)
    // removes the picture.
    void ShowStation(int port, int picture, const std::string& label, const std::string& description);

    QPushButton* SelectNewButton() const { return m_pSelectNew; }
    QString NumberText() const;
    QString LabelText() const;
    QString DescriptionText() const;
    int PictureIndex() const { return m_nPicture; }

private:
    CCfgKeyAsgnPg720* m_pPage;
    QPushButton* m_pSelectNew;
    QLabel* m_pNumber;
    QLabel* m_pPictureLabel;
    QLabel* m_pLabel;
    QLabel* m_pDescription;
    int m_nPicture = -1;
};

#pragma once
// The on-line/off-line indicator over the status bar's second pane: filled
// with the status colour of the state and labelled "On-Line " or
// "   Off-Line   ". A right click offers to change its two colours.
#include <QWidget>

class CORVEDITApp;

class COnlineIndicatorWnd : public QWidget {
    Q_OBJECT
public:
    explicit COnlineIndicatorWnd(CORVEDITApp* app, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString Text() const;
    QColor Colour() const;
    // The colours dialog on the status colours; true when they were changed.
    bool OnChangeColors();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CORVEDITApp* m_pApp;
};

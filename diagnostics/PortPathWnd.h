#pragma once
// The small window that shows, while the mouse button is held on a port row of
// a detailed map, which ports' audio flows over that trunk in each direction.
#include <QString>
#include <QWidget>

class CPortPathWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 6553;
    enum Text { LeftTitle, RightTitle, UpperLeft, UpperRight, LowerLeft, LowerRight, kTexts };

    explicit CPortPathWnd(QWidget* parent);
    void SetText(Text which, const QString& text) { m_text[which] = text; }
    const QString& GetText(Text which) const { return m_text[which]; }
    // Sizes the window for its texts and centres it on point (parent coordinates).
    void PlaceAround(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text[kTexts];
    int m_titleHeight = 0;
    int m_upperHeight = 0;
    int m_lineHeight = 0;
};

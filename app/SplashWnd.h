#pragma once
// The splash window shown over the main window while the program starts. It
// goes after 5 s; with /L it stays until the main window, its owner, is gone.
// Keys and clicks do not remove it. Its end never takes another window with
// it: one made over it (a box opened while it showed) keeps it, hidden,
// until that window is gone.
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 5000;

    static void EnableSplashScreen(bool enable);
    // Shows the one splash window over mainWnd when enabled and none is up.
    // keepSplash (switch /L): no timer. The first form reads it from the
    // application object.
    static void ShowSplashScreen(QWidget* mainWnd);
    static void ShowSplashScreen(QWidget* mainWnd, bool keepSplash);
    // The splash window on screen, or null.
    static CSplashWnd* Current();

    // The picture; a null pixmap means it is missing and no window is made.
    using PictureSource = std::function<QPixmap()>;
    // Replaces the picture's source (tests); null restores the built-in one.
    static void SetPictureSource(PictureSource source);
    // The built-in picture, 576 x 326.
    static QPixmap DrawDefaultPicture();

    ~CSplashWnd() override;

    void HideSplashScreen();
    // The timer's tick: stop it and go.
    void OnTimer();
    bool IsTimerActive() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    CSplashWnd(QWidget* mainWnd, QPixmap picture);
    void Create(bool keepSplash);
    bool HoldsWindows() const;
    void DeleteOnceFree();

    QPixmap m_picture;
    QTimer m_timer;
    bool m_bEnded = false;
};
